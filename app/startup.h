#pragma once

#include <QIcon>
#include <QString>

#include <memory>

namespace platform {
class TApplication;
}

class TfrmHelmala;
class TfrmOhje;
class TfrmScores;
class TfrmKysynimi;

// The four windows, one process-wide reference each, set at start-up and valid until the end.
extern TfrmHelmala *frmHelmala;
extern TfrmOhje *frmOhje;
extern TfrmScores *frmScores;
extern TfrmKysynimi *frmKysynimi;

// The application object, made from the program's name (argv[0]) alone: no command-line argument
// reaches the toolkit, so none changes a window (-qwindowtitle, -qwindowgeometry, -reverse,
// -style...). The desktop's own settings, Qt's environment variables, still apply. Without a
// graphical display it writes one line on standard error and ends the process with status 0.
std::unique_ptr<platform::TApplication> CreateApplication(int argc, char **argv);

// The emblem at every size it is drawn for up to largest; at 32 pixels the designed window
// icon. Each size is read from its picture when it is asked for.
QIcon ApplicationWindowIcon(int largest = 256);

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

    // Shows the main window and has Finish run right after its first frame is drawn, or before
    // the first input event (a key, a mouse button, a wheel, a touch) reaches any window, or at
    // the latest half a second after, whichever comes first. When Finish fails there, the main
    // window is hidden and the event loop ends; Failure then holds the error.
    void ShowMainWindow();
    const QString &Failure() const { return failure_; }

private:
    class FinishGuard;

    // Runs Finish from the event loop; false when it failed.
    bool FinishFromEventLoop();

    std::unique_ptr<TfrmHelmala> main_;
    std::unique_ptr<TfrmOhje> help_;
    std::unique_ptr<TfrmScores> scores_;
    std::unique_ptr<TfrmKysynimi> nameEntry_;
    std::unique_ptr<FinishGuard> guard_;
    bool finished_ = false;
    QString failure_;
};

// The program: sets the application up, builds the windows, shows the main window and runs the
// event loop until the main window closes. An error while starting is shown in the error box.
// Returns 0 in every case.
int RunGame();

// Ends the program after RunGame, whose work (the table saved, the windows gone) is done by then:
// flushes standard output and error, then ends the process with status. On Wayland it ends it
// at once, without the toolkit's teardown, which can wait forever there for the toolkit's own
// event thread and does nothing that outlives the process; elsewhere the application object is
// destroyed first, as usual (on X11 that hands a copied name to the clipboard manager).
[[noreturn]] void EndProcess(std::unique_ptr<platform::TApplication> application, int status);
