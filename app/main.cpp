#include "app/game_windows.h"
#include "app/process_end.h"
#include "app/toolkit.h"
#include "platform/application.h"

#include <utility>

int main(int argc, char **argv)
{
    // The toolkit and its display, or one line on standard error and the end.
    auto application = CreateApplication(argc, argv);
    // The game, from its main window's first frame to its close.
    const int status = RunGame();
    EndProcess(std::move(application), status);
}
