#pragma once

#include "platform/accessibility.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <optional>

namespace platform {

// An image component: shows its picture at its own top-left corner, one picture pixel to each
// logical pixel (as pixel art on high-DPI screens), and tells of mouse presses, moves and
// releases in picture pixels. Drawing into Picture() does not repaint by itself: call
// Invalidate (repaint later) or repaint() (at once).
//
// Screen readers see it as a graphic with its accessible name and Description(), or as a button
// with a press action when something listens to Clicked.
class TImage : public QWidget
{
    Q_OBJECT

public:
    explicit TImage(QWidget *parent = nullptr);

    QImage &Picture() { return picture_; }
    const QImage &Picture() const { return picture_; }
    void SetPicture(const QImage &picture);
    // Marks a part of the picture for repainting.
    void Invalidate(const QRect &rect) { update(rect); }

    // What screen readers read as the picture's description; a change is announced to them.
    const QString &Description() const { return description_; }
    void SetDescription(const QString &description);
    // Whether a click on the image does something.
    bool IsPressable() const;
    // Where the keys act, in picture pixels; empty for none. While the image has the keyboard
    // focus, a focus frame along its edges and a cursor around this rectangle are drawn over the
    // picture (never into it); without the focus nothing is.
    void SetKeyCursor(const QRect &cursor);
    const QRect &KeyCursor() const { return keyCursor_; }
    // A click by other means than the mouse (a screen reader's press action).
    void Press() { emit Clicked(); }

signals:
    // A key pressed while the image has the keyboard focus (it takes the focus only when its
    // owner lets it).
    void KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    // buttons: the buttons held during the move.
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void Clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPoint PicturePoint(const QMouseEvent *event) const;
    // The part of the image that the cursor's outline covers.
    QRect CursorOutline(const QRect &cursor) const;

    QImage picture_;
    QString description_;
    QRect keyCursor_;
};

// A paint box: a component that the window paints itself. At every paint, Paint gets a painter
// on the box, for the window's paint handler to draw with. When it is given the rows of text
// that it paints, screen readers read them as a list; while a screen reader listens, the box
// takes the focus with Tab, and the arrow keys (Home, End, Page Up, Page Down too) walk its rows,
// each announced as the focused item of the list. Without a screen reader it takes no focus. Every
// showing of its window (not a restore from minimised) starts it at the first row again.
// The place among count places (0 to count - 1) that a key moves to from current: arrows step
// by one, Home and Page Up go to the first, End and Page Down to the last. None for other keys.
std::optional<int> StepByKey(int key, int current, int count);

class TPaintBox : public QWidget
{
    Q_OBJECT

public:
    explicit TPaintBox(QWidget *parent = nullptr);

    // rows must outlive the box.
    void SetRows(const RowSource *rows);
    const RowSource *Rows() const { return rows_; }
    // The row that the keys have reached, 0 until they move.
    int CurrentRow() const { return current_; }

signals:
    void Paint(QPainter &painter);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void FollowScreenReader(bool active);
    // On a scrolled page (a window smaller than designed), scrolls the least distance that shows
    // the current row whole.
    void ScrollToCurrentRow();

    const RowSource *rows_ = nullptr;
    int current_ = 0;
};

} // namespace platform
