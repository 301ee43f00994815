#pragma once

#include <QWidget>

class QScrollBar;

namespace platform {

// The frame that the windows were designed around: 4 pixels of border on every side and a
// 19-pixel title bar above the top border. A designed outer size less this frame is the
// client area that every window must give its components.
inline constexpr int DesignedFrameWidth = 8;
inline constexpr int DesignedFrameHeight = 27;

// Where a window frame goes on a screen's available area: where it is when it lies wholly on the
// area; else moved the least distance that puts it wholly there; a frame wider or taller than the
// area goes to the area's top-left corner. Returns the frame's new top-left corner.
QPoint PlaceOnArea(const QRect &frame, const QRect &area);

// A window's outer top-left corner and client size.
struct FramePlace
{
    QPoint corner;
    QSize client;

    bool operator==(const FramePlace &) const = default;
};

// How a window goes on a screen's available area: its client takes the wanted size, or as much of
// it as the area leaves beside the frame's margins; where that cuts one side, the other gets a
// scroll bar's thickness more (as the area allows) for the bar that the cut side then needs. The
// frame, margins included, then goes where PlaceOnArea says, from where its corner is now. A
// window whose wanted size fits stays as it is.
FramePlace FitOnArea(const QPoint &corner, const QSize &margins, const QSize &wanted,
                     const QRect &area, int scrollBar);

// A top-level window of the game: placed by its outer top-left corner, sized so that its client
// area is the designed one, with the form font and the button-face background. Its icon is the
// application's, which start-up sets.
//
// Every window fits its screen's available area: Show fits it there (FitToScreen) when it goes
// from hidden to visible, and a visible window fits again when a screen's size changes. A window
// too large for the area is made smaller, never below what the area leaves, and gets its
// designed size back when the area grows again, unless the player has resized it meanwhile.
// Where the client area is smaller than what the content needs (UnpannedMinimum), scroll bars
// at its right and bottom edges pan the whole content, and a component that takes the keyboard
// focus is panned into view.
//
// Show, Hide and Close are the window operations that the game's handlers use:
// - Show makes the window visible and brings it to the front without making it modal; a window
//   that is visible already is only brought to the front and OnShow does not run again.
// - Hide makes it invisible and keeps everything in it.
// - Close runs the close event; a window other than the main one is then only hidden.
class TForm : public QWidget
{
    Q_OBJECT

public:
    explicit TForm(QWidget *parent = nullptr);
    ~TForm() override;

    void Show();
    void Hide();
    void Close();
    // Show for a window that the player types into next: until the window has kept the keyboard
    // for a moment, it asks to be activated again whenever another window of the game becomes
    // active. The window system may activate the window under a message box that has just closed
    // some time after this one has shown (Qt 6.4 on Wayland does, and a window manager's focus
    // may fall back there), and the keys would go there. The claim ends at once when the player
    // presses a key, a mouse button, a finger or a pen, or when the window hides; after the
    // moment, whatever the player or the window manager chooses stands.
    void ShowAndKeepKeyboard();

    // Places the window with its outer top-left corner at (left, top) and its client area
    // the designed outer size less the designed frame; where that frame would not lie wholly on
    // the screen's available area (on a small screen, or when a scale factor makes the screen
    // smaller in the windows' pixels), it goes where PlaceOnArea says.
    void SetDesignedGeometry(int left, int top, int outerWidth, int outerHeight);

    // Fits the window to the available area of the screen it is on, as FitOnArea says, with the
    // larger of the frame it has and the designed one.
    void FitToScreen();

protected:
    // Runs when Show takes the window from hidden to visible, before it shows.
    virtual void OnShow() { }
    // The client size that shows everything in the window: the designed one, made wider where a
    // label that grew to hold its text ends past its right edge, by as much as the label stands
    // in from the left.
    virtual QSize ContentSize() const;
    // The smallest client size at which the window shows its content without panning it;
    // ContentSize unless the window scrolls parts of it itself.
    virtual QSize UnpannedMinimum() const { return ContentSize(); }
    // Lays the components out on a canvas: the client area or the larger content that
    // the window pans over; runs at every resize. Components laid out once stay as they are.
    virtual void LayOut(const QSize &) { }

    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool event(QEvent *event) override;

private:
    void ArrangeContent();
    void PanTo(const QPoint &offset);
    void PanIntoView(QWidget *focused);
    QScrollBar *PanBar(Qt::Orientation orientation);
    QSize FrameMargins() const;

    QSize designedClient_;
    // The size that the last fit made smaller, to go back to when there is room again.
    QSize shrunkFrom_;
    QSize fittedClient_;
    QSize fittedMargins_;
    QPoint offset_;
    QScrollBar *horizontal_ = nullptr;
    QScrollBar *vertical_ = nullptr;
    bool fitting_ = false;
};

} // namespace platform
