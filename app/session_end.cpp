#include "app/session_end.h"

#include "app/game_windows.h"
#include "app/main_window.h"
#include "platform/message_box.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::array CaughtSignals = { SIGTERM, SIGHUP, SIGINT };

// The pipe from the signal handler to the event loop: read end, write end.
int signalPipe[2] = { -1, -1 };

extern "C" void WriteSignal(int number)
{
    const int saved = errno;
    const char byte = static_cast<char>(number);
    // A full pipe already holds a signal that the event loop has yet to read.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

void SessionEnd::CatchSignals()
{
    if (signalPipe[0] >= 0 || ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    struct sigaction action
    {
    };
    action.sa_handler = WriteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : CaughtSignals) {
        sigaction(number, &action, nullptr);
    }
}

SessionEnd::SessionEnd(std::function<void()> endGame, std::function<void()> saveTable)
    : endGame_(std::move(endGame))
    , saveTable_(std::move(saveTable))
{
    CatchSignals();
    if (signalPipe[0] >= 0) {
        notifier_ = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &SessionEnd::ReadSignals);
    }
    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        // The session is about to end: the table goes to the disk now, in case the end comes
        // without a close (the display gone, the process killed).
        connect(application, &QGuiApplication::commitDataRequest, this,
                [this](QSessionManager &) { saveTable_(); });
        application->installEventFilter(this);
    }
}

SessionEnd::~SessionEnd() = default;

bool SessionEnd::eventFilter(QObject *watched, QEvent *event)
{
    // The game never asks itself to quit (its close ends the event loop); the platform does when
    // the session has ended. Left to the toolkit, that would close every window, and a failed
    // save would show its box to nobody and hold up the end.
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance()) {
        endGame_();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void SessionEnd::ReadSignals()
{
    char bytes[16];
    bool caught = false;
    ssize_t got = 0;
    while ((got = ::read(signalPipe[0], bytes, sizeof bytes)) > 0 || (got < 0 && errno == EINTR)) {
        caught = caught || got > 0;
    }
    if (caught) {
        endGame_();
    }
}

void SessionEnd::EndGame()
{
    platform::SilenceBoxes(true);
    if (frmHelmala != nullptr) {
        frmHelmala->Close();
    }
    QCoreApplication::exit(0);
}

void SessionEnd::SaveTable()
{
    if (frmHelmala != nullptr) {
        frmHelmala->SaveTable();
    }
}
