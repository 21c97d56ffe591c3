// The Work Backwards dialog opened from the Mortgage Tables screen by its access key, driven as a
// user drives it: an answer carried back into the entries and checked by Calculate, a lender's
// payment matched and its conventions taken into the lists, and bad entries answered with a
// message while nothing is lost.

#include "screens/work_backwards_dialog.h"

#include "core/format.h"
#include "core/plan.h"
#include "core/schedule.h"
#include "core/shared_state.h"
#include "core/table_texts.h"
#include "platform/launcher.h"
#include "platform/message_boxes.h"
#include "platform/twips.h"
#include "screens/mortgage_tables_screen.h"
#include "test_support/scripted_launcher.h"
#include "test_support/scripted_message_boxes.h"
#include "test_support/text_recorder_printer.h"
#include "widget_lookup.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

// gtest finds this overload when it needs to print a QString, so a failed expectation on a QString
// shows the text in quotes instead of raw bytes.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// The payment the program's own calculation gives a loan, as the payment box shows it.
QString EnginePayment(Currency principal, int ratePercent, int years, const char* compoundText,
                      const char* frequencyText, int rateFactorRow = 1)
{
    // Builds the request the way the screen would from its lists. Each text is compared with
    // ShownText of every enum value, padding included, so a caller passes the list's padded text
    // exactly; a text that matches nothing leaves the request's starting value in place.
    TableRequest request;
    request.principal = principal;
    request.annualRate = Currency::fromWhole(ratePercent);
    request.years = Currency::fromWhole(years);
    for (const Compounding value : AllCompoundings())
        if (ShownText(value) == compoundText)
            request.compounding = value;
    for (const PaymentFrequency value : AllPaymentFrequencies())
        if (ShownText(value) == frequencyText)
            request.frequency = value;
    // The rate factor row defaults to 1; the weekly-lender test passes another row to get a
    // payment the fixture's own settings would not give.
    request.rateFactor = *RateFactorAt(rateFactorRow);
    request.view = TableView::AnnualTotals;
    // The table is filled and then thrown away; only the result's payment text is returned.
    auto table = std::make_unique<ScheduleTable>();
    const ScheduleResult result = ComputeSchedule(request, *table);
    // Formatted with "$", the symbol the fixture also sets, so the string can be compared with the
    // payment box directly or after trimming its padding.
    return QString::fromStdString(MakeResultBoxTexts(result, "$").payment);
}

// Reads a shown amount, with its symbol, commas and padding, back into a number. Tests use it to
// compare amounts numerically or to retype them with two decimals.
double ShownAmount(const QString& text)
{
    return ReadShownNumber(text.toStdString(), "$");
}

class WorkBackwardsDialogTest : public ::testing::Test
{
protected:
    // The state is prepared before the screen is built, so the screen is constructed from a state
    // that already has its rate factor, currency symbol and page length.
    void SetUp() override
    {
        InitialiseRateFactor(state);
        state.CurrencySymbol = "$";
        state.LinesPerPage = 59;
        screen = new MortgageTablesScreen(services);
        screen->show();
        screen->activateWindow();
        // The later steps send keys, which need the screen to be the active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    }

    void TearDown() override
    {
        // `screen` is a QPointer, so it is null if the screen deleted itself during the test; only
        // a live screen is hidden and deleted.
        if (screen) {
            screen->hide();
            delete screen.data();
        }
    }

    QPushButton* button(const char* name) const { return FindControl<QPushButton>(screen.data(), name); }
    QComboBox* list(const char* name) const { return FindControl<QComboBox>(screen.data(), name); }
    QLineEdit* principalField() const { return FindControl<QLineEdit>(screen.data(), "principalField"); }
    // An empty text here means no result is shown; tests use that to see that an edit cleared the
    // results.
    QString paymentShown() const { return FindControl<QLabel>(screen.data(), "paymentValue")->text(); }

    // Types into a screen field the way a user does: click into it, type, leave it with Tab.
    void type(QWidget* field, const QString& keys)
    {
        // Focus is given as a click would give it, and Tab then leaves the field, so whatever the
        // screen does when a field loses focus runs as it does for a user.
        field->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(field, keys);
        QTest::keyClick(field, Qt::Key_Tab);
    }

    void calculate() { QTest::mouseClick(button("calculateButton"), Qt::LeftButton); }

    // Opens the dialog with Alt+W from the principal field; `drive` works it while it is open.
    // The dialog is closed with Escape if `drive` leaves it open.
    void useWorkBackwards(const std::function<void(WorkBackwardsDialog&)>& drive)
    {
        // Alt+W opens the dialog modally, and the key click does not return until the dialog
        // closes, so the driving must be scheduled first. A zero-delay timer starts `poll`, which
        // runs inside the dialog's own event loop.
        bool ran = false;
        int polls = 0;
        std::function<void()> poll;
        poll = [&] {
            // Any other modal window, or none, gives null here, and the poll keeps waiting.
            auto* dialog = qobject_cast<WorkBackwardsDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                // It tries again every 10 ms, at most 200 times. If the dialog never appears,
                // `ran` stays false and the wait below fails after 3000 ms.
                if (++polls < 200)
                    QTimer::singleShot(10, poll);
                return;
            }
            // `ran` is set before `drive`, so a failed assertion inside `drive` still ends the
            // wait below. An ASSERT inside `drive` only returns from that lambda, and the Escape
            // that follows still closes the dialog.
            ran = true;
            dialog->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
            drive(*dialog);
            // `drive` may already have closed the dialog with OK, Escape or a carry-back command;
            // only a dialog still open gets Escape, so that the blocked key click can return.
            if (dialog->isVisible())
                QTest::keyClick(dialog, Qt::Key_Escape);
        };
        // The timer is armed before the key press because nothing after the key press runs until
        // the modal dialog is gone.
        QTimer::singleShot(0, poll);
        principalField()->setFocus(Qt::OtherFocusReason);
        // The access key is sent from the principal field, as a user would press it there.
        QTest::keyClick(principalField(), Qt::Key_W, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ran; }, 3000));
        // Let the dialog's exec() return before the test goes on.
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 3000));
        // The screen is made active again so the test's next typing and clicks reach it.
        screen->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen));
    }

    SharedState state;
    ScriptedMessageBoxes messages;
    TextRecorderPrinter printer;
    ScriptedLauncher launcher;
    // Declared after the four members it refers to, so those are constructed first; members are
    // built in declaration order.
    Services services{state, messages, printer, launcher};
    QPointer<MortgageTablesScreen> screen;
};

// The dialog's controls.
template <typename T>
T* In(WorkBackwardsDialog& dialog, const char* name)
{
    // Looks a control up by object name inside the dialog.
    return FindControl<T>(&dialog, name);
}

void Click(WorkBackwardsDialog& dialog, const char* name)
{
    QTest::mouseClick(In<QPushButton>(dialog, name), Qt::LeftButton);
}

void Choose(WorkBackwardsDialog& dialog, const char* option)
{
    auto* radio = In<QRadioButton>(dialog, option);
    // The click lands 6 pixels from the left edge, over the indicator, not at the button's centre.
    // A radio button only answers clicks on its indicator and label, and its centre can lie past a
    // short label.
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
}

void Enter(WorkBackwardsDialog& dialog, const char* field, const QString& keys)
{
    auto* edit = In<QLineEdit>(dialog, field);
    edit->setFocus(Qt::MouseFocusReason);
    // Selecting everything first makes the typed keys replace the old text. No Tab follows, so the
    // field keeps focus; tests then press Return or Escape in it.
    edit->selectAll();
    QTest::keyClicks(edit, keys);
}

} // namespace

// The command has its own caption, access key and bar below the command bar; every existing
// command keeps its caption and place, and the window only grows by that bar.
TEST_F(WorkBackwardsDialogTest, CommandSitsInItsOwnBarBelowTheUnchangedCommands)
{
    QPushButton* command = button("workBackwardsButton");
    EXPECT_EQ(command->text(), QStringLiteral("&Work Backwards..."));
    EXPECT_EQ(command->accessibleName(), QStringLiteral("Work Backwards..."));
    EXPECT_TRUE(command->isVisible());
    // Places are given in twips and turned into pixels by TwipsRect, so the check follows the
    // screen's own layout units.
    EXPECT_EQ(command->geometry(), TwipsRect(225, 6420, 2115, 325));
    // The whole window is compared too, so any growth beyond the new bar would show.
    EXPECT_EQ(screen->size(), TwipsRect(60, 345, 9480, 6780).size());

    const struct
    {
        const char* name;
        const char* caption;
        QRect place;
    } unchanged[] = {
        {"exitButton", "E&xit to Menu", TwipsRect(225, 6000, 1545, 325)},
        {"printButton", " To &Printer", TwipsRect(2205, 6000, 1455, 325)},
        {"chartsButton", "&Show Graph", TwipsRect(4050, 6000, 1500, 325)},
        {"helpButton", "&Help", TwipsRect(5985, 6000, 1455, 325)},
        {"calculateButton", "&Calculate", TwipsRect(7830, 6000, 1455, 325)},
        {"additionalPaymentsButton", "&Entry Form", TwipsRect(315, 5550, 1230, 315)},
    };
    for (const auto& c : unchanged) {
        EXPECT_EQ(button(c.name)->text(), QString::fromLatin1(c.caption)) << c.name;
        EXPECT_EQ(button(c.name)->geometry(), c.place) << c.name;
    }
    // No other control of the screen takes W as its access key.
    for (const QAbstractButton* other : screen->findChildren<QAbstractButton*>()) {
        if (other != command) {
            EXPECT_FALSE(other->text().contains(QStringLiteral("&W"), Qt::CaseInsensitive))
                << other->objectName().toStdString();
        }
    }
}

TEST_F(WorkBackwardsDialogTest, EveryControlHasANameAndAnAccessibleNameAndNoButtonIsDefault)
{
    useWorkBackwards([](WorkBackwardsDialog& dialog) {
        // The dialog describes the fixture's starting loan: 100,000 at 10 % over 25 years,
        // monthly. The last test checks those same values afterwards.
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Work Backwards"));
        EXPECT_EQ(In<QLabel>(dialog, "loanValue")->text(),
                  QStringLiteral("$100,000.00 at 10.0000 % over 25 years, compounded monthly, paid monthly; no "
                                 "additional payments"));
        for (const char* name : {"loanCaption",
                                 "loanValue",
                                 "solveGroup",
                                 "solveForPrincipalOption",
                                 "solveForPaymentOption",
                                 "solveForExtraOption",
                                 "solveForRateOption",
                                 "solveForYearsOption",
                                 "givenCaption",
                                 "givenField",
                                 "solveButton",
                                 "answerValue",
                                 "carryBackValue",
                                 "useAnswerButton",
                                 "matchGroup",
                                 "lenderPaymentCaption",
                                 "lenderPaymentField",
                                 "balanceCaption",
                                 "balanceCountField",
                                 "balancePaymentsCaption",
                                 "balanceField",
                                 "firstInterestCaption",
                                 "firstInterestField",
                                 "matchButton",
                                 "matchList",
                                 "explanationValue",
                                 "useSettingsButton",
                                 "commandBar",
                                 "closeButton"}) {
            // An ASSERT here ends only the driving lambda, and the poller then closes the dialog
            // with Escape.
            auto* control = dialog.findChild<QWidget*>(QString::fromLatin1(name));
            ASSERT_NE(control, nullptr) << name;
            EXPECT_FALSE(control->accessibleName().isEmpty()) << name;
        }
        // No button is default or auto-default, so Return in a field cannot press a button; the
        // next steps check what Return does instead.
        for (const QPushButton* b : dialog.findChildren<QPushButton*>()) {
            EXPECT_FALSE(b->isDefault()) << b->objectName().toStdString();
            EXPECT_FALSE(b->autoDefault()) << b->objectName().toStdString();
        }
        // Enter in a field runs its search and leaves the dialog open; Escape closes it.
        Enter(dialog, "givenField", QStringLiteral("800"));
        // With whatever option the dialog opens with, Return in the field runs the search for 800
        // and the dialog stays open.
        QTest::keyClick(In<QLineEdit>(dialog, "givenField"), Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_TRUE(dialog.lastAnswer().has_value());
        EXPECT_EQ(dialog.lastAnswer()->outcome, SolveOutcome::Solved);
        // Escape is sent to the field, and it still closes the whole dialog.
        QTest::keyClick(In<QLineEdit>(dialog, "givenField"), Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
    });
    // Escape carried nothing back.
    EXPECT_EQ(principalField()->text(), QStringLiteral("   $100,000.00"));
    EXPECT_EQ(state.loan.principal, Currency::fromWhole(100000));
}

// A budget of 800 a month: "Use this" puts the largest principal into the principal field as a
// typed entry (the results are cleared), and Calculate then shows a payment within the budget.
TEST_F(WorkBackwardsDialogTest, BudgetAnswerCarriedBackFitsTheBudget)
{
    // A payment is shown first, so the check after carrying back can see that the results were
    // cleared.
    calculate();
    ASSERT_FALSE(paymentShown().isEmpty());

    Currency principal;
    useWorkBackwards([&](WorkBackwardsDialog& dialog) {
        Choose(dialog, "solveForPrincipalOption");
        EXPECT_EQ(In<QLabel>(dialog, "givenCaption")->text(), QStringLiteral("&Given budget per payment"));
        // Before any search there is no answer, so "Use this" starts disabled.
        EXPECT_FALSE(In<QPushButton>(dialog, "useAnswerButton")->isEnabled());
        Enter(dialog, "givenField", QStringLiteral("800"));
        Click(dialog, "solveButton");
        ASSERT_TRUE(dialog.lastAnswer().has_value());
        // Kept outside the lambda so the checks after the dialog closes can compare the screen
        // against it.
        principal = dialog.lastAnswer()->answer;
        const QString answer = In<QLabel>(dialog, "answerValue")->text();
        EXPECT_TRUE(answer.startsWith(QStringLiteral("Largest principal: $"))) << answer.toStdString();
        // The dialog and the principal field format with different masks; the field's text is also
        // trimmed of padding before comparing.
        EXPECT_TRUE(answer.contains(QString::fromStdString(FormatMask(principal, "###,,###.00"))));
        EXPECT_EQ(In<QLabel>(dialog, "carryBackValue")->text(),
                  QStringLiteral("Use this sets the principal to $") +
                      QString::fromStdString(FormatMask(principal, "###,,###.00")) + QStringLiteral("."));
        // "Use this" closes the dialog and writes the principal back in one step.
        Click(dialog, "useAnswerButton");
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_TRUE(messages.asked.empty());
    // The starting loan of 100,000 at 10 % monthly over 25 years needs about 908.70 a month, so a
    // budget of 800 gives roughly 88,000. The bound rules out an answer far below that.
    EXPECT_GT(principal, Currency::fromWhole(80000));
    EXPECT_EQ(state.loan.principal, principal);
    EXPECT_EQ(principalField()->text().trimmed(),
              QStringLiteral("$") + QString::fromStdString(FormatMask(principal, "####,,###.00")));
    EXPECT_TRUE(paymentShown().isEmpty()) << "results cleared as by any edit";

    calculate();
    const double payment = ShownAmount(paymentShown());
    // A largest principal means the payment may not pass the budget, and should miss it by less
    // than a dollar.
    EXPECT_LE(payment, 800.0);
    EXPECT_GT(payment, 799.0);
}

// The answers that carry back into the amortization and the rate entries.
TEST_F(WorkBackwardsDialogTest, YearsAndRateAnswersCarryBack)
{
    // The payment that ends the default loan within 15 years sets the amortization to 15.
    useWorkBackwards([](WorkBackwardsDialog& dialog) {
        Choose(dialog, "solveForPaymentOption");
        // With this option the given value is a term in years: 15 here, which the answer carries
        // back as the amortization period.
        Enter(dialog, "givenField", QStringLiteral("15"));
        Click(dialog, "solveButton");
        ASSERT_TRUE(dialog.lastAnswer().has_value());
        Click(dialog, "useAnswerButton");
    });
    EXPECT_EQ(state.loan.years, Currency::fromWhole(15));
    EXPECT_EQ(list("termList")->currentText().trimmed(), QStringLiteral("15"));
    calculate();
    // The payment is compared as a number with the engine's own result for the same loan and the
    // lists' padded "Monthly" texts.
    EXPECT_EQ(ShownAmount(paymentShown()),
              ShownAmount(EnginePayment(Currency::fromWhole(100000), 10, 15, "      Monthly", "      Monthly")));

    // Back at 25 years, the rate implied by the payment 12 % gives: Calculate at the rate carried
    // back shows that payment again.
    type(list("termList"), QStringLiteral("25"));
    const QString twelvePercentPayment =
        EnginePayment(Currency::fromWhole(100000), 12, 25, "      Monthly", "      Monthly");
    Currency rate;
    useWorkBackwards([&](WorkBackwardsDialog& dialog) {
        Choose(dialog, "solveForRateOption");
        // The 12 % payment is retyped with two decimals, as a user copies it from the box.
        Enter(dialog, "givenField", QString::number(ShownAmount(twelvePercentPayment), 'f', 2));
        Click(dialog, "solveButton");
        ASSERT_TRUE(dialog.lastAnswer().has_value());
        rate = dialog.lastAnswer()->answer;
        // The answer reports a range of rates, and 12 must lie inside it.
        EXPECT_LE(dialog.lastAnswer()->rateLowest, Currency::fromWhole(12));
        EXPECT_GE(dialog.lastAnswer()->rateHighest, Currency::fromWhole(12));
        Click(dialog, "useAnswerButton");
    });
    EXPECT_EQ(state.loan.annualRate, rate);
    calculate();
    // Compared as exact text: the carried-back rate must reproduce the very payment string.
    EXPECT_EQ(paymentShown(), twelvePercentPayment);

    // The extra with every payment has no entry on this screen: shown, not carried back.
    useWorkBackwards([](WorkBackwardsDialog& dialog) {
        Choose(dialog, "solveForExtraOption");
        Enter(dialog, "givenField", QStringLiteral("20"));
        Click(dialog, "solveButton");
        ASSERT_TRUE(dialog.lastAnswer().has_value());
        // An answer exists, but this screen has no field to take it, so "Use this" stays disabled.
        EXPECT_FALSE(In<QPushButton>(dialog, "useAnswerButton")->isEnabled());
        EXPECT_EQ(In<QLabel>(dialog, "carryBackValue")->text(),
                  QStringLiteral("This screen has no entry for this answer."));
    });
}

// A typical Canadian loan: 100,000 at 6 % over 25 years, compounded semi-annually and paid
// monthly. The lender's payment is matched to those conventions, "Use these settings" chooses
// them in the lists, and Calculate shows the lender's payment.
TEST_F(WorkBackwardsDialogTest, CanadianLendersPaymentIsMatchedAndItsSettingsReproduceIt)
{
    // The lender's payment comes from the engine with semi-annual compounding, so it can be
    // reproduced exactly once the lists match.
    const QString lenderPayment =
        EnginePayment(Currency::fromWhole(100000), 6, 25, "   Semiannual", "      Monthly").trimmed();
    ASSERT_FALSE(lenderPayment.isEmpty());
    type(list("rateList"), QStringLiteral("6"));
    calculate();
    // Guards the test's premise: with the lists still at monthly compounding, the screen must show
    // a different payment.
    ASSERT_NE(paymentShown().trimmed(), lenderPayment) << "monthly compounding differs from the lender";

    useWorkBackwards([&](WorkBackwardsDialog& dialog) {
        // No match has been run yet, so there are no settings to use.
        EXPECT_FALSE(In<QPushButton>(dialog, "useSettingsButton")->isEnabled());
        Enter(dialog, "lenderPaymentField", QString::number(ShownAmount(lenderPayment), 'f', 2));
        Click(dialog, "matchButton");
        ASSERT_TRUE(dialog.lastMatch().has_value());
        auto* matches = In<QListWidget>(dialog, "matchList");
        ASSERT_GE(matches->count(), 2);
        // Row 0 is a heading, so the first match is row 1, and that row starts selected.
        EXPECT_EQ(matches->item(0)->text(), QStringLiteral("Exact matches:"));
        EXPECT_EQ(matches->item(1)->text(),
                  QStringLiteral("compounded semi-annually, paid monthly: payment ") + lenderPayment);
        EXPECT_EQ(matches->currentRow(), 1);
        EXPECT_TRUE(In<QLabel>(dialog, "explanationValue")
                        ->text()
                        .startsWith(QStringLiteral(
                            "The lender's figures match a loan compounded semi-annually, paid monthly.")));
        Click(dialog, "useSettingsButton");
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_TRUE(messages.asked.empty()) << "monthly payments do not depend on the days in a year";
    EXPECT_EQ(list("compoundingList")->currentText(), QStringLiteral("   Semiannual"));
    EXPECT_EQ(list("frequencyList")->currentText(), QStringLiteral("      Monthly"));
    // Choosing new list values clears the results, as any edit does.
    EXPECT_TRUE(paymentShown().isEmpty());
    calculate();
    EXPECT_EQ(paymentShown().trimmed(), lenderPayment);
}

// A weekly lender counting 360-day years: the match says so, the lists take its compounding and
// frequency, and the user is told of the rate factor, which stays as chosen under Personalize.
TEST_F(WorkBackwardsDialogTest, MatchNeedingAnotherRateFactorIsToldNotApplied)
{
    const QString lenderPayment =
        EnginePayment(Currency::fromWhole(100000), 10, 25, "   Semiannual", "      1 Week", 6).trimmed();
    useWorkBackwards([&](WorkBackwardsDialog& dialog) {
        Enter(dialog, "lenderPaymentField", QString::number(ShownAmount(lenderPayment), 'f', 2));
        // Return in the field runs the match, since no button is default, and the dialog stays
        // open.
        QTest::keyClick(In<QLineEdit>(dialog, "lenderPaymentField"), Qt::Key_Return);
        ASSERT_TRUE(dialog.isVisible());
        ASSERT_TRUE(dialog.lastMatch().has_value());
        ASSERT_FALSE(dialog.lastMatch()->exact.empty());
        // Pick the exact match with the 360-day year.
        auto* matches = In<QListWidget>(dialog, "matchList");
        // The loop keeps the last row whose text starts with the wanted prefix; it must be past
        // row 0, which is the heading.
        int row = -1;
        for (int i = 0; i < matches->count(); ++i)
            if (matches->item(i)->text().startsWith(
                    QStringLiteral("compounded semi-annually, paid weekly, 360-day year:")))
                row = i;
        ASSERT_GE(row, 1);
        matches->setCurrentRow(row);
        Click(dialog, "useSettingsButton");
    });
    // Exactly one notice is shown, and the state's rate factor below is still Days365.
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].title, QStringLiteral("Work Backwards"));
    EXPECT_TRUE(messages.asked[0].text.startsWith(
        QStringLiteral("This match needs a 360-day year; the rate factor chosen under Personalize is 365 days.")))
        << messages.asked[0].text.toStdString();
    EXPECT_EQ(state.rateFactor, RateFactor::Days365);
    EXPECT_EQ(list("compoundingList")->currentText(), QStringLiteral("   Semiannual"));
    EXPECT_EQ(list("frequencyList")->currentText(), QStringLiteral("      1 Week"));
}

// Bad entries: a message through the message boxes, the dialog stays open with what was typed,
// and the screen's entries are untouched.
TEST_F(WorkBackwardsDialogTest, BadEntriesAreAnsweredAndNothingIsLost)
{
    // Each case starts from an empty message record, picks the option and types the given value.
    // It then expects one message, the dialog still open with the typed text, focus back in the
    // given field, and no answer to carry back.
    useWorkBackwards([&](WorkBackwardsDialog& dialog) {
        const struct
        {
            const char* option;
            const char* given;
            const char* text; // the start of the message
            const char* title;
        } cases[] = {
            {"solveForPrincipalOption", "", "Type the budget for each payment.", "Help"},
            {"solveForPrincipalOption", "0", "The budget must be more than 0.", "Work Backwards"},
            {"solveForPaymentOption", "2.5", "Type a whole number of years.", "Help"},
            {"solveForPaymentOption", "41", "Wrong entry, 40 Years limit.", "Work Backwards"},
            {"solveForYearsOption", "100", "A payment of 100.00", "Work Backwards"},
        };
        for (const auto& c : cases) {
            messages.asked.clear();
            Choose(dialog, c.option);
            Enter(dialog, "givenField", QString::fromLatin1(c.given));
            Click(dialog, "solveButton");
            ASSERT_EQ(messages.asked.size(), 1u) << c.option << " " << c.given;
            EXPECT_TRUE(messages.asked[0].text.startsWith(QString::fromLatin1(c.text)))
                << messages.asked[0].text.toStdString();
            EXPECT_FALSE(messages.asked[0].text.isEmpty());
            EXPECT_EQ(messages.asked[0].title, QString::fromLatin1(c.title)) << c.given;
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(In<QLineEdit>(dialog, "givenField")->text(), QString::fromLatin1(c.given));
            EXPECT_EQ(dialog.focusWidget(), In<QLineEdit>(dialog, "givenField"));
            EXPECT_FALSE(In<QPushButton>(dialog, "useAnswerButton")->isEnabled());
        }

        // A balance needs its number of payments.
        messages.asked.clear();
        // A balance without its count of payments is refused. Focus moves to the empty count
        // field, the typed balance stays, and no match is recorded.
        Enter(dialog, "lenderPaymentField", QStringLiteral("900"));
        Enter(dialog, "balanceField", QStringLiteral("95000"));
        Click(dialog, "matchButton");
        ASSERT_EQ(messages.asked.size(), 1u);
        EXPECT_EQ(messages.asked[0].text,
                  QStringLiteral("Type both the number of payments and the balance after them, or neither."));
        EXPECT_EQ(dialog.focusWidget(), In<QLineEdit>(dialog, "balanceCountField"));
        EXPECT_EQ(In<QLineEdit>(dialog, "balanceField")->text(), QStringLiteral("95000"));
        EXPECT_FALSE(dialog.lastMatch().has_value());

        // Letters are refused by the fields' key filter with a beep.
        const int beeps = messages.beeps;
        Enter(dialog, "lenderPaymentField", QStringLiteral("9x"));
        EXPECT_EQ(In<QLineEdit>(dialog, "lenderPaymentField")->text(), QStringLiteral("9"));
        EXPECT_EQ(messages.beeps, beeps + 1);
    });
    // After every refusal, the screen's loan and its compounding list still hold the fixture's
    // starting entries.
    EXPECT_EQ(state.loan.principal, Currency::fromWhole(100000));
    EXPECT_EQ(state.loan.annualRate, Currency::fromWhole(10));
    EXPECT_EQ(state.loan.years, Currency::fromWhole(25));
    EXPECT_EQ(list("compoundingList")->currentIndex(), 0);
}

// The dialog's own texts, Qt-free.
TEST(WorkBackwardsTexts, EntriesComeFromTheScreensStateAndLists)
{
    SharedState state;
    InitialiseRateFactor(state);
    // The state is set up as the screen would set it, then given a 360-day rate factor and a
    // 250,000 loan at 5.25 % over 30 years.
    OpenMortgageTables(state);
    state.CurrencySymbol = "$";
    state.rateFactor = RateFactor::Days360;
    state.loan.principal = Currency::fromWhole(250000);
    state.loan.annualRate = Currency::fromDouble(5.25);
    state.loan.years = Currency::fromWhole(30);
    // Additional amounts of 5,000 in year 3 and 2,500 in year 7. The text below counts them as 2
    // payments totalling 5,000 + 2,500 = 7,500.
    state.additionalPayments.byYear(2, 3) = Currency::fromWhole(5000);
    state.additionalPayments.byYear(2, 7) = Currency::fromWhole(2500);
    const WorkBackwardsEntries entries =
        WorkBackwardsEntriesOf(state, Compounding::Semiannual, PaymentFrequency::BiweeklyAccelerated);
    EXPECT_EQ(entries.loan.principal, Currency::fromWhole(250000));
    EXPECT_EQ(entries.loan.years, 30);
    // The convention holds the rows that the chosen compounding, frequency and rate factor take in
    // their lists.
    EXPECT_EQ(entries.loan.convention, (LoanConvention{3, 4, 6}));
    EXPECT_EQ(entries.loan.additionalPayments[3], Currency::fromWhole(5000));
    EXPECT_EQ(LoanEntriesText(entries), "$250,000.00 at 5.2500 % over 30 years, compounded semi-annually, paid "
                                        "bi-weekly (accelerated), 360-day year; 2 additional payments of $7,500.00 "
                                        "in all");

    WorkBackwardsAnswer years{SolveFor::Years, Currency::fromWhole(900), 1};
    // A one-year answer is worded in the singular, as "1 year".
    EXPECT_EQ(CarryBackText(years, entries), "Use this sets the amortization period to 1 year.");
    WorkBackwardsAnswer extra{SolveFor::ExtraWithEveryPayment, Currency::fromWhole(50), 20};
    // Entries taken from this screen do not take an extra with every payment, so there is no
    // carry-back text. The copy with that flag set gets one.
    EXPECT_EQ(CarryBackText(extra, entries), "");
    WorkBackwardsEntries planner = entries;
    planner.takesExtraWithEveryPayment = true;
    EXPECT_EQ(CarryBackText(extra, planner), "Use this sets the extra with every payment to $50.00.");

    ConventionMatch match;
    match.convention = {3, 3, 6};
    match.daysMatter = true;
    match.rounding = PaymentRounding::Up;
    // Upward rounding by the lender earns a notice, since the calculation rounds to the nearest
    // cent. Nearest rounding earns none.
    EXPECT_EQ(ConventionNotice(match, 6),
              "The lender rounds the payment up to the cent; Calculate rounds it to the nearest cent, which can "
              "differ by a cent.");
    match.rounding = PaymentRounding::Nearest;
    EXPECT_EQ(ConventionNotice(match, 6), "");
    match.convention.frequencyRow = 0;
    match.daysMatter = false;
    // With days not mattering and the frequency row at 0, no notice is given whatever rate factor
    // is passed.
    EXPECT_EQ(ConventionNotice(match, 1), "") << "monthly payments need no rate factor";
}

// The planner's loan: its lists' rows, its own days-in-year list, and what the dialog leaves out.
TEST(WorkBackwardsTexts, PlannerEntriesNameWhatTheLoanLeavesOut)
{
    PlanRequest request;
    request.principal = Currency::fromWhole(250000);
    request.annualRate = Currency::fromDouble(5.25);
    request.years = 30;
    request.compounding = Compounding::Semiannual;
    request.frequency = PaymentFrequency::BiweeklyAccelerated;
    request.rateFactor = RateFactor::Days360;
    request.currencySymbol = "$";
    const WorkBackwardsEntries entries = WorkBackwardsEntriesOfPlan(request);
    EXPECT_EQ(entries.loan.principal, Currency::fromWhole(250000));
    EXPECT_EQ(entries.loan.annualRatePercent, Currency::fromDouble(5.25));
    EXPECT_EQ(entries.loan.years, 30);
    EXPECT_EQ(entries.loan.convention, (LoanConvention{3, 4, 6}));
    // A plan's own days-in-year list counts as an entry, unlike the extra with every payment.
    EXPECT_TRUE(entries.takesRateFactor);
    EXPECT_FALSE(entries.takesExtraWithEveryPayment);

    const std::string loan = "$250,000.00 at 5.2500 % over 30 years, compounded semi-annually, paid bi-weekly "
                             "(accelerated), 360-day year; no additional payments";
    const struct
    {
        int events;
        int months;
        std::string leftOut;
    } cases[] = {
        {0, 0, ""},
        {1, 0, "; the plan's event is not part of this loan"},
        {3, 0, "; the plan's 3 events are not part of this loan"},
        {0, 1, "; the plan's 1 amortization month beyond the years is not part of this loan"},
        {0, 6, "; the plan's 6 amortization months beyond the years are not part of this loan"},
        {2, 6, "; the plan's 2 events and its 6 amortization months beyond the years are not part of this loan"},
    };
    // Each case rebuilds the events and months on the same request. The suffix switches between
    // singular and plural and joins both parts with "and its" when both are present; with none,
    // the suffix is empty.
    for (const auto& c : cases) {
        request.events.assign(static_cast<std::size_t>(c.events), PlanEvent{});
        request.months = c.months;
        EXPECT_EQ(LoanEntriesText(WorkBackwardsEntriesOfPlan(request)), loan + c.leftOut)
            << c.events << " events, " << c.months << " months";
    }
    // A term past any limit is 0 years, which every search refuses.
    request.years = 100000;
    EXPECT_EQ(WorkBackwardsEntriesOfPlan(request).loan.years, 0);
}
