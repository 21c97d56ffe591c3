// The largest mortgage table there is (weekly payments over 40 years on the 360-day factor, which
// runs to the schedule's bound: 2,080 rows, All view)
// printed through the text recorder and through the QPrinter PDF path. Beside each PDF run, the
// reference: a bare QPrinter and QPainter drawing the very pieces of text that run draws (recorded
// once from QtPrinter, outside the timed loop) at the same places, in the same font, with the same
// page changes. Goal: the report to PDF within 1.15x of that reference.
#include "core/format.h"
#include "core/mortgage_table.h"
#include "core/rates.h"
#include "core/schedule.h"
#include "core/shared_state.h"
#include "platform/message_boxes.h"
#include "platform/qt_printer.h"
#include "reports/reports.h"
#include "test_support/scripted_message_boxes.h"
#include "test_support/text_recorder_printer.h"

#include <QApplication>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The fastest repetition: the least disturbed by other processes on a loaded machine.
double Min(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

// 100,000 at 10 % over 40 years paid weekly on the 360-day year: all 2,080 payments.
struct LargestTable
{
    SharedState state;
    TableCalculation calculation;
    const TableCalculation* fields = &calculation;

    LargestTable()
    {
        InitialiseRateFactor(state);
        state.CurrencySymbol = std::string(1, '$');
        state.LinesPerPage = 59;
        TableRequest request;
        request.principal = Currency::fromWhole(100000);
        request.annualRate = Currency::fromWhole(10);
        request.years = Currency::fromWhole(40);
        request.frequency = PaymentFrequency::OneWeek;
        request.rateFactor = RateFactor::Days360;
        request.view = TableView::All;
        calculation = CalculateMortgageTable(request, state.CurrencySymbol);
        state.ResultCount = calculation.table.resultCount;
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
    bench.counters["rows"] = table.calculation.result.lastRow;
}
BENCHMARK(BM_TableToTextRecorder)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Min);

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
    bench.counters["rows"] = table.calculation.result.lastRow;
}
BENCHMARK(BM_TableToPdf)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Min);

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
BENCHMARK(BM_TableToPdfInCourier)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Min);

// The pieces of text one print-out of the table draws, in order, with their sheets and fonts.
std::vector<QtPrinter::DrawnText> RecordedPieces(int fontChoice, const QString& folder)
{
    LargestTable table;
    table.state.PrinterFontChoice = fontChoice;
    std::vector<QtPrinter::DrawnText> pieces;
    ScriptedMessageBoxes messages;
    QtPrinter printer;
    printer.setPdfFolder(folder);
    printer.setDrawLog(&pieces);
    PrintMortgageTable(table.state, messages, printer, table.fields);
    return pieces;
}

// The least a PDF of those pieces can cost: a QPrinter set up as QtPrinter sets up its own
// (PDF, high resolution, the same paper and margins), one drawText a piece, newPage per sheet.
void ReplayOnBareQPrinter(benchmark::State& bench, int fontChoice)
{
    QTemporaryDir dir;
    const std::vector<QtPrinter::DrawnText> pieces = RecordedPieces(fontChoice, dir.path());
    if (pieces.empty()) {
        bench.SkipWithError("the print-out drew nothing");
        return;
    }
    int run = 0;
    for (auto _ : bench) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageMargins(QtPrinter::pageMargins(), QPageLayout::Point);
        printer.setOutputFileName(dir.filePath(QStringLiteral("bare %1.pdf").arg(++run)));
        QPainter painter;
        if (!painter.begin(&printer)) {
            bench.SkipWithError("cannot write the PDF");
            break;
        }
        int sheet = 0;
        painter.setFont(pieces.front().font);
        for (const QtPrinter::DrawnText& piece : pieces) {
            for (; sheet < piece.sheet; ++sheet)
                printer.newPage();
            if (painter.font() != piece.font)
                painter.setFont(piece.font);
            painter.drawText(piece.origin, piece.text);
        }
        painter.end();
    }
    bench.counters["pieces"] = static_cast<double>(pieces.size());
    bench.counters["sheets"] = pieces.back().sheet + 1;
}

void BM_MinimalQPrinterSameItems(benchmark::State& bench)
{
    ReplayOnBareQPrinter(bench, 0);
}
BENCHMARK(BM_MinimalQPrinterSameItems)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Min);

void BM_MinimalQPrinterSameItemsInCourier(benchmark::State& bench)
{
    ReplayOnBareQPrinter(bench, 1);
}
BENCHMARK(BM_MinimalQPrinterSameItemsInCourier)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Min);

} // namespace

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
