#pragma once

#include <QString>

#include <memory>

class FirstFrameGuard;
class TfrmHelmala;
class TfrmOhje;
class TfrmScores;
class TfrmKysynimi;

// The four windows, one process-wide reference each, set at start-up and valid until the end.
extern TfrmHelmala *frmHelmala;
extern TfrmOhje *frmOhje;
extern TfrmScores *frmScores;
extern TfrmKysynimi *frmKysynimi;

// Owns the four windows. Creating it gives the application its desktop file name and window
// icon and builds the main window hidden, which reads the score file. Finish builds the rest:
// the ticket's image lists and the help, list and name-entry windows, hidden, once; it sets
// their references and wires the windows together. Destroying it clears the references.
class GameWindows
{
public:
    enum class Build {
        // The constructor builds everything.
        Whole,
        // The constructor builds the main window alone; ShowMainWindow has the rest built after
        // the main window's first frame.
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
    bool finished_ = false;
    QString failure_;
};

// The game: sets the application up, builds the windows, shows the main window and runs the
// event loop until the main window closes. An error while starting is shown in the error box.
// Returns 0 in every case.
int RunGame();
