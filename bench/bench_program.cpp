// Measures the real program on the X display in $DISPLAY (a tray host should be running), beside a bare
// Qt Quick window on the software renderer, started in turn with it, so that each figure is also a ratio
// that holds on a noisy machine:
//   - time from starting the process to the X server mapping its window, and to the window drawn (X Damage
//     settled after the map), over several interleaved starts, and to each launch step both mark;
//   - resident and proportional memory once the window is shown;
//   - the panel opened by `horalune --toggle`, by the session-bus call from gdbus and from a running process;
//   - CPU time and wake-ups while idle, with the panel shown (once nothing has been typed for more than
//     10 s) and hidden, with 4 and with 30 saved cities.
// All figures are raw: nothing is subtracted.
// Usage: bench_program <horalune> <bench_reference_window> [starts] [idle seconds]

#include "model/CityCatalogue.h"
#include "model/SavedTimezoneJson.h"
#include "model/TimezoneManager.h"

#include <QSettings>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using SteadyClock = std::chrono::steady_clock;
const char *const panelTitle = "Horalune Panel";
const char *const referenceTitle = "Qt Quick reference";
// The search field's cursor blinks for 10 s after the last input; idle is measured after that.
constexpr auto settleTime = std::chrono::seconds(12);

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

// Writes a saved list of `cities` cities, spread over the catalogue, into a fresh configuration folder.
void writeCities(const std::string &configHome, int cities)
{
    const QList<CityTimezone> &catalogue = cityCatalogue();
    QList<SavedTimezone> saved;
    for (int i = 0; i < cities; ++i) {
        const CityTimezone &city = catalogue.at(qsizetype(i) * catalogue.size() / cities);
        saved.append({ QUuid::createUuid(), city.timezoneIdentifier, city.city, city.countryCode, i });
    }
    QSettings settings(QString::fromStdString(configHome + "/Horalune/Horalune.conf"), QSettings::IniFormat);
    settings.setValue(TimezoneManager::userDefaultsKey, encodeSavedTimezones(saved));
}

// The profiles made, removed when the benchmark ends.
std::vector<std::string> profiles;

// A private HOME and XDG folders, with `cities` saved cities.
std::string makeProfile(int cities)
{
    char pattern[] = "/tmp/horalune-bench-XXXXXX";
    const std::string root = mkdtemp(pattern);
    profiles.push_back(root);
    for (const char *folder : { "/home", "/config", "/data", "/runtime" })
        std::filesystem::create_directories(root + folder);
    std::filesystem::permissions(root + "/runtime", std::filesystem::perms::owner_all);
    if (cities > 0)
        writeCities(root + "/config", cities);
    return root;
}

// Starts a program on a profile, with an option or none; returns its process id. What it writes to
// standard error goes to "stderr.log" in the profile, its launch steps among it.
pid_t startProgram(const char *binary, const std::string &root, const char *option = nullptr)
{
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("HOME", (root + "/home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (root + "/runtime").c_str(), 1);
        setenv("QT_LOGGING_RULES", "horalune.launch.debug=true", 1);
        std::freopen((root + "/stderr.log").c_str(), "a", stderr);
        execl(binary, binary, option, nullptr);
        _exit(127);
    }
    return pid;
}

// Waits for a top-level window of that title to be mapped; returns it.
xcb_window_t waitForMap(xcb_connection_t *connection, const char *title)
{
    while (xcb_generic_event_t *event = xcb_wait_for_event(connection)) {
        const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
        const xcb_window_t window = mapped ? reinterpret_cast<xcb_map_notify_event_t *>(event)->window : 0;
        free(event);
        if (mapped && windowName(connection, window) == title)
            return window;
    }
    return 0;
}

// Waits for that window to be mapped (or unmapped).
void waitForMapOf(xcb_connection_t *connection, xcb_window_t window, bool mapped = true)
{
    const uint8_t wanted = mapped ? XCB_MAP_NOTIFY : XCB_UNMAP_NOTIFY;
    while (xcb_generic_event_t *event = xcb_wait_for_event(connection)) {
        const bool found = (event->response_type & 0x7f) == wanted
            && (mapped ? reinterpret_cast<xcb_map_notify_event_t *>(event)->window
                       : reinterpret_cast<xcb_unmap_notify_event_t *>(event)->window)
                == window;
        free(event);
        if (found)
            return;
    }
}

// A "Key:   123 kB" figure of a /proc file of the process ("status", "smaps_rollup"), in MB.
double procMegabytes(pid_t pid, const char *file, const std::string &key)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/" + file);
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(key, 0) == 0)
            return std::stod(line.substr(key.size())) / 1024.0;
    }
    return -1;
}

// CPU time (ns) and wake-ups (voluntary context switches) of each of the process's threads, by id.
struct Usage
{
    long long cpuNanoseconds = 0;
    long long wakeUps = 0;
};

std::map<std::string, Usage> threadUsage(pid_t pid)
{
    std::map<std::string, Usage> threads;
    std::error_code error;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto &task : std::filesystem::directory_iterator(tasks, error)) {
        Usage usage;
        std::ifstream schedstat(task.path() / "schedstat");
        schedstat >> usage.cpuNanoseconds;
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                usage.wakeUps = std::stoll(line.substr(24));
        }
        threads[task.path().filename()] = usage;
    }
    return threads;
}

struct Idle
{
    double cpuMsPerMinute = 0;
    double wakeUpsPerMinute = 0;
};

// Reads every thread once a second, so that a thread that ends during the measurement still counts
// with what it used until its last reading (summing the live threads at both ends would lose it).
Idle measureIdle(pid_t pid, int seconds)
{
    const std::map<std::string, Usage> start = threadUsage(pid);
    std::map<std::string, Usage> last = start;
    for (int second = 0; second < seconds; ++second) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        for (const auto &[thread, usage] : threadUsage(pid))
            last[thread] = usage;
    }
    Usage used;
    for (const auto &[thread, usage] : last) {
        const auto before = start.find(thread);
        used.cpuNanoseconds += usage.cpuNanoseconds - (before == start.end() ? 0 : before->second.cpuNanoseconds);
        used.wakeUps += usage.wakeUps - (before == start.end() ? 0 : before->second.wakeUps);
    }
    const double perMinute = 60.0 / seconds;
    return { used.cpuNanoseconds / 1e6 * perMinute, double(used.wakeUps) * perMinute };
}

void stop(pid_t pid)
{
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

struct Starts
{
    double median = 0;
    double min = 0;
    double max = 0;
    xcb_window_t window = 0; // the last one mapped
};

Starts summary(std::vector<double> milliseconds)
{
    std::sort(milliseconds.begin(), milliseconds.end());
    return { milliseconds[milliseconds.size() / 2], milliseconds.front(), milliseconds.back(), 0 };
}

// One start: from starting the process to the X server mapping its window, and to the window drawn
// (X Damage reports on it after the map, until none comes for 100 ms; the last report's time counts).
// Every new top-level window is watched from its creation, so that no drawing is missed.
struct Launch
{
    double mapped = 0;
    double drawn = 0;
    xcb_window_t window = 0;
    // The launch steps the process marked, in their order, with their time since the start.
    std::vector<std::pair<std::string, double>> steps;
};

// The launch steps in the profile's "stderr.log" ("horalune.launch: <monotonic ms> <step>"), as times
// since `started`.
std::vector<std::pair<std::string, double>> launchSteps(const std::string &root, SteadyClock::time_point started)
{
    const std::string marker = "horalune.launch: ";
    const double origin = std::chrono::duration<double, std::milli>(started.time_since_epoch()).count();
    std::vector<std::pair<std::string, double>> steps;
    std::ifstream log(root + "/stderr.log");
    for (std::string line; std::getline(log, line);) {
        if (line.rfind(marker, 0) != 0)
            continue;
        const std::string rest = line.substr(marker.size());
        const size_t space = rest.find(' ');
        if (space != std::string::npos)
            steps.emplace_back(rest.substr(space + 1), std::atof(rest.c_str()) - origin);
    }
    return steps;
}

// The time of the window's last X Damage report, once none has come for 100 ms (`since` if none came).
SteadyClock::time_point lastDrawn(
    xcb_connection_t *connection, uint8_t damageEvent, xcb_window_t window, SteadyClock::time_point since)
{
    const int descriptor = xcb_get_file_descriptor(connection);
    auto drawn = since;
    while (true) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            if ((event->response_type & 0x7f) == damageEvent + XCB_DAMAGE_NOTIFY
                && reinterpret_cast<xcb_damage_notify_event_t *>(event)->drawable == window)
                drawn = SteadyClock::now();
            free(event);
        }
        pollfd wait { descriptor, POLLIN, 0 };
        if (poll(&wait, 1, 100) == 0)
            return drawn;
    }
}

Launch launch(xcb_connection_t *connection, uint8_t damageEvent, const char *binary, const std::string &root,
    const char *title, pid_t &running)
{
    std::map<xcb_window_t, xcb_damage_damage_t> watched;
    const auto started = SteadyClock::now();
    running = startProgram(binary, root);
    Launch result;
    while (!result.window) {
        xcb_generic_event_t *event = xcb_wait_for_event(connection);
        if (!event)
            return result;
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const xcb_window_t window = reinterpret_cast<xcb_create_notify_event_t *>(event)->window;
            watched[window] = xcb_generate_id(connection);
            xcb_damage_create(connection, watched[window], window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
            xcb_flush(connection);
        } else if (type == XCB_MAP_NOTIFY) {
            const xcb_window_t window = reinterpret_cast<xcb_map_notify_event_t *>(event)->window;
            if (windowName(connection, window) == title)
                result.window = window;
        }
        free(event);
    }
    const auto mapped = SteadyClock::now();
    const auto drawn = lastDrawn(connection, damageEvent, result.window, mapped);
    for (const auto &[window, damage] : watched)
        xcb_damage_destroy(connection, damage);
    xcb_flush(connection);
    result.mapped = std::chrono::duration<double, std::milli>(mapped - started).count();
    result.drawn = std::chrono::duration<double, std::milli>(drawn - started).count();
    result.steps = launchSteps(root, started);
    return result;
}

// The launch steps' times over several starts, in the order the steps came.
class StepTimes
{
public:
    void add(const std::vector<std::pair<std::string, double>> &steps)
    {
        for (const auto &[step, milliseconds] : steps) {
            auto found = std::find_if(m_steps.begin(), m_steps.end(), [&](const auto &s) { return s.first == step; });
            if (found == m_steps.end())
                found = m_steps.insert(m_steps.end(), { step, {} });
            found->second.push_back(milliseconds);
        }
    }
    // "main 41, application object 60, ..." (medians, milliseconds since the start).
    std::string medians() const
    {
        std::string text;
        for (const auto &[step, times] : m_steps)
            text += (text.empty() ? "" : ", ") + step + " " + std::to_string(std::lround(summary(times).median));
        return text.empty() ? "none marked" : text;
    }

private:
    std::vector<std::pair<std::string, std::vector<double>>> m_steps;
};

struct StartFigures
{
    Starts mapped;
    Starts drawn;
    StepTimes steps;
};

// Starts the program and the reference in turn, `starts` times each, so that both meet the same moments
// of a noisy machine; the last of each is left running (the program on the profile in `root`).
std::pair<StartFigures, StartFigures> measureStarts(xcb_connection_t *connection, uint8_t damageEvent,
    const char *binary, const char *referenceBinary, int starts, pid_t &running, pid_t &reference, std::string &root)
{
    std::vector<double> mapped, drawn, referenceMapped, referenceDrawn;
    StepTimes steps, referenceSteps;
    xcb_window_t window = 0;
    for (int run = 0; run < starts; ++run) {
        if (run > 0) {
            stop(running);
            stop(reference);
        }
        const Launch bare = launch(connection, damageEvent, referenceBinary, makeProfile(0), referenceTitle, reference);
        referenceMapped.push_back(bare.mapped);
        referenceDrawn.push_back(bare.drawn);
        referenceSteps.add(bare.steps);
        root = makeProfile(4);
        const Launch panel = launch(connection, damageEvent, binary, root, panelTitle, running);
        mapped.push_back(panel.mapped);
        drawn.push_back(panel.drawn);
        steps.add(panel.steps);
        window = panel.window;
    }
    StartFigures program { summary(mapped), summary(drawn), steps };
    program.mapped.window = window;
    return { program, { summary(referenceMapped), summary(referenceDrawn), referenceSteps } };
}

// From a command to the hidden panel being drawn: mapped, and then drawn until X Damage reports nothing
// more for 100 ms (the time of its last report counts).
Starts measureShowing(xcb_connection_t *connection, uint8_t damageEvent, xcb_window_t panel, int runs,
    const std::function<void()> &hide, const std::function<void()> &show)
{
    std::vector<double> milliseconds;
    for (int run = 0; run < runs; ++run) {
        hide();
        waitForMapOf(connection, panel, false);
        const xcb_damage_damage_t reports = xcb_generate_id(connection);
        xcb_damage_create(connection, reports, panel, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        xcb_flush(connection);
        const auto started = SteadyClock::now();
        show();
        waitForMapOf(connection, panel);
        const auto drawn = lastDrawn(connection, damageEvent, panel, SteadyClock::now());
        xcb_damage_destroy(connection, reports);
        xcb_flush(connection);
        milliseconds.push_back(std::chrono::duration<double, std::milli>(drawn - started).count());
    }
    return summary(milliseconds);
}

void hidePanel()
{
    // Escape hides the panel; then the program only waits for its minute timer.
    if (std::system("xdotool key Escape") != 0)
        std::fprintf(stderr, "could not hide the panel\n");
    std::this_thread::sleep_for(std::chrono::seconds(1));
}

// " (2.1× the reference)"; nothing when the reference is 0, which no figure is a multiple of.
std::string ratio(double value, double reference, const char *what = "the reference")
{
    if (reference <= 0)
        return {};
    char text[64];
    std::snprintf(text, sizeof text, " (%.1f× %s)", value / reference, what);
    return text;
}

void report(const char *what, const Idle &idle, const Idle &reference)
{
    std::printf("%-34s %7.2f ms CPU per minute%s, %5.1f wake-ups per minute%s\n", what, idle.cpuMsPerMinute,
        ratio(idle.cpuMsPerMinute, reference.cpuMsPerMinute).c_str(), idle.wakeUpsPerMinute,
        ratio(idle.wakeUpsPerMinute, reference.wakeUpsPerMinute).c_str());
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <horalune> <bench_reference_window> [starts] [idle seconds]\n", argv[0]);
        return 2;
    }
    const char *binary = argv[1];
    const char *referenceBinary = argv[2];
    const int starts = argc > 3 ? std::max(1, std::atoi(argv[3])) : 10;
    const int idleSeconds = argc > 4 ? std::max(1, std::atoi(argv[4])) : 60;
    constexpr int toggles = 15;
    // For the session-bus call.
    QCoreApplication application(argc, argv);

    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(connection, &xcb_damage_id);
    if (!damage || !damage->present) {
        std::fprintf(stderr, "the X server has no Damage extension\n");
        return 1;
    }
    xcb_discard_reply(connection, xcb_damage_query_version(connection, 1, 1).sequence);

    pid_t pid = -1;
    pid_t reference = -1;
    std::string profile;
    const auto [panelStarts, referenceStarts] = measureStarts(connection, damage->first_event, binary,
        referenceBinary, starts, pid, reference, profile);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const double memory = procMegabytes(pid, "status", "VmRSS:");
    const double referenceMemory = procMegabytes(reference, "status", "VmRSS:");
    const double proportional = procMegabytes(pid, "smaps_rollup", "Pss:");
    const double referenceProportional = procMegabytes(reference, "smaps_rollup", "Pss:");
    std::printf("start to window mapped over %d interleaved starts: panel median %.0f ms (%.0f–%.0f)%s, "
                "bare Qt Quick window median %.0f ms (%.0f–%.0f)\n",
        starts, panelStarts.mapped.median, panelStarts.mapped.min, panelStarts.mapped.max,
        ratio(panelStarts.mapped.median, referenceStarts.mapped.median).c_str(), referenceStarts.mapped.median,
        referenceStarts.mapped.min, referenceStarts.mapped.max);
    std::printf("start to window drawn: panel median %.0f ms (%.0f–%.0f)%s, bare Qt Quick window median %.0f ms "
                "(%.0f–%.0f)\n",
        panelStarts.drawn.median, panelStarts.drawn.min, panelStarts.drawn.max,
        ratio(panelStarts.drawn.median, referenceStarts.drawn.median).c_str(), referenceStarts.drawn.median,
        referenceStarts.drawn.min, referenceStarts.drawn.max);
    std::printf("launch steps, median ms after the start: panel: %s; bare Qt Quick window: %s\n",
        panelStarts.steps.medians().c_str(), referenceStarts.steps.medians().c_str());
    std::printf("resident memory with the window shown: panel %.1f MB%s, bare Qt Quick window %.1f MB\n", memory,
        ratio(memory, referenceMemory).c_str(), referenceMemory);
    std::printf("proportional memory (PSS) with the window shown: panel %.1f MB%s, bare Qt Quick window %.1f MB\n",
        proportional, ratio(proportional, referenceProportional).c_str(), referenceProportional);
    std::fflush(stdout);
    std::this_thread::sleep_for(settleTime);
    const Idle referenceIdle = measureIdle(reference, idleSeconds);
    stop(reference);

    // The panel opened from the command line (a second process that hands the command over, as a desktop
    // shortcut runs it), from the session-bus call made by the usual command-line client, and from that
    // call alone, sent by this process.
    pid_t command = -1;
    const auto hide = [&] {
        if (command > 0)
            waitpid(command, nullptr, 0);
        waitpid(startProgram(binary, profile, "--hide"), nullptr, 0);
    };
    const xcb_window_t panel = panelStarts.mapped.window;
    const Starts fromCommandLine = measureShowing(connection, damage->first_event, panel, toggles, hide,
        [&] { command = startProgram(binary, profile, "--toggle"); });
    const Starts fromBusCommand = measureShowing(connection, damage->first_event, panel, toggles, hide, [&] {
        command = fork();
        if (command == 0) {
            // Its answer, "()", is not for the report.
            std::freopen("/dev/null", "w", stdout);
            execlp("gdbus", "gdbus", "call", "--session", "--dest", "app.horalune.Horalune", "--object-path",
                "/app/horalune/Horalune", "--method", "org.freedesktop.Application.ActivateAction", "toggle", "[]",
                "{}", nullptr);
            _exit(127);
        }
    });
    const Starts fromBus = measureShowing(connection, damage->first_event, panel, toggles, hide, [] {
        QDBusMessage toggle = QDBusMessage::createMethodCall(QStringLiteral("app.horalune.Horalune"),
            QStringLiteral("/app/horalune/Horalune"), QStringLiteral("org.freedesktop.Application"),
            QStringLiteral("ActivateAction"));
        toggle.setArguments({ QStringLiteral("toggle"), QVariant::fromValue(QVariantList()), QVariantMap() });
        QDBusConnection::sessionBus().send(toggle);
    });
    std::printf("to the panel drawn over %d toggles: horalune --toggle median %.1f ms (%.1f–%.1f)%s, "
                "the session-bus call from gdbus median %.1f ms (%.1f–%.1f), from a running process median "
                "%.1f ms (%.1f–%.1f)\n",
        toggles, fromCommandLine.median, fromCommandLine.min, fromCommandLine.max,
        ratio(fromCommandLine.median, fromBusCommand.median, "the call from gdbus").c_str(), fromBusCommand.median,
        fromBusCommand.min, fromBusCommand.max, fromBus.median, fromBus.min, fromBus.max);
    std::fflush(stdout);
    std::printf("idle over %d s each, after %lld s without input:\n", idleSeconds,
        static_cast<long long>(settleTime.count()));
    report("bare Qt Quick window (reference)", referenceIdle, referenceIdle);
    std::fflush(stdout);

    for (const int cities : { 4, 30 }) {
        if (cities != 4) {
            stop(pid);
            pid = startProgram(binary, makeProfile(cities));
            waitForMap(connection, panelTitle);
        }
        std::this_thread::sleep_for(settleTime);
        report(("panel shown, " + std::to_string(cities) + " cities").c_str(), measureIdle(pid, idleSeconds),
            referenceIdle);
        hidePanel();
        report(("panel hidden, " + std::to_string(cities) + " cities").c_str(), measureIdle(pid, idleSeconds),
            referenceIdle);
        std::fflush(stdout);
    }
    stop(pid);
    xcb_disconnect(connection);
    for (const std::string &folder : profiles)
        std::filesystem::remove_all(folder);
    return 0;
}
