#include "app/process_end.h"

#include "platform/application.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

void EndProcess(std::unique_ptr<platform::TApplication> application, int status)
{
    std::fflush(stdout);
    std::fflush(stderr);
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        // Qt 6.4's Wayland teardown waits for its event thread, which now and then never ends.
        // Nothing of the game is left to do: the table was saved and its temporary file removed
        // by the main window's close, no file of the game is open, and the windows are gone.
        // The compositor frees what the connection held when the process ends.
        std::_Exit(status);
    }
    application.reset();
    std::exit(status);
}
