// The Mortgage Planner screen driven as a user drives it: opened from the menu by its access key,
// the loan typed in, events added through the event form, Calculate, and what the results, the
// stress table, the schedule, the printout and the CSV then hold, beside ComputePlan and
// norvane-cli plan for the same entries.

#include "screens/mortgage_planner_screen.h"

#include "app/main_menu.h"
#include "app/navigation.h"
#include "cli/cli_test_support.h"
#include "core/csv.h"
#include "core/format.h"
#include "core/plain_text_report.h"
#include "core/plan_report.h"
#include "core/shared_state.h"
#include "platform/file_dialogs.h"
#include "platform/grid.h"
#include "platform/launcher.h"
#include "platform/message_boxes.h"
#include "platform/twips.h"
#include "screens/plan_event_dialog.h"
#include "screens/work_backwards_dialog.h"
#include "test_support/scripted_file_dialogs.h"
#include "test_support/scripted_launcher.h"
#include "test_support/scripted_message_boxes.h"
#include "test_support/text_recorder_printer.h"
#include "widget_lookup.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

struct EventEntry
{
    PlanEventKind kind;
    QDate date;
    QString amount;        // amount, or the rate of a renewal
    QDate until = QDate(); // extras: none for "to the end"
};

class MortgagePlannerScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitialiseRateFactor(state);
        state.CurrencySymbol = "$";
        state.LinesPerPage = 59;
        state.DefaultCompoundIndex = 3;
        services.files = &files;
        screen = new MortgagePlannerScreen(services);
        screen->show();
        screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    }

    void TearDown() override
    {
        if (screen) {
            screen->hide();
            delete screen.data();
        }
    }

    QPushButton* button(const char* name) const { return FindControl<QPushButton>(screen.data(), name); }
    Grid* grid(const char* name) const { return FindControl<Grid>(screen.data(), name); }
    QComboBox* list(const char* name) const { return FindControl<QComboBox>(screen.data(), name); }
    QLineEdit* field(const char* name) const { return FindControl<QLineEdit>(screen.data(), name); }
    QTableWidget* eventsTable() const { return FindControl<QTableWidget>(screen.data(), "eventsTable"); }

    void type(QWidget* control, const QString& keys)
    {
        control->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(control, keys);
        QTest::keyClick(control, Qt::Key_Tab);
    }

    // Chooses a list's item as a user does: the list takes the choice and says it was activated.
    static void choose(QComboBox* list, int row)
    {
        list->setCurrentIndex(row);
        emit list->activated(row);
    }

    // Opens the event form with `command` and fills it in with `entry`, or runs `fill` on it.
    void useEventForm(QPushButton* command, const std::function<void(QDialog&)>& fill)
    {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<PlanEventDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            ran = true;
            fill(*form);
            if (form->isVisible())
                form->reject();
        });
        QTest::mouseClick(command, Qt::LeftButton);
        EXPECT_TRUE(ran);
        screen->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen));
    }

    void addEvent(const EventEntry& entry)
    {
        useEventForm(button("addEventButton"), [&](QDialog& form) {
            choose(FindControl<QComboBox>(&form, "kindList"), static_cast<int>(entry.kind));
            FindControl<QDateEdit>(&form, "dateField")->setDate(entry.date);
            if (entry.kind == PlanEventKind::Renewal) {
                FindControl<QLineEdit>(&form, "rateField")->setText(entry.amount);
            } else {
                FindControl<QLineEdit>(&form, "amountField")->setText(entry.amount);
            }
            if (entry.until.isValid()) {
                FindControl<QCheckBox>(&form, "untilCheck")->setChecked(true);
                FindControl<QDateEdit>(&form, "untilField")->setDate(entry.until);
            }
            QTest::mouseClick(FindControl<QPushButton>(&form, "okButton"), Qt::LeftButton);
        });
    }

    // The plan of the "new user" walk-through: $250,000 at 5 % over 25 years, compounded
    // semi-annually, paid monthly from 2026-01-31 (so February's payment falls on the 28th),
    // $10,000 every June for three years, $200 extra with every payment from June 2026 and a
    // renewal at 6.5 % in 2031. The events go in the order norvane-cli lists them.
    void enterWalkThroughPlan()
    {
        type(field("principalField"), "250000");
        type(field("rateField"), "5");
        type(field("yearsField"), "25");
        choose(list("compoundingList"), 3);
        choose(list("frequencyList"), 0);
        choose(list("daysList"), 1);
        FindControl<QDateEdit>(screen.data(), "firstPaymentField")->setDate(QDate(2026, 1, 31));
        for (int year : {2027, 2028, 2029})
            addEvent({PlanEventKind::LumpSum, QDate(year, 6, 1), "10000"});
        addEvent({PlanEventKind::ExtraEachPayment, QDate(2026, 6, 1), "200"});
        addEvent({PlanEventKind::Renewal, QDate(2031, 1, 1), "6.5"});
    }

    static std::vector<std::string> WalkThroughCliArguments()
    {
        return {"plan",
                "--principal",
                "250000",
                "--rate",
                "5",
                "--years",
                "25",
                "--compounding",
                "semiannual",
                "--frequency",
                "monthly",
                "--days",
                "365",
                "--first-payment",
                "2026-01-31",
                "--lump",
                "2027-06-01:10000",
                "--lump",
                "2028-06-01:10000",
                "--lump",
                "2029-06-01:10000",
                "--extra-each",
                "2026-06-01::200",
                "--renew",
                "2031-01-01:6.5"};
    }

    // Opens Work Backwards with Alt+W from the principal field; `drive` works the dialog while it
    // is open, which is closed with Escape if `drive` leaves it open.
    void useWorkBackwards(const std::function<void(WorkBackwardsDialog&)>& drive)
    {
        bool ran = false;
        int polls = 0;
        std::function<void()> poll;
        poll = [&] {
            auto* dialog = qobject_cast<WorkBackwardsDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                if (++polls < 200)
                    QTimer::singleShot(10, poll);
                return;
            }
            ran = true;
            dialog->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
            drive(*dialog);
            if (dialog->isVisible())
                QTest::keyClick(dialog, Qt::Key_Escape);
        };
        QTimer::singleShot(0, poll);
        field("principalField")->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(field("principalField"), Qt::Key_W, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ran; }, 3000));
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 3000));
        screen->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen));
    }

    // Every cell of a grid, the heading row first.
    static std::vector<std::vector<std::string>> GridLines(const Grid* grid)
    {
        std::vector<std::vector<std::string>> lines;
        for (int row = 0; row < grid->rows(); ++row) {
            std::vector<std::string> cells;
            for (int col = 0; col < grid->cols(); ++col)
                cells.push_back(grid->text(row, col).toStdString());
            lines.push_back(cells);
        }
        return lines;
    }

    SharedState state;
    ScriptedMessageBoxes messages;
    TextRecorderPrinter printer;
    ScriptedLauncher launcher;
    ScriptedFileDialogs files;
    Services services{state, messages, printer, launcher, nullptr};
    QPointer<MortgagePlannerScreen> screen;
};

TEST_F(MortgagePlannerScreenTest, AWalkThroughPlanShowsWhatThePlanAndTheCommandLineFind)
{
    enterWalkThroughPlan();
    ASSERT_EQ(eventsTable()->rowCount(), 5);
    EXPECT_EQ(eventsTable()->item(3, 0)->text(), "Extra with every payment");
    EXPECT_EQ(eventsTable()->item(3, 2)->text(), "the end");
    QTest::mouseClick(button("calculateButton"), Qt::LeftButton);
    EXPECT_TRUE(messages.asked.empty()) << messages.asked.front().text.toStdString();
    ASSERT_TRUE(screen->shownResult().has_value());

    // The same entries straight into the engine.
    PlanRequest request;
    request.principal = Currency::fromWhole(250000);
    request.annualRate = Currency::fromWhole(5);
    request.years = 25;
    request.compounding = Compounding::Semiannual;
    request.frequency = PaymentFrequency::Monthly;
    request.rateFactor = RateFactor::Days365;
    request.firstPayment = {2026, 1, 31};
    for (int year : {2027, 2028, 2029}) {
        PlanEvent lump;
        lump.kind = PlanEventKind::LumpSum;
        lump.date = {year, 6, 1};
        lump.amount = Currency::fromWhole(10000);
        request.events.push_back(lump);
    }
    PlanEvent extra;
    extra.kind = PlanEventKind::ExtraEachPayment;
    extra.date = {2026, 6, 1};
    extra.amount = Currency::fromWhole(200);
    request.events.push_back(extra);
    PlanEvent renewal;
    renewal.kind = PlanEventKind::Renewal;
    renewal.date = {2031, 1, 1};
    renewal.rate = Currency::fromDouble(6.5);
    request.events.push_back(renewal);
    const PlanResult expected = ComputePlan(request);
    ASSERT_EQ(expected.outcome, PlanOutcome::Completed);

    // Dated rows, the clamped February date among them.
    const Grid* schedule = grid("scheduleGrid");
    ASSERT_EQ(schedule->rows(), static_cast<int>(expected.rows.size()) + 1);
    EXPECT_EQ(schedule->text(1, 1), "2026-01-31");
    EXPECT_EQ(schedule->text(2, 1), "2026-02-28");
    EXPECT_EQ(GridLines(schedule), PlanGridLines(expected, PlanView::AllPayments, "$"));

    // The results: mortgage-free date, interest saved, the payment after the renewal.
    const Grid* results = grid("resultsGrid");
    const std::vector<PlanResultLine> lines = PlanResultLines(expected, "$");
    ASSERT_EQ(results->rows(), static_cast<int>(lines.size()) + 1);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(results->text(static_cast<int>(i) + 1, 0).toStdString(), lines[i].caption);
        EXPECT_EQ(results->text(static_cast<int>(i) + 1, 1).toStdString(), lines[i].value);
    }
    EXPECT_EQ(results->text(1, 0), "Mortgage-free date");
    EXPECT_EQ(results->text(1, 1).toStdString(), IsoDate(expected.mortgageFree));
    EXPECT_GT(expected.interestSaved, Currency::fromWhole(10000));
    EXPECT_LT(expected.mortgageFree, (CivilDate{2050, 12, 31}));

    // The stress table beside them: one renewal, its payment and date at +1, +2 and +3 points.
    const Grid* stress = grid("stressGrid");
    ASSERT_EQ(stress->cols(), 2);
    const PlanStressTexts headings = PlanStressHeadings();
    const PlanStressTexts cells = PlanStressCells(expected.renewals.at(0), "$");
    ASSERT_EQ(stress->rows(), PlanStressColumns + 1);
    for (int i = 0; i < PlanStressColumns; ++i) {
        EXPECT_EQ(stress->text(i + 1, 0).toStdString(), headings[static_cast<std::size_t>(i)]);
        EXPECT_EQ(stress->text(i + 1, 1).toStdString(), cells[static_cast<std::size_t>(i)]);
    }
    EXPECT_GT(expected.renewals[0].stress[2].payment, expected.renewals[0].payment);

    // norvane-cli plan prints the same figures: its CSV is the screen's "Save as CSV...".
    std::vector<std::string> args = WalkThroughCliArguments();
    args.insert(args.end(), {"--format", "csv"});
    const CliRun cli = RunCli(args);
    ASSERT_EQ(cli.status, 0) << cli.err;
    EXPECT_EQ(cli.out, CsvFromRows(PlanCsvRows(expected, PlanView::AllPayments, "$")));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    files.answers = {dir.filePath("plan.csv")};
    QMenu* menu = FindControl<Grid>(screen.data(), "scheduleGrid")->makeContextMenu(screen);
    QAction* save = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == "Save as CSV...")
            save = action;
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(save->isEnabled());
    save->trigger();
    QFile file(dir.filePath("plan.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string saved = file.readAll().toStdString();
    EXPECT_EQ(saved, cli.out);
    // The CSV's schedule is the grid's, amounts made plain.
    const auto records = ReadCsv(saved);
    for (int row = 0; row < schedule->rows(); ++row)
        for (int col = 0; col < schedule->cols(); ++col) {
            const std::string shown = schedule->text(row, col).toStdString();
            EXPECT_EQ(records.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(col)),
                      row == 0 ? shown : PlainNumber(shown, "$"));
        }

    // The calendar-year view: the yearly lines, the same as the command line's --view yearly.
    QTest::mouseClick(FindControl<QRadioButton>(screen.data(), "calendarYearsOption"), Qt::LeftButton, {},
                      QPoint(6, 6));
    EXPECT_EQ(GridLines(schedule), PlanGridLines(expected, PlanView::CalendarYears, "$"));
    EXPECT_EQ(schedule->text(1, 0), "2026");
}

TEST_F(MortgagePlannerScreenTest, ThePrintoutIsThePlanReportThroughTheTextRecorder)
{
    enterWalkThroughPlan();
    QTest::mouseClick(button("calculateButton"), Qt::LeftButton);
    ASSERT_TRUE(screen->shownResult().has_value());
    messages.answers = {MessageAnswer::Yes};
    QTest::mouseClick(button("printButton"), Qt::LeftButton);
    ASSERT_EQ(printer.jobs().size(), 1u);

    PlainTextReport expected;
    WritePlanReport(screen->shownRequest(), *screen->shownResult(), PlanView::AllPayments, 59, expected);
    std::vector<std::string> expectedLines;
    for (const auto& page : expected.pages()) {
        for (const std::string& line : page)
            expectedLines.push_back(line);
        expectedLines.push_back(TextRecorderPrinter::NewPageMark);
    }
    // The last page ends with the job: its page change is the print job's closing one.
    std::vector<std::string> printed = printer.transcript();
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed.back(), TextRecorderPrinter::EndDocMark);
    printed.pop_back();
    EXPECT_EQ(printed, expectedLines);
    // A few lines a reader looks for.
    EXPECT_EQ(printed.at(1), "                                Mortgage Planner");
    const auto has = [&](const std::string& text) {
        return std::find(printed.begin(), printed.end(), text) != printed.end();
    };
    EXPECT_TRUE(has(" Principal amount of mortgage.   $250,000.00"));
    EXPECT_TRUE(has(" First payment date.             2026-01-31"));
}

TEST_F(MortgagePlannerScreenTest, ARefusalNamesTheEventSelectsItAndKeepsTheEntries)
{
    type(field("principalField"), "150000");
    FindControl<QDateEdit>(screen.data(), "firstPaymentField")->setDate(QDate(2026, 3, 1));
    addEvent({PlanEventKind::LumpSum, QDate(2027, 3, 1), "5000"});
    // A payment change far below the interest due: the loan would never end.
    useEventForm(button("addEventButton"), [&](QDialog& form) {
        choose(FindControl<QComboBox>(&form, "kindList"), static_cast<int>(PlanEventKind::PaymentChange));
        FindControl<QDateEdit>(&form, "dateField")->setDate(QDate(2028, 3, 1));
        FindControl<QLineEdit>(&form, "amountField")->setText("10");
        QTest::mouseClick(FindControl<QPushButton>(&form, "okButton"), Qt::LeftButton);
    });
    eventsTable()->setCurrentCell(0, 0);
    QTest::mouseClick(button("calculateButton"), Qt::LeftButton);

    const std::optional<PlanRequest> request = screen->currentRequest();
    ASSERT_TRUE(request.has_value());
    const PlanResult refused = ComputePlan(*request);
    ASSERT_EQ(refused.outcome, PlanOutcome::Refused);
    ASSERT_EQ(refused.failedEvent, 1);
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].text.toStdString(), refused.message);
    EXPECT_EQ(messages.asked[0].title, "Mortgage Planner");
    EXPECT_NE(refused.message.find("Event 2"), std::string::npos);
    EXPECT_EQ(eventsTable()->currentRow(), 1);
    EXPECT_FALSE(screen->shownResult().has_value());
    // Nothing lost: the entries and both events are as they were.
    EXPECT_EQ(field("principalField")->text().trimmed(), "$150,000.00");
    EXPECT_EQ(screen->events().size(), 2u);
    EXPECT_EQ(eventsTable()->rowCount(), 2);

    // The event fixed where it was chosen, the plan goes through.
    useEventForm(button("editEventButton"), [&](QDialog& form) {
        FindControl<QLineEdit>(&form, "amountField")->setText("2000");
        QTest::mouseClick(FindControl<QPushButton>(&form, "okButton"), Qt::LeftButton);
    });
    QTest::mouseClick(button("calculateButton"), Qt::LeftButton);
    EXPECT_EQ(messages.asked.size(), 1u);
    EXPECT_TRUE(screen->shownResult().has_value());
    // Removing an event empties the results, and the list loses only that event.
    eventsTable()->setCurrentCell(0, 0);
    QTest::mouseClick(button("removeEventButton"), Qt::LeftButton);
    EXPECT_FALSE(screen->shownResult().has_value());
    ASSERT_EQ(screen->events().size(), 1u);
    EXPECT_EQ(screen->events()[0].kind, PlanEventKind::PaymentChange);
}

TEST_F(MortgagePlannerScreenTest, EveryControlHasANameAndEveryCommandAnAccessKey)
{
    for (QWidget* child : screen->findChildren<QWidget*>()) {
        if (child->parent() != screen.data() || qobject_cast<QLabel*>(child) != nullptr)
            continue;
        EXPECT_FALSE(child->objectName().isEmpty()) << child->metaObject()->className();
        EXPECT_FALSE(child->accessibleName().isEmpty()) << child->objectName().toStdString();
    }
    for (QPushButton* command : screen->findChildren<QPushButton*>())
        EXPECT_TRUE(command->text().contains('&')) << command->objectName().toStdString();
    // The lists are the core tables in their order, each item carrying its row.
    EXPECT_EQ(list("compoundingList")->count(), 5);
    EXPECT_EQ(list("frequencyList")->count(), 6);
    EXPECT_EQ(list("daysList")->count(), 7);
    EXPECT_EQ(list("frequencyList")->itemData(4).toInt(), 4);
    EXPECT_EQ(list("compoundingList")->currentIndex(), 3); // the Personalize default
    EXPECT_EQ(list("daysList")->currentIndex(), state.RateFactorIndex);
    // The first payment defaults to the first day of next month.
    const QDate next = QDate::currentDate().addMonths(1);
    EXPECT_EQ(FindControl<QDateEdit>(screen.data(), "firstPaymentField")->date(), QDate(next.year(), next.month(), 1));
    // Enter moves from field to field, and from the date to Calculate.
    field("principalField")->setFocus();
    QTest::keyClick(field("principalField"), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), field("rateField"));
    auto* date = FindControl<QDateEdit>(screen.data(), "firstPaymentField");
    date->setFocus();
    QTest::keyClick(date, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), button("calculateButton"));
}

TEST_F(MortgagePlannerScreenTest, EscapeKeepsTheScreenAndACloseRequestLeavesForTheMenu)
{
    int menuShown = 0;
    const auto reopen = [&] {
        delete screen.data();
        screen = new MortgagePlannerScreen(services);
        QObject::connect(screen.data(), &MortgagePlannerScreen::leftScreen, [&] { ++menuShown; });
        screen->show();
        screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    };
    reopen();
    // Without results the graph and the printout say so.
    QTest::mouseClick(button("chartsButton"), Qt::LeftButton);
    messages.answers = {MessageAnswer::Ok};
    QTest::mouseClick(button("printButton"), Qt::LeftButton);
    ASSERT_EQ(messages.asked.size(), 2u);
    EXPECT_EQ(messages.asked[0].text, "No Data to work with. Calculate.");
    EXPECT_EQ(messages.asked[1].text, " No data to Print. Calculate.");
    EXPECT_TRUE(printer.jobs().empty());

    // A stray Escape keeps the screen and what was typed, as on the other calculation screens.
    QTest::keyClick(field("yearsField"), Qt::Key_Escape);
    QTest::keyClick(button("calculateButton"), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(menuShown, 0);
    ASSERT_FALSE(screen.isNull());
    EXPECT_TRUE(screen->isVisible());

    // The window manager's close request is the screen's exit.
    EXPECT_TRUE(screen->close());
    EXPECT_EQ(menuShown, 1);
    QTRY_VERIFY(screen.isNull());
}

// Work Backwards has its own button and access key in the left-hand column; every other command
// keeps its caption and place.
TEST_F(MortgagePlannerScreenTest, WorkBackwardsSitsUnderShowPaymentsAndMovesNoOtherCommand)
{
    QPushButton* command = button("workBackwardsButton");
    EXPECT_EQ(command->text(), QStringLiteral("&Work Backwards..."));
    EXPECT_EQ(command->accessibleName(), QStringLiteral("Work Backwards..."));
    EXPECT_TRUE(command->isVisible());
    EXPECT_EQ(command->geometry(), TwipsRect(120, 7035, 1680, 330));
    EXPECT_EQ(screen->size(), TwipsRect(60, 345, 14400, 10200).size());
    const struct
    {
        const char* name;
        const char* caption;
        QRect place;
    } unchanged[] = {
        {"exitButton", "E&xit to Menu", TwipsRect(225, 9825, 1800, 325)},
        {"printButton", " To &Printer", TwipsRect(3300, 9825, 1650, 325)},
        {"chartsButton", "&Show Graph", TwipsRect(6225, 9825, 1650, 325)},
        {"helpButton", "&Help", TwipsRect(9150, 9825, 1650, 325)},
        {"calculateButton", "&Calculate", TwipsRect(12525, 9825, 1650, 325)},
        {"addEventButton", "&Add...", TwipsRect(12870, 420, 1425, 330)},
        {"editEventButton", "&Edit...", TwipsRect(12870, 870, 1425, 330)},
        {"removeEventButton", "&Remove", TwipsRect(12870, 1320, 1425, 330)},
    };
    for (const auto& c : unchanged) {
        EXPECT_EQ(button(c.name)->text(), QString::fromLatin1(c.caption)) << c.name;
        EXPECT_EQ(button(c.name)->geometry(), c.place) << c.name;
    }
    // The button overlaps no other control, and no other control takes W as its access key.
    for (QWidget* other : screen->findChildren<QWidget*>()) {
        if (other == command || other->parent() != screen.data() || !other->isVisible())
            continue;
        EXPECT_FALSE(other->geometry().intersects(command->geometry())) << other->objectName().toStdString();
        if (auto* labelled = qobject_cast<QAbstractButton*>(other)) {
            EXPECT_FALSE(labelled->text().contains(QStringLiteral("&W"), Qt::CaseInsensitive))
                << other->objectName().toStdString();
        }
    }
}

// A budget answered in the dialog goes into the principal, and Calculate's first payment fits the
// budget; the dialog's loan says the plan's events are not part of it.
TEST_F(MortgagePlannerScreenTest, WorkBackwardsBudgetAnswerCarriedBackFitsTheBudget)
{
    type(field("rateField"), "5");
    type(field("yearsField"), "25");
    choose(list("compoundingList"), 3);
    FindControl<QDateEdit>(screen.data(), "firstPaymentField")->setDate(QDate(2026, 1, 1));
    addEvent({PlanEventKind::LumpSum, QDate(2028, 6, 1), "10000"});
    QTest::mouseClick(button("calculateButton"), Qt::LeftButton);
    ASSERT_TRUE(screen->shownResult().has_value());

    Currency principal;
    useWorkBackwards([&](WorkBackwardsDialog& dialog) {
        EXPECT_EQ(FindControl<QLabel>(&dialog, "loanValue")->text(),
                  QStringLiteral("$100,000.00 at 5.0000 % over 25 years, compounded semi-annually, paid monthly; no "
                                 "additional payments; the plan's event is not part of this loan"));
        auto* budget = FindControl<QLineEdit>(&dialog, "givenField");
        budget->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(budget, QStringLiteral("1200"));
        QTest::mouseClick(FindControl<QPushButton>(&dialog, "solveButton"), Qt::LeftButton);
        ASSERT_TRUE(dialog.lastAnswer().has_value());
        principal = dialog.lastAnswer()->answer;
        QTest::mouseClick(FindControl<QPushButton>(&dialog, "useAnswerButton"), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_TRUE(messages.asked.empty());
    EXPECT_GT(principal, Currency::fromWhole(200000));
    EXPECT_EQ(field("principalField")->text().trimmed(),
              QStringLiteral("$") + QString::fromStdString(FormatMask(principal, "####,,###.00")));
    EXPECT_FALSE(screen->shownResult().has_value()) << "results cleared as by any edit";
    EXPECT_EQ(screen->events().size(), 1u) << "the events stay";

    QTest::mouseClick(button("calculateButton"), Qt::LeftButton);
    ASSERT_TRUE(screen->shownResult().has_value());
    EXPECT_EQ(screen->shownRequest().principal, principal);
    // The plan's first payment, which it keeps to four decimals, is the budget's to the cent. (The
    // largest principal's payment lies just under budget + 0.005, so the plan's four-decimal
    // figure reads 1,200.0050 and its results box, rounding that again, shows $1,200.01.)
    ASSERT_EQ(grid("resultsGrid")->text(3, 0), QStringLiteral("Regular payment"));
    EXPECT_LE(screen->shownResult()->payment, Currency::fromDouble(1200.005));
    EXPECT_GT(screen->shownResult()->payment, Currency::fromDouble(1199.995));
}

// The rate a payment implies goes in with its four decimals, and the payment comes back from it;
// typing a rate again reads it to two decimals as before.
TEST_F(MortgagePlannerScreenTest, WorkBackwardsRateAnswerKeepsItsFourDecimals)
{
    Currency rate;
    useWorkBackwards([&](WorkBackwardsDialog& dialog) {
        auto* option = FindControl<QRadioButton>(&dialog, "solveForRateOption");
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
        auto* payment = FindControl<QLineEdit>(&dialog, "givenField");
        payment->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(payment, QStringLiteral("850"));
        QTest::mouseClick(FindControl<QPushButton>(&dialog, "solveButton"), Qt::LeftButton);
        ASSERT_TRUE(dialog.lastAnswer().has_value());
        rate = dialog.lastAnswer()->answer;
        QTest::mouseClick(FindControl<QPushButton>(&dialog, "useAnswerButton"), Qt::LeftButton);
    });
    EXPECT_EQ(field("rateField")->text().trimmed(), QString::fromStdString(FormatMask(rate, "###.0000")) + "%");
    QTest::mouseClick(button("calculateButton"), Qt::LeftButton);
    ASSERT_TRUE(screen->shownResult().has_value());
    EXPECT_EQ(screen->shownRequest().annualRate, rate);
    EXPECT_EQ(grid("resultsGrid")->text(3, 1), QStringLiteral("$850.00"));

    type(field("rateField"), "6.125");
    EXPECT_EQ(field("rateField")->text().trimmed(), QStringLiteral("6.13%"));
}

// A weekly lender counting 360-day years: "Use these settings" sets the planner's compounding,
// frequency and days-in-year lists without a word, and Calculate shows the lender's payment.
TEST_F(MortgagePlannerScreenTest, WorkBackwardsMatchSetsTheThreeLists)
{
    PlanRequest lenders;
    lenders.principal = Currency::fromWhole(100000);
    lenders.annualRate = Currency::fromWhole(10);
    lenders.years = 25;
    lenders.compounding = Compounding::Semiannual;
    lenders.frequency = PaymentFrequency::OneWeek;
    lenders.rateFactor = RateFactor::Days360;
    const PlanResult lender = ComputePlan(lenders);
    ASSERT_EQ(lender.outcome, PlanOutcome::Completed);
    const LoanConvention known{3, 3, 6};
    choose(list("compoundingList"), 0);
    choose(list("daysList"), 1);

    useWorkBackwards([&](WorkBackwardsDialog& dialog) {
        auto* payment = FindControl<QLineEdit>(&dialog, "lenderPaymentField");
        payment->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(payment, QString::fromStdString(FormatMask(lender.payment, "0.00")));
        QTest::mouseClick(FindControl<QPushButton>(&dialog, "matchButton"), Qt::LeftButton);
        ASSERT_TRUE(dialog.lastMatch().has_value());
        const std::vector<ConventionMatch>& exact = dialog.lastMatch()->exact;
        const auto found = std::find_if(exact.begin(), exact.end(), [&](const ConventionMatch& match) {
            return match.convention == known && match.rounding == PaymentRounding::Nearest;
        });
        ASSERT_NE(found, exact.end());
        // The heading row comes first.
        FindControl<QListWidget>(&dialog, "matchList")->setCurrentRow(static_cast<int>(found - exact.begin()) + 1);
        QTest::mouseClick(FindControl<QPushButton>(&dialog, "useSettingsButton"), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_TRUE(messages.asked.empty()) << messages.asked.front().text.toStdString();
    EXPECT_EQ(list("compoundingList")->currentIndex(), 3);
    EXPECT_EQ(list("frequencyList")->currentIndex(), 3);
    EXPECT_EQ(list("daysList")->currentIndex(), 6);
    EXPECT_EQ(state.RateFactorIndex, 1) << "the Personalize choice stays";
    QTest::mouseClick(button("calculateButton"), Qt::LeftButton);
    ASSERT_TRUE(screen->shownResult().has_value());
    EXPECT_EQ(grid("resultsGrid")->text(3, 1).toStdString(), PlanAmountText(lender.payment, "$"));
}

// The menu opens the planner by its access key; the menu's other commands stay where they were.
TEST(MortgagePlannerMenuTest, TheMenuOpensThePlannerByItsAccessKey)
{
    SharedState state;
    InitialiseRateFactor(state);
    state.CurrencySymbol = "$";
    ScriptedMessageBoxes messages;
    TextRecorderPrinter printer;
    ScriptedLauncher launcher;
    Services services{state, messages, printer, launcher, nullptr};
    MainMenu menu(services, ShellConfig{});
    ConnectCalculationScreens(menu, services);
    menu.show();
    menu.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&menu));

    struct Expected
    {
        const char* name;
        const char* caption;
        QRect twips;
    };
    const Expected commandsShown[] = {
        {"tablesButton", "Mortgage &Tables", {3495, 800, 2800, 500}},
        {"comparisonsButton", "Mortgage &Comparisons", {3500, 1600, 2800, 500}},
        {"howToUseButton", "&How to Use the Program", {3500, 2400, 2800, 495}},
        {"personalizeButton", "&Personalize Settings", {3495, 3200, 2800, 510}},
        {"plannerButton", "Mortgage P&lanner", {3500, 4000, 2800, 500}},
        {"exitButton", "E&xit Program", {3500, 4800, 2800, 500}},
    };
    QList<QKeySequence> keys;
    for (const Expected& c : commandsShown) {
        auto* command = FindControl<QPushButton>(&menu, c.name);
        EXPECT_EQ(command->text(), c.caption);
        EXPECT_EQ(command->geometry(), TwipsRect(c.twips.x(), c.twips.y(), c.twips.width(), c.twips.height()));
        keys.append(QKeySequence::mnemonic(command->text()));
    }
    // No two commands share an access key.
    for (int i = 0; i < keys.size(); ++i)
        for (int j = i + 1; j < keys.size(); ++j)
            EXPECT_NE(keys[i], keys[j]);
    EXPECT_EQ(menu.size(), TwipsRect(60, 345, 9480, 6360).size());

    QTest::keyClick(&menu, Qt::Key_L, Qt::AltModifier);
    const auto shownPlanner = [] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<MortgagePlannerScreen*>(top); found && found->isVisible())
                return found;
        return static_cast<MortgagePlannerScreen*>(nullptr);
    };
    QTRY_VERIFY(shownPlanner() != nullptr);
    QPointer<MortgagePlannerScreen> planner = shownPlanner();
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(planner->windowTitle(), "Mortgage Planner");
    planner->close();
    EXPECT_TRUE(menu.isVisible());
}

} // namespace
