#include "platform/image_view.h"

#include "platform/accessibility.h"
#include "platform/pixel_art.h"

#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QShowEvent>

#include <algorithm>

namespace platform {

TImage::TImage(QWidget *parent)
    : QWidget(parent)
{
    // The picture stays at the top-left corner: growing the image (the help window's picture
    // follows its window) repaints only the part it uncovers.
    setAttribute(Qt::WA_StaticContents);
}

void TImage::SetPicture(const QImage &picture)
{
    picture_ = picture;
    update();
}

void TImage::SetDescription(const QString &description)
{
    if (description == description_) {
        return;
    }
    description_ = description;
    NotifyAccessibility(this, QAccessible::DescriptionChanged);
}

bool TImage::IsPressable() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&TImage::Clicked));
}

namespace {

// The keyboard marks: wide enough to see on the coating and on every design.
constexpr int FocusFrameWidth = 3;
constexpr int CursorGap = 1;
constexpr int CursorWidth = 3;

} // namespace

void TImage::SetKeyCursor(const QRect &cursor)
{
    if (cursor == keyCursor_) {
        return;
    }
    if (hasFocus()) {
        update(CursorOutline(keyCursor_));
        update(CursorOutline(cursor));
    }
    keyCursor_ = cursor;
}

QRect TImage::CursorOutline(const QRect &cursor) const
{
    const int reach = CursorGap + CursorWidth + 1;
    return cursor.isEmpty() ? QRect() : cursor.adjusted(-reach, -reach, reach, reach);
}

void TImage::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    DrawPixelArt(painter, QPoint(0, 0), picture_, event->rect());
    if (!hasFocus()) {
        return;
    }
    // Over the picture, on the screen only: the picture itself stays as it is. Both marks are a
    // dark band with a light line along its middle, so that one of the two stands out wherever
    // they lie.
    const auto outline = [&painter](const QRectF &middle, int width) {
        QPen band(QColor(0, 0, 0), width);
        band.setJoinStyle(Qt::MiterJoin);
        painter.setPen(band);
        painter.drawRect(middle);
        QPen line(QColor(255, 216, 0), 1);
        line.setJoinStyle(Qt::MiterJoin);
        painter.setPen(line);
        painter.drawRect(middle);
    };
    painter.setBrush(Qt::NoBrush);
    // Along the image's edges, inside it.
    const qreal half = FocusFrameWidth / 2.0;
    outline(QRectF(rect()).adjusted(half, half, -half, -half), FocusFrameWidth);
    if (!keyCursor_.isEmpty()) {
        // Around the cell, with a gap of one pixel.
        const qreal outer = CursorGap + CursorWidth / 2.0;
        outline(QRectF(keyCursor_).adjusted(-outer, -outer, outer, outer), CursorWidth);
    }
}

void TImage::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
}

void TImage::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

QPoint TImage::PicturePoint(const QMouseEvent *event) const
{
    const qreal ratio = devicePixelRatioF();
    return QPoint(PicturePixelAt(event->position().x(), ratio),
                  PicturePixelAt(event->position().y(), ratio));
}

void TImage::keyPressEvent(QKeyEvent *event)
{
    if (isSignalConnected(QMetaMethod::fromSignal(&TImage::KeyDown))) {
        emit KeyDown(event->key(), event->modifiers());
        return;
    }
    QWidget::keyPressEvent(event);
}

void TImage::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = PicturePoint(event);
    emit MouseDown(event->button(), event->modifiers(), at.x(), at.y());
}

void TImage::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click is a press like any other.
    mousePressEvent(event);
}

void TImage::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = PicturePoint(event);
    emit MouseMove(event->buttons(), event->modifiers(), at.x(), at.y());
}

void TImage::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = PicturePoint(event);
    emit MouseUp(event->button(), event->modifiers(), at.x(), at.y());
    if (event->button() == Qt::LeftButton && rect().contains(at)) {
        emit Clicked();
    }
}

TPaintBox::TPaintBox(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    connect(&AccessibilityWatch::Instance(), &AccessibilityWatch::ActiveChanged, this,
            &TPaintBox::FollowScreenReader);
}

void TPaintBox::SetRows(const RowSource *rows)
{
    rows_ = rows;
    current_ = 0;
    FollowScreenReader(ScreenReaderActive());
}

void TPaintBox::FollowScreenReader(bool active)
{
    setFocusPolicy(active && rows_ != nullptr ? Qt::TabFocus : Qt::NoFocus);
}

void TPaintBox::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A restore from minimised arrives as the window system's own showing: the row stays there.
    if (!event->spontaneous()) {
        current_ = 0;
    }
}

void TPaintBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    emit Paint(painter);
}

std::optional<int> StepByKey(int key, int current, int count)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        return std::max(current - 1, 0);
    case Qt::Key_Down:
    case Qt::Key_Right:
        return std::min(current + 1, count - 1);
    case Qt::Key_Home:
    case Qt::Key_PageUp:
        return 0;
    case Qt::Key_End:
    case Qt::Key_PageDown:
        return count - 1;
    default:
        return std::nullopt;
    }
}

void TPaintBox::keyPressEvent(QKeyEvent *event)
{
    const std::optional<int> row = rows_ != nullptr && rows_->RowCount() > 0
        ? StepByKey(event->key(), current_, rows_->RowCount())
        : std::nullopt;
    if (!row) {
        QWidget::keyPressEvent(event);
        return;
    }
    current_ = *row;
    ScrollToCurrentRow();
    // Told even when the row stays (the first or the last), so that the key is answered.
    NotifyAccessibility(this, QAccessible::Focus, current_);
}

void TPaintBox::ScrollToCurrentRow()
{
    for (QWidget *up = parentWidget(); up != nullptr; up = up->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(up); area != nullptr && area->widget()) {
            const QRect row = rows_->RowRect(current_);
            const QPoint centre = mapTo(area->widget(), row.center());
            // The centre rounds down: a margin of half the row and one more reaches both edges.
            area->ensureVisible(centre.x(), centre.y(), row.width() / 2 + 1, row.height() / 2 + 1);
            return;
        }
    }
}

void TPaintBox::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    if (rows_ != nullptr && rows_->RowCount() > 0) {
        current_ = std::min(current_, rows_->RowCount() - 1);
        ScrollToCurrentRow();
        // After Qt's own focus news of the box, which follows this handler: the row is what
        // the screen reader then reads.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (hasFocus()) {
                    NotifyAccessibility(this, QAccessible::Focus, current_);
                }
            },
            Qt::QueuedConnection);
    }
}

} // namespace platform
