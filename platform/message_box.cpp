#include "platform/message_box.h"

#include "platform/accessibility.h"
#include "platform/application.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QMoveEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <utility>

namespace platform {

namespace {

BoxRecorder &Recorder()
{
    static BoxRecorder recorder;
    return recorder;
}

QString BoxText(BoxKind kind, const QString &text)
{
    return kind == BoxKind::Error ? text + QLatin1Char('.') : text;
}

bool silent = false;

void ShowBox(BoxKind kind, const QString &text)
{
    if (silent) {
        return;
    }
    if (Recorder()) {
        Recorder()(kind, BoxText(kind, text));
        return;
    }
    CreateBox(kind, text)->exec();
}

// The frame that the window system has given window; none while it is not known. Asked of the
// window each time, and only once it is shown: the widget keeps a copy of its own that can stay
// empty after the window manager framed the window, and Qt 6.4 on X11 keeps what it found for a
// window until the window system next moves or resizes it, so that asked before the window
// manager framed the window, it would keep "no frame" all that time. While a window manager
// frames the window, Qt can also work out a frame from the half-built one that reaches into the
// window: that is none yet.
QMargins FrameOf(const QWidget &window)
{
    if (window.windowHandle() == nullptr || !window.windowHandle()->isExposed()) {
        return QMargins();
    }
    const QMargins frame = window.windowHandle()->frameMargins();
    if (frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0) {
        return QMargins();
    }
    return frame;
}

// The frame of the last box that was framed: the best guess for the next one.
QMargins &LastBoxFrame()
{
    static QMargins frame;
    return frame;
}

// The frame of the box, as far as it is known before it is framed: its own, else that of the
// box before it, else that of another of the game's windows without its bottom edge: a box
// cannot be resized, and window managers draw a resize handle at the bottom only of windows that
// can (openbox does), so the box's bottom edge is taken to be as thin as its sides.
QMargins FrameMargins(const QWidget &box)
{
    if (!FrameOf(box).isNull()) {
        return FrameOf(box);
    }
    if (!LastBoxFrame().isNull()) {
        return LastBoxFrame();
    }
    for (const QWidget *window : QApplication::topLevelWidgets()) {
        if (window != &box && window->isVisible() && !FrameOf(*window).isNull()) {
            QMargins frame = FrameOf(*window);
            frame.setBottom(std::max(frame.left(), frame.right()));
            return frame;
        }
    }
    return QMargins();
}

// The game's window that a box shown now belongs to: the active one, else one that is shown.
QWidget *GameWindowFor(const QWidget &box)
{
    QWidget *active = QApplication::activeWindow();
    if (active != nullptr && active != &box) {
        return active;
    }
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window != &box && window->isVisible() && !window->isMinimized()
            && window->windowHandle() != nullptr) {
            return window;
        }
    }
    return nullptr;
}

// QMessageBox sizes itself whenever it is shown or its layout changes, and wraps its text at
// about 500 pixels. This box wraps its text only where the box would be wider than half the
// screen, is then half the screen wide, and is centred on the screen at the size it is shown.
//
// It cannot be lost behind the game: as a dialog it asks for no minimise button, the window
// system keeps it above the game's window that showed it (it is transient for that window), and
// should a window manager minimise it all the same (openbox offers to), it comes back as soon as
// any window of the game is active again.
class GameBox : public QMessageBox
{
public:
    GameBox()
    {
        framed_.setInterval(10);
        connect(&framed_, &QTimer::timeout, this, &GameBox::KeepCentred);
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &GameBox::ComeBack);
    }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::LayoutRequest && isVisible()) {
            // Not QMessageBox's own sizing, which would show the box at its width for a moment.
            Fit(placing_);
            return true;
        }
        return QMessageBox::event(event);
    }
    void changeEvent(QEvent *event) override
    {
        QMessageBox::changeEvent(event);
        if (isVisible()) {
            Fit(placing_);
        }
    }
    void setVisible(bool visible) override
    {
        if (visible && !isVisible()) {
            // The window is made at its size and place, and above the game, before it is shown:
            // a window that is moved or resized while the window manager frames it can be
            // mapped at its old place or size.
            ensurePolished();
            placing_ = true;
            Fit(true);
            create();
            if (QWidget *game = GameWindowFor(*this);
                game != nullptr && windowHandle() != nullptr) {
                windowHandle()->setTransientParent(game->windowHandle());
            }
        }
        QMessageBox::setVisible(visible);
    }
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        // QMessageBox has sized itself its own way again.
        Fit(true);
        framedChecks_ = 0;
        framed_.start();
    }
    void moveEvent(QMoveEvent *event) override
    {
        QMessageBox::moveEvent(event);
        KeepCentred();
    }
    void resizeEvent(QResizeEvent *event) override
    {
        QMessageBox::resizeEvent(event);
        KeepCentred();
    }

private:
    // Sizes the box as it should be after QMessageBox has sized it its own way, and when centre
    // is set (while it is being placed) centres it.
    void Fit(bool centre)
    {
        auto *label = findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        const QScreen *screen = QGuiApplication::primaryScreen();
        if (label == nullptr || layout() == nullptr || screen == nullptr) {
            return;
        }
        const QRect area = screen->availableGeometry();
        const QMargins frame = FrameMargins(*this);
        const int room = area.width() - frame.left() - frame.right();

        label->setWordWrap(false);
        layout()->activate();
        int width = layout()->totalMinimumSize().width();
        if (width > area.width() / 2) {
            label->setWordWrap(true);
            layout()->activate();
            width = std::max(area.width() / 2, layout()->totalMinimumSize().width());
        }
        width = std::min(width, room);
        layout()->activate();
        const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                                         : layout()->totalMinimumSize().height();
        setFixedSize(width, height);
        // Fitting changes the label, which asks for a new layout: that would fit it again.
        QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
        if (!centre) {
            return;
        }
        QRect placed(QPoint(0, 0), QSize(width, height).grownBy(frame));
        placed.moveCenter(area.center());
        // Placed by its client area, which the window system keeps where it is asked, with the
        // frame known or expected around it; not by the outer corner, which Qt converts with the
        // frame that the widget believes it has.
        const QRect client(placed.topLeft() + QPoint(frame.left(), frame.top()),
                           QSize(width, height));
        if (geometry() != client) {
            setGeometry(client);
        }
    }

    // A window manager frames the box, and may place it by its own rules, only as it is shown,
    // and tells the box only by moving it, or not at all. Once the box is on the screen with its
    // frame known, it is put in the centre by that frame (where it is already, unless the window
    // manager has moved it or its frame differs from the one expected), and from then on it
    // stays wherever the player puts it. Without a window manager (or where the compositor
    // places windows) no frame comes, and the box stays where it was put.
    void KeepCentred()
    {
        if (!placing_ || !isVisible()) {
            return;
        }
        if (++framedChecks_ >= MaxFramedChecks) {
            framed_.stop();
        }
        if (FrameOf(*this).isNull()) {
            return;
        }
        // Framed and shown: put back in the centre if the window manager placed it elsewhere,
        // and from now on left where it is.
        LastBoxFrame() = FrameOf(*this);
        placing_ = false;
        framed_.stop();
        Fit(true);
    }

    // A box minimised all the same comes back with the game.
    void ComeBack(QWindow *focus)
    {
        if (focus != nullptr && isVisible() && isMinimized()) {
            showNormal();
            raise();
            activateWindow();
        }
    }

    static constexpr int MaxFramedChecks = 500;
    QTimer framed_ { this };
    int framedChecks_ = 0;
    bool placing_ = false;
};

} // namespace

std::unique_ptr<QMessageBox> CreateBox(BoxKind kind, const QString &text)
{
    auto box = std::make_unique<GameBox>();
    box->setWindowTitle(ApplicationTitle);
    box->setIcon(kind == BoxKind::Error ? QMessageBox::Critical : QMessageBox::NoIcon);
    // Plain text, as given: no markup is read from a message.
    box->setTextFormat(Qt::PlainText);
    box->setText(BoxText(kind, text));
    // Screen readers read the text as a voice reads it well: "100 mk", no "dot dot dot".
    if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
        label->setAccessibleName(ReadableText(BoxText(kind, text)));
    }
    QPushButton *ok = box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box->setDefaultButton(ok);
    box->setEscapeButton(ok);
    box->setWindowModality(Qt::ApplicationModal);
    return box;
}

void ShowMessage(const QString &text)
{
    ShowBox(BoxKind::Message, text);
}

void ShowErrorBox(const QString &message)
{
    ShowBox(BoxKind::Error, message);
}

void SilenceBoxes(bool silence)
{
    silent = silence;
}

BoxRecorder SetBoxRecorder(BoxRecorder recorder)
{
    return std::exchange(Recorder(), std::move(recorder));
}

} // namespace platform
