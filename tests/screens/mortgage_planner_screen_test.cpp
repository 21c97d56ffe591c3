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
#include "core/rates.h"
#include "core/scenario.h"
#include "core/shared_state.h"
#include "platform/file_dialogs.h"
#include "platform/grid.h"
#include "platform/launcher.h"
#include "platform/message_boxes.h"
#include "platform/twips.h"
#include "screens/mortgage_tables_screen.h"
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
#include <QDir>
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

// One event as a test types it into the event form; addEvent decides from `kind` which of the
// form's fields receives `amount`.
struct EventEntry
{
    // Its integer value is used as the row of the form's kind list, so the enum order must match
    // the order of that list.
    PlanEventKind kind;
    // Set straight into the form's date field; payments then fall on or after it as the engine
    // decides.
    QDate date;
    // Typed into the form as it stands, so "6.5" or "10000" reach the field character for
    // character.
    QString amount;        // amount, or the rate of a renewal
    QDate until = QDate(); // extras: none for "to the end"
};

// Drives one planner screen per test the way a user would: fields typed and left with Tab, lists
// chosen with an emitted `activated`, and modal forms worked from a zero-delay timer that fires
// inside their own event loop.
class MortgagePlannerScreenTest : public ::testing::Test
{
protected:
    // Builds the state before the screen and the screen before any test body runs, so whatever the
    // screen reads from the shared state when it is constructed already holds these values; the
    // activation wait matters because access keys and Ctrl shortcuts reach only the active window.
    void SetUp() override
    {
        // The controls test later expects the days list to sit at PositionOf(state.rateFactor), so
        // the rate factor must be set before the screen is built.
        InitialiseRateFactor(state);
        state.CurrencySymbol = "$";
        // The printout test passes the same 59 to WritePlanReport, so the expected pages break
        // where the printed ones do.
        state.LinesPerPage = 59;
        // The controls test expects the compounding list to start at row 3, the same row the
        // walk-through chooses for semi-annual compounding.
        state.defaultCompounding = Compounding::Semiannual;
        // The Services object is built with no file dialogs; pointing it at the scripted ones
        // before the screen exists lets Save, Open and "Save as CSV..." take their paths from
        // `files.answers` in queue order.
        services.files = &files;
        // Held through a QPointer, which turns null when the screen deletes itself after a close
        // request, as the Escape test relies on.
        screen = new MortgagePlannerScreen(services);
        screen->show();
        screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    }

    void TearDown() override
    {
        // The Escape test closes the screen and waits until the pointer is null, so the delete has
        // to be guarded.
        if (screen) {
            screen->hide();
            // QPointer does not own the screen; it is deleted here explicitly, and deleting a null
            // pointer would do nothing.
            delete screen.data();
        }
    }

    // Every control is found by its object name, so renaming a control in the screen breaks these
    // lookups rather than the screen itself.
    QPushButton* button(const char* name) const { return FindControl<QPushButton>(screen.data(), name); }
    Grid* grid(const char* name) const { return FindControl<Grid>(screen.data(), name); }
    QComboBox* list(const char* name) const { return FindControl<QComboBox>(screen.data(), name); }
    QLineEdit* field(const char* name) const { return FindControl<QLineEdit>(screen.data(), name); }
    QTableWidget* eventsTable() const { return FindControl<QTableWidget>(screen.data(), "eventsTable"); }

    // Types `keys` into a control as a user would and then leaves it with Tab; the tests read the
    // field after leaving it and see the screen's own formatting, for example "150000" coming back
    // as "$150,000.00".
    void type(QWidget* control, const QString& keys)
    {
        control->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(control, keys);
        // Leaving the field is part of the step: the results-cleared and reformatting checks all
        // read the field after this Tab.
        QTest::keyClick(control, Qt::Key_Tab);
    }

    // Chooses a list's item as a user does: the list takes the choice and says it was activated.
    static void choose(QComboBox* list, int row)
    {
        list->setCurrentIndex(row);
        // Qt emits `activated` only for a user's choice, never for setCurrentIndex, so the
        // screen's handlers that listen to it would not run without this emit.
        emit list->activated(row);
    }

    // Opens the event form with `command` and fills it in with `entry`, or runs `fill` on it.
    void useEventForm(QPushButton* command, const std::function<void(QDialog&)>& fill)
    {
        // Shows whether the timer callback really found the modal form; if the command opened
        // nothing, `ran` stays false and the check after the click fails.
        bool ran = false;
        // A zero-delay timer fires in the first event loop to run, which is the form's exec()
        // started by the click below, so the callback sees the form as the active modal widget.
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<PlanEventDialog*>(QApplication::activeModalWidget());
            // ASSERT inside the lambda leaves only the lambda, not the test; the missing form is
            // reported through `ran` instead.
            ASSERT_NE(form, nullptr);
            ran = true;
            fill(*form);
            // If `fill` left the form open, for example because OK refused the input, rejecting it
            // ends exec() so the click below returns instead of blocking the test.
            if (form->isVisible())
                form->reject();
        });
        // The click returns only once the form's exec() has ended.
        QTest::mouseClick(command, Qt::LeftButton);
        EXPECT_TRUE(ran);
        // The form closing can leave activation elsewhere; later key clicks and access keys need
        // the screen active again.
        screen->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen));
    }

    // Fills the event form from `entry`: the kind row first, since it decides which fields the
    // form shows, then the date, the amount or rate, the optional end date, and OK.
    void addEvent(const EventEntry& entry)
    {
        useEventForm(button("addEventButton"), [&](QDialog& form) {
            choose(FindControl<QComboBox>(&form, "kindList"), static_cast<int>(entry.kind));
            FindControl<QDateEdit>(&form, "dateField")->setDate(entry.date);
            // A renewal's figure is a rate and goes to the rate field; every other kind takes an
            // amount.
            if (entry.kind == PlanEventKind::Renewal) {
                FindControl<QLineEdit>(&form, "rateField")->setText(entry.amount);
            } else {
                FindControl<QLineEdit>(&form, "amountField")->setText(entry.amount);
            }
            // A default-constructed QDate is invalid, so the until box stays unchecked and the
            // event runs to the end; the walk-through test reads "the end" for such an extra.
            if (entry.until.isValid()) {
                FindControl<QCheckBox>(&form, "untilCheck")->setChecked(true);
                FindControl<QDateEdit>(&form, "untilField")->setDate(entry.until);
            }
            // If OK refuses the entry, the form stays open and useEventForm rejects it afterwards.
            QTest::mouseClick(FindControl<QPushButton>(&form, "okButton"), Qt::LeftButton);
        });
    }

    // The plan of the "new user" walk-through: $250,000 at 5 % over 25 years, compounded
    // semi-annually, paid monthly from 2026-01-31 (so February's payment falls on the 28th),
    // $10,000 every June for three years, $200 extra with every payment from June 2026 and a
    // renewal at 6.5 % in 2031. The events go in the order norvane-cli lists them.
    void enterWalkThroughPlan()
    {
        // Each type() ends with Tab, so every field has been left, and so formatted, before the
        // next one is typed.
        type(field("principalField"), "250000");
        type(field("rateField"), "5");
        type(field("yearsField"), "25");
        // Row 3 is the semi-annual compounding that the command-line arguments name "semiannual".
        choose(list("compoundingList"), 3);
        // Row 0 of the frequency list matches "--frequency monthly" in the command-line arguments.
        choose(list("frequencyList"), 0);
        // Row 1 of the days list matches "--days 365" and RateFactor::Days365 in the engine
        // request built by the walk-through test.
        choose(list("daysList"), 1);
        // A first payment on the 31st makes the following month's payment clamp to the month's
        // last day: 2026-01-31 plus one month gives 2026-02-28, because 2026 is not a leap year.
        FindControl<QDateEdit>(screen.data(), "firstPaymentField")->setDate(QDate(2026, 1, 31));
        // The lump sums go in first, so the events table holds them in rows 0 to 2, the extra in
        // row 3 and the renewal in row 4, as the walk-through test checks.
        for (int year : {2027, 2028, 2029})
            addEvent({PlanEventKind::LumpSum, QDate(year, 6, 1), "10000"});
        addEvent({PlanEventKind::ExtraEachPayment, QDate(2026, 6, 1), "200"});
        // The renewal's 6.5 goes to the form's rate field because its kind is Renewal.
        addEvent({PlanEventKind::Renewal, QDate(2031, 1, 1), "6.5"});
    }

    // The same plan as enterWalkThroughPlan, written as command-line arguments; in
    // "2026-06-01::200" the empty middle field is the missing end date, whereas
    // MakeEveryEventPlan's "2026-06-01:2030-05-31:150" gives one.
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
        // The Alt+W access key clicks its button a moment later, so the dialog is not open yet
        // when the first poll runs; `polls` bounds the retries.
        bool ran = false;
        int polls = 0;
        // Declared before it is assigned so that the lambda can capture it by reference and
        // reschedule itself.
        std::function<void()> poll;
        poll = [&] {
            auto* dialog = qobject_cast<WorkBackwardsDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                // Retries every 10 ms for up to 200 polls, about two seconds; after that it gives
                // up, `ran` stays false and the 3000 ms wait below fails.
                if (++polls < 200)
                    QTimer::singleShot(10, poll);
                return;
            }
            ran = true;
            // Key clicks go to the active window, so the dialog is activated before `drive` types
            // into it and before Escape is sent.
            dialog->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
            drive(*dialog);
            // `drive` may already have closed the dialog, for example through a "use" button;
            // Escape is sent only when it is still open.
            if (dialog->isVisible())
                QTest::keyClick(dialog, Qt::Key_Escape);
        };
        // Scheduled before the key press; the first poll runs in whichever event loop comes next,
        // the qWaitFor below or the dialog's own exec().
        QTimer::singleShot(0, poll);
        // The field gets focus first so that the Alt+W key click is delivered into the active
        // screen.
        field("principalField")->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(field("principalField"), Qt::Key_W, Qt::AltModifier);
        // Both waits pump the event loop: the first until `drive` has run, the second until no
        // modal dialog is left, so the test goes on only after the dialog has fully closed.
        ASSERT_TRUE(QTest::qWaitFor([&] { return ran; }, 3000));
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 3000));
        screen->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen));
    }

    // Every cell of a grid, the heading row first.
    static std::vector<std::vector<std::string>> GridLines(const Grid* grid)
    {
        // Row 0 of the grid is its heading row, so the result lines up with PlanGridLines, which
        // the tests compare it to whole.
        std::vector<std::vector<std::string>> lines;
        for (int row = 0; row < grid->rows(); ++row) {
            std::vector<std::string> cells;
            for (int col = 0; col < grid->cols(); ++col)
                cells.push_back(grid->text(row, col).toStdString());
            lines.push_back(cells);
        }
        return lines;
    }

    // Members are constructed in declaration order, so state, messages, printer and launcher
    // already exist when `services` is initialised from them below.
    SharedState state;
    ScriptedMessageBoxes messages;
    TextRecorderPrinter printer;
    ScriptedLauncher launcher;
    ScriptedFileDialogs files;
    // The fifth argument, the file dialogs, starts null; SetUp points it at `files` before any
    // screen is built.
    Services services{state, messages, printer, launcher, nullptr};
    // Declared last, so it is destroyed first; TearDown has already deleted the screen by then.
    QPointer<MortgagePlannerScreen> screen;
};

// One plan is entered through the screen and the same entries are passed straight to ComputePlan
// and to the command line; every grid, the CSV save and the calendar-year view must match what
// those produce.
TEST_F(MortgagePlannerScreenTest, AWalkThroughPlanShowsWhatThePlanAndTheCommandLineFind)
{
    enterWalkThroughPlan();
    // Five rows: the three yearly lump sums, the extra and the renewal.
    ASSERT_EQ(eventsTable()->rowCount(), 5);
    EXPECT_EQ(eventsTable()->item(3, 0)->text(), "Extra with every payment");
    // Column 2 of the extra reads "the end" because its entry had no end date.
    EXPECT_EQ(eventsTable()->item(3, 2)->text(), "the end");
    QTest::mouseClick(button("calculateButton"), Qt::LeftButton);
    // The streamed message is evaluated only when the expectation fails, so front() is read only
    // when `asked` is not empty.
    EXPECT_TRUE(messages.asked.empty()) << messages.asked.front().text.toStdString();
    ASSERT_TRUE(screen->shownResult().has_value());

    // The same entries straight into the engine.
    PlanRequest request;
    // Builds the same request the screen should produce from its fields and events, so any
    // difference in the screen's grids shows up as a mismatch with this result.
    request.principal = Currency::fromWhole(250000);
    request.annualRate = Currency::fromWhole(5);
    request.years = 25;
    request.compounding = Compounding::Semiannual;
    request.frequency = PaymentFrequency::Monthly;
    // Days365 is what daysList row 1 stands for in the walk-through.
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
    // The renewal's rate is carried in a Currency, as every amount of the request is.
    renewal.rate = Currency::fromDouble(6.5);
    request.events.push_back(renewal);
    // The expected result; the formatting helpers below turn it into the texts the screen's grids
    // must hold.
    const PlanResult expected = ComputePlan(request);
    ASSERT_EQ(expected.outcome, PlanOutcome::Completed);

    // Dated rows, the clamped February date among them.
    const Grid* schedule = grid("scheduleGrid");
    // One grid row per schedule row plus the heading row.
    ASSERT_EQ(schedule->rows(), static_cast<int>(expected.rows.size()) + 1);
    EXPECT_EQ(schedule->text(1, 1), "2026-01-31");
    // The clamped February payment worked out at the walk-through's first-payment date.
    EXPECT_EQ(schedule->text(2, 1), "2026-02-28");
    EXPECT_EQ(GridLines(schedule), PlanGridLines(expected, PlanView::AllPayments, "$"));

    // The results: mortgage-free date, interest saved, the payment after the renewal.
    const Grid* results = grid("resultsGrid");
    // Results row i + 1 carries line i's caption and value; row 0 is the grid's heading.
    const std::vector<PlanResultLine> lines = PlanResultLines(expected, "$");
    ASSERT_EQ(results->rows(), static_cast<int>(lines.size()) + 1);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(results->text(static_cast<int>(i) + 1, 0).toStdString(), lines[i].caption);
        EXPECT_EQ(results->text(static_cast<int>(i) + 1, 1).toStdString(), lines[i].value);
    }
    EXPECT_EQ(results->text(1, 0), "Mortgage-free date");
    EXPECT_EQ(results->text(1, 1).toStdString(), IsoDate(expected.mortgageFree));
    // The three $10,000 lumps alone mean that more than $10,000 of interest must be saved.
    EXPECT_GT(expected.interestSaved, Currency::fromWhole(10000));
    // Without prepayments, the 300th monthly payment from 2026-01-31 would fall 299 months later,
    // on 2050-12-31, so a mortgage-free date before that shows the events shortened the loan.
    EXPECT_LT(expected.mortgageFree, (CivilDate{2050, 12, 31}));

    // The stress table beside them: one renewal, its payment and date at +1, +2 and +3 points.
    const Grid* stress = grid("stressGrid");
    // The stress table is laid out sideways: its first column holds the headings and its second
    // the one renewal's figures.
    ASSERT_EQ(stress->cols(), 2);
    const PlanStressTexts headings = PlanStressHeadings();
    const PlanStressTexts cells = PlanStressCells(expected.renewals.at(0), "$");
    // PlanStressColumns are shown as rows here, under one heading row.
    ASSERT_EQ(stress->rows(), PlanStressColumns + 1);
    for (int i = 0; i < PlanStressColumns; ++i) {
        EXPECT_EQ(stress->text(i + 1, 0).toStdString(), headings[static_cast<std::size_t>(i)]);
        EXPECT_EQ(stress->text(i + 1, 1).toStdString(), cells[static_cast<std::size_t>(i)]);
    }
    // Index 2 is the last stress case, at +3 points, so its payment must exceed the payment at the
    // renewal's own 6.5 %.
    EXPECT_GT(expected.renewals[0].stress[2].payment, expected.renewals[0].payment);

    // norvane-cli plan prints the same figures: its CSV is the screen's "Save as CSV...".
    std::vector<std::string> args = WalkThroughCliArguments();
    // Asks the command line for CSV so that its output can be compared byte for byte with the
    // screen's saved file.
    args.insert(args.end(), {"--format", "csv"});
    const CliRun cli = RunCli(args);
    ASSERT_EQ(cli.status, 0) << cli.err;
    // The command line's output must be exactly the CSV built from the engine's rows.
    EXPECT_EQ(cli.out, CsvFromRows(PlanCsvRows(expected, PlanView::AllPayments, "$")));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The scripted chooser returns this path when the save command asks where to write.
    files.answers = {dir.filePath("plan.csv")};
    // The save command is found by its caption in the schedule grid's own context menu rather than
    // through a click.
    QMenu* menu = FindControl<Grid>(screen.data(), "scheduleGrid")->makeContextMenu(screen);
    QAction* save = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == "Save as CSV...")
            save = action;
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(save->isEnabled());
    // Runs the save at once; the chooser answer queued above supplies the file name.
    save->trigger();
    QFile file(dir.filePath("plan.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string saved = file.readAll().toStdString();
    // The screen's file, the command line's output and the engine's CSV are all the same bytes.
    EXPECT_EQ(saved, cli.out);
    // The CSV's schedule is the grid's, amounts made plain.
    const auto records = ReadCsv(saved);
    // Heading cells are compared as shown; every other cell is compared after PlainNumber removes
    // the "$" formatting, the form the CSV holds.
    for (int row = 0; row < schedule->rows(); ++row)
        for (int col = 0; col < schedule->cols(); ++col) {
            const std::string shown = schedule->text(row, col).toStdString();
            EXPECT_EQ(records.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(col)),
                      row == 0 ? shown : PlainNumber(shown, "$"));
        }

    // The calendar-year view: the yearly lines, the same as the command line's --view yearly.
    QTest::mouseClick(FindControl<QRadioButton>(screen.data(), "calendarYearsOption"), Qt::LeftButton, {},
                      QPoint(6, 6));
    // After the switch, the schedule grid holds the calendar-year lines and its first data row is
    // the year 2026.
    EXPECT_EQ(GridLines(schedule), PlanGridLines(expected, PlanView::CalendarYears, "$"));
    EXPECT_EQ(schedule->text(1, 0), "2026");
}

TEST_F(MortgagePlannerScreenTest, ThePrintoutIsThePlanReportThroughTheTextRecorder)
{
    // A printout needs a shown result, so the plan is calculated before the print command is
    // clicked.
    enterWalkThroughPlan();
    QTest::mouseClick(button("calculateButton"), Qt::LeftButton);
    ASSERT_TRUE(screen->shownResult().has_value());
    // The print command asks one question before it prints; this scripted Yes lets it go on.
    messages.answers = {MessageAnswer::Yes};
    QTest::mouseClick(button("printButton"), Qt::LeftButton);
    // Exactly one print job reached the recorder.
    ASSERT_EQ(printer.jobs().size(), 1u);

    PlainTextReport expected;
    // The expected report comes from the request and result the screen is showing, with 59 lines
    // per page as set in SetUp.
    WritePlanReport(screen->shownRequest(), *screen->shownResult(), PlanView::AllPayments, 59, expected);
    std::vector<std::string> expectedLines;
    // Flattens the pages into the recorder's form: each page's lines followed by the new-page
    // mark, the last page included.
    for (const auto& page : expected.pages()) {
        for (const std::string& line : page)
            expectedLines.push_back(line);
        // The last page also gets this mark, and the transcript shows it there as well before the
        // end-of-document mark.
        expectedLines.push_back(TextRecorderPrinter::NewPageMark);
    }
    // The last page ends with the job: its page change is the print job's closing one.
    std::vector<std::string> printed = printer.transcript();
    // Guarded before back() and pop_back(), which must not run on an empty transcript.
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed.back(), TextRecorderPrinter::EndDocMark);
    // With the end-of-document mark removed, what is left must match the pages line for line.
    printed.pop_back();
    EXPECT_EQ(printed, expectedLines);
    // A few lines a reader looks for.
    EXPECT_EQ(printed.at(1), "                                Mortgage Planner");
    // Matches whole printed lines, so the padding between a caption and its value is part of what
    // is checked.
    const auto has = [&](const std::string& text) {
        return std::find(printed.begin(), printed.end(), text) != printed.end();
    };
    EXPECT_TRUE(has(" Principal amount of mortgage.   $250,000.00"));
    EXPECT_TRUE(has(" First payment date.             2026-01-31"));
}

TEST_F(MortgagePlannerScreenTest, ARefusalNamesTheEventSelectsItAndKeepsTheEntries)
{
    // Only the principal is typed; every other entry keeps the screen's default value.
    type(field("principalField"), "150000");
    FindControl<QDateEdit>(screen.data(), "firstPaymentField")->setDate(QDate(2026, 3, 1));
    // This lump sum becomes event 1 of the list and the payment change below becomes event 2.
    addEvent({PlanEventKind::LumpSum, QDate(2027, 3, 1), "5000"});
    // A payment change far below the interest due: the loan would never end.
    useEventForm(button("addEventButton"), [&](QDialog& form) {
        choose(FindControl<QComboBox>(&form, "kindList"), static_cast<int>(PlanEventKind::PaymentChange));
        FindControl<QDateEdit>(&form, "dateField")->setDate(QDate(2028, 3, 1));
        // A $10 payment cannot cover the interest on about $150,000, so the engine refuses the
        // plan.
        FindControl<QLineEdit>(&form, "amountField")->setText("10");
        QTest::mouseClick(FindControl<QPushButton>(&form, "okButton"), Qt::LeftButton);
    });
    // Selects row 0 first, so that finding row 1 selected afterwards shows the screen moved the
    // selection to the refused event.
    eventsTable()->setCurrentCell(0, 0);
    QTest::mouseClick(button("calculateButton"), Qt::LeftButton);

    // The request the screen would calculate; running it through ComputePlan here confirms the
    // refusal independently of the screen.
    const std::optional<PlanRequest> request = screen->currentRequest();
    ASSERT_TRUE(request.has_value());
    const PlanResult refused = ComputePlan(*request);
    ASSERT_EQ(refused.outcome, PlanOutcome::Refused);
    // failedEvent is zero-based, so 1 is the second event, which the message names "Event 2".
    ASSERT_EQ(refused.failedEvent, 1);
    // Exactly one message box: the engine's own text under the screen's title.
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].text.toStdString(), refused.message);
    EXPECT_EQ(messages.asked[0].title, "Mortgage Planner");
    EXPECT_NE(refused.message.find("Event 2"), std::string::npos);
    // The refusal selects the row of the failing event.
    EXPECT_EQ(eventsTable()->currentRow(), 1);
    // A refused plan leaves no result shown.
    EXPECT_FALSE(screen->shownResult().has_value());
    // Nothing lost: the entries and both events are as they were.
    EXPECT_EQ(field("principalField")->text().trimmed(), "$150,000.00");
    // Both events stay in the screen's list as well as in its table.
    EXPECT_EQ(screen->events().size(), 2u);
    EXPECT_EQ(eventsTable()->rowCount(), 2);

    // The event fixed where it was chosen, the plan goes through.
    useEventForm(button("editEventButton"), [&](QDialog& form) {
        // The edit form opens on the selected row, the payment change, and only its amount is
        // replaced; 2000 is enough for the plan to finish.
        FindControl<QLineEdit>(&form, "amountField")->setText("2000");
        QTest::mouseClick(FindControl<QPushButton>(&form, "okButton"), Qt::LeftButton);
    });
    QTest::mouseClick(button("calculateButton"), Qt::LeftButton);
    // Still one message: the fixed plan is calculated without a new message box.
    EXPECT_EQ(messages.asked.size(), 1u);
    EXPECT_TRUE(screen->shownResult().has_value());
    // Removing an event empties the results, and the list loses only that event.
    eventsTable()->setCurrentCell(0, 0);
    // Row 0 holds the lump sum, so removing it leaves only the payment change, and any change to
    // the events clears the shown result.
    QTest::mouseClick(button("removeEventButton"), Qt::LeftButton);
    EXPECT_FALSE(screen->shownResult().has_value());
    ASSERT_EQ(screen->events().size(), 1u);
    EXPECT_EQ(screen->events()[0].kind, PlanEventKind::PaymentChange);
}

TEST_F(MortgagePlannerScreenTest, EveryControlHasANameAndEveryCommandAnAccessKey)
{
    // findChildren also returns nested widgets; only direct children of the screen are checked,
    // and labels are skipped.
    for (QWidget* child : screen->findChildren<QWidget*>()) {
        if (child->parent() != screen.data() || qobject_cast<QLabel*>(child) != nullptr)
            continue;
        EXPECT_FALSE(child->objectName().isEmpty()) << child->metaObject()->className();
        // Each such control needs an accessible name as well as an object name.
        EXPECT_FALSE(child->accessibleName().isEmpty()) << child->objectName().toStdString();
    }
    // Every push button, nested ones included, must mark an access key with '&'.
    for (QPushButton* command : screen->findChildren<QPushButton*>())
        EXPECT_TRUE(command->text().contains('&')) << command->objectName().toStdString();
    // The lists are the core tables in their order, each item carrying its row.
    EXPECT_EQ(list("compoundingList")->count(), 5);
    EXPECT_EQ(list("frequencyList")->count(), 6);
    EXPECT_EQ(list("daysList")->count(), 7);
    // Each list item carries its own row as data: item 4 holds 4.
    EXPECT_EQ(list("frequencyList")->itemData(4).toInt(), 4);
    EXPECT_EQ(list("compoundingList")->currentIndex(), 3); // the Personalize default
    // The days list starts on the shared Personalize choice.
    EXPECT_EQ(list("daysList")->currentIndex(), PositionOf(state.rateFactor));
    // The first payment defaults to the first day of next month.
    const QDate next = QDate::currentDate().addMonths(1);
    // A date like today 2026-01-31 gives addMonths(1) = 2026-02-28, and setting the day to 1 gives
    // 2026-02-01.
    EXPECT_EQ(FindControl<QDateEdit>(screen.data(), "firstPaymentField")->date(), QDate(next.year(), next.month(), 1));
    // Enter moves from field to field, and from the date to Calculate.
    field("principalField")->setFocus();
    QTest::keyClick(field("principalField"), Qt::Key_Return);
    // Enter acts like Tab, moving focus from the principal to the rate field.
    EXPECT_EQ(QApplication::focusWidget(), field("rateField"));
    auto* date = FindControl<QDateEdit>(screen.data(), "firstPaymentField");
    date->setFocus();
    QTest::keyClick(date, Qt::Key_Return);
    // From the last entry, the first-payment date, Enter moves focus to Calculate.
    EXPECT_EQ(QApplication::focusWidget(), button("calculateButton"));
}

TEST_F(MortgagePlannerScreenTest, EscapeKeepsTheScreenAndACloseRequestLeavesForTheMenu)
{
    // Counts the screen's leftScreen signals, which stand for the return to the menu.
    int menuShown = 0;
    // The fixture's screen has no connection to leftScreen, so it is replaced by a new screen
    // wired to the counter before anything is tried.
    const auto reopen = [&] {
        // The old screen is deleted first so that only one planner is shown during the test.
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
    // The print command without data shows one message; the scripted Ok answers it.
    messages.answers = {MessageAnswer::Ok};
    QTest::mouseClick(button("printButton"), Qt::LeftButton);
    ASSERT_EQ(messages.asked.size(), 2u);
    // Messages are matched exactly, spaces included, charts first and print second in the order
    // the commands were clicked.
    EXPECT_EQ(messages.asked[0].text, "No Data to work with. Calculate.");
    EXPECT_EQ(messages.asked[1].text, " No data to Print. Calculate.");
    // The refused print started no job.
    EXPECT_TRUE(printer.jobs().empty());

    // A stray Escape keeps the screen and what was typed, as on the other calculation screens.
    QTest::keyClick(field("yearsField"), Qt::Key_Escape);
    QTest::keyClick(button("calculateButton"), Qt::Key_Escape);
    // Lets any queued reaction to the two Escape presses run before the counter and the screen are
    // checked.
    QApplication::processEvents();
    EXPECT_EQ(menuShown, 0);
    ASSERT_FALSE(screen.isNull());
    EXPECT_TRUE(screen->isVisible());

    // The window manager's close request is the screen's exit.
    EXPECT_TRUE(screen->close());
    // The close request emits leftScreen exactly once.
    EXPECT_EQ(menuShown, 1);
    // The screen is deleted once the event loop runs after the close; QTRY_VERIFY pumps the loop
    // until the QPointer reads null, and TearDown's null check then skips the delete.
    QTRY_VERIFY(screen.isNull());
}

// Work Backwards has its own button and access key in the left-hand column; every other command
// keeps its caption and place.
TEST_F(MortgagePlannerScreenTest, WorkBackwardsSitsUnderShowPaymentsAndMovesNoOtherCommand)
{
    // The button is found by object name, so the checks below fail if it is missing or renamed.
    QPushButton* command = button("workBackwardsButton");
    EXPECT_EQ(command->text(), QStringLiteral("&Work Backwards..."));
    // The accessible name is the caption without the '&' that marks the access key.
    EXPECT_EQ(command->accessibleName(), QStringLiteral("Work Backwards..."));
    EXPECT_TRUE(command->isVisible());
    // Places are given in twips through TwipsRect, so the check is against the layout's own units.
    EXPECT_EQ(command->geometry(), TwipsRect(120, 7035, 1680, 330));
    // Only the size is compared; TwipsRect's position part does not matter here.
    EXPECT_EQ(screen->size(), TwipsRect(60, 345, 14400, 10200).size());
    // Each command's caption and place that must stay as they were.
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
        // Each failure is labelled with the button's name.
        EXPECT_EQ(button(c.name)->text(), QString::fromLatin1(c.caption)) << c.name;
        EXPECT_EQ(button(c.name)->geometry(), c.place) << c.name;
    }
    // The button overlaps no other control, and no other control takes W as its access key.
    for (QWidget* other : screen->findChildren<QWidget*>()) {
        // Skips the button itself, nested widgets and hidden controls; only visible direct
        // children can overlap it on the screen.
        if (other == command || other->parent() != screen.data() || !other->isVisible())
            continue;
        EXPECT_FALSE(other->geometry().intersects(command->geometry())) << other->objectName().toStdString();
        if (auto* labelled = qobject_cast<QAbstractButton*>(other)) {
            // Case-insensitive, so neither "&W" nor "&w" may appear in another caption.
            EXPECT_FALSE(labelled->text().contains(QStringLiteral("&W"), Qt::CaseInsensitive))
                << other->objectName().toStdString();
        }
    }
}

// A budget answered in the dialog goes into the principal, and Calculate's first payment fits the
// budget; the dialog's loan says the plan's events are not part of it.
TEST_F(MortgagePlannerScreenTest, WorkBackwardsBudgetAnswerCarriedBackFitsTheBudget)
{
    // Only rate, years and compounding are typed; the principal keeps its default value, which the
    // dialog shows as $100,000.00 below.
    type(field("rateField"), "5");
    type(field("yearsField"), "25");
    choose(list("compoundingList"), 3);
    FindControl<QDateEdit>(screen.data(), "firstPaymentField")->setDate(QDate(2026, 1, 1));
    // A single event, so the dialog's note speaks of "the plan's event" in the singular.
    addEvent({PlanEventKind::LumpSum, QDate(2028, 6, 1), "10000"});
    // A shown result comes first so that the test can show the answer carried back clears it.
    QTest::mouseClick(button("calculateButton"), Qt::LeftButton);
    ASSERT_TRUE(screen->shownResult().has_value());

    Currency principal;
    useWorkBackwards([&](WorkBackwardsDialog& dialog) {
        // The dialog describes the screen's current loan and says the event is left out of it.
        EXPECT_EQ(FindControl<QLabel>(&dialog, "loanValue")->text(),
                  QStringLiteral("$100,000.00 at 5.0000 % over 25 years, compounded semi-annually, paid monthly; no "
                                 "additional payments; the plan's event is not part of this loan"));
        auto* budget = FindControl<QLineEdit>(&dialog, "givenField");
        budget->setFocus(Qt::MouseFocusReason);
        // The budget per payment the dialog solves the principal for.
        QTest::keyClicks(budget, QStringLiteral("1200"));
        QTest::mouseClick(FindControl<QPushButton>(&dialog, "solveButton"), Qt::LeftButton);
        ASSERT_TRUE(dialog.lastAnswer().has_value());
        // Kept so that the principal field and the later request can be compared with the exact
        // answer.
        principal = dialog.lastAnswer()->answer;
        // "Use answer" writes the principal into the screen and closes the dialog, so
        // useWorkBackwards sends no Escape.
        QTest::mouseClick(FindControl<QPushButton>(&dialog, "useAnswerButton"), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_TRUE(messages.asked.empty());
    // $1,200 a month at 5 % over 25 years carries more than $200,000.
    EXPECT_GT(principal, Currency::fromWhole(200000));
    // The field shows the carried principal through the same mask the screen uses, after the "$".
    EXPECT_EQ(field("principalField")->text().trimmed(),
              QStringLiteral("$") + QString::fromStdString(FormatMask(principal, "####,,###.00")));
    // Carrying the answer back clears the results just as typing would.
    EXPECT_FALSE(screen->shownResult().has_value()) << "results cleared as by any edit";
    EXPECT_EQ(screen->events().size(), 1u) << "the events stay";

    QTest::mouseClick(button("calculateButton"), Qt::LeftButton);
    ASSERT_TRUE(screen->shownResult().has_value());
    // The principal reaches the request exactly, not rounded to the field's text.
    EXPECT_EQ(screen->shownRequest().principal, principal);
    // The plan's first payment, which it keeps to four decimals, is the budget's to the cent. (The
    // largest principal's payment lies just under budget + 0.005, so the plan's four-decimal
    // figure reads 1,200.0050 and its results box, rounding that again, shows $1,200.01.)
    ASSERT_EQ(grid("resultsGrid")->text(3, 0), QStringLiteral("Regular payment"));
    // The payment is within half a cent of the $1,200 budget on either side.
    EXPECT_LE(screen->shownResult()->payment, Currency::fromDouble(1200.005));
    EXPECT_GT(screen->shownResult()->payment, Currency::fromDouble(1199.995));
}

// The rate a payment implies goes in with its four decimals, and the payment comes back from it;
// typing a rate again reads it to two decimals as before.
TEST_F(MortgagePlannerScreenTest, WorkBackwardsRateAnswerKeepsItsFourDecimals)
{
    Currency rate;
    // The loan is the screen's defaults; only the payment is given to the dialog.
    useWorkBackwards([&](WorkBackwardsDialog& dialog) {
        auto* option = FindControl<QRadioButton>(&dialog, "solveForRateOption");
        // Clicks at x = 6, on the left of the option where its indicator sits, at half its height.
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
        auto* payment = FindControl<QLineEdit>(&dialog, "givenField");
        payment->setFocus(Qt::MouseFocusReason);
        // The payment the rate is solved for.
        QTest::keyClicks(payment, QStringLiteral("850"));
        QTest::mouseClick(FindControl<QPushButton>(&dialog, "solveButton"), Qt::LeftButton);
        ASSERT_TRUE(dialog.lastAnswer().has_value());
        rate = dialog.lastAnswer()->answer;
        QTest::mouseClick(FindControl<QPushButton>(&dialog, "useAnswerButton"), Qt::LeftButton);
    });
    // The solved rate shows with four decimals and a "%".
    EXPECT_EQ(field("rateField")->text().trimmed(), QString::fromStdString(FormatMask(rate, "###.0000")) + "%");
    QTest::mouseClick(button("calculateButton"), Qt::LeftButton);
    ASSERT_TRUE(screen->shownResult().has_value());
    EXPECT_EQ(screen->shownRequest().annualRate, rate);
    // At the four-decimal rate the screen's payment comes back as $850.00.
    EXPECT_EQ(grid("resultsGrid")->text(3, 1), QStringLiteral("$850.00"));

    type(field("rateField"), "6.125");
    // A typed rate is read to two decimals: 6.125 becomes 6.13.
    EXPECT_EQ(field("rateField")->text().trimmed(), QStringLiteral("6.13%"));
}

// A weekly lender counting 360-day years: "Use these settings" sets the planner's compounding,
// frequency and days-in-year lists without a word, and Calculate shows the lender's payment.
TEST_F(MortgagePlannerScreenTest, WorkBackwardsMatchSetsTheThreeLists)
{
    // The lender's own loan, calculated by the engine; its payment is what the dialog is asked to
    // match.
    PlanRequest lenders;
    lenders.principal = Currency::fromWhole(100000);
    lenders.annualRate = Currency::fromWhole(10);
    lenders.years = 25;
    lenders.compounding = Compounding::Semiannual;
    lenders.frequency = PaymentFrequency::OneWeek;
    lenders.rateFactor = RateFactor::Days360;
    const PlanResult lender = ComputePlan(lenders);
    ASSERT_EQ(lender.outcome, PlanOutcome::Completed);
    // The three list rows, compounding, frequency and days, that the chosen match should set, as
    // the checks after the dialog confirm.
    const LoanConvention known{3, 3, 6};
    // Starts the lists on other rows so that the change made by "Use these settings" can be seen.
    choose(list("compoundingList"), 0);
    choose(list("daysList"), 1);

    useWorkBackwards([&](WorkBackwardsDialog& dialog) {
        auto* payment = FindControl<QLineEdit>(&dialog, "lenderPaymentField");
        payment->setFocus(Qt::MouseFocusReason);
        // The payment is typed to the cent.
        QTest::keyClicks(payment, QString::fromStdString(FormatMask(lender.payment, "0.00")));
        QTest::mouseClick(FindControl<QPushButton>(&dialog, "matchButton"), Qt::LeftButton);
        ASSERT_TRUE(dialog.lastMatch().has_value());
        const std::vector<ConventionMatch>& exact = dialog.lastMatch()->exact;
        // Of the exact matches, picks the one with the known convention and nearest-cent rounding.
        const auto found = std::find_if(exact.begin(), exact.end(), [&](const ConventionMatch& match) {
            return match.convention == known && match.rounding == PaymentRounding::Nearest;
        });
        ASSERT_NE(found, exact.end());
        // The heading row comes first.
        FindControl<QListWidget>(&dialog, "matchList")->setCurrentRow(static_cast<int>(found - exact.begin()) + 1);
        // "Use these settings" sets the three lists and closes the dialog without a message box.
        QTest::mouseClick(FindControl<QPushButton>(&dialog, "useSettingsButton"), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_TRUE(messages.asked.empty()) << messages.asked.front().text.toStdString();
    EXPECT_EQ(list("compoundingList")->currentIndex(), 3);
    EXPECT_EQ(list("frequencyList")->currentIndex(), 3);
    EXPECT_EQ(list("daysList")->currentIndex(), 6);
    // The days list changes on the screen only; the shared rate factor keeps its value.
    EXPECT_EQ(state.rateFactor, RateFactor::Days365) << "the Personalize choice stays";
    QTest::mouseClick(button("calculateButton"), Qt::LeftButton);
    ASSERT_TRUE(screen->shownResult().has_value());
    // With the lender's settings and the screen's defaults otherwise, the payment shown is the
    // lender's.
    EXPECT_EQ(grid("resultsGrid")->text(3, 1).toStdString(), PlanAmountText(lender.payment, "$"));
}

// The menu opens the planner by its access key; the menu's other commands stay where they were.
TEST(MortgagePlannerMenuTest, TheMenuOpensThePlannerByItsAccessKey)
{
    // Builds its own state and services, because the fixture is not used here.
    SharedState state;
    InitialiseRateFactor(state);
    state.CurrencySymbol = "$";
    ScriptedMessageBoxes messages;
    TextRecorderPrinter printer;
    ScriptedLauncher launcher;
    Services services{state, messages, printer, launcher, nullptr};
    MainMenu menu(services, ShellConfig{});
    // Wires the menu's commands to the calculation screens; the Alt+L step below relies on it to
    // open a planner.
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
    // Places are given in twips and converted with TwipsRect when they are compared.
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
        // Collects each caption's access key for the duplicate check below.
        keys.append(QKeySequence::mnemonic(command->text()));
    }
    // No two commands share an access key.
    for (int i = 0; i < keys.size(); ++i)
        for (int j = i + 1; j < keys.size(); ++j)
            EXPECT_NE(keys[i], keys[j]);
    // The menu keeps its size.
    EXPECT_EQ(menu.size(), TwipsRect(60, 345, 9480, 6360).size());

    // Alt+L is the access key of "Mortgage P&lanner".
    QTest::keyClick(&menu, Qt::Key_L, Qt::AltModifier);
    // Finds the first visible top-level planner, or null if none is shown yet.
    const auto shownPlanner = [] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<MortgagePlannerScreen*>(top); found && found->isVisible())
                return found;
        return static_cast<MortgagePlannerScreen*>(nullptr);
    };
    // The access key clicks its button a moment later, so this polls until the planner is shown.
    QTRY_VERIFY(shownPlanner() != nullptr);
    QPointer<MortgagePlannerScreen> planner = shownPlanner();
    // The menu hides while the planner is shown.
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(planner->windowTitle(), "Mortgage Planner");
    planner->close();
    // Closing the planner brings the menu back.
    EXPECT_TRUE(menu.isVisible());
}

// ---------------------------------------------------------------------------------------------
// Saving and opening plan files

// Adds `event` through the event form, every choice of it set as a user sets it.
void AddPlanEvent(MortgagePlannerScreen& planner, const PlanEvent& event)
{
    // Like addEvent, but every choice an event can carry is set, so that a saved file holds each
    // of them.
    bool ran = false;
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<PlanEventDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        ran = true;
        auto* kind = FindControl<QComboBox>(form, "kindList");
        kind->setCurrentIndex(static_cast<int>(event.kind));
        // Emitted so that the form's handlers for a user's choice run, as in choose().
        emit kind->activated(static_cast<int>(event.kind));
        FindControl<QDateEdit>(form, "dateField")->setDate(ToQDate(event.date));
        // Amounts, rates and percents are turned into text through ScenarioAmountText before they
        // are typed into the form.
        const auto amount = [](Currency value) { return QString::fromStdString(ScenarioAmountText(value)); };
        switch (event.kind) {
        case PlanEventKind::LumpSum:
        case PlanEventKind::ExtraEachPayment:
            FindControl<QLineEdit>(form, "amountField")->setText(amount(event.amount));
            // `until` is optional; when it is empty the until box stays unchecked and the event
            // runs to the end.
            if (event.until) {
                FindControl<QCheckBox>(form, "untilCheck")->setChecked(true);
                FindControl<QDateEdit>(form, "untilField")->setDate(ToQDate(*event.until));
            }
            // LowerPayment picks the lower option; every other effect picks shorten.
            FindControl<QRadioButton>(form,
                                      event.effect == PrepaymentEffect::LowerPayment ? "lowerOption" : "shortenOption")
                ->setChecked(true);
            break;
        case PlanEventKind::PaymentChange:
            FindControl<QCheckBox>(form, "byPercentCheck")->setChecked(event.byPercent);
            // A change by percent fills the percent field with `percent`; otherwise the amount
            // field gets `amount`.
            FindControl<QLineEdit>(form, event.byPercent ? "percentField" : "amountField")
                ->setText(amount(event.byPercent ? event.percent : event.amount));
            break;
        case PlanEventKind::Renewal:
            FindControl<QLineEdit>(form, "rateField")->setText(amount(event.rate));
            // The renewal either keeps the current payment or not, as the event says.
            FindControl<QCheckBox>(form, "keepPaymentCheck")->setChecked(event.keepPayment);
            break;
        }
        QTest::mouseClick(FindControl<QPushButton>(form, "okButton"), Qt::LeftButton);
        // If OK left the form open, rejecting it ends exec() so that the click below returns.
        if (form->isVisible())
            form->reject();
    });
    QTest::mouseClick(FindControl<QPushButton>(&planner, "addEventButton"), Qt::LeftButton);
    EXPECT_TRUE(ran);
    // Activation goes back to the planner for the next key clicks.
    planner.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&planner));
}

// Sets only kind and date; every other field keeps PlanEvent's default.
PlanEvent Event(PlanEventKind kind, CivilDate date)
{
    PlanEvent event;
    event.kind = kind;
    event.date = date;
    return event;
}

// A plan with every kind of event and every choice an event has, in the order norvane-cli lists
// its options (lump sums, extras, payment changes, renewals), with the options that make it.
struct EveryEventPlan
{
    // Two events of each kind, covering both states of each choice: the default effect and
    // LowerPayment, with and without an end date, by percent and to an amount, keeping the payment
    // and not.
    std::vector<PlanEvent> events;
    // Arguments without the "plan" subcommand; callers add it together with any file option.
    std::vector<std::string> cliArguments;
};

EveryEventPlan MakeEveryEventPlan()
{
    EveryEventPlan plan;
    PlanEvent lump = Event(PlanEventKind::LumpSum, {2027, 6, 1});
    lump.amount = Currency::fromWhole(10000);
    PlanEvent lowerLump = Event(PlanEventKind::LumpSum, {2028, 6, 1});
    lowerLump.amount = Currency::fromDouble(2500.5);
    lowerLump.effect = PrepaymentEffect::LowerPayment;
    PlanEvent extra = Event(PlanEventKind::ExtraEachPayment, {2026, 6, 1});
    extra.until = CivilDate{2030, 5, 31};
    extra.amount = Currency::fromWhole(150);
    PlanEvent lowerExtra = Event(PlanEventKind::ExtraEachPayment, {2031, 1, 1});
    lowerExtra.amount = Currency::fromDouble(75.25);
    lowerExtra.effect = PrepaymentEffect::LowerPayment;
    PlanEvent byPercent = Event(PlanEventKind::PaymentChange, {2029, 1, 1});
    byPercent.byPercent = true;
    byPercent.percent = Currency::fromWhole(5);
    PlanEvent toAmount = Event(PlanEventKind::PaymentChange, {2030, 1, 1});
    toAmount.amount = Currency::fromWhole(2000);
    PlanEvent keep = Event(PlanEventKind::Renewal, {2032, 3, 1});
    keep.rate = Currency::fromDouble(7.5);
    keep.keepPayment = true;
    PlanEvent renew = Event(PlanEventKind::Renewal, {2035, 3, 1});
    renew.rate = Currency::fromDouble(5.75);
    plan.events = {lump, lowerLump, extra, lowerExtra, byPercent, toAmount, keep, renew};
    // These match the screen entries in enterEveryEventPlan: "--months 5" is monthsList row 5,
    // "quarterly" compoundingList row 2, "semimonthly" frequencyList row 1 and "--days 362"
    // daysList row 4; the file test needs the two to stay in step, since it compares their files
    // byte for byte.
    plan.cliArguments = {"--principal",      "187654.32",
                         "--rate",           "6.25",
                         "--years",          "27",
                         "--months",         "5",
                         "--compounding",    "quarterly",
                         "--frequency",      "semimonthly",
                         "--days",           "362",
                         "--first-payment",  "2026-03-10",
                         "--lump",           "2027-06-01:10000",
                         "--lump",           "2028-06-01:2500.5:lower",
                         "--extra-each",     "2026-06-01:2030-05-31:150",
                         "--extra-each",     "2031-01-01::75.25:lower",
                         "--payment-change", "2029-01-01:+5%",
                         "--payment-change", "2030-01-01:2000",
                         "--renew",          "2032-03-01:7.5:keep-payment",
                         "--renew",          "2035-03-01:5.75"};
    return plan;
}

// Adds a temporary folder for plan files and tracks any extra planners or screens a test opens, so
// that they are deleted in teardown.
class PlannerFilesTest : public MortgagePlannerScreenTest
{
protected:
    void SetUp() override
    {
        MortgagePlannerScreenTest::SetUp();
        // Every file path in these tests lies in this folder, so it must exist.
        ASSERT_TRUE(folder.isValid());
    }

    void TearDown() override
    {
        // Extra windows are deleted before the fixture's screen; a pointer to a window already
        // gone is null, and deleting null does nothing.
        for (QPointer<QWidget>& other : others)
            delete other.data();
        MortgagePlannerScreenTest::TearDown();
    }

    MortgagePlannerScreen& freshPlanner()
    {
        // Built on the same services, so it shares the state and the scripted file answers with
        // the fixture's screen.
        auto* planner = new MortgagePlannerScreen(services);
        others.emplace_back(planner);
        planner->show();
        // Made active so that its key clicks and access keys reach it.
        QApplication::setActiveWindow(planner);
        EXPECT_TRUE(QTest::qWaitForWindowActive(planner));
        return *planner;
    }

    // The every-event plan typed into the fixture's planner.
    void enterEveryEventPlan()
    {
        // The same entries as the every-event command-line arguments.
        type(field("principalField"), "187654.32");
        type(field("rateField"), "6.25");
        type(field("yearsField"), "27");
        choose(list("monthsList"), 5);
        choose(list("compoundingList"), 2);
        choose(list("frequencyList"), 1);
        choose(list("daysList"), 4);
        FindControl<QDateEdit>(screen.data(), "firstPaymentField")->setDate(QDate(2026, 3, 10));
        // Events go in the order the command line lists them, so the screen's file and the command
        // line's file hold them in the same order.
        for (const PlanEvent& event : MakeEveryEventPlan().events)
            AddPlanEvent(*screen, event);
    }

    // Everything a planner shows: the entries, the events, every grid cell and the notes.
    static std::string Figures(MortgagePlannerScreen& planner)
    {
        // Joins the fields with '|', and separates the event rows and each grid with '\n', so two
        // planners that show the same things give equal strings.
        std::string text;
        for (const char* name : {"principalField", "rateField", "yearsField"})
            text += FindControl<QLineEdit>(&planner, name)->text().toStdString() + "|";
        for (const char* name : {"monthsList", "compoundingList", "frequencyList", "daysList"})
            text += FindControl<QComboBox>(&planner, name)->currentText().toStdString() + "|";
        // The date in ISO form, for example "2026-03-10".
        text += FindControl<QDateEdit>(&planner, "firstPaymentField")->date().toString(Qt::ISODate).toStdString();
        const QTableWidget* events = FindControl<QTableWidget>(&planner, "eventsTable");
        for (int row = 0; row < events->rowCount(); ++row) {
            text += "\n";
            for (int col = 0; col < events->columnCount(); ++col)
                text += events->item(row, col)->text().toStdString() + "|";
        }
        for (const char* name : {"resultsGrid", "stressGrid", "scheduleGrid"}) {
            text += "\n" + std::string(name) + ":";
            for (const auto& line : GridLines(FindControl<Grid>(&planner, name)))
                for (const std::string& cell : line)
                    text += cell + "|";
        }
        // The notes box is part of what a planner shows, so it is part of the comparison.
        text += "\n" + FindControl<QPlainTextEdit>(&planner, "notesBox")->toPlainText().toStdString();
        return text;
    }

    static QByteArray ReadAll(const QString& path)
    {
        QFile file(path);
        // A file that cannot be opened reads as empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void keys(MortgagePlannerScreen& planner, Qt::Key key, const QString& answer)
    {
        // Queues the path before the key, so the chooser the command opens takes it.
        files.answers.push_back(answer);
        planner.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&planner));
        // Sent to the window rather than to a field, as a shortcut.
        QTest::keyClick(&planner, key, Qt::ControlModifier);
    }

    QTemporaryDir folder;
    std::vector<QPointer<QWidget>> others;
};

TEST_F(PlannerFilesTest, APlanWithEveryEventOpensOnAFreshPlannerAsItWasSaved)
{
    // The plan is calculated so that its results, stress table and schedule are part of the
    // snapshot.
    enterEveryEventPlan();
    QTest::mouseClick(button("calculateButton"), Qt::LeftButton);
    ASSERT_TRUE(messages.asked.empty()) << messages.asked.front().text.toStdString();
    ASSERT_TRUE(screen->shownResult().has_value());
    // The every-event plan has two renewals, both in the result.
    ASSERT_EQ(screen->shownResult()->renewals.size(), 2u);
    const std::string before = Figures(*screen);
    // Kept so that the opened planner's request can be compared with it.
    const PlanRequest shown = *screen->currentRequest();

    // Ctrl+S; the chooser suggests the screen's name, and the title bar names the file.
    const QString path = folder.filePath(QStringLiteral("every event.norvane"));
    // Ctrl+S saves through the scripted chooser's answer.
    keys(*screen, Qt::Key_S, path);
    ASSERT_TRUE(QFile::exists(path));
    // The chooser's suggested file name is the screen's name with ".norvane".
    EXPECT_TRUE(files.asked.back().suggestedPath.endsWith(QStringLiteral("Mortgage Planner.norvane")));
    // The title bar reads the file name, then the screen's name.
    EXPECT_EQ(screen->windowTitle(), "every event.norvane - Mortgage Planner");
    EXPECT_TRUE(messages.asked.empty());
    // Saving changes nothing the planner shows.
    EXPECT_EQ(Figures(*screen), before) << "saving changes nothing on show";

    // Opened on a fresh planner whose entries and days list differ: the same entries, events,
    // grids and results, calculated at once, with Alt+O as a user finds it.
    state.rateFactor = RateFactor::Days365;
    // The shared rate factor becomes 365 days before the fresh planner is built, so that its days
    // list differs from the saved 362.
    ApplyRateFactor(state);
    MortgagePlannerScreen& again = freshPlanner();
    // The fresh planner must start different, or the equality after opening would prove nothing.
    ASSERT_NE(Figures(again), before);
    // The path the Open chooser returns.
    files.answers.push_back(path);
    FindControl<QLineEdit>(&again, "principalField")->setFocus(Qt::OtherFocusReason);
    // Alt+O with focus in the principal field, as a user would press it.
    QTest::keyClick(FindControl<QLineEdit>(&again, "principalField"), Qt::Key_O, Qt::AltModifier);
    // An access key clicks its button a moment later, as a button pressed by the mouse shows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return files.answers.empty() && again.shownResult().has_value(); }, 5000));
    // An opened plan brings no message.
    EXPECT_TRUE(messages.asked.empty()) << messages.asked.front().text.toStdString();
    ASSERT_TRUE(again.shownResult().has_value());
    // After opening, the fresh planner shows exactly what the saved one did, results included.
    EXPECT_EQ(Figures(again), before);
    EXPECT_EQ(again.windowTitle(), "every event.norvane - Mortgage Planner");
    // Compares whole requests as scenario text, so any field that differs shows up.
    const auto planText = [](const PlanRequest& request) {
        Scenario scenario;
        scenario.kind = ScenarioKind::Plan;
        scenario.plan = request;
        return ScenarioText(scenario);
    };
    EXPECT_EQ(planText(*again.currentRequest()), planText(shown));
    // Opening a file sets the planner's own days list, not the shared setting.
    EXPECT_EQ(state.rateFactor, RateFactor::Days365) << "the Personalize setting stays";
    // The calendar-year view of the opened plan is the saved plan's too.
    QTest::mouseClick(FindControl<QRadioButton>(&again, "calendarYearsOption"), Qt::LeftButton, {}, QPoint(6, 6));
    // The opened planner's calendar-year view matches the one built from the first screen's
    // result.
    EXPECT_EQ(GridLines(FindControl<Grid>(&again, "scheduleGrid")),
              PlanGridLines(*screen->shownResult(), PlanView::CalendarYears, "$"));

    // Saved again over the same file it keeps its bytes (and its title).
    const QByteArray bytes = ReadAll(path);
    // Saving the opened plan again over the same path writes the same bytes.
    keys(again, Qt::Key_S, path);
    EXPECT_EQ(ReadAll(path), bytes);
}

TEST_F(PlannerFilesTest, ThePlannersFileIsTheCommandLinesFile)
{
    // The file is saved before any Calculate, so it holds only what was entered.
    enterEveryEventPlan();
    // Saved before any Calculate: the entries and events shown.
    const QString path = folder.filePath(QStringLiteral("Elm Street.norvane"));
    files.answers.push_back(path);
    QTest::mouseClick(button("saveScenarioButton"), Qt::LeftButton);
    ASSERT_TRUE(QFile::exists(path));

    // The command line writes its file under the same name in a subfolder, so that the two files
    // can be compared.
    QDir(folder.path()).mkdir(QStringLiteral("cli"));
    std::vector<std::string> args = {"plan", "--save-scenario",
                                     folder.filePath(QStringLiteral("cli/Elm Street.norvane")).toStdString()};
    for (const std::string& argument : MakeEveryEventPlan().cliArguments)
        args.push_back(argument);
    const CliRun cli = RunCli(args);
    ASSERT_EQ(cli.status, 0) << cli.err;
    // The screen's file must not be empty, or an empty command-line file would compare equal.
    const QByteArray saved = ReadAll(path);
    EXPECT_FALSE(saved.isEmpty());
    // Byte for byte, the screen's file and the command line's file are the same.
    EXPECT_EQ(ReadAll(folder.filePath(QStringLiteral("cli/Elm Street.norvane"))).toStdString(), saved.toStdString());
    // And the command line reads the screen's file as the plan the screen calculates.
    QTest::mouseClick(button("calculateButton"), Qt::LeftButton);
    // The screen is calculated now so that its result can be compared with the command line
    // reading the screen's file.
    ASSERT_TRUE(screen->shownResult().has_value());
    // Reading the screen's file, the command line produces the screen's own CSV.
    const CliRun fromFile = RunCli({"plan", "--scenario", path.toStdString(), "--format", "csv"});
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    EXPECT_EQ(fromFile.out, CsvFromRows(PlanCsvRows(*screen->shownResult(), PlanView::AllPayments, "$")));
}

// A file's amounts finer than a cent are shown with four decimals and calculated as they are, so
// the plan opened is the plan saved; typing the amount again goes back to two decimals.
TEST_F(PlannerFilesTest, AmountsFinerThanACentOpenAndSaveExactly)
{
    QDir(folder.path()).mkdir(QStringLiteral("cli"));
    const QString written = folder.filePath(QStringLiteral("cli/fine.norvane"));
    // The principal and renewal rate carry four decimals, finer than a cent.
    const CliRun cli =
        RunCli({"plan", "--principal", "187654.3251", "--rate", "7.125", "--years", "20", "--first-payment",
                "2026-05-15", "--renew", "2030-05-15:6.0625", "--save-scenario", written.toStdString()});
    ASSERT_EQ(cli.status, 0) << cli.err;
    files.answers.push_back(written);
    // Open takes the command line's file from the queued answer and calculates at once.
    QTest::mouseClick(button("openScenarioButton"), Qt::LeftButton);
    EXPECT_TRUE(messages.asked.empty()) << messages.asked.front().text.toStdString();
    // Four decimals are shown where two would lose the amount.
    EXPECT_EQ(field("principalField")->text().trimmed(), "$187,654.3251");
    EXPECT_EQ(field("rateField")->text().trimmed(), "7.1250%");
    ASSERT_TRUE(screen->shownResult().has_value());
    // The request holds the amounts exactly, 187654.3251 and 7.125.
    EXPECT_EQ(screen->shownRequest().principal, Currency::fromDouble(187654.3251));
    EXPECT_EQ(screen->shownRequest().annualRate, Currency::fromDouble(7.125));

    const QString path = folder.filePath(QStringLiteral("fine.norvane"));
    files.answers.push_back(path);
    QTest::mouseClick(button("saveScenarioButton"), Qt::LeftButton);
    // Saving the opened plan writes the bytes the command line wrote.
    EXPECT_EQ(ReadAll(path).toStdString(), ReadAll(written).toStdString());

    type(field("principalField"), "1000.5");
    // A retyped principal goes back to two decimals: "1000.5" shows as "$1,000.50".
    EXPECT_EQ(field("principalField")->text().trimmed(), "$1,000.50");
    type(field("rateField"), "7.125");
    // And a retyped rate is read to two decimals: 7.125 shows as 7.13%.
    EXPECT_EQ(field("rateField")->text().trimmed(), "7.13%");
}

TEST_F(PlannerFilesTest, BadFilesAreRefusedByNameAndChangeNothing)
{
    enterWalkThroughPlan();
    QTest::mouseClick(button("calculateButton"), Qt::LeftButton);
    ASSERT_TRUE(screen->shownResult().has_value());
    // The snapshot the failed opens must leave as it was.
    const std::string before = Figures(*screen);
    const QString title = screen->windowTitle();

    // Writes `bytes` to a file in the folder and returns its path; the file is closed when the
    // lambda returns, before any open reads it.
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    // A template plan; each case copies it and replaces FIRST with its own first-payment value.
    const QByteArray plan = R"({"format": "norvane-scenario", "version": 1, "kind": "plan", "title": "",
        "plan": {"principal": "1000", "annualRate": "5", "years": 5, "months": 0, "compounding": "monthly",
        "frequency": "monthly", "rateFactor": "365", "firstPayment": "FIRST", "events": []}})";
    // Each case pairs a file with the exact message it must produce.
    const struct
    {
        QString path;
        QString message;
    } cases[] = {
        {write("text.norvane", "not json"), "text.norvane: the file is not JSON (a fault at byte 2)"},
        {write("table.norvane", R"({"format": "norvane-scenario", "version": 1, "kind": "table", "title": "",
            "loan": {"principal": "1", "annualRate": "5", "years": 5, "compounding": "monthly", "frequency": "monthly",
            "rateFactor": "365", "view": "all", "additionalPayments": []}})"),
         "table.norvane holds a table; open it with the Mortgage Tables screen."},
        {write("old.norvane", QByteArray(plan).replace("FIRST", "1850-01-01")),
         "old.norvane: plan: \"firstPayment\" is 1850-01-01; it must be 1900-01-01 to 9999-12-31"},
        {write("day.norvane", QByteArray(plan).replace("FIRST", "2026-02-30")),
         "day.norvane: plan: \"firstPayment\" is \"2026-02-30\", not a date \"YYYY-MM-DD\" that exists"},
        {folder.filePath("missing.norvane"), "missing.norvane: the file cannot be opened (No such file or directory)"},
    };
    // Each bad file brings exactly one message, titled with the screen's name, and leaves the
    // window title alone.
    for (const auto& c : cases) {
        // The message count before the open, so that only this open's message is counted.
        const std::size_t told = messages.asked.size();
        files.answers.push_back(c.path);
        QTest::mouseClick(button("openScenarioButton"), Qt::LeftButton);
        ASSERT_EQ(messages.asked.size(), told + 1) << c.path.toStdString();
        EXPECT_EQ(messages.asked.back().text, c.message);
        EXPECT_EQ(messages.asked.back().title, "Mortgage Planner");
        EXPECT_EQ(screen->windowTitle(), title);
    }
    // Nothing shown changed, and all five events are still there.
    EXPECT_EQ(Figures(*screen), before);
    EXPECT_EQ(screen->events().size(), 5u);

    // A plan the file cannot hold is not saved, and says why.
    type(field("yearsField"), "45");
    const QString path = folder.filePath(QStringLiteral("long.norvane"));
    files.answers.push_back(path);
    QTest::mouseClick(button("saveScenarioButton"), Qt::LeftButton);
    // A 45-year plan is outside the file's 0-to-40 range, so the save is refused, with the reason
    // named.
    EXPECT_EQ(messages.asked.back().text,
              "long.norvane: plan: \"years\" is 45; it must be 0 to 40 (nothing was saved)");
    // A refused save creates no file.
    EXPECT_FALSE(QFile::exists(path));

    // Mortgage Tables sends a plan file here.
    const QString good = write("good.norvane", QByteArray(plan).replace("FIRST", "2026-01-01"));
    // Tracked in `others` so that teardown deletes it.
    auto* tables = new MortgageTablesScreen(services);
    others.emplace_back(tables);
    tables->show();
    files.answers.push_back(good);
    // The Mortgage Tables screen refuses a plan file and names the planner.
    QTest::mouseClick(FindControl<QPushButton>(tables, "openScenarioButton"), Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_EQ(messages.asked.back().text, "good.norvane holds a plan; open it with the Mortgage Planner screen.");
}

TEST_F(PlannerFilesTest, TheMenuAndTheCommandLineOpenAPlanOnThePlanner)
{
    enterEveryEventPlan();
    QTest::mouseClick(button("calculateButton"), Qt::LeftButton);
    ASSERT_TRUE(screen->shownResult().has_value());
    // The snapshot each opened planner must match.
    const std::string before = Figures(*screen);
    const QString path = folder.filePath(QStringLiteral("menu.norvane"));
    files.answers.push_back(path);
    // Saves through the screen's button, the path taken from the queued chooser answer.
    QTest::mouseClick(button("saveScenarioButton"), Qt::LeftButton);
    ASSERT_TRUE(QFile::exists(path));

    // Finds a visible planner that is neither the fixture's screen nor one already in `others`;
    // each planner found is added to `others` straight away, so the next call finds only a new
    // one.
    const auto landed = [&]() -> MortgagePlannerScreen* {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* planner = qobject_cast<MortgagePlannerScreen*>(top);
                planner && planner != screen.data() && planner->isVisible() &&
                std::none_of(others.begin(), others.end(), [&](const QPointer<QWidget>& o) { return o == planner; }))
                return planner;
        return nullptr;
    };

    // The main menu's "Open Saved File...".
    MainMenu menu(services, ShellConfig{});
    // The menu is never shown; its open command still opens the planner.
    ConnectCalculationScreens(menu, services);
    // The path the menu's chooser returns.
    files.answers.push_back(path);
    QTest::mouseClick(FindControl<QPushButton>(&menu, "openSavedFileButton"), Qt::LeftButton);
    // The planner the menu opened.
    MortgagePlannerScreen* fromMenu = landed();
    ASSERT_NE(fromMenu, nullptr);
    others.emplace_back(fromMenu);
    EXPECT_EQ(fromMenu->windowTitle(), "menu.norvane - Mortgage Planner");
    EXPECT_EQ(Figures(*fromMenu), before);

    // `norvane FILE`: a name relative to the current folder.
    const QString current = QDir::currentPath();
    // The current folder is changed so that the bare file name resolves inside the temporary
    // folder.
    QDir::setCurrent(folder.path());
    const bool opened = OpenSavedFile(menu, services, QStringLiteral("menu.norvane"));
    // Restored before any assertion can end the test, so later tests start from the usual folder.
    QDir::setCurrent(current);
    ASSERT_TRUE(opened);
    MortgagePlannerScreen* fromLine = landed();
    ASSERT_NE(fromLine, nullptr);
    // Tracked so that teardown deletes it.
    others.emplace_back(fromLine);
    EXPECT_EQ(fromLine->windowTitle(), "menu.norvane - Mortgage Planner");
    EXPECT_EQ(Figures(*fromLine), before);
    EXPECT_TRUE(messages.asked.empty()) << messages.asked.front().text.toStdString();
}

// The two commands sit in the left-hand column under Work Backwards: the window keeps its size,
// no control moves, and no access key is taken twice.
TEST_F(PlannerFilesTest, SaveAndOpenSitUnderWorkBackwardsWithKeysOfTheirOwn)
{
    // Adding the two commands leaves the window's size as it was.
    EXPECT_EQ(screen->size(), TwipsRect(60, 345, 14400, 10200).size());
    EXPECT_EQ(button("workBackwardsButton")->geometry(), TwipsRect(120, 7035, 1680, 330));
    // The two new commands follow Work Backwards down the column at the same 450-twip step: 7035 +
    // 450 = 7485 and 7485 + 450 = 7935.
    const struct
    {
        const char* name;
        const char* caption;
        QRect place;
    } added[] = {
        {"saveScenarioButton", "Sa&ve...", TwipsRect(120, 7485, 1680, 330)},
        {"openScenarioButton", "&Open...", TwipsRect(120, 7935, 1680, 330)},
    };
    for (const auto& c : added) {
        QPushButton* command = button(c.name);
        EXPECT_EQ(command->text(), QString::fromLatin1(c.caption));
        EXPECT_EQ(command->geometry(), c.place);
        EXPECT_TRUE(command->isVisible());
        // Neither new command overlaps any visible direct child.
        for (QWidget* other : screen->findChildren<QWidget*>()) {
            if (other == command || other->parent() != screen.data() || !other->isVisible())
                continue;
            EXPECT_FALSE(other->geometry().intersects(command->geometry())) << other->objectName().toStdString();
        }
    }
    // The lower command still lies inside the window.
    EXPECT_TRUE(screen->rect().contains(button("openScenarioButton")->geometry()));
    QList<QKeySequence> keys;
    // Takes every button kind that has a caption, radio buttons and check boxes among them.
    for (QAbstractButton* command : screen->findChildren<QAbstractButton*>())
        if (command->parent() == screen.data() && command->text().contains('&'))
            keys.append(QKeySequence::mnemonic(command->text()));
    for (int i = 0; i < keys.size(); ++i)
        for (int j = i + 1; j < keys.size(); ++j)
            EXPECT_NE(keys[i], keys[j]) << keys[i].toString().toStdString();
    // Tab goes from Work Backwards to Save, Open and on to the events.
    button("workBackwardsButton")->setFocus(Qt::OtherFocusReason);
    // Each Tab from the current focus must reach the next control of the list, in this order.
    for (QWidget* next :
         std::initializer_list<QWidget*>{button("saveScenarioButton"), button("openScenarioButton"), eventsTable()}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
}

} // namespace
