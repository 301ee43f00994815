#include "app/first_frame_guard.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace {

bool IsInput(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::Drop:
        return true;
    case QEvent::MouseMove:
        // A pointer merely passing over the window does nothing; a held button scratches.
        return static_cast<const QMouseEvent *>(event)->buttons() != Qt::NoButton;
    default:
        return false;
    }
}

} // namespace

FirstFrameGuard::FirstFrameGuard(const QWidget &window, std::function<bool()> finish)
    : window_(window)
    , finish_(std::move(finish))
{
    QCoreApplication::instance()->installEventFilter(this);
    // A window that is never exposed (started on a hidden desktop) gets the rest all the same.
    fallback_.setSingleShot(true);
    fallback_.setInterval(500);
    connect(&fallback_, &QTimer::timeout, this, [this] { Run(); });
    fallback_.start();
}

FirstFrameGuard::~FirstFrameGuard()
{
    Disarm();
}

void FirstFrameGuard::Disarm()
{
    fallback_.stop();
    QCoreApplication::instance()->removeEventFilter(this);
}

bool FirstFrameGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Expose) {
        if (!posted_ && watched == window_.windowHandle() && window_.windowHandle()->isExposed()) {
            // The window paints and flushes its first frame as it handles this event; the rest
            // is built as soon as that is done, ahead of any other posted event.
            posted_ = true;
            QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
        }
        return false;
    }
    if (IsInput(event)) {
        // The event is handled after the build, or dropped when the build failed and the game
        // is ending.
        return !Run();
    }
    return false;
}

bool FirstFrameGuard::event(QEvent *event)
{
    if (event->type() == QEvent::User) {
        Run();
        return true;
    }
    return QObject::event(event);
}

bool FirstFrameGuard::Run()
{
    Disarm();
    return finish_();
}
