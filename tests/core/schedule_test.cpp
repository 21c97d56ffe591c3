/*
 * Checks the amortization schedule by building a Scenario from a Loan, running ComputeSchedule
 * through Compute, and comparing the ScheduleResult and the table. Table columns are payment
 * number, interest, principal part, balance, cumulative interest and cumulative principal. Cells
 * are compared as Currency values or as FormatMask strings. A Scenario keeps its request and table
 * between calls, so a second Compute on the same state sees rows left by the first. Random loans
 * come from fixed seeds, so every run checks the same loans; a plain double loop serves as the
 * reference for the rows.
 */
#include "core/schedule.h"

#include "core/format.h"
#include "core/rates.h"
#include "core/shared_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// Short names for the enum values the cases below use most.
constexpr Compounding Monthly = Compounding::Monthly;
constexpr Compounding Semiannual = Compounding::Semiannual;
constexpr TableView ViewAll = TableView::All;
constexpr TableView ViewAnnualTotals = TableView::AnnualTotals;

// Defaults to 100,000 at 10 % over 25 years, compounded and paid monthly, shown row by row, which
// is the loan the DefaultLoan test checks.
struct Loan
{
    double principal = 100000;
    // Annual rate in percent: 10 gives the periodic rate 10 / 100 / 12 = 0.00833333.
    double rate = 10;
    double years = 25;
    Compounding compound = Monthly;
    PaymentFrequency frequency = PaymentFrequency::Monthly;
    TableView view = ViewAll;
    std::vector<std::pair<int, double>> extras; // (year, amount)
};

// The request of `loan` (the 365-day rate factor), the table it is computed into and what the
// last computation found.
struct Scenario
{
    TableRequest request;
    ScheduleTable table;
    // Left unchanged unless a computation reaches ScheduleStage::LoopDone, which lets the failure
    // cases see that no table was written.
    int tableRowCount = 26;
    // Copied from every result, including failed ones that got as far as the frequency lookup.
    int paymentsPerYear = 0;
};

// Converts the loan's amounts to Currency. Each extra fills two cells of its year: cell 1 holds
// the year number as a whole amount and cell 2 holds the amount. acceptedCount rises once per
// pair. The rate factor is not set here, so tests that need another one set it on the request
// afterwards.
Scenario StateFor(const Loan& loan)
{
    Scenario state;
    state.request.principal = Currency::fromDouble(loan.principal);
    state.request.annualRate = Currency::fromDouble(loan.rate);
    state.request.years = Currency::fromDouble(loan.years);
    state.request.compounding = loan.compound;
    state.request.frequency = loan.frequency;
    state.request.view = loan.view;
    for (const auto& [year, amount] : loan.extras) {
        state.request.additionalPayments.byYear(1, year) = Currency::fromWhole(year);
        state.request.additionalPayments.byYear(2, year) = Currency::fromDouble(amount);
        ++state.request.additionalPayments.acceptedCount;
    }
    return state;
}

// Copies only compounding, frequency and view from `loan`. Principal, rate, term, extras and rate
// factor stay as the request holds them, so a test may change those on the request between calls.
ScheduleResult Compute(Scenario& state, const Loan& loan)
{
    state.request.compounding = loan.compound;
    state.request.frequency = loan.frequency;
    state.request.view = loan.view;
    const ScheduleResult result = ComputeSchedule(state.request, state.table);
    state.paymentsPerYear = result.paymentsPerYear;
    if (result.stage >= ScheduleStage::LoopDone)
        state.tableRowCount = result.lastRow;
    return result;
}

// The mask groups thousands and prints no leading zero, so zero reads ".00" and 908.7 reads
// "908.70".
std::string Money(Currency value)
{
    return FormatMask(value, "####,,###.00");
}

// Column first, then row, the same order as ScheduleTable's call operator.
std::string Cell(const Scenario& state, int col, int row)
{
    return Money(state.table(col, row));
}

std::string Name(PaymentFrequency frequency)
{
    return std::string(ShownText(frequency));
}

TEST(ComputeSchedule, DefaultLoan)
{
    const Loan loan;
    Scenario state = StateFor(loan);
    const ScheduleResult r = Compute(state, loan);
    ASSERT_EQ(r.outcome, ScheduleOutcome::Completed);
    EXPECT_EQ(r.stage, ScheduleStage::Finished);
    EXPECT_EQ(FormatMask(r.payment, "###,,###.00"), "908.70");
    EXPECT_EQ(r.lastRow, 300);
    EXPECT_EQ(state.tableRowCount, 300);
    EXPECT_EQ(state.paymentsPerYear, 12);
    // 300 rows at 12 payments a year give 300 / 12 = 25.00 years.
    EXPECT_EQ(FormatMask(r.yearsToFinalPayment, "###.00"), "25.00");
    EXPECT_EQ(r.yearsToFinalPayment, r.yearsToFinalPayment);
    EXPECT_EQ(r.interestSavings, Currency());
    EXPECT_EQ(r.appliedAdditionalCount, 0);
    EXPECT_EQ(r.daysText, "Normal");
    EXPECT_EQ(PeriodicRateText(r.periodicRate), "0.00833333");
    // Row 300 is the last: its balance is 0 and its cumulative principal is the whole principal.
    EXPECT_EQ(Cell(state, 4, 300), ".00");
    EXPECT_EQ(Cell(state, 6, 300), "100,000.00");
    // The total paid is the last row's cumulative interest plus cumulative principal.
    EXPECT_EQ(r.totalPaid, state.table(5, 300) + state.table(6, 300));
    // First payment: interest 833.33, principal 75.37.
    EXPECT_EQ(Cell(state, 1, 1), "1.00");
    EXPECT_EQ(Cell(state, 2, 1), "833.33");
    EXPECT_EQ(Cell(state, 3, 1), "75.37");
    // 100,000.00 - 75.37 = 99,924.63.
    EXPECT_EQ(Cell(state, 4, 1), "99,924.63");
}

TEST(ComputeSchedule, KnownLoansGiveTheirRowsAndYearsToFinalPayment)
{
    struct Case
    {
        const char* name;
        Loan loan;
        int rows;
        const char* years;
        int applied;
        std::vector<int> appliedYears;
    };
    // The years column is lastRow / paymentsPerYear: 211 / 12 = 17.58, 229 / 12 = 19.08, 488 / 26
    // = 18.77, 972 / 52 = 18.69, 595 / 24 = 24.79 and 639 / 26 = 24.58.
    const std::vector<Case> cases = {
        {"10,000 in year 1", Loan{.extras = {{1, 10000}}}, 211, "17.58", 1, {1}},
        {"5,000 in years 3 and 5", Loan{.extras = {{3, 5000}, {5, 5000}}}, 229, "19.08", 2, {3, 5}},
        {"biweekly accelerated",
         Loan{.compound = Semiannual, .frequency = PaymentFrequency::BiweeklyAccelerated, .extras = {}},
         488,
         "18.77",
         0,
         {}},
        {"weekly accelerated",
         Loan{.compound = Semiannual, .frequency = PaymentFrequency::WeeklyAccelerated, .extras = {}},
         972,
         "18.69",
         0,
         {}},
        {"semimonthly",
         Loan{.compound = Semiannual, .frequency = PaymentFrequency::Semimonthly, .extras = {}},
         595,
         "24.79",
         0,
         {}},
        {"two weeks",
         Loan{.compound = Semiannual, .frequency = PaymentFrequency::TwoWeeks, .extras = {}},
         639,
         "24.58",
         0,
         {}},
    };
    for (const Case& c : cases) {
        Scenario state = StateFor(c.loan);
        const ScheduleResult r = Compute(state, c.loan);
        ASSERT_EQ(r.outcome, ScheduleOutcome::Completed) << c.name;
        EXPECT_EQ(r.lastRow, c.rows) << c.name;
        EXPECT_EQ(FormatMask(r.yearsToFinalPayment, "###.00"), c.years) << c.name;
        EXPECT_EQ(r.appliedAdditionalCount, c.applied) << c.name;
        // Every year row is checked, so a year that had no extra must not be marked as applied
        // either.
        for (int y = 1; y <= YearRows; ++y) {
            const bool expected = std::find(c.appliedYears.begin(), c.appliedYears.end(), y) != c.appliedYears.end();
            EXPECT_EQ(r.appliedYears[y] != 0, expected) << c.name << " year " << y;
        }
        // Whatever the frequency, the final row clears the balance and its cumulative principal
        // equals the whole principal.
        EXPECT_EQ(Cell(state, 4, c.rows), ".00") << c.name;
        EXPECT_EQ(Cell(state, 6, c.rows), "100,000.00") << c.name;
    }
}

TEST(ComputeSchedule, AdditionalPaymentsJoinTheFirstPaymentOfTheirYear)
{
    const Loan loan{.extras = {{3, 5000}, {5, 5000}}};
    Scenario state = StateFor(loan);
    ASSERT_EQ(Compute(state, loan).outcome, ScheduleOutcome::Completed);
    // Payment 25 and 49 carry the extra 5,000 on top of the regular principal part.
    EXPECT_EQ(Cell(state, 3, 24), "91.22");
    // Year 3 starts at payment (3 - 1) * 12 + 1 = 25, which takes the extra 5,000 on top of its
    // regular principal part of 91.98.
    EXPECT_EQ(Cell(state, 3, 25), "5,091.98");
    EXPECT_EQ(Cell(state, 3, 26), "134.41"); // 5,000 less balance: 41.67 less interest
    // Year 5 starts at payment (5 - 1) * 12 + 1 = 49.
    EXPECT_EQ(Cell(state, 3, 49), "5,162.68");
    // The balance falls by the whole 5,091.98 in that single row.
    EXPECT_EQ(Cell(state, 4, 25), "92,914.80");
}

TEST(ComputeSchedule, AmountsTooLargeForTheirYearAreSkipped)
{
    // Year 1's amount is not below the balance, year 2's is: only year 2 is applied.
    const Loan loan{.extras = {{1, 100000}, {2, 10000}, {30, 1}}};
    Scenario state = StateFor(loan);
    const ScheduleResult r = Compute(state, loan);
    ASSERT_EQ(r.outcome, ScheduleOutcome::Completed);
    EXPECT_EQ(r.appliedAdditionalCount, 1);
    EXPECT_EQ(r.appliedYears[1], 0);
    EXPECT_EQ(r.appliedYears[2], 1);
    EXPECT_EQ(Cell(state, 3, 1), "75.37");
    // Year 2 starts at row 13, whose principal part carries the 10,000.
    EXPECT_GT(state.table(3, 13), Currency::fromWhole(10000));

    // An amount just below the limit (balance less the previous principal part) is applied.
    Scenario edge = StateFor(Loan{});
    ASSERT_EQ(Compute(edge, Loan{}).outcome, ScheduleOutcome::Completed);
    // This is the bound that an extra must stay strictly below: the balance after row 12 less row
    // 12's principal part.
    const Currency limit = edge.table(4, 12) - edge.table(3, 12);
    // The limit itself is refused and one tick less is taken, so the comparison is strict at a
    // resolution of one tick.
    for (const auto& [amount, applied] : {std::pair{limit, 0}, std::pair{limit - Currency::fromTicks(1), 1}}) {
        Loan big;
        big.extras = {{2, amount.toDouble()}};
        Scenario s = StateFor(big);
        EXPECT_EQ(Compute(s, big).appliedAdditionalCount, applied) << FormatMask(amount, "###.####");
    }
}

// The extra joins payment 1, which then takes the whole balance: its principal part shows
// 100,000.00 rather than 75.37 + 99,950, and the table ends after one row.
TEST(ComputeSchedule, LoanRetiredByItsFirstPayment)
{
    const Loan loan{.extras = {{1, 99950}}};
    Scenario state = StateFor(loan);
    const ScheduleResult r = Compute(state, loan);
    ASSERT_EQ(r.outcome, ScheduleOutcome::Completed);
    EXPECT_EQ(r.lastRow, 1);
    EXPECT_EQ(r.appliedAdditionalCount, 1);
    EXPECT_EQ(Cell(state, 2, 1), "833.33");
    EXPECT_EQ(Cell(state, 3, 1), "100,000.00");
    EXPECT_EQ(Cell(state, 4, 1), ".00");
    EXPECT_EQ(Cell(state, 5, 1), "833.33");
    EXPECT_EQ(Cell(state, 6, 1), "100,000.00");
    // 833.33 of interest plus the 100,000.00 principal.
    EXPECT_EQ(FormatMask(r.totalPaid, "###,,###.00"), "100,833.33");
}

TEST(ComputeSchedule, AnnualTotalsView)
{
    struct Case
    {
        PaymentFrequency frequency;
        int paymentRows;
        int yearRows;
    };
    const Case cases[] = {
        {PaymentFrequency::Monthly, 300, 25},           {PaymentFrequency::BiweeklyAccelerated, 488, 19},
        {PaymentFrequency::WeeklyAccelerated, 972, 19}, {PaymentFrequency::Semimonthly, 595, 25},
        {PaymentFrequency::TwoWeeks, 639, 25},
    };
    for (const Case& c : cases) {
        Loan all{.compound = Semiannual, .frequency = c.frequency, .extras = {}};
        // The monthly case keeps monthly compounding so that it matches the 300 rows of the
        // default loan; the other frequencies use semiannual compounding.
        if (c.paymentRows == 300)
            all.compound = Monthly;
        Loan annual = all;
        annual.view = ViewAnnualTotals;
        Scenario byPayment = StateFor(all);
        Scenario byYear = StateFor(annual);
        const ScheduleResult rAll = Compute(byPayment, all);
        const ScheduleResult rYear = Compute(byYear, annual);
        ASSERT_EQ(rYear.outcome, ScheduleOutcome::Completed) << Name(c.frequency);
        EXPECT_EQ(rAll.lastRow, c.paymentRows) << Name(c.frequency);
        EXPECT_EQ(rYear.lastRow, c.yearRows) << Name(c.frequency);
        EXPECT_EQ(byYear.tableRowCount, c.yearRows) << Name(c.frequency);
        EXPECT_EQ(rYear.totalPaid, rAll.totalPaid) << Name(c.frequency);
        EXPECT_EQ(rYear.yearsToFinalPayment, rAll.yearsToFinalPayment) << Name(c.frequency);

        // Each year row sums its payments and carries the balance and totals of its last one.
        const int perYear = byPayment.paymentsPerYear;
        for (int y = 1; y <= c.yearRows; ++y) {
            Currency interest;
            Currency principal;
            // The last year can be partial: for biweekly accelerated, year 19 covers rows 469 to
            // min(494, 488) = 488.
            const int lastOfYear = std::min(y * perYear, c.paymentRows);
            for (int j = (y - 1) * perYear + 1; j <= lastOfYear; ++j) {
                interest += byPayment.table(2, j);
                principal += byPayment.table(3, j);
            }
            EXPECT_EQ(byYear.table(1, y), Currency::fromWhole(y));
            EXPECT_EQ(byYear.table(2, y), interest) << Name(c.frequency) << " year " << y;
            EXPECT_EQ(byYear.table(3, y), principal) << Name(c.frequency) << " year " << y;
            // The balance and the two cumulative columns come from the year's last payment rather
            // than from a sum.
            for (int col = 4; col <= 6; ++col)
                EXPECT_EQ(byYear.table(col, y), byPayment.table(col, lastOfYear))
                    << Name(c.frequency) << " year " << y << " column " << col;
        }
        EXPECT_EQ(Cell(byYear, 4, c.yearRows), ".00") << Name(c.frequency);
    }
}

// With no principal every amount is zero, yet the table still runs the full term and numbers its
// rows.
TEST(ComputeSchedule, PrincipalOfZeroGivesRowsOfZeros)
{
    for (const TableView view : {ViewAll, ViewAnnualTotals}) {
        const Loan loan{.principal = 0, .view = view, .extras = {}};
        Scenario state = StateFor(loan);
        const ScheduleResult r = Compute(state, loan);
        ASSERT_EQ(r.outcome, ScheduleOutcome::Completed);
        // That is 25 years of 12 rows, or one row per year.
        EXPECT_EQ(r.lastRow, view == ViewAll ? 300 : 25);
        EXPECT_EQ(r.payment, 0.0);
        for (int k = 1; k <= r.lastRow; ++k) {
            EXPECT_EQ(state.table(1, k), Currency::fromWhole(k));
            for (int col = 2; col <= 6; ++col)
                EXPECT_EQ(state.table(col, k), Currency());
        }
        EXPECT_EQ(r.totalPaid, Currency());
        EXPECT_EQ(r.interestSavings, Currency());
    }
}

TEST(ComputeSchedule, Failures)
{
    struct Case
    {
        const char* name;
        Loan loan;
        ScheduleOutcome outcome;
        ScheduleStage stage;
    };
    // The stage shows how far the computation got. Unknown enum values and terms over 40 years
    // stop at None, a zero rate or term fails once the rates are known, and an oversized principal
    // overflows after the payment is known.
    const std::vector<Case> cases = {
        {"rate of 0", Loan{.rate = 0, .extras = {}}, ScheduleOutcome::ArithmeticFailure, ScheduleStage::RatesKnown},
        {"term of 0", Loan{.years = 0, .extras = {}}, ScheduleOutcome::ArithmeticFailure, ScheduleStage::RatesKnown},
        {"frequency outside the list", Loan{.frequency = static_cast<PaymentFrequency>(6), .extras = {}},
         ScheduleOutcome::ArithmeticFailure, ScheduleStage::None},
        {"compounding outside the list", Loan{.compound = static_cast<Compounding>(5), .extras = {}},
         ScheduleOutcome::ArithmeticFailure, ScheduleStage::None},
        {"term of 41", Loan{.years = 41, .extras = {}}, ScheduleOutcome::TermLimit, ScheduleStage::None},
        {"term of 99", Loan{.rate = 0, .years = 99, .extras = {}}, ScheduleOutcome::TermLimit, ScheduleStage::None},
        {"currency overflow", Loan{.principal = 900000000000000, .extras = {}}, ScheduleOutcome::ArithmeticFailure,
         ScheduleStage::PaymentKnown},
    };
    for (const Case& c : cases) {
        Scenario state = StateFor(c.loan);
        // Sets the same value StateFor leaves, to show that it survives every failure.
        state.tableRowCount = 26;
        const ScheduleResult r = Compute(state, c.loan);
        EXPECT_EQ(r.outcome, c.outcome) << c.name;
        EXPECT_EQ(r.stage, c.stage) << c.name;
        EXPECT_EQ(state.tableRowCount, 26) << c.name; // no table produced
    }

    // The term limit is checked after the frequency was looked up.
    Loan weekly{.years = 41, .frequency = PaymentFrequency::OneWeek, .extras = {}};
    Scenario state = StateFor(weekly);
    EXPECT_EQ(Compute(state, weekly).outcome, ScheduleOutcome::TermLimit);
    // 52 is the weekly count, copied to the state even though the term check then stops the
    // computation.
    EXPECT_EQ(state.paymentsPerYear, 52);
}

TEST(ComputeSchedule, FortyYearsIsTheLongestTerm)
{
    // With 360 days a year the weekly plan pays too little to retire the loan: all 2,080 rows.
    struct Case
    {
        PaymentFrequency frequency;
        TableView view;
        int rateFactor;
        int rows;
        const char* lastBalance;
    };
    // Forty weekly years allow at most 40 * 52 = 2,080 rows. With factor 6 the balance is not
    // cleared by the last of them, while factor 1 clears it after 1,944 rows. In the annual view,
    // 2,080 weekly rows give 40 year rows and 935 semimonthly rows give 38.96, so 39.
    const Case cases[] = {
        {PaymentFrequency::OneWeek, ViewAll, 6, 2080, "39,399.46"},
        {PaymentFrequency::OneWeek, ViewAll, 1, 1944, ".00"},
        {PaymentFrequency::Semimonthly, ViewAll, 1, 935, ".00"},
        {PaymentFrequency::OneWeek, ViewAnnualTotals, 6, 40, "39,399.46"},
        {PaymentFrequency::Semimonthly, ViewAnnualTotals, 1, 39, ".00"},
        {PaymentFrequency::Monthly, ViewAll, 1, 480, "2.77"},
    };
    for (const Case& c : cases) {
        const Loan loan{.years = 40, .frequency = c.frequency, .view = c.view, .extras = {}};
        Scenario state = StateFor(loan);
        // Set after StateFor; Compute does not overwrite the rate factor.
        state.request.rateFactor = *RateFactorAt(c.rateFactor);
        const ScheduleResult r = Compute(state, loan);
        ASSERT_EQ(r.outcome, ScheduleOutcome::Completed) << Name(c.frequency);
        EXPECT_EQ(r.lastRow, c.rows) << Name(c.frequency);
        EXPECT_EQ(Cell(state, 4, c.rows), c.lastBalance) << Name(c.frequency);
    }
}

TEST(ComputeSchedule, FinalPaymentAbsorbsASmallRemainder)
{
    // A tiny rate: the rounded rates leave a little over or under after the last payment, which
    // the last payment takes up.
    const Loan loan{.principal = 50000, .rate = 0.01, .years = 5, .extras = {}};
    Scenario state = StateFor(loan);
    const ScheduleResult r = Compute(state, loan);
    ASSERT_EQ(r.outcome, ScheduleOutcome::Completed);
    // 5 years of 12 payments.
    EXPECT_EQ(r.lastRow, 60);
    EXPECT_EQ(Cell(state, 4, 60), ".00");
    // The last principal part equals the balance left after row 59, which brings the balance to 0.
    EXPECT_EQ(state.table(3, 60), state.table(4, 59));
    EXPECT_EQ(Cell(state, 6, 60), "50,000.00");
    // The interest of the last row is still added to the cumulative interest as usual.
    EXPECT_EQ(state.table(5, 60), state.table(5, 59) + state.table(2, 60));
}

TEST(ComputeSchedule, UnpaidBalanceOfTwoOrMoreStays)
{
    // The payment comes from the rounded discount factor, the interest from the rounded monthly
    // rate: over 40 years 2.77 is left, which the last row shows instead of retiring it.
    const Loan loan{.years = 40, .extras = {}};
    Scenario state = StateFor(loan);
    const ScheduleResult r = Compute(state, loan);
    ASSERT_EQ(r.outcome, ScheduleOutcome::Completed);
    EXPECT_EQ(r.lastRow, 480);
    EXPECT_EQ(Cell(state, 4, 480), "2.77");
    // Here the last row keeps the ordinary arithmetic: the balance drops by the principal part and
    // is not forced to 0.
    EXPECT_EQ(state.table(4, 480), state.table(4, 479) - state.table(3, 480));
    EXPECT_EQ(state.table(6, 480), state.table(6, 479) + state.table(3, 480));
}

TEST(ComputeSchedule, SavingsAgainstTwelveMonthlyPayments)
{
    const Loan accelerated{.frequency = PaymentFrequency::BiweeklyAccelerated, .extras = {}};
    Scenario state = StateFor(accelerated);
    const ScheduleResult r = Compute(state, accelerated);
    ASSERT_EQ(r.outcome, ScheduleOutcome::Completed);
    // The baseline is 25 * 12 monthly payments, each worth two of the biweekly accelerated
    // payments.
    EXPECT_EQ(FormatMask(r.baselineTotal, "###,,###.00"), FormatMask(25 * 12 * r.payment * 2, "###,,###.00"));
    // The savings are the baseline less the total paid.
    EXPECT_EQ(r.interestSavings, Currency::fromDouble(r.baselineTotal - r.totalPaid.toDouble()));
    EXPECT_GT(r.interestSavings, Currency::fromWhole(10000));
}

// Baseline total minus total paid in ten-thousandths, rounded half away from zero, worked from
// the baseline's binary value in whole numbers: the exact answer the savings must give.
std::int64_t ExactSavingsTicks(double baselineTotal, Currency totalPaid)
{
    int exponent = 0;
    // frexp gives a fraction in [0.5, 1) and an exponent with baseline = fraction * 2^exponent; 53
    // bits of fraction hold a double's whole mantissa.
    const double fraction = std::frexp(baselineTotal, &exponent);
    const auto mantissa = static_cast<__int128>(std::ldexp(fraction, 53)); // baseline = mantissa * 2^(exponent - 53)
    const int shift = 53 - exponent; // the baselines here are below 2^53, so shift > 0
    const __int128 denominator = static_cast<__int128>(1) << shift;
    // This is (baseline - totalPaid) * Scale * 2^shift as an exact integer. Scale is the number of
    // ticks per currency unit, and 128 bits leave room for totals of 14e12 and more.
    const __int128 numerator = mantissa * Currency::Scale - static_cast<__int128>(totalPaid.ticks()) * denominator;
    // Integer division truncates toward zero, and the remainder takes the numerator's sign.
    __int128 ticks = numerator / denominator;
    const __int128 rest = numerator % denominator;
    // Halves round away from zero: for a numerator of 7 and a denominator of 2, the quotient 3
    // with remainder 1 becomes 4, and for -7 it becomes -4.
    if (numerator >= 0 && 2 * rest >= denominator)
        ++ticks;
    if (numerator < 0 && -2 * rest >= denominator)
        --ticks;
    return static_cast<std::int64_t>(ticks);
}

// Found from outside: a total paid of 14.6e12 went into the difference as a double, rounded twice,
// and the savings came out ...447.71 where the exact difference ...447.7171 shows ...447.72.
TEST(ComputeSchedule, InterestSavingsAreExactAtEverySize)
{
    // This loan, with the 364-day factor, gives the total paid of 14.6e12 described above.
    Loan found{.principal = 864195570801.63, .rate = 60.32, .years = 37, .extras = {}};
    Scenario state = StateFor(found);
    state.request.rateFactor = RateFactor::Days364;
    ScheduleResult r = Compute(state, found);
    ASSERT_EQ(r.outcome, ScheduleOutcome::Completed);
    EXPECT_EQ(Money(r.totalPaid), "14,597,846,169,611.53");
    EXPECT_EQ(Money(r.interestSavings), "4,689,599,693,447.72");
    EXPECT_EQ(r.interestSavings.ticks(), ExactSavingsTicks(r.baselineTotal, r.totalPaid));

    // Large loans of every frequency: the savings are the exact difference, rounded once.
    std::mt19937_64 generator(0x5361766573ULL);
    const auto& frequencies = AllPaymentFrequencies();
    int checked = 0;
    for (int i = 0; i < 600; ++i) {
        Loan loan;
        // Principals from 0.01 to 30,000,000,000,000.00, drawn as whole cents.
        loan.principal = std::uniform_int_distribution<std::int64_t>(1, 3'000'000'000'000'000LL)(generator) / 100.0;
        loan.rate = std::uniform_int_distribution<int>(100, 9000)(generator) / 100.0;
        loan.years = std::uniform_int_distribution<int>(5, 40)(generator);
        // Cycles through the six frequencies in turn.
        loan.frequency = frequencies[static_cast<std::size_t>(i % 6)];
        Scenario s = StateFor(loan);
        r = Compute(s, loan);
        // Loans that fail, for instance by overflowing, and loans without savings have nothing to
        // compare.
        if (r.outcome != ScheduleOutcome::Completed || r.interestSavings == Currency())
            continue;
        ++checked;
        ASSERT_EQ(r.interestSavings.ticks(), ExactSavingsTicks(r.baselineTotal, r.totalPaid))
            << FormatMask(loan.principal, "###.00") << " at " << loan.rate << " % over " << loan.years << " years, '"
            << ShownText(loan.frequency) << "'";
    }
    // At least a third of the loans must reach the comparison, or the check proves little.
    EXPECT_GT(checked, 200);
}

TEST(ComputeSchedule, OlderRowsBeyondTheNewTableStay)
{
    Loan longer;
    Scenario state = StateFor(longer);
    // The first run fills rows 1 to 300.
    ASSERT_EQ(Compute(state, longer).lastRow, 300);
    const Currency row250 = state.table(4, 250);
    const Loan shorter;
    // Puts 10,000 straight into year 1's amount cell. Compute does not rebuild the extras, so the
    // second run uses it, just as the "10,000 in year 1" case does with 211 rows.
    state.request.additionalPayments.byYear(2, 1) = Currency::fromWhole(10000);
    ASSERT_EQ(Compute(state, shorter).lastRow, 211);
    // Rows past the new end keep their old values; only tableRowCount tells the current end.
    EXPECT_EQ(state.table(4, 250), row250);
    EXPECT_EQ(state.tableRowCount, 211);
}

// The payment loop written plainly, one checked table store and one Currency::fromDouble per
// amount, the way the calculation did it before its loop was split at the year starts and given a
// quick rounding path. The stored rows (and where the loop stopped) must be the same bit for bit,
// including the rows whose amounts lie next to a half ten-thousandth and take the exact path.
struct PlainLoop
{
    // The last row stored.
    int last = 0;
    // Only extras above zero count as applied.
    int applied = 0;
};

// Works the whole schedule in doubles with the same rate conversion: payment = principal *
// paymentRate / (1 - roundedDiscountFactor). The parts for row k are computed at the end of row k
// - 1, so a year's extra is added to a part that is already known.
PlainLoop RunPlainLoop(Scenario& state, const Loan& loan)
{
    const RateConversionResult rates = RateConversion(state.request.annualRate, loan.compound, loan.frequency,
                                                      state.request.rateFactor, state.request.years);
    const double principal = state.request.principal.toDouble();
    const double payment = principal * rates.paymentRate / (1 - rates.roundedDiscountFactor);
    const double rate = rates.ratePerPayment;
    const int perYear = rates.paymentsPerYear;
    auto& table = state.table;
    PlainLoop plain;
    double balance = principal;
    double interestPart = rate * principal;
    double principalPart = payment - interestPart;
    double cumulativeInterest = 0.0;
    double cumulativePrincipal = 0.0;
    int year = 0;
    for (int k = 1; k <= rates.scheduleBound; ++k) {
        // True at each year start: rows 1, 13 and 25 for monthly payments.
        if ((k - 1) % perYear == 0) {
            ++year;
            const Currency extra = state.request.additionalPayments.byYear(2, year);
            // The same strict bound as in AmountsTooLargeForTheirYearAreSkipped: the balance less
            // the previous row's principal part.
            if (extra < Currency::fromDouble(balance) - table(3, k - 1)) {
                // The part is rounded to Currency before the extra is added, and then turned back
                // into a double.
                principalPart = (Currency::fromDouble(principalPart) + extra).toDouble();
                // A zero amount passes the bound but is not counted.
                if (extra > Currency())
                    ++plain.applied;
            }
        }
        const double rowInterest = interestPart;
        const double rowPrincipal = principalPart;
        balance -= principalPart;
        interestPart = rate * balance;
        principalPart = payment - interestPart;
        // A negative interest means the previous row already took the balance below zero; this row
        // is not stored, and the loop ends.
        if (rowInterest < 0)
            break;
        cumulativeInterest += rowInterest;
        cumulativePrincipal += rowPrincipal;
        // Every amount is rounded once by Currency::fromDouble as it is stored.
        table(1, k) = Currency::fromWhole(k);
        table(2, k) = Currency::fromDouble(rowInterest);
        table(3, k) = Currency::fromDouble(rowPrincipal);
        table(4, k) = Currency::fromDouble(balance);
        table(5, k) = Currency::fromDouble(cumulativeInterest);
        table(6, k) = Currency::fromDouble(cumulativePrincipal);
        plain.last = k;
    }
    return plain;
}

TEST(Schedule, RowsAreThoseOfThePlainLoop)
{
    const auto& compounds = AllCompoundings();
    const auto& frequencies = AllPaymentFrequencies();
    std::mt19937 generator(7); // fixed generator start: the same loans on every run
    std::uniform_int_distribution<std::int64_t> cents(100000, 5000000000);
    std::uniform_int_distribution<int> hundredths(1, 3000);
    std::uniform_int_distribution<int> years(1, 40);
    // 30 is a multiple of both 5 and 6, so the indexes drawn modulo 5 and modulo 6 are each
    // equally likely.
    std::uniform_int_distribution<int> pick(0, 29);
    std::uniform_int_distribution<int> extraCents(0, 2000000);
    int rows = 0;
    for (int i = 0; i < 400; ++i) {
        Loan loan;
        loan.principal = static_cast<double>(cents(generator)) / 100.0;
        loan.rate = hundredths(generator) / 100.0;
        loan.years = years(generator);
        loan.compound = compounds[pick(generator) % 5];
        loan.frequency = frequencies[pick(generator) % 6];
        // Extras fall from year 2 on, 1 to 7 years apart, with amounts up to 20,000.00.
        for (int y = 2; y <= static_cast<int>(loan.years); y += 1 + pick(generator) % 7)
            loan.extras.emplace_back(y, extraCents(generator) / 100.0);
        SCOPED_TRACE(std::to_string(loan.principal) + " at " + std::to_string(loan.rate) + " % over " +
                     std::to_string(loan.years) + " years '" + std::string(ShownText(loan.compound)) + "' '" +
                     Name(loan.frequency) + "'");
        Scenario plainState = StateFor(loan);
        const PlainLoop plain = RunPlainLoop(plainState, loan);
        Scenario state = StateFor(loan);
        const ScheduleResult result = Compute(state, loan);
        ASSERT_EQ(result.outcome, ScheduleOutcome::Completed);
        // The count of applied extras must agree as well as the rows.
        ASSERT_EQ(result.appliedAdditionalCount, plain.applied);
        ASSERT_EQ(result.lastRow, plain.last);
        // The final-payment adjustment rewrites the last row afterwards: compare the rows before it.
        for (int k = 1; k < plain.last; ++k)
            for (int col = 1; col <= 6; ++col)
                ASSERT_EQ(state.table(col, k), plainState.table(col, k)) << "column " << col << " row " << k;
        rows += plain.last;
    }
    EXPECT_GT(rows, 100000); // enough rows that some lie next to a half ten-thousandth
}

} // namespace

namespace {

// The searches that work a loan backwards calculate with a payment of their choosing or stop
// early: with the table's own payment and no stop the table is the same, and a stop keeps the
// rows before it.
TEST(Schedule, OverriddenPaymentAndStopKeepTheSameRows)
{
    Loan loan;
    loan.compound = Semiannual;
    loan.frequency = PaymentFrequency::OneWeek;
    loan.extras = {{2, 3000}};
    Scenario plain = StateFor(loan);
    const ScheduleResult whole = Compute(plain, loan);
    ASSERT_EQ(whole.outcome, ScheduleOutcome::Completed);

    // A stop of 0 means no stop, and a stop past the last row changes nothing; both give the whole
    // table.
    for (const int stop : {0, 1, 60, whole.lastRow + 1}) {
        Scenario state = StateFor(loan);
        ScheduleOverrides overrides;
        overrides.payment = whole.payment;
        overrides.stopAfter = stop;
        const ScheduleResult result = ComputeSchedule(state.request, state.table, overrides);
        ASSERT_EQ(result.outcome, ScheduleOutcome::Completed);
        EXPECT_EQ(result.payment, whole.payment);
        // Otherwise the table ends at the stop row.
        const int rows = stop == 0 || stop > whole.lastRow ? whole.lastRow : stop;
        EXPECT_EQ(result.lastRow, rows) << stop;
        // The last row of a stopped table may take its balance to 0 when it is under 2.
        for (int k = 1; k < rows; ++k)
            for (int col = 1; col <= 6; ++col)
                ASSERT_EQ(state.table(col, k), plain.table(col, k)) << stop << " row " << k;
    }
    Scenario monthly = StateFor(Loan{});
    // LevelPayment on the monthly 10 %, 25-year, 365-day rates gives the same payment as the
    // schedule of the default loan.
    EXPECT_DOUBLE_EQ(LevelPayment(100000, RateConversion(Currency::fromWhole(10), Monthly, PaymentFrequency::Monthly,
                                                         RateFactor::Days365, Currency::fromWhole(25))),
                     Compute(monthly, Loan{}).payment);
}

} // namespace
