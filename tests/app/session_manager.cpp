// A minimal X11 session manager for the test of the game's session-end save. It listens for
// clients, starts the command given with SESSION_MANAGER pointing at itself, and takes orders on
// standard input, one a line:
//   save  asks every client to save as the session ends (shutdown, no interaction)
//   die   tells every client that the session has ended
// It tells on standard output, one a line: "pid <pid>" of the command when it has started it,
// "registered" when a client has registered, "saved"
// when a client reports its save done, and "exit <status>" when the command has ended (then it
// ends too).
#include <X11/ICE/ICElib.h>
#include <X11/ICE/ICEutil.h>
#include <X11/SM/SMlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::vector<SmsConn> clients;
std::vector<IceConn> connections;

void Say(const char *line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

Status RegisterClient(SmsConn connection, SmPointer, char *previousId)
{
    char *id = previousId != nullptr ? previousId : SmsGenerateClientID(connection);
    const Status status = SmsRegisterClientReply(connection, id);
    Say("registered");
    return status;
}
void InteractRequest(SmsConn, SmPointer, int) { }
void InteractDone(SmsConn, SmPointer, Bool) { }
void SaveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) { }
void SaveYourselfPhase2Request(SmsConn connection, SmPointer)
{
    SmsSaveYourselfPhase2(connection);
}
void SaveYourselfDone(SmsConn connection, SmPointer, Bool)
{
    SmsSaveComplete(connection);
    Say("saved");
}
void CloseConnection(SmsConn connection, SmPointer, int count, char **reasons)
{
    SmFreeReasons(count, reasons);
    std::erase(clients, connection);
    SmsCleanUp(connection);
}
void SetProperties(SmsConn, SmPointer, int count, SmProp **properties)
{
    for (int i = 0; i < count; ++i) {
        SmFreeProperty(properties[i]);
    }
    std::free(properties);
}
void DeleteProperties(SmsConn, SmPointer, int count, char **names)
{
    for (int i = 0; i < count; ++i) {
        std::free(names[i]);
    }
    std::free(names);
}
void GetProperties(SmsConn connection, SmPointer)
{
    SmsReturnProperties(connection, 0, nullptr);
}

Status NewClient(SmsConn connection, SmPointer, unsigned long *mask, SmsCallbacks *callbacks,
                 char **)
{
    clients.push_back(connection);
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask
        | SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask
        | SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask
        | SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
    callbacks->register_client.callback = RegisterClient;
    callbacks->interact_request.callback = InteractRequest;
    callbacks->interact_done.callback = InteractDone;
    callbacks->save_yourself_request.callback = SaveYourselfRequest;
    callbacks->save_yourself_phase2_request.callback = SaveYourselfPhase2Request;
    callbacks->save_yourself_done.callback = SaveYourselfDone;
    callbacks->close_connection.callback = CloseConnection;
    callbacks->set_properties.callback = SetProperties;
    callbacks->delete_properties.callback = DeleteProperties;
    callbacks->get_properties.callback = GetProperties;
    return 1;
}

// A client that goes away is closed where its messages are read, not by ending this program.
void IgnoreIoError(IceConn) { }

// Any local client may connect: the test's own session.
Bool AnyHost(char *)
{
    return True;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fputs("usage: session_manager command [args...]\n", stderr);
        return 2;
    }
    IceSetIOErrorHandler(IgnoreIoError);
    char error[256] = "";
    if (!SmsInitialize("kimallus-test", "1", NewClient, nullptr, AnyHost, sizeof error, error)) {
        std::fprintf(stderr, "session_manager: %s\n", error);
        return 1;
    }
    int count = 0;
    IceListenObj *listeners = nullptr;
    if (!IceListenForConnections(&count, &listeners, sizeof error, error) || count == 0) {
        std::fprintf(stderr, "session_manager: %s\n", error);
        return 1;
    }
    for (int i = 0; i < count; ++i) {
        IceSetHostBasedAuthProc(listeners[i], AnyHost);
    }
    char *ids = IceComposeNetworkIdList(count, listeners);
    setenv("SESSION_MANAGER", ids, 1);

    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    unsetenv("SESSION_MANAGER");
    std::printf("pid %d\n", static_cast<int>(child));
    std::fflush(stdout);

    std::string input;
    for (;;) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            std::printf("exit %d\n",
                        WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
            // Out before the sanitizer's leak check, which ends a process without flushing.
            std::fflush(stdout);
            return 0;
        }
        std::vector<pollfd> watched { { STDIN_FILENO, POLLIN, 0 } };
        for (int i = 0; i < count; ++i) {
            watched.push_back({ IceGetListenConnectionNumber(listeners[i]), POLLIN, 0 });
        }
        for (IceConn connection : connections) {
            watched.push_back({ IceConnectionNumber(connection), POLLIN, 0 });
        }
        if (poll(watched.data(), watched.size(), 100) <= 0) {
            continue;
        }
        if (watched[0].revents != 0) {
            char buffer[64];
            const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
            if (got <= 0) {
                watched[0].fd = -1;
            } else {
                input.append(buffer, static_cast<std::size_t>(got));
            }
            for (std::size_t end; (end = input.find('\n')) != std::string::npos;) {
                const std::string order = input.substr(0, end);
                input.erase(0, end + 1);
                for (SmsConn client : clients) {
                    if (order == "save") {
                        SmsSaveYourself(client, SmSaveBoth, True, SmInteractStyleNone, False);
                    } else if (order == "die") {
                        SmsDie(client);
                    }
                }
            }
        }
        for (int i = 0; i < count; ++i) {
            if (watched[1 + i].revents != 0) {
                IceAcceptStatus accepted;
                IceConn connection = IceAcceptConnection(listeners[i], &accepted);
                if (connection == nullptr) {
                    continue;
                }
                IceConnectStatus connecting;
                while ((connecting = IceConnectionStatus(connection)) == IceConnectPending) {
                    if (IceProcessMessages(connection, nullptr, nullptr)
                        == IceProcessMessagesIOError) {
                        break;
                    }
                }
                if (connecting == IceConnectAccepted) {
                    connections.push_back(connection);
                } else {
                    IceCloseConnection(connection);
                }
            }
        }
        for (std::size_t i = 1 + count; i < watched.size(); ++i) {
            if (watched[i].revents != 0) {
                IceConn connection = connections[i - 1 - count];
                if (IceProcessMessages(connection, nullptr, nullptr) == IceProcessMessagesIOError) {
                    IceSetShutdownNegotiation(connection, False);
                    IceCloseConnection(connection);
                    std::erase(connections, connection);
                    break;
                }
            }
        }
    }
}
