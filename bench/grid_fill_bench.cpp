// How long the Mortgage Tables screen takes to show its largest table: 40 years of weekly
// payments in the All view, 2,080 payment rows in a grid of 2,084 rows (100,000 at 1 %, paid
// "      1 Week" on the 364-day rate factor, runs through every one of the 52 x 40 payments).

#include "core/rates.h"
#include "core/schedule.h"
#include "core/shared_state.h"
#include "platform/grid.h"
#include "platform/launcher.h"
#include "platform/message_boxes.h"
#include "platform/text_recorder_printer.h"
#include "screens/mortgage_tables_screen.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

struct LargestTable
{
    LargestTable()
    {
        state.RateFactorIndex = 2;
        ApplyRateFactor(state);
        state.CurrencySymbol = "$";
        screen = std::make_unique<MortgageTablesScreen>(services);
        screen->setAttribute(Qt::WA_DeleteOnClose, false);
        screen->findChild<QRadioButton*>(QStringLiteral("allPaymentsOption"))->setChecked(true);
        screen->findChild<QComboBox*>(QStringLiteral("frequencyList"))->setCurrentIndex(3);  // "      1 Week"
        state.LoanInputs[2] = Currency::fromWhole(1);
        state.LoanInputs[3] = Currency::fromWhole(40);
        state.InputChanged = 0;
        calculateButton = screen->findChild<QPushButton*>(QStringLiteral("calculateButton"));
        grid = screen->findChild<Grid*>(QStringLiteral("scheduleGrid"));
        screen->show();
        QApplication::processEvents();
    }

    SharedState state;
    ScriptedMessageBoxes messages;
    TextRecorderPrinter printer;
    ScriptedLauncher launcher;
    Services services{state, messages, printer, launcher, [] {}, [](QWidget*) {}};
    std::unique_ptr<MortgageTablesScreen> screen;
    QPushButton* calculateButton = nullptr;
    Grid* grid = nullptr;
};

// Calculate as the user gives it: the schedule, the result boxes and the whole grid.
void BM_CalculateLargestTable(benchmark::State& bench)
{
    LargestTable table;
    for (auto _ : bench) {
        table.calculateButton->click();
        benchmark::DoNotOptimize(table.grid->text(2080, 5));
    }
    bench.counters["grid_rows"] = table.grid->rows();
    bench.counters["table_rows"] = table.state.TableRowCount;
}
BENCHMARK(BM_CalculateLargestTable)->Unit(benchmark::kMillisecond);

// The same, until the screen has been painted with the new table.
void BM_CalculateAndPaintLargestTable(benchmark::State& bench)
{
    LargestTable table;
    for (auto _ : bench) {
        table.calculateButton->click();
        table.screen->repaint();
    }
    bench.counters["grid_rows"] = table.grid->rows();
}
BENCHMARK(BM_CalculateAndPaintLargestTable)->Unit(benchmark::kMillisecond);

// The schedule alone, to tell its share from the display's.
void BM_ScheduleOfLargestTable(benchmark::State& bench)
{
    LargestTable table;
    ScheduleInputs inputs;
    inputs.compoundText = "      Monthly";
    inputs.frequencyText = "      1 Week";
    inputs.tableView = ViewAll;
    for (auto _ : bench)
        benchmark::DoNotOptimize(ComputeSchedule(table.state, inputs));
}
BENCHMARK(BM_ScheduleOfLargestTable)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
