/*
 * Builds the Mortgage Tables screen and turns the loan held in the shared state into an
 * amortization table. The constructor places every control in twips, ties entry edits and both
 * view options to clearResults, opens the shared table state and starts on the Annual Totals view.
 * Calculate closes the help panel, clears the old results, checks the entries and passes a
 * TableRequest to CalculateMortgageTable. showTable then fills the grid and the last two value
 * boxes. It also stores one shared calculation both in m_calculation and in
 * state.lastTableCalculation, which the CSV offer, printing and charts read. A nonzero ResultCount
 * is the flag that charts look for.
 */
#include "screens/mortgage_tables_screen.h"

#include "core/csv.h"
#include "core/mortgage_table.h"
#include "core/shared_state.h"
#include "platform/busy_pointer.h"
#include "platform/command_button.h"
#include "platform/csv_file.h"
#include "platform/grid.h"
#include "platform/message_boxes.h"
#include "platform/twips.h"
#include "reports/reports.h"
#include "screens/entry_fields.h"
#include "screens/form_controls.h"
#include "screens/scenario_commands.h"
#include "screens/value_box.h"
#include "screens/work_backwards_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <optional>
#include <string>
#include <vector>

namespace {

// This text is the window title and also the title of the 40-year limit message in calculate.
constexpr const char* Caption = "Mortgage Tables";

// Five pairs of places in twips, one pair for each entry field: a caption box, then the field
// inside it.
const EntryFieldsLayout TablesEntryLayout{
    {{0, 780, 1905, 750}, {135, 1230, 1680, 300}},  {{0, 1530, 1905, 765}, {120, 1950, 1680, 315}},
    {{0, 2280, 1905, 780}, {135, 2730, 1680, 315}}, {{0, 3060, 1905, 780}, {135, 3510, 1680, 315}},
    {{0, 3840, 1905, 780}, {120, 4290, 1680, 315}},
};

// fromStdString reads the bytes as UTF-8, so a non-ASCII currency symbol in a core text shows
// correctly.
QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// The accessible name is the caption exactly as given, leading and trailing spaces included.
QRadioButton* MakeOption(QWidget* parent, const char* name, const char* caption, const TwipsPlace& place)
{
    auto* option = new QRadioButton(QString::fromLatin1(caption), parent);
    option->setObjectName(QString::fromLatin1(name));
    option->setAccessibleName(QString::fromLatin1(caption));
    MakeYellow(option);
    PlaceControl(option, place);
    return option;
}

} // namespace

// The empty strings are lines in their own right, so each note keeps its row in the panel; adding
// or removing one moves every later note.
QString MortgageTablesHelpText()
{
    static const char* const lines[] = {
        "To change any pre-programmed number, click on yellow box, type in your own, then 'Calculate'. Results "
        "shown in white cells.  Read 'How to Use Programs' for details.",
        "",
        "100,000.00",
        "",
        "",
        "         10%",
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
        "Accelerated payments. 26 instead of 12 annual payments at half the monthly principal + Interest. "
        "Mortgage retired earlier.",
        "",
        "Select option for all payments or just the annual table.",
        "",
        "Entry Form click. Type, year number <Enter>, amount of payment <Enter>. 'OK' accepts changes, "
        "'Cancel' sets all cells to 0. Effects all calcs unless Amortization changed or 'Cancel'. Amounts "
        "added at start of that year to Principal Payment.",
    };
    return JoinHelpLines(lines);
}

// The window reaches 420 twips below the command bar for the Work Backwards command's own bar.
MortgageTablesScreen::MortgageTablesScreen(Services& services, QWidget* parent)
    : CalculationScreen(services, "MortgageTablesScreen", QString::fromLatin1(Caption), 9480, 6780, parent)
{
    // Each value box takes its caption's text as an argument, so every caption is made before its
    // box.
    m_daysCaption = MakeCaptionBox(this, "daysCaption", QStringLiteral(" Days      in year."), {0, 0, 825, 735});
    m_daysValue = MakeValueBox(this, "daysValue", m_daysCaption->text(), {45, 450, 720, 240});
    m_periodicRateCaption =
        MakeCaptionBox(this, "periodicRateCaption", QStringLiteral(" Interest rate  factor."), {810, 0, 1215, 735});
    m_periodicRateValue = MakeValueBox(this, "periodicRateValue", m_periodicRateCaption->text(), {870, 450, 1095, 240});
    m_paymentsPerYearCaption = MakeCaptionBox(this, "paymentsPerYearCaption",
                                              QStringLiteral(" No. of payments  each year."), {2010, 0, 1530, 735});
    m_paymentsPerYearValue =
        MakeValueBox(this, "paymentsPerYearValue", m_paymentsPerYearCaption->text(), {2130, 450, 1260, 240});
    m_yearsToFinalPaymentCaption = MakeCaptionBox(
        this, "yearsToFinalPaymentCaption", QStringLiteral(" No. of years to  final payment."), {3540, 0, 1395, 735});
    m_yearsToFinalPaymentValue =
        MakeValueBox(this, "yearsToFinalPaymentValue", m_yearsToFinalPaymentCaption->text(), {3600, 450, 1260, 240});
    m_paymentCaption =
        MakeCaptionBox(this, "paymentCaption", QStringLiteral(" Principal+Interest  payment."), {4920, 0, 1650, 735});
    m_paymentValue = MakeValueBox(this, "paymentValue", m_paymentCaption->text(), {5070, 450, 1410, 240});
    m_totalPaidCaption = MakeCaptionBox(this, "totalPaidCaption", QStringLiteral(" Total paid over   life of mortgage"),
                                        {6570, 0, 1500, 735});
    m_totalPaidValue = MakeValueBox(this, "totalPaidValue", m_totalPaidCaption->text(), {6660, 450, 1350, 240});
    m_interestSavingsCaption = MakeCaptionBox(this, "interestSavingsCaption",
                                              QStringLiteral(" Total interest    savings."), {8055, 0, 1410, 735});
    m_interestSavingsValue =
        MakeValueBox(this, "interestSavingsValue", m_interestSavingsCaption->text(), {8100, 450, 1320, 240});

    // Any edit to an entry empties the results, so the grid never shows a table for entries that
    // have since changed.
    m_entry = new EntryFields(this, services.state, services.messages, EntryScreen::MortgageTables, TablesEntryLayout);
    connect(m_entry, &EntryFields::edited, this, &MortgageTablesScreen::clearResults);

    m_showPaymentsCaption =
        MakeCaptionBox(this, "showPaymentsCaption", QStringLiteral(" Show Payments."), {0, 4620, 1905, 675});
    m_allPaymentsOption = MakeOption(this, "allPaymentsOption", " All ", {225, 4860, 1590, 195});
    m_annualTotalsOption = MakeOption(this, "annualTotalsOption", " Annual Totals", {225, 5040, 1590, 195});
    m_additionalPaymentsButton = buildEntryFormCommand({0, 5310, 1905, 585}, {315, 5550, 1230, 315});

    m_scheduleGrid = new Grid(this);
    m_scheduleGrid->setObjectName(QStringLiteral("scheduleGrid"));
    m_scheduleGrid->setAccessibleName(QStringLiteral("Mortgage table"));
    MakeWhiteCells(m_scheduleGrid);
    PlaceControl(m_scheduleGrid, {1935, 780, 7530, 5115});
    // Save as CSV is only offered when file services exist. Both callbacks test or read
    // m_calculation, so rows come only from a completed calculation.
    if (services.files)
        OfferSaveAsCsv(
            *m_scheduleGrid, *services.files, services.messages, QStringLiteral("Mortgage table"),
            [this] { return m_calculation != nullptr; }, [this] { return TableCsvRows(*m_calculation); });

    // The first place is the grid's own place again, followed by the bar and the command places
    // along the bottom.
    buildFrame({{1935, 780, 7530, 5115},
                {0, 5940, 9480, 420},
                {225, 6000, 1545, 325},
                {2205, 6000, 1455, 325},
                {4050, 6000, 1500, 325},
                {5985, 6000, 1455, 325},
                {7830, 6000, 1455, 325}},
               MortgageTablesHelpText(), {m_scheduleGrid}, m_entry->principalField());
    m_entry->setCalculateButton(calculateButton());
    m_workBackwardsBar = new QLabel(this);
    m_workBackwardsBar->setObjectName(QStringLiteral("workBackwardsBar"));
    m_workBackwardsBar->setAccessibleName(QStringLiteral("Work backwards"));
    m_workBackwardsBar->setFrameStyle(QFrame::Box | QFrame::Plain);
    // The bar starts where the frame's bar ends (5940 + 420 = 6360) and ends at the window height
    // (6360 + 420 = 6780).
    PlaceControl(m_workBackwardsBar, {0, 6360, 9480, 420});
    m_workBackwardsButton =
        MakeCommandButton(this, "workBackwardsButton", "&Work Backwards...", {225, 6420, 2115, 325}, 9.75);

    // Tab order runs frequency list, the two options, the entry form command, the grid, then the
    // frame; Work Backwards comes after Calculate.
    QWidget::setTabOrder(m_entry->frequencyList(), m_allPaymentsOption);
    QWidget::setTabOrder(m_allPaymentsOption, m_annualTotalsOption);
    QWidget::setTabOrder(m_annualTotalsOption, m_additionalPaymentsButton);
    QWidget::setTabOrder(m_additionalPaymentsButton, m_scheduleGrid);
    chainFrameAfter(m_scheduleGrid);
    QWidget::setTabOrder(calculateButton(), m_workBackwardsButton);

    // toggled fires for the option being unmarked as well as the one being marked; acting only on
    // true means a single click clears the results once.
    connect(m_allPaymentsOption, &QRadioButton::toggled, this, [this](bool marked) {
        if (marked)
            onAllPaymentsClicked();
    });
    connect(m_annualTotalsOption, &QRadioButton::toggled, this, [this](bool marked) {
        if (marked)
            onAnnualTotalsClicked();
    });
    addCommand(m_workBackwardsButton, [this] { onWorkBackwardsClicked(); });
    // "Sa&ve..." and "&Open..." in a bar of their own below the commands.
    new ScenarioCommands(this, m_services, ScenarioScreen::MortgageTables);

    // On opening: fresh tables and counters, the grid, the Annual Totals view, the entry fields.
    SharedState& state = m_services.state;
    // The state is opened before the grid is set up because the grid takes its row count from
    // state.TableRowCount. Checking Annual Totals fires toggled, which runs clearResults and marks
    // the input changed. The final setInputChanged(false) undoes that, so a freshly opened screen
    // counts as unchanged.
    OpenMortgageTables(state);
    setUpTableGrid();
    m_annualTotalsOption->setChecked(true);
    m_entry->initialise();
    m_entry->setInputChanged(false);
}

void MortgageTablesScreen::setUpTableGrid()
{
    // One widening per column, added to the default width. Column 0 is centred and the rest are
    // right-aligned. Headings come from the view held at the time of the call.
    static const int widenings[TableColumns] = {520, 550, 650, 700, 700, 700};
    const TableRowTexts headings = TableHeadingTexts(m_view);
    m_scheduleGrid->setCols(TableColumns);
    m_scheduleGrid->setRows(m_services.state.TableRowCount);
    m_scheduleGrid->setHeadingRowHeightTwips(500);
    for (int col = 0; col < TableColumns; ++col) {
        m_scheduleGrid->setColumnWidthTwips(col, ScreenGridDefaultColumnTwips + widenings[col]);
        m_scheduleGrid->setColumnAlignment(col, col == 0 ? Qt::AlignHCenter : Qt::AlignRight);
        m_scheduleGrid->setHeadingAlignment(col, Qt::AlignHCenter);
        m_scheduleGrid->setText(0, col, Q(headings[static_cast<std::size_t>(col)]));
    }
}

void MortgageTablesScreen::emptyValueBoxes()
{
    for (ValueBox* box : {m_daysValue, m_periodicRateValue, m_paymentsPerYearValue, m_yearsToFinalPaymentValue,
                          m_paymentValue, m_totalPaidValue, m_interestSavingsValue})
        box->clear();
}

// The value boxes are always emptied and the input is marked changed. The grid, m_calculation, the
// shared lastTableCalculation and ResultCount are reset only when the help panel is closed, so
// while help is open shownCalculation can still return the old calculation.
void MortgageTablesScreen::clearResults()
{
    SharedState& state = m_services.state;
    emptyValueBoxes();
    m_entry->setInputChanged(true);
    // The help panel stays open over the grid until it is closed or Calculate runs.
    if (helpPanelOpen())
        return;
    m_scheduleGrid->clearData();
    m_calculation.reset();
    state.lastTableCalculation.reset();
    state.ResultCount = 0;
}

// Now that the panel is closed, clearResults empties the grid too. Resetting the changed flag
// afterwards cancels the true that clearResults set.
void MortgageTablesScreen::helpPanelClosed()
{
    clearResults();
    m_entry->setInputChanged(false);
}

// A new view only empties the results; the grid is refilled in that view at the next Calculate.
void MortgageTablesScreen::onAllPaymentsClicked()
{
    m_view = TableView::All;
    clearResults();
}

void MortgageTablesScreen::onAnnualTotalsClicked()
{
    m_view = TableView::AnnualTotals;
    clearResults();
}

// Two checks lead to the same message: an entry that cannot be read, then a compounding or
// frequency that cannot be mapped. The dialog lives on the stack, so its connections end when
// runModal returns.
void MortgageTablesScreen::onWorkBackwardsClicked()
{
    if (m_entry->hasUnreadableEntry()) {
        m_services.messages.show(QStringLiteral("Wrong entry, try again"), QStringLiteral("Help"), MessageButtons::Ok);
        return;
    }
    const std::optional<Compounding> compounding = m_entry->compounding();
    const std::optional<PaymentFrequency> frequency = m_entry->frequency();
    if (!compounding || !frequency) {
        m_services.messages.show(QStringLiteral("Wrong entry, try again"), QStringLiteral("Help"), MessageButtons::Ok);
        return;
    }
    const WorkBackwardsEntries entries = WorkBackwardsEntriesOf(m_services.state, *compounding, *frequency);
    WorkBackwardsDialog dialog(entries, m_services.messages, this);
    connect(&dialog, &WorkBackwardsDialog::answerChosen, this, &MortgageTablesScreen::onWorkBackwardsAnswer);
    // A convention whose rows do not map to a compounding and a frequency is ignored, and the
    // lists are left as they are.
    connect(&dialog, &WorkBackwardsDialog::conventionChosen, this, [this](const LoanConvention& convention) {
        const std::optional<Compounding> compounding = CompoundingAt(convention.compoundRow);
        const std::optional<PaymentFrequency> frequency = PaymentFrequencyAt(convention.frequencyRow);
        if (compounding && frequency)
            m_entry->chooseConventions(*compounding, *frequency);
    });
    runModal(dialog);
}

// Each unknown goes into the one entry it fills. An ExtraWithEveryPayment answer has no entry on
// this screen and is dropped.
void MortgageTablesScreen::onWorkBackwardsAnswer(const WorkBackwardsAnswer& answer)
{
    switch (answer.unknown) {
    case SolveFor::Principal:
        m_entry->enterValue(EntryFields::Field::Principal, answer.value);
        break;
    case SolveFor::Rate:
        m_entry->enterValue(EntryFields::Field::Rate, answer.value);
        break;
    case SolveFor::Payment:
    case SolveFor::Years:
        // The screen has no payment entry: the amortization that gives the payment goes in.
        m_entry->enterValue(EntryFields::Field::Term, Currency::fromWhole(answer.years));
        break;
    case SolveFor::ExtraWithEveryPayment:
        break;
    }
}

// ResultCount is nonzero only after showTable, so charts are asked for with or without a shown
// table.
void MortgageTablesScreen::onChartsClicked()
{
    requestCharts(m_services.state.ResultCount != 0, ChartSource::MortgageTables);
}

// m_calculation may be null, for example after clearResults, and is passed on as it is.
void MortgageTablesScreen::onPrintClicked()
{
    PrintMortgageTable(m_services.state, m_services.messages, m_services.printer, m_calculation.get());
}

void MortgageTablesScreen::leaveScreen()
{
    LeaveMortgageTables(m_services.state);
}

void MortgageTablesScreen::onCalculateClicked()
{
    calculate();
}

// The help panel is closed before clearResults, so that call also empties the grid and the old
// calculation instead of keeping them under the panel.
void MortgageTablesScreen::calculate()
{
    SharedState& state = m_services.state;
    if (helpPanelOpen())
        closeHelpPanel();
    clearResults();
    m_entry->setInputChanged(false);
    state.ResultCount = 0;

    // The busy pointer sits in an optional so that fail can drop it before a message box appears.
    // On success it is released when calculate returns.
    std::optional<BusyPointer> busy;
    busy.emplace();
    auto fail = [&](const char* text, const char* title) {
        busy.reset();
        m_services.messages.show(QString::fromLatin1(text), QString::fromLatin1(title), MessageButtons::Ok);
    };
    const std::optional<Compounding> compounding = m_entry->compounding();
    const std::optional<PaymentFrequency> frequency = m_entry->frequency();
    if (m_entry->hasUnreadableEntry() || !compounding || !frequency) {
        fail("Wrong entry, try again", "Help");
        return;
    }

    // The loan figures are read from the shared state, not from the field texts. Additional
    // payments from the entry form go in unchanged.
    TableRequest request;
    request.principal = state.loan.principal;
    request.annualRate = state.loan.annualRate;
    request.years = state.loan.years;
    request.compounding = *compounding;
    request.frequency = *frequency;
    request.rateFactor = AppliedRateFactor(state);
    request.view = m_view;
    request.additionalPayments = state.additionalPayments;
    // The calculation is shared and immutable because the screen and the shared state both keep
    // the same one.
    auto calculation = std::make_shared<const TableCalculation>(CalculateMortgageTable(request, state.CurrencySymbol));
    // At the term limit no result box is filled, and only the limit message is shown.
    if (calculation->result.outcome == ScheduleOutcome::TermLimit) {
        fail("Wrong entry, 40 Years limit.", Caption);
        return;
    }
    // What the calculation found before any failure is shown; the rest of the boxes stay empty.
    const ResultBoxTexts& boxes = calculation->boxes;
    m_daysValue->setText(Q(boxes.days));
    m_periodicRateValue->setText(Q(boxes.periodicRate));
    m_paymentsPerYearValue->setText(Q(boxes.paymentsPerYear));
    m_paymentValue->setText(Q(boxes.payment));
    m_yearsToFinalPaymentValue->setText(Q(boxes.yearsToFinalPayment));
    // An incomplete calculation leaves the first five boxes as filled and the grid, total paid and
    // interest savings empty.
    if (!calculation->completed()) {
        fail("Wrong entry, try again", "Help");
        return;
    }
    showTable(std::move(calculation));
}

// Each row of texts holds TableColumns cells and the buffer is laid out row by row. For example,
// 31 rows make 186 strings, with cell (r, c) at r × TableColumns + c.
void MortgageTablesScreen::showTable(std::shared_ptr<const TableCalculation> calculation)
{
    SharedState& state = m_services.state;
    const TableTexts& texts = calculation->table;

    // The whole grid in one step: the table, the totals row and the list of applied payments
    // when there is one; a cell without a text is left empty.
    const int rows = static_cast<int>(texts.rows.size());
    // The texts go in through a buffer that gets the grid's previous texts back: a table of
    // thousands of cells is then placed without allocating its storage again.
    m_gridTexts.resize(static_cast<std::size_t>(rows) * TableColumns);
    std::size_t at = 0;
    for (const TableRowTexts& row : texts.rows)
        for (const std::string& cell : row)
            m_gridTexts[at++] = cell;
    m_scheduleGrid->swapAllTexts(rows, m_gridTexts);

    // What the charts and the report read back.
    state.ResultCount = texts.resultCount;
    state.ChartTitle = BalanceChartTitle;
    state.lastTableCalculation = calculation;
    m_totalPaidValue->setText(Q(calculation->boxes.totalPaid));
    m_interestSavingsValue->setText(Q(calculation->boxes.interestSavings));
    m_calculation = std::move(calculation);

    // The selection is put on the first row below the headings, in column 0.
    m_scheduleGrid->collapseSelection(1, 0);
}
