// Start-up as a user meets it: from exec to the main window mapped and its
// event loop idle, for the program with a returning user's settings, for an
// empty Qt main window, and for a one-thread decode of the data file, taken
// in turns. Run it under an X server of its own:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/startup/bench_startup [ROUNDS]
#include "bench/startup/xclient.h"
#include "tests/support/isolation.h"

#include <QSettings>
#include <QTemporaryDir>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char **environ;

namespace {

using Clock = XClient::Clock;
using namespace std::chrono_literals;

double toMs(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Starts `argv` with standard output (and, for a window, standard error)
// on /dev/null; -1 on failure.
pid_t spawn(const std::vector<std::string> &args, bool quiet)
{
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (quiet)
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

bool exited(pid_t pid)
{
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) == pid;
}

void stop(pid_t pid)
{
    ::kill(pid, SIGTERM);
    const Clock::time_point deadline = Clock::now() + 5s;
    while (!exited(pid)) {
        if (Clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            return;
        }
        std::this_thread::sleep_for(2ms);
    }
}

struct WindowTimes
{
    double mappedMs = 0;
    double idleMs = 0;
};

// From exec to the window mapped, and on to the first of two pings in a
// row that come back within a millisecond each: the event loop had nothing
// left to do from then on.
std::optional<WindowTimes> timeWindow(XClient &x, const std::string &program)
{
    const Clock::time_point start = Clock::now();
    const pid_t pid = spawn({program}, true);
    if (pid < 0)
        return std::nullopt;
    const Clock::time_point deadline = start + 60s;
    bool gone = false;
    const xcb_window_t window = x.waitForMap(pid, deadline, [&] { return !(gone = gone || exited(pid)); });
    if (window == XCB_WINDOW_NONE) {
        if (!gone)
            stop(pid);
        return std::nullopt;
    }
    WindowTimes times;
    times.mappedMs = toMs(Clock::now() - start);

    int quick = 0;
    Clock::time_point firstQuick;
    while (quick < 2) {
        const Clock::time_point sent = Clock::now();
        const std::optional<Clock::duration> rtt = x.ping(window, deadline);
        if (!rtt) {
            stop(pid);
            return std::nullopt;
        }
        if (*rtt <= 1ms) {
            if (quick++ == 0)
                firstQuick = sent;
        } else {
            quick = 0;
        }
    }
    times.idleMs = toMs(firstQuick - start);
    // A second window (the first-run help, say) would make this another
    // start-up than the one meant.
    const int windows = x.mappedWindowCount(pid);
    stop(pid);
    if (windows != 1) {
        std::fprintf(stderr, "bench_startup: %s showed %d windows, not one\n", program.c_str(), windows);
        return std::nullopt;
    }
    return times;
}

std::optional<double> timeDecode(const std::string &dataFile)
{
    const Clock::time_point start = Clock::now();
    const pid_t pid = spawn({"/usr/bin/xz", "-T1", "-dc", dataFile}, false);
    if (pid < 0)
        return std::nullopt;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return toMs(Clock::now() - start);
}

struct Series
{
    const char *name;
    std::vector<double> idle;
    std::vector<double> mapped;
};

void printSeries(const Series &s)
{
    const auto [lo, hi] = std::minmax_element(s.idle.begin(), s.idle.end());
    if (s.mapped.empty())
        std::printf("%-24s %10.1f %10s %10.1f %10.1f\n", s.name, median(s.idle), "", *lo, *hi);
    else
        std::printf("%-24s %10.1f %10.1f %10.1f %10.1f\n", s.name, median(s.idle), median(s.mapped), *lo,
                    *hi);
}

} // namespace

int main(int argc, char *argv[])
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const std::string program = LEXIVAULT_PROGRAM;
    const std::string emptyWindow = LEXIVAULT_EMPTY_WINDOW;
    const std::string dataFile = LEXIVAULT_DATA_FILE;

    if (::access(dataFile.c_str(), R_OK) != 0 || ::access("/usr/bin/xz", X_OK) != 0) {
        std::printf("bench_startup: needs %s and /usr/bin/xz; nothing measured\n", dataFile.c_str());
        return 0;
    }
    XClient x;
    if (!x.isConnected()) {
        std::fprintf(stderr, "bench_startup: no X display; run it under xvfb-run -a\n");
        return 1;
    }

    // A returning user: a home of its own whose settings say the first-run
    // help was shown, so the program opens straight to its window.
    const QTemporaryDir home;
    if (!isolation::enterTemporaryHome(home))
        return 1;
    isolation::nameApplication();
    {
        QSettings settings;
        settings.setValue(QStringLiteral("General/ShowHelp"), false);
        settings.sync();
        if (settings.status() != QSettings::NoError) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(settings.fileName()));
            return 1;
        }
    }
    // The children open real windows on this display; the program finds its
    // icon in the working directory, as when started from the build tree.
    qputenv("QT_QPA_PLATFORM", "xcb");
    if (::chdir(LEXIVAULT_BINARY_DIR) != 0) {
        std::perror(LEXIVAULT_BINARY_DIR);
        return 1;
    }

    Series mainWindow {"Lexivault", {}, {}};
    Series empty {"empty QMainWindow", {}, {}};
    Series decode {"xz -T1 -dc", {}, {}};
    auto runWindow = [&](Series &s, const std::string &path) {
        const std::optional<WindowTimes> t = timeWindow(x, path);
        if (!t)
            return false;
        s.idle.push_back(t->idleMs);
        s.mapped.push_back(t->mappedMs);
        return true;
    };
    auto runDecode = [&] {
        const std::optional<double> t = timeDecode(dataFile);
        if (t)
            decode.idle.push_back(*t);
        return bool(t);
    };
    const std::vector<std::function<bool()>> runs = {
        [&] { return runWindow(mainWindow, program); },
        [&] { return runWindow(empty, emptyWindow); },
        runDecode,
    };

    // One untimed round fills the page cache, then each round takes the
    // three in a turned order, so that none always follows the same one.
    for (const auto &run : runs) {
        if (!run()) {
            std::fprintf(stderr, "bench_startup: a run failed (no window, or xz failed)\n");
            return 1;
        }
    }
    for (Series *s : {&mainWindow, &empty, &decode}) {
        s->idle.clear();
        s->mapped.clear();
    }
    for (int round = 0; round < rounds; ++round) {
        for (size_t i = 0; i < runs.size(); ++i) {
            if (!runs[(size_t(round) + i) % runs.size()]()) {
                std::fprintf(stderr, "bench_startup: a run failed in round %d\n", round + 1);
                return 1;
            }
        }
    }

    std::printf("start-up, %d rounds, %u cores; ms from exec\n", rounds, std::thread::hardware_concurrency());
    std::printf("%-24s %10s %10s %10s %10s\n", "", "idle (med)", "mapped", "min", "max");
    printSeries(mainWindow);
    printSeries(empty);
    printSeries(decode);
    const double ratio = median(mainWindow.idle) / (median(empty.idle) + median(decode.idle));
    const double target = 0.8;
    std::printf("Lexivault / (empty window + xz -dc) = %.2f  target <= %.2f  %s\n", ratio, target,
                ratio <= target ? "ok" : "MISS");
    return 0;
}
