// Start-up: the time from starting the program until its main menu is mapped on the X display,
// against a minimal Qt Widgets program that only shows one window (bench/minimal_window.cpp).
// Run it on a display of its own (the windows are counted as they are mapped), for example:
//   xvfb-run -a -s "-screen 0 1280x1024x24" ./build/bench/startup_bench
// The program maps its backdrop and then the menu: the second top-level window with a class name
// is the menu. The reference maps one. Each started process is ended once its window is mapped;
// peak_rss_kb is its peak resident memory (from wait4), process_cpu_ms the CPU it used.
//
// Conditions, the same for both sides: the programs start from the build tree, so the program
// reads its settings beside itself (none after a fresh build); whatever ran before (the build and
// the tests) left the libraries in the page cache, and the first start of a run is timed like the
// others. Neither side reads a font before its window is mapped: fontconfig is first loaded when
// the menu's captions are drawn, after the map, so a fresh or a warm font cache does not enter
// the figure. Both pay the same Qt start before the map: the platform plugin, the style, the
// accessibility bridge (on the first accessibility event: the reference's window shown, the
// program's first accessible name), the input context and the X connection.

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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

// Waits (at most 30 s) until `windows` top-level windows with a class name have been mapped.
bool WaitForMappedWindows(Display* display, int windows)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int mapped = 0;
    while (mapped < windows) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect && HasClassName(display, event.xmap.window))
                ++mapped;
        }
        if (mapped >= windows)
            break;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left.count()));
    }
    return true;
}

void StartUntilMapped(benchmark::State& state, const char* program, int windows)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        state.SkipWithError("no X display: run under xvfb-run");
        return;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    double rssKb = 0;
    double cpuMs = 0;
    for (auto _ : state) {
        char* args[] = {const_cast<char*>(program), nullptr};
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, program, nullptr, nullptr, args, environ) != 0) {
            state.SkipWithError("cannot start the program");
            break;
        }
        const bool shown = WaitForMappedWindows(display, windows);
        const auto end = std::chrono::steady_clock::now();
        kill(pid, SIGKILL);
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        // The windows' unmapping and destruction are not waited for: drop their events.
        XSync(display, True);
        if (!shown) {
            state.SkipWithError("the window was not mapped within 30 s");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        rssKb += static_cast<double>(usage.ru_maxrss);
        cpuMs += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                 static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    }
    state.counters["peak_rss_kb"] = benchmark::Counter(rssKb, benchmark::Counter::kAvgIterations);
    state.counters["process_cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
    XCloseDisplay(display);
}

void BM_NorvaneToMenu(benchmark::State& state)
{
    StartUntilMapped(state, NORVANE_PATH, 2);
}

void BM_MinimalWindow(benchmark::State& state)
{
    StartUntilMapped(state, MINIMAL_WINDOW_PATH, 1);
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

} // namespace

BENCHMARK_MAIN();
