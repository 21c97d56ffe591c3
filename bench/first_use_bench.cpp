// What start-up leaves for later, paid at the first use of a command: the first Calculate, the
// first print (the printer and its print system are made, and the lines of a page measured, only
// when a job first needs them) and the first Charts, each against the same command's later uses.
// A first use happens once in a process, so every repetition starts a fresh process: this program
// runs itself with --first-use-child, which opens Mortgage Tables with the usual loan
// (100,000 at 10 % over 25 years, monthly), uses each command three times and prints the times.
// The goal: no first use more than 100 ms above the later ones.

#include "app/navigation.h"
#include "charts/charts_screen.h"
#include "core/rates.h"
#include "core/shared_state.h"
#include "platform/enter_clicks_button.h"
#include "platform/qt_printer.h"
#include "platform/services.h"
#include "reports/reports.h"
#include "screens/mortgage_tables_screen.h"
#include "test_support/scripted_launcher.h"
#include "test_support/scripted_message_boxes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

constexpr int Uses = 3;
constexpr std::array<const char*, 3> Commands = {"calculate", "print", "charts"};

double ElapsedMs(const QElapsedTimer& timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// The child: one Mortgage Tables screen with the program's real printer (writing PDF files into a
// temporary folder) and the program's way to the Charts screen.
int RunChild(int& argc, char** argv)
{
    QApplication app(argc, argv);
    // The times go out in the C locale's digits, whatever the desktop's locale.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setQuitOnLastWindowClosed(false);
    InstallEnterClicksButton(app);
    QTemporaryDir folder;

    SharedState state;
    ScriptedMessageBoxes messages;
    QtPrinter printer;
    printer.setPdfFolder(folder.path());
    ScriptedLauncher launcher;
    Services services{state, messages, printer, launcher};
    printer.setBeforeFirstUse([&state, &printer] { MeasureLinesPerPage(state, printer); });
    InitialiseRateFactor(state);
    state.CurrencySymbol = std::string(1, '$');

    auto* screen = new MortgageTablesScreen(services);
    QPointer<QWidget> charts;
    QObject::connect(screen, &MortgageTablesScreen::chartsRequested, screen,
                     [&] { charts = OpenCharts(services, screen); });
    screen->show();
    QApplication::processEvents();

    const auto click = [&](const char* name) {
        QElapsedTimer timer;
        timer.start();
        screen->findChild<QPushButton*>(QString::fromLatin1(name))->click();
        QApplication::processEvents();
        return ElapsedMs(timer);
    };
    std::array<std::array<double, Uses>, 3> times{};
    for (int use = 0; use < Uses; ++use)
        times[0][use] = click("calculateButton");
    for (int use = 0; use < Uses; ++use)
        times[1][use] = click("printButton");
    for (int use = 0; use < Uses; ++use) {
        QElapsedTimer timer;
        timer.start();
        screen->findChild<QPushButton*>(QStringLiteral("chartsButton"))->click();
        QApplication::processEvents();
        if (charts)
            charts->repaint();
        times[2][use] = ElapsedMs(timer);
        if (!charts)
            return 1;
        charts->findChild<QPushButton*>(QStringLiteral("exitButton"))->click();
        QApplication::processEvents();
    }
    for (std::size_t command = 0; command < Commands.size(); ++command)
        std::printf("%s %.3f %.3f %.3f\n", Commands[command], times[command][0], times[command][1], times[command][2]);
    delete screen;
    return 0;
}

// Each repetition: one child process; its first use and the least of its later uses per command.
void BM_FirstUseAgainstLaterUses(benchmark::State& bench)
{
    char self[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        bench.SkipWithError("cannot find this program");
        return;
    }
    const std::string command = "'" + std::string(self, static_cast<std::size_t>(length)) + "' --first-use-child";
    std::array<double, 3> first{}, later{};
    int children = 0;
    for (auto _ : bench) {
        FILE* child = popen(command.c_str(), "r");
        if (!child) {
            bench.SkipWithError("cannot start the child process");
            return;
        }
        char name[32] = {};
        std::array<double, Uses> use{};
        int read = 0;
        double total = 0;
        while (std::fscanf(child, "%31s %lf %lf %lf", name, &use[0], &use[1], &use[2]) == 4) {
            for (std::size_t c = 0; c < Commands.size(); ++c)
                if (std::strcmp(name, Commands[c]) == 0) {
                    first[c] += use[0];
                    later[c] += std::min(use[1], use[2]);
                    ++read;
                }
            total += use[0] + use[1] + use[2];
        }
        if (pclose(child) != 0 || read != static_cast<int>(Commands.size())) {
            bench.SkipWithError("the child process failed");
            return;
        }
        ++children;
        bench.SetIterationTime(total / 1000.0);
    }
    for (std::size_t c = 0; c < Commands.size(); ++c) {
        const std::string name = Commands[c];
        bench.counters[name + "_first_ms"] = first[c] / children;
        bench.counters[name + "_later_ms"] = later[c] / children;
        bench.counters[name + "_extra_ms"] = (first[c] - later[c]) / children;
    }
}
BENCHMARK(BM_FirstUseAgainstLaterUses)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[argc - 1], "--first-use-child") == 0) {
        int childArguments = argc - 1;
        return RunChild(childArguments, argv);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
