// The Mortgage Comparisons screen driven as a user drives it: clicks, typed keys, list choices,
// with the message boxes answered by a script and the printer recording text.

#include "screens/additional_payments_dialog.h"
#include "screens/comparisons_screen.h"

#include "core/rates.h"
#include "core/shared_state.h"
#include "platform/grid.h"
#include "platform/launcher.h"
#include "platform/message_boxes.h"
#include "platform/services.h"
#include "screens/entry_fields.h"
#include "test_support/scripted_launcher.h"
#include "test_support/scripted_message_boxes.h"
#include "test_support/text_recorder_printer.h"
#include "widget_lookup.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

const QString Title = QStringLiteral("Mortgage Comparisons");

// Fixture shared by each test below. One SharedState, the scripted message boxes, the recording
// printer and the scripted launcher are bundled into Services and handed to every screen that
// open() builds. This lets a test set state before opening and inspect it afterwards.
struct ComparisonsScreenTest : ::testing::Test
{
    // Members are built in declaration order, and services is declared after state, messages,
    // printer and launcher, so those four exist before services refers to them.
    ComparisonsScreenTest() : services{state, messages, printer, launcher}
    {
        InitialiseRateFactor(state);
        // The expected texts such as "$100,000.00" and "$908.70" depend on this currency symbol.
        state.CurrencySymbol = "$";
        state.LinesPerPage = 59;
    }

    // The QPointer turns null once the screen has deleted itself after Exit or a close, and
    // deleting a null pointer does nothing, so this is harmless after those tests.
    ~ComparisonsScreenTest() override { delete screen.data(); }

    // Each call builds a new screen and repoints screen at it. Tests that open twice first exit
    // and flush deferred deletes, so the old window is gone. The wait for activation lets later
    // key clicks and focus checks reach this window.
    ComparisonsScreen& open()
    {
        screen = new ComparisonsScreen(services);
        // Counts each time the screen reports that it left, which is how the tests see a return to
        // the menu.
        QObject::connect(screen.data(), &ComparisonsScreen::leftScreen, [this] { ++menuShown; });
        // The screen pointer is captured when connecting, so chartsCaller records exactly which
        // screen asked for the charts.
        QObject::connect(screen.data(), &ComparisonsScreen::chartsRequested,
                         [this, s = screen.data()] { chartsCaller = s; });
        screen->show();
        QApplication::setActiveWindow(screen);
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen));
        return *screen;
    }

    // The screen's controls, found by their object names.
    QPushButton* button(const char* name) const { return FindControl<QPushButton>(screen.data(), name); }
    QLabel* value(const char* name) const { return FindControl<QLabel>(screen.data(), name); }
    QComboBox* list(const char* name) const { return FindControl<QComboBox>(screen.data(), name); }
    QLineEdit* principalField() const { return FindControl<QLineEdit>(screen.data(), "principalField"); }
    Grid* comparisonGrid() const { return FindControl<Grid>(screen.data(), "comparisonGrid"); }
    Grid* appliedPaymentsGrid() const { return FindControl<Grid>(screen.data(), "appliedPaymentsGrid"); }
    QPlainTextEdit* helpPanel() const { return FindControl<QPlainTextEdit>(screen.data(), "helpPanel"); }

    void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // findText needs the list's padded text, for example "      1 Week", and the ASSERT stops the
    // helper when it is absent. setCurrentIndex does not emit activated, so the signal is emitted
    // by hand, as a user's choice would emit it.
    void choose(QComboBox* list, const QString& item)
    {
        const int index = list->findText(item);
        ASSERT_GE(index, 0) << item.toStdString();
        list->setCurrentIndex(index);
        emit list->activated(index);
    }

    // Types into a field as a user does: focus, keys, then the focus moves on (Tab).
    void type(QWidget* field, const QString& keys)
    {
        // The closing Tab is what completes an entry. In EditsKeepTheRowsButClearTheResults,
        // ResultCount is already 0 right after typing, before any click.
        field->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(field, keys);
        QTest::keyClick(field, Qt::Key_Tab);
    }

    // Writes straight into the shared table, without the Entry Form. Index 1 holds the year number
    // and index 2 the amount, both in the slot of that year. For example, setExtra(5, 5000) puts 5
    // and 5,000.00 into slot 5.
    void setExtra(int year, double amount)
    {
        state.additionalPayments.byYear(1, year) = Currency::fromWhole(year);
        state.additionalPayments.byYear(2, year) = Currency::fromDouble(amount);
    }

    // Collects every column of one row so that a whole row compares in a single EXPECT_EQ. Row 0
    // is the heading row.
    std::vector<QString> gridRow(Grid* grid, int row) const
    {
        std::vector<QString> texts;
        for (int col = 0; col < grid->cols(); ++col)
            texts.push_back(grid->text(row, col));
        return texts;
    }

    // Checks only the latest message box, so earlier boxes may exist, and requires it to offer an
    // Ok button only.
    void expectAsked(const QString& text, const QString& title)
    {
        ASSERT_FALSE(messages.asked.empty()) << "expected " << text.toStdString();
        EXPECT_EQ(messages.asked.back().text, text);
        EXPECT_EQ(messages.asked.back().title, title);
        EXPECT_EQ(messages.asked.back().buttons, MessageButtons::Ok);
    }

    SharedState state;
    ScriptedMessageBoxes messages;
    TextRecorderPrinter printer;
    ScriptedLauncher launcher;
    // Stays 0 until leftScreen fires. chartsCaller stays null until chartsRequested fires.
    int menuShown = 0;
    QWidget* chartsCaller = nullptr;
    Services services;
    // Goes null when the screen is deleted, which the exit tests check through screen.isNull().
    QPointer<ComparisonsScreen> screen;
};

// Builds an expected row from Latin-1 literals so that rows can be written as brace lists.
std::vector<QString> Texts(std::initializer_list<const char*> texts)
{
    std::vector<QString> out;
    for (const char* text : texts)
        out.push_back(QString::fromLatin1(text));
    return out;
}

TEST_F(ComparisonsScreenTest, OpensWithDefaultsAndEmptyGrids)
{
    // A semiannual default in the shared state must show up in the compounding list on opening,
    // while the frequency list keeps Monthly.
    state.defaultCompounding = Compounding::Semiannual;
    ComparisonsScreen& s = open();

    EXPECT_EQ(s.windowTitle(), Title);
    EXPECT_EQ(principalField()->text(), QStringLiteral("   $100,000.00"));
    EXPECT_EQ(list("rateList")->currentText(), QStringLiteral("         10.00%"));
    EXPECT_EQ(list("termList")->currentText(), QStringLiteral("            25"));
    EXPECT_EQ(list("compoundingList")->accessibleName(), QString::fromLatin1(EntryCaptions::Compound));
    EXPECT_EQ(list("compoundingList")->currentText(), QStringLiteral("   Semiannual"));
    EXPECT_EQ(list("frequencyList")->currentText(), QStringLiteral("      Monthly"));
    EXPECT_EQ(value("rateCaption")->text(), QStringLiteral(" Annual interest          rate(%)"));
    EXPECT_EQ(value("daysValue")->text(), QString());
    EXPECT_EQ(value("periodicRateValue")->text(), QString());

    // There are 13 rows: one heading row plus 12 data rows. This matches TableRowCount and the
    // 12-row limit tested below.
    EXPECT_EQ(comparisonGrid()->cols(), 8);
    EXPECT_EQ(comparisonGrid()->rows(), 13);
    EXPECT_EQ(gridRow(comparisonGrid(), 0),
              Texts({"Row Compound Frequency", "Amorti- zation Period", "Retired at end of Year",
                     "Number Annual Paymts", "  Amount     of    Mortgage", "Annual Interest Rate",
                     " Principal  + Interest  Payment", "Total     Interest  Payments"}));
    for (int col = 0; col < 8; ++col) {
        // The first four columns (row code, term, retirement year, payment count) are centred, and
        // the amount, rate and payment columns are right-aligned. All headings are centred.
        EXPECT_EQ(comparisonGrid()->columnAlignment(col), col < 4 ? Qt::AlignHCenter : Qt::AlignRight) << col;
        EXPECT_EQ(comparisonGrid()->headingAlignment(col), Qt::AlignHCenter) << col;
    }
    for (int row = 1; row <= 12; ++row)
        EXPECT_EQ(gridRow(comparisonGrid(), row), std::vector<QString>(8)) << row;
    EXPECT_EQ(appliedPaymentsGrid()->cols(), 10);
    EXPECT_EQ(appliedPaymentsGrid()->rows(), 10);
    EXPECT_TRUE(helpPanel()->isHidden());
    EXPECT_TRUE(screen->comparisonState().rows.empty());
    EXPECT_EQ(state.TableRowCount, 13);
    EXPECT_EQ(state.ResultCount, 0);
    // Opening the screen does not count as an edit, and no result exists yet.
    EXPECT_FALSE(screen->entryFields().inputChanged());
}

TEST_F(ComparisonsScreenTest, CalculateShowsTheRowOfEachVariant)
{
    struct Case
    {
        const char* name;
        const char* compound;
        const char* frequency;
        const char* days;
        const char* periodicRate;
        std::vector<QString> cells;
    };
    // The row code reads as row number, compounding letter (M or S) and frequency code (1m or
    // b(a)). The rates check by arithmetic: 0.00833333 is 0.10 / 12, and 0.00816484 is 1.05^(1/6)
    // − 1. In the accelerated case, $454.35 is half of $908.70, and 26 payments a year retire the
    // loan at 18.62 years instead of 25.
    const Case cases[] = {
        {"defaults", "      Monthly", "      Monthly", "Normal", "0.00833333",
         Texts({"01 M 1m  ", "25", "25.00", "12 ", "$100,000.00", "10.00%", "$908.70", "$172,610.54"})},
        {"semiannual", "   Semiannual", "      Monthly", "Normal", "0.00816484",
         Texts({"01 S 1m  ", "25", "25.00", "12 ", "$100,000.00", "10.00%", "$894.49", "$168,346.10"})},
        {"accelerated biweekly", "      Monthly", " Biweekly(Acc)", "365", "0.00382702",
         Texts({"01 M b(a)", "25", "18.62", "26 ", "$100,000.00", "10.00%", "$454.35", "$119,710.53"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens its own screen, so every variant lands in row 1.
        open();
        choose(list("compoundingList"), QString::fromLatin1(c.compound));
        choose(list("frequencyList"), QString::fromLatin1(c.frequency));

        click(button("calculateButton"));

        EXPECT_TRUE(messages.asked.empty());
        EXPECT_EQ(gridRow(comparisonGrid(), 1), c.cells);
        EXPECT_EQ(value("daysValue")->text(), QString::fromLatin1(c.days));
        EXPECT_EQ(value("periodicRateValue")->text(), QString::fromLatin1(c.periodicRate));
        // Without additional payments, the lower grid's header row stays blank.
        EXPECT_EQ(gridRow(appliedPaymentsGrid(), 0), std::vector<QString>(10));
        EXPECT_EQ(state.ResultCount, 1);
        EXPECT_EQ(comparisonGrid()->currentRow(), 1);
        EXPECT_EQ(comparisonGrid()->currentCol(), 0);
        // Exit followed by a flush of deferred deletes destroys this screen. The next iteration's
        // open() then starts afresh, and FindControl searches only the new window.
        click(button("exitButton"));
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ComparisonsScreenTest, TypedEntriesAreCalculated)
{
    open();
    type(principalField(), QStringLiteral("50000"));
    // The rate and term lists are edited by typing, not only by choosing an item.
    type(list("rateList"), QStringLiteral("7.5"));
    type(list("termList"), QStringLiteral("30"));

    click(button("calculateButton"));

    ASSERT_TRUE(messages.asked.empty());
    EXPECT_EQ(comparisonGrid()->text(1, 1), QStringLiteral("30"));
    EXPECT_EQ(comparisonGrid()->text(1, 4), QStringLiteral("$50,000.00"));
    EXPECT_EQ(comparisonGrid()->text(1, 5), QStringLiteral("7.50%"));
}

// Extras of 10,000 in year 1 and 5,000 in year 5 retire the loan at 16.00 years instead of 25.00,
// and the "*" marks that. Group zero of the lower grid takes columns 0 and 1: a "Row     1"
// heading, then one year and amount per line. The report text carries the same mark.
TEST_F(ComparisonsScreenTest, AppliedExtrasMarkTheRowAndFillGroupZero)
{
    open();
    setExtra(1, 10000);
    setExtra(5, 5000);

    click(button("calculateButton"));

    EXPECT_EQ(comparisonGrid()->text(1, 2), QStringLiteral("*16.00"));
    EXPECT_EQ(gridRow(appliedPaymentsGrid(), 0)[0], QString());
    EXPECT_EQ(appliedPaymentsGrid()->text(0, 1), QStringLiteral("  Row     1"));
    EXPECT_EQ(appliedPaymentsGrid()->text(1, 0), QStringLiteral("  1"));
    EXPECT_EQ(appliedPaymentsGrid()->text(1, 1), QStringLiteral(" 10,000.00"));
    EXPECT_EQ(appliedPaymentsGrid()->text(2, 0), QStringLiteral("  5"));
    EXPECT_EQ(appliedPaymentsGrid()->text(2, 1), QStringLiteral("  5,000.00"));
    EXPECT_EQ(appliedPaymentsGrid()->text(3, 0), QString());
    EXPECT_EQ(appliedPaymentsGrid()->cols(), 10);
    EXPECT_EQ(appliedPaymentsGrid()->rows(), 10);
    EXPECT_NE(ComparisonReportText(screen->comparisonState()).find("   *16.00"), std::string::npos);
}

// The first calculation uses no extras and fills no group. Group zero therefore belongs to row 2,
// the first row that applied extras, and the next group's columns stay empty.
TEST_F(ComparisonsScreenTest, RowWithoutThenWithExtrasGivesGroupZeroToRowTwo)
{
    open();
    click(button("calculateButton"));
    setExtra(1, 10000);
    setExtra(5, 5000);
    click(button("calculateButton"));

    EXPECT_EQ(comparisonGrid()->text(1, 0), QStringLiteral("01 M 1m  "));
    EXPECT_EQ(comparisonGrid()->text(1, 2), QStringLiteral("25.00"));
    EXPECT_EQ(comparisonGrid()->text(2, 0), QStringLiteral("02 M 1m  "));
    EXPECT_EQ(comparisonGrid()->text(2, 2), QStringLiteral("*16.00"));
    EXPECT_EQ(appliedPaymentsGrid()->text(0, 1), QStringLiteral("  Row     2"));
    EXPECT_EQ(appliedPaymentsGrid()->text(1, 1), QStringLiteral(" 10,000.00"));
    EXPECT_EQ(appliedPaymentsGrid()->text(0, 3), QString());
    EXPECT_EQ(state.ResultCount, 2);
}

// Each calculation adds one year to the extras and one two-column group. Six groups need 12
// columns, more than the 10 the grid starts with. The sixth group sits in columns 10 and 11, and
// its sixth line holds year 6.
TEST_F(ComparisonsScreenTest, ManyGroupsWidenTheLowerGrid)
{
    open();
    for (int year = 1; year <= 6; ++year) {
        setExtra(year, 1000);
        click(button("calculateButton"));
    }
    EXPECT_EQ(appliedPaymentsGrid()->cols(), 12);
    EXPECT_EQ(appliedPaymentsGrid()->text(0, 11), QStringLiteral("  Row     6"));
    EXPECT_EQ(appliedPaymentsGrid()->text(6, 10), QStringLiteral("  6"));
    EXPECT_EQ(appliedPaymentsGrid()->text(6, 11), QStringLiteral("  1,000.00"));
    for (int col = 0; col < 12; ++col)
        EXPECT_EQ(appliedPaymentsGrid()->columnAlignment(col), Qt::AlignRight) << col;
}

// Twelve calculations fill rows 1 to 12 without any message. The thirteenth is refused before the
// new 1 Week frequency is worked out.
TEST_F(ComparisonsScreenTest, ThirteenthCalculateAnswersTheRowLimit)
{
    open();
    for (int row = 1; row <= 12; ++row)
        click(button("calculateButton"));
    ASSERT_TRUE(messages.asked.empty());
    EXPECT_EQ(comparisonGrid()->text(12, 0), QStringLiteral("12 M 1m  "));

    choose(list("frequencyList"), QStringLiteral("      1 Week"));
    click(button("calculateButton"));

    expectAsked(QStringLiteral("12 row limit."), Title);
    EXPECT_EQ(state.ResultCount, 12);
    EXPECT_EQ(comparisonGrid()->rows(), 13);
    EXPECT_EQ(comparisonGrid()->text(12, 0), QStringLiteral("12 M 1m  "));
    EXPECT_EQ(value("daysValue")->text(), QStringLiteral("Normal")); // nothing was converted
}

// The first calculation fills row 1, so the later refusals can be seen not to add row 2 and not to
// disturb row 1.
TEST_F(ComparisonsScreenTest, RefusedAndFailedCalculations)
{
    open();
    click(button("calculateButton"));

    type(list("termList"), QStringLiteral("41"));
    click(button("calculateButton"));
    // Typing 41 reset ResultCount from 1 to 0 before the refusal, and nothing new is stored.
    expectAsked(QStringLiteral("Wrong entry, 40 Years limit."), Title);
    EXPECT_EQ(state.ResultCount, 0);
    EXPECT_EQ(comparisonGrid()->text(2, 0), QString());

    type(list("termList"), QStringLiteral("25"));
    type(list("rateList"), QStringLiteral("0"));
    // A zero rate with accelerated biweekly payments fails the calculation itself, which gets the
    // "Help" title rather than the screen title.
    choose(list("frequencyList"), QStringLiteral(" Biweekly(Acc)"));
    click(button("calculateButton"));
    expectAsked(QStringLiteral("Wrong entry, try again"), QStringLiteral("Help"));
    EXPECT_EQ(value("daysValue")->text(), QStringLiteral("365")); // the labels come before the failure
    EXPECT_EQ(state.ResultCount, 0);
    EXPECT_EQ(comparisonGrid()->text(2, 0), QString());
    EXPECT_EQ(comparisonGrid()->text(1, 0), QStringLiteral("01 M 1m  "));

    type(list("rateList"), QStringLiteral("10"));
    click(button("calculateButton"));
    // Restoring the rate lets the same frequency succeed and take row 2. A success shows no
    // message, so only the two refusals have been counted.
    EXPECT_EQ(comparisonGrid()->text(2, 0), QStringLiteral("02 M b(a)"));
    EXPECT_EQ(messages.asked.size(), 2u);

    // A principal too large to be stored is refused, not calculated with a stale value.
    type(principalField(), QStringLiteral("99999999999999999999"));
    click(button("calculateButton"));
    expectAsked(QStringLiteral("Wrong entry, try again"), QStringLiteral("Help"));
    EXPECT_EQ(comparisonGrid()->text(3, 0), QString());
    EXPECT_EQ(state.ResultCount, 0);
}

// An edit clears the results (ResultCount) but keeps the rows already shown. Charts are then
// refused and the screen stays up. The next Calculate appends row 3 with the edited principal.
TEST_F(ComparisonsScreenTest, EditsKeepTheRowsButClearTheResults)
{
    ComparisonsScreen& s = open();
    click(button("calculateButton"));
    click(button("calculateButton"));

    type(principalField(), QStringLiteral("90000"));
    EXPECT_EQ(state.ResultCount, 0);
    EXPECT_EQ(comparisonGrid()->text(2, 0), QStringLiteral("02 M 1m  "));

    click(button("chartsButton"));
    expectAsked(QStringLiteral("No Data to work with. Calculate."), QStringLiteral("Advisory"));
    EXPECT_EQ(chartsCaller, nullptr);
    EXPECT_TRUE(s.isVisible());

    click(button("calculateButton"));
    EXPECT_EQ(comparisonGrid()->text(3, 0), QStringLiteral("03 M 1m  "));
    EXPECT_EQ(comparisonGrid()->text(3, 4), QStringLiteral("$90,000.00"));
}

// Two rows exist before the panel opens, so the test can check that opening and closing the panel
// keeps them.
TEST_F(ComparisonsScreenTest, HelpPanelWithExistingRows)
{
    open();
    click(button("calculateButton"));
    click(button("calculateButton"));

    click(button("helpButton"));
    EXPECT_EQ(button("helpButton")->text(), QStringLiteral("Close &Help"));
    EXPECT_FALSE(button("printButton")->isEnabled());
    EXPECT_FALSE(button("chartsButton")->isEnabled());
    EXPECT_FALSE(comparisonGrid()->isVisible());
    EXPECT_FALSE(appliedPaymentsGrid()->isVisible());
    EXPECT_TRUE(helpPanel()->isVisible());
    EXPECT_TRUE(helpPanel()->hasFocus());
    EXPECT_TRUE(helpPanel()->isVisible());
    const QStringList lines = helpPanel()->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 23);
    EXPECT_EQ(lines[4], QStringLiteral("100,000.00"));
    EXPECT_EQ(lines[8], QStringLiteral("         10%"));
    EXPECT_EQ(lines[13], QStringLiteral("          25"));
    EXPECT_EQ(lines[17], QStringLiteral("American = Monthly.  Canadian = Semi-Annual."));

    // The help text cannot be edited: a typed key beeps, Enter goes to the principal.
    QTest::keyClick(helpPanel(), Qt::Key_A);
    EXPECT_EQ(messages.beeps, 1);
    EXPECT_EQ(helpPanel()->toPlainText().split(QLatin1Char('\n')).size(), 23);
    QTest::keyClick(helpPanel(), Qt::Key_Return);
    EXPECT_TRUE(principalField()->hasFocus());

    // Typing while the panel is open leaves it open.
    type(principalField(), QStringLiteral("80000"));
    EXPECT_TRUE(helpPanel()->isVisible());
    // While the panel is open, the edit has not yet cleared the results. ResultCount drops to 0
    // only when the panel closes, as checked below.
    EXPECT_EQ(state.ResultCount, 2);

    click(button("helpButton"));
    EXPECT_EQ(button("helpButton")->text(), QStringLiteral("&Help"));
    EXPECT_TRUE(button("printButton")->isEnabled());
    EXPECT_TRUE(button("chartsButton")->isEnabled());
    EXPECT_TRUE(comparisonGrid()->isVisible());
    EXPECT_TRUE(appliedPaymentsGrid()->isVisible());
    EXPECT_FALSE(helpPanel()->isVisible());
    EXPECT_EQ(state.ResultCount, 0);
    EXPECT_FALSE(helpPanel()->isVisible());
    EXPECT_EQ(comparisonGrid()->text(2, 0), QStringLiteral("02 M 1m  "));
    click(button("chartsButton"));
    expectAsked(QStringLiteral("No Data to work with. Calculate."), QStringLiteral("Advisory"));

    // Calculate with the panel open closes it and adds the next row.
    click(button("helpButton"));
    click(button("calculateButton"));
    EXPECT_FALSE(helpPanel()->isVisible());
    EXPECT_TRUE(comparisonGrid()->isVisible());
    EXPECT_EQ(button("helpButton")->text(), QStringLiteral("&Help"));
    EXPECT_EQ(comparisonGrid()->text(3, 0), QStringLiteral("03 M 1m  "));
    EXPECT_EQ(comparisonGrid()->text(3, 4), QStringLiteral("$80,000.00"));
    EXPECT_EQ(state.ResultCount, 3);
}

// The text joins its 23 lines with CR LF and has no trailing break. Every '\n' belongs to a CR LF
// pair, which is why the panel, split on '\n', also shows 23 lines.
TEST(ComparisonsHelpText, HasItsTwentyThreeLines)
{
    const QString text = ComparisonsHelpText();
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 23);
    EXPECT_FALSE(text.endsWith(QStringLiteral("\r\n")));
    EXPECT_EQ(text.count(QLatin1Char('\n')), text.count(QStringLiteral("\r\n")));
    EXPECT_EQ(lines[0],
              QStringLiteral("To change any of the pre-programmed numbers click on the yellow box and type in "
                             "your own. Read 'How to Use Programs' for greater detail."));
    EXPECT_EQ(lines[2], QStringLiteral("If Additional Payments are used in a calculation a * will appear before the "
                                       "year number in Retired at End of Year column.  Year and Amounts with the row "
                                       "number where they were used are shown in lower grid."));
    EXPECT_EQ(lines[19], QStringLiteral("Click down arrow to select different payment frequencies."));
    EXPECT_EQ(lines[20], QStringLiteral("Accelerated payments. 26 instead of 12 annual payments at half the monthly "
                                        "principal + Interest. Mortgage retired earlier."));
    EXPECT_EQ(lines[22], QStringLiteral("Entry Form click. Type, year number <Enter>, amount of payment <Enter>. 'OK' "
                                        "accepts any changes, 'Cancel' sets all cells to 0. Effects all calcs unless "
                                        "Amortization changed or 'Cancel'. Amounts added at start of that year to "
                                        "Principal Payment."));
    // Thirteen lines are blank separators, and each is checked by index.
    for (int empty : {1, 3, 5, 6, 7, 9, 10, 11, 12, 14, 15, 18, 21})
        EXPECT_TRUE(lines[empty].isEmpty()) << empty;
    EXPECT_EQ(lines[16], QStringLiteral("Click down arrow to select different periods."));
}

// After a calculation, Charts marks the comparisons as the chart source, fills series 1 and the
// title, hides this screen and names it as the caller.
TEST_F(ComparisonsScreenTest, ShowGraphHandsOverToTheCharts)
{
    ComparisonsScreen& s = open();
    click(button("calculateButton"));

    click(button("chartsButton"));

    EXPECT_TRUE(messages.asked.empty());
    EXPECT_EQ(state.chartSource, ChartSource::MortgageComparisons);
    EXPECT_EQ(chartsCaller, &s);
    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(state.ChartSeries[1].label, "Row  1");
    EXPECT_EQ(state.ChartTitle, " Total mortgage interest paid");

    // Back from the charts: same rows, the next Calculate adds row 2.
    s.show();
    click(button("calculateButton"));
    EXPECT_EQ(comparisonGrid()->text(1, 0), QStringLiteral("01 M 1m  "));
    EXPECT_EQ(comparisonGrid()->text(2, 0), QStringLiteral("02 M 1m  "));
}

TEST_F(ComparisonsScreenTest, PrintsTheComparison)
{
    open();
    click(button("printButton"));
    // With no result, Print only advises and sends nothing to the printer.
    expectAsked(QStringLiteral(" No data to Print. Calculate."), QStringLiteral("Help"));
    EXPECT_TRUE(printer.transcript().empty());

    click(button("calculateButton"));
    // The queued Yes answers the "Continue with Printout." question, so printing goes ahead.
    messages.answers.push_back(MessageAnswer::Yes);
    click(button("printButton"));

    ASSERT_EQ(messages.asked.size(), 2u);
    EXPECT_EQ(messages.asked.back().text, QStringLiteral("Continue with Printout."));
    const std::vector<std::string> lines = printer.transcript();
    // The printed row spaces its eight fields into fixed columns, unlike the grid cells.
    const std::string row = " 01 M 1m     25    25.00   12     $100,000.00  10.00%    $908.70  $172,610.54";
    EXPECT_NE(std::find(lines.begin(), lines.end(), row), lines.end());
}

// An accepted extra and one result exist before Exit. Exit must reset the result count, the chart
// source, the accepted-payment count and the loan principal. The reopened screen then numbers from
// 01, shows 25.00 with no "*", and leaves the lower grid empty.
TEST_F(ComparisonsScreenTest, ExitReturnsToTheMenuAndTheNextOpeningStartsAfresh)
{
    open();
    setExtra(1, 10000);
    state.additionalPayments.acceptedCount = 1;
    click(button("calculateButton"));

    click(button("exitButton"));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(screen.isNull());
    EXPECT_EQ(menuShown, 1);
    EXPECT_EQ(state.ResultCount, 0);
    EXPECT_FALSE(state.chartSource.has_value());
    EXPECT_EQ(state.additionalPayments.acceptedCount, 0);
    EXPECT_EQ(state.loan.principal, Currency());

    ComparisonsScreen& again = open();
    click(button("calculateButton"));
    EXPECT_EQ(comparisonGrid()->text(1, 0), QStringLiteral("01 M 1m  "));
    EXPECT_EQ(comparisonGrid()->text(1, 2), QStringLiteral("25.00"));
    EXPECT_EQ(appliedPaymentsGrid()->text(0, 1), QString());
    EXPECT_EQ(again.comparisonState().RowsCompared, 1);
}

// Closing the window takes the same path as Exit: the screen is deleted, the menu is shown once
// and the results are cleared.
TEST_F(ComparisonsScreenTest, WindowCloseRequestLeavesLikeExit)
{
    ComparisonsScreen& s = open();
    click(button("calculateButton"));

    s.close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(screen.isNull());
    EXPECT_EQ(menuShown, 1);
    EXPECT_EQ(state.ResultCount, 0);
}

// The Entry Form runs modally, so the click below returns only once the form closes. The
// zero-delay timer runs inside that modal loop once the form is up and fills it as a user would.
// If the form or its controls are not found, filled stays false, the form is still closed, and the
// ASSERT fails instead of hanging.
TEST_F(ComparisonsScreenTest, EntryFormClearsTheResultsAndItsAmountsAreApplied)
{
    open();
    click(button("calculateButton"));
    ASSERT_EQ(state.ResultCount, 1);

    // Fill the Additional Payments screen while it runs modally: year 1, 10,000; year 5, 5,000; OK.
    bool filled = false;
    QTimer::singleShot(0, [&] {
        QWidget* form = QApplication::activeModalWidget();
        if (form == nullptr)
            return;
        auto* year = FindControl<QLineEdit>(form, "yearField");
        auto* amount = FindControl<QLineEdit>(form, "amountField");
        auto* ok = FindControl<QPushButton>(form, "okButton");
        if (year && amount && ok) {
            for (const auto& [y, a] : {std::pair{"1", "10000"}, std::pair{"5", "5000"}}) {
                year->setFocus();
                QTest::keyClicks(year, QString::fromLatin1(y));
                QTest::keyClick(year, Qt::Key_Return);
                QTest::keyClicks(amount, QString::fromLatin1(a));
                QTest::keyClick(amount, Qt::Key_Return);
            }
            QTest::mouseClick(ok, Qt::LeftButton);
            filled = true;
        }
        // If the form is still up after OK, or was never filled, it is closed so that the modal
        // loop ends.
        if (QApplication::activeModalWidget() == form)
            form->close();
    });
    click(button("additionalPaymentsButton"));
    ASSERT_TRUE(filled);
    EXPECT_EQ(state.ResultCount, 0);

    click(button("calculateButton"));
    // The amounts accepted in the form apply to the next calculation, which becomes row 2 and
    // takes group zero.
    EXPECT_EQ(comparisonGrid()->text(2, 2), QStringLiteral("*16.00"));
    EXPECT_EQ(appliedPaymentsGrid()->text(0, 1), QStringLiteral("  Row     2"));
    EXPECT_EQ(appliedPaymentsGrid()->text(2, 1), QStringLiteral("  5,000.00"));
}

} // namespace
