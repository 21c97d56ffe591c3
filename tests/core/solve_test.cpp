// Working a loan backwards. Every answer is checked here by a forward calculation of its own with
// ComputeSchedule, the way the Mortgage Tables screen calculates, not by the search's own code.

#include "core/solve.h"

#include "core/format.h"
#include "core/rates.h"
#include "core/schedule.h"
#include "core/shared_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

Currency Money(double amount)
{
    return Currency::fromDouble(amount);
}

Currency Cents(std::int64_t cents)
{
    // A cent is 100 ticks, so a tick is a ten-thousandth of a unit; the rate tests below step by
    // one tick, that is 0.0001 %.
    return Currency::fromTicks(cents * 100);
}

// The three convention numbers are row indexes for compounding, payment frequency and days in the
// year, looked up in Screen through CompoundingAt and the others; days defaults to row 1.
SolveLoan LoanOf(double principal, double rate, int years, int compound, int frequency, int days = 1)
{
    SolveLoan loan;
    loan.principal = Money(principal);
    loan.annualRatePercent = Money(rate);
    loan.years = years;
    loan.convention = {compound, frequency, days};
    return loan;
}

std::string Describe(const SolveLoan& loan)
{
    return FormatMask(loan.principal, "###.00") + " at " + FormatMask(loan.annualRatePercent, "0.0000") + " % over " +
           std::to_string(loan.years) + " years, " + DescribeConvention(loan.convention, PaymentRounding::Nearest);
}

// The Mortgage Tables screen with `loan` entered; Calculate is `Calculate()`.
struct Screen
{
    std::unique_ptr<ScheduleTable> table = std::make_unique<ScheduleTable>();
    TableRequest request;

    // Row 1 of the additional payments numbers the years 1 to YearRows and row 2 takes the loan's
    // amount for each year, so loan.additionalPayments is indexed by year with index 0 unused. The
    // row lookups are dereferenced without a check, so each convention row must exist.
    explicit Screen(const SolveLoan& loan)
    {
        request.principal = loan.principal;
        request.annualRate = loan.annualRatePercent;
        request.years = Currency::fromWhole(loan.years);
        for (int y = 1; y <= YearRows; ++y) {
            request.additionalPayments.byYear(1, y) = Currency::fromWhole(y);
            request.additionalPayments.byYear(2, y) = loan.additionalPayments[static_cast<std::size_t>(y)];
        }
        request.compounding = *CompoundingAt(loan.convention.compoundRow);
        request.frequency = *PaymentFrequencyAt(loan.convention.frequencyRow);
        request.rateFactor = *RateFactorAt(loan.convention.rateFactorRow);
        request.view = TableView::All;
    }

    // Each call reruns the whole schedule into the same table, overwriting the previous run.
    ScheduleResult Calculate() { return ComputeSchedule(request, *table); }

    // The payment the result box shows, to the cent.
    Currency ShownPayment()
    {
        const ScheduleResult result = Calculate();
        EXPECT_EQ(result.outcome, ScheduleOutcome::Completed);
        // Formatting to two decimals and reading the text back rounds the payment the way the
        // result box shows it, so the result can be compared to the cent.
        return Currency::fromDouble(ReadLeadingNumber(FormatMask(result.payment, "###.00")));
    }

    // Paying `payment` every period over the longest schedule: the payments until the balance is
    // 0, or -1 when the loan is not retired.
    int PaymentsToRetire(double payment)
    {
        // Forty years is the longest term allowed, so a payment too small for the loan's own term
        // still gets the most periods to retire the balance. It also changes request.years for
        // every later call on this Screen.
        request.years = Currency::fromWhole(40);
        ScheduleOverrides overrides;
        overrides.payment = payment;
        const ScheduleResult result = ComputeSchedule(request, *table, overrides);
        EXPECT_EQ(result.outcome, ScheduleOutcome::Completed);
        // Column 4 of the last row is the balance; anything but zero there means the 40 years ran
        // out first.
        if (result.lastRow < 1 || (*table)(4, result.lastRow) != Currency())
            return -1;
        return result.lastRow;
    }
};

// Loans over the whole range of choices the screen offers.
std::vector<SolveLoan> VariedLoans()
{
    // Across these ten loans the compounding rows run 0 to 4 and the frequency rows 0 to 5, with
    // principals from 5,000 to 1,000,000 and terms from 3 to 40 years.
    return {
        LoanOf(100000, 10, 25, 0, 0),         LoanOf(250000, 5.25, 25, 3, 0),    LoanOf(480000, 4.79, 30, 3, 2, 1),
        LoanOf(75000, 7.5, 15, 2, 3, 6),      LoanOf(1000000, 3.1, 40, 4, 5, 0), LoanOf(12345.67, 12.75, 5, 1, 1),
        LoanOf(300000, 6.0, 20, 0, 4, 2),     LoanOf(5000, 19.99, 3, 3, 3, 3),   LoanOf(640000, 2.35, 35, 2, 0),
        LoanOf(99999.99, 8.125, 10, 4, 2, 4),
    };
}

TEST(SolveTest, LargestPrincipalWithinABudgetToTheCent)
{
    const std::vector<double> budgets = {908.70, 1500, 123.45, 2999.99, 10.00};
    for (const SolveLoan& loan : VariedLoans()) {
        for (const double amount : budgets) {
            const Currency budget = Money(amount);
            // The answer must be the largest principal to the cent: its shown payment is within
            // the budget, and one cent more of principal shows a payment above it.
            const SolveResult result = SolvePrincipal(loan, budget);
            SCOPED_TRACE(Describe(loan) + ", budget " + FormatMask(budget, "###.00"));
            ASSERT_EQ(result.outcome, SolveOutcome::Solved) << result.message;
            SolveLoan atAnswer = loan;
            atAnswer.principal = result.answer;
            EXPECT_LE(Screen(atAnswer).ShownPayment(), budget);
            atAnswer.principal = result.answer + Cents(1);
            EXPECT_GT(Screen(atAnswer).ShownPayment(), budget);
            EXPECT_EQ(result.figures.front().key, "principal");
        }
    }
    // The first case of the program's own table: 100,000 at 10 % over 25 years pays 908.70.
    const SolveResult known = SolvePrincipal(LoanOf(100000, 10, 25, 0, 0), Money(908.70));
    // Any principal whose shown payment still rounds to 908.70 meets the budget, so the answer
    // only has to lie in the first dollar above 100,000.
    EXPECT_GE(known.answer, Money(100000));
    EXPECT_LT(known.answer, Money(100001));
}

TEST(SolveTest, SmallestPaymentAndExtraThatEndTheLoanInTime)
{
    const std::vector<int> deadlines = {1, 7, 15, 40};
    for (const SolveLoan& loan : VariedLoans()) {
        const int perYear =
            PaymentFrequencyTable()[static_cast<std::size_t>(loan.convention.frequencyRow)].paymentsPerYear;
        for (const int years : deadlines) {
            SCOPED_TRACE(Describe(loan) + ", by " + std::to_string(years) + " years");
            // The deadline counted in payments; for example, 15 years paid monthly allows 15 × 12
            // = 180.
            const int allowed = years * perYear;
            const SolveResult payment = SolvePayment(loan, EndBy{years, 0});
            ASSERT_EQ(payment.outcome, SolveOutcome::Solved) << payment.message;
            Screen screen(loan);
            // The solved payment is checked by running the schedule itself. It must retire the
            // loan within the allowed count and in exactly the count the solver reported, and one
            // cent less must not.
            const int count = screen.PaymentsToRetire(payment.answer.toDouble());
            EXPECT_GE(count, 1);
            EXPECT_LE(count, allowed);
            EXPECT_EQ(count, payment.paymentCount);
            const int oneCentLess = screen.PaymentsToRetire((payment.answer - Cents(1)).toDouble());
            EXPECT_TRUE(oneCentLess == -1 || oneCentLess > allowed) << oneCentLess;

            // When the deadline is at or past the loan's own term, the regular payment already
            // meets it, so no extra is searched for.
            if (years >= loan.years)
                continue;
            const SolveResult extra = SolveExtraWithEveryPayment(loan, EndBy{years, 0});
            ASSERT_EQ(extra.outcome, SolveOutcome::Solved) << extra.message;
            // The extra is added to the exact, unrounded payment for the loan's own term, and the
            // total is then run over 40 years.
            const double regular = Screen(loan).Calculate().payment;
            Screen longest(loan);
            const int withExtra = longest.PaymentsToRetire(regular + extra.answer.toDouble());
            EXPECT_GE(withExtra, 1);
            EXPECT_LE(withExtra, allowed);
            // A zero extra has no cent less to try.
            if (extra.answer > Currency()) {
                const int lessExtra = longest.PaymentsToRetire(regular + (extra.answer - Cents(1)).toDouble());
                EXPECT_TRUE(lessExtra == -1 || lessExtra > allowed) << lessExtra;
            }
        }
    }
}

TEST(SolveTest, ExtraIsZeroWhenTheLoanAlreadyEndsAndCountsTheYearlyPayments)
{
    const SolveLoan plain = LoanOf(100000, 10, 25, 0, 0);
    // A deadline equal to the 25-year term needs no extra and reports the table's 25 × 12 = 300
    // payments.
    const SolveResult none = SolveExtraWithEveryPayment(plain, EndBy{25, 0});
    ASSERT_EQ(none.outcome, SolveOutcome::Solved);
    EXPECT_EQ(none.answer, Currency());
    EXPECT_EQ(none.paymentCount, 300);

    // 10,000 in year 1 already brings the table down to 211 payments (17.58 years).
    SolveLoan withYearly = plain;
    withYearly.additionalPayments[1] = Money(10000);
    // 211 payments is under 18 × 12 = 216, so the year-1 amount alone already meets the 18-year
    // deadline.
    EXPECT_EQ(SolveExtraWithEveryPayment(withYearly, EndBy{18, 0}).answer, Currency());
    const SolveResult lessWithYearly = SolveExtraWithEveryPayment(withYearly, EndBy{15, 0});
    const SolveResult lessWithout = SolveExtraWithEveryPayment(plain, EndBy{15, 0});
    ASSERT_EQ(lessWithYearly.outcome, SolveOutcome::Solved);
    // For a 15-year deadline the year-1 amount does part of the work, so the extra needed is
    // smaller.
    EXPECT_LT(lessWithYearly.answer, lessWithout.answer);

    // A deadline counted in payments (a date): 180 monthly payments is 15 years.
    EXPECT_EQ(SolveExtraWithEveryPayment(plain, EndBy{0, 180}).answer, lessWithout.answer);
}

TEST(SolveTest, RateWhosePaymentRoundsToTheGivenOne)
{
    const std::vector<double> rates = {0.5, 2.35, 4.79, 5.25, 7.5, 10, 12.75, 19.99, 35};
    for (SolveLoan loan : VariedLoans()) {
        for (const double rate : rates) {
            loan.annualRatePercent = Money(rate);
            // The target is the rounded payment the screen shows at this rate, so the solver must
            // recover the rate from a two-decimal figure.
            const Currency payment = Screen(loan).ShownPayment();
            SCOPED_TRACE(Describe(loan) + ", payment " + FormatMask(payment, "###.00"));
            const SolveResult result = SolveRate(loan, payment);
            if (result.outcome != SolveOutcome::Solved) {
                // Only a payment that moves by more than a cent per ten-thousandth of a percent can
                // fall between two rates; the rate it was made with is then not in the range.
                EXPECT_NE(result.message.find("No rate to four decimals"), std::string::npos) << result.message;
                continue;
            }
            // The reported range must contain both the rate the payment was made with and the
            // answer.
            EXPECT_LE(result.rateLowest, Money(rate));
            EXPECT_GE(result.rateHighest, Money(rate));
            EXPECT_LE(result.rateLowest, result.answer);
            EXPECT_GE(result.rateHighest, result.answer);
            SolveLoan check = loan;
            for (const Currency each : {result.answer, result.rateLowest, result.rateHighest}) {
                check.annualRatePercent = each;
                EXPECT_EQ(Screen(check).ShownPayment(), payment);
            }
            // One tick beyond either end of the range (0.0001 %) must change the shown payment, so
            // the range covers every such rate and nothing more.
            check.annualRatePercent = result.rateLowest - Currency::fromTicks(1);
            EXPECT_LT(Screen(check).ShownPayment(), payment);
            check.annualRatePercent = result.rateHighest + Currency::fromTicks(1);
            EXPECT_GT(Screen(check).ShownPayment(), payment);
        }
    }
}

TEST(SolveTest, YearsAPaymentImplies)
{
    for (const SolveLoan& loan : VariedLoans()) {
        Screen screen(loan);
        const ScheduleResult table = screen.Calculate();
        // Five cents above the table's shown payment, so this payment retires the loan faster than
        // the table's own payment.
        const Currency payment = screen.ShownPayment() + Cents(5);
        SCOPED_TRACE(Describe(loan));
        const SolveResult result = SolveYears(loan, payment);
        ASSERT_EQ(result.outcome, SolveOutcome::Solved) << result.message;
        EXPECT_EQ(result.paymentCount, Screen(loan).PaymentsToRetire(payment.toDouble()));
        // More than the table's own payment retires the loan no later than the table does.
        if ((*screen.table)(4, table.lastRow) == Currency()) {
            EXPECT_LE(result.paymentCount, table.lastRow);
        }
        const int perYear =
            PaymentFrequencyTable()[static_cast<std::size_t>(loan.convention.frequencyRow)].paymentsPerYear;
        EXPECT_FLOAT_EQ(result.yearsToFinalPayment,
                        static_cast<float>(result.paymentCount) / static_cast<float>(perYear));
        // wholeYears is the payment count rounded up to whole years: 217 monthly payments give 19,
        // since 18 × 12 = 216 falls short and 19 × 12 = 228 covers it.
        EXPECT_GE(result.wholeYears * perYear, result.paymentCount);
        EXPECT_LT((result.wholeYears - 1) * perYear, result.paymentCount);
    }
    // 100,000 at 10 %: 1,000.00 a month retires it in 217 payments... worked by the table itself.
    const SolveLoan loan = LoanOf(100000, 10, 25, 0, 0);
    EXPECT_EQ(SolveYears(loan, Money(1000)).paymentCount, Screen(loan).PaymentsToRetire(1000));
}

// A lender's figures made with a known convention: the program's payment rounded the lender's
// way, the balance after `after` payments of that rounded payment, and the first interest.
LenderFigures LenderOf(const SolveLoan& loan, PaymentRounding rounding, int after)
{
    Screen screen(loan);
    // The exact payment before any rounding, as a double.
    const double exact = screen.Calculate().payment;
    const double scaled = exact * 100;
    Currency payment;
    switch (rounding) {
    case PaymentRounding::Nearest:
        payment = screen.ShownPayment();
        break;
    case PaymentRounding::Up:
        // The 1e-7 slack keeps a payment that is already a whole number of cents from moving a
        // cent. For example, 908.70 × 100 can come out as 90869.99999999999 in double, which floor
        // would take to 90869 without the slack; ceil has the same problem just above a whole
        // cent.
        payment = Cents(static_cast<std::int64_t>(std::ceil(scaled - 1e-7)));
        break;
    case PaymentRounding::Down:
        payment = Cents(static_cast<std::int64_t>(std::floor(scaled + 1e-7)));
        break;
    }
    LenderFigures lender;
    lender.principal = loan.principal;
    lender.annualRatePercent = loan.annualRatePercent;
    lender.years = loan.years;
    lender.payment = payment;
    ScheduleOverrides overrides;
    overrides.payment = payment.toDouble();
    // The schedule is rerun with the rounded payment, so the balance and interest are the ones a
    // lender charging that payment would show.
    const ScheduleResult run = ComputeSchedule(screen.request, *screen.table, overrides);
    EXPECT_EQ(run.outcome, ScheduleOutcome::Completed);
    // Rounds a table amount to the cent by the same format-and-read route as ShownPayment.
    const auto cents = [](Currency amount) {
        return Currency::fromDouble(ReadLeadingNumber(FormatMask(amount, "###.00")));
    };
    lender.hasFirstInterest = true;
    lender.firstInterest = cents((*screen.table)(2, 1));
    // With after at 0 the balance is left unset, so the lender gives only the payment and perhaps
    // the first interest.
    if (after > 0) {
        lender.balanceAfterPayments = after;
        lender.balance = cents((*screen.table)(4, after));
    }
    return lender;
}

bool Lists(const std::vector<ConventionMatch>& matches, const LoanConvention& convention, PaymentRounding rounding)
{
    // A match counts only with the same rounding, compounding row and frequency row. The days row
    // is compared only when the match says days matter.
    for (const ConventionMatch& match : matches)
        if (match.rounding == rounding && match.convention.compoundRow == convention.compoundRow &&
            match.convention.frequencyRow == convention.frequencyRow &&
            (!match.daysMatter || match.convention.rateFactorRow == convention.rateFactorRow))
            return true;
    return false;
}

TEST(SolveTest, ThirtyLoansMadeWithKnownConventionsAreMatched)
{
    const double principals[] = {85000, 150000, 240000, 333333.33, 500000, 725000};
    const double rates[] = {2.49, 3.99, 5.2, 6.75, 9.1};
    const int terms[] = {10, 20, 25, 30, 40};
    const PaymentRounding roundings[] = {PaymentRounding::Nearest, PaymentRounding::Up, PaymentRounding::Down};
    for (int i = 0; i < 30; ++i) {
        // The index spreads the choices. For i = 7 this is 150,000 at 9.1 % over 20 years,
        // compounding row 2, frequency row 5, day row 0, rounded to the nearest cent, with a
        // balance after 60 payments.
        SolveLoan loan =
            LoanOf(principals[i % 6], rates[(i * 7) % 5], terms[(i * 3) % 5], i % 5, (i * 5) % 6, (i * 3) % 7);
        const PaymentRounding rounding = roundings[(i / 2) % 3];
        // Every third lender gives only the payment, the others a balance or the first interest too.
        const int after = i % 3 == 1 ? 60 : i % 3 == 2 ? 130 : 0;
        LenderFigures lender = LenderOf(loan, rounding, after);
        if (i % 3 == 0)
            lender.hasFirstInterest = false;
        SCOPED_TRACE(Describe(loan) + " " + DescribeConvention(loan.convention, rounding));
        const MatchResult result = MatchLender(lender);
        ASSERT_EQ(result.outcome, SolveOutcome::Solved) << result.message;
        EXPECT_TRUE(Lists(result.exact, loan.convention, rounding));
        // Every exact match must reproduce the lender's payment to the cent.
        for (const ConventionMatch& match : result.exact)
            EXPECT_EQ(match.payment, lender.payment);
        // Even when the figures match, three nearest conventions are listed, each with a
        // difference above zero.
        EXPECT_EQ(result.nearest.size(), 3u);
        for (const ConventionMatch& match : result.nearest)
            EXPECT_GT(match.largestDifference, Currency());
        EXPECT_EQ(result.conventionsTried, 450);
    }
}

TEST(SolveTest, ConventionsThatGiveTheSamePaymentAreAllListed)
{
    struct Case
    {
        SolveLoan loan;
        LoanConvention other; // gives the same payment
    };
    // Semimonthly and accelerated bi-weekly both pay half the monthly payment; the days in a year
    // change the interest charged with a weekly payment, not the payment.
    const std::vector<Case> cases = {
        {LoanOf(300000, 5, 25, 3, 1), {3, 4, 1}},
        {LoanOf(180000, 6.5, 20, 0, 4, 2), {0, 1, 1}},
        {LoanOf(420000, 4.2, 30, 3, 3, 1), {3, 3, 6}},
        {LoanOf(90000, 8, 15, 4, 2, 0), {4, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c.loan));
        LenderFigures lender = LenderOf(c.loan, PaymentRounding::Nearest, 0);
        // Without a first interest or a balance only the payment is compared, which is what lets
        // the two conventions tie.
        lender.hasFirstInterest = false;
        const MatchResult result = MatchLender(lender);
        ASSERT_EQ(result.outcome, SolveOutcome::Solved);
        EXPECT_TRUE(Lists(result.exact, c.loan.convention, PaymentRounding::Nearest));
        EXPECT_TRUE(Lists(result.exact, c.other, PaymentRounding::Nearest));
        EXPECT_NE(result.explanation.find("other convention"), std::string::npos) << result.explanation;
    }
}

TEST(SolveTest, TypicalCanadianLoanIsExplainedInWords)
{
    // 300,000 at 5 % compounded semi-annually over 25 years, paid monthly.
    LenderFigures lender = LenderOf(LoanOf(300000, 5, 25, 3, 0), PaymentRounding::Nearest, 60);
    const MatchResult result = MatchLender(lender);
    ASSERT_EQ(result.outcome, SolveOutcome::Solved);
    // rfind with position 0 checks that the explanation starts with this text.
    EXPECT_EQ(result.exact.front().description, "compounded semi-annually, paid monthly");
    EXPECT_EQ(result.explanation.rfind("The lender's figures match a loan compounded semi-annually, paid monthly", 0),
              0u)
        << result.explanation;
    EXPECT_EQ(DescribeConvention({3, 2, 1}, PaymentRounding::Nearest),
              "compounded semi-annually, paid bi-weekly, 365-day year");
    EXPECT_EQ(DescribeConvention({0, 5, 0}, PaymentRounding::Up),
              "compounded monthly, paid weekly (accelerated), 365.25-day year, payment rounded up to the cent");
}

TEST(SolveTest, NothingWithinACentShowsTheNearestThree)
{
    LenderFigures lender = LenderOf(LoanOf(300000, 5, 25, 3, 0), PaymentRounding::Nearest, 60);
    lender.balance = lender.balance + Money(250); // a balance no convention reaches
    const MatchResult result = MatchLender(lender);
    EXPECT_EQ(result.outcome, SolveOutcome::NoAnswer);
    EXPECT_EQ(result.message, "No convention matches the lender's figures within a cent.");
    EXPECT_TRUE(result.exact.empty());
    ASSERT_EQ(result.nearest.size(), 3u);
    // The nearest three are sorted from the smallest largest difference upward.
    EXPECT_LE(result.nearest[0].largestDifference, result.nearest[1].largestDifference);
    EXPECT_LE(result.nearest[1].largestDifference, result.nearest[2].largestDifference);
    EXPECT_NE(result.explanation.find("apart"), std::string::npos);
}

TEST(SolveTest, BadEntriesGiveAMessageAndNoAnswer)
{
    // Each case below changes one entry of this 100,000 at 10 % over 25 years loan, so each
    // message comes from a single check.
    const SolveLoan loan = LoanOf(100000, 10, 25, 0, 0);
    SolveLoan noRate = loan;
    noRate.annualRatePercent = Currency();
    SolveLoan tooLong = loan;
    tooLong.years = 41;
    SolveLoan noPrincipal = loan;
    noPrincipal.principal = Money(-5);
    SolveLoan huge = loan;
    huge.principal = Money(50000000000.0);
    SolveLoan badRow = loan;
    badRow.convention.frequencyRow = 6;

    struct Case
    {
        std::string what;
        SolveResult result;
        std::string message;
    };
    // The first month's interest on 100,000 at 10 % is 100,000 × 0.10 / 12 = 833.33. So 800 cannot
    // reduce the balance, while 840 can but too slowly to finish in 40 years. Even at 0.0001 % the
    // payment is about 100,000 / 300 = 333.33 plus a little interest.
    const std::vector<Case> cases = {
        {"budget 0", SolvePrincipal(loan, Currency()), "The budget must be more than 0."},
        {"budget negative", SolvePrincipal(loan, Money(-100)), "The budget must be more than 0."},
        {"rate 0", SolvePrincipal(noRate, Money(900)), "The annual rate must be more than 0."},
        {"41 years", SolvePrincipal(tooLong, Money(900)), "Wrong entry, 40 Years limit."},
        {"budget past the limit", SolvePrincipal(loan, Money(20000000000.0)),
         "The budget is past the largest amount the program works with, 9,999,999,999.99."},
        {"principal allowed past the limit", SolvePrincipal(loan, Money(9000000000.0)),
         "The budget allows a principal past the largest amount the program works with, 9,999,999,999.99."},
        {"negative principal", SolvePayment(noPrincipal, EndBy{10, 0}), "The principal must be more than 0."},
        {"principal past the limit", SolvePayment(huge, EndBy{10, 0}),
         "The principal is past the largest amount the program works with, 9,999,999,999.99."},
        {"deadline 0", SolvePayment(loan, EndBy{0, 0}), "The loan cannot end before its first payment."},
        {"deadline 41 years", SolvePayment(loan, EndBy{41, 0}), "Wrong entry, 40 Years limit."},
        {"deadline past 40 years of payments", SolveExtraWithEveryPayment(loan, EndBy{0, 481}),
         "Wrong entry, 40 Years limit."},
        {"no such frequency", SolveYears(badRow, Money(1000)), "Wrong entry, try again"},
        {"below the first interest", SolveYears(loan, Money(800)),
         "A payment of 800.00 does not cover the first period's interest of 833.33: no principal can be repaid."},
        {"never repaid in 40 years", SolveYears(loan, Money(840)),
         "A payment of 840.00 does not repay the loan within 40 years."},
        {"payment 0", SolveYears(loan, Currency()), "The payment must be more than 0."},
        {"payment too small for any rate", SolveRate(loan, Money(100)),
         "A payment of 100.00 is too small: even at 0.0001 % the payment is 333.36."},
        {"payment needing a huge rate", SolveRate(loan, Money(90000)),
         "A payment of 90,000.00 needs a rate above 99.9999 %."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result.outcome, SolveOutcome::NoAnswer) << c.what;
        EXPECT_EQ(c.result.message, c.message) << c.what;
    }

    LenderFigures lender = LenderOf(loan, PaymentRounding::Nearest, 0);
    lender.years = 45;
    EXPECT_EQ(MatchLender(lender).message, "Wrong entry, 40 Years limit.");
    lender.years = 25;
    lender.payment = Currency();
    EXPECT_EQ(MatchLender(lender).message, "The payment must be more than 0.");
    lender.payment = Money(908.70);
    // One past 25 × 52 = 1300, the most the message allows for a 25-year loan.
    lender.balanceAfterPayments = 25 * 52 + 1;
    EXPECT_EQ(MatchLender(lender).message, "The balance must be after at most 1300 payments.");
}

TEST(SolveTest, APaymentBetweenTwoRatesIsSaidSo)
{
    // A large loan's payment moves by dollars for each ten-thousandth of a percent.
    const SolveLoan loan = LoanOf(900000000, 10, 25, 0, 0);
    // One cent above a payment the screen shows at 10 %; with the payment jumping by dollars per
    // rate step, no four-decimal rate lands on it.
    const Currency payment = Screen(loan).ShownPayment() + Cents(1);
    const SolveResult result = SolveRate(loan, payment);
    EXPECT_EQ(result.outcome, SolveOutcome::NoAnswer);
    EXPECT_EQ(result.message.rfind("No rate to four decimals gives a payment of ", 0), 0u) << result.message;
}

TEST(SolveTest, TheLongestLoansAreSolvedWithinTheirBounds)
{
    // 40 years of weekly payments, the largest schedule, for each search.
    const SolveLoan loan = LoanOf(100000, 10, 40, 0, 3, 6);
    EXPECT_EQ(SolvePrincipal(loan, Money(200)).outcome, SolveOutcome::Solved);
    EXPECT_EQ(SolvePayment(loan, EndBy{40, 0}).outcome, SolveOutcome::Solved);
    EXPECT_EQ(SolveExtraWithEveryPayment(loan, EndBy{39, 0}).outcome, SolveOutcome::Solved);
    EXPECT_EQ(SolveYears(loan, Money(200)).outcome, SolveOutcome::Solved);
    EXPECT_EQ(SolveRate(loan, Money(200)).outcome, SolveOutcome::Solved);
    // The balance after 2,000 payments lies within the 40 × 52 = 2,080 weekly payments of this
    // loan.
    LenderFigures lender = LenderOf(loan, PaymentRounding::Down, 2000);
    EXPECT_EQ(MatchLender(lender).outcome, SolveOutcome::Solved);
}

} // namespace
