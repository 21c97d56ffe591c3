/*
 * The Mortgage Comparisons screen: loan entries on the left, an upper grid with one row per
 * calculation, and a lower grid of the additional payments those rows applied. Calculate builds a
 * ComparisonRequest from the shared loan state and the additional payments. CalculateComparisonRow
 * then works it out against m_comparison, which accumulates the rows across calculations. The row
 * is recorded in the shared state, shown when added, and its outcome chooses the message. Print,
 * CSV saving and the lower grid's size all read m_comparison. Opening and "new comparison" run
 * OpenMortgageComparisons, and leaving runs LeaveMortgageComparisons and resets m_comparison.
 */
#include "screens/comparisons_screen.h"

#include "core/csv.h"
#include "core/shared_state.h"
#include "platform/busy_pointer.h"
#include "platform/csv_file.h"
#include "platform/grid.h"
#include "platform/message_boxes.h"
#include "platform/twips.h"
#include "reports/reports.h"
#include "screens/entry_fields.h"
#include "screens/form_controls.h"
#include "screens/scenario_commands.h"
#include "screens/value_box.h"

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <array>

namespace {

const QString Caption = QStringLiteral("Mortgage Comparisons");

constexpr int ComparisonColumns = 8;
// The extra row is row 0, which holds the headings.
constexpr int ComparisonGridRows = ComparisonState::MaxRows + 1;
constexpr int HeadingRowTwips = 660;
constexpr int DataRowTwips = 240;
constexpr int GridFrameTwips = 30;
constexpr int ComparisonGridWidthTwips = 7515;
// These add up to 2935 and must match the extraTwips values in ComparisonColumnsLayout, in the
// same order.
constexpr int ComparisonGridExtraTwips = 450 + 100 + 140 + 230 + 675 + 160 + 440 + 740;
// This grid's default column width: the one at which the eight widened columns fill the grid
// exactly, so all of them, the total interest included, are in view without scrolling.
constexpr int ComparisonGridDefaultColumnTwips =
    (ComparisonGridWidthTwips - GridFrameTwips - ComparisonGridExtraTwips) / ComparisonColumns;
constexpr int AppliedHeadingRowTwips = 220;
constexpr int AppliedYearColumnTwips = 400;
constexpr int AppliedAmountColumnTwips = 1000;

struct ComparisonColumn
{
    const char* heading;
    int extraTwips;
    Qt::Alignment alignment;
};

// The four descriptive columns are centred and the four money and rate columns are right-aligned;
// every heading is centred.
const std::array<ComparisonColumn, ComparisonColumns> ComparisonColumnsLayout = {{
    {"Row Compound Frequency", 450, Qt::AlignHCenter},
    {"Amorti- zation Period", 100, Qt::AlignHCenter},
    {"Retired at end of Year", 140, Qt::AlignHCenter},
    {"Number Annual Paymts", 230, Qt::AlignHCenter},
    {"  Amount     of    Mortgage", 675, Qt::AlignRight},
    {"Annual Interest Rate", 160, Qt::AlignRight},
    {" Principal  + Interest  Payment", 440, Qt::AlignRight},
    {"Total     Interest  Payments", 740, Qt::AlignRight},
}};

// Five caption and field pairs, stacked 870 twips apart from y = 870 down to 4350.
const EntryFieldsLayout EntryLayout = {
    {{0, 870, 1905, 825}, {120, 1320, 1680, 315}},  {{0, 1740, 1905, 825}, {135, 2190, 1680, 315}},
    {{0, 2610, 1905, 825}, {120, 3060, 1680, 315}}, {{0, 3480, 1905, 825}, {150, 3930, 1680, 315}},
    {{0, 4350, 1905, 825}, {150, 4800, 1680, 315}},
};

} // namespace

QString ComparisonsHelpText()
{
    static const char* const lines[] = {
        "To change any of the pre-programmed numbers click on the yellow box and type in your own. "
        "Read 'How to Use Programs' for greater detail.",
        "",
        "If Additional Payments are used in a calculation a * will appear before the year number in "
        "Retired at End of Year column.  Year and Amounts with the row number where they were used are "
        "shown in lower grid.",
        "",
        "100,000.00",
        "",
        "",
        "",
        "         10%",
        "",
        "",
        "",
        "",
        "          25",
        "",
        "",
        "Click down arrow to select different periods.",
        "American = Monthly.  Canadian = Semi-Annual.",
        "",
        "Click down arrow to select different payment frequencies.",
        "Accelerated payments. 26 instead of 12 annual payments at half the monthly principal + "
        "Interest. Mortgage retired earlier.",
        "",
        "Entry Form click. Type, year number <Enter>, amount of payment <Enter>. 'OK' accepts any "
        "changes, 'Cancel' sets all cells to 0. Effects all calcs unless Amortization changed or "
        "'Cancel'. Amounts added at start of that year to Principal Payment.",
    };
    // Each empty string becomes a blank line once the lines are joined with CR LF.
    return JoinHelpLines(lines);
}

ComparisonsScreen::ComparisonsScreen(Services& services, QWidget* parent)
    : CalculationScreen(services, "ComparisonsScreen", Caption, 9480, 6360, parent)
{
    // The controls must exist before loadScreen sizes the grids and initialises the entry fields.
    buildControls();
    loadScreen();
    // "Sa&ve..." and "&Open..." in a bar of their own below the commands.
    auto* scenarios = new ScenarioCommands(this, m_services, ScenarioScreen::MortgageComparisons);
    connect(scenarios, &ScenarioCommands::startingNewComparison, this, &ComparisonsScreen::startNewComparison);
}

ComparisonsScreen::~ComparisonsScreen() = default;

void ComparisonsScreen::buildControls()
{
    m_daysCaption = MakeCaptionBox(this, "daysCaption", QStringLiteral(" Days     in year."), {0, 60, 765, 765});
    m_daysValue = MakeValueBox(this, "daysValue", m_daysCaption->text(), {30, 510, 705, 255});
    m_periodicRateCaption = MakeCaptionBox(this, "periodicRateCaption", QStringLiteral(" Interest        rate factor."),
                                           {750, 60, 1155, 765});
    m_periodicRateValue = MakeValueBox(this, "periodicRateValue", m_periodicRateCaption->text(), {780, 510, 1095, 255});

    m_entry =
        new EntryFields(this, m_services.state, m_services.messages, EntryScreen::MortgageComparisons, EntryLayout);
    // Any edit to an entry clears the results through clearResults.
    connect(m_entry, &EntryFields::edited, this, &ComparisonsScreen::clearResults);

    m_additionalPaymentsButton = buildEntryFormCommand({0, 5220, 1905, 705}, {270, 5520, 1230, 315});

    m_comparisonGrid = new Grid(this);
    m_comparisonGrid->setObjectName(QStringLiteral("comparisonGrid"));
    m_comparisonGrid->setAccessibleName(QStringLiteral("Comparison rows"));
    PlaceControl(m_comparisonGrid, {1950, 60, 7515, 3585});

    m_appliedPaymentsCaption = MakeCaptionBox(
        this, "appliedPaymentsCaption", QStringLiteral("*  Additional  Payments  Applied"), {1950, 3660, 7500, 285});
    m_appliedPaymentsCaption->setAlignment(Qt::AlignCenter);

    m_appliedPaymentsGrid = new Grid(this);
    m_appliedPaymentsGrid->setObjectName(QStringLiteral("appliedPaymentsGrid"));
    m_appliedPaymentsGrid->setAccessibleName(m_appliedPaymentsCaption->text());
    PlaceControl(m_appliedPaymentsGrid, {1950, 3960, 7500, 1950});
    // Both grids save the whole comparison: its rows as the upper grid shows them, and the
    // additional payments they applied.
    for (Grid* grid : {m_comparisonGrid, m_appliedPaymentsGrid}) {
        // With no file service, neither grid offers CSV saving; break leaves the loop at the first
        // grid.
        if (m_services.files == nullptr)
            break;
        OfferSaveAsCsv(
            *grid, *m_services.files, m_services.messages, QStringLiteral("Mortgage comparison"),
            [this] { return m_comparison.RowsCompared > 0; },
            [this] { return ComparisonCsvRows(m_comparison, m_services.state.CurrencySymbol); });
    }

    // The help panel's place covers from y = 60 to 5925, the span of the upper grid (ending at
    // 3645), the caption and the lower grid (ending at 5910).
    FrameLayout frame{{1950, 60, 7500, 5865},  {0, 5940, 9480, 420},    {270, 6000, 1545, 325}, {2100, 6000, 1545, 325},
                      {4110, 6000, 1545, 325}, {5880, 6000, 1545, 325}, {7770, 6000, 1545, 325}};
    frame.printCaption = "To &Printer";
    // Enter in the open help panel returns to the principal field.
    buildFrame(frame, ComparisonsHelpText(), {m_comparisonGrid, m_appliedPaymentsGrid}, m_entry->principalField());
    // Unlike the other help panels, this one offers its context menu (Copy, Select All).
    helpPanel()->setContextMenuPolicy(Qt::DefaultContextMenu);
    m_daysValue->raise();
    m_periodicRateValue->raise();
    m_additionalPaymentsButton->raise();

    m_entry->setCalculateButton(calculateButton());
}

void ComparisonsScreen::loadScreen()
{
    SharedState& state = m_services.state;
    OpenMortgageComparisons(state);
    m_comparison.reset();
    // State's table row count becomes 13: the heading row plus the most comparison rows.
    state.TableRowCount = ComparisonGridRows;
    setUpComparisonGrid();
    setUpAppliedPaymentsGrid();
    m_entry->initialise();
    // Set after initialise, so the screen opens with its entries counted as unchanged.
    m_entry->setInputChanged(false);
}

void ComparisonsScreen::startNewComparison()
{
    // As the screen opens: no rows, empty grids; the entries are left for the caller to fill.
    SharedState& state = m_services.state;
    OpenMortgageComparisons(state);
    m_comparison.reset();
    // With ResultCount at 0, Show Graph answers "No Data to work with" until the next Calculate.
    state.ResultCount = 0;
    // The row count is restored before the data is cleared, so the grid returns to its full 13
    // rows.
    clearComparisonGrid();
    m_appliedPaymentsGrid->clearData();
    // The set-ups write the sizes, alignments and headings again after the grids are emptied.
    setUpComparisonGrid();
    setUpAppliedPaymentsGrid();
}

void ComparisonsScreen::setUpComparisonGrid()
{
    m_comparisonGrid->setCols(ComparisonColumns);
    m_comparisonGrid->setRows(ComparisonGridRows);
    m_comparisonGrid->setHeadingRowHeightTwips(HeadingRowTwips);
    m_comparisonGrid->verticalHeader()->setDefaultSectionSize(TwipsToPixels(DataRowTwips));
    for (int col = 0; col < ComparisonColumns; ++col) {
        const ComparisonColumn& column = ComparisonColumnsLayout[static_cast<std::size_t>(col)];
        // For example, column 0 gets 568 + 450 = 1018 twips and column 7 gets 568 + 740 = 1308
        // twips.
        m_comparisonGrid->setColumnWidthTwips(col, ComparisonGridDefaultColumnTwips + column.extraTwips);
        m_comparisonGrid->setColumnAlignment(col, column.alignment);
        m_comparisonGrid->setHeadingAlignment(col, Qt::AlignHCenter);
        m_comparisonGrid->setText(0, col, QString::fromLatin1(column.heading));
    }
    m_comparisonGrid->collapseSelection(1, 0);
}

void ComparisonsScreen::setUpAppliedPaymentsGrid()
{
    // RaiseLowerGridSize sets LowerGridCols and LowerGridRows from m_comparison, and the grid is
    // resized to them.
    RaiseLowerGridSize(m_comparison);
    m_appliedPaymentsGrid->setCols(m_comparison.LowerGridCols);
    m_appliedPaymentsGrid->setRows(m_comparison.LowerGridRows);
    m_appliedPaymentsGrid->setHeadingRowHeightTwips(AppliedHeadingRowTwips);
    m_appliedPaymentsGrid->verticalHeader()->setDefaultSectionSize(TwipsToPixels(DataRowTwips));
    for (int col = 0; col < m_appliedPaymentsGrid->cols(); ++col) {
        m_appliedPaymentsGrid->setColumnWidthTwips(col,
                                                   col % 2 == 0 ? AppliedYearColumnTwips : AppliedAmountColumnTwips);
        m_appliedPaymentsGrid->setColumnAlignment(col, Qt::AlignRight);
        m_appliedPaymentsGrid->setHeadingAlignment(col, Qt::AlignHCenter);
    }
    m_appliedPaymentsGrid->collapseSelection(1, 0);
}

void ComparisonsScreen::clearComparisonGrid()
{
    m_comparisonGrid->setRows(ComparisonGridRows);
    m_comparisonGrid->clearData();
}

void ComparisonsScreen::clearResults()
{
    m_entry->setInputChanged(true);
    // The help panel stays open over the grids until it is closed or Calculate runs.
    if (helpPanelOpen())
        return;
    // Once rows have been compared they stay in the grid; only a grid with no compared rows is
    // wiped.
    if (m_comparison.RowsCompared == 0)
        m_comparisonGrid->clearData();
    // ResultCount drops to 0, so Show Graph refuses until Calculate records a new row.
    m_services.state.ResultCount = 0;
}

void ComparisonsScreen::helpPanelClosed()
{
    clearResults();
    // Closing help counts as no edit, so the input is marked unchanged again after clearResults
    // marks it changed.
    m_entry->setInputChanged(false);
}

void ComparisonsScreen::onCalculateClicked()
{
    SharedState& state = m_services.state;
    MessageBoxes& messages = m_services.messages;
    // An open help panel is closed first, so the grids are visible when the new row appears.
    if (helpPanelOpen())
        closeHelpPanel();
    clearResults();
    m_entry->setInputChanged(false);
    state.ResultCount = 0;

    const std::optional<Compounding> compounding = m_entry->compounding();
    const std::optional<PaymentFrequency> frequency = m_entry->frequency();
    // An unread compounding or frequency choice counts as a wrong entry, just like an unreadable
    // field.
    if (m_entry->hasUnreadableEntry() || !compounding || !frequency) {
        messages.show(QStringLiteral("Wrong entry, try again"), QStringLiteral("Help"), MessageButtons::Ok);
        return;
    }

    ComparisonRequest request;
    request.principal = state.loan.principal;
    request.annualRate = state.loan.annualRate;
    request.years = state.loan.years;
    request.compounding = *compounding;
    request.frequency = *frequency;
    // The rate factor comes from the shared state, not from the entry fields.
    request.rateFactor = AppliedRateFactor(state);
    request.additionalPayments = state.additionalPayments;

    ComparisonRow row;
    {
        // The busy pointer covers the calculation and the display only; it is gone before any
        // message box appears.
        BusyPointer busy;
        row = CalculateComparisonRow(request, state.CurrencySymbol, m_comparison);
        // The row is recorded whatever its outcome.
        RecordComparisonRow(state, row);
        // The days and rate-factor boxes are updated whenever the rates were worked out, even when
        // no row is added.
        if (row.ratesKnown) {
            m_daysValue->setText(QString::fromStdString(row.daysText));
            m_periodicRateValue->setText(QString::fromStdString(row.periodicRateText));
        }
        if (row.outcome == ComparisonOutcome::RowAdded)
            showRow(row);
    }

    switch (row.outcome) {
    case ComparisonOutcome::RowAdded:
        break;
    case ComparisonOutcome::TermLimit:
        messages.show(QStringLiteral("Wrong entry, 40 Years limit."), Caption, MessageButtons::Ok);
        break;
    case ComparisonOutcome::RowLimit:
        messages.show(QStringLiteral("12 row limit."), Caption, MessageButtons::Ok);
        break;
    case ComparisonOutcome::Failed:
        messages.show(QStringLiteral("Wrong entry, try again"), QStringLiteral("Help"), MessageButtons::Ok);
        break;
    }
}

void ComparisonsScreen::showRow(const ComparisonRow& row)
{
    // The first row of a comparison clears whatever the upper grid still holds before it is
    // written.
    if (row.firstRow)
        clearComparisonGrid();
    for (int col = 0; col < ComparisonColumns; ++col) {
        // Each cell is written by moving the current cell across the row.
        m_comparisonGrid->setCurrentCell(row.row, col);
        m_comparisonGrid->setCurrentText(QString::fromStdString(row.cells[static_cast<std::size_t>(col)]));
    }
    if (row.appliedCount > 0) {
        // The lower grid is resized from m_comparison before its cells are written, since it may
        // have grown.
        setUpAppliedPaymentsGrid();
        for (const GridCellText& cell : row.lowerGridCells) {
            m_appliedPaymentsGrid->setCurrentCell(cell.row, cell.col);
            m_appliedPaymentsGrid->setCurrentText(QString::fromStdString(cell.text));
        }
        m_appliedPaymentsGrid->collapseSelection(1, 0);
    }
    m_comparisonGrid->collapseSelection(1, 0);
}

void ComparisonsScreen::onChartsClicked()
{
    // A nonzero ResultCount means Calculate has recorded results since the last clear.
    requestCharts(m_services.state.ResultCount != 0, ChartSource::MortgageComparisons);
}

void ComparisonsScreen::onPrintClicked()
{
    PrintComparison(m_services.state, m_comparison, m_services.messages, m_services.printer);
}

void ComparisonsScreen::leaveScreen()
{
    LeaveMortgageComparisons(m_services.state);
    // m_comparison is reset, so a later print or save finds no rows.
    m_comparison.reset();
}
