// Save and Open on the calculation screens: a loan or a comparison saved, then opened on a fresh
// screen whose Personalize setting differs, shows the same figures to the cent (report and grids);
// the file the screen writes is the one norvane-cli --save-scenario writes for the same loan; bad
// files are refused with their message and change nothing; a failed save leaves the old file whole.

#include "screens/comparisons_screen.h"
#include "screens/mortgage_tables_screen.h"
#include "screens/scenario_commands.h"

#include "app/main_menu.h"
#include "app/navigation.h"
#include "cli/cli_test_support.h"
#include "core/rates.h"
#include "core/scenario.h"
#include "core/shared_state.h"
#include "platform/csv_file.h"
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

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

const char* const CompoundTexts[] = {"      Monthly", "    Bimonthly", "    Quarterly", "   Semiannual",
                                     "       Annual"};
// Indexed by Loan::compound, the position in the screen's compounding list, to give the
// --compounding name; position 3, for example, is passed as "semiannual".
const char* const CompoundNames[] = {"monthly", "bimonthly", "quarterly", "semiannual", "annual"};
// Indexed by Loan::frequency to give the --frequency name; position 4 becomes "biweekly-acc".
const char* const FrequencyNames[] = {"monthly", "semimonthly", "biweekly", "weekly", "biweekly-acc", "weekly-acc"};
// Indexed by Loan::days, which chooseDays also casts to RateFactor, so one position gives the
// Personalize setting, the --days option and the days named in the open message; position 0 is
// "365.25" and position 6 is "360".
const char* const DaysNames[] = {"365.25", "365", "364", "363", "362", "361", "360"};

using Extras = std::vector<std::pair<int, const char*>>;

// One loan, held in a form that can be both typed on a screen and spelled as norvane-cli options.
// Its numbers stay as text, so both paths get the same characters.
struct Loan
{
    const char* principal;
    const char* rate;
    const char* years;
    // compound, frequency and days are 0-based list positions, not values.
    int compound;
    int frequency;
    int days;
    // Year and amount pairs, entered on the Entry Form in this order.
    Extras extras;
};

// Joins every line of every page of the latest print job, one per line. At least one job must be
// recorded, because back() on an empty list is undefined.
std::string RecordedReport(const TextRecorderPrinter& printer)
{
    std::string text;
    for (const auto& page : printer.jobs().back().pages)
        for (const std::string& line : page.lines)
            text += line + "\n";
    return text;
}

// Gives an empty array when the file cannot be opened, so two missing files compare equal; tests
// that compare files check for emptiness separately.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ScenarioCommandsTest : public ::testing::Test
{
protected:
    // Sets state that every screen reads before any screen is built, so each run prints and
    // calculates with the same currency, page length and rate factor.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        InitialiseRateFactor(state);
        state.CurrencySymbol = "$";
        state.LinesPerPage = 59;
        // Services is built from the other four members, so the file chooser is attached here.
        services.files = &files;
    }

    // A screen a test already deleted leaves a null QPointer, and deleting null does nothing, so
    // each screen is freed exactly once.
    void TearDown() override
    {
        for (QPointer<QWidget>& screen : screens)
            delete screen.data();
    }

    // Sets the Personalize days setting by list position and applies it; test expectations read it
    // back with PositionOf.
    void chooseDays(int days)
    {
        state.rateFactor = static_cast<RateFactor>(days);
        ApplyRateFactor(state);
    }

    // Each screen shares the fixture's services and is recorded for TearDown. It waits until the
    // window is active so that following clicks and keys reach it.
    template <typename Screen>
    Screen& open()
    {
        auto* screen = new Screen(services);
        screens.emplace_back(screen);
        screen->show();
        QApplication::setActiveWindow(screen);
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen));
        return *screen;
    }

    void type(QWidget* field, const char* keys)
    {
        // Focus first, so the key clicks go to this field.
        field->setFocus(Qt::MouseFocusReason);
        // What was there goes: the whole text selected, as a triple click leaves it.
        if (auto* list = qobject_cast<QComboBox*>(field))
            list->lineEdit()->selectAll();
        else if (auto* edit = qobject_cast<QLineEdit*>(field))
            edit->selectAll();
        // The Tab afterwards moves focus out, committing the entry as a user leaving the field
        // would.
        QTest::keyClicks(field, QString::fromLatin1(keys));
        QTest::keyClick(field, Qt::Key_Tab);
    }

    // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so it
    // is emitted here to run the screen's handler.
    void choose(QComboBox* list, int index)
    {
        list->setCurrentIndex(index);
        emit list->activated(index);
    }

    // The Additional Payments button opens its form modally, so the click does not return until
    // the form closes. The zero-delay timer queued first runs inside that modal loop and fills the
    // form, and the captured references are still alive then.
    void useEntryForm(QWidget& screen, const Extras& extras)
    {
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<AdditionalPaymentsDialog*>(QApplication::activeModalWidget());
            // An ASSERT failing here leaves only the lambda, not the test.
            ASSERT_NE(form, nullptr);
            for (const auto& [year, amount] : extras) {
                auto* yearField = FindControl<QLineEdit>(form, "yearField");
                auto* amountField = FindControl<QLineEdit>(form, "amountField");
                QTest::keyClicks(yearField, QString::number(year));
                // Return after each year and each amount enters that field, as a user steps
                // through the form.
                QTest::keyClick(yearField, Qt::Key_Return);
                QTest::keyClicks(amountField, QString::fromLatin1(amount));
                QTest::keyClick(amountField, Qt::Key_Return);
            }
            QTest::mouseClick(FindControl<QPushButton>(form, "okButton"), Qt::LeftButton);
            // If OK did not close the form, it is rejected so the modal loop ends instead of
            // hanging the test.
            if (form->isVisible())
                form->reject();
        });
        QTest::mouseClick(FindControl<QPushButton>(&screen, "additionalPaymentsButton"), Qt::LeftButton);
        // After the form closes, the screen is made active again so later keys reach it.
        QApplication::setActiveWindow(&screen);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&screen));
    }

    // The loan typed and chosen as a user does, with its payments on the Entry Form.
    void enter(QWidget& screen, const Loan& loan)
    {
        type(FindControl<QLineEdit>(&screen, "principalField"), loan.principal);
        type(FindControl<QComboBox>(&screen, "rateList"), loan.rate);
        type(FindControl<QComboBox>(&screen, "termList"), loan.years);
        choose(FindControl<QComboBox>(&screen, "compoundingList"), loan.compound);
        choose(FindControl<QComboBox>(&screen, "frequencyList"), loan.frequency);
        // The form is opened only for a loan with extras, so a loan without them keeps whatever
        // the form already holds; the comparison test relies on this.
        if (!loan.extras.empty())
            useEntryForm(screen, loan.extras);
    }

    void click(QWidget& screen, const char* button)
    {
        QTest::mouseClick(FindControl<QAbstractButton>(&screen, button), Qt::LeftButton, {}, QPoint(6, 6));
    }

    // Everything the screen shows of its figures: the printed report, every grid cell, the entries.
    std::string figures(QWidget& screen)
    {
        // The report is added only when Print made a new job, so a screen with nothing to print
        // never repeats an older job's text.
        std::string text;
        const std::size_t jobs = printer.jobs().size();
        click(screen, "printButton");
        if (printer.jobs().size() > jobs)
            text += RecordedReport(printer);
        // Cells are joined row by row, each followed by "|", so a value that moves to another cell
        // changes the text.
        for (Grid* grid : screen.findChildren<Grid*>())
            for (int row = 0; row < grid->rows(); ++row)
                for (int col = 0; col < grid->cols(); ++col)
                    text += grid->text(row, col).toStdString() + "|";
        // The entries follow after a newline: principal, then the four lists' shown text.
        text += "\n" + FindControl<QLineEdit>(&screen, "principalField")->text().toStdString();
        for (const char* list : {"rateList", "termList", "compoundingList", "frequencyList"})
            text += "|" + FindControl<QComboBox>(&screen, list)->currentText().toStdString();
        return text;
    }

    // Save through the button (the chooser answered with `path`).
    void save(QWidget& screen, const QString& path)
    {
        // The scripted chooser hands back queued paths, so the path is queued before the click
        // that asks for it.
        files.answers.push_back(path);
        click(screen, "saveScenarioButton");
    }

    // Same as save, through the Open button.
    void openFile(QWidget& screen, const QString& path)
    {
        files.answers.push_back(path);
        click(screen, "openScenarioButton");
    }

    // Spells a Loan as norvane-cli options using the name tables. Each extra becomes "--extra
    // year:amount"; {2, "5000"}, for example, gives "--extra 2:5000".
    std::vector<std::string> cliOptions(const Loan& loan)
    {
        std::vector<std::string> options = {"--principal",   loan.principal,
                                            "--rate",        loan.rate,
                                            "--years",       loan.years,
                                            "--compounding", CompoundNames[loan.compound],
                                            "--frequency",   FrequencyNames[loan.frequency],
                                            "--days",        DaysNames[loan.days]};
        for (const auto& [year, amount] : loan.extras) {
            options.push_back("--extra");
            options.push_back(std::to_string(year) + ":" + amount);
        }
        return options;
    }

    // Every file the tests write goes in here, and the folder is removed with its contents when
    // the fixture ends.
    QTemporaryDir folder;
    SharedState state;
    ScriptedMessageBoxes messages;
    ScriptedFileDialogs files;
    TextRecorderPrinter printer;
    ScriptedLauncher launcher;
    // Declared after the members it refers to, so they are constructed before it.
    Services services{state, messages, printer, launcher};
    std::vector<QPointer<QWidget>> screens;
};

} // namespace

TEST_F(ScenarioCommandsTest, ASavedTableOpensWithTheSameFiguresUnderAnotherSetting)
{
    // Cycled by run so each run uses a different first extra.
    const char* const amounts[] = {"1000", "2500.55", "0.01"};
    // Counts the 5 × 6 × 2 = 60 combinations from 1 to 60, and picks days, rate and extras from
    // that count.
    int run = 0;
    for (int compound = 0; compound < 5; ++compound)
        for (int frequency = 0; frequency < 6; ++frequency)
            for (const bool all : {false, true}) {
                ++run;
                // Cycles the days position; run 1 gives 1 ("365") and run 7 gives 0 ("365.25").
                const int days = run % 7;
                SCOPED_TRACE(std::to_string(compound) + " " + std::to_string(frequency) + (all ? " all" : " annual"));
                // The rate alternates with run's parity. The first extra falls in years 1 to 5,
                // and the second is always in year 30, the term's last year.
                const Loan loan{"187654.32",
                                run % 2 ? "6.125" : "9",
                                "30",
                                compound,
                                frequency,
                                days,
                                {{run % 5 + 1, amounts[run % 3]}, {30, "500"}}};
                chooseDays(days);
                auto& screen = open<MortgageTablesScreen>();
                enter(screen, loan);
                // The view is chosen before Calculate, so the saved file carries it.
                click(screen, all ? "allPaymentsOption" : "annualTotalsOption");
                click(screen, "calculateButton");
                const std::string before = figures(screen);
                // Every run uses the same path, so each save replaces the last run's file.
                const QString path = folder.filePath(QStringLiteral("loan.norvane"));
                save(screen, path);
                EXPECT_EQ(screen.windowTitle(), "loan.norvane - Mortgage Tables");

                // Another Personalize setting: the file's days are used and the user is told.
                chooseDays((days + 3) % 7);
                const std::size_t told = messages.asked.size();
                auto& again = open<MortgageTablesScreen>();
                openFile(again, path);
                // Exactly one message for the open: the days notice.
                ASSERT_EQ(messages.asked.size(), told + 1);
                EXPECT_EQ(messages.asked.back().text.toStdString(),
                          std::string("loan.norvane was saved with ") + DaysNames[days] +
                              " days in a year; it is calculated with them. Your Personalize setting, " +
                              DaysNames[(days + 3) % 7] + " days, is unchanged and is used for the next Calculate.");
                // Opening the file leaves the Personalize setting as it was.
                EXPECT_EQ(PositionOf(state.rateFactor), (days + 3) % 7);
                EXPECT_EQ(again.windowTitle(), "loan.norvane - Mortgage Tables");
                // The figures match even though the setting differs, so the file's own days were
                // used.
                EXPECT_EQ(figures(again), before);
                // Each run's screens are freed at its end; their QPointers turn null, so TearDown
                // skips them.
                delete &screen;
                delete &again;
            }
}

TEST_F(ScenarioCommandsTest, TwelveComparedRowsOpenAsSavedAndLandOnTheirScreen)
{
    // A single screen receives all twelve rows.
    auto& screen = open<ComparisonsScreen>();
    std::vector<Loan> loans;
    for (int i = 0; i < 12; ++i)
        loans.push_back({i % 2 ? "95000.5" : "120000", i % 3 ? "7.375" : "5", i % 4 ? "25" : "15", i % 5, i % 6, i % 7,
                         i % 3 == 0 ? Extras{{1, "1000"}, {i % 10 + 2, "250.5"}} : Extras{}});
    for (const Loan& loan : loans) {
        // The days are set before each Calculate, so the rows differ in days as well.
        chooseDays(loan.days);
        enter(screen, loan);
        click(screen, "calculateButton");
    }
    ASSERT_EQ(screen.comparisonState().RowsCompared, 12);
    const std::string before = figures(screen);
    const QString path = folder.filePath(QStringLiteral("offers.norvane"));
    // Ctrl+S, as a user finds it too.
    files.answers.push_back(path);
    // The window must be active for the Ctrl+S shortcut to reach it.
    QApplication::setActiveWindow(&screen);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    QTest::keyClick(&screen, Qt::Key_S, Qt::ControlModifier);
    // The chooser's path was used, so the shortcut saved.
    ASSERT_TRUE(QFile::exists(path));

    // The same comparison written by norvane-cli is the same file.
    std::vector<std::string> args = {"compare", "--save-scenario", folder.filePath("cli/offers.norvane").toStdString()};
    // The Entry Form's amounts stay from row to row until changed, as the screen applies them.
    std::map<int, std::string> inEffect;
    // Builds one --row per loan with every amount in effect. After loan 0 the map holds {1:1000,
    // 2:250.5}, rows 1 and 2 repeat that, and row 3 gives ",extra=1:1000;2:250.5;5:250.5".
    // std::map keeps the years ascending.
    for (const Loan& loan : loans) {
        std::string row = std::string("principal=") + loan.principal + ",rate=" + loan.rate + ",years=" + loan.years +
                          ",compounding=" + CompoundNames[loan.compound] +
                          ",frequency=" + FrequencyNames[loan.frequency] + ",days=" + DaysNames[loan.days];
        for (const auto& [year, amount] : loan.extras)
            inEffect[year] = amount;
        for (auto it = inEffect.begin(); it != inEffect.end(); ++it)
            row += std::string(it == inEffect.begin() ? ",extra=" : ";") + std::to_string(it->first) + ":" + it->second;
        args.push_back("--row");
        args.push_back(row);
    }
    // A separate folder lets the command line write a file with the same name without touching the
    // screen's file.
    QDir(folder.path()).mkdir(QStringLiteral("cli"));
    ASSERT_EQ(RunCli(args).status, 0);
    // The two files are compared byte for byte.
    EXPECT_EQ(ReadAll(folder.filePath("cli/offers.norvane")).toStdString(), ReadAll(path).toStdString());

    // Opened over a screen that has other rows: the file's rows replace them, with Ctrl+O.
    chooseDays(1);
    auto& other = open<ComparisonsScreen>();
    // One row of other figures that the opened file must replace.
    enter(other, {"50000", "3", "10", 0, 0, 1, {}});
    click(other, "calculateButton");
    files.answers.push_back(path);
    // The chooser's answer is queued before the Ctrl+O shortcut asks for it.
    QTest::keyClick(&other, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(other.comparisonState().RowsCompared, 12);
    EXPECT_EQ(figures(other), before);
    EXPECT_EQ(state.rateFactor, RateFactor::Days365);

    // From the menu or the desktop: a relative name from the current folder, on its own screen.
    const QString current = QDir::currentPath();
    // The relative name resolves against the current folder, which is set to the temporary folder
    // for this call and restored straight after.
    QDir::setCurrent(folder.path());
    MainMenu menu(services, ShellConfig{});
    ASSERT_TRUE(OpenSavedFile(menu, services, QStringLiteral("offers.norvane")));
    QDir::setCurrent(current);
    ComparisonsScreen* landed = nullptr;
    // The landed screen is the visible comparisons window that is neither of the two this test
    // opened.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* comparisons = qobject_cast<ComparisonsScreen*>(window);
            comparisons && comparisons != &screen && comparisons != &other && comparisons->isVisible())
            landed = comparisons;
    ASSERT_NE(landed, nullptr);
    // Recorded so TearDown deletes it.
    screens.emplace_back(landed);
    EXPECT_EQ(landed->windowTitle(), "offers.norvane - Mortgage Comparisons");
    EXPECT_EQ(figures(*landed), before);
}

TEST_F(ScenarioCommandsTest, TheScreensFileIsTheCommandLinesFile)
{
    // Positions 3, 4 and 0 mean semiannual compounding, biweekly-acc payments and 365.25 days.
    const Loan loan{"250000", "7.125", "25", 3, 4, 0, {{2, "5000"}, {7, "1234.5"}}};
    chooseDays(loan.days);
    auto& screen = open<MortgageTablesScreen>();
    enter(screen, loan);
    click(screen, "allPaymentsOption");
    // Saved before any Calculate: the entries and the rate factor the next Calculate uses.
    const QString path = folder.filePath(QStringLiteral("Elm Street.norvane"));
    save(screen, path);
    QDir(folder.path()).mkdir(QStringLiteral("cli"));
    // "--view all" matches the allPaymentsOption chosen on the screen.
    std::vector<std::string> args = {"table", "--view", "all", "--save-scenario",
                                     folder.filePath("cli/Elm Street.norvane").toStdString()};
    for (const std::string& option : cliOptions(loan))
        args.push_back(option);
    ASSERT_EQ(RunCli(args).status, 0);
    EXPECT_EQ(ReadAll(folder.filePath("cli/Elm Street.norvane")).toStdString(), ReadAll(path).toStdString());
    // Guards against both reads failing, which would make them compare equal.
    EXPECT_FALSE(ReadAll(path).isEmpty());
}

TEST_F(ScenarioCommandsTest, BadFilesAreRefusedByNameAndChangeNothing)
{
    auto& screen = open<MortgageTablesScreen>();
    enter(screen, {"123456", "8.5", "20", 2, 3, 1, {{3, "777"}}});
    click(screen, "calculateButton");
    const std::string before = figures(screen);
    const QString title = screen.windowTitle();

    // Returns the full path for the case table. EXPECT is used because an ASSERT inside a lambda
    // would leave only the lambda.
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    // A row that is valid in itself; repeating it 13 times goes one past the 12-row limit.
    const QByteArray row = R"({"principal": "1", "annualRate": "5", "years": 5, "compounding": "monthly",
        "frequency": "monthly", "rateFactor": "365", "additionalPayments": []})";
    // Holds the 13-row comparison that both screens must refuse.
    QByteArray rows = R"({"format": "norvane-scenario", "version": 1, "kind": "comparison", "title": "", "rows": [)";
    for (int i = 0; i < 13; ++i)
        rows += (i ? "," : "") + row;
    rows += "]}";
    const struct
    {
        QString path;
        QString message;
    } cases[] = {
        {write("text.norvane", "not json"), "text.norvane: the file is not JSON (a fault at byte 2)"},
        {write("newer.norvane", R"({"format": "norvane-scenario", "version": 2})"),
         "newer.norvane: the file was saved by a newer Norvane (format version 2); this version reads version 1"},
        {write("rows.norvane", rows), "rows.norvane: a comparison holds at most 12 rows, this one has 13"},
        {write("one.norvane", R"({"format": "norvane-scenario", "version": 1, "kind": "comparison", "title": "",
            "rows": [)" + row + "]}"),
         "one.norvane holds a comparison; open it with the Mortgage Comparisons screen."},
        {write("past.norvane", R"({"format": "norvane-scenario", "version": 1, "kind": "table", "title": "",
            "loan": {"principal": "1", "annualRate": "5", "years": 5, "compounding": "monthly", "frequency": "monthly",
            "rateFactor": "365", "view": "all", "additionalPayments": [{"year": 6, "amount": "10"}]}})"),
         "past.norvane: loan: additional payment 1: year 6 is past the 5-year term"},
        {write("latin1.norvane", "{\"title\": \"caf\xE9\"}"), "latin1.norvane: the file is not UTF-8 text (byte 15)"},
        {folder.filePath("missing.norvane"), "missing.norvane: the file cannot be opened (No such file or directory)"},
    };
    // For each bad file: exactly one message, with the screen's title, and the window title left
    // as it was.
    for (const auto& c : cases) {
        const std::size_t told = messages.asked.size();
        openFile(screen, c.path);
        ASSERT_EQ(messages.asked.size(), told + 1);
        EXPECT_EQ(messages.asked.back().text, c.message);
        EXPECT_EQ(messages.asked.back().title, "Mortgage Tables");
        EXPECT_EQ(screen.windowTitle(), title);
    }
    // None of the refusals changed the figures entered before.
    EXPECT_EQ(figures(screen), before);

    // The comparison screen refuses 13 rows the same way, its rows untouched.
    auto& comparisons = open<ComparisonsScreen>();
    const std::size_t told = messages.asked.size();
    openFile(comparisons, folder.filePath("rows.norvane"));
    ASSERT_EQ(messages.asked.size(), told + 1);
    EXPECT_EQ(messages.asked.back().text, "rows.norvane: a comparison holds at most 12 rows, this one has 13");
    // A fresh comparison screen still has no rows after the refused open.
    EXPECT_EQ(comparisons.comparisonState().RowsCompared, 0);
    // And a comparison with no rows is not saved.
    save(comparisons, folder.filePath("empty.norvane"));
    EXPECT_EQ(messages.asked.back().text, "There are no compared rows to save. Calculate.");
    EXPECT_FALSE(QFile::exists(folder.filePath("empty.norvane")));
}

TEST_F(ScenarioCommandsTest, AFailedSaveLeavesTheOldFileWholeAndSaysWhy)
{
    // Nothing is entered or calculated, yet the save still writes a non-empty file.
    auto& screen = open<MortgageTablesScreen>();
    const QString path = folder.filePath(QStringLiteral("keep.norvane"));
    save(screen, path);
    const QByteArray before = ReadAll(path);
    ASSERT_FALSE(before.isEmpty());

    // A folder that does not exist.
    const QString nowhere = folder.filePath(QStringLiteral("no/such.norvane"));
    // Only the prefix is compared, because the rest is the system's reason; on failure the whole
    // text is printed.
    save(screen, nowhere);
    EXPECT_TRUE(messages.asked.back().text.startsWith(
        QStringLiteral("The file %1 could not be saved: ").arg(QDir::toNativeSeparators(nowhere))))
        << messages.asked.back().text.toStdString();

    // A term the file cannot hold is refused before anything is written.
    enter(screen, {"100000", "10", "45", 0, 0, 1, {}});
    save(screen, path);
    EXPECT_EQ(messages.asked.back().text,
              "keep.norvane: loan: \"years\" is 45; it must be 1 to 40 (nothing was saved)");
    EXPECT_EQ(ReadAll(path), before);

    // A full disk (a file size limit) and a folder the user may not write to, each in a child
    // process: the write fails part way or at once, and the old file is as it was.
    const QByteArray large(200000, 'x');
    for (const bool readOnly : {false, true}) {
        // The owner's write bit is removed, so nothing can be created or replaced in the folder.
        if (readOnly)
            QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                                     QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
        // The limit or user change made in the child does not reach the test process.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (readOnly) {
                // Root ignores permission bits, so a root child switches to another user and group
                // first; exit code 6 means that switch failed.
                if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                    ::_exit(6);
            } else {
                // With SIGXFSZ ignored, going past the limit makes the write fail with an error
                // instead of killing the child.
                std::signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{4096, 4096};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            // Exit code 4 means the write succeeded, 5 means it failed with no reason and 3 means
            // it failed with a reason; only 3 passes.
            const FileWriteResult result = WriteWholeFile(path, large);
            ::_exit(result.written ? 4 : result.reason.isEmpty() ? 5 : 3);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // Write access is restored before any ASSERT can return, so the next case and the folder's
        // removal still work.
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 3) << (readOnly ? "read-only folder" : "full disk");
        EXPECT_EQ(ReadAll(path), before);
        // Only keep.norvane remains, hidden files included.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary left";
    }
}

TEST_F(ScenarioCommandsTest, TheMenusOpenSavedFileLandsOnTheFilesScreenOrStays)
{
    auto& screen = open<MortgageTablesScreen>();
    enter(screen, {"90000", "6", "20", 3, 2, 1, {{4, "4000"}}});
    click(screen, "calculateButton");
    const std::string before = figures(screen);
    const QString path = folder.filePath(QStringLiteral("menu.norvane"));
    save(screen, path);
    // Only the saved file now carries the loan.
    delete &screen;

    MainMenu menu(services, ShellConfig{});
    // Connects the menu to the calculation screens so it can open a file on one.
    ConnectCalculationScreens(menu, services);
    menu.show();
    QPushButton* openSavedFile = FindControl<QPushButton>(&menu, "openSavedFileButton");
    // Cancelled, and a file that is not one: no screen, the menu stays.
    openSavedFile->click();
    EXPECT_TRUE(menu.isVisible());
    files.answers.push_back(folder.filePath(QStringLiteral("none.norvane")));
    openSavedFile->click();
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(messages.asked.back().text, "none.norvane: the file cannot be opened (No such file or directory)");
    // Refusals from the menu carry the title "Norvane", not a screen's title.
    EXPECT_EQ(messages.asked.back().title, "Norvane");

    files.answers.push_back(path);
    openSavedFile->click();
    // Opening a file on a screen hides the menu.
    EXPECT_FALSE(menu.isVisible());
    MortgageTablesScreen* landed = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* tables = qobject_cast<MortgageTablesScreen*>(window); tables && tables->isVisible())
            landed = tables;
    ASSERT_NE(landed, nullptr);
    screens.emplace_back(landed);
    EXPECT_EQ(landed->windowTitle(), "menu.norvane - Mortgage Tables");
    EXPECT_EQ(figures(*landed), before);
    // Leaving the screen the file opened on brings the menu back, as for a screen the menu opened.
    landed->close();
    EXPECT_TRUE(menu.isVisible());
}
