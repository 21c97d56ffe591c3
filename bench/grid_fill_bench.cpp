// How long the Mortgage Tables screen takes to show its largest table: 40 years of weekly
// payments in the All view, 2,080 payment rows in a grid of 2,084 rows (100,000 at 1 %, paid
// "      1 Week" on the 364-day rate factor, runs through every one of the 52 x 40 payments).
// The reference beside it is the least a Qt program can do to show the same table: a plain
// QTableView over a model of ready-made texts, filled with the screen's 2,084 x 6 texts and
// repainted.

#include "core/mortgage_table.h"
#include "core/rates.h"
#include "core/schedule.h"
#include "core/shared_state.h"
#include "platform/grid.h"
#include "platform/launcher.h"
#include "platform/message_boxes.h"
#include "screens/entry_fields.h"
#include "screens/mortgage_tables_screen.h"
#include "test_support/scripted_launcher.h"
#include "test_support/scripted_message_boxes.h"
#include "test_support/text_recorder_printer.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// The fastest repetition: the least disturbed by other processes on a loaded machine.
double Min(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

struct LargestTable
{
    LargestTable()
    {
        state.rateFactor = RateFactor::Days364;
        ApplyRateFactor(state);
        state.CurrencySymbol.assign(1, '$'); // not = "$": GCC 12 warns of a false overlap there
        screen = std::make_unique<MortgageTablesScreen>(services);
        screen->setAttribute(Qt::WA_DeleteOnClose, false);
        screen->findChild<QRadioButton*>(QStringLiteral("allPaymentsOption"))->setChecked(true);
        screen->findChild<QComboBox*>(QStringLiteral("frequencyList"))->setCurrentIndex(3); // "      1 Week"
        state.loan.annualRate = Currency::fromWhole(1);
        state.loan.years = Currency::fromWhole(40);
        screen->entryFields().setInputChanged(false);
        calculateButton = screen->findChild<QPushButton*>(QStringLiteral("calculateButton"));
        grid = screen->findChild<Grid*>(QStringLiteral("scheduleGrid"));
        screen->show();
        QApplication::processEvents();
    }

    SharedState state;
    ScriptedMessageBoxes messages;
    TextRecorderPrinter printer;
    ScriptedLauncher launcher;
    Services services{state, messages, printer, launcher};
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
    bench.counters["table_rows"] = table.screen->shownCalculation()->result.lastRow;
}
BENCHMARK(BM_CalculateLargestTable)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Min);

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
BENCHMARK(BM_CalculateAndPaintLargestTable)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Min);

// The schedule alone, to tell its share from the display's.
void BM_ScheduleOfLargestTable(benchmark::State& bench)
{
    LargestTable table;
    TableRequest request;
    request.principal = table.state.loan.principal;
    request.annualRate = table.state.loan.annualRate;
    request.years = table.state.loan.years;
    request.frequency = PaymentFrequency::OneWeek;
    request.rateFactor = AppliedRateFactor(table.state);
    request.view = TableView::All;
    auto schedule = std::make_unique<ScheduleTable>();
    for (auto _ : bench)
        benchmark::DoNotOptimize(ComputeSchedule(request, *schedule));
}
BENCHMARK(BM_ScheduleOfLargestTable)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Min);

// The reference model: a vector of texts, row 0 the column headings. A fill replaces every
// text and tells the view once (one reset when the size changes, else one dataChanged).
class MinimalTableModel : public QAbstractTableModel
{
public:
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_rows - 1; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_cols; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        return m_cells[static_cast<std::size_t>((index.row() + 1) * m_cols + index.column())];
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        return m_cells[static_cast<std::size_t>(section)];
    }
    // `texts` row by row, UTF-8 as the calculation core makes them.
    void fill(int rows, int cols, const std::vector<std::string>& texts)
    {
        std::vector<QString> cells;
        cells.reserve(texts.size());
        for (const std::string& text : texts)
            cells.push_back(QString::fromStdString(text));
        if (rows == m_rows && cols == m_cols) {
            m_cells = std::move(cells);
            emit headerDataChanged(Qt::Horizontal, 0, m_cols - 1);
            emit dataChanged(index(0, 0), index(m_rows - 2, m_cols - 1), {Qt::DisplayRole});
            return;
        }
        beginResetModel();
        m_rows = rows;
        m_cols = cols;
        m_cells = std::move(cells);
        endResetModel();
    }

private:
    int m_rows = 1;
    int m_cols = 0;
    std::vector<QString> m_cells;
};

// The reference: a QTableView of the screen grid's size, font, column widths and row height,
// filled with the texts the screen shows for the largest table (read once from its grid, kept as
// UTF-8 like the core's texts) and repainted with the same call as the screen.
void BM_MinimalTableFillAndPaint(benchmark::State& bench)
{
    std::vector<std::string> texts;
    int rows = 0;
    int cols = 0;
    QTableView view;
    auto* model = new MinimalTableModel;
    model->setParent(&view);
    view.setModel(model);
    {
        LargestTable table;
        table.calculateButton->click();
        table.grid->fitColumnsToText();
        rows = table.grid->rows();
        cols = table.grid->cols();
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                texts.push_back(table.grid->text(r, c).toStdString());
        model->fill(rows, cols, texts);
        view.setFont(table.grid->font());
        view.resize(table.grid->size());
        view.verticalHeader()->hide();
        view.verticalHeader()->setDefaultSectionSize(table.grid->verticalHeader()->defaultSectionSize());
        view.horizontalHeader()->setFixedHeight(table.grid->horizontalHeader()->height());
        for (int c = 0; c < cols; ++c)
            view.setColumnWidth(c, table.grid->columnWidth(c));
    }
    view.show();
    QApplication::processEvents();
    for (auto _ : bench) {
        model->fill(rows, cols, texts);
        view.repaint();
    }
    bench.counters["grid_rows"] = rows;
}
BENCHMARK(BM_MinimalTableFillAndPaint)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Min);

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
