#pragma once

#include <QWidget>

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

// A top-level window of the game: placed by its outer top-left corner, sized so that its client
// area is the designed one, with the form font and the button-face background. Its icon is the
// application's, which start-up sets.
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

protected:
    // Runs when Show takes the window from hidden to visible, before it shows.
    virtual void OnShow() { }
};

} // namespace platform
