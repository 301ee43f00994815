#pragma once

#include "app/main_window.h"

#include <QString>

#include <memory>

class FirstFrameGuard;
class TfrmOhje;
class TfrmScores;
class TfrmKysynimi;

// The four windows, one process-wide reference each, set when the window is built and valid until
// the end.
extern TfrmHelmala *frmHelmala;
extern TfrmOhje *frmOhje;
extern TfrmScores *frmScores;
extern TfrmKysynimi *frmKysynimi;

// Owns the four windows. Creating it gives the application its desktop file name and window
// icon and builds the main window hidden, which reads the score file. Finish fills the ticket's
// image lists and gives the window icon its large sizes. The help, list and name-entry windows
// are built, hidden, when the main window first asks for them (or by Finish when everything is
// built at once), and their references set then. Destroying it clears the references.
class GameWindows : private TfrmHelmala::WindowSource
{
public:
    enum class Build {
        // The constructor builds everything, the four windows included.
        Whole,
        // The constructor builds the main window alone; ShowMainWindow has Finish run after the
        // main window's first frame, and each other window is built at its first use.
        MainFirst,
    };

    // Throws platform::Error when a window cannot be built; the references of the windows not
    // built stay empty.
    explicit GameWindows(Build build = Build::Whole);
    ~GameWindows();
    GameWindows(const GameWindows &) = delete;
    GameWindows &operator=(const GameWindows &) = delete;

    // Builds what the main window's first frame does not show; later calls do nothing. Throws
    // platform::Error as the constructor does.
    void Finish();

    // The other windows, built at the first call.
    TfrmOhje &Help() override;
    TfrmScores &Scores() override;
    TfrmKysynimi &NameEntry() override;
    bool Finished() const { return finished_; }

    // Shows the main window and has Finish run after its first frame (FirstFrameGuard). When
    // Finish fails there, the main window is hidden and the event loop ends; Failure then holds
    // the error.
    void ShowMainWindow();
    const QString &Failure() const { return failure_; }

private:
    // Runs Finish from the event loop; false when it failed.
    bool FinishFromEventLoop();

    std::unique_ptr<TfrmHelmala> main_;
    std::unique_ptr<TfrmOhje> help_;
    std::unique_ptr<TfrmScores> scores_;
    std::unique_ptr<TfrmKysynimi> nameEntry_;
    std::unique_ptr<FirstFrameGuard> guard_;
    Build build_;
    bool finished_ = false;
    QString failure_;
};

// The game: sets the application up, builds the windows, shows the main window and runs the
// event loop until the main window closes. An error while starting is shown in the error box.
// Returns 0 in every case.
int RunGame();
