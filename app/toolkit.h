#pragma once

#include <memory>

namespace platform {
class TApplication;
}

// The application object, made from the program's name (argv[0]) alone: no command-line argument
// reaches the toolkit, so none changes a window (-qwindowtitle, -qwindowgeometry, -reverse,
// -style...). The desktop's own settings, Qt's environment variables, still apply. Without a
// graphical display it writes one line on standard error and ends the process with status 0.
std::unique_ptr<platform::TApplication> CreateApplication(int argc, char **argv);
