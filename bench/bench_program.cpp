// Measures the real program on the X display in $DISPLAY (a tray host should be running):
//   - time from starting the process to the X server mapping the panel window, over several starts;
//   - resident memory once the panel is shown;
//   - CPU time used over a minute of idling with the panel hidden.
// Usage: bench_program <path to horalune> [starts] [idle seconds]

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
const char *const panelTitle = "Horalune Panel";

std::string windowName(xcb_connection_t *connection, xcb_window_t window)
{
    const auto cookie = xcb_get_property(connection, 0, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 64);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr);
    if (!reply)
        return {};
    std::string name(static_cast<const char *>(xcb_get_property_value(reply)),
        size_t(xcb_get_property_value_length(reply)));
    free(reply);
    return name;
}

// Starts the program with a private HOME and XDG folders; returns its process id.
pid_t startProgram(const char *binary)
{
    char pattern[] = "/tmp/horalune-bench-XXXXXX";
    const std::string root = mkdtemp(pattern);
    for (const char *folder : { "/home", "/config", "/data", "/runtime" })
        std::filesystem::create_directories(root + folder);
    std::filesystem::permissions(root + "/runtime", std::filesystem::perms::owner_all);
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("HOME", (root + "/home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (root + "/runtime").c_str(), 1);
        execl(binary, binary, nullptr);
        _exit(127);
    }
    return pid;
}

xcb_window_t waitForPanelMap(xcb_connection_t *connection)
{
    while (xcb_generic_event_t *event = xcb_wait_for_event(connection)) {
        const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
        const xcb_window_t window = mapped ? reinterpret_cast<xcb_map_notify_event_t *>(event)->window : 0;
        free(event);
        if (mapped && windowName(connection, window) == panelTitle)
            return window;
    }
    return 0;
}

long residentKilobytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

// CPU time of all the process's threads, in nanoseconds.
long long cpuNanoseconds(pid_t pid)
{
    long long total = 0;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto &task : std::filesystem::directory_iterator(tasks)) {
        std::ifstream schedstat(task.path() / "schedstat");
        long long onCpu = 0;
        schedstat >> onCpu;
        total += onCpu;
    }
    return total;
}

long long ownCpuNanoseconds()
{
    std::ifstream schedstat("/proc/self/schedstat");
    long long onCpu = 0;
    schedstat >> onCpu;
    return onCpu;
}

// The floor of this machine: the CPU time a process that does nothing but wake once after the same
// idle time is charged with (on a virtual machine a cold wake-up alone costs milliseconds).
pid_t startWakeOnceControl(int idleSeconds, int *resultPipe)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const long long before = ownCpuNanoseconds();
        std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
        const long long used = ownCpuNanoseconds() - before;
        if (write(fds[1], &used, sizeof used) != sizeof used)
            _exit(1);
        _exit(0);
    }
    close(fds[1]);
    *resultPipe = fds[0];
    return pid;
}

void stop(pid_t pid)
{
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <horalune> [starts] [idle seconds]\n", argv[0]);
        return 2;
    }
    const char *binary = argv[1];
    const int starts = argc > 2 ? std::atoi(argv[2]) : 10;
    const int idleSeconds = argc > 3 ? std::atoi(argv[3]) : 60;

    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    std::vector<double> milliseconds;
    for (int run = 0; run < starts; ++run) {
        const auto started = Clock::now();
        const pid_t pid = startProgram(binary);
        waitForPanelMap(connection);
        milliseconds.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
        const bool last = run == starts - 1;
        if (!last) {
            stop(pid);
            continue;
        }
        std::this_thread::sleep_for(std::chrono::seconds(1));
        std::printf("resident memory with the panel shown: %.1f MB\n", residentKilobytes(pid) / 1024.0);
        // Escape hides the panel; then the program only waits for its minute timer.
        if (std::system("xdotool key Escape") != 0)
            std::fprintf(stderr, "could not hide the panel\n");
        std::this_thread::sleep_for(std::chrono::seconds(1));
        int controlPipe = -1;
        const pid_t control = startWakeOnceControl(idleSeconds, &controlPipe);
        const long long before = cpuNanoseconds(pid);
        std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
        const long long used = cpuNanoseconds(pid) - before;
        long long controlUsed = -1;
        if (control > 0) {
            if (read(controlPipe, &controlUsed, sizeof controlUsed) != sizeof controlUsed)
                controlUsed = -1;
            waitpid(control, nullptr, 0);
        }
        std::printf("CPU time over %d s idle, panel hidden: %.2f ms (%.2f ms per minute); "
                    "a process that only wakes once: %.2f ms\n",
            idleSeconds, used / 1e6, used / 1e6 * 60 / idleSeconds, controlUsed / 1e6);
        stop(pid);
    }
    std::vector<double> sorted = milliseconds;
    std::sort(sorted.begin(), sorted.end());
    std::printf("start to panel mapped over %d starts: median %.0f ms, min %.0f ms, max %.0f ms\n", starts,
        sorted[sorted.size() / 2], sorted.front(), sorted.back());
    xcb_disconnect(connection);
    return 0;
}
