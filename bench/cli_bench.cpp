// The whole norvane-cli process for the largest table it prints: 100,000 at 10 % over 40 years,
// weekly payments, the 360-day rate factor, every payment (2,080 rows), as CSV. Against it, a
// process that only starts and exits (`true`), the floor any command-line run pays.

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs the program to its end, reading all it writes to standard output; returns the bytes read,
// or -1 when it could not be started or did not exit with 0. Adds the CPU time the process used
// (user and system, in seconds) to `childCpu`: on a loaded machine the wall time mostly measures
// waiting for a core.
long RunToEnd(const std::vector<std::string>& argv, double& childCpu)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);

    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    long total = 0;
    std::array<char, 65536> buffer{};
    ssize_t n = 0;
    while (started == 0 && (n = read(pipeEnds[0], buffer.data(), buffer.size())) > 0)
        total += n;
    close(pipeEnds[0]);
    if (started != 0)
        return -1;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    childCpu += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? total : -1;
}

void Run(benchmark::State& state, const std::vector<std::string>& argv)
{
    long bytes = 0;
    double childCpu = 0.0;
    for (auto _ : state) {
        bytes = RunToEnd(argv, childCpu);
        if (bytes < 0) {
            state.SkipWithError("the process failed");
            return;
        }
    }
    state.counters["output_bytes"] = static_cast<double>(bytes);
    // Milliseconds of CPU the started process used, per run.
    state.counters["process_cpu_ms"] = benchmark::Counter(childCpu * 1000.0, benchmark::Counter::kAvgIterations);
}

void BM_CliWeeklyTableCsv(benchmark::State& state)
{
    Run(state, {NORVANE_CLI_PATH, "table", "--principal", "100000", "--rate", "10", "--years", "40", "--frequency",
                "weekly", "--days", "360", "--view", "all", "--format", "csv"});
}
BENCHMARK(BM_CliWeeklyTableCsv)->Unit(benchmark::kMillisecond);

void BM_ProcessThatOnlyExits(benchmark::State& state)
{
    Run(state, {"true"});
}
BENCHMARK(BM_ProcessThatOnlyExits)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
