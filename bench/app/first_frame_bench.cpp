// Start-up seen from outside: starts Xvfb, openbox and a session bus, as a desktop has, then runs
// the game, a bare Qt window and the same window with one text button in turn, and reports
//  - the time from exec to the first drawing in the program's window, taken from the X server's
//    damage events (XDamage on every window the program makes),
//  - the proportional set size (PSS) 1 s after that first frame, the program alone, and
//  - the private memory (USS) 1 s after the first frame while another Qt program (a bare window)
//    runs beside it and shares the libraries, as on a desktop.
// Prints the medians and the game's ratios to both floors; with several --game, each build's.
// Usage:
//   first_frame_bench [--rounds N] [--memory-rounds N] [--frames-only|--memory-only]
//                     [--game PATH]...
// Other arguments (the micro-benchmarks' own) are ignored.
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Program
{
    std::string name;
    std::vector<std::string> argv;
};

[[noreturn]] void Fail(const std::string &message)
{
    std::fprintf(stderr, "first_frame_bench: %s\n", message.c_str());
    std::exit(1);
}

pid_t Spawn(const std::vector<std::string> &argv, const std::vector<std::string> &extraEnv,
            const char *folder)
{
    std::vector<std::string> env;
    for (char **e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string key = entry.substr(0, entry.find('='));
        if (key == "DISPLAY" || key == "WAYLAND_DISPLAY" || key == "QT_QPA_PLATFORM"
            || key == "DBUS_SESSION_BUS_ADDRESS" || key == "XDG_RUNTIME_DIR") {
            continue;
        }
        env.push_back(entry);
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char *> args;
    for (const std::string &a : argv) {
        args.push_back(const_cast<char *>(a.c_str()));
    }
    args.push_back(nullptr);
    std::vector<char *> envp;
    for (const std::string &e : env) {
        envp.push_back(const_cast<char *>(e.c_str()));
    }
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (folder != nullptr) {
        posix_spawn_file_actions_addchdir_np(&actions, folder);
    }
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        Fail("cannot start " + argv[0] + ": " + std::strerror(error));
    }
    return pid;
}

void Stop(pid_t pid)
{
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

class Display
{
public:
    Display()
    {
        int fds[2];
        if (pipe(fds) != 0) {
            Fail("pipe");
        }
        server_ = Spawn({ "/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                          "1280x1024x24", "-nolisten", "tcp" },
                        {}, nullptr);
        close(fds[1]);
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(fds[0]);
        if (number.empty()) {
            Fail("Xvfb did not start");
        }
        name_ = ":" + number;
        connection_ = xcb_connect(name_.c_str(), nullptr);
        if (xcb_connection_has_error(connection_)) {
            Fail("cannot connect to " + name_);
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const xcb_query_extension_reply_t *damage =
            xcb_get_extension_data(connection_, &xcb_damage_id);
        if (damage == nullptr || !damage->present) {
            Fail("the X server has no DAMAGE extension");
        }
        damageEvent_ = damage->first_event;
        free(xcb_damage_query_version_reply(connection_,
                                            xcb_damage_query_version(connection_, 1, 1), nullptr));
        pidAtom_ = Atom("_NET_WM_PID");
        const xcb_atom_t wmCheck = Atom("_NET_SUPPORTING_WM_CHECK");
        windowManager_ = Spawn({ "/usr/bin/openbox" }, { "DISPLAY=" + name_ }, nullptr);
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (!HasProperty(root_, wmCheck)) {
            if (Clock::now() > deadline) {
                Fail("openbox did not start");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // A desktop session has a message bus; without one every Qt program would start a bus
        // of its own through dbus-launch.
        runtimeFolder_ = "/tmp/kimallus-bench-runtime-" + std::to_string(getpid());
        mkdir(runtimeFolder_.c_str(), 0700);
        int busFds[2];
        if (pipe(busFds) != 0) {
            Fail("pipe");
        }
        bus_ = Spawn({ "/usr/bin/dbus-daemon", "--session", "--nofork", "--nopidfile",
                       "--address=unix:path=" + runtimeFolder_ + "/bus",
                       "--print-address=" + std::to_string(busFds[1]) },
                     {}, nullptr);
        close(busFds[1]);
        std::string address;
        while (read(busFds[0], &c, 1) == 1 && c != '\n') {
            address += c;
        }
        close(busFds[0]);
        if (address.empty()) {
            Fail("dbus-daemon did not start");
        }
        session_ = { "DISPLAY=" + name_, "QT_QPA_PLATFORM=xcb",
                     "DBUS_SESSION_BUS_ADDRESS=" + address, "XDG_RUNTIME_DIR=" + runtimeFolder_ };
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }

    ~Display()
    {
        xcb_disconnect(connection_);
        Stop(bus_);
        Stop(windowManager_);
        Stop(server_);
        std::remove((runtimeFolder_ + "/bus").c_str());
        rmdir(runtimeFolder_.c_str());
    }

    const std::string &Name() const { return name_; }
    // The environment of a program in the session.
    const std::vector<std::string> &Session() const { return session_; }

    // Runs argv and returns the milliseconds from exec to the first damage of a window that
    // the process made. The process is ended, or left running and its id put in running.
    double FirstFrame(const std::vector<std::string> &argv, const char *folder,
                      pid_t *running = nullptr)
    {
        Drain();
        const auto start = Clock::now();
        const pid_t pid = Spawn(argv, session_, folder);
        std::optional<double> result;
        const auto deadline = start + std::chrono::seconds(20);
        pollfd fd { xcb_get_file_descriptor(connection_), POLLIN, 0 };
        while (!result) {
            if (Clock::now() > deadline) {
                Stop(pid);
                Fail("no frame from " + argv[0]);
            }
            xcb_generic_event_t *event = xcb_poll_for_event(connection_);
            if (event == nullptr) {
                if (xcb_connection_has_error(connection_)) {
                    Fail("lost the X connection");
                }
                poll(&fd, 1, 100);
                continue;
            }
            const auto when = Clock::now();
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                const auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event);
                const xcb_damage_damage_t damage = xcb_generate_id(connection_);
                xcb_damage_create(connection_, damage, created->window,
                                  XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                xcb_flush(connection_);
            } else if (type == damageEvent_ + XCB_DAMAGE_NOTIFY) {
                const auto *damaged = reinterpret_cast<xcb_damage_notify_event_t *>(event);
                if (WindowPid(damaged->drawable) == pid) {
                    result = std::chrono::duration<double, std::milli>(when - start).count();
                    lastCpu_ = CpuMilliseconds(pid);
                } else {
                    xcb_damage_destroy(connection_, damaged->damage);
                    xcb_flush(connection_);
                }
            }
            free(event);
        }
        if (running != nullptr) {
            *running = pid;
        } else {
            Stop(pid);
        }
        return *result;
    }

    // The processor time that the last program measured by FirstFrame had used by its first
    // frame, all its threads together.
    double LastCpu() const { return lastCpu_; }

private:
    static double CpuMilliseconds(pid_t pid)
    {
        double total = 0;
        const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
        if (DIR *folder = opendir(tasks.c_str())) {
            while (const dirent *entry = readdir(folder)) {
                std::ifstream stat(tasks + "/" + entry->d_name + "/schedstat");
                double nanoseconds = 0;
                if (entry->d_name[0] != '.' && stat >> nanoseconds) {
                    total += nanoseconds / 1e6;
                }
            }
            closedir(folder);
        }
        return total;
    }

    xcb_atom_t Atom(const char *name)
    {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            connection_,
            xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t { XCB_ATOM_NONE };
        free(reply);
        return atom;
    }

    bool HasProperty(xcb_window_t window, xcb_atom_t property)
    {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, property, XCB_ATOM_ANY, 0, 1),
            nullptr);
        const bool has = reply != nullptr && reply->type != XCB_ATOM_NONE;
        free(reply);
        return has;
    }

    pid_t WindowPid(xcb_window_t window)
    {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 0, window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        pid_t pid = -1;
        if (reply != nullptr && xcb_get_property_value_length(reply) == 4) {
            pid = static_cast<pid_t>(*static_cast<uint32_t *>(xcb_get_property_value(reply)));
        }
        free(reply);
        return pid;
    }

    // Lets the window manager finish with the last program's windows and drops their events.
    void Drain()
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection_)) {
            free(event);
        }
    }

    pid_t server_ = 0;
    pid_t windowManager_ = 0;
    pid_t bus_ = 0;
    std::string runtimeFolder_;
    std::vector<std::string> session_;
    std::string name_;
    xcb_connection_t *connection_ = nullptr;
    xcb_window_t root_ = 0;
    uint8_t damageEvent_ = 0;
    xcb_atom_t pidAtom_ = 0;
    double lastCpu_ = 0;
};

struct Memory
{
    double pss = 0; // MB
    double privateMb = 0;
};

// The process's memory 1 s after its first frame.
Memory MemoryAfterFirstFrame(Display &display, const std::vector<std::string> &argv,
                             const char *folder)
{
    pid_t pid = 0;
    display.FirstFrame(argv, folder, &pid);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    Memory memory;
    std::string line;
    while (std::getline(rollup, line)) {
        std::istringstream fields(line);
        std::string key;
        double kb = 0;
        fields >> key >> kb;
        if (key == "Pss:") {
            memory.pss = kb / 1024;
        } else if (key == "Private_Clean:" || key == "Private_Dirty:") {
            memory.privateMb += kb / 1024;
        }
    }
    Stop(pid);
    if (memory.pss == 0) {
        Fail("no memory figures for " + argv[0]);
    }
    return memory;
}

} // namespace

int main(int argc, char **argv)
{
    int rounds = 15;
    int memoryRounds = 5;
    bool frames = true;
    bool memory = true;
    std::vector<std::string> games;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--rounds" && i + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--memory-rounds" && i + 1 < argc) {
            memoryRounds = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--game" && i + 1 < argc) {
            games.emplace_back(argv[++i]);
        } else if (arg == "--frames-only") {
            memory = false;
        } else if (arg == "--memory-only") {
            frames = false;
        }
    }
    if (games.empty()) {
        games.emplace_back(KIMALLUS_GAME);
    }
    char folderTemplate[] = "/tmp/kimallus-bench-XXXXXX";
    const char *folder = mkdtemp(folderTemplate);
    if (folder == nullptr) {
        Fail("cannot make a temporary folder");
    }
    // The two floors, then each game (several builds side by side, each named by its file).
    constexpr std::size_t Bare = 0;
    constexpr std::size_t Text = 1;
    std::vector<Program> programs = {
        { "bare window", { KIMALLUS_FLOOR, "bare" } },
        { "window with text", { KIMALLUS_FLOOR, "text" } },
    };
    for (const std::string &game : games) {
        programs.push_back(
            { games.size() == 1 ? std::string("game") : game.substr(game.find_last_of('/') + 1),
              { game } });
    }
    Display display;
    std::printf("exec to first frame (ms) and memory after it, on Xvfb %s with openbox\n",
                display.Name().c_str());

    if (frames) {
        // One warm-up run each, then the rounds; each round starts with the next program.
        for (const Program &p : programs) {
            display.FirstFrame(p.argv, folder);
        }
        std::vector<std::vector<double>> times(programs.size());
        std::vector<std::vector<double>> cpu(programs.size());
        for (int round = 0; round < rounds; ++round) {
            for (std::size_t k = 0; k < programs.size(); ++k) {
                const std::size_t p = (k + static_cast<std::size_t>(round)) % programs.size();
                times[p].push_back(display.FirstFrame(programs[p].argv, folder));
                cpu[p].push_back(display.LastCpu());
            }
        }
        std::printf("first frame, median of %d rounds (and the processor time used by then):\n",
                    rounds);
        for (std::size_t p = 0; p < programs.size(); ++p) {
            std::printf("  %-17s %7.1f ms (%.1f ms)\n", programs[p].name.c_str(), Median(times[p]),
                        Median(cpu[p]));
        }
        for (std::size_t g = Text + 1; g < programs.size(); ++g) {
            for (const std::size_t floor : { Text, Bare }) {
                std::vector<double> ratios;
                for (int round = 0; round < rounds; ++round) {
                    ratios.push_back(times[g][round] / times[floor][round]);
                }
                std::printf("  %s / %-17s %.2fx (median of the rounds' ratios %.2fx)\n",
                            programs[g].name.c_str(), (programs[floor].name + ":").c_str(),
                            Median(times[g]) / Median(times[floor]), Median(ratios));
            }
        }
    }

    if (memory) {
        // PSS with each program alone; the private memory with a bare Qt window running beside
        // it, so that what the libraries hold is shared and only the program's own is left.
        std::vector<std::vector<double>> pss(programs.size());
        std::vector<std::vector<double>> uss(programs.size());
        for (int round = 0; round < memoryRounds; ++round) {
            for (std::size_t p = 0; p < programs.size(); ++p) {
                pss[p].push_back(MemoryAfterFirstFrame(display, programs[p].argv, folder).pss);
            }
        }
        pid_t companion = 0;
        display.FirstFrame({ KIMALLUS_FLOOR, "bare" }, folder, &companion);
        for (int round = 0; round < memoryRounds; ++round) {
            for (std::size_t p = 0; p < programs.size(); ++p) {
                uss[p].push_back(
                    MemoryAfterFirstFrame(display, programs[p].argv, folder).privateMb);
            }
        }
        Stop(companion);
        std::printf("memory 1 s after the first frame, median of %d rounds: PSS alone, private "
                    "(USS) beside another Qt program\n",
                    memoryRounds);
        std::vector<double> pssMedian(programs.size());
        std::vector<double> ussMedian(programs.size());
        for (std::size_t p = 0; p < programs.size(); ++p) {
            pssMedian[p] = Median(pss[p]);
            ussMedian[p] = Median(uss[p]);
            std::printf("  %-17s PSS %6.2f MB, private %6.2f MB\n", programs[p].name.c_str(),
                        pssMedian[p], ussMedian[p]);
        }
        for (std::size_t g = Text + 1; g < programs.size(); ++g) {
            for (const std::size_t floor : { Text, Bare }) {
                std::printf("  %s / %-17s PSS %.2fx, private %.2fx (%+.2f MB)\n",
                            programs[g].name.c_str(), (programs[floor].name + ":").c_str(),
                            pssMedian[g] / pssMedian[floor], ussMedian[g] / ussMedian[floor],
                            ussMedian[g] - ussMedian[floor]);
            }
        }
    }
    rmdir(folder);
    return 0;
}
