#pragma once

#include <memory>

namespace platform {
class TApplication;
}

// Ends the program after RunGame, whose work (the table saved, the windows gone) is done by then:
// flushes standard output and error, then ends the process with status. On Wayland it ends it
// at once, without the toolkit's teardown, which can wait forever there for the toolkit's own
// event thread and does nothing that outlives the process; elsewhere the application object is
// destroyed first, as usual (on X11 that hands a copied name to the clipboard manager).
[[noreturn]] void EndProcess(std::unique_ptr<platform::TApplication> application, int status);
