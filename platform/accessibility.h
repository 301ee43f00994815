#pragma once

#include <QAccessible>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QObject;

namespace platform {

// Screen readers (AT-SPI on Linux) see the game through Qt's accessibility interfaces. Qt's own
// interfaces cover buttons, labels and edit boxes; these add what the game's own components need:
// - every form is a window (a frame) named by its caption, not an anonymous filler;
// - an image is a graphic named by its accessible name and described by TImage::Description(),
//   or, when a click on it does something, a button with a press action;
// - a paint box that paints rows of text (RowSource) is a list with one item per row;
// - a form marked by ReadAsDialog is a dialog, described by its heading;
// - an Announcer is a notification.
// Installed once, by the first form.
void InstallAccessibility();

// A shown text as a voice should read it: a sum gets a space before "mk" ("20mk" becomes
// "20 mk"), and runs of dots ("...", read as "dot dot dot") go.
QString ReadableText(const QString &text);

// Whether an assistive technology (a screen reader) is listening now.
bool ScreenReaderActive();
// Tests run the paths that only a listening screen reader takes through this seam: true or false
// stands for the answer of ScreenReaderActive, an empty optional gives the real answer back.
void SetScreenReaderActiveForTests(std::optional<bool> active);

// Tells when a screen reader starts or stops listening, for what the game offers only while one
// does (the ticket in the tab chain, rows that take the focus). One per process.
class AccessibilityWatch : public QObject
{
    Q_OBJECT

public:
    static AccessibilityWatch &Instance();

signals:
    void ActiveChanged(bool active);

private:
    AccessibilityWatch();
};

// The form reads as a dialog: a screen reader that sees it open reads its heading (the
// description) and its text, not just its title and the focused button.
void ReadAsDialog(QWidget *form, const QString &heading);

// Speaks a short text through the screen reader, unasked: a hidden notification that is given
// the text and shown again, which is what Orca speaks. Every Say is shown anew, the same text
// twice too. Does nothing while no screen reader listens; nothing of it is ever painted.
class Announcer : public QWidget
{
    Q_OBJECT

public:
    explicit Announcer(QWidget *parent);
    void Say(const QString &text);
    // Say for the last words before the program ends, while a screen reader listens: waits for
    // the announcer's window to be active (at most a third of timeoutMs), says the text, keeps
    // handling everything but input until the screen reader has read it (at most timeoutMs) and
    // a second more, for the rest of what the screen reader asks before it speaks.
    void SayLast(const QString &text, int timeoutMs = 3000);
    // The screen reader has asked for the text of this Say.
    void MarkRead() { read_ = true; }

private:
    bool read_ = false;
};

// Tests record what would be spoken through this seam. An empty recorder stops recording.
// Returns the one set before.
using AnnouncementRecorder = std::function<void(const QString &text)>;
AnnouncementRecorder SetAnnouncementRecorder(AnnouncementRecorder recorder);

// What a paint box paints, as text: row r (0 <= r < RowCount()) and its rectangle in the box.
class RowSource
{
public:
    virtual ~RowSource() = default;
    virtual int RowCount() const = 0;
    virtual QString RowText(int row) const = 0;
    virtual QRect RowRect(int row) const = 0;
};

// Tells assistive technology that something of object changed: its own property when child is
// -1, else that of its child item number child.
void NotifyAccessibility(QObject *object, QAccessible::Event change, int child = -1);

// Qt delivers accessibility events only while a screen reader listens; tests record them
// through this seam instead. An empty recorder stops recording. Returns the one set before.
using AccessibilityRecorder = std::function<void(QObject *object, QAccessible::Event, int child)>;
AccessibilityRecorder SetAccessibilityRecorder(AccessibilityRecorder recorder);

} // namespace platform
