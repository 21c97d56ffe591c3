/*
 * Builds and runs the Mortgage Planner screen: loan entries in the left column, a table of dated
 * events, results and stress-test grids, notes and a payment schedule. The typed principal, rate
 * and years fields follow a new-entry rule tracked per field by m_freshEntry. Every edit, list
 * choice, date change or event change calls clearResults. Calculate reads all entries into a
 * PlanRequest, runs ComputePlan and, on success, keeps the request in m_shownRequest and the
 * result in m_result. showResult, the schedule, the CSV save, the charts and printing all read
 * those two. showPlan fills the entries from a saved plan and calculates; Work Backwards answers
 * come back through onWorkBackwardsAnswer and onWorkBackwardsConvention.
 */
#include "screens/mortgage_planner_screen.h"

#include "core/format.h"
#include "core/plan_report.h"
#include "core/rates.h"
#include "core/shared_state.h"
#include "core/work_backwards.h"
#include "platform/busy_pointer.h"
#include "platform/command_button.h"
#include "platform/csv_file.h"
#include "platform/filtered_line_edit.h"
#include "platform/grid.h"
#include "platform/message_boxes.h"
#include "platform/modal_guard.h"
#include "platform/twips.h"
#include "reports/plan_printout.h"
#include "screens/entry_fields.h"
#include "screens/form_controls.h"
#include "screens/plan_event_dialog.h"
#include "screens/scenario_commands.h"
#include "screens/work_backwards_dialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr const char* Caption = "Mortgage Planner";

// The window: the same place as the other screens, larger to hold the events and the stress test.
constexpr int WindowWidth = 14400;
constexpr int WindowHeight = 10200;

// The left-hand column: a caption box per entry with its control in the lower half.
constexpr int EntryHeight = 780;
// Row 0 is at the top and each row is EntryHeight tall. For example, row 2 spans 1560 to 2340.
TwipsPlace EntryCaption(int row)
{
    return {0, row * EntryHeight, 1905, EntryHeight};
}
// The control sits 435 twips down inside its caption box. For example, row 1's control has its top
// at 1215.
TwipsPlace EntryControl(int row)
{
    return {120, row * EntryHeight + 435, 1680, 315};
}

constexpr TwipsPlace EventsCaptionPlace{1935, 0, 12450, 285};
constexpr TwipsPlace EventsTablePlace{1935, 285, 10815, 2115};
constexpr TwipsPlace ResultsCaptionPlace{1935, 2430, 7665, 285};
constexpr TwipsPlace ResultsGridPlace{1935, 2715, 7665, 3015};
constexpr TwipsPlace StressCaptionPlace{9630, 2430, 4755, 285};
constexpr TwipsPlace StressGridPlace{9630, 2715, 4755, 3015};
constexpr TwipsPlace NotesPlace{1935, 5760, 12450, 600};
constexpr TwipsPlace SchedulePlace{1935, 6390, 12450, 3330};
// The help panel covers the results, stress, notes and schedule area, from 2430 down to the
// schedule's bottom at 6390 + 3330 = 9720.
constexpr TwipsPlace HelpPlace{1935, 2430, 12450, 7290};
constexpr int CommandBarTop = 9780;
// Work Backwards sits in the left-hand column under the Show Payments box.
constexpr TwipsPlace WorkBackwardsPlace{120, 7035, 1680, 330};

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// Removes the access-key ampersand. For example, " A&ll " trims to the accessible name "All".
QString WithoutAccessKey(QString caption)
{
    return caption.remove(QLatin1Char('&'));
}

QRadioButton* MakeOption(QWidget* parent, const char* name, const char* caption, const TwipsPlace& place)
{
    auto* option = new QRadioButton(QString::fromLatin1(caption), parent);
    option->setObjectName(QString::fromLatin1(name));
    option->setAccessibleName(WithoutAccessKey(QString::fromLatin1(caption)).trimmed());
    MakeYellow(option);
    PlaceControl(option, place);
    return option;
}

FilteredLineEdit* MakeField(QWidget* parent, MessageBoxes& messages, const char* name, QLabel* caption,
                            const TwipsPlace& place)
{
    auto* field = new FilteredLineEdit(messages, FilteredLineEdit::Coverage::EnteredText, parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setAccessibleName(caption->text());
    field->setContextMenuPolicy(Qt::NoContextMenu);
    MakeYellow(field);
    PlaceControl(field, place);
    // As buddy, the caption's access key focuses the field, and the caption names the field for
    // screen readers.
    caption->setBuddy(field);
    return field;
}

QComboBox* MakeList(QWidget* parent, const char* name, QLabel* caption, const TwipsPlace& place)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setAccessibleName(caption->text());
    // Twelve visible items, so the months list (0 to 11) opens without scrolling.
    list->setMaxVisibleItems(12);
    MakeYellow(list);
    PlaceControl(list, place);
    caption->setBuddy(list);
    return list;
}

Grid* MakeGrid(QWidget* parent, const char* name, const char* accessibleName, const TwipsPlace& place)
{
    auto* grid = new Grid(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setAccessibleName(QString::fromLatin1(accessibleName));
    MakeWhiteCells(grid);
    PlaceControl(grid, place);
    return grid;
}

// The row texts of the core tables the lists are filled from.
template <typename Rows, typename Text>
std::vector<QString> TableTexts(const Rows& rows, Text text)
{
    std::vector<QString> texts;
    for (const auto& row : rows)
        texts.push_back(Q(std::string(text(row))));
    return texts;
}

int ListRow(const QComboBox* list)
{
    // Item data is the row number FillListFromTable stored. A list with no current item has
    // invalid data, which reads as row 0.
    return std::max(0, list->currentData().toInt());
}

QDate FirstOfNextMonth(const QDate& today)
{
    // addMonths comes first, so a day in December gives the first of January of the next year.
    const QDate next = today.addMonths(1);
    return QDate(next.year(), next.month(), 1);
}

} // namespace

QString MortgagePlannerHelpText()
{
    static const char* const lines[] = {
        "Type the loan in the yellow boxes, choose the first payment date, add the events, then 'Calculate'. "
        "Results are shown in white cells.",
        "",
        "Payment dates. Monthly: the first payment's day of every month, or the month's last day when it has "
        "fewer days. Semi-monthly: that day and 15 days later, each month. Bi-weekly and accelerated "
        "bi-weekly: every 14 days. Weekly and accelerated weekly: every 7 days.",
        "",
        "Events ('Add...', 'Edit...', 'Remove'; a double click edits):",
        "  Lump sum: paid with the first payment on or after its date, straight to principal.",
        "  Extra with every payment: added to each payment from its date to the 'Until' date, or to the end. "
        "Extras whose dates overlap add up.",
        "  Payment change: from its date the payment becomes the new amount, or rises by the percentage.",
        "  Renewal / rate change: from its date a new annual rate; the payment is re-calculated over the "
        "amortization left, unless 'Keep the payment' is ticked.",
        "  Lump sums and extras either shorten the term (the payment stays) or lower the payment (the new "
        "balance is spread over the amortization left).",
        "",
        "Results: the mortgage-free date, the number of payments, the totals, and the interest and time saved "
        "against the same plan without lump sums and extras.",
        "Stress test: for every renewal, the payment and the mortgage-free date if its rate were 1, 2 or 3 points "
        "higher.",
        "",
        "Show the schedule for all payments or one line per calendar year. Right-click the schedule to copy it "
        "or save it as CSV. 'Show Graph' draws the balance at the end of each year; * marks a year with an event.",
        "",
        "'Save...' (Ctrl+S) keeps the entries and the events in a .norvane file; 'Open...' (Ctrl+O) fills them in "
        "from a saved plan and calculates it.",
        "",
        "'Work Backwards...' finds the largest principal a budget allows, the rate or the years a payment implies, "
        "or the compounding, frequency and days in year a lender's payment was made with, for the loan entries "
        "without the events; 'Use this' and 'Use these settings' put the answer into the entries.",
    };
    return JoinHelpLines(lines);
}

// Each item carries its row as data, which ListRow reads back.
void FillListFromTable(QComboBox* list, const std::vector<QString>& texts, int chosen)
{
    list->clear();
    for (std::size_t row = 0; row < texts.size(); ++row)
        list->addItem(texts[row], static_cast<int>(row));
    // A chosen row outside the table falls back to the first row.
    list->setCurrentIndex(chosen >= 0 && chosen < static_cast<int>(texts.size()) ? chosen : 0);
}

MortgagePlannerScreen::MortgagePlannerScreen(Services& services, QWidget* parent)
    : CalculationScreen(services, "MortgagePlannerScreen", QString::fromLatin1(Caption), WindowWidth, WindowHeight,
                        parent)
{
    SharedState& state = m_services.state;

    // The loan entries.
    QLabel* principalCaption =
        MakeCaptionBox(this, "principalCaption", QString::fromLatin1(EntryCaptions::Principal), EntryCaption(0));
    QLabel* rateCaption =
        MakeCaptionBox(this, "rateCaption", QString::fromLatin1(EntryCaptions::RateTables), EntryCaption(1));
    QLabel* yearsCaption =
        MakeCaptionBox(this, "yearsCaption", QString::fromLatin1(EntryCaptions::Term), EntryCaption(2));
    QLabel* monthsCaption = MakeCaptionBox(this, "monthsCaption",
                                           QStringLiteral(" Amortization months  beyond the years."), EntryCaption(3));
    QLabel* compoundingCaption =
        MakeCaptionBox(this, "compoundingCaption", QString::fromLatin1(EntryCaptions::Compound), EntryCaption(4));
    QLabel* frequencyCaption =
        MakeCaptionBox(this, "frequencyCaption", QString::fromLatin1(EntryCaptions::Frequency), EntryCaption(5));
    QLabel* daysCaption =
        MakeCaptionBox(this, "daysCaption", QStringLiteral(" Days in year (interest rate factor)."), EntryCaption(6));
    QLabel* firstPaymentCaption =
        MakeCaptionBox(this, "firstPaymentCaption", QStringLiteral(" First payment date."), EntryCaption(7));

    m_principalField = MakeField(this, services.messages, "principalField", principalCaption, EntryControl(0));
    m_rateField = MakeField(this, services.messages, "rateField", rateCaption, EntryControl(1));
    m_yearsField = MakeField(this, services.messages, "yearsField", yearsCaption, EntryControl(2));
    m_monthsList = MakeList(this, "monthsList", monthsCaption, EntryControl(3));
    m_compoundingList = MakeList(this, "compoundingList", compoundingCaption, EntryControl(4));
    m_frequencyList = MakeList(this, "frequencyList", frequencyCaption, EntryControl(5));
    m_daysList = MakeList(this, "daysList", daysCaption, EntryControl(6));
    // The date field is not a filtered edit. Its changes reach clearResults through dateChanged,
    // and it is not normalised when left.
    m_firstPaymentField = new QDateEdit(this);
    m_firstPaymentField->setObjectName(QStringLiteral("firstPaymentField"));
    m_firstPaymentField->setAccessibleName(firstPaymentCaption->text());
    m_firstPaymentField->setCalendarPopup(true);
    m_firstPaymentField->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_firstPaymentField->setDateRange(PlannerFirstDate, PlannerLastDate);
    MakeYellow(m_firstPaymentField);
    PlaceControl(m_firstPaymentField, EntryControl(7));
    firstPaymentCaption->setBuddy(m_firstPaymentField);

    QLabel* viewCaption =
        MakeCaptionBox(this, "showPaymentsCaption", QStringLiteral(" Show Payments."), {0, 8 * EntryHeight, 1905, 675});
    m_allPaymentsOption = MakeOption(this, "allPaymentsOption", " A&ll ", {225, 8 * EntryHeight + 240, 1590, 195});
    m_calendarYearsOption =
        MakeOption(this, "calendarYearsOption", " Calendar &years", {225, 8 * EntryHeight + 435, 1620, 195});
    // Lowered so the box does not cover the two options drawn inside it.
    viewCaption->lower();
    m_workBackwardsButton =
        MakeCommandButton(this, "workBackwardsButton", "&Work Backwards...", WorkBackwardsPlace, 8.25);

    // The events.
    MakeCaptionBox(this, "eventsCaption", QStringLiteral(" Events: dated changes to the plan."), EventsCaptionPlace);
    m_eventsTable = new QTableWidget(this);
    m_eventsTable->setObjectName(QStringLiteral("eventsTable"));
    m_eventsTable->setAccessibleName(QStringLiteral("Events"));
    m_eventsTable->setColumnCount(PlanEventColumns);
    {
        QStringList headings;
        for (const std::string& heading : PlanEventHeadings())
            headings << Q(heading);
        m_eventsTable->setHorizontalHeaderLabels(headings);
    }
    // Cells cannot be edited in place. Events change only through the event form.
    m_eventsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_eventsTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_eventsTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_eventsTable->verticalHeader()->setDefaultSectionSize(TwipsToPixels(255));
    m_eventsTable->horizontalHeader()->setStretchLastSection(true);
    // One width in twips for each event column. The last column stretches to fill the table.
    const int eventWidths[PlanEventColumns] = {2550, 1500, 1500, 1800, 2700};
    for (int col = 0; col < PlanEventColumns; ++col)
        m_eventsTable->setColumnWidth(col, TwipsToPixels(eventWidths[col]));
    MakeWhiteCells(m_eventsTable);
    PlaceControl(m_eventsTable, EventsTablePlace);
    // The event buttons sit right of the table, which ends at 1935 + 10815 = 12750.
    m_addEventButton = MakeCommandButton(this, "addEventButton", "&Add...", {12870, 420, 1425, 330}, 8.25);
    m_editEventButton = MakeCommandButton(this, "editEventButton", "&Edit...", {12870, 870, 1425, 330}, 8.25);
    m_removeEventButton = MakeCommandButton(this, "removeEventButton", "&Remove", {12870, 1320, 1425, 330}, 8.25);

    // The results.
    MakeCaptionBox(this, "resultsCaption", QStringLiteral(" Results."), ResultsCaptionPlace);
    m_resultsGrid = MakeGrid(this, "resultsGrid", "Results", ResultsGridPlace);
    m_resultsGrid->setCols(2);
    // Only the heading row until a result is shown.
    m_resultsGrid->setRows(1);
    m_resultsGrid->setColumnWidthTwips(0, 4500);
    m_resultsGrid->setColumnWidthTwips(1, 2700);
    m_resultsGrid->setColumnAlignment(0, Qt::AlignLeft);
    m_resultsGrid->setColumnAlignment(1, Qt::AlignRight);
    m_resultsGrid->setText(0, 0, QStringLiteral("Result"));
    m_resultsGrid->setText(0, 1, QStringLiteral("Value"));

    MakeCaptionBox(this, "stressCaption", QStringLiteral(" Stress test: renewal rate 1, 2, 3 points higher."),
                   StressCaptionPlace);
    m_stressGrid = MakeGrid(this, "stressGrid", "Stress test", StressGridPlace);
    m_stressGrid->setCols(2);
    m_stressGrid->setRows(1);
    m_stressGrid->setColumnWidthTwips(0, 2760);
    m_stressGrid->setColumnWidthTwips(1, 1560);
    m_stressGrid->setColumnAlignment(0, Qt::AlignLeft);
    m_stressGrid->setColumnAlignment(1, Qt::AlignRight);

    m_notesBox = new QPlainTextEdit(this);
    m_notesBox->setObjectName(QStringLiteral("notesBox"));
    m_notesBox->setAccessibleName(QStringLiteral("Notes"));
    m_notesBox->setReadOnly(true);
    m_notesBox->setTabChangesFocus(true);
    m_notesBox->setFrameStyle(QFrame::Box | QFrame::Plain);
    SetBackground(m_notesBox, Colours::White);
    PlaceControl(m_notesBox, NotesPlace);

    m_scheduleGrid = MakeGrid(this, "scheduleGrid", "Mortgage plan", SchedulePlace);
    m_scheduleGrid->setHeadingRowHeightTwips(500);
    // The CSV offer is made only when the services provide file access. It saves only while a
    // result exists, in the view on show and with the currency symbol of the calculated request.
    if (services.files)
        OfferSaveAsCsv(
            *m_scheduleGrid, *services.files, services.messages, QStringLiteral("Mortgage plan"),
            [this] { return m_result.has_value(); },
            [this] { return PlanCsvRows(*m_result, shownView(), m_shownRequest.currencySymbol); });

    // The commands.
    const int buttonTop = CommandBarTop + 45;
    buildFrame({HelpPlace,
                {0, CommandBarTop, WindowWidth, 420},
                {225, buttonTop, 1800, 325},
                {3300, buttonTop, 1650, 325},
                {6225, buttonTop, 1650, 325},
                {9150, buttonTop, 1650, 325},
                {12525, buttonTop, 1650, 325}},
               MortgagePlannerHelpText(), {m_resultsGrid, m_stressGrid, m_notesBox, m_scheduleGrid}, m_principalField);

    // The entries' starting values and lists.
    m_principalField->setText(QStringLiteral("   ") + Q(state.CurrencySymbol) + QStringLiteral("100,000.00"));
    // The starting texts are the normalised forms of 10% and 25 years, so untouched fields read
    // back as those values.
    m_rateField->setText(QStringLiteral("         10.00%"));
    m_yearsField->setText(QStringLiteral("            25"));
    std::vector<QString> months;
    for (int m = 0; m <= 11; ++m)
        months.push_back(QString::number(m));
    FillListFromTable(m_monthsList, months, 0);
    // The row is the default compounding's stored number from the shared state.
    FillListFromTable(m_compoundingList,
                      TableTexts(CompoundingTable(), [](const CompoundPeriodRow& row) { return row.listText; }),
                      state.defaultCompounding.storedNumber());
    FillListFromTable(m_frequencyList,
                      TableTexts(PaymentFrequencyTable(), [](const PaymentFrequencyRow& row) { return row.listText; }),
                      0);
    FillListFromTable(m_daysList, TableTexts(RateFactorTable(), [](const RateFactorRow& row) { return row.caption; }),
                      PositionOf(state.rateFactor));
    m_firstPaymentField->setDate(FirstOfNextMonth(QDate::currentDate()));
    // All three typed fields start fresh: the first key in each replaces its starting text.
    m_freshEntry = {true, true, true};

    for (const Field field : {Field::Principal, Field::Rate, Field::Years}) {
        // The fields are made as filtered line edits (MakeField).
        auto* edit = static_cast<FilteredLineEdit*>(fieldEdit(field));
        m_inputs[static_cast<std::size_t>(field)] = edit;
        // The character rule judges pasted or dropped text by the same kind as typed keys.
        edit->setCharacterRule(TypedCharacterRule(characterKind(field)));
        edit->setBeforeChange([this, field](FilteredLineEdit::Change change) {
            beforeFieldChange(field, change == FilteredLineEdit::Change::Insert);
        });
        // textEdited comes from user edits only. It clears the results and stops the four-decimal
        // display for that field, so the next normalising shows two decimals.
        connect(edit, &QLineEdit::textEdited, this, [this, field] {
            clearResults();
            if (field == Field::Rate)
                m_fourDecimalRate = false;
            if (field == Field::Principal)
                m_fourDecimalPrincipal = false;
        });
    }
    // The events table is filtered too, for Delete and Enter.
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_principalField, m_rateField, m_yearsField, m_monthsList, m_compoundingList,
                                         m_frequencyList, m_daysList, m_firstPaymentField, m_eventsTable})
        control->installEventFilter(this);
    for (QComboBox* list : {m_monthsList, m_compoundingList, m_frequencyList, m_daysList})
        connect(list, &QComboBox::activated, this, [this] { clearResults(); });
    // Connected after the starting date is set, so that setDate does not clear anything.
    // showPlan's setDate does clear, and it calculates right after.
    connect(m_firstPaymentField, &QDateEdit::dateChanged, this, [this] { clearResults(); });
    connect(m_eventsTable, &QTableWidget::cellDoubleClicked, this, [this] {
        // A double click does nothing while CommandBlockedByModal holds for the table.
        if (!CommandBlockedByModal(m_eventsTable))
            onEditEventClicked();
    });
    // Checked before the toggled connections, so the starting view does not run onViewChosen.
    m_allPaymentsOption->setChecked(true);
    // toggled fires for the option turned off as well as the one turned on. Only the marked one
    // acts, so a switch fills the schedule once.
    connect(m_allPaymentsOption, &QRadioButton::toggled, this, [this](bool marked) {
        if (marked)
            onViewChosen();
    });
    connect(m_calendarYearsOption, &QRadioButton::toggled, this, [this](bool marked) {
        if (marked)
            onViewChosen();
    });

    // The event commands also run from the keys of the events list, and take the focus themselves.
    const auto command = [this](QPushButton* button, void (MortgagePlannerScreen::*run)()) {
        ConnectCommand(button, this, [this, run] { (this->*run)(); });
    };
    command(m_addEventButton, &MortgagePlannerScreen::onAddEventClicked);
    command(m_editEventButton, &MortgagePlannerScreen::onEditEventClicked);
    command(m_removeEventButton, &MortgagePlannerScreen::onRemoveEventClicked);
    addCommand(m_workBackwardsButton, [this] { onWorkBackwardsClicked(); });

    // Left column top to bottom, then the events table and its buttons, then the result controls.
    QWidget* order[] = {
        m_principalField,      m_rateField,   m_yearsField,        m_monthsList,        m_compoundingList,
        m_frequencyList,       m_daysList,    m_firstPaymentField, m_allPaymentsOption, m_calendarYearsOption,
        m_workBackwardsButton, m_eventsTable, m_addEventButton,    m_editEventButton,   m_removeEventButton,
        m_resultsGrid,         m_stressGrid,  m_notesBox,          m_scheduleGrid};
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    chainFrameAfter(m_scheduleGrid);
    // "Sa&ve..." and "&Open..." under Work Backwards, after the tab order they join.
    new ScenarioCommands(this, m_services, ScenarioScreen::MortgagePlanner);

    // For the empty list, this disables Edit and Remove.
    showEvents();
    // Puts the headings into the result grids and shows an empty schedule.
    clearResults();
    m_principalField->setFocus(Qt::OtherFocusReason);
}

QLineEdit* MortgagePlannerScreen::fieldEdit(Field field) const
{
    switch (field) {
    case Field::Principal:
        return m_principalField;
    case Field::Rate:
        return m_rateField;
    case Field::Years:
        return m_yearsField;
    }
    return nullptr;
}

PlanView MortgagePlannerScreen::shownView() const
{
    return m_calendarYearsOption->isChecked() ? PlanView::CalendarYears : PlanView::AllPayments;
}

std::optional<PlanRequest> MortgagePlannerScreen::currentRequest() const
{
    const std::string& symbol = m_services.state.CurrencySymbol;
    // Reads each field's text as it is shown, so a field still being edited counts as typed,
    // normalised or not.
    const auto read = [&](const QLineEdit* field) -> std::optional<Currency> {
        try {
            return Currency::fromDouble(ReadShownNumber(field->text().toStdString(), symbol));
        } catch (const ArithmeticError&) {
            return std::nullopt;
        }
    };
    const auto principal = read(m_principalField);
    const auto rate = read(m_rateField);
    const auto years = read(m_yearsField);
    // Any unreadable field refuses the whole request. The callers answer "Wrong entry, try again".
    if (!principal || !rate || !years)
        return std::nullopt;
    PlanRequest request;
    request.principal = *principal;
    request.annualRate = *rate;
    // A term beyond any limit stays beyond it: the plan refuses it by the 40 years limit.
    request.years = static_cast<int>(std::min(years->toDouble(), 100000.0));
    // List rows become the request's numbers and enum values directly.
    request.months = ListRow(m_monthsList);
    request.compounding = static_cast<Compounding>(ListRow(m_compoundingList));
    request.frequency = static_cast<PaymentFrequency>(ListRow(m_frequencyList));
    request.rateFactor = static_cast<RateFactor>(ListRow(m_daysList));
    request.firstPayment = ToCivilDate(m_firstPaymentField->date());
    request.events = m_events;
    request.currencySymbol = symbol;
    return request;
}

void MortgagePlannerScreen::showPlan(const PlanRequest& plan)
{
    // Typed as Work Backwards types its answers: the exact amount, then read as a field that is left.
    const auto enter = [this](Field field, Currency value) {
        fieldEdit(field)->setText(Q(FormatMask(value, "0.0000")));
        normaliseField(field);
    };
    // Four decimals are shown only when needed. A value of ticks that is not a multiple of 100 has
    // digits past the second decimal; for example, a rate of 5.125 shows as 5.1250%.
    m_fourDecimalPrincipal = plan.principal.ticks() % 100 != 0;
    m_fourDecimalRate = plan.annualRate.ticks() % 100 != 0;
    enter(Field::Principal, plan.principal);
    enter(Field::Rate, plan.annualRate);
    enter(Field::Years, Currency::fromWhole(plan.years));
    // setCurrentIndex does not emit activated, so the lists do not clear results here. The
    // calculate at the end fills them again.
    m_monthsList->setCurrentIndex(plan.months);
    m_compoundingList->setCurrentIndex(PositionOf(plan.compounding));
    m_frequencyList->setCurrentIndex(PositionOf(plan.frequency));
    m_daysList->setCurrentIndex(PositionOf(plan.rateFactor));
    m_firstPaymentField->setDate(ToQDate(plan.firstPayment));
    m_events = plan.events;
    showEvents();
    calculate();
}

// Runs on every leave, edited or not. Unlike EntryFields, it stores nothing; currentRequest reads
// the text again.
void MortgagePlannerScreen::normaliseField(Field field)
{
    QLineEdit* edit = fieldEdit(field);
    const std::string& symbol = m_services.state.CurrencySymbol;
    Currency value;
    try {
        // The catch leaves m_freshEntry as it was.
        value = Currency::fromDouble(ReadShownNumber(edit->text().toStdString(), symbol));
    } catch (const ArithmeticError&) {
        // Too large to store: what was typed stays on show and Calculate refuses it.
        return;
    }
    std::string shown;
    switch (field) {
    case Field::Principal:
        shown =
            RightAlignWhole(symbol + FormatMask(value, m_fourDecimalPrincipal ? "####,,###.0000" : "####,,###.00"), 16);
        break;
    case Field::Rate:
        shown = RightAlignWhole(FormatMask(value, m_fourDecimalRate ? "###.0000" : "###.00"), 16) + "%";
        break;
    case Field::Years:
        shown = RightAlignWhole(FormatMask(value, "###"), 16);
        break;
    }
    // Set only when the text differs, so leaving an unedited field does not replace its text.
    if (edit->text() != Q(shown))
        edit->setText(Q(shown));
    // The next typed key starts a new entry and replaces the text.
    m_freshEntry[static_cast<std::size_t>(field)] = true;
}

TypedCharacters MortgagePlannerScreen::characterKind(Field field)
{
    return field == Field::Years ? TypedCharacters::WholeNumber : TypedCharacters::Decimal;
}

void MortgagePlannerScreen::moveFocusOnEnter(QObject* from)
{
    // Enter in the date field moves to Calculate. The options, Work Backwards and the events table
    // are not in this chain.
    FocusNextAfter({m_principalField, m_rateField, m_yearsField, m_monthsList, m_compoundingList, m_frequencyList,
                    m_daysList, m_firstPaymentField, calculateButton()},
                   from);
}

void MortgagePlannerScreen::beforeFieldChange(Field field, bool replacesText)
{
    // Runs on every change, not only the first. The results are cleared each time; only the
    // emptying waits for a fresh entry.
    clearResults();
    if (field == Field::Rate)
        m_fourDecimalRate = false;
    if (field == Field::Principal)
        m_fourDecimalPrincipal = false;
    auto& fresh = m_freshEntry[static_cast<std::size_t>(field)];
    if (fresh && replacesText) {
        // The first key of a new entry replaces the whole shown text.
        QLineEdit* edit = fieldEdit(field);
        edit->selectAll();
        edit->del();
    }
    fresh = false;
}

bool MortgagePlannerScreen::fieldKey(Field field, QKeyEvent* event)
{
    const TypedKeyPress key =
        ReadTypedKey(*m_inputs[static_cast<std::size_t>(field)], event, characterKind(field), m_services.messages);
    switch (key.kind) {
    case TypedKey::EditCommand:
    case TypedKey::Refused:
        // A refused key is consumed before beforeFieldChange, so a wrong key on a fresh field
        // keeps the shown text.
        return true;
    case TypedKey::NoCharacter:
        return false;
    case TypedKey::Enter:
        moveFocusOnEnter(fieldEdit(field));
        return true;
    case TypedKey::Accepted:
        break;
    }
    // Backspace edits the shown text in place.
    beforeFieldChange(field, key.code != 8 && key.code != 127);
    // false lets the field type the key.
    return false;
}

bool MortgagePlannerScreen::eventFilter(QObject* watched, QEvent* event)
{
    // The help panel's events go straight to the base screen's filter.
    if (watched == helpPanel())
        return CalculationScreen::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == m_principalField)
            return fieldKey(Field::Principal, key);
        if (watched == m_rateField)
            return fieldKey(Field::Rate, key);
        if (watched == m_yearsField)
            return fieldKey(Field::Years, key);
        if (watched == m_eventsTable) {
            // Delete with no modifier removes the current event. Enter edits it, and is consumed
            // even when no row is current.
            if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
                onRemoveEventClicked();
                return true;
            }
            if (TypedCharacterCode(key) == 13) {
                if (m_eventsTable->currentRow() >= 0)
                    onEditEventClicked();
                return true;
            }
            return false;
        }
        // Enter in the lists and the date field moves on, as in the typed fields.
        if (TypedCharacterCode(key) == 13) {
            moveFocusOnEnter(watched);
            return true;
        }
    } else if (LeavesField(event)) {
        if (watched == m_principalField)
            normaliseField(Field::Principal);
        else if (watched == m_rateField)
            normaliseField(Field::Rate);
        else if (watched == m_yearsField)
            normaliseField(Field::Years);
    }
    return CalculationScreen::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Events

void MortgagePlannerScreen::showEvents()
{
    const std::string& symbol = m_services.state.CurrencySymbol;
    // The row count follows the event list, and every cell is rebuilt. setItem replaces, and
    // deletes, the item a cell held before.
    m_eventsTable->setRowCount(static_cast<int>(m_events.size()));
    for (std::size_t row = 0; row < m_events.size(); ++row) {
        const PlanEventTexts cells = PlanEventCells(m_events[row], symbol);
        for (int col = 0; col < PlanEventColumns; ++col) {
            auto* item = new QTableWidgetItem(Q(cells[static_cast<std::size_t>(col)]));
            if (col == 3)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_eventsTable->setItem(static_cast<int>(row), col, item);
        }
    }
    // Edit and Remove are disabled while there are no events. Add's limit is checked in
    // onAddEventClicked.
    const bool any = !m_events.empty();
    m_editEventButton->setEnabled(any);
    m_removeEventButton->setEnabled(any);
}

void MortgagePlannerScreen::selectEvent(int index)
{
    // An out-of-range index, including -1 from an emptied list or a failure with no event, does
    // nothing.
    if (index < 0 || index >= m_eventsTable->rowCount())
        return;
    m_eventsTable->selectRow(index);
    m_eventsTable->setCurrentCell(index, 0);
    m_eventsTable->scrollToItem(m_eventsTable->item(index, 0));
}

// `event` changes only when the form is accepted. The focus goes back to the opening button if
// that button is still enabled.
bool MortgagePlannerScreen::runEventForm(PlanEvent& event, const QString& title, QPushButton* from)
{
    PlanEventDialog form(event, title, m_services.state.CurrencySymbol, m_services.messages, this);
    const int answer = runModal(form);
    if (from != nullptr && from->isEnabled())
        from->setFocus(Qt::OtherFocusReason);
    if (answer != QDialog::Accepted)
        return false;
    event = form.event();
    return true;
}

void MortgagePlannerScreen::onAddEventClicked()
{
    m_addEventButton->setFocus(Qt::ShortcutFocusReason);
    // At the limit, the form is not opened.
    if (m_events.size() >= static_cast<std::size_t>(PlanEventLimit)) {
        m_services.messages.show(Q("A plan holds at most " + std::to_string(PlanEventLimit) + " events."),
                                 QString::fromLatin1(Caption), MessageButtons::Ok);
        return;
    }
    PlanEvent event;
    // A new event starts a year after the first payment, where most plans put their first change.
    event.date = ToCivilDate(m_firstPaymentField->date().addYears(1));
    if (!runEventForm(event, QStringLiteral("Add Event"), m_addEventButton))
        return;
    m_events.push_back(event);
    clearResults();
    showEvents();
    // Selects the new event, which is the last row.
    selectEvent(static_cast<int>(m_events.size()) - 1);
}

void MortgagePlannerScreen::onEditEventClicked()
{
    m_editEventButton->setFocus(Qt::ShortcutFocusReason);
    const int row = m_eventsTable->currentRow();
    if (row < 0 || row >= static_cast<int>(m_events.size())) {
        m_services.messages.show(QStringLiteral("Choose an event in the list first."), QString::fromLatin1(Caption),
                                 MessageButtons::Ok);
        return;
    }
    // Works on a copy. The list changes only when the form is accepted.
    PlanEvent event = m_events[static_cast<std::size_t>(row)];
    if (!runEventForm(event, QStringLiteral("Edit Event"), m_editEventButton))
        return;
    m_events[static_cast<std::size_t>(row)] = event;
    clearResults();
    showEvents();
    selectEvent(row);
}

void MortgagePlannerScreen::onRemoveEventClicked()
{
    m_removeEventButton->setFocus(Qt::ShortcutFocusReason);
    const int row = m_eventsTable->currentRow();
    if (row < 0 || row >= static_cast<int>(m_events.size())) {
        m_services.messages.show(QStringLiteral("Choose an event in the list first."), QString::fromLatin1(Caption),
                                 MessageButtons::Ok);
        return;
    }
    m_events.erase(m_events.begin() + row);
    clearResults();
    showEvents();
    // Selects the row that now holds the same place, or the new last one. For example, removing
    // row 2 of 3 leaves 2 events, and min(2, 1) selects row 1. An emptied list gives -1, which
    // selectEvent ignores.
    selectEvent(std::min(row, static_cast<int>(m_events.size()) - 1));
}

// ---------------------------------------------------------------------------------------------
// Work Backwards

void MortgagePlannerScreen::onWorkBackwardsClicked()
{
    const std::optional<PlanRequest> request = currentRequest();
    if (!request) {
        m_services.messages.show(QStringLiteral("Wrong entry, try again"), QStringLiteral("Help"), MessageButtons::Ok);
        return;
    }
    // The dialog works from the entries without the events, as WorkBackwardsEntriesOfPlan makes
    // them from the request.
    WorkBackwardsDialog dialog(WorkBackwardsEntriesOfPlan(*request), m_services.messages, this);
    // Connected for the life of the dialog, a local that ends with this method.
    connect(&dialog, &WorkBackwardsDialog::answerChosen, this, &MortgagePlannerScreen::onWorkBackwardsAnswer);
    connect(&dialog, &WorkBackwardsDialog::conventionChosen, this, &MortgagePlannerScreen::onWorkBackwardsConvention);
    runModal(dialog);
}

void MortgagePlannerScreen::onWorkBackwardsAnswer(const WorkBackwardsAnswer& answer)
{
    const auto enter = [this](Field field, Currency value) {
        fieldEdit(field)->setText(Q(FormatMask(value, "0.0000")));
        normaliseField(field);
    };
    switch (answer.unknown) {
    case SolveFor::Principal:
        enter(Field::Principal, answer.value);
        break;
    case SolveFor::Rate:
        // The answer has four decimals, each of which the payment needs.
        m_fourDecimalRate = true;
        enter(Field::Rate, answer.value);
        break;
    case SolveFor::Payment:
    case SolveFor::Years:
        // The planner has no payment entry: the amortization that gives the payment goes in, in
        // whole years as the answer says.
        enter(Field::Years, Currency::fromWhole(answer.years));
        // Months go back to 0, so the term is exactly the whole years entered.
        m_monthsList->setCurrentIndex(0);
        break;
    case SolveFor::ExtraWithEveryPayment:
        // No entry of the planner holds this answer; only the results are cleared.
        break;
    }
    clearResults();
}

void MortgagePlannerScreen::onWorkBackwardsConvention(const LoanConvention& convention)
{
    // A row outside the list's items leaves that list as it is.
    const auto choose = [](QComboBox* list, int row) {
        if (row >= 0 && row < list->count())
            list->setCurrentIndex(row);
    };
    choose(m_compoundingList, convention.compoundRow);
    choose(m_frequencyList, convention.frequencyRow);
    choose(m_daysList, convention.rateFactorRow);
    clearResults();
}

// ---------------------------------------------------------------------------------------------
// Results

void MortgagePlannerScreen::clearResults()
{
    // Dropping m_result first makes fillSchedule below draw from an empty result.
    m_result.reset();
    // ResultCount in the shared state goes back to 0 with every clearing.
    m_services.state.ResultCount = 0;
    m_resultsGrid->clearData();
    // One row keeps the heading row of the grid.
    m_resultsGrid->setRows(1);
    m_stressGrid->setRows(1);
    m_stressGrid->setCols(2);
    m_stressGrid->setText(0, 0, QStringLiteral("Renewal"));
    m_stressGrid->setText(0, 1, QString());
    if (!m_notesBox->document()->isEmpty())
        m_notesBox->clear();
    // The schedule keeps its headings and column widths, with no rows.
    fillSchedule();
}

void MortgagePlannerScreen::onViewChosen()
{
    // The plan stays; only the schedule's view changes.
    fillSchedule();
}

void MortgagePlannerScreen::fillSchedule()
{
    const PlanView view = shownView();
    static const PlanResult empty;
    const PlanResult& result = m_result ? *m_result : empty;
    // With no plan, the static empty result still yields the heading line.
    const std::vector<std::vector<std::string>> lines = PlanGridLines(result, view, m_shownRequest.currencySymbol);
    // The column count comes from the first line, the headings.
    const int cols = static_cast<int>(lines.front().size());
    m_scheduleGrid->setCols(cols);
    // The first two widths depend on the view: 660 and 1260 for all payments, 780 and 900 for
    // calendar years.
    const int widths[] = {view == PlanView::AllPayments ? 660 : 780,
                          view == PlanView::AllPayments ? 1260 : 900,
                          1500,
                          1260,
                          1500,
                          1500,
                          1620,
                          1770};
    for (int col = 0; col < cols; ++col) {
        m_scheduleGrid->setColumnWidthTwips(col, widths[col]);
        // The first two columns are centred; the amount columns are aligned right.
        m_scheduleGrid->setColumnAlignment(col, col <= 1 ? Qt::AlignHCenter : Qt::AlignRight);
        m_scheduleGrid->setHeadingAlignment(col, Qt::AlignHCenter);
    }
    // m_gridTexts is reused as a buffer of lines × cols texts, which swapAllTexts hands to the
    // grid.
    m_gridTexts.clear();
    m_gridTexts.reserve(lines.size() * static_cast<std::size_t>(cols));
    for (const auto& line : lines)
        for (const std::string& cell : line)
            m_gridTexts.push_back(cell);
    m_scheduleGrid->swapAllTexts(static_cast<int>(lines.size()), m_gridTexts);
    m_scheduleGrid->collapseSelection(1, 0);
}

void MortgagePlannerScreen::showResult()
{
    const PlanResult& result = *m_result;
    const std::string& symbol = m_shownRequest.currencySymbol;

    // The heading pair comes first, then a caption and value per result line, so the row count is
    // cells.size() / 2.
    std::vector<std::string> cells{"Result", "Value"};
    for (const PlanResultLine& line : PlanResultLines(result, symbol)) {
        cells.push_back(line.caption);
        cells.push_back(line.value);
    }
    m_resultsGrid->swapAllTexts(static_cast<int>(cells.size() / 2), cells);
    m_resultsGrid->collapseSelection(1, 0);

    const std::vector<std::vector<std::string>> stress = PlanStressLinesByRenewal(result, symbol);
    // The stress grid has at least two columns: the labels, plus one per renewal, or one empty
    // column with no renewals. For example, 3 renewals give 4 columns.
    const int stressCols = 1 + std::max<int>(1, static_cast<int>(result.renewals.size()));
    m_stressGrid->setCols(stressCols);
    for (int col = 1; col < stressCols; ++col) {
        m_stressGrid->setColumnWidthTwips(col, 1560);
        m_stressGrid->setColumnAlignment(col, Qt::AlignRight);
        m_stressGrid->setHeadingAlignment(col, Qt::AlignHCenter);
    }
    cells.clear();
    // The heading row is an empty corner, then "Renewal n" per column.
    cells.push_back("");
    for (int col = 1; col < stressCols; ++col)
        cells.push_back(result.renewals.empty() ? std::string() : "Renewal " + std::to_string(col));
    if (result.renewals.empty()) {
        cells.push_back("No renewal in the plan.");
        cells.push_back("");
    } else {
        for (const auto& line : stress)
            for (const std::string& cell : line)
                cells.push_back(cell);
    }
    // The row count is cells / stressCols. For example, with no renewals, 4 cells / 2 gives 2
    // rows.
    m_stressGrid->swapAllTexts(static_cast<int>(cells.size()) / stressCols, cells);

    QStringList notes;
    for (const std::string& note : result.notes)
        notes << Q(note);
    m_notesBox->setPlainText(notes.isEmpty() ? QStringLiteral("No notes.") : notes.join(QLatin1Char('\n')));

    fillSchedule();
    // The chart series are stored with every shown result.
    StorePlanChartSeries(m_services.state, m_shownRequest, result);
}

void MortgagePlannerScreen::onCalculateClicked()
{
    calculate();
}

void MortgagePlannerScreen::calculate()
{
    // An open help panel closes as its command closes it.
    if (helpPanelOpen())
        onHelpClicked();
    // The last plan's rows are written over (ComputePlan keeps their storage): no new table of
    // some 2,000 rows to allocate and fill with zeros on every Calculate.
    PlanResult result = m_result ? std::move(*m_result) : PlanResult{};
    // clearResults after the move resets m_result, so nothing from the last plan stays on show
    // while calculating or after a failure.
    clearResults();
    // Held in an optional so the busy pointer can end before any message box.
    std::optional<BusyPointer> busy;
    busy.emplace();
    const std::optional<PlanRequest> request = currentRequest();
    if (!request) {
        busy.reset();
        m_services.messages.show(QStringLiteral("Wrong entry, try again"), QStringLiteral("Help"), MessageButtons::Ok);
        return;
    }
    ComputePlan(*request, result);
    // On failure the local result is dropped, and m_result stays empty.
    if (result.outcome != PlanOutcome::Completed) {
        busy.reset();
        // The entries and the events stay as they are; the event at fault is the one chosen.
        selectEvent(result.failedEvent);
        m_services.messages.show(Q(result.message), QString::fromLatin1(Caption), MessageButtons::Ok);
        // The focus goes to the events table only when an event caused the failure.
        if (result.failedEvent >= 0)
            m_eventsTable->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The request is kept with the result, so the CSV, printing and charts use the entries that
    // were calculated and not text typed since.
    m_shownRequest = *request;
    m_result = std::move(result);
    showResult();
}

// ---------------------------------------------------------------------------------------------
// Commands

void MortgagePlannerScreen::onChartsClicked()
{
    // The series are stored again before the charts are asked for.
    if (m_result)
        StorePlanChartSeries(m_services.state, m_shownRequest, *m_result);
    requestCharts(m_result.has_value(), ChartSource::MortgagePlanner);
}

void MortgagePlannerScreen::onPrintClicked()
{
    static const PlanResult none;
    // Printing goes ahead without a plan, given an empty result.
    PrintMortgagePlan(m_services.state, m_services.messages, m_services.printer, m_shownRequest,
                      m_result ? *m_result : none, shownView());
}

void MortgagePlannerScreen::leaveScreen()
{
    SharedState& state = m_services.state;
    // Leaving the screen drops the result count. It drops the chart source only when that source
    // is this screen.
    state.ResultCount = 0;
    if (state.chartSource == ChartSource::MortgagePlanner)
        state.chartSource.reset();
}
