// The Additional Payments screen driven by keys and clicks.

#include "screens/additional_payments_dialog.h"

#include "core/shared_state.h"
#include "platform/grid.h"
#include "platform/message_boxes.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

class AdditionalPaymentsDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        OpenMortgageTables(state);
        state.CurrencySymbol = "$";
    }

    // Opens the screen for a loan of `term` years.
    AdditionalPaymentsDialog& open(int term)
    {
        state.LoanInputs[3] = Currency::fromWhole(term);
        form = std::make_unique<AdditionalPaymentsDialog>(state, messages);
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return *form;
    }

    void enter(QLineEdit* field, const QString& keys)
    {
        QTest::keyClicks(field, keys);
        QTest::keyClick(field, Qt::Key_Return);
    }

    // Year, Enter, amount, Enter: the way every amount is entered.
    void store(const QString& year, const QString& amount)
    {
        enter(form->InYear, year);
        enter(form->InPayment, amount);
    }

    double amount(int year) const { return state.AdditionalPayments(2, year).toDouble(); }

    SharedState state;
    ScriptedMessageBoxes messages;
    std::unique_ptr<AdditionalPaymentsDialog> form;
};

} // namespace

TEST_F(AdditionalPaymentsDialogTest, GridOffersOneRowPerYearOfTheTerm)
{
    const struct
    {
        int term;
        int years;
        int rows;
    } cases[] = {{25, 25, 26}, {10, 10, 20}, {19, 19, 20}, {0, 0, 20}, {40, 40, 41}, {45, 45, 46}, {60, 45, 46}};
    for (const auto& c : cases) {
        AdditionalPaymentsDialog& f = open(c.term);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Additional Payments"));
        EXPECT_EQ(f.Grid2->rows(), c.rows) << c.term;
        EXPECT_EQ(f.Grid2->cols(), 2);
        EXPECT_EQ(f.Grid2->text(0, 0), QStringLiteral("Year Number"));
        EXPECT_EQ(f.Grid2->text(0, 1), QStringLiteral("Amount of Payment"));
        EXPECT_EQ(f.Grid2->columnAlignment(0), Qt::AlignHCenter);
        EXPECT_EQ(f.Grid2->columnAlignment(1), Qt::AlignRight);
        EXPECT_EQ(state.AdditionalPaymentYears, c.years);
        EXPECT_EQ(state.TableRowCount, c.years + 1);
        for (int y = 1; y < c.rows; ++y) {
            EXPECT_EQ(f.Grid2->text(y, 0), y <= c.years ? QString::number(y) : QString()) << c.term << " " << y;
            EXPECT_EQ(f.Grid2->text(y, 1), y <= c.years ? QStringLiteral(".00") : QString()) << c.term << " " << y;
        }
        EXPECT_TRUE(f.InYear->hasFocus());
        f.close();
    }
}

TEST_F(AdditionalPaymentsDialogTest, AmountIsStoredInItsYearAtOnce)
{
    open(25);
    store("5", "1000");
    EXPECT_EQ(form->Grid2->text(5, 1), QStringLiteral("1,000.00"));
    EXPECT_EQ(amount(5), 1000.0);
    EXPECT_EQ(state.AdditionalPayments(1, 5), Currency::fromWhole(5));
    EXPECT_EQ(form->InYear->text(), QString());
    EXPECT_EQ(form->InPayment->text(), QString());
    EXPECT_TRUE(form->InYear->hasFocus());
    EXPECT_EQ(form->AcceptedYear, 5);
    EXPECT_TRUE(form->isVisible());

    // A fraction and a zero amount: the zero removes the payment.
    store("6", "1234.5");
    EXPECT_EQ(form->Grid2->text(6, 1), QStringLiteral("1,234.50"));
    store("5", "0");
    EXPECT_EQ(form->Grid2->text(5, 1), QStringLiteral(".00"));
    EXPECT_EQ(amount(5), 0.0);
    EXPECT_TRUE(messages.asked.empty());
}

TEST_F(AdditionalPaymentsDialogTest, YearBeyondTheTermIsRefused)
{
    const struct
    {
        int term;
        const char* year;
        bool accepted;
    } cases[] = {{25, "26", false}, {25, "25", true}, {25, "1", true}, {0, "1", false},
                 {60, "45", true},  {60, "46", false}, {10, "99", false}};
    for (const auto& c : cases) {
        messages.asked.clear();
        open(c.term);
        enter(form->InYear, QString::fromLatin1(c.year));
        if (c.accepted) {
            EXPECT_TRUE(messages.asked.empty()) << c.term << " " << c.year;
            EXPECT_TRUE(form->InPayment->hasFocus());
        } else {
            ASSERT_EQ(messages.asked.size(), 1u) << c.term << " " << c.year;
            EXPECT_EQ(messages.asked[0].text, QStringLiteral(" Year number does not exist."));
            EXPECT_EQ(messages.asked[0].title, QStringLiteral("Help"));
            EXPECT_EQ(messages.asked[0].buttons, MessageButtons::Ok);
            EXPECT_TRUE(form->InYear->hasFocus());
            EXPECT_EQ(form->InYear->text(), QString::fromLatin1(c.year));
        }
        form->close();
    }
}

TEST_F(AdditionalPaymentsDialogTest, AmountWithoutAYearAsksForTheYearFirst)
{
    open(25);
    form->InPayment->setFocus();
    enter(form->InPayment, "2500");
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].text, QStringLiteral(" Must have year number first."));
    EXPECT_EQ(messages.asked[0].title, QStringLiteral("Help"));
    EXPECT_EQ(form->InPayment->text(), QString());
    EXPECT_TRUE(form->InYear->hasFocus());
    for (int y = 0; y <= AdditionalPaymentsDialog::MaxYears; ++y)
        EXPECT_EQ(amount(y), 0.0);
    EXPECT_EQ(form->Grid2->text(0, 1), QStringLiteral("Amount of Payment"));
}

// The amount goes to the year the year field shows, checked as Enter there checks it.
TEST_F(AdditionalPaymentsDialogTest, AmountGoesToTheYearInTheYearFieldAndNeverOutsideTheTerm)
{
    open(25);
    enter(form->InYear, "3");
    form->InYear->setFocus();
    QTest::keyClick(form->InYear, Qt::Key_Backspace);
    QTest::keyClicks(form->InYear, "4");
    form->InPayment->setFocus();
    enter(form->InPayment, "700");
    EXPECT_EQ(amount(4), 700.0);
    EXPECT_EQ(amount(3), 0.0);
    EXPECT_EQ(form->Grid2->text(4, 1), QStringLiteral("700.00"));

    form->InYear->setFocus();
    QTest::keyClicks(form->InYear, "30");
    form->InPayment->setFocus();
    enter(form->InPayment, "900");
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].text, QStringLiteral(" Year number does not exist."));
    EXPECT_TRUE(form->InYear->hasFocus());
    for (int y = 26; y <= AdditionalPaymentsDialog::MaxYears; ++y)
        EXPECT_EQ(amount(y), 0.0);
}

TEST_F(AdditionalPaymentsDialogTest, OkWithAnAmountNotMovedToItsCellStaysOpen)
{
    open(25);
    enter(form->InYear, "2");
    QTest::keyClicks(form->InPayment, "2500");
    QTest::mouseClick(form->UsePrePay, Qt::LeftButton);
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].text, QStringLiteral(" Amount has not been moved to cell."));
    EXPECT_EQ(messages.asked[0].title, QStringLiteral("Norvane"));
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->InPayment->hasFocus());
    EXPECT_EQ(form->InPayment->text(), QStringLiteral("2500"));
}

TEST_F(AdditionalPaymentsDialogTest, OkCountsTheAmountsAndCancelEmptiesThem)
{
    open(25);
    store("2", "1000");
    store("7", "500");
    QTest::mouseClick(form->UsePrePay, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(state.AdditionalPaymentCount, 2);

    // The next opening shows them again; Cancel then empties every year.
    open(25);
    EXPECT_EQ(form->Grid2->text(2, 1), QStringLiteral("1,000.00"));
    EXPECT_EQ(form->Grid2->text(7, 1), QStringLiteral("500.00"));
    QTest::mouseClick(form->DoNotUse, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_EQ(state.AdditionalPaymentCount, 0);
    EXPECT_EQ(amount(2), 0.0);
    EXPECT_EQ(amount(7), 0.0);
    EXPECT_EQ(state.AdditionalPayments(1, 7), Currency::fromWhole(7));
}

// After a longer term, amounts beyond the shorter term still count and are still cancelled, and
// every year offered carries its own number.
TEST_F(AdditionalPaymentsDialogTest, AllFortyFiveSlotsAreCountedAndCancelledWhateverTheTerm)
{
    open(30);
    store("28", "1500");
    QTest::mouseClick(form->UsePrePay, Qt::LeftButton);
    ASSERT_EQ(state.AdditionalPaymentCount, 1);

    open(25);
    QTest::mouseClick(form->UsePrePay, Qt::LeftButton);
    EXPECT_EQ(state.AdditionalPaymentCount, 1);
    EXPECT_EQ(amount(28), 1500.0);

    open(35);
    for (int y = 1; y <= 35; ++y)
        EXPECT_EQ(state.AdditionalPayments(1, y), Currency::fromWhole(y)) << y;
    EXPECT_EQ(form->Grid2->text(33, 0), QStringLiteral("33"));
    EXPECT_EQ(form->Grid2->text(28, 1), QStringLiteral("1,500.00"));
    QTest::mouseClick(form->UsePrePay, Qt::LeftButton);

    open(25);
    QTest::mouseClick(form->DoNotUse, Qt::LeftButton);
    EXPECT_EQ(amount(28), 0.0);
    EXPECT_EQ(state.AdditionalPaymentCount, 0);
}

TEST_F(AdditionalPaymentsDialogTest, KeyFiltersRefuseWithABeep)
{
    open(25);
    QTest::keyClicks(form->InYear, "1a.5");
    EXPECT_EQ(form->InYear->text(), QStringLiteral("15"));
    EXPECT_EQ(messages.beeps, 2);
    QTest::keyClicks(form->InYear, "9");  // at most two characters
    EXPECT_EQ(form->InYear->text(), QStringLiteral("15"));

    form->InPayment->setFocus();
    QTest::keyClicks(form->InPayment, "12,345.6x789");
    EXPECT_EQ(form->InPayment->text(), QStringLiteral("12345.67"));
    EXPECT_EQ(messages.beeps, 4);
    EXPECT_TRUE(messages.asked.empty());
}

TEST_F(AdditionalPaymentsDialogTest, EnterNeverPressesAButtonAndEscapeDoesNotCancel)
{
    open(25);
    store("3", "800");
    EXPECT_FALSE(form->UsePrePay->autoDefault());
    EXPECT_FALSE(form->DoNotUse->autoDefault());
    EXPECT_FALSE(form->UsePrePay->isDefault());
    EXPECT_TRUE(form->isVisible());

    form->UsePrePay->setFocus();
    QTest::keyClick(form->UsePrePay, Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(amount(3), 800.0);
}

TEST_F(AdditionalPaymentsDialogTest, CloseRequestActsAsCancel)
{
    open(25);
    store("3", "800");
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(amount(3), 0.0);
    EXPECT_EQ(state.AdditionalPaymentCount, 0);
}
