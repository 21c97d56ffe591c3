// The Additional Payments screen driven by keys and clicks.

#include "screens/additional_payments_dialog.h"

#include "core/shared_state.h"
#include "platform/grid.h"
#include "platform/message_boxes.h"
#include "test_support/scripted_message_boxes.h"
#include "widget_lookup.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Lets gtest show a QString in failure messages as quoted text, converted with toStdString.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// State and message boxes live as long as the fixture, while open() replaces the form each time.
// This lets one test open the dialog several times and see what OK, Cancel or closing left in
// state.
class AdditionalPaymentsDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every open() then overwrites state.loan.years with its own term.
        OpenMortgageTables(state);
        state.CurrencySymbol = "$";
    }

    // Opens the screen for a loan of `term` years.
    AdditionalPaymentsDialog& open(int term)
    {
        // The term is set before construction, so the dialog built on state sees it.
        state.loan.years = Currency::fromWhole(term);
        form = std::make_unique<AdditionalPaymentsDialog>(state, messages);
        form->show();
        form->activateWindow();
        // The focus checks need an active window. EXPECT is used because a failing ASSERT cannot
        // return from a function that returns a reference.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return *form;
    }

    void enter(QLineEdit* field, const QString& keys)
    {
        // Typed text alone is not acted on; the Return that follows makes the dialog take the
        // field.
        QTest::keyClicks(field, keys);
        QTest::keyClick(field, Qt::Key_Return);
    }

    // Year, Enter, amount, Enter: the way every amount is entered.
    void store(const QString& year, const QString& amount)
    {
        enter(yearField(), year);
        enter(amountField(), amount);
    }

    // The form's controls, found by their object names.
    QLineEdit* yearField() const { return FindControl<QLineEdit>(form.get(), "yearField"); }
    QLineEdit* amountField() const { return FindControl<QLineEdit>(form.get(), "amountField"); }
    Grid* grid() const { return FindControl<Grid>(form.get(), "paymentsGrid"); }
    QPushButton* okButton() const { return FindControl<QPushButton>(form.get(), "okButton"); }
    QPushButton* cancelButton() const { return FindControl<QPushButton>(form.get(), "cancelButton"); }

    // Slot 2 of a year holds its amount; slot 1 holds its year number.
    double amount(int year) const { return state.additionalPayments.byYear(2, year).toDouble(); }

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
        EXPECT_EQ(grid()->rows(), c.rows) << c.term;
        EXPECT_EQ(grid()->cols(), 2);
        EXPECT_EQ(grid()->text(0, 0), QStringLiteral("Year Number"));
        EXPECT_EQ(grid()->text(0, 1), QStringLiteral("Amount of Payment"));
        EXPECT_EQ(grid()->columnAlignment(0), Qt::AlignHCenter);
        EXPECT_EQ(grid()->columnAlignment(1), Qt::AlignRight);
        EXPECT_EQ(state.AdditionalPaymentYears, c.years);
        // TableRowCount is the years plus the header, not the padded row count.
        EXPECT_EQ(state.TableRowCount, c.years + 1);
        for (int y = 1; y < c.rows; ++y) {
            EXPECT_EQ(grid()->text(y, 0), y <= c.years ? QString::number(y) : QString()) << c.term << " " << y;
            EXPECT_EQ(grid()->text(y, 1), y <= c.years ? QStringLiteral(".00") : QString()) << c.term << " " << y;
        }
        EXPECT_TRUE(yearField()->hasFocus());
        f.close();
    }
}

TEST_F(AdditionalPaymentsDialogTest, AmountIsStoredInItsYearAtOnce)
{
    open(25);
    store("5", "1000");
    EXPECT_EQ(grid()->text(5, 1), QStringLiteral("1,000.00"));
    EXPECT_EQ(amount(5), 1000.0);
    // Storing also writes the year's own number into slot 1.
    EXPECT_EQ(state.additionalPayments.byYear(1, 5), Currency::fromWhole(5));
    // Both fields are emptied and focus returns to the year, ready for the next entry.
    EXPECT_EQ(yearField()->text(), QString());
    EXPECT_EQ(amountField()->text(), QString());
    EXPECT_TRUE(yearField()->hasFocus());
    EXPECT_EQ(form->acceptedYear(), 5);
    EXPECT_TRUE(form->isVisible());

    // A fraction and a zero amount: the zero removes the payment.
    store("6", "1234.5");
    EXPECT_EQ(grid()->text(6, 1), QStringLiteral("1,234.50"));
    // A zero amount shows as .00 and clears the stored amount.
    store("5", "0");
    EXPECT_EQ(grid()->text(5, 1), QStringLiteral(".00"));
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
    } cases[] = {{25, "26", false}, {25, "25", true},  {25, "1", true},  {0, "1", false},
                 {60, "45", true},  {60, "46", false}, {10, "99", false}};
    for (const auto& c : cases) {
        messages.asked.clear();
        open(c.term);
        enter(yearField(), QString::fromLatin1(c.year));
        if (c.accepted) {
            EXPECT_TRUE(messages.asked.empty()) << c.term << " " << c.year;
            EXPECT_TRUE(amountField()->hasFocus());
        } else {
            ASSERT_EQ(messages.asked.size(), 1u) << c.term << " " << c.year;
            EXPECT_EQ(messages.asked[0].text, QStringLiteral(" Year number does not exist."));
            EXPECT_EQ(messages.asked[0].title, QStringLiteral("Help"));
            EXPECT_EQ(messages.asked[0].buttons, MessageButtons::Ok);
            EXPECT_TRUE(yearField()->hasFocus());
            // A refused year stays in the field for correction.
            EXPECT_EQ(yearField()->text(), QString::fromLatin1(c.year));
        }
        form->close();
    }
}

TEST_F(AdditionalPaymentsDialogTest, AmountWithoutAYearAsksForTheYearFirst)
{
    open(25);
    amountField()->setFocus();
    enter(amountField(), "2500");
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].text, QStringLiteral(" Must have year number first."));
    EXPECT_EQ(messages.asked[0].title, QStringLiteral("Help"));
    EXPECT_EQ(amountField()->text(), QString());
    EXPECT_TRUE(yearField()->hasFocus());
    // The loop covers index 0 through MaxYears, so no slot at all received the amount.
    for (int y = 0; y <= AdditionalPaymentsDialog::MaxYears; ++y)
        EXPECT_EQ(amount(y), 0.0);
    // The header row still holds its heading, so the amount did not land in row 0 either.
    EXPECT_EQ(grid()->text(0, 1), QStringLiteral("Amount of Payment"));
}

// The amount goes to the year the year field shows, checked as Enter there checks it.
TEST_F(AdditionalPaymentsDialogTest, AmountGoesToTheYearInTheYearFieldAndNeverOutsideTheTerm)
{
    open(25);
    enter(yearField(), "3");
    yearField()->setFocus();
    // Year 3 was accepted with Enter, then the field was edited to 4 without Enter. The amount
    // still goes to year 4.
    QTest::keyClick(yearField(), Qt::Key_Backspace);
    QTest::keyClicks(yearField(), "4");
    amountField()->setFocus();
    enter(amountField(), "700");
    EXPECT_EQ(amount(4), 700.0);
    EXPECT_EQ(amount(3), 0.0);
    EXPECT_EQ(grid()->text(4, 1), QStringLiteral("700.00"));

    yearField()->setFocus();
    // The store above cleared the year field, so it now reads 30. That is beyond the 25-year term,
    // so the amount gets the same refusal Enter in the year field gives.
    QTest::keyClicks(yearField(), "30");
    amountField()->setFocus();
    enter(amountField(), "900");
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].text, QStringLiteral(" Year number does not exist."));
    EXPECT_TRUE(yearField()->hasFocus());
    // No slot past the term received anything.
    for (int y = 26; y <= AdditionalPaymentsDialog::MaxYears; ++y)
        EXPECT_EQ(amount(y), 0.0);
}

TEST_F(AdditionalPaymentsDialogTest, OkWithAnAmountNotMovedToItsCellStaysOpen)
{
    open(25);
    enter(yearField(), "2");
    // The amount is typed without Enter, so it has not yet reached its cell.
    QTest::keyClicks(amountField(), "2500");
    QTest::mouseClick(okButton(), Qt::LeftButton);
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].text, QStringLiteral(" Amount has not been moved to cell."));
    // This refusal uses a different title from the Help messages.
    EXPECT_EQ(messages.asked[0].title, QStringLiteral("Norvane"));
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(amountField()->hasFocus());
    EXPECT_EQ(amountField()->text(), QStringLiteral("2500"));
}

TEST_F(AdditionalPaymentsDialogTest, OkCountsTheAmountsAndCancelEmptiesThem)
{
    open(25);
    store("2", "1000");
    store("7", "500");
    QTest::mouseClick(okButton(), Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Accepted);
    // OK counts the years that hold an amount.
    EXPECT_EQ(state.additionalPayments.acceptedCount, 2);

    // The next opening shows them again; Cancel then empties every year.
    open(25);
    EXPECT_EQ(grid()->text(2, 1), QStringLiteral("1,000.00"));
    EXPECT_EQ(grid()->text(7, 1), QStringLiteral("500.00"));
    QTest::mouseClick(cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_EQ(state.additionalPayments.acceptedCount, 0);
    EXPECT_EQ(amount(2), 0.0);
    EXPECT_EQ(amount(7), 0.0);
    // Cancel clears the amounts but keeps each year's number in slot 1.
    EXPECT_EQ(state.additionalPayments.byYear(1, 7), Currency::fromWhole(7));
}

// After a longer term, amounts beyond the shorter term still count and are still cancelled, and
// every year offered carries its own number.
TEST_F(AdditionalPaymentsDialogTest, AllFortyFiveSlotsAreCountedAndCancelledWhateverTheTerm)
{
    // Year 28 exists only in the 30- and 35-year terms. An OK under a 25-year term still counts
    // it, and a Cancel under 25 still clears it.
    open(30);
    store("28", "1500");
    QTest::mouseClick(okButton(), Qt::LeftButton);
    ASSERT_EQ(state.additionalPayments.acceptedCount, 1);

    open(25);
    QTest::mouseClick(okButton(), Qt::LeftButton);
    EXPECT_EQ(state.additionalPayments.acceptedCount, 1);
    EXPECT_EQ(amount(28), 1500.0);

    open(35);
    // Every year offered under the longer term has its number in slot 1.
    for (int y = 1; y <= 35; ++y)
        EXPECT_EQ(state.additionalPayments.byYear(1, y), Currency::fromWhole(y)) << y;
    EXPECT_EQ(grid()->text(33, 0), QStringLiteral("33"));
    EXPECT_EQ(grid()->text(28, 1), QStringLiteral("1,500.00"));
    QTest::mouseClick(okButton(), Qt::LeftButton);

    open(25);
    QTest::mouseClick(cancelButton(), Qt::LeftButton);
    EXPECT_EQ(amount(28), 0.0);
    EXPECT_EQ(state.additionalPayments.acceptedCount, 0);
}

TEST_F(AdditionalPaymentsDialogTest, KeyFiltersRefuseWithABeep)
{
    open(25);
    // The year field takes digits only, so 'a' and '.' are dropped.
    QTest::keyClicks(yearField(), "1a.5");
    EXPECT_EQ(yearField()->text(), QStringLiteral("15"));
    EXPECT_EQ(messages.beeps, 2);
    // The year field holds at most two characters.
    QTest::keyClicks(yearField(), "9"); // at most two characters
    EXPECT_EQ(yearField()->text(), QStringLiteral("15"));

    amountField()->setFocus();
    // ',' and 'x' are dropped, and the amount keeps at most two decimal places, so 12345.67 is
    // what remains.
    QTest::keyClicks(amountField(), "12,345.6x789");
    EXPECT_EQ(amountField()->text(), QStringLiteral("12345.67"));
    EXPECT_EQ(messages.beeps, 4);
    EXPECT_TRUE(messages.asked.empty());
}

TEST_F(AdditionalPaymentsDialogTest, EnterNeverPressesAButtonAndEscapeDoesNotCancel)
{
    open(25);
    store("3", "800");
    // Return in a field must never press OK or Cancel, so neither button is a default or
    // auto-default button.
    EXPECT_FALSE(okButton()->autoDefault());
    EXPECT_FALSE(cancelButton()->autoDefault());
    EXPECT_FALSE(okButton()->isDefault());
    EXPECT_TRUE(form->isVisible());

    okButton()->setFocus();
    // Escape neither closes the dialog nor clears the stored amount.
    QTest::keyClick(okButton(), Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(amount(3), 800.0);
}

TEST_F(AdditionalPaymentsDialogTest, CloseRequestActsAsCancel)
{
    open(25);
    store("3", "800");
    // Closing the window takes the Cancel path, so the stored amount and the count are cleared.
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(amount(3), 0.0);
    EXPECT_EQ(state.additionalPayments.acceptedCount, 0);
}
