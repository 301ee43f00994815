#include "app/session_end.h"
#include "app/startup.h"

#include "platform/application.h"

#include <utility>

int main(int argc, char **argv)
{
    SessionEnd::CatchSignals();
    auto application = CreateApplication(argc, argv);
    const SessionEnd sessionEnd;
    const int status = RunGame();
    EndProcess(std::move(application), status);
}
