#include "screens/comparisons_screen.h"

#include "core/shared_state.h"
#include "platform/busy_pointer.h"
#include "platform/grid.h"
#include "platform/message_boxes.h"
#include "platform/services.h"
#include "platform/twips.h"
#include "reports/reports.h"
#include "screens/entry_fields.h"
#include "screens/additional_payments_dialog.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <array>

namespace {

const QString Caption = QStringLiteral("Mortgage Comparisons");
const QString HelpCaption = QStringLiteral("&Help");
const QString CloseHelpCaption = QStringLiteral("Close &Help");

constexpr int ComparisonColumns = 8;
constexpr int ComparisonGridRows = ComparisonState::MaxRows + 1;
constexpr int HeadingRowTwips = 660;
constexpr int DataRowTwips = 240;
constexpr int GridFrameTwips = 30;
constexpr int Grid1WidthTwips = 7515;
constexpr int Grid1ExtraTwips = 450 + 100 + 140 + 230 + 675 + 160 + 440 + 740;
// This grid's default column width: the one at which the eight widened columns fill the grid
// exactly, so all of them, the total interest included, are in view without scrolling.
constexpr int Grid1DefaultColumnTwips = (Grid1WidthTwips - GridFrameTwips - Grid1ExtraTwips) / ComparisonColumns;
constexpr int AppliedHeadingRowTwips = 220;
constexpr int AppliedYearColumnTwips = 400;
constexpr int AppliedAmountColumnTwips = 1000;

struct ComparisonColumn
{
    const char* heading;
    int extraTwips;
    Qt::Alignment alignment;
};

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

const EntryFieldsLayout EntryLayout = {
    {"Label1", {0, 870, 1905, 825}, {120, 1320, 1680, 315}},
    {"Label3", {0, 1740, 1905, 825}, {135, 2190, 1680, 315}},
    {"Label4", {0, 2610, 1905, 825}, {120, 3060, 1680, 315}},
    {"Label5", {0, 3480, 1905, 825}, {150, 3930, 1680, 315}},
    {"Label6", {0, 4350, 1905, 825}, {150, 4800, 1680, 315}},
};

QString WithoutAccessKey(QString caption)
{
    return caption.remove(QLatin1Char('&'));
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const TwipsPlace& place)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setAccessibleName(WithoutAccessKey(caption));
    button->setAutoDefault(false);
    PlaceControl(button, place);
    return button;
}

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
    QStringList text;
    for (const char* line : lines)
        text << QString::fromLatin1(line);
    return text.join(QStringLiteral("\r\n"));
}

ComparisonsScreen::ComparisonsScreen(Services& services, QWidget* parent) : QWidget(parent), m_services(services)
{
    setObjectName(QStringLiteral("ComparisonsScreen"));
    setAttribute(Qt::WA_DeleteOnClose);
    ApplyWindowRules(this, Caption, 60, 345, 9480, 6360);
    SetBackground(this, Colours::Grey);
    setFont(SansFont(8.25, true));
    buildControls();
    loadScreen();
}

ComparisonsScreen::~ComparisonsScreen() = default;

void ComparisonsScreen::buildControls()
{
    Label10 = MakeCaptionBox(this, "Label10", QStringLiteral(" Days     in year."), {0, 60, 765, 765});
    InDays = MakeValueBox(this, "InDays", Label10->text(), {30, 510, 705, 255});
    Label9 = MakeCaptionBox(this, "Label9", QStringLiteral(" Interest        rate factor."), {750, 60, 1155, 765});
    PeriodicR = MakeValueBox(this, "PeriodicR", Label9->text(), {780, 510, 1095, 255});

    m_entry = new EntryFields(this, m_services.state, m_services.messages, EntryScreen::MortgageComparisons,
                              EntryLayout, [this] { ClearResults(); });

    Label2 = MakeCaptionBox(this, "Label2", QStringLiteral(" Additional Payments."), {0, 5220, 1905, 705});
    AddPrePay1 = MakeButton(this, "AddPrePay1", QStringLiteral("&Entry Form"), {270, 5520, 1230, 315});

    Grid1 = new Grid(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setAccessibleName(QStringLiteral("Comparison rows"));
    PlaceControl(Grid1, {1950, 60, 7515, 3585});

    Label8 = MakeCaptionBox(this, "Label8", QStringLiteral("*  Additional  Payments  Applied"), {1950, 3660, 7500, 285});
    Label8->setAlignment(Qt::AlignCenter);

    Grid2 = new Grid(this);
    Grid2->setObjectName(QStringLiteral("Grid2"));
    Grid2->setAccessibleName(Label8->text());
    PlaceControl(Grid2, {1950, 3960, 7500, 1950});

    HlpTxtBox = new QPlainTextEdit(this);
    HlpTxtBox->setObjectName(QStringLiteral("HlpTxtBox"));
    HlpTxtBox->setAccessibleName(QStringLiteral("Help"));
    HlpTxtBox->setReadOnly(true);
    HlpTxtBox->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    HlpTxtBox->setFrameStyle(QFrame::Box | QFrame::Plain);
    SetBackground(HlpTxtBox, Colours::Cyan);
    SetBackground(HlpTxtBox->viewport(), Colours::Cyan);
    PlaceControl(HlpTxtBox, {1950, 60, 7500, 5865});
    HlpTxtBox->installEventFilter(this);
    HlpTxtBox->hide();

    Label7 = new QFrame(this);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setFrameStyle(QFrame::Box | QFrame::Plain);
    Label7->setAccessibleName(QStringLiteral("Commands"));
    PlaceControl(Label7, {0, 5940, 9480, 420});

    const QFont barFont = SansFont(9.75, true);
    Exitbut1 = MakeButton(this, "Exitbut1", QStringLiteral("E&xit to Menu"), {270, 6000, 1545, 325});
    Prt1 = MakeButton(this, "Prt1", QStringLiteral("To &Printer"), {2100, 6000, 1545, 325});
    Graphs1 = MakeButton(this, "Graphs1", QStringLiteral("&Show Graph"), {4110, 6000, 1545, 325});
    Help1 = MakeButton(this, "Help1", HelpCaption, {5880, 6000, 1545, 325});
    Calc1 = MakeButton(this, "Calc1", QStringLiteral("&Calculate"), {7770, 6000, 1545, 325});
    for (QPushButton* button : {Exitbut1, Prt1, Graphs1, Help1, Calc1}) {
        button->setFont(barFont);
        button->raise();
    }
    InDays->raise();
    PeriodicR->raise();
    AddPrePay1->raise();

    m_entry->setCalculateButton(Calc1);

    // Each command first takes the focus, so the entry field being left is stored before it runs.
    const auto command = [this](QPushButton* button, void (ComparisonsScreen::*run)()) {
        connect(button, &QPushButton::clicked, this, [this, button, run] {
            button->setFocus(Qt::ShortcutFocusReason);
            (this->*run)();
        });
    };
    command(Calc1, &ComparisonsScreen::CalculateComparison);
    command(Prt1, &ComparisonsScreen::PrintReport);
    command(Graphs1, &ComparisonsScreen::ShowGraph);
    command(Help1, &ComparisonsScreen::ToggleHelp);
    command(AddPrePay1, &ComparisonsScreen::OpenEntryForm);
    command(Exitbut1, &ComparisonsScreen::ExitToMenu);
}

void ComparisonsScreen::loadScreen()
{
    SharedState& state = m_services.state;
    OpenMortgageComparisons(state);
    m_comparison.reset();
    state.TableView = ViewAll;
    state.TableRowCount = ComparisonGridRows;
    state.HelpShown = 0;
    state.InputChanged = 0;
    SetUpComparisonGrid();
    SetUpAppliedGrid();
    setWindowTitle(Caption);
    m_entry->InitialiseEntryFields();
    state.InputChanged = 0;
}

void ComparisonsScreen::SetUpComparisonGrid()
{
    Grid1->setCols(ComparisonColumns);
    Grid1->setRows(ComparisonGridRows);
    Grid1->setHeadingRowHeightTwips(HeadingRowTwips);
    Grid1->verticalHeader()->setDefaultSectionSize(TwipsToPixels(DataRowTwips));
    for (int col = 0; col < ComparisonColumns; ++col) {
        const ComparisonColumn& column = ComparisonColumnsLayout[static_cast<std::size_t>(col)];
        Grid1->setColumnWidthTwips(col, Grid1DefaultColumnTwips + column.extraTwips);
        Grid1->setColumnAlignment(col, column.alignment);
        Grid1->setHeadingAlignment(col, Qt::AlignHCenter);
        Grid1->setText(0, col, QString::fromLatin1(column.heading));
    }
    Grid1->collapseSelection(1, 0);
}

void ComparisonsScreen::SetUpAppliedGrid()
{
    RaiseLowerGridSize(m_comparison);
    Grid2->setCols(m_comparison.LowerGridCols);
    Grid2->setRows(m_comparison.LowerGridRows);
    Grid2->setHeadingRowHeightTwips(AppliedHeadingRowTwips);
    Grid2->verticalHeader()->setDefaultSectionSize(TwipsToPixels(DataRowTwips));
    for (int col = 0; col < Grid2->cols(); ++col) {
        Grid2->setColumnWidthTwips(col, col % 2 == 0 ? AppliedYearColumnTwips : AppliedAmountColumnTwips);
        Grid2->setColumnAlignment(col, Qt::AlignRight);
        Grid2->setHeadingAlignment(col, Qt::AlignHCenter);
    }
    Grid2->collapseSelection(1, 0);
}

void ComparisonsScreen::ClearComparisonGrid()
{
    Grid1->setRows(ComparisonGridRows);
    Grid1->clearData();
}

void ComparisonsScreen::ClearResults()
{
    SharedState& state = m_services.state;
    state.InputChanged = 1;
    if (state.HelpShown == 1)
        return;
    HlpTxtBox->clear();
    if (m_comparison.RowsCompared == 0)
        Grid1->clearData();
    if (Help1->text() == CloseHelpCaption) {
        setHelpPanelOpen(false);
        state.InputChanged = 0;
    }
    state.HelpShown = 0;
    state.ResultCount = 0;
}

void ComparisonsScreen::setHelpPanelOpen(bool open)
{
    Help1->setText(open ? CloseHelpCaption : HelpCaption);
    Help1->setAccessibleName(WithoutAccessKey(Help1->text()));
    Prt1->setEnabled(!open);
    Graphs1->setEnabled(!open);
    Grid1->setVisible(!open);
    Grid2->setVisible(!open);
    HlpTxtBox->setVisible(open);
    if (open) {
        HlpTxtBox->raise();
        // The text keeps its CR LF line breaks; the box shows them as plain line breaks.
        HlpTxtBox->setPlainText(ComparisonsHelpText().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        HlpTxtBox->setFocus(Qt::OtherFocusReason);
    }
}

void ComparisonsScreen::ToggleHelp()
{
    SharedState& state = m_services.state;
    state.HelpShown = state.HelpShown == 1 ? 0 : 1;
    if (Help1->text() != HelpCaption) {
        ClearResults();
        return;
    }
    setHelpPanelOpen(true);
}

void ComparisonsScreen::CalculateComparison()
{
    SharedState& state = m_services.state;
    MessageBoxes& messages = m_services.messages;
    state.HelpShown = 0;
    ClearResults();

    if (m_entry->hasUnreadableEntry()) {
        state.InputChanged = 0;
        state.ResultCount = 0;
        messages.show(QStringLiteral("Wrong entry, try again"), QStringLiteral("Help"), MessageButtons::Ok);
        return;
    }

    ComparisonRow row;
    {
        BusyPointer busy;
        row = CalculateComparisonRow(state, m_comparison, m_entry->compoundText().toStdString(),
                                     m_entry->frequencyText().toStdString());
        if (row.ratesKnown) {
            InDays->setText(QString::fromStdString(row.daysText));
            PeriodicR->setText(QString::fromStdString(row.periodicRateText));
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
    if (row.firstRow)
        ClearComparisonGrid();
    for (int col = 0; col < ComparisonColumns; ++col) {
        Grid1->setCurrentCell(row.row, col);
        Grid1->setCurrentText(QString::fromStdString(row.cells[static_cast<std::size_t>(col)]));
    }
    if (row.appliedCount > 0) {
        SetUpAppliedGrid();
        for (const GridCellText& cell : row.lowerGridCells) {
            Grid2->setCurrentCell(cell.row, cell.col);
            Grid2->setCurrentText(QString::fromStdString(cell.text));
        }
        Grid2->collapseSelection(1, 0);
    }
    Grid1->collapseSelection(1, 0);
}

void ComparisonsScreen::ShowGraph()
{
    SharedState& state = m_services.state;
    if (state.ResultCount == 0) {
        m_services.messages.show(QStringLiteral("No Data to work with. Calculate."), QStringLiteral("Advisory"),
                                 MessageButtons::Ok);
        return;
    }
    state.ChartSource = ChartSourceComparisons;
    hide();
    if (m_services.openCharts)
        m_services.openCharts(this);
}

void ComparisonsScreen::OpenEntryForm()
{
    ClearResults();
    AdditionalPaymentsDialog form(m_services.state, m_services.messages, this);
    form.exec();
    // The keyboard comes back here, also where no window manager hands the activation back.
    activateWindow();
}

void ComparisonsScreen::PrintReport()
{
    PrintComparison(m_services.state, m_comparison, m_services.messages, m_services.printer);
}

void ComparisonsScreen::ExitToMenu()
{
    close();
}

void ComparisonsScreen::leaveScreen()
{
    SharedState& state = m_services.state;
    LeaveMortgageComparisons(state);
    m_comparison.reset();
    HlpTxtBox->clear();
    state.ResultCount = 0;
    state.ChartSource = ChartSourceNone;
    state.TableView = ViewNone;
    state.AdditionalPaymentCount = 0;
}

bool ComparisonsScreen::eventFilter(QObject* watched, QEvent* event)
{
    // The help text cannot be edited: Enter goes back to the principal, any other typed key beeps.
    if (watched == HlpTxtBox && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            m_entry->InPrincipal->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (TypedCharacterCode(key) >= 0) {
            m_services.messages.beep();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ComparisonsScreen::closeEvent(QCloseEvent* event)
{
    // "E&xit to Menu" and a close request from the window manager leave the same way.
    leaveScreen();
    QWidget::closeEvent(event);
    if (m_services.showMenu)
        m_services.showMenu();
}
