#include "platform/form.h"

#include "platform/accessibility.h"
#include "platform/fonts.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace platform {

namespace {

// Keeps the keyboard with its form, as ShowAndKeepKeyboard says; deletes itself when done.
class KeyboardClaim : public QObject
{
public:
    explicit KeyboardClaim(TForm *form)
        : QObject(form)
        , form_(form)
    {
        setObjectName(QStringLiteral("KeyboardClaim"));
        QCoreApplication::instance()->installEventFilter(this);
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &KeyboardClaim::FocusMoved);
        held_.setSingleShot(true);
        held_.setInterval(HeldFor);
        connect(&held_, &QTimer::timeout, this, &KeyboardClaim::End);
        if (QGuiApplication::focusWindow() == form_->windowHandle()) {
            held_.start();
        }
        // A window that the window system never lets have the keyboard stops asking.
        giveUp_.setSingleShot(true);
        giveUp_.setInterval(GiveUpAfter);
        connect(&giveUp_, &QTimer::timeout, this, &KeyboardClaim::End);
        giveUp_.start();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            // The player has acted: from now on the window system's choice is the player's.
            End();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The stray activations come from the showing itself: the toolkit's own late activation of
    // the window under a closed message box, a window manager's focus falling back to that
    // window. Both come before the window has kept the keyboard for a moment; what comes after
    // that is the player's doing (a click on another window's frame, which the game never sees),
    // and stands.
    static constexpr int HeldFor = 750;
    static constexpr int GiveUpAfter = 5000;

    void FocusMoved(QWindow *focus)
    {
        if (!form_->isVisible()) {
            End();
        } else if (focus == form_->windowHandle()) {
            held_.start();
        } else {
            held_.stop();
            if (focus != nullptr) {
                form_->raise();
                form_->activateWindow();
            }
        }
    }

    void End()
    {
        held_.stop();
        giveUp_.stop();
        setObjectName(QString());
        QCoreApplication::instance()->removeEventFilter(this);
        disconnect(qGuiApp, nullptr, this, nullptr);
        deleteLater();
    }

    TForm *form_;
    QTimer held_;
    QTimer giveUp_;
};

} // namespace

TForm::TForm(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    InstallAccessibility();
    setFont(FormFont());
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void TForm::Show()
{
    if (isHidden()) {
        OnShow();
        show();
    } else if (isMinimized()) {
        showNormal();
    }
    raise();
    activateWindow();
}

void TForm::ShowAndKeepKeyboard()
{
    Show();
    if (findChild<KeyboardClaim *>(QStringLiteral("KeyboardClaim"), Qt::FindDirectChildrenOnly)
        == nullptr) {
        new KeyboardClaim(this);
    }
}

void TForm::Hide()
{
    hide();
}

void TForm::Close()
{
    close();
}

QPoint PlaceOnArea(const QRect &frame, const QRect &area)
{
    if (frame.width() > area.width() || frame.height() > area.height()) {
        return area.topLeft();
    }
    QRect placed = frame;
    if (placed.left() < area.left()) {
        placed.moveLeft(area.left());
    } else if (placed.right() > area.right()) {
        placed.moveRight(area.right());
    }
    if (placed.top() < area.top()) {
        placed.moveTop(area.top());
    } else if (placed.bottom() > area.bottom()) {
        placed.moveBottom(area.bottom());
    }
    return placed.topLeft();
}

void TForm::SetDesignedGeometry(int left, int top, int outerWidth, int outerHeight)
{
    resize(outerWidth - DesignedFrameWidth, outerHeight - DesignedFrameHeight);
    const QPoint designed(left, top);
    QPoint place = designed;
    const QScreen *screen = QGuiApplication::screenAt(designed);
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen != nullptr) {
        // The frame is not known before the window shows; the designed one stands in for it.
        place = PlaceOnArea(QRect(designed, QSize(outerWidth, outerHeight)),
                            screen->availableGeometry());
    }
    // For a top-level window, move() places the outer frame.
    move(place);
}

} // namespace platform
