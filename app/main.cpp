#include "app/startup.h"

#include "platform/application.h"

#include <utility>

int main(int argc, char **argv)
{
    auto application = CreateApplication(argc, argv);
    const int status = RunGame();
    EndProcess(std::move(application), status);
}
