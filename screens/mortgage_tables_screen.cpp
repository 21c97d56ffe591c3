#include "screens/mortgage_tables_screen.h"

#include "core/format.h"
#include "core/rates.h"
#include "core/schedule.h"
#include "core/shared_state.h"
#include "platform/busy_pointer.h"
#include "platform/grid.h"
#include "platform/message_boxes.h"
#include "platform/twips.h"
#include "screens/entry_fields.h"
#include "screens/additional_payments_dialog.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* Caption = "Mortgage Tables";
constexpr const char* HelpCaption = "&Help";
constexpr const char* CloseHelpCaption = "Close &Help";
constexpr const char* AllHeading = "  Payment   No.  Year";
constexpr const char* AnnualHeading = " Year Number";
constexpr const char* AmountMask = "####,,###.00";

const EntryFieldsLayout TablesEntryLayout{
    {"Label1", {0, 780, 1905, 750}, {135, 1230, 1680, 300}},
    {"Label2", {0, 1530, 1905, 765}, {120, 1950, 1680, 315}},
    {"Label3", {0, 2280, 1905, 780}, {135, 2730, 1680, 315}},
    {"Label6", {0, 3060, 1905, 780}, {135, 3510, 1680, 315}},
    {"Label10", {0, 3840, 1905, 780}, {120, 4290, 1680, 315}},
};

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

QString WithoutAccessKey(QString caption)
{
    return caption.remove(QLatin1Char('&'));
}

void SetCaption(QPushButton* button, const QString& caption)
{
    button->setText(caption);
    button->setAccessibleName(WithoutAccessKey(caption));
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, const TwipsPlace& place, double points)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    SetCaption(button, QString::fromLatin1(caption));
    button->setFont(SansFont(points, true));
    button->setAutoDefault(false);
    PlaceControl(button, place);
    return button;
}

QRadioButton* MakeOption(QWidget* parent, const char* name, const char* caption, const TwipsPlace& place)
{
    auto* option = new QRadioButton(QString::fromLatin1(caption), parent);
    option->setObjectName(QString::fromLatin1(name));
    option->setAccessibleName(QString::fromLatin1(caption));
    MakeYellow(option);
    PlaceControl(option, place);
    return option;
}

// One cell text of a table row: the stored value through the grid's amount mask.
QString AmountCell(Currency value)
{
    return Q(FormatMask(value, AmountMask));
}

} // namespace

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
    QStringList text;
    for (const char* line : lines)
        text << QString::fromLatin1(line);
    return text.join(QStringLiteral("\r\n"));
}

MortgageTablesScreen::MortgageTablesScreen(Services& services, QWidget* parent) : QWidget(parent), m_services(services)
{
    setObjectName(QStringLiteral("MortgageTablesScreen"));
    setAttribute(Qt::WA_DeleteOnClose);
    ApplyWindowRules(this, QString::fromLatin1(Caption), 60, 345, 9480, 6360);
    SetBackground(this, Colours::Grey);
    setFont(SansFont(8.25, true));

    Label15 = MakeCaptionBox(this, "Label15", QStringLiteral(" Days      in year."), {0, 0, 825, 735});
    InDays = MakeValueBox(this, "InDays", Label15->text(), {45, 450, 720, 240});
    Label14 = MakeCaptionBox(this, "Label14", QStringLiteral(" Interest rate  factor."), {810, 0, 1215, 735});
    PeriodicR = MakeValueBox(this, "PeriodicR", Label14->text(), {870, 450, 1095, 240});
    Label9 = MakeCaptionBox(this, "Label9", QStringLiteral(" No. of payments  each year."), {2010, 0, 1530, 735});
    NumPmtsYear = MakeValueBox(this, "NumPmtsYear", Label9->text(), {2130, 450, 1260, 240});
    Label11 = MakeCaptionBox(this, "Label11", QStringLiteral(" No. of years to  final payment."), {3540, 0, 1395, 735});
    EndMortYear = MakeValueBox(this, "EndMortYear", Label11->text(), {3600, 450, 1260, 240});
    Label4 = MakeCaptionBox(this, "Label4", QStringLiteral(" Principal+Interest  payment."), {4920, 0, 1650, 735});
    InMonthPI = MakeValueBox(this, "InMonthPI", Label4->text(), {5070, 450, 1410, 240});
    Label8 = MakeCaptionBox(this, "Label8", QStringLiteral(" Total paid over   life of mortgage"), {6570, 0, 1500, 735});
    AllPayments = MakeValueBox(this, "AllPayments", Label8->text(), {6660, 450, 1350, 240});
    Label5 = MakeCaptionBox(this, "Label5", QStringLiteral(" Total interest    savings."), {8055, 0, 1410, 735});
    TotSavd = MakeValueBox(this, "TotSavd", Label5->text(), {8100, 450, 1320, 240});

    m_entry = new EntryFields(this, services.state, services.messages, EntryScreen::MortgageTables, TablesEntryLayout,
                              [this] { ClearResults(); });

    Label12 = MakeCaptionBox(this, "Label12", QStringLiteral(" Show Payments."), {0, 4620, 1905, 675});
    Option1 = MakeOption(this, "Option1", " All ", {225, 4860, 1590, 195});
    Option2 = MakeOption(this, "Option2", " Annual Totals", {225, 5040, 1590, 195});
    Label13 = MakeCaptionBox(this, "Label13", QStringLiteral(" Additional Payments."), {0, 5310, 1905, 585});
    AddPrePay = MakeButton(this, "AddPrePay", "&Entry Form", {315, 5550, 1230, 315}, 8.25);

    Grid4 = new Grid(this);
    Grid4->setObjectName(QStringLiteral("Grid4"));
    Grid4->setAccessibleName(QStringLiteral("Mortgage table"));
    MakeWhiteCells(Grid4);
    PlaceControl(Grid4, {1935, 780, 7530, 5115});

    TxtBox = new QPlainTextEdit(this);
    TxtBox->setObjectName(QStringLiteral("TxtBox"));
    TxtBox->setAccessibleName(QStringLiteral("Help"));
    TxtBox->setReadOnly(true);
    TxtBox->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    TxtBox->setTabChangesFocus(true);
    TxtBox->setContextMenuPolicy(Qt::NoContextMenu);
    TxtBox->setFrameStyle(QFrame::Box | QFrame::Plain);
    SetBackground(TxtBox, Colours::Cyan);
    PlaceControl(TxtBox, {1935, 780, 7530, 5115});
    TxtBox->hide();
    TxtBox->installEventFilter(this);

    Label7 = new QLabel(this);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setAccessibleName(QStringLiteral("Commands"));
    Label7->setFrameStyle(QFrame::Box | QFrame::Plain);
    PlaceControl(Label7, {0, 5940, 9480, 420});
    ExitButt = MakeButton(this, "ExitButt", "E&xit to Menu", {225, 6000, 1545, 325}, 9.75);
    Ptr3 = MakeButton(this, "Ptr3", " To &Printer", {2205, 6000, 1455, 325}, 9.75);
    Graphs = MakeButton(this, "Graphs", "&Show Graph", {4050, 6000, 1500, 325}, 9.75);
    Help4 = MakeButton(this, "Help4", HelpCaption, {5985, 6000, 1455, 325}, 9.75);
    Calc4 = MakeButton(this, "Calc4", "&Calculate", {7830, 6000, 1455, 325}, 9.75);
    m_entry->setCalculateButton(Calc4);

    QWidget::setTabOrder(m_entry->FreqPmt, Option1);
    QWidget::setTabOrder(Option1, Option2);
    QWidget::setTabOrder(Option2, AddPrePay);
    QWidget::setTabOrder(AddPrePay, Grid4);
    QWidget::setTabOrder(Grid4, TxtBox);
    QWidget::setTabOrder(TxtBox, ExitButt);
    QWidget::setTabOrder(ExitButt, Ptr3);
    QWidget::setTabOrder(Ptr3, Graphs);
    QWidget::setTabOrder(Graphs, Help4);
    QWidget::setTabOrder(Help4, Calc4);

    connect(Option1, &QRadioButton::toggled, this, [this](bool marked) {
        if (marked)
            Option1_Click();
    });
    connect(Option2, &QRadioButton::toggled, this, [this](bool marked) {
        if (marked)
            Option2_Click();
    });
    connect(AddPrePay, &QPushButton::clicked, this, &MortgageTablesScreen::AddPrePay_Click);
    connect(Help4, &QPushButton::clicked, this, &MortgageTablesScreen::Help4_Click);
    connect(Graphs, &QPushButton::clicked, this, &MortgageTablesScreen::Graphs_Click);
    connect(ExitButt, &QPushButton::clicked, this, &MortgageTablesScreen::ExitButt_Click);
    connect(Calc4, &QPushButton::clicked, this, &MortgageTablesScreen::Calc4_Click);
    connect(Ptr3, &QPushButton::clicked, this, &MortgageTablesScreen::Ptr3_Click);

    // Load: fresh tables and counters, the grid, the Annual Totals view, the entry fields.
    SharedState& state = m_services.state;
    OpenMortgageTables(state);
    SetUpTableGrid();
    Option2->setChecked(true);
    setWindowTitle(QString::fromLatin1(Caption));
    m_entry->InitialiseEntryFields();
    state.InputChanged = 0;
}

void MortgageTablesScreen::SetUpTableGrid()
{
    static const int widenings[] = {520, 550, 650, 700, 700, 700};
    static const char* const headings[] = {nullptr,
                                           "Interest Payment",
                                           "Principal Payment",
                                           "Remaining Balance",
                                           "Cumulative Interest",
                                           "Cumulative Principal"};
    Grid4->setCols(6);
    Grid4->setRows(m_services.state.TableRowCount);
    Grid4->setHeadingRowHeightTwips(500);
    for (int col = 0; col < 6; ++col) {
        Grid4->setColumnWidthTwips(col, ScreenGridDefaultColumnTwips + widenings[col]);
        Grid4->setColumnAlignment(col, col == 0 ? Qt::AlignHCenter : Qt::AlignRight);
        Grid4->setHeadingAlignment(col, Qt::AlignHCenter);
        if (col > 0)
            Grid4->setText(0, col, QString::fromLatin1(headings[col]));
    }
    Grid4->setText(0, 0, QString::fromLatin1(m_services.state.TableView == ViewAll ? AllHeading : AnnualHeading));
}

void MortgageTablesScreen::emptyValueBoxes()
{
    for (QLabel* box : {InDays, PeriodicR, NumPmtsYear, EndMortYear, InMonthPI, AllPayments, TotSavd})
        box->clear();
}

void MortgageTablesScreen::ClearResults()
{
    SharedState& state = m_services.state;
    emptyValueBoxes();
    state.InputChanged = 1;
    if (state.HelpShown == 1)
        return;
    TxtBox->clear();
    Grid4->clearData();
    if (Help4->text() == QLatin1String(CloseHelpCaption)) {
        SetCaption(Help4, QString::fromLatin1(HelpCaption));
        Ptr3->setEnabled(true);
        Graphs->setEnabled(true);
        TxtBox->hide();
        Grid4->show();
        state.InputChanged = 0;
    }
    state.HelpShown = 0;
    state.ResultCount = 0;
}

void MortgageTablesScreen::Option1_Click()
{
    m_services.state.TableView = ViewAll;
    ClearResults();
}

void MortgageTablesScreen::Option2_Click()
{
    m_services.state.TableView = ViewAnnualTotals;
    ClearResults();
}

void MortgageTablesScreen::AddPrePay_Click()
{
    AddPrePay->setFocus(Qt::ShortcutFocusReason);
    ClearResults();
    AdditionalPaymentsDialog entryForm(m_services.state, m_services.messages, this);
    entryForm.exec();
    // The keyboard comes back here, also where no window manager hands the activation back.
    activateWindow();
}


void MortgageTablesScreen::Help4_Click()
{
    Help4->setFocus(Qt::ShortcutFocusReason);
    SharedState& state = m_services.state;
    state.HelpShown = state.HelpShown == 1 ? 0 : 1;
    if (Help4->text() != QLatin1String(HelpCaption)) {
        ClearResults();
        return;
    }
    SetCaption(Help4, QString::fromLatin1(CloseHelpCaption));
    Ptr3->setEnabled(false);
    Graphs->setEnabled(false);
    Grid4->hide();
    TxtBox->show();
    TxtBox->setFocus(Qt::OtherFocusReason);
    TxtBox->setPlainText(MortgageTablesHelpText());
}

bool MortgageTablesScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TxtBox && event->type() == QEvent::KeyPress) {
        const int code = TypedCharacterCode(static_cast<QKeyEvent*>(event));
        if (code == 13) {
            m_entry->InPrincipal->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (code >= 0) {
            m_services.messages.beep();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MortgageTablesScreen::Graphs_Click()
{
    Graphs->setFocus(Qt::ShortcutFocusReason);
    SharedState& state = m_services.state;
    if (state.ResultCount == 0) {
        m_services.messages.show(QStringLiteral("No Data to work with. Calculate."), QStringLiteral("Advisory"),
                                 MessageButtons::Ok);
        return;
    }
    state.ChartSource = ChartSourceTables;
    hide();
    if (m_services.openCharts)
        m_services.openCharts(this);
}

void MortgageTablesScreen::Ptr3_Click()
{
    Ptr3->setFocus(Qt::ShortcutFocusReason);
    PrintMortgageTable(m_services.state, m_services.messages, m_services.printer, m_reportFields);
}

void MortgageTablesScreen::ExitButt_Click()
{
    ExitButt->setFocus(Qt::ShortcutFocusReason);
    close();
}

void MortgageTablesScreen::leaveScreen()
{
    if (m_left)
        return;
    m_left = true;
    LeaveMortgageTables(m_services.state);
    TxtBox->clear();
}

void MortgageTablesScreen::closeEvent(QCloseEvent* event)
{
    // A close request from the window manager leaves the screen like "E&xit to Menu".
    leaveScreen();
    event->accept();
    if (m_services.showMenu)
        m_services.showMenu();
}

void MortgageTablesScreen::Calc4_Click()
{
    Calc4->setFocus(Qt::ShortcutFocusReason);
    calculate();
}

void MortgageTablesScreen::calculate()
{
    SharedState& state = m_services.state;
    state.AnnualTable.clear();
    state.HelpShown = 0;
    ClearResults();
    state.InputChanged = 0;
    state.ResultCount = 0;
    state.ListedAdditionalCount = 0;
    state.ReportText[1].clear();

    std::optional<BusyPointer> busy;
    busy.emplace();
    auto fail = [&](const char* text, const char* title) {
        busy.reset();
        m_services.messages.show(QString::fromLatin1(text), QString::fromLatin1(title), MessageButtons::Ok);
    };
    if (m_entry->hasUnreadableEntry()) {
        fail("Wrong entry, try again", "Help");
        return;
    }

    ScheduleInputs inputs;
    inputs.compoundText = m_entry->compoundText().toStdString();
    inputs.frequencyText = m_entry->frequencyText().toStdString();
    inputs.tableView = state.TableView;
    try {
        const ScheduleResult result = ComputeSchedule(state, inputs);
        if (result.outcome == ScheduleOutcome::TermLimit) {
            fail("Wrong entry, 40 Years limit.", Caption);
            return;
        }
        const std::string& symbol = state.CurrencySymbol;
        if (result.stage >= ScheduleStage::RatesKnown) {
            InDays->setText(Q(result.daysText));
            PeriodicR->setText(Q(PeriodicRateText(result.periodicRate)));
        }
        if (result.stage >= ScheduleStage::PaymentKnown) {
            NumPmtsYear->setText(Q(RightAlign(FormatMask(state.PaymentsPerYear, "###"), 12)));
            InMonthPI->setText(Q(RightAlignWhole(symbol + FormatMask(result.payment, "###,,###.00"), 12)));
        }
        if (result.stage >= ScheduleStage::LoopDone)
            EndMortYear->setText(Q(RightAlign(FormatMask(result.yearsToFinalPayment, "###.00"), 12)));
        if (result.outcome == ScheduleOutcome::ArithmeticFailure) {
            fail("Wrong entry, try again", "Help");
            return;
        }
        showTable(result);
    } catch (const ArithmeticError&) {
        fail("Wrong entry, try again", "Help");
    }
}

void MortgageTablesScreen::showTable(const ScheduleResult& result)
{
    SharedState& state = m_services.state;
    const std::string& symbol = state.CurrencySymbol;
    const int last = state.TableRowCount;
    const bool listing = state.AdditionalPaymentCount > 0;

    // The years whose additional payment this calculation applied, in order.
    std::vector<int> appliedYears;
    for (int y = 1; y <= YearRows; ++y)
        if (result.appliedYears[y] != 0 && state.AdditionalPayments(2, y) > Currency())
            appliedYears.push_back(y);

    // Size and clear the grid: the table, a gap, the totals row, and the list when there is one.
    int rows = last + 4;
    if (listing)
        rows += static_cast<int>(appliedYears.size()) + 4;
    rows = std::max(rows, 23);
    Grid4->setRows(rows);
    Grid4->fillBlock(1, 0, rows - 1, Grid4->cols() - 1, QString());

    const bool allPayments = state.TableView == ViewAll;
    Grid4->setText(0, 0, QString::fromLatin1(allPayments ? AllHeading : AnnualHeading));
    const int perYear = std::max(state.PaymentsPerYear, 1);
    for (int i = 1; i <= last; ++i) {
        const auto& table = state.ScheduleTable;
        std::string first = RightAlign(FormatMask(table(1, i), "####"), 5);
        if (allPayments)
            first += RightAlign(FormatMask((i - 1) / perYear + 1, "###"), 8);
        Grid4->setText(i, 0, Q(first));
        for (int col = 1; col <= 5; ++col)
            Grid4->setText(i, col, AmountCell(table(col + 1, i)));
    }

    // A loan retired within half a year still has its one year row to print and chart.
    state.ResultCount = allPayments ? state.TableRowCount + 1
                                    : std::max(1, ToInteger(static_cast<double>(state.YearsToFinalPayment)));
    state.ChartTitle = "Mortgage balance at start of each Year";

    const int totals = last + 2;
    Grid4->setText(totals, 0, QStringLiteral("Total:"));
    for (int col = 3; col <= 5; ++col)
        Grid4->setText(totals, col, Q(symbol + FormatMask(state.ScheduleTable(col + 1, last), AmountMask)));
    AllPayments->setText(Q(RightAlignWhole(symbol + FormatMask(result.totalPaid, "###,,###.00"), 12)));
    TotSavd->setText(Q(RightAlignWhole(symbol + FormatMask(result.interestSavings, "###,,###.00"), 12)));

    if (listing) {
        Grid4->setText(last + 4, 0, QStringLiteral("Additional "));
        Grid4->setText(last + 4, 1, QStringLiteral("Payments  "));
        Grid4->setText(last + 4, 2, QStringLiteral("Applied  "));
        std::string report = "Additional  Payments     Applied\r\n\r\n";
        int row = last + 6;
        for (const int y : appliedYears) {
            const std::string year = RightAlign(FormatMask(state.AdditionalPayments(1, y), "###"), 3);
            const std::string amount = FormatMask(state.AdditionalPayments(2, y), "###,,###.00");
            Grid4->setText(row, 0, Q(std::string(12, ' ') + year));
            Grid4->setText(row, 2, Q(amount));
            report += std::string(6, ' ') + year + std::string(16, ' ') + amount + "\r\n";
            ++row;
            ++state.ListedAdditionalCount;
        }
        state.ReportText[1] = report;
    }

    Grid4->collapseSelection(1, 0);

    m_reportFields.compoundText = m_entry->compoundText().toStdString();
    m_reportFields.frequencyText = m_entry->frequencyText().toStdString();
    m_reportFields.daysText = result.daysText;
    m_reportFields.periodicRate = result.periodicRate;
    m_reportFields.payment = result.payment;
    m_reportFields.totalPaid = result.totalPaid;
    m_reportFields.interestSavings = result.interestSavings;
}
