// The Mortgage Tables screen driven as a user drives it: keys into the entry fields, clicks on
// the commands, the Entry Form filled in, and what the result boxes and the grid then show.
// The expected figures were worked out by hand from the amortization rules, not by this code.

#include "screens/mortgage_tables_screen.h"

#include "core/mortgage_table.h"
#include "core/shared_state.h"
#include "platform/grid.h"
#include "platform/launcher.h"
#include "platform/message_boxes.h"
#include "screens/additional_payments_dialog.h"
#include "screens/entry_fields.h"
#include "test_support/scripted_launcher.h"
#include "test_support/scripted_message_boxes.h"
#include "test_support/text_recorder_printer.h"
#include "widget_lookup.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

// Readable failure output.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// The Entry Form's controls.
QLineEdit* YearField(QWidget& form)
{
    return FindControl<QLineEdit>(&form, "yearField");
}

QLineEdit* AmountField(QWidget& form)
{
    return FindControl<QLineEdit>(&form, "amountField");
}

QPushButton* OkButton(QWidget& form)
{
    return FindControl<QPushButton>(&form, "okButton");
}

// Fixture that builds one Mortgage Tables screen over a SharedState and scripted services, then
// drives it only through its widgets. The scripted message boxes record each message in `asked`,
// and the recording printer keeps each job, so tests can check both without any real dialog or
// device. The `leftScreen` and `chartsRequested` signals are counted in `menuShown` and
// `chartsOpenedFor`.
class MortgageTablesScreenTest : public ::testing::Test
{
protected:
    // The rate factor, currency symbol and page length are set before the screen is built, so the
    // screen starts from them. The screen is activated and waited for because the later clicks and
    // keystrokes need it to hold the keyboard.
    void SetUp() override
    {
        InitialiseRateFactor(state);
        state.CurrencySymbol = "$";
        state.LinesPerPage = 59;
        screen = new MortgageTablesScreen(services);
        watch(screen.data());
        screen->show();
        screen->activateWindow();
        // ASSERT inside SetUp ends the test before its body when the window never becomes active,
        // which avoids key events going to no window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    }

    // `screen` is a QPointer, so it reads null once Exit to Menu or Close has destroyed the
    // screen; only a screen still alive is hidden and deleted here.
    void TearDown() override
    {
        if (screen) {
            screen->hide();
            delete screen.data();
        }
    }

    const EntryFields& fields() const { return screen->entryFields(); }

    // The screen's controls, found by their object names.
    QPushButton* button(const char* name) const { return FindControl<QPushButton>(screen.data(), name); }
    QRadioButton* option(const char* name) const { return FindControl<QRadioButton>(screen.data(), name); }
    QLabel* value(const char* name) const { return FindControl<QLabel>(screen.data(), name); }
    QComboBox* list(const char* name) const { return FindControl<QComboBox>(screen.data(), name); }
    QLineEdit* principalField() const { return FindControl<QLineEdit>(screen.data(), "principalField"); }
    Grid* grid() const { return FindControl<Grid>(screen.data(), "scheduleGrid"); }
    QPlainTextEdit* helpPanel() const { return FindControl<QPlainTextEdit>(screen.data(), "helpPanel"); }

    // A click on a button; an option button is clicked on its round mark.
    void click(QAbstractButton* button)
    {
        // A default mouseClick lands on the widget centre; for an option button the click is
        // placed 6 pixels in from the left edge at mid-height instead.
        const bool option = qobject_cast<QRadioButton*>(button) != nullptr;
        QTest::mouseClick(button, Qt::LeftButton, {}, option ? QPoint(6, button->height() / 2) : QPoint());
    }

    // Types into a field the way a user does: click into it, type, leave it with Tab.
    void type(QWidget* field, const QString& keys)
    {
        // MouseFocusReason gives the field focus as a click would, and the closing Tab moves focus
        // on, which ends the entry in that field.
        field->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(field, keys);
        QTest::keyClick(field, Qt::Key_Tab);
    }

    // Opens the Entry Form; `fill` drives it while it is open (it must close it).
    void useEntryForm(const std::function<void(AdditionalPaymentsDialog&)>& fill)
    {
        // The zero-delay timer is queued before the click. It fires inside the modal form's own
        // event loop, when the form is the active modal widget. `ran` stays false when the lambda
        // returns early on a failed ASSERT, and the EXPECT after the click reports that.
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<AdditionalPaymentsDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            form->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(form));
            ran = true;
            fill(*form);
            // Rejecting a form that `fill` left open ends its modal loop, so the click below
            // returns instead of hanging the test.
            if (form->isVisible())
                form->reject();
        });
        click(button("additionalPaymentsButton"));
        EXPECT_TRUE(ran);
        // The window manager gives the screen back its activation when the form closes.
        screen->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen));
    }

    QString cell(int row, int col) const { return grid()->text(row, col); }

    // The calculation the grid shows; the test fails when there is none.
    const TableCalculation& shown() const
    {
        // On failure a static default-built calculation is returned, so callers such as
        // `shownRows` can still read fields and the test goes on to report its other failures.
        const TableCalculation* calculation = screen->shownCalculation();
        if (calculation == nullptr) {
            ADD_FAILURE() << "no calculation shown";
            static const TableCalculation none;
            return none;
        }
        return *calculation;
    }
    // `result.lastRow` is the last schedule row of the shown table: the number of years in Annual
    // Totals, the number of payments in All Payments.
    int shownRows() const { return shown().result.lastRow; }

    std::vector<QString> resultTexts() const
    {
        // The seven result boxes in screen order: days, periodic rate, payments per year, years to
        // final payment, payment, total paid, interest savings. NoResults and the expected vectors
        // below use the same order.
        return {value("daysValue")->text(),
                value("periodicRateValue")->text(),
                value("paymentsPerYearValue")->text(),
                value("yearsToFinalPaymentValue")->text(),
                value("paymentValue")->text(),
                value("totalPaidValue")->text(),
                value("interestSavingsValue")->text()};
    }

    SharedState state;
    ScriptedMessageBoxes messages;
    TextRecorderPrinter printer;
    ScriptedLauncher launcher;
    int menuShown = 0;
    std::vector<QWidget*> chartsOpenedFor;
    // Members are initialised in declaration order, so `services` is built only after the state,
    // message boxes, printer and launcher it is given.
    Services services{state, messages, printer, launcher};
    QPointer<MortgageTablesScreen> screen;

    // Counts the menu shown again and records each screen that asked for the Charts screen.
    void watch(MortgageTablesScreen* made)
    {
        // The counters live in the fixture, so they keep their values after the screen is deleted.
        // Exit to Menu and the re-opened screen rely on this.
        QObject::connect(made, &MortgageTablesScreen::leftScreen, [this] { ++menuShown; });
        QObject::connect(made, &MortgageTablesScreen::chartsRequested,
                         [this, made] { chartsOpenedFor.push_back(made); });
    }
};

// Seven empty strings, one for each result box listed in `resultTexts`: what the boxes show when
// there are no results.
const std::vector<QString> NoResults(7, QString());

} // namespace

TEST_F(MortgageTablesScreenTest, OpensWithTheDefaultLoanAndAnEmptyAnnualTable)
{
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("Mortgage Tables"));
    EXPECT_EQ(principalField()->text(), QStringLiteral("   $100,000.00"));
    EXPECT_EQ(list("rateList")->currentText(), QStringLiteral("         10.00%"));
    EXPECT_EQ(list("termList")->currentText(), QStringLiteral("            25"));
    EXPECT_EQ(list("compoundingList")->currentText(), QStringLiteral("      Monthly"));
    EXPECT_EQ(list("frequencyList")->currentText(), QStringLiteral("      Monthly"));
    EXPECT_TRUE(option("annualTotalsOption")->isChecked());
    EXPECT_FALSE(option("allPaymentsOption")->isChecked());
    EXPECT_EQ(resultTexts(), NoResults);

    // Before any Calculate the grid has the heading row plus one row for each of the 25 default
    // years, and TableRowCount matches this 26.
    EXPECT_EQ(grid()->rows(), 26);
    EXPECT_EQ(grid()->cols(), 6);
    const QStringList headings{" Year Number",      "Interest Payment",    "Principal Payment",
                               "Remaining Balance", "Cumulative Interest", "Cumulative Principal"};
    for (int col = 0; col < 6; ++col) {
        EXPECT_EQ(cell(0, col), headings[col]);
        EXPECT_EQ(grid()->headingAlignment(col), Qt::AlignHCenter);
        EXPECT_EQ(grid()->columnAlignment(col), col == 0 ? Qt::AlignHCenter : Qt::AlignRight);
    }
    EXPECT_TRUE(grid()->isVisible());
    EXPECT_FALSE(helpPanel()->isVisible());

    EXPECT_EQ(screen->view(), TableView::AnnualTotals);
    EXPECT_EQ(state.TableRowCount, 26);
    EXPECT_FALSE(screen->entryFields().inputChanged());
    EXPECT_EQ(state.ResultCount, 0);
    EXPECT_FALSE(helpPanel()->isVisible());
    EXPECT_EQ(state.loan.principal, Currency::fromWhole(100000));
}

TEST_F(MortgageTablesScreenTest, EveryControlHasItsNameAndAnAccessibleName)
{
    const char* names[] = {"daysCaption",
                           "daysValue",
                           "periodicRateCaption",
                           "periodicRateValue",
                           "paymentsPerYearCaption",
                           "paymentsPerYearValue",
                           "yearsToFinalPaymentCaption",
                           "yearsToFinalPaymentValue",
                           "paymentCaption",
                           "paymentValue",
                           "totalPaidCaption",
                           "totalPaidValue",
                           "interestSavingsCaption",
                           "interestSavingsValue",
                           "principalCaption",
                           "principalField",
                           "rateCaption",
                           "rateList",
                           "termCaption",
                           "termList",
                           "compoundingCaption",
                           "compoundingList",
                           "frequencyCaption",
                           "frequencyList",
                           "showPaymentsCaption",
                           "allPaymentsOption",
                           "annualTotalsOption",
                           "additionalPaymentsCaption",
                           "additionalPaymentsButton",
                           "scheduleGrid",
                           "helpPanel",
                           "commandBar",
                           "exitButton",
                           "printButton",
                           "chartsButton",
                           "helpButton",
                           "calculateButton"};
    for (const char* name : names) {
        auto* control = screen->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_FALSE(control->accessibleName().isEmpty()) << name;
    }
    EXPECT_EQ(value("paymentValue")->accessibleName(), QStringLiteral(" Principal+Interest  payment."));
    EXPECT_EQ(button("calculateButton")->text(), QStringLiteral("&Calculate"));
    EXPECT_EQ(button("printButton")->text(), QStringLiteral(" To &Printer"));
    EXPECT_EQ(button("exitButton")->text(), QStringLiteral("E&xit to Menu"));
    EXPECT_EQ(button("chartsButton")->text(), QStringLiteral("&Show Graph"));
    EXPECT_EQ(button("additionalPaymentsButton")->text(), QStringLiteral("&Entry Form"));
}

// The default loan (100,000 at 10 % over 25 years, monthly compounding and payments) in both views.
TEST_F(MortgageTablesScreenTest, DefaultLoanInBothViews)
{
    struct Row
    {
        int row;
        QStringList cells;
    };
    struct Case
    {
        QRadioButton* option;
        int gridRows;
        int totalsRow;
        int resultCount;
        const char* heading;
        std::vector<Row> rows;
    };
    // Annual layout: heading row 0, years 1 to 25, a blank row 26, totals in row 27 and a blank
    // row 28, so the grid has 29 rows. All Payments has the same shape around 300 payments: totals
    // in row 302 and 304 rows. In both, `shownRows` is the totals row minus 2.
    const Case cases[] = {
        {option("annualTotalsOption"),
         29,
         27,
         25,
         " Year Number",
         {{1, {"    1", "9,957.37", "947.03", "99,052.97", "9,957.37", "947.03"}},
          {2, {"    2", "9,858.20", "1,046.20", "98,006.77", "19,815.58", "1,993.23"}},
          {24, {"   24", "1,548.15", "9,356.25", "10,336.48", "172,042.10", "89,663.52"}},
          {25, {"   25", "568.43", "10,336.48", ".00", "172,610.54", "100,000.00"}},
          {26, {"", "", "", "", "", ""}},
          {27, {"Total:", "", "", "$.00", "$172,610.54", "$100,000.00"}},
          {28, {"", "", "", "", "", ""}}}},
        {option("allPaymentsOption"),
         304,
         302,
         301,
         "  Payment   No.  Year",
         {{1, {"    1       1", "833.33", "75.37", "99,924.63", "833.33", "75.37"}},
          {2, {"    2       1", "832.70", "76.00", "99,848.64", "1,666.04", "151.36"}},
          {12, {"   12       1"}},
          {13, {"   13       2", "825.44", "83.26", "98,969.71", "10,782.81", "1,030.29"}},
          {299, {"  299      25", "14.96", "893.74", "901.70", "172,603.02", "99,098.30"}},
          {300, {"  300      25", "7.51", "901.70", ".00", "172,610.54", "100,000.00"}},
          {301, {"", "", "", "", "", ""}},
          {302, {"Total:", "", "", "$.00", "$172,610.54", "$100,000.00"}},
          {303, {"", "", "", "", "", ""}}}},
    };
    // Each case picks the view first and then calculates, so the headings and rows checked come
    // from a calculation made in that view.
    for (const Case& c : cases) {
        click(c.option);
        click(button("calculateButton"));
        EXPECT_TRUE(messages.asked.empty());
        // 0.00833333 is 10 % / 12. 908.70 is the level monthly payment. Twelve of them are
        // 10,904.40, which is 9,957.37 interest plus 947.03 principal in year 1. Total paid
        // 272,610.54 is the 100,000 principal plus the 172,610.54 cumulative interest in the
        // totals row.
        EXPECT_EQ(resultTexts(), (std::vector<QString>{"Normal", "0.00833333", "          12", "       25.00",
                                                       "     $908.70", " $272,610.54", "        $.00"}));
        EXPECT_EQ(grid()->rows(), c.gridRows);
        EXPECT_EQ(cell(0, 0), QString::fromLatin1(c.heading));
        // Payment 1 is 100,000 × 0.10 / 12 = 833.33 interest and 908.70 − 833.33 = 75.37
        // principal. Row 12 checks only the label, which still says year 1; row 13 is the first
        // payment of year 2.
        for (const Row& r : c.rows)
            for (int col = 0; col < r.cells.size(); ++col)
                EXPECT_EQ(cell(r.row, col), r.cells[col]) << "row " << r.row << " col " << col;
        EXPECT_EQ(state.ResultCount, c.resultCount);
        EXPECT_EQ(shownRows(), c.totalsRow - 2);
        EXPECT_EQ(state.ChartTitle, "Mortgage balance at start of each Year");
        EXPECT_EQ(shown().table.reportListing, "");
        EXPECT_EQ(shown().table.listedAdditionalCount, 0);
        // After Calculate the grid's cursor is on the first data row, first column, in both views.
        EXPECT_EQ(grid()->currentRow(), 1);
        EXPECT_EQ(grid()->currentCol(), 0);
    }
}

// Switching to All Payments empties the result boxes and the data cells and sets ResultCount back
// to 0. The old heading " Year Number" stays until the next Calculate redraws it.
TEST_F(MortgageTablesScreenTest, ChangingTheViewEmptiesResultsButKeepsTheHeadingUntilCalculate)
{
    click(button("calculateButton"));
    ASSERT_EQ(state.ResultCount, 25);
    click(option("allPaymentsOption"));
    EXPECT_EQ(screen->view(), TableView::All);
    EXPECT_EQ(resultTexts(), NoResults);
    EXPECT_EQ(cell(1, 1), QString());
    EXPECT_EQ(cell(27, 0), QString());
    EXPECT_EQ(cell(0, 0), QStringLiteral(" Year Number"));
    EXPECT_EQ(state.ResultCount, 0);
}

TEST_F(MortgageTablesScreenTest, TypingANewLoanClearsTheResultsAndCalculatesWithIt)
{
    click(button("calculateButton"));
    // The first keystroke alone clears the results. The field ends up holding 50,000, so the typed
    // keys replace the earlier $100,000.00 rather than adding to it.
    principalField()->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(principalField(), Qt::Key_5);
    EXPECT_EQ(resultTexts(), NoResults);
    EXPECT_EQ(cell(1, 1), QString());
    EXPECT_EQ(state.ResultCount, 0);
    QTest::keyClicks(principalField(), "0000");
    // The access key calculates with the value just typed, as a click would.
    QTest::keyClick(principalField(), Qt::Key_C, Qt::AltModifier);
    // The button answers its access key with an animated click.
    EXPECT_TRUE(QTest::qWaitFor([this] { return state.ResultCount != 0; }, 2000));
    EXPECT_EQ(principalField()->text(), QStringLiteral("      $50,000.00"));
    // Half the principal on the same terms gives half the default payment: 908.70 / 2 = 454.35.
    EXPECT_EQ(value("paymentValue")->text(), QStringLiteral("     $454.35"));
    EXPECT_EQ(state.ResultCount, 25);
}

// 10,000 entered for year 1 through the Entry Form: 211 payments, listed below the totals.
TEST_F(MortgageTablesScreenTest, AdditionalPaymentFromTheEntryFormIsAppliedAndListed)
{
    useEntryForm([](AdditionalPaymentsDialog& form) {
        QTest::keyClicks(YearField(form), "1");
        QTest::keyClick(YearField(form), Qt::Key_Return);
        QTest::keyClicks(AmountField(form), "10000");
        QTest::keyClick(AmountField(form), Qt::Key_Return);
        QTest::mouseClick(OkButton(form), Qt::LeftButton);
    });
    // One accepted entry, and no message was raised while the form was filled in.
    EXPECT_EQ(state.additionalPayments.acceptedCount, 1);
    EXPECT_TRUE(messages.asked.empty());

    const std::string reportList = "Additional  Payments     Applied\r\n\r\n"
                                   "        1                10,000.00\r\n";
    struct Case
    {
        QRadioButton* option;
        int last;
        QStringList firstRow;
    };
    // With 10,000 added in year 1, the year's principal is 947.03 + 10,000 + the extra principal
    // from the lower balance, giving 11,902.86 and a balance of 100,000 − 11,902.86 = 88,097.14.
    // In All Payments the whole amount lands on payment 1: 75.37 + 10,000 = 10,075.37.
    const Case cases[] = {
        {option("annualTotalsOption"), 18, {"    1", "9,001.54", "11,902.86", "88,097.14", "9,001.54", "11,902.86"}},
        {option("allPaymentsOption"),
         211,
         {"    1       1", "833.33", "10,075.37", "89,924.63", "833.33", "10,075.37"}},
    };
    for (const Case& c : cases) {
        click(c.option);
        click(button("calculateButton"));
        const int L = c.last;
        EXPECT_EQ(value("yearsToFinalPaymentValue")->text(), QStringLiteral("       17.58"));
        // 201,550.13 is the 100,000 principal plus the 101,550.13 interest shown in the totals row
        // at L + 2.
        EXPECT_EQ(value("totalPaidValue")->text(), QStringLiteral(" $201,550.13"));
        EXPECT_EQ(value("interestSavingsValue")->text(), QStringLiteral("  $71,059.90"));
        EXPECT_EQ(shownRows(), L);
        for (int col = 0; col < 6; ++col)
            EXPECT_EQ(cell(1, col), c.firstRow[col]);
        // Rows after the last schedule row L: blank, totals at L + 2, blank, the listing heading
        // at L + 4, blank, one row per applied payment from L + 6, then a blank row, so the grid
        // ends at L + 9 rows.
        EXPECT_EQ(cell(L, 3), QStringLiteral(".00"));
        EXPECT_EQ(cell(L + 2, 0), QStringLiteral("Total:"));
        EXPECT_EQ(cell(L + 2, 4), QStringLiteral("$101,550.13"));
        EXPECT_EQ(cell(L + 4, 0), QStringLiteral("Additional "));
        EXPECT_EQ(cell(L + 4, 1), QStringLiteral("Payments  "));
        EXPECT_EQ(cell(L + 4, 2), QStringLiteral("Applied  "));
        EXPECT_EQ(cell(L + 5, 0), QString());
        EXPECT_EQ(cell(L + 6, 0), QStringLiteral("              1"));
        EXPECT_EQ(cell(L + 6, 1), QString());
        EXPECT_EQ(cell(L + 6, 2), QStringLiteral("10,000.00"));
        EXPECT_EQ(cell(L + 7, 0), QString());
        EXPECT_EQ(grid()->rows(), L + 9);
        EXPECT_EQ(shown().table.listedAdditionalCount, 1);
        EXPECT_EQ(shown().table.reportListing, reportList);
    }
}

// An amount too large to apply is skipped; the list names the year that was applied instead.
TEST_F(MortgageTablesScreenTest, ListNamesExactlyTheAppliedPayments)
{
    // Shorter loan, so the 25,000 for year 1 is more than can be applied; only the year-3 entry of
    // 1,000 shows up in the grid listing and the report text.
    type(principalField(), "20000");
    type(list("termList"), "5");
    useEntryForm([](AdditionalPaymentsDialog& form) {
        for (const auto& [year, amount] : {std::pair{"1", "25000"}, std::pair{"3", "1000"}}) {
            QTest::keyClicks(YearField(form), year);
            QTest::keyClick(YearField(form), Qt::Key_Return);
            QTest::keyClicks(AmountField(form), amount);
            QTest::keyClick(AmountField(form), Qt::Key_Return);
        }
        QTest::mouseClick(OkButton(form), Qt::LeftButton);
    });
    // Both entries are accepted by the form; the skipping happens only at Calculate.
    ASSERT_EQ(state.additionalPayments.acceptedCount, 2);
    click(button("calculateButton"));
    const int L = shownRows();
    EXPECT_EQ(cell(L + 6, 0), QStringLiteral("              3"));
    EXPECT_EQ(cell(L + 6, 2), QStringLiteral("1,000.00"));
    EXPECT_EQ(cell(L + 7, 0), QString());
    // The grid never has fewer than 23 rows, so a short schedule keeps the minimum; otherwise it
    // has L + 9 rows for the one listed payment.
    EXPECT_EQ(grid()->rows(), std::max(23, L + 9));
    EXPECT_EQ(shown().table.listedAdditionalCount, 1);
    // The report line pads the year to nine characters (six spaces, then "  3") and puts sixteen
    // spaces before the amount, the same layout as the year-1 line in the earlier test.
    EXPECT_EQ(shown().table.reportListing, "Additional  Payments     Applied\r\n\r\n" + std::string(6, ' ') + "  3" +
                                               std::string(16, ' ') + "1,000.00\r\n");
}

// A loan retired within half a year (10,000 with 9,800 paid in year 1: four payments, 0.33 years)
// still counts as calculated in both views, so it can be printed and charted.
TEST_F(MortgageTablesScreenTest, LoanRetiredWithinHalfAYearStillCountsAsCalculated)
{
    type(principalField(), "10000");
    useEntryForm([](AdditionalPaymentsDialog& form) {
        QTest::keyClicks(YearField(form), "1");
        QTest::keyClick(YearField(form), Qt::Key_Return);
        QTest::keyClicks(AmountField(form), "9800");
        QTest::keyClick(AmountField(form), Qt::Key_Return);
        QTest::mouseClick(OkButton(form), Qt::LeftButton);
    });
    const struct
    {
        QRadioButton* option;
        int rows;
        int resultCount;
    } cases[] = {{option("allPaymentsOption"), 4, 5}, {option("annualTotalsOption"), 1, 1}};
    for (const auto& c : cases) {
        click(c.option);
        click(button("calculateButton"));
        EXPECT_TRUE(messages.asked.empty());
        EXPECT_EQ(value("yearsToFinalPaymentValue")->text(), QStringLiteral("         .33"));
        EXPECT_EQ(shownRows(), c.rows);
        EXPECT_EQ(cell(c.rows, 3), QStringLiteral(".00"));
        EXPECT_EQ(state.ResultCount, c.resultCount);
    }
    // The Annual Totals table of that one year prints.
    click(button("printButton"));
    // Printing without results raises a message titled Help, as the To Printer test shows, so no
    // Help message here means the one-year table counted as calculated.
    for (const auto& asked : messages.asked)
        EXPECT_NE(asked.title, QStringLiteral("Help")) << asked.text.toStdString();
    EXPECT_FALSE(printer.jobs().empty());
}

TEST_F(MortgageTablesScreenTest, ChoosingATermFromTheListDropsTheAdditionalPayments)
{
    useEntryForm([](AdditionalPaymentsDialog& form) {
        QTest::keyClicks(YearField(form), "2");
        QTest::keyClick(YearField(form), Qt::Key_Return);
        QTest::keyClicks(AmountField(form), "5000");
        QTest::keyClick(AmountField(form), Qt::Key_Return);
        QTest::mouseClick(OkButton(form), Qt::LeftButton);
    });
    ASSERT_EQ(state.additionalPayments.acceptedCount, 1);
    QComboBox* term = list("termList");
    term->setFocus(Qt::MouseFocusReason);
    // The Down key moves the term list from 25 to the next entry. Picking from the list drops the
    // accepted additional payment, so the 30-year table has no listing.
    QTest::keyClick(term, Qt::Key_Down); // "30"
    click(button("calculateButton"));
    EXPECT_EQ(state.additionalPayments.acceptedCount, 0);
    // 30 year rows plus heading, blank, totals and a blank row make 34 rows, and nothing follows
    // the totals.
    EXPECT_EQ(shownRows(), 30);
    EXPECT_EQ(cell(34, 0), QString());
    EXPECT_EQ(grid()->rows(), 34);
    EXPECT_EQ(shown().table.reportListing, "");
}

// Ten years plus heading, blank and totals would need 13 rows. The grid is padded to 23 rows, and
// the totals still sit at row 12.
TEST_F(MortgageTablesScreenTest, ShortTableStillGetsTwentyThreeRows)
{
    type(list("termList"), "10");
    click(button("calculateButton"));
    EXPECT_EQ(shownRows(), 10);
    EXPECT_EQ(grid()->rows(), 23);
    EXPECT_EQ(cell(12, 0), QStringLiteral("Total:"));
}

TEST_F(MortgageTablesScreenTest, FailuresAnswerWithTheirMessageAndLeaveNoResults)
{
    // Thirty nines are more than the principal field can take as an amount.
    const QString tooLarge(30, QLatin1Char('9'));
    struct Case
    {
        QWidget* field;
        QString keys;
        const char* text;
        const char* title;
        std::vector<QString> shown;
    };
    // A term over 40 gets its own message, titled Mortgage Tables. The other failures get "Wrong
    // entry, try again" under Help. With the zero rate or zero term, some result boxes are already
    // filled before the failure, as listed.
    const Case cases[] = {
        {list("termList"), "41", "Wrong entry, 40 Years limit.", "Mortgage Tables", NoResults},
        {list("rateList"), "0", "Wrong entry, try again", "Help", {"Normal", "0.", "", "", "", "", ""}},
        {list("termList"), "0", "Wrong entry, try again", "Help", {"Normal", "0.00833333", "", "", "", "", ""}},
        {principalField(), tooLarge, "Wrong entry, try again", "Help", NoResults},
    };
    for (const Case& c : cases) {
        type(c.field, c.keys);
        messages.asked.clear();
        click(button("calculateButton"));
        ASSERT_EQ(messages.asked.size(), 1u) << c.text;
        EXPECT_EQ(messages.asked[0].text, QString::fromLatin1(c.text));
        EXPECT_EQ(messages.asked[0].title, QString::fromLatin1(c.title));
        EXPECT_EQ(messages.asked[0].buttons, MessageButtons::Ok);
        EXPECT_EQ(resultTexts(), c.shown) << c.text;
        EXPECT_EQ(state.ResultCount, 0);
        EXPECT_EQ(cell(1, 1), QString());
        // No override cursor may be left after a failed calculation.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // Put the default loan back for the next case.
        type(principalField(), "100000");
        type(list("rateList"), "10");
        type(list("termList"), "25");
    }
    // After the last reset no entry is left unreadable, and Calculate gives the default payment
    // again.
    EXPECT_FALSE(fields().hasUnreadableEntry());
    click(button("calculateButton"));
    EXPECT_EQ(value("paymentValue")->text(), QStringLiteral("     $908.70"));
}

TEST_F(MortgageTablesScreenTest, HelpPanelOpensOverTheGridAndClosesAgain)
{
    click(button("calculateButton"));
    click(button("helpButton"));
    EXPECT_EQ(button("helpButton")->text(), QStringLiteral("Close &Help"));
    EXPECT_FALSE(button("printButton")->isEnabled());
    EXPECT_FALSE(button("chartsButton")->isEnabled());
    EXPECT_FALSE(grid()->isVisible());
    EXPECT_TRUE(helpPanel()->isVisible());
    EXPECT_TRUE(helpPanel()->hasFocus());
    EXPECT_TRUE(helpPanel()->isVisible());
    const QString help = MortgageTablesHelpText();
    // 20 CRLF pairs and no trailing one make 21 lines. The panel shows them with plain line feeds,
    // so the comparison converts the text before checking.
    EXPECT_EQ(help.count(QStringLiteral("\r\n")), 20);
    EXPECT_FALSE(help.endsWith(QStringLiteral("\r\n")));
    EXPECT_EQ(helpPanel()->toPlainText(), QString(help).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_EQ(help.split(QStringLiteral("\r\n"))[5], QStringLiteral("         10%"));

    // The help text cannot be edited; Enter goes back to the principal.
    QTest::keyClick(helpPanel(), Qt::Key_A);
    QTest::keyClick(helpPanel(), Qt::Key_Delete);
    // A typed letter and Delete together give exactly one beep, and the panel's text keeps its
    // length.
    EXPECT_EQ(messages.beeps, 1);
    EXPECT_EQ(helpPanel()->toPlainText().size(),
              QString(help).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).size());
    QTest::keyClick(helpPanel(), Qt::Key_Return);
    EXPECT_TRUE(principalField()->hasFocus());

    // Typing while the panel is open empties the result boxes only.
    QTest::keyClick(principalField(), Qt::Key_9);
    EXPECT_EQ(resultTexts(), NoResults);
    EXPECT_TRUE(helpPanel()->isVisible());
    EXPECT_EQ(cell(1, 1), QStringLiteral("9,957.37"));
    EXPECT_EQ(state.ResultCount, 25);

    click(button("helpButton"));
    EXPECT_EQ(button("helpButton")->text(), QStringLiteral("&Help"));
    EXPECT_TRUE(button("printButton")->isEnabled());
    EXPECT_TRUE(button("chartsButton")->isEnabled());
    EXPECT_TRUE(grid()->isVisible());
    EXPECT_FALSE(helpPanel()->isVisible());
    // Closing help after an edit empties the grid and ResultCount, so Show Graph then finds no
    // data.
    EXPECT_EQ(cell(1, 1), QString());
    EXPECT_EQ(state.ResultCount, 0);
    EXPECT_FALSE(helpPanel()->isVisible());
    EXPECT_FALSE(screen->entryFields().inputChanged());
    click(button("chartsButton"));
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].text, QStringLiteral("No Data to work with. Calculate."));
}

TEST_F(MortgageTablesScreenTest, CalculateClosesTheHelpPanel)
{
    click(button("helpButton"));
    click(button("calculateButton"));
    EXPECT_EQ(button("helpButton")->text(), QStringLiteral("&Help"));
    EXPECT_TRUE(grid()->isVisible());
    EXPECT_FALSE(helpPanel()->isVisible());
    EXPECT_EQ(value("paymentValue")->text(), QStringLiteral("     $908.70"));
    EXPECT_EQ(state.ResultCount, 25);
}

TEST_F(MortgageTablesScreenTest, ShowGraphWantsResultsThenHandsOverToTheCharts)
{
    // Without a calculation, Show Graph raises an Advisory message, requests no charts and leaves
    // the screen shown.
    click(button("chartsButton"));
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].text, QStringLiteral("No Data to work with. Calculate."));
    EXPECT_EQ(messages.asked[0].title, QStringLiteral("Advisory"));
    EXPECT_TRUE(chartsOpenedFor.empty());
    EXPECT_TRUE(screen->isVisible());

    click(button("calculateButton"));
    click(button("chartsButton"));
    // After Calculate the charts get the shown calculation through the shared state. The screen
    // hides itself and emits `chartsRequested` once.
    EXPECT_EQ(state.chartSource, ChartSource::MortgageTables);
    EXPECT_EQ(state.lastTableCalculation.get(), screen->shownCalculation());
    EXPECT_FALSE(screen->isVisible());
    ASSERT_EQ(chartsOpenedFor.size(), 1u);
    EXPECT_EQ(chartsOpenedFor[0], screen.data());
    // Back from the charts, everything is as it was.
    screen->show();
    EXPECT_EQ(value("paymentValue")->text(), QStringLiteral("     $908.70"));
    EXPECT_EQ(cell(27, 0), QStringLiteral("Total:"));
}

TEST_F(MortgageTablesScreenTest, ToPrinterPrintsTheLastCalculation)
{
    click(button("printButton"));
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].title, QStringLiteral("Help"));
    EXPECT_TRUE(printer.jobs().empty());

    messages.asked.clear();
    click(button("calculateButton"));
    click(button("printButton"));
    ASSERT_FALSE(printer.jobs().empty());
    bool paymentPrinted = false;
    // The default payment 908.70 must appear on some printed line.
    for (const std::string& line : printer.lines())
        paymentPrinted = paymentPrinted || line.find("908.70") != std::string::npos;
    EXPECT_TRUE(paymentPrinted);
    EXPECT_EQ(shown().result.daysText, "Normal");
    EXPECT_EQ(shown().request.frequency, PaymentFrequency::Monthly);
}

// With the real message boxes: once a message is answered, the keyboard is back on the screen
// that asked, also where no window manager hands the activation back.
TEST(MortgageTablesMessages, KeyboardComesBackAfterAMessageIsAnswered)
{
    // Built without the fixture so that QtMessageBoxes shows real modal message boxes instead of
    // scripted ones.
    SharedState state;
    InitialiseRateFactor(state);
    state.CurrencySymbol = "$";
    QtMessageBoxes messages;
    TextRecorderPrinter printer;
    ScriptedLauncher launcher;
    Services services{state, messages, printer, launcher};
    QPointer<MortgageTablesScreen> screen = new MortgageTablesScreen(services);
    screen->show();
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen));

    QString asked;
    // The timer fires inside the message box's modal loop; it records the text and presses Ok,
    // which ends that loop so the click below returns.
    QTimer::singleShot(0, [&asked] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        asked = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    QTest::mouseClick(FindControl<QPushButton>(screen.data(), "chartsButton"), Qt::LeftButton);
    EXPECT_EQ(asked, QStringLiteral("No Data to work with. Calculate."));
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    // Alt+C sent to whatever now holds focus must reach the screen's Calculate button, which shows
    // the keyboard returned to the screen.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&state] { return state.ResultCount != 0; }, 2000));
    screen->hide();
    delete screen.data();
}

TEST_F(MortgageTablesScreenTest, ExitToMenuReleasesEverythingAndShowsTheMenu)
{
    useEntryForm([](AdditionalPaymentsDialog& form) {
        QTest::keyClicks(YearField(form), "3");
        QTest::keyClick(YearField(form), Qt::Key_Return);
        QTest::keyClicks(AmountField(form), "700");
        QTest::keyClick(AmountField(form), Qt::Key_Return);
        QTest::mouseClick(OkButton(form), Qt::LeftButton);
    });
    click(button("calculateButton"));
    click(button("exitButton"));
    EXPECT_EQ(menuShown, 1);
    // Leaving clears the shared calculation, results, accepted payments and row count, so the next
    // screen starts empty.
    EXPECT_EQ(state.lastTableCalculation, nullptr);
    EXPECT_EQ(state.ResultCount, 0);
    EXPECT_EQ(state.additionalPayments.acceptedCount, 0);
    EXPECT_EQ(state.TableRowCount, 0);
    EXPECT_EQ(state.additionalPayments.byYear(2, 3), Currency());
    // Processing deferred deletions must destroy the screen; the QPointer then reads null, and
    // TearDown skips it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(screen.isNull());

    // Opened again, it starts afresh with no additional payments listed.
    screen = new MortgageTablesScreen(services);
    watch(screen.data());
    screen->show();
    click(button("calculateButton"));
    // Default loan again: totals at row 27 and a blank at 28. No listing follows, so row 31 is
    // empty.
    EXPECT_EQ(cell(31, 0), QString());
    EXPECT_EQ(shown().table.reportListing, "");
}

TEST_F(MortgageTablesScreenTest, CloseRequestFromTheWindowManagerLeavesLikeExit)
{
    click(button("calculateButton"));
    // A close request takes the same path as Exit to Menu: the menu is shown once and the shared
    // results are cleared.
    screen->close();
    EXPECT_EQ(menuShown, 1);
    EXPECT_EQ(state.lastTableCalculation, nullptr);
    EXPECT_EQ(state.ResultCount, 0);
}

// A term pasted with Ctrl+V into the normalised field replaces it as a typed entry does and is
// the term the next Calculate uses: "1.86" gives one whole year.
TEST_F(MortgageTablesScreenTest, PastedTermIsTheTermCalculated)
{
    click(button("calculateButton"));
    QComboBox* term = list("termList");
    term->setFocus(Qt::MouseFocusReason);
    QGuiApplication::clipboard()->setText(QStringLiteral("1.86"));
    QTest::keyClick(term, Qt::Key_V, Qt::ControlModifier);
    // Pasting replaces the whole term entry, and "1.86" is cut to the whole number 1. Like typing,
    // this empties the results.
    EXPECT_EQ(term->currentText(), QStringLiteral("1"));
    EXPECT_EQ(resultTexts(), NoResults);
    EXPECT_EQ(state.ResultCount, 0);
    click(button("calculateButton"));
    // Calculate pads the term to the list's width. A one-year loan has one annual row, so
    // ResultCount is 1 and the final payment falls at 1.00 years.
    EXPECT_EQ(term->currentText(), QStringLiteral("               1"));
    EXPECT_EQ(state.loan.years, Currency::fromWhole(1));
    EXPECT_EQ(value("yearsToFinalPaymentValue")->text(), QStringLiteral("        1.00"));
    EXPECT_EQ(state.ResultCount, 1);
}
