/*
 * Builds and owns the game's windows, publishes each through a process-wide pointer, and runs the
 * game from start to end. RunGame builds GameWindows in MainFirst mode, so only the main window
 * exists when it is first shown. ShowMainWindow then sets up a FirstFrameGuard whose callback,
 * FinishFromEventLoop, runs Finish after the first frame, before the first input or after the
 * guard's timeout. A failure there is kept in failure_ and ends the event loop, and RunGame shows
 * it once exec returns.
 */
#include "app/game_windows.h"

#include "app/first_frame_guard.h"
#include "app/main_window.h"
#include "app/window_icon.h"
#include "art/art.h"
#include "help/help_window.h"
#include "platform/application.h"
#include "platform/error.h"
#include "platform/message_box.h"
#include "scores/name_entry_window.h"
#include "scores/scores_window.h"

#include <QApplication>

#include <csignal>
#include <exception>
#include <malloc.h>

TfrmHelmala *frmHelmala = nullptr;
TfrmOhje *frmOhje = nullptr;
TfrmScores *frmScores = nullptr;
TfrmKysynimi *frmKysynimi = nullptr;

GameWindows::GameWindows(Build build)
    : build_(build)
{
    // Taskbars, docks and window switchers group the windows under the desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(KIMALLUS_APPLICATION_ID));
    // Whole passes the last of art::ApplicationIconSizes and MainFirst passes SmallIconSizesUpTo;
    // Finish sets the icon again when its count of sizes differs from that list.
    QApplication::setWindowIcon(ApplicationWindowIcon(
        build == Build::Whole ? art::ApplicationIconSizes.back() : SmallIconSizesUpTo));
    try {
        main_ = std::make_unique<TfrmHelmala>();
        frmHelmala = main_.get();
    } catch (...) {
        frmHelmala = nullptr;
        throw;
    }
    // The main window gets its source of windows before it is shown, so no button can ask for one
    // earlier.
    main_->ConnectWindows(*this);
    if (build == Build::Whole) {
        Finish();
    }
}

void GameWindows::Finish()
{
    if (finished_) {
        return;
    }
    // Finish can run before the guard fires, so the guard is disarmed here and cannot call it a
    // second time.
    if (guard_) {
        guard_->Disarm();
    }
    try {
        main_->imageLists.Load();
        if (build_ == Build::Whole) {
            Help();
            NameEntry();
        }
    } catch (...) {
        // All four references are cleared, the main window's included, before the error goes on.
        frmHelmala = nullptr;
        frmOhje = nullptr;
        frmScores = nullptr;
        frmKysynimi = nullptr;
        throw;
    }
    if (QApplication::windowIcon().availableSizes().size()
        != static_cast<qsizetype>(art::ApplicationIconSizes.size())) {
        QApplication::setWindowIcon(ApplicationWindowIcon());
    }
    finished_ = true;
    // Building the main window leaves freed memory in the heap; give it back to the system
    // instead of holding it for the whole game.
    malloc_trim(0);
}

TfrmOhje &GameWindows::Help()
{
    if (!help_) {
        help_ = std::make_unique<TfrmOhje>();
        frmOhje = help_.get();
    }
    return *help_;
}

TfrmScores &GameWindows::Scores()
{
    if (!scores_) {
        scores_ = std::make_unique<TfrmScores>(main_->table);
        frmScores = scores_.get();
    }
    return *scores_;
}

TfrmKysynimi &GameWindows::NameEntry()
{
    if (!nameEntry_) {
        // Scores() runs first, so the list window is built here if it does not exist yet.
        nameEntry_ = std::make_unique<TfrmKysynimi>(main_->table, Scores());
        frmKysynimi = nameEntry_.get();
        QObject::connect(nameEntry_.get(), &TfrmKysynimi::NameWritten, main_.get(),
                         &TfrmHelmala::SaveTable);
    }
    return *nameEntry_;
}

void GameWindows::ShowMainWindow()
{
    if (!finished_) {
        // A Whole build has already finished, so it gets no guard.
        guard_ =
            std::make_unique<FirstFrameGuard>(*main_, [this] { return FinishFromEventLoop(); });
    }
    main_->Show();
}

bool GameWindows::FinishFromEventLoop()
{
    if (finished_) {
        return true;
    }
    // After a failure this returns false at once, so the guard drops any later input instead of
    // retrying.
    if (!failure_.isEmpty()) {
        return false;
    }
    try {
        Finish();
        return true;
    } catch (const platform::Error &error) {
        failure_ = error.Message();
    } catch (const std::exception &error) {
        failure_ = QString::fromLocal8Bit(error.what());
    }
    if (failure_.isEmpty()) {
        // An error with an empty message still counts as a failure, because RunGame shows the box
        // only when the text is not empty.
        failure_ = QStringLiteral("?");
    }
    main_->hide();
    QCoreApplication::exit(0);
    return false;
}

GameWindows::~GameWindows()
{
    // The guard holds a reference to the main window, so it goes first and removes its event
    // filter while the window still exists.
    guard_.reset();
    frmKysynimi = nullptr;
    frmScores = nullptr;
    frmOhje = nullptr;
    frmHelmala = nullptr;
}

int RunGame()
{
    // A file-size limit makes a write fail with an error instead of stopping the program, so a
    // save that hits it is reported like any full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    platform::InitApplication();
    try {
        GameWindows windows(GameWindows::Build::MainFirst);
        windows.ShowMainWindow();
        QApplication::exec();
        if (!windows.Failure().isEmpty()) {
            platform::ShowErrorBox(windows.Failure());
        }
    } catch (const platform::Error &error) {
        platform::ShowErrorBox(error.Message());
    } catch (const std::exception &error) {
        platform::ShowErrorBox(QString::fromLocal8Bit(error.what()));
    }
    return 0;
}
