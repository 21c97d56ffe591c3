// The largest mortgage table there is (weekly payments over 40 years on the 360-day factor, which
// runs to the schedule's bound: 2,080 rows, All view)
// printed through the text recorder and through the QPrinter PDF path. Goal: under 2 seconds.
#include "core/format.h"
#include "core/rates.h"
#include "core/schedule.h"
#include "core/shared_state.h"
#include "platform/message_boxes.h"
#include "platform/qt_printer.h"
#include "platform/text_recorder_printer.h"
#include "reports/reports.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

struct LargestTable
{
    SharedState state;
    TableReportFields fields;

    LargestTable()
    {
        InitialiseRateFactor(state);
        state.RateFactorIndex = 6;  // 360 days
        ApplyRateFactor(state);
        OpenMortgageTables(state);
        state.CurrencySymbol = std::string(1, '$');
        state.LinesPerPage = 59;
        state.TableView = ViewAll;
        state.LoanInputs[3] = Currency::fromWhole(40);
        const ScheduleResult r =
            ComputeSchedule(state, ScheduleInputs{"      Monthly", "      1 Week", ViewAll});
        state.ResultCount = state.TableRowCount + 1;
        fields = TableReportFields{"      Monthly", "      1 Week", r.daysText, r.periodicRate, r.payment,
                                   r.totalPaid, r.interestSavings};
    }
};

void BM_TableToTextRecorder(benchmark::State& bench)
{
    LargestTable table;
    for (auto _ : bench) {
        ScriptedMessageBoxes messages;
        TextRecorderPrinter printer;
        PrintMortgageTable(table.state, messages, printer, table.fields);
        benchmark::DoNotOptimize(printer.transcript().size());
    }
    bench.counters["rows"] = table.state.TableRowCount;
}
BENCHMARK(BM_TableToTextRecorder)->Unit(benchmark::kMillisecond);

void BM_TableToPdf(benchmark::State& bench)
{
    LargestTable table;
    QTemporaryDir dir;
    for (auto _ : bench) {
        ScriptedMessageBoxes messages;
        QtPrinter printer;
        printer.setPdfFolder(dir.path());
        PrintMortgageTable(table.state, messages, printer, table.fields);
        if (printer.outputLocation().empty())
            bench.SkipWithError(printer.errorText().c_str());
    }
    bench.counters["rows"] = table.state.TableRowCount;
}
BENCHMARK(BM_TableToPdf)->Unit(benchmark::kMillisecond);

void BM_TableToPdfInCourier(benchmark::State& bench)
{
    LargestTable table;
    table.state.PrinterFontChoice = 1;
    QTemporaryDir dir;
    for (auto _ : bench) {
        ScriptedMessageBoxes messages;
        QtPrinter printer;
        printer.setPdfFolder(dir.path());
        PrintMortgageTable(table.state, messages, printer, table.fields);
        if (printer.outputLocation().empty())
            bench.SkipWithError(printer.errorText().c_str());
    }
}
BENCHMARK(BM_TableToPdfInCourier)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
