// The command line and the screens agree: for the same entries, norvane-cli prints exactly the
// report the screen's " To &Printer" records (standard font, 59 lines a page), and its CSV reads
// back to the numbers the grids show and to the file the grids' "Save as CSV..." writes.

#include "screens/comparisons_screen.h"
#include "screens/mortgage_tables_screen.h"

#include "cli/cli_test_support.h"
#include "core/format.h"
#include "core/mortgage_table.h"
#include "core/rates.h"
#include "core/shared_state.h"
#include "platform/file_dialogs.h"
#include "platform/grid.h"
#include "platform/launcher.h"
#include "platform/message_boxes.h"
#include "screens/additional_payments_dialog.h"
#include "test_support/scripted_file_dialogs.h"
#include "test_support/scripted_launcher.h"
#include "test_support/scripted_message_boxes.h"
#include "test_support/text_recorder_printer.h"
#include "widget_lookup.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Items exactly as the compounding list shows them, leading blanks included, because choose()
// matches them with findText; CompoundNames holds the command-line names in the same order, and
// Loan::compound indexes both.
const char* const CompoundTexts[] = {"      Monthly", "    Bimonthly", "    Quarterly", "   Semiannual",
                                     "       Annual"};
const char* const CompoundNames[] = {"monthly", "bimonthly", "quarterly", "semiannual", "annual"};
// Parallel to FrequencyNames by index: "2 Weeks" pairs with "biweekly" and "1 Week" with "weekly",
// so both lists must keep the same order.
const char* const FrequencyTexts[] = {"      Monthly", "  Semimonthly",  "      2 Weeks",
                                      "      1 Week",  " Biweekly(Acc)", "   Weekly(Acc)"};
const char* const FrequencyNames[] = {"monthly", "semimonthly", "biweekly", "weekly", "biweekly-acc", "weekly-acc"};
// Indexed by the value chooseDays() casts to RateFactor, so index 1 is "365" and index 6 is "360";
// this order must follow the order of the enum.
const char* const DaysNames[] = {"365.25", "365", "364", "363", "362", "361", "360"};

using Extras = std::vector<std::pair<int, const char*>>;

// Each string is typed into the screen and also passed verbatim to the command line, so both sides
// start from the same text.
struct Loan
{
    const char* principal;
    const char* rate;
    const char* years;
    int compound;  // index into the compounding list
    int frequency; // index into the frequency list
};

// The report lines of the printer's last job as the command line prints them: one line a report
// line, a form feed on a line of its own between pages.
std::string RecordedReport(const TextRecorderPrinter& printer)
{
    // Precondition: the printer has at least one job, since back() is read without a check;
    // printed() only calls this after a new job has appeared.
    std::string text;
    bool first = true;
    const auto& pages = printer.jobs().back().pages;
    // Two pages ["a","b"] and ["c"] give "a\nb\n\f\nc\n": no newline before the first line, "\n\f"
    // before each later page, and a final "\n".
    for (std::size_t p = 0; p < pages.size(); ++p) {
        if (p > 0) {
            text += "\n\f";
        }
        for (const std::string& line : pages[p].lines) {
            if (!first || p > 0)
                text += '\n';
            text += line;
            first = false;
        }
    }
    return text + "\n";
}

// A shown amount, rate or count as a number: the symbol, blanks, separators and marks go.
double ShownNumber(const QString& shown, bool* ok)
{
    // For example "$1,234.50*" becomes "1234.50" and then 1234.5; ok is false when what remains is
    // not a number.
    QString text = shown;
    for (const char* mark : {"$", ",", " ", "*", "%"})
        text.remove(QLatin1String(mark));
    return text.toDouble(ok);
}

// A CSV field holds the number the grid shows (or both are empty).
void ExpectSameNumber(const QString& shown, const std::string& field, const std::string& where)
{
    // A blank grid cell must correspond to an empty CSV field.
    if (shown.trimmed().isEmpty()) {
        EXPECT_EQ(field, "") << where;
        return;
    }
    bool ok = false;
    const double number = ShownNumber(shown, &ok);
    // Text that is not a number, such as a label, must appear as the same trimmed text.
    if (!ok) {
        EXPECT_EQ(field, shown.trimmed().toStdString()) << where;
        return;
    }
    ASSERT_FALSE(field.empty()) << where;
    std::size_t used = 0;
    // The doubles must be exactly equal, so the CSV has to carry the same rounded digits the grid
    // shows, not a more precise value.
    EXPECT_EQ(std::stod(field, &used), number) << where << ": shown " << shown.toStdString();
    // Every character of the field must be used by stod, so a trailing symbol such as "%" fails
    // here.
    EXPECT_EQ(used, field.size()) << where << ": " << field;
}

// Matched on the exact item text; returns nullptr when the menu has no such item.
QAction* SaveAsCsvAction(QMenu& menu)
{
    for (QAction* action : menu.actions())
        if (action->text() == QStringLiteral("Save as CSV..."))
            return action;
    return nullptr;
}

class CliAgreementTest : public ::testing::Test
{
protected:
    // An ASSERT failing in SetUp stops the test before its body runs.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        InitialiseRateFactor(state);
        state.CurrencySymbol = "$";
        state.LinesPerPage = 59;
        // services is built from the other members at construction; only the file dialogs are
        // attached here.
        services.files = &files;
    }

    void TearDown() override
    {
        // A screen already destroyed leaves a null QPointer, and deleting null does nothing.
        for (QPointer<QWidget>& screen : screens)
            delete screen.data();
    }

    // The rate factor as the Personalize screen leaves it.
    void chooseDays(int days)
    {
        // The index into DaysNames is used as the RateFactor value, then applied to the state.
        state.rateFactor = static_cast<RateFactor>(days);
        ApplyRateFactor(state);
    }

    template <typename Screen>
    Screen& open()
    {
        // Every screen is kept in screens, so a test may open several and TearDown still deletes
        // them all.
        auto* screen = new Screen(services);
        screens.emplace_back(screen);
        screen->show();
        QApplication::setActiveWindow(screen);
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen));
        return *screen;
    }

    void type(QWidget* field, const char* keys)
    {
        // Typed text ends with Tab, so focus moves on just as when a user leaves the field.
        field->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(field, QString::fromLatin1(keys));
        QTest::keyClick(field, Qt::Key_Tab);
    }

    void choose(QComboBox* list, const char* item)
    {
        const int index = list->findText(QString::fromLatin1(item));
        // An ASSERT here returns only from this helper; the calling test carries on with the list
        // unchanged.
        ASSERT_GE(index, 0) << item;
        list->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt emits only for a user's choice, so it
        // is emitted here so that the screen reacts as it does to a user.
        emit list->activated(index);
    }

    // The loan into the entry fields as a user types and chooses it.
    void enter(QWidget& screen, const Loan& loan)
    {
        // The fields are filled in a user's order: principal, rate, term, then the two lists.
        type(FindControl<QLineEdit>(&screen, "principalField"), loan.principal);
        type(FindControl<QComboBox>(&screen, "rateList"), loan.rate);
        type(FindControl<QComboBox>(&screen, "termList"), loan.years);
        choose(FindControl<QComboBox>(&screen, "compoundingList"), CompoundTexts[loan.compound]);
        choose(FindControl<QComboBox>(&screen, "frequencyList"), FrequencyTexts[loan.frequency]);
    }

    // The Entry Form: the years and amounts typed in, then OK (or Cancel when there are none).
    void useEntryForm(QWidget& screen, const Extras& extras)
    {
        // The button below opens a modal form whose event loop blocks the click, so the form is
        // driven from a zero-delay timer that runs inside that loop; ran shows whether that code
        // reached its end.
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<AdditionalPaymentsDialog*>(QApplication::activeModalWidget());
            // An ASSERT inside the lambda returns only from the lambda, which leaves ran false and
            // fails the EXPECT below.
            ASSERT_NE(form, nullptr);
            form->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(form));
            ran = true;
            // For example {1, "10000"} types 1 and Return into the year field, then 10000 and
            // Return into the amount field.
            for (const auto& [year, amount] : extras) {
                auto* yearField = FindControl<QLineEdit>(form, "yearField");
                auto* amountField = FindControl<QLineEdit>(form, "amountField");
                QTest::keyClicks(yearField, QString::number(year));
                QTest::keyClick(yearField, Qt::Key_Return);
                QTest::keyClicks(amountField, QString::fromLatin1(amount));
                QTest::keyClick(amountField, Qt::Key_Return);
            }
            QTest::mouseClick(FindControl<QPushButton>(form, extras.empty() ? "cancelButton" : "okButton"),
                              Qt::LeftButton);
            // If the form is still open after the click, it is rejected so the modal loop ends and
            // the test cannot hang.
            if (form->isVisible())
                form->reject();
        });
        QTest::mouseClick(FindControl<QPushButton>(&screen, "additionalPaymentsButton"), Qt::LeftButton);
        EXPECT_TRUE(ran);
        // The screen is activated again after the form closes, so later key and mouse input
        // reaches it.
        screen.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&screen));
    }

    // " To &Printer", answered Yes, as the command line's text.
    std::string printed(QWidget& screen)
    {
        // Exactly one new print job is expected from the click.
        const std::size_t jobs = printer.jobs().size();
        QTest::mouseClick(FindControl<QPushButton>(&screen, "printButton"), Qt::LeftButton);
        EXPECT_EQ(printer.jobs().size(), jobs + 1);
        // If no job was added, an empty string is returned instead of the text of an earlier job.
        return printer.jobs().size() > jobs ? RecordedReport(printer) : std::string();
    }

    // "Save as CSV..." from a grid's context menu into `name`, read back as CSV.
    std::vector<std::vector<std::string>> savedCsv(Grid& grid, const QString& name)
    {
        // The path is queued as the scripted file dialog's answer, so the save writes into the
        // temporary folder.
        const QString path = folder.filePath(name);
        files.answers.push_back(path);
        // The menu has no parent, so the unique_ptr owns it and deletes it on return.
        std::unique_ptr<QMenu> menu(grid.makeContextMenu(nullptr));
        QAction* save = SaveAsCsvAction(*menu);
        if (save == nullptr || !save->isEnabled()) {
            ADD_FAILURE() << "no Save as CSV... to use";
            return {};
        }
        save->trigger();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "not saved: " << path.toStdString();
            return {};
        }
        // The saved file is read back as text and split into records, the same way the command
        // line's CSV output is.
        return ReadCsv(file.readAll().toStdString());
    }

    // QTemporaryDir removes the folder and the saved files when the fixture is destroyed.
    QTemporaryDir folder;
    SharedState state;
    ScriptedMessageBoxes messages;
    ScriptedFileDialogs files;
    TextRecorderPrinter printer;
    ScriptedLauncher launcher;
    // Declared after every member it refers to, so each of them is constructed before this
    // initialiser runs.
    Services services{state, messages, printer, launcher};
    std::vector<QPointer<QWidget>> screens;
};

// days indexes DaysNames; allPayments picks the all-payments view over the annual totals.
struct TableCase
{
    const char* name;
    Loan loan;
    int days;
    bool allPayments;
    Extras extras;
};

// Every compounding and frequency, both views, additional payments, rate factors other than 365.
const TableCase TableCases[] = {
    {"monthly monthly annual", {"100000", "10", "25", 0, 0}, 1, false, {}},
    {"bimonthly semimonthly all extras", {"150000", "7.25", "20", 1, 1}, 1, true, {{1, "10000"}, {4, "2500.50"}}},
    {"quarterly 2 weeks 360 days", {"80000", "6.5", "30", 2, 2}, 6, false, {}},
    {"semiannual 1 week 364 days all", {"250000", "5.75", "25", 3, 3}, 2, true, {{2, "5000"}}},
    {"annual biweekly acc 365.25 days", {"100000", "10", "25", 4, 4}, 0, false, {{3, "5000"}, {5, "5000"}}},
    {"monthly weekly acc 361 days all", {"320000.50", "4.125", "15", 0, 5}, 5, true, {{10, "20000"}}},
};

} // namespace

TEST_F(CliAgreementTest, TableReportAndCsvAgreeWithTheMortgageTablesScreen)
{
    for (const TableCase& c : TableCases) {
        SCOPED_TRACE(c.name);
        // The rate factor is set before the screen opens, so the screen is built on that factor.
        chooseDays(c.days);
        auto& screen = open<MortgageTablesScreen>();
        enter(screen, c.loan);
        if (!c.extras.empty())
            useEntryForm(screen, c.extras);
        auto* view = FindControl<QRadioButton>(&screen, c.allPayments ? "allPaymentsOption" : "annualTotalsOption");
        view->setChecked(true);
        QTest::mouseClick(FindControl<QPushButton>(&screen, "calculateButton"), Qt::LeftButton);
        // The streamed front() is evaluated only when the assertion fails, which is when asked is
        // not empty.
        ASSERT_TRUE(messages.asked.empty()) << messages.asked.front().text.toStdString();
        ASSERT_GT(state.ResultCount, 0);

        std::vector<std::string> args = {"table",
                                         "--principal",
                                         c.loan.principal,
                                         "--rate",
                                         c.loan.rate,
                                         "--years",
                                         c.loan.years,
                                         "--compounding",
                                         CompoundNames[c.loan.compound],
                                         "--frequency",
                                         FrequencyNames[c.loan.frequency],
                                         "--days",
                                         DaysNames[c.days],
                                         "--view",
                                         c.allPayments ? "all" : "annual"};
        // Each extra becomes one option, for example {1, "10000"} gives --extra 1:10000.
        for (const auto& [year, amount] : c.extras)
            args.insert(args.end(), {"--extra", std::to_string(year) + ":" + amount});

        // The report, line for line.
        const std::string report = printed(screen);
        // The printing question asked by printed() is cleared, so later checks see only new
        // messages.
        messages.asked.clear();
        CliRun run = RunCli(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, report);
        if (c.allPayments) {
            // Each all-payments case must span more than one page, which shows up as the page
            // break RecordedReport writes.
            EXPECT_NE(run.out.find("\n\f\n"), std::string::npos);
        }

        // The CSV: the numbers of the grid, row for row, then the seven result boxes.
        args.insert(args.end(), {"--format", "csv"});
        // Layout expected: a header record, one record per grid row, the totals, one record per
        // listed payment, then seven result boxes; so at least rows + 9 records.
        run = RunCli(args);
        ASSERT_EQ(run.status, 0) << run.err;
        const auto records = ReadCsv(run.out);
        const Grid& grid = *FindControl<Grid>(&screen, "scheduleGrid");
        const int rows = screen.shownCalculation()->result.lastRow;
        // In the all-payments view the first grid column holds two space-separated values and in
        // the annual view one; each is its own CSV field, so a record has amountsFrom + 5 fields.
        const std::size_t amountsFrom = c.allPayments ? 2 : 1;
        ASSERT_GE(records.size(), static_cast<std::size_t>(rows) + 9);
        for (int r = 1; r <= rows; ++r) {
            const auto& record = records[static_cast<std::size_t>(r)];
            ASSERT_EQ(record.size(), amountsFrom + 5) << "row " << r;
            const QStringList numbers = grid.text(r, 0).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            ASSERT_EQ(numbers.size(), static_cast<qsizetype>(amountsFrom)) << "row " << r;
            for (std::size_t i = 0; i < amountsFrom; ++i)
                EXPECT_EQ(record[i], numbers[static_cast<qsizetype>(i)].toStdString()) << "row " << r;
            // Grid column col maps to field amountsFrom + col - 1; with amountsFrom 2, column 1 is
            // field 2 and column 5 is field 6.
            for (int col = 1; col < 6; ++col)
                ExpectSameNumber(grid.text(r, col), record[amountsFrom + static_cast<std::size_t>(col) - 1],
                                 "row " + std::to_string(r) + " column " + std::to_string(col));
        }
        // The CSV totals follow the last row directly, while the grid puts them at rows + 2.
        const auto& totals = records[static_cast<std::size_t>(rows) + 1];
        ASSERT_EQ(totals.size(), amountsFrom + 5);
        EXPECT_EQ(totals[0], "Total:");
        EXPECT_EQ(grid.text(rows + 2, 0), QStringLiteral("Total:"));
        for (int col = 1; col < 6; ++col)
            ExpectSameNumber(grid.text(rows + 2, col), totals[amountsFrom + static_cast<std::size_t>(col) - 1],
                             "totals column " + std::to_string(col));
        // The listed additional payments: year and amount as the list below the totals shows them.
        std::size_t next = static_cast<std::size_t>(rows) + 2;
        // The grid lists the payments from row rows + 6 until the first blank cell in column 0; in
        // the CSV they start at rows + 2, each as label, year and amount.
        for (int r = rows + 6; !grid.text(r, 0).trimmed().isEmpty(); ++r, ++next) {
            ASSERT_LT(next, records.size());
            ASSERT_EQ(records[next].size(), 3u);
            EXPECT_EQ(records[next][0], "Additional Payment");
            ExpectSameNumber(grid.text(r, 0), records[next][1], "listed year");
            ExpectSameNumber(grid.text(r, 2), records[next][2], "listed amount");
        }
        // After the listed payments, exactly the seven result-box records must remain.
        ASSERT_EQ(records.size(), next + 7);
        const char* const boxes[] = {
            "daysValue",    "periodicRateValue", "paymentsPerYearValue", "yearsToFinalPaymentValue",
            "paymentValue", "totalPaidValue",    "interestSavingsValue"};
        // Each box record has two fields, and the second must match the number the box shows.
        for (std::size_t i = 0; i < 7; ++i) {
            ASSERT_EQ(records[next + i].size(), 2u);
            ExpectSameNumber(FindControl<QLabel>(&screen, boxes[i])->text(), records[next + i][1], boxes[i]);
        }

        // The screen's own "Save as CSV..." writes the same table (without the result block).
        const auto saved = savedCsv(*FindControl<Grid>(&screen, "scheduleGrid"), QStringLiteral("table.csv"));
        // The grid's own save must equal the command line's CSV without its last seven records.
        EXPECT_EQ(saved, std::vector<std::vector<std::string>>(records.begin(), records.end() - 7));
        EXPECT_TRUE(messages.asked.empty());

        screen.close();
        // The closed screen's deferred deletion runs before the next case opens a new screen.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(CliAgreementTest, TwelveRowComparisonAgreesWithTheComparisonsScreen)
{
    // One comparison row: the loan typed in, the extra= value the command line needs for the
    // payments in force on that row, and what the Entry Form gets before it.
    struct Variant
    {
        Loan loan;
        const char* extras; // the CLI's extra= value for the payments in force, or ""
        Extras entered;     // typed into the Entry Form before this row (none: the form is not used)
        bool cancelForm = false;
    };
    // Rows 8 and 9 reuse the payments entered for row 7 without opening the form, and row 10 opens
    // it and cancels with nothing typed; its command-line row has no extra=, so the test expects
    // that to leave that row without the payments.
    const Variant variants[] = {
        {{"100000", "10", "25", 0, 0}, "", {}},
        {{"100000", "10", "25", 1, 1}, "", {}},
        {{"100000", "10", "25", 2, 2}, "", {}},
        {{"100000", "10", "25", 3, 3}, "", {}},
        {{"100000", "10", "25", 4, 4}, "", {}},
        {{"100000", "10", "25", 0, 5}, "", {}},
        {{"250000", "6.75", "30", 3, 0}, "1:10000;3:2500.5", {{1, "10000"}, {3, "2500.50"}}},
        {{"250000", "6.75", "30", 3, 4}, "1:10000;3:2500.5", {}},
        {{"180000.5", "5.125", "20", 1, 2}, "1:10000;3:2500.5", {}},
        {{"180000.5", "5.125", "20", 1, 2}, "", {}, true},
        {{"75000", "12", "10", 2, 3}, "", {}},
        {{"500000", "3.5", "40", 4, 5}, "", {}},
    };
    // Index 6 is 360 days, matching the days=360 written into every command-line row.
    chooseDays(6); // 360 days
    auto& screen = open<ComparisonsScreen>();
    std::vector<std::string> args = {"compare"};
    for (const Variant& v : variants) {
        enter(screen, v.loan);
        if (!v.entered.empty() || v.cancelForm)
            useEntryForm(screen, v.entered);
        QTest::mouseClick(FindControl<QPushButton>(&screen, "calculateButton"), Qt::LeftButton);
        ASSERT_TRUE(messages.asked.empty()) << messages.asked.front().text.toStdString();
        // For example the first row gives
        // "principal=100000,rate=10,years=25,compounding=monthly,frequency=monthly,days=360".
        std::string row = std::string("principal=") + v.loan.principal + ",rate=" + v.loan.rate +
                          ",years=" + v.loan.years + ",compounding=" + CompoundNames[v.loan.compound] +
                          ",frequency=" + FrequencyNames[v.loan.frequency] + ",days=360";
        if (*v.extras != '\0')
            row += std::string(",extra=") + v.extras;
        args.insert(args.end(), {"--row", row});
    }
    // Each Calculate adds one row, so twelve rows must now be compared on the screen.
    ASSERT_EQ(screen.comparisonState().RowsCompared, 12);

    const std::string report = printed(screen);
    messages.asked.clear();
    CliRun run = RunCli(args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, report);

    args.insert(args.end(), {"--format", "csv"});
    run = RunCli(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto records = ReadCsv(run.out);
    const Grid& grid = *FindControl<Grid>(&screen, "comparisonGrid");
    // A header record plus twelve rows gives at least 13 records.
    ASSERT_GE(records.size(), 13u);
    for (int r = 1; r <= 12; ++r) {
        const auto& record = records[static_cast<std::size_t>(r)];
        // Eleven fields: three from grid column 0, then period, retired, the retired flag, and
        // columns 3 to 7.
        ASSERT_EQ(record.size(), 11u);
        const QStringList first = grid.text(r, 0).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ASSERT_EQ(first.size(), 3);
        // The first value is compared as an integer, so padding in the grid does not matter.
        EXPECT_EQ(std::stoi(record[0]), first[0].toInt());
        EXPECT_EQ(record[1], first[1].toStdString());
        EXPECT_EQ(record[2], first[2].toStdString());
        ExpectSameNumber(grid.text(r, 1), record[3], "period");
        ExpectSameNumber(grid.text(r, 2), record[4], "retired");
        // The flag is "1" when the grid marks the retired cell with a leading '*'; ShownNumber
        // drops that mark when the number itself is compared.
        EXPECT_EQ(record[5], grid.text(r, 2).trimmed().startsWith(QLatin1Char('*')) ? "1" : "0");
        // Grid column col maps to field col + 3, so columns 3 to 7 fill fields 6 to 10.
        for (int col = 3; col < 8; ++col)
            ExpectSameNumber(grid.text(r, col), record[static_cast<std::size_t>(col) + 3],
                             "row " + std::to_string(r) + " column " + std::to_string(col));
    }
    // Rows 7 to 9 applied the two payments.
    ASSERT_EQ(records.size(), 13u + 6u);
    // Rows 7 to 9 each applied two payments, giving the six records after the thirteenth.
    for (std::size_t i = 13; i < records.size(); ++i)
        EXPECT_EQ(records[i][0], "Additional Payment");

    // Both grids save the same comparison the command line writes.
    for (const char* name : {"comparisonGrid", "appliedPaymentsGrid"}) {
        SCOPED_TRACE(name);
        // Both grids must save the whole command-line CSV, the payment records included.
        EXPECT_EQ(savedCsv(*FindControl<Grid>(&screen, name), QString::fromLatin1(name) + QStringLiteral(".csv")),
                  records);
    }
    EXPECT_TRUE(messages.asked.empty());
    // The last part of the suggested path must begin with these 20 characters.
    EXPECT_EQ(files.asked.back().suggestedPath.section(QLatin1Char('/'), -1).left(20),
              QStringLiteral("Mortgage comparison "));
}

namespace {

// Switches the C library's locale for one scope, as QApplication does at start from LC_ALL.
class LocaleScope
{
public:
    // setlocale with nullptr reads the current locale without changing it; the name is copied
    // because a later setlocale call may overwrite the returned string.
    explicit LocaleScope(const char* name) : m_previous(std::setlocale(LC_ALL, nullptr))
    {
        // A locale that cannot be set leaves active() false and the current locale unchanged.
        m_active = std::setlocale(LC_ALL, name) != nullptr;
    }
    // The previous locale is restored on every way out of the scope, early returns included.
    ~LocaleScope() { std::setlocale(LC_ALL, m_previous.c_str()); }
    bool active() const { return m_active; }

private:
    std::string m_previous;
    bool m_active = false;
};

} // namespace

// A desktop started as a French- or German-speaking user starts it (a decimal comma) shows,
// prints and saves the figures of the "C" locale on both screens.
TEST_F(CliAgreementTest, DecimalCommaLocalesShowPrintAndSaveTheSameFigures)
{
    // Gathers everything both screens show, print and save into one string, so one comparison
    // covers a whole run in a locale.
    auto figures = [&](const char* locale) {
        std::string all;
        // Index 1 is 365 days.
        chooseDays(1);
        auto& tables = open<MortgageTablesScreen>();
        enter(tables, {"100000", "10", "25", 0, 0});
        QTest::mouseClick(FindControl<QPushButton>(&tables, "calculateButton"), Qt::LeftButton);
        EXPECT_TRUE(messages.asked.empty()) << locale;
        for (const char* box : {"daysValue", "periodicRateValue", "paymentsPerYearValue", "yearsToFinalPaymentValue",
                                "paymentValue", "totalPaidValue", "interestSavingsValue"})
            all += FindControl<QLabel>(&tables, box)->text().toStdString() + '|';
        const Grid& grid = *FindControl<Grid>(&tables, "scheduleGrid");
        // Rows 1 to TableRowCount + 2 are read, which takes in the rows below the last table row
        // as well.
        for (int r = 1; r <= state.TableRowCount + 2; ++r)
            for (int c = 0; c < 6; ++c)
                all += grid.text(r, c).toStdString() + '|';
        all += printed(tables);
        messages.asked.clear(); // the printing question, answered Yes
        for (const auto& record : savedCsv(*FindControl<Grid>(&tables, "scheduleGrid"), QStringLiteral("t.csv")))
            for (const std::string& field : record)
                all += field + ',';
        // Closing the first screen before opening the second keeps one screen active at a time;
        // TearDown still deletes both.
        tables.close();

        auto& comparisons = open<ComparisonsScreen>();
        for (const Loan& loan : {Loan{"100000", "10", "25", 0, 0}, Loan{"250000.5", "6.75", "30", 3, 4}}) {
            enter(comparisons, loan);
            QTest::mouseClick(FindControl<QPushButton>(&comparisons, "calculateButton"), Qt::LeftButton);
        }
        EXPECT_TRUE(messages.asked.empty()) << locale;
        all += printed(comparisons);
        messages.asked.clear(); // the printing question, answered Yes
        for (const auto& record : savedCsv(*FindControl<Grid>(&comparisons, "comparisonGrid"), QStringLiteral("c.csv")))
            for (const std::string& field : record)
                all += field + ',';
        comparisons.close();
        // Deferred deletions run before the lambda returns, so the next locale starts without the
        // closed screens.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return all;
    };

    std::string expected;
    {
        // The "C" run comes first and gives the figures every other locale must reproduce.
        LocaleScope c("C");
        ASSERT_TRUE(c.active());
        expected = figures("C");
    }
    // 0.00833333 is 10% split over 12 periods, and $908.70 is the payment on 100000 at 10% over 25
    // years; both carry a decimal point, which the decimal-comma runs must also show.
    EXPECT_NE(expected.find("$908.70"), std::string::npos);
    EXPECT_NE(expected.find("0.00833333"), std::string::npos);
    int checked = 0;
    for (const char* name : {"de_DE.UTF-8", "fr_CA.UTF-8"}) {
        LocaleScope locale(name);
        // A locale that is not installed is skipped rather than failed.
        if (!locale.active())
            continue;
        ++checked;
        EXPECT_EQ(figures(name), expected) << name;
    }
    // Any installed locale has already been compared above; the test is marked skipped only when
    // one or both could not be set.
    if (checked < 2)
        GTEST_SKIP() << "de_DE.UTF-8 or fr_CA.UTF-8 missing: run scripts/install-deps.sh to generate them";
}
