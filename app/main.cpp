#include "app/game_windows.h"
#include "app/process_end.h"
#include "app/session_end.h"
#include "app/toolkit.h"
#include "platform/application.h"

#include <utility>

int main(int argc, char **argv)
{
    // SIGTERM, SIGHUP and SIGINT are caught from the very start, and handled once the toolkit runs.
    SessionEnd::CatchSignals();
    // The toolkit and its display, or one line on standard error and the end.
    auto application = CreateApplication(argc, argv);
    // A signal or the session manager's end closes the game as its close button does.
    const SessionEnd sessionEnd;
    // The game, from its main window's first frame to its close.
    const int status = RunGame();
    EndProcess(std::move(application), status);
}
