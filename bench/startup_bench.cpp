// Start-up: the time from starting the program until its main menu is mapped on the X display,
// against a minimal Qt Widgets program that only shows one window (bench/minimal_window.cpp).
// Run it on a display of its own (the windows are counted as they are mapped), for example:
//   xvfb-run -a -s "-screen 0 1280x1024x24" ./build/bench/startup_bench
// The program maps its menu and then its backdrop; the reference maps one window. The time is
// taken when the first window that does not stay below the others (_NET_WM_STATE_BELOW, the
// backdrop's) is mapped: the menu, or the reference's window. all_mapped_ms is the time until
// every window is mapped (the backdrop too). Each started process is ended once all its windows
// are mapped; peak_rss_kb is its peak resident memory (from wait4), process_cpu_ms the CPU it used.
//
// Conditions, the same for both sides: the programs start from the build tree, so the program
// reads its settings beside itself (none after a fresh build); whatever ran before (the build and
// the tests) left the libraries in the page cache, and the first start of a run is timed like the
// others. Neither side reads a font before its window is mapped: fontconfig is first loaded when
// the menu's captions are drawn, after the map, so a fresh or a warm font cache does not enter
// the figure. Both start Qt alike before the map (the platform plugin, the X connection, the
// input context, the style) and start Qt's accessibility bridge: the first widget given an
// accessible name or shown starts it, and a window's children are shown before it is mapped.

#include <benchmark/benchmark.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

bool HasClassName(Display* display, Window window)
{
    XClassHint hint{};
    if (XGetClassHint(display, window, &hint) == 0)
        return false;
    const bool named = hint.res_class != nullptr && hint.res_class[0] != '\0';
    if (hint.res_name)
        XFree(hint.res_name);
    if (hint.res_class)
        XFree(hint.res_class);
    return named;
}

// Whether the window asks to stay below the others (_NET_WM_STATE_BELOW): the program's backdrop.
bool StaysBelow(Display* display, Window window)
{
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom below = XInternAtom(display, "_NET_WM_STATE_BELOW", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, state, 0, 64, False, XA_ATOM, &type, &format, &count, &left, &data) !=
            Success ||
        data == nullptr)
        return false;
    bool found = false;
    if (format == 32)
        for (unsigned long i = 0; i < count; ++i)
            found = found || reinterpret_cast<const unsigned long*>(data)[i] == below;
    XFree(data);
    return found;
}

using Clock = std::chrono::steady_clock;

struct Mapped
{
    Clock::time_point menu; // the first window that does not stay below (the menu; the reference's window)
    Clock::time_point all;  // the last of the `windows` windows
};

// Waits (at most 30 s) until `windows` top-level windows with a class name have been mapped.
bool WaitForMappedWindows(Display* display, int windows, Mapped& when)
{
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    int mapped = 0;
    bool menuMapped = false;
    while (mapped < windows) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != MapNotify || event.xmap.override_redirect || !HasClassName(display, event.xmap.window))
                continue;
            const auto now = Clock::now();
            ++mapped;
            when.all = now;
            if (!menuMapped && !StaysBelow(display, event.xmap.window)) {
                when.menu = now;
                menuMapped = true;
            }
        }
        if (mapped >= windows)
            break;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left.count()));
    }
    return menuMapped;
}

// Google Benchmark 1.7 aborts when a repetition stops early, before it prints the reason: it is
// written to standard error first.
void Fail(benchmark::State& state, const char* reason)
{
    std::fprintf(stderr, "startup_bench: %s\n", reason);
    state.SkipWithError(reason);
}

// One connection for the whole run, watching the root window: opening one for each repetition
// failed now and then on a loaded machine. A connection refused is tried again for a few seconds.
Display* WatchedDisplay()
{
    static Display* display = [] {
        Display* opened = nullptr;
        for (int attempt = 0; attempt < 50 && opened == nullptr; ++attempt) {
            opened = XOpenDisplay(nullptr);
            if (opened == nullptr)
                usleep(100 * 1000);
        }
        if (opened != nullptr) {
            XSelectInput(opened, DefaultRootWindow(opened), SubstructureNotifyMask);
            XSync(opened, False);
        }
        return opened;
    }();
    return display;
}

void StartUntilMapped(benchmark::State& state, const char* program, int windows, const char* argument = nullptr)
{
    Display* display = WatchedDisplay();
    if (!display) {
        Fail(state, "no X display: run under xvfb-run");
        return;
    }
    // Whatever earlier repetitions left (their windows' unmapping and destruction) is dropped.
    XSync(display, True);
    double rssKb = 0;
    double cpuMs = 0;
    double allMs = 0;
    for (auto _ : state) {
        char* args[] = {const_cast<char*>(program), const_cast<char*>(argument), nullptr};
        const auto start = Clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, program, nullptr, nullptr, args, environ) != 0) {
            Fail(state, "cannot start the program");
            break;
        }
        Mapped when;
        const bool shown = WaitForMappedWindows(display, windows, when);
        kill(pid, SIGKILL);
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        // The windows' unmapping and destruction are not waited for: drop their events.
        XSync(display, True);
        if (!shown) {
            Fail(state, "the window was not mapped within 30 s");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(when.menu - start).count());
        allMs += std::chrono::duration<double, std::milli>(when.all - start).count();
        rssKb += static_cast<double>(usage.ru_maxrss);
        cpuMs += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                 static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    }
    state.counters["peak_rss_kb"] = benchmark::Counter(rssKb, benchmark::Counter::kAvgIterations);
    state.counters["process_cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
    state.counters["all_mapped_ms"] = benchmark::Counter(allMs, benchmark::Counter::kAvgIterations);
}

void BM_NorvaneToMenu(benchmark::State& state)
{
    StartUntilMapped(state, NORVANE_PATH, 2);
}

void BM_MinimalWindow(benchmark::State& state)
{
    StartUntilMapped(state, MINIMAL_WINDOW_PATH, 1);
}

// The same window without its child: an empty window starts the accessibility bridge only after
// it is mapped (bench/minimal_window.cpp).
void BM_MinimalEmptyWindow(benchmark::State& state)
{
    StartUntilMapped(state, MINIMAL_WINDOW_PATH, 1, "--bare");
}

double Min(const std::vector<double>& values)
{
    double least = values.front();
    for (const double v : values)
        least = v < least ? v : least;
    return least;
}

BENCHMARK(BM_NorvaneToMenu)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->ComputeStatistics("min", Min);
BENCHMARK(BM_MinimalWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->ComputeStatistics("min", Min);
BENCHMARK(BM_MinimalEmptyWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->ComputeStatistics("min", Min);

} // namespace

BENCHMARK_MAIN();
