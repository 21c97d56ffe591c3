// The Mortgage Tables screen driven as a user drives it: keys into the entry fields, clicks on
// the commands, the Entry Form filled in, and what the result boxes and the grid then show.
// The expected figures were worked out by hand from the amortization rules, not by this code.

#include "screens/mortgage_tables_screen.h"

#include "core/shared_state.h"
#include "platform/grid.h"
#include "platform/launcher.h"
#include "platform/message_boxes.h"
#include "platform/text_recorder_printer.h"
#include "screens/entry_fields.h"
#include "screens/additional_payments_dialog.h"

#include <QApplication>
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

class MortgageTablesScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitialiseRateFactor(state);
        state.CurrencySymbol = "$";
        state.LinesPerPage = 59;
        screen = new MortgageTablesScreen(services);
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

    EntryFields& fields() { return *screen->entryFields(); }

    // A click on a button; an option button is clicked on its round mark.
    void click(QAbstractButton* button)
    {
        const bool option = qobject_cast<QRadioButton*>(button) != nullptr;
        QTest::mouseClick(button, Qt::LeftButton, {}, option ? QPoint(6, button->height() / 2) : QPoint());
    }

    // Types into a field the way a user does: click into it, type, leave it with Tab.
    void type(QWidget* field, const QString& keys)
    {
        field->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(field, keys);
        QTest::keyClick(field, Qt::Key_Tab);
    }

    // Opens the Entry Form; `fill` drives it while it is open (it must close it).
    void useEntryForm(const std::function<void(AdditionalPaymentsDialog&)>& fill)
    {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<AdditionalPaymentsDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            form->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(form));
            ran = true;
            fill(*form);
            if (form->isVisible())
                form->reject();
        });
        click(screen->AddPrePay);
        EXPECT_TRUE(ran);
        // The window manager gives the screen back its activation when the form closes.
        screen->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen));
    }

    QString cell(int row, int col) const { return screen->Grid4->text(row, col); }

    std::vector<QString> resultTexts() const
    {
        return {screen->InDays->text(),    screen->PeriodicR->text(), screen->NumPmtsYear->text(),
                screen->EndMortYear->text(), screen->InMonthPI->text(), screen->AllPayments->text(),
                screen->TotSavd->text()};
    }

    SharedState state;
    ScriptedMessageBoxes messages;
    TextRecorderPrinter printer;
    ScriptedLauncher launcher;
    int menuShown = 0;
    std::vector<QWidget*> chartsOpenedFor;
    Services services{state, messages, printer, launcher, [this] { ++menuShown; },
                      [this](QWidget* caller) { chartsOpenedFor.push_back(caller); }};
    QPointer<MortgageTablesScreen> screen;
};

const std::vector<QString> NoResults(7, QString());

} // namespace

TEST_F(MortgageTablesScreenTest, OpensWithTheDefaultLoanAndAnEmptyAnnualTable)
{
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("Mortgage Tables"));
    EXPECT_EQ(fields().InPrincipal->text(), QStringLiteral("   $100,000.00"));
    EXPECT_EQ(fields().InRate->currentText(), QStringLiteral("         10.00%"));
    EXPECT_EQ(fields().InTerm->currentText(), QStringLiteral("            25"));
    EXPECT_EQ(fields().CompoundList->objectName(), QStringLiteral("Comperiod"));
    EXPECT_EQ(fields().FreqPmt->currentText(), QStringLiteral("      Monthly"));
    EXPECT_TRUE(screen->Option2->isChecked());
    EXPECT_FALSE(screen->Option1->isChecked());
    EXPECT_EQ(resultTexts(), NoResults);

    EXPECT_EQ(screen->Grid4->rows(), 26);
    EXPECT_EQ(screen->Grid4->cols(), 6);
    const QStringList headings{" Year Number",       "Interest Payment",    "Principal Payment",
                               "Remaining Balance", "Cumulative Interest", "Cumulative Principal"};
    for (int col = 0; col < 6; ++col) {
        EXPECT_EQ(cell(0, col), headings[col]);
        EXPECT_EQ(screen->Grid4->headingAlignment(col), Qt::AlignHCenter);
        EXPECT_EQ(screen->Grid4->columnAlignment(col), col == 0 ? Qt::AlignHCenter : Qt::AlignRight);
    }
    EXPECT_TRUE(screen->Grid4->isVisible());
    EXPECT_FALSE(screen->TxtBox->isVisible());

    EXPECT_EQ(state.TableView, ViewAnnualTotals);
    EXPECT_EQ(state.TableRowCount, 26);
    EXPECT_EQ(state.InputChanged, 0);
    EXPECT_EQ(state.ResultCount, 0);
    EXPECT_EQ(state.HelpShown, 0);
    EXPECT_EQ(state.LoanInputs[1], Currency::fromWhole(100000));
}

TEST_F(MortgageTablesScreenTest, EveryControlKeepsItsNameAndHasAnAccessibleName)
{
    const char* names[] = {"Label15", "InDays",    "Label14", "PeriodicR", "Label9",   "NumPmtsYear", "Label11",
                           "EndMortYear", "Label4", "InMonthPI", "Label8",  "AllPayments", "Label5", "TotSavd",
                           "Label1",  "InPrincipal", "Label2", "InRate",   "Label3",   "InTerm",     "Label6",
                           "Comperiod", "Label10", "FreqPmt",  "Label12",  "Option1",  "Option2",    "Label13",
                           "AddPrePay", "Grid4",   "TxtBox",   "Label7",   "ExitButt", "Ptr3",       "Graphs",
                           "Help4",   "Calc4"};
    for (const char* name : names) {
        auto* control = screen->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_FALSE(control->accessibleName().isEmpty()) << name;
    }
    EXPECT_EQ(screen->InMonthPI->accessibleName(), QStringLiteral(" Principal+Interest  payment."));
    EXPECT_EQ(screen->Calc4->text(), QStringLiteral("&Calculate"));
    EXPECT_EQ(screen->Ptr3->text(), QStringLiteral(" To &Printer"));
    EXPECT_EQ(screen->ExitButt->text(), QStringLiteral("E&xit to Menu"));
    EXPECT_EQ(screen->Graphs->text(), QStringLiteral("&Show Graph"));
    EXPECT_EQ(screen->AddPrePay->text(), QStringLiteral("&Entry Form"));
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
    const Case cases[] = {
        {screen->Option2, 29, 27, 25, " Year Number",
         {{1, {"    1", "9,957.37", "947.03", "99,052.97", "9,957.37", "947.03"}},
          {2, {"    2", "9,858.20", "1,046.20", "98,006.77", "19,815.58", "1,993.23"}},
          {24, {"   24", "1,548.15", "9,356.25", "10,336.48", "172,042.10", "89,663.52"}},
          {25, {"   25", "568.43", "10,336.48", ".00", "172,610.54", "100,000.00"}},
          {26, {"", "", "", "", "", ""}},
          {27, {"Total:", "", "", "$.00", "$172,610.54", "$100,000.00"}},
          {28, {"", "", "", "", "", ""}}}},
        {screen->Option1, 304, 302, 301, "  Payment   No.  Year",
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
    for (const Case& c : cases) {
        click(c.option);
        click(screen->Calc4);
        EXPECT_TRUE(messages.asked.empty());
        EXPECT_EQ(resultTexts(), (std::vector<QString>{"Normal", "0.00833333", "          12", "       25.00",
                                                       "     $908.70", " $272,610.54", "        $.00"}));
        EXPECT_EQ(screen->Grid4->rows(), c.gridRows);
        EXPECT_EQ(cell(0, 0), QString::fromLatin1(c.heading));
        for (const Row& r : c.rows)
            for (int col = 0; col < r.cells.size(); ++col)
                EXPECT_EQ(cell(r.row, col), r.cells[col]) << "row " << r.row << " col " << col;
        EXPECT_EQ(state.ResultCount, c.resultCount);
        EXPECT_EQ(state.TableRowCount, c.totalsRow - 2);
        EXPECT_EQ(state.ChartTitle, "Mortgage balance at start of each Year");
        EXPECT_EQ(state.ReportText[1], "");
        EXPECT_EQ(state.ListedAdditionalCount, 0);
        EXPECT_EQ(screen->Grid4->currentRow(), 1);
        EXPECT_EQ(screen->Grid4->currentCol(), 0);
    }
}

TEST_F(MortgageTablesScreenTest, ChangingTheViewEmptiesResultsButKeepsTheHeadingUntilCalculate)
{
    click(screen->Calc4);
    ASSERT_EQ(state.ResultCount, 25);
    click(screen->Option1);
    EXPECT_EQ(state.TableView, ViewAll);
    EXPECT_EQ(resultTexts(), NoResults);
    EXPECT_EQ(cell(1, 1), QString());
    EXPECT_EQ(cell(27, 0), QString());
    EXPECT_EQ(cell(0, 0), QStringLiteral(" Year Number"));
    EXPECT_EQ(state.ResultCount, 0);
}

TEST_F(MortgageTablesScreenTest, TypingANewLoanClearsTheResultsAndCalculatesWithIt)
{
    click(screen->Calc4);
    fields().InPrincipal->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(fields().InPrincipal, Qt::Key_5);
    EXPECT_EQ(resultTexts(), NoResults);
    EXPECT_EQ(cell(1, 1), QString());
    EXPECT_EQ(state.ResultCount, 0);
    QTest::keyClicks(fields().InPrincipal, "0000");
    // The access key calculates with the value just typed, as a click would.
    QTest::keyClick(fields().InPrincipal, Qt::Key_C, Qt::AltModifier);
    // The button answers its access key with an animated click.
    EXPECT_TRUE(QTest::qWaitFor([this] { return state.ResultCount != 0; }, 2000));
    EXPECT_EQ(fields().InPrincipal->text(), QStringLiteral("      $50,000.00"));
    EXPECT_EQ(screen->InMonthPI->text(), QStringLiteral("     $454.35"));
    EXPECT_EQ(state.ResultCount, 25);
}

// 10,000 entered for year 1 through the Entry Form: 211 payments, listed below the totals.
TEST_F(MortgageTablesScreenTest, AdditionalPaymentFromTheEntryFormIsAppliedAndListed)
{
    useEntryForm([](AdditionalPaymentsDialog& form) {
        QTest::keyClicks(form.InYear, "1");
        QTest::keyClick(form.InYear, Qt::Key_Return);
        QTest::keyClicks(form.InPayment, "10000");
        QTest::keyClick(form.InPayment, Qt::Key_Return);
        QTest::mouseClick(form.UsePrePay, Qt::LeftButton);
    });
    EXPECT_EQ(state.AdditionalPaymentCount, 1);
    EXPECT_TRUE(messages.asked.empty());

    const std::string reportList = "Additional  Payments     Applied\r\n\r\n"
                                   "        1                10,000.00\r\n";
    struct Case
    {
        QRadioButton* option;
        int last;
        QStringList firstRow;
    };
    const Case cases[] = {
        {screen->Option2, 18, {"    1", "9,001.54", "11,902.86", "88,097.14", "9,001.54", "11,902.86"}},
        {screen->Option1, 211, {"    1       1", "833.33", "10,075.37", "89,924.63", "833.33", "10,075.37"}},
    };
    for (const Case& c : cases) {
        click(c.option);
        click(screen->Calc4);
        const int L = c.last;
        EXPECT_EQ(screen->EndMortYear->text(), QStringLiteral("       17.58"));
        EXPECT_EQ(screen->AllPayments->text(), QStringLiteral(" $201,550.13"));
        EXPECT_EQ(screen->TotSavd->text(), QStringLiteral("  $71,059.90"));
        EXPECT_EQ(state.TableRowCount, L);
        for (int col = 0; col < 6; ++col)
            EXPECT_EQ(cell(1, col), c.firstRow[col]);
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
        EXPECT_EQ(screen->Grid4->rows(), L + 9);
        EXPECT_EQ(state.ListedAdditionalCount, 1);
        EXPECT_EQ(state.ReportText[1], reportList);
    }
}

// An amount too large to apply is skipped; the list names the year that was applied instead.
TEST_F(MortgageTablesScreenTest, ListNamesExactlyTheAppliedPayments)
{
    type(fields().InPrincipal, "20000");
    type(fields().InTerm, "5");
    useEntryForm([](AdditionalPaymentsDialog& form) {
        for (const auto& [year, amount] : {std::pair{"1", "25000"}, std::pair{"3", "1000"}}) {
            QTest::keyClicks(form.InYear, year);
            QTest::keyClick(form.InYear, Qt::Key_Return);
            QTest::keyClicks(form.InPayment, amount);
            QTest::keyClick(form.InPayment, Qt::Key_Return);
        }
        QTest::mouseClick(form.UsePrePay, Qt::LeftButton);
    });
    ASSERT_EQ(state.AdditionalPaymentCount, 2);
    click(screen->Calc4);
    const int L = state.TableRowCount;
    EXPECT_EQ(cell(L + 6, 0), QStringLiteral("              3"));
    EXPECT_EQ(cell(L + 6, 2), QStringLiteral("1,000.00"));
    EXPECT_EQ(cell(L + 7, 0), QString());
    EXPECT_EQ(screen->Grid4->rows(), std::max(23, L + 9));
    EXPECT_EQ(state.ListedAdditionalCount, 1);
    EXPECT_EQ(state.ReportText[1], "Additional  Payments     Applied\r\n\r\n" + std::string(6, ' ') + "  3" +
                                       std::string(16, ' ') + "1,000.00\r\n");
}

// A loan retired within half a year (10,000 with 9,800 paid in year 1: four payments, 0.33 years)
// still counts as calculated in both views, so it can be printed and charted.
TEST_F(MortgageTablesScreenTest, LoanRetiredWithinHalfAYearStillCountsAsCalculated)
{
    type(fields().InPrincipal, "10000");
    useEntryForm([](AdditionalPaymentsDialog& form) {
        QTest::keyClicks(form.InYear, "1");
        QTest::keyClick(form.InYear, Qt::Key_Return);
        QTest::keyClicks(form.InPayment, "9800");
        QTest::keyClick(form.InPayment, Qt::Key_Return);
        QTest::mouseClick(form.UsePrePay, Qt::LeftButton);
    });
    const struct
    {
        QRadioButton* option;
        int rows;
        int resultCount;
    } cases[] = {{screen->Option1, 4, 5}, {screen->Option2, 1, 1}};
    for (const auto& c : cases) {
        click(c.option);
        click(screen->Calc4);
        EXPECT_TRUE(messages.asked.empty());
        EXPECT_EQ(screen->EndMortYear->text(), QStringLiteral("         .33"));
        EXPECT_EQ(state.TableRowCount, c.rows);
        EXPECT_EQ(cell(c.rows, 3), QStringLiteral(".00"));
        EXPECT_EQ(state.ResultCount, c.resultCount);
    }
    // The Annual Totals table of that one year prints.
    click(screen->Ptr3);
    for (const auto& asked : messages.asked)
        EXPECT_NE(asked.title, QStringLiteral("Help")) << asked.text.toStdString();
    EXPECT_FALSE(printer.jobs().empty());
}

TEST_F(MortgageTablesScreenTest, ChoosingATermFromTheListDropsTheAdditionalPayments)
{
    useEntryForm([](AdditionalPaymentsDialog& form) {
        QTest::keyClicks(form.InYear, "2");
        QTest::keyClick(form.InYear, Qt::Key_Return);
        QTest::keyClicks(form.InPayment, "5000");
        QTest::keyClick(form.InPayment, Qt::Key_Return);
        QTest::mouseClick(form.UsePrePay, Qt::LeftButton);
    });
    ASSERT_EQ(state.AdditionalPaymentCount, 1);
    QComboBox* term = fields().InTerm;
    term->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(term, Qt::Key_Down);  // "30"
    click(screen->Calc4);
    EXPECT_EQ(state.AdditionalPaymentCount, 0);
    EXPECT_EQ(state.TableRowCount, 30);
    EXPECT_EQ(cell(34, 0), QString());
    EXPECT_EQ(screen->Grid4->rows(), 34);
    EXPECT_EQ(state.ReportText[1], "");
}

TEST_F(MortgageTablesScreenTest, ShortTableStillGetsTwentyThreeRows)
{
    type(fields().InTerm, "10");
    click(screen->Calc4);
    EXPECT_EQ(state.TableRowCount, 10);
    EXPECT_EQ(screen->Grid4->rows(), 23);
    EXPECT_EQ(cell(12, 0), QStringLiteral("Total:"));
}

TEST_F(MortgageTablesScreenTest, FailuresAnswerWithTheirMessageAndLeaveNoResults)
{
    const QString tooLarge(30, QLatin1Char('9'));
    struct Case
    {
        QWidget* field;
        QString keys;
        const char* text;
        const char* title;
        std::vector<QString> shown;
    };
    const Case cases[] = {
        {fields().InTerm, "41", "Wrong entry, 40 Years limit.", "Mortgage Tables", NoResults},
        {fields().InRate, "0", "Wrong entry, try again", "Help", {"Normal", "0.", "", "", "", "", ""}},
        {fields().InTerm, "0", "Wrong entry, try again", "Help", {"Normal", "0.00833333", "", "", "", "", ""}},
        {fields().InPrincipal, tooLarge, "Wrong entry, try again", "Help", NoResults},
    };
    for (const Case& c : cases) {
        type(c.field, c.keys);
        messages.asked.clear();
        click(screen->Calc4);
        ASSERT_EQ(messages.asked.size(), 1u) << c.text;
        EXPECT_EQ(messages.asked[0].text, QString::fromLatin1(c.text));
        EXPECT_EQ(messages.asked[0].title, QString::fromLatin1(c.title));
        EXPECT_EQ(messages.asked[0].buttons, MessageButtons::Ok);
        EXPECT_EQ(resultTexts(), c.shown) << c.text;
        EXPECT_EQ(state.ResultCount, 0);
        EXPECT_EQ(cell(1, 1), QString());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // Put the default loan back for the next case.
        type(fields().InPrincipal, "100000");
        type(fields().InRate, "10");
        type(fields().InTerm, "25");
    }
    EXPECT_FALSE(fields().hasUnreadableEntry());
    click(screen->Calc4);
    EXPECT_EQ(screen->InMonthPI->text(), QStringLiteral("     $908.70"));
}

TEST_F(MortgageTablesScreenTest, HelpPanelOpensOverTheGridAndClosesAgain)
{
    click(screen->Calc4);
    click(screen->Help4);
    EXPECT_EQ(screen->Help4->text(), QStringLiteral("Close &Help"));
    EXPECT_FALSE(screen->Ptr3->isEnabled());
    EXPECT_FALSE(screen->Graphs->isEnabled());
    EXPECT_FALSE(screen->Grid4->isVisible());
    EXPECT_TRUE(screen->TxtBox->isVisible());
    EXPECT_TRUE(screen->TxtBox->hasFocus());
    EXPECT_EQ(state.HelpShown, 1);
    const QString help = MortgageTablesHelpText();
    EXPECT_EQ(help.count(QStringLiteral("\r\n")), 20);
    EXPECT_FALSE(help.endsWith(QStringLiteral("\r\n")));
    EXPECT_EQ(screen->TxtBox->toPlainText(), QString(help).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_EQ(help.split(QStringLiteral("\r\n"))[5], QStringLiteral("         10%"));

    // The help text cannot be edited; Enter goes back to the principal.
    QTest::keyClick(screen->TxtBox, Qt::Key_A);
    QTest::keyClick(screen->TxtBox, Qt::Key_Delete);
    EXPECT_EQ(messages.beeps, 1);
    EXPECT_EQ(screen->TxtBox->toPlainText().size(), QString(help).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).size());
    QTest::keyClick(screen->TxtBox, Qt::Key_Return);
    EXPECT_TRUE(fields().InPrincipal->hasFocus());

    // Typing while the panel is open empties the result boxes only.
    QTest::keyClick(fields().InPrincipal, Qt::Key_9);
    EXPECT_EQ(resultTexts(), NoResults);
    EXPECT_TRUE(screen->TxtBox->isVisible());
    EXPECT_EQ(cell(1, 1), QStringLiteral("9,957.37"));
    EXPECT_EQ(state.ResultCount, 25);

    click(screen->Help4);
    EXPECT_EQ(screen->Help4->text(), QStringLiteral("&Help"));
    EXPECT_TRUE(screen->Ptr3->isEnabled());
    EXPECT_TRUE(screen->Graphs->isEnabled());
    EXPECT_TRUE(screen->Grid4->isVisible());
    EXPECT_FALSE(screen->TxtBox->isVisible());
    EXPECT_EQ(cell(1, 1), QString());
    EXPECT_EQ(state.ResultCount, 0);
    EXPECT_EQ(state.HelpShown, 0);
    EXPECT_EQ(state.InputChanged, 0);
    click(screen->Graphs);
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].text, QStringLiteral("No Data to work with. Calculate."));
}

TEST_F(MortgageTablesScreenTest, CalculateClosesTheHelpPanel)
{
    click(screen->Help4);
    click(screen->Calc4);
    EXPECT_EQ(screen->Help4->text(), QStringLiteral("&Help"));
    EXPECT_TRUE(screen->Grid4->isVisible());
    EXPECT_FALSE(screen->TxtBox->isVisible());
    EXPECT_EQ(screen->InMonthPI->text(), QStringLiteral("     $908.70"));
    EXPECT_EQ(state.ResultCount, 25);
}

TEST_F(MortgageTablesScreenTest, ShowGraphWantsResultsThenHandsOverToTheCharts)
{
    click(screen->Graphs);
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].text, QStringLiteral("No Data to work with. Calculate."));
    EXPECT_EQ(messages.asked[0].title, QStringLiteral("Advisory"));
    EXPECT_TRUE(chartsOpenedFor.empty());
    EXPECT_TRUE(screen->isVisible());

    click(screen->Calc4);
    click(screen->Graphs);
    EXPECT_EQ(state.ChartSource, ChartSourceTables);
    EXPECT_FALSE(screen->isVisible());
    ASSERT_EQ(chartsOpenedFor.size(), 1u);
    EXPECT_EQ(chartsOpenedFor[0], screen.data());
    // Back from the charts, everything is as it was.
    screen->show();
    EXPECT_EQ(screen->InMonthPI->text(), QStringLiteral("     $908.70"));
    EXPECT_EQ(cell(27, 0), QStringLiteral("Total:"));
}

TEST_F(MortgageTablesScreenTest, ToPrinterPrintsTheLastCalculation)
{
    click(screen->Ptr3);
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].title, QStringLiteral("Help"));
    EXPECT_TRUE(printer.jobs().empty());

    messages.asked.clear();
    click(screen->Calc4);
    click(screen->Ptr3);
    ASSERT_FALSE(printer.jobs().empty());
    bool paymentPrinted = false;
    for (const std::string& line : printer.lines())
        paymentPrinted = paymentPrinted || line.find("908.70") != std::string::npos;
    EXPECT_TRUE(paymentPrinted);
    EXPECT_EQ(screen->reportFields().daysText, "Normal");
    EXPECT_EQ(screen->reportFields().frequencyText, "      Monthly");
}

// The keyboard comes back to the screen when the Entry Form closes, so its access keys work at
// once, also where no window manager hands the activation back.
TEST_F(MortgageTablesScreenTest, ScreenIsActiveAgainWhenTheEntryFormCloses)
{
    QTimer::singleShot(0, [] {
        auto* form = qobject_cast<AdditionalPaymentsDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        QTest::mouseClick(form->UsePrePay, Qt::LeftButton);
    });
    click(screen->AddPrePay);
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([this] { return state.ResultCount != 0; }, 2000));
}

// With the real message boxes: once a message is answered, the keyboard is back on the screen
// that asked, also where no window manager hands the activation back.
TEST(MortgageTablesMessages, KeyboardComesBackAfterAMessageIsAnswered)
{
    SharedState state;
    InitialiseRateFactor(state);
    state.CurrencySymbol = "$";
    QtMessageBoxes messages;
    TextRecorderPrinter printer;
    ScriptedLauncher launcher;
    Services services{state, messages, printer, launcher, [] {}, [](QWidget*) {}};
    QPointer<MortgageTablesScreen> screen = new MortgageTablesScreen(services);
    screen->show();
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen));

    QString asked;
    QTimer::singleShot(0, [&asked] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        asked = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    QTest::mouseClick(screen->Graphs, Qt::LeftButton);
    EXPECT_EQ(asked, QStringLiteral("No Data to work with. Calculate."));
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&state] { return state.ResultCount != 0; }, 2000));
    screen->hide();
    delete screen.data();
}

TEST_F(MortgageTablesScreenTest, ExitToMenuReleasesEverythingAndShowsTheMenu)
{
    useEntryForm([](AdditionalPaymentsDialog& form) {
        QTest::keyClicks(form.InYear, "3");
        QTest::keyClick(form.InYear, Qt::Key_Return);
        QTest::keyClicks(form.InPayment, "700");
        QTest::keyClick(form.InPayment, Qt::Key_Return);
        QTest::mouseClick(form.UsePrePay, Qt::LeftButton);
    });
    click(screen->Calc4);
    click(screen->ExitButt);
    EXPECT_EQ(menuShown, 1);
    EXPECT_EQ(state.TableView, ViewNone);
    EXPECT_EQ(state.ResultCount, 0);
    EXPECT_EQ(state.AdditionalPaymentCount, 0);
    EXPECT_EQ(state.TableRowCount, 0);
    EXPECT_EQ(state.ListedAdditionalCount, 0);
    EXPECT_EQ(state.AdditionalPayments(2, 3), Currency());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(screen.isNull());

    // Opened again, it starts afresh with no additional payments listed.
    screen = new MortgageTablesScreen(services);
    screen->show();
    click(screen->Calc4);
    EXPECT_EQ(cell(31, 0), QString());
    EXPECT_EQ(state.ReportText[1], "");
}

TEST_F(MortgageTablesScreenTest, CloseRequestFromTheWindowManagerLeavesLikeExit)
{
    click(screen->Calc4);
    screen->close();
    EXPECT_EQ(menuShown, 1);
    EXPECT_EQ(state.TableView, ViewNone);
    EXPECT_EQ(state.ResultCount, 0);
}
