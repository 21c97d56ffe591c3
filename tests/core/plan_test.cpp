/*
 * Checks the Mortgage Planner's ComputePlan against other ways of working the same loan. With no
 * events it must give the Mortgage Tables schedule row for row, and a lump sum on a year's first
 * payment must equal that year's additional payment. An extra with every payment must equal a lump
 * sum on each of its payments, and stress cases, the built-in comparison, a reused result and the
 * baseline loop build must each equal a plan worked on its own. Date tests cover the civil-day
 * arithmetic, ISO text, and how payment dates meet event dates. Seeded random plans check the row
 * invariants of an amortization table, and event tests check refusal messages and notes.
 */
#include "core/plan.h"

#include "core/rates.h"
#include "core/schedule.h"
#include "core/shared_state.h"
#include "core/solve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <tuple>

namespace {

// Builds a lump-sum event of a whole amount. Unless told otherwise, it shortens the term rather
// than lowering the payment.
PlanEvent Lump(CivilDate date, int amount, PrepaymentEffect effect = PrepaymentEffect::ShortenTerm)
{
    PlanEvent event;
    event.kind = PlanEventKind::LumpSum;
    event.date = date;
    event.amount = Currency::fromWhole(amount);
    event.effect = effect;
    return event;
}

// Builds an extra paid with every payment from one date on. An empty until sets no end date.
PlanEvent Extra(CivilDate from, std::optional<CivilDate> until, int amount)
{
    PlanEvent event;
    event.kind = PlanEventKind::ExtraEachPayment;
    event.date = from;
    event.until = until;
    event.amount = Currency::fromWhole(amount);
    return event;
}

// Builds a renewal at a new annual rate. With keepPayment false the payment is worked anew; with
// true the payment in force stays, as the renewal test checks.
PlanEvent Renewal(CivilDate date, Currency rate, bool keepPayment = false)
{
    PlanEvent event;
    event.kind = PlanEventKind::Renewal;
    event.date = date;
    event.rate = rate;
    event.keepPayment = keepPayment;
    return event;
}

// Builds a change of the regular payment to a whole amount. A change by percentage sets byPercent
// and percent on the returned event.
PlanEvent PaymentChange(CivilDate date, int amount)
{
    PlanEvent event;
    event.kind = PlanEventKind::PaymentChange;
    event.date = date;
    event.amount = Currency::fromWhole(amount);
    return event;
}

// Keeps a Mortgage Tables schedule together with the result whose lastRow says how many of its
// rows are filled and which holds its totals.
struct Table
{
    ScheduleTable schedule;
    ScheduleResult result;
};

// The Mortgage Tables All view of the request's loan, with additional payments by year.
std::unique_ptr<Table> MortgageTables(const PlanRequest& request, std::vector<std::pair<int, Currency>> extras = {})
{
    auto table = std::make_unique<Table>();
    TableRequest tables;
    tables.principal = request.principal;
    tables.annualRate = request.annualRate;
    // Only whole years pass to the table; the request's months do not. The callers here leave
    // months at its default.
    tables.years = Currency::fromWhole(request.years);
    tables.compounding = request.compounding;
    tables.frequency = request.frequency;
    tables.rateFactor = request.rateFactor;
    tables.view = TableView::All;
    // Each (year, amount) pair becomes one additional payment: entry 1 at position year holds the
    // year number, and entry 2 holds the amount. acceptedCount counts the pairs given.
    for (const auto& [year, amount] : extras) {
        tables.additionalPayments.byYear(1, year) = Currency::fromWhole(year);
        tables.additionalPayments.byYear(2, year) = amount;
        ++tables.additionalPayments.acceptedCount;
    }
    table->result = ComputeSchedule(tables, table->schedule);
    return table;
}

// Compares a plan with a Mortgage Tables schedule. The row counts must match, and for each row k
// the plan's interest, principal, balance and both running sums must match schedule columns 2 to
// 6. The first mismatch ends the comparison and names the row.
void ExpectSameRows(const PlanResult& plan, const Table& table)
{
    ASSERT_EQ(plan.outcome, PlanOutcome::Completed) << plan.message;
    ASSERT_EQ(table.result.outcome, ScheduleOutcome::Completed);
    ASSERT_EQ(static_cast<int>(plan.rows.size()), table.result.lastRow);
    const auto& t = table.schedule;
    // The schedule is indexed from 1 and the plan's rows from 0, so schedule row k is plan.rows[k
    // - 1].
    for (int k = 1; k <= table.result.lastRow; ++k) {
        const PlanRow& row = plan.rows[static_cast<std::size_t>(k - 1)];
        ASSERT_EQ(row.number, k);
        ASSERT_EQ(row.interest, t(2, k)) << "row " << k;
        ASSERT_EQ(row.principal, t(3, k)) << "row " << k;
        ASSERT_EQ(row.balance, t(4, k)) << "row " << k;
        ASSERT_EQ(row.cumulativeInterest, t(5, k)) << "row " << k;
        ASSERT_EQ(row.cumulativePrincipal, t(6, k)) << "row " << k;
    }
    EXPECT_EQ(plan.totalPaid, table.result.totalPaid);
    // The table keeps its payment as a double; Currency::fromDouble gives the rounding the plan's
    // payment must match.
    EXPECT_EQ(plan.payment, Currency::fromDouble(table.result.payment));
}

TEST(PlanDates, CivilArithmeticAndIsoText)
{
    // DayNumber counts days from 1970-01-01. 2000 is a leap year and 1900 is not, so the gap
    // across February's end is 2 days in one and 1 day in the other.
    EXPECT_EQ(DayNumber({1970, 1, 1}), 0);
    EXPECT_EQ(DayNumber({2000, 3, 1}) - DayNumber({2000, 2, 28}), 2);
    EXPECT_EQ(DayNumber({1900, 3, 1}) - DayNumber({1900, 2, 28}), 1);
    // The round trip runs from about 2,190 years before 1970 to about 5,475 years after, in steps
    // of 997 days, through negative day numbers.
    for (std::int64_t d = -800000; d < 2'000'000; d += 997)
        ASSERT_EQ(DayNumber(DateFromDayNumber(d)), d);
    EXPECT_EQ(AddDays({2024, 12, 25}, 14), (CivilDate{2025, 1, 8}));
    // MonthDayClamped moves on by a number of months and takes the given day, clamped to that
    // month's last day. Day 31 one month after January 2024 gives February 29, and after January
    // 2025 gives February 28. Three months after November 2025 is February 2026, with its 28 days.
    EXPECT_EQ(MonthDayClamped({2024, 1, 31}, 1, 31), (CivilDate{2024, 2, 29}));
    EXPECT_EQ(MonthDayClamped({2025, 1, 31}, 1, 31), (CivilDate{2025, 2, 28}));
    EXPECT_EQ(MonthDayClamped({2025, 11, 30}, 3, 30), (CivilDate{2026, 2, 28}));
    EXPECT_EQ(IsoDate({2025, 3, 7}), "2025-03-07");
    EXPECT_EQ(ReadIsoDate("2024-02-29"), (CivilDate{2024, 2, 29}));
    // Each of these is refused: a day that does not exist, month 13, April 31, an unpadded month,
    // no dashes, trailing text, and the empty text.
    for (const char* bad : {"2025-02-29", "2025-13-01", "2025-04-31", "2025-4-01", "20250401", "2025-04-01x", ""})
        EXPECT_FALSE(ReadIsoDate(bad).has_value()) << bad;
    // 2100 is divisible by 100 but not by 400, so it has no February 29.
    EXPECT_FALSE(IsValidDate({2100, 2, 29}));
}

TEST(PlanDates, PaymentDatesFollowTheFrequencyRules)
{
    PlanRequest request;
    request.years = 1;
    request.firstPayment = {2025, 1, 31};
    request.frequency = PaymentFrequency::Monthly;
    PlanResult plan = ComputePlan(request);
    ASSERT_EQ(plan.outcome, PlanOutcome::Completed);
    // The monthly dates keep the first payment's day of 31, clamped to each month's end. February
    // gives the 28th, and March is back to the 31st.
    EXPECT_EQ(plan.rows[1].date, (CivilDate{2025, 2, 28}));
    EXPECT_EQ(plan.rows[2].date, (CivilDate{2025, 3, 31}));
    EXPECT_EQ(plan.rows[3].date, (CivilDate{2025, 4, 30}));

    request.frequency = PaymentFrequency::Semimonthly;
    request.firstPayment = {2025, 1, 20};
    plan = ComputePlan(request);
    ASSERT_EQ(plan.outcome, PlanOutcome::Completed);
    // Semimonthly from the 20th pays on the 20th and on the month's last day.
    EXPECT_EQ(plan.rows[0].date, (CivilDate{2025, 1, 20}));
    EXPECT_EQ(plan.rows[1].date, (CivilDate{2025, 1, 31}));
    EXPECT_EQ(plan.rows[2].date, (CivilDate{2025, 2, 20}));
    EXPECT_EQ(plan.rows[3].date, (CivilDate{2025, 2, 28}));

    // The weekly and bi-weekly kinds step a fixed 7 or 14 days, whether accelerated or not.
    for (const auto& [frequency, step] : {std::pair{PaymentFrequency::TwoWeeks, 14},
                                          {PaymentFrequency::BiweeklyAccelerated, 14},
                                          {PaymentFrequency::OneWeek, 7},
                                          {PaymentFrequency::WeeklyAccelerated, 7}}) {
        request.frequency = frequency;
        plan = ComputePlan(request);
        ASSERT_EQ(plan.outcome, PlanOutcome::Completed);
        for (std::size_t i = 1; i < plan.rows.size(); ++i)
            ASSERT_EQ(DayNumber(plan.rows[i].date) - DayNumber(plan.rows[i - 1].date), step);
    }
}

// Weekly and bi-weekly dates over the longest amortization: every payment 7 or 14 days after the
// one before, through month ends, year ends and leap days.
TEST(PlanDates, SevenAndFourteenDaysApartOverFortyYears)
{
    // The first dates include a leap day, a year end, a month end and a late-February day, so the
    // 40 years cross every kind of calendar boundary; the weekly case alone has about 2,080
    // payments.
    for (const CivilDate first : {CivilDate{2025, 1, 6}, CivilDate{2028, 2, 29}, CivilDate{2027, 12, 31},
                                  CivilDate{2026, 2, 22}, CivilDate{2030, 11, 30}}) {
        for (const auto& [frequency, step] :
             {std::pair{PaymentFrequency::OneWeek, 7}, std::pair{PaymentFrequency::BiweeklyAccelerated, 14}}) {
            PlanRequest request;
            request.years = 40;
            request.frequency = frequency;
            request.firstPayment = first;
            const PlanResult plan = ComputePlan(request);
            ASSERT_EQ(plan.outcome, PlanOutcome::Completed) << plan.message;
            for (std::size_t i = 0; i < plan.rows.size(); ++i) {
                ASSERT_TRUE(IsValidDate(plan.rows[i].date)) << IsoDate(plan.rows[i].date);
                // Row i must lie exactly step × i days after the first payment, never realigned to
                // a calendar rule.
                ASSERT_EQ(DayNumber(plan.rows[i].date) - DayNumber(first), step * static_cast<std::int64_t>(i))
                    << IsoDate(first) << " row " << i;
            }
        }
    }
}

// An event takes effect with the first payment on or after its date, and an extra ends with the
// last payment on or before its end date: for every frequency, with the dates on a payment, a day
// before it and a day after it (payment days are counted from the first one's day for the 7- and
// 14-day frequencies, and looked up in the dates for the others).
TEST(PlanDates, EventsMeetThePaymentsOnOrAfterTheirDates)
{
    for (const PaymentFrequency frequency :
         {PaymentFrequency::Monthly, PaymentFrequency::Semimonthly, PaymentFrequency::TwoWeeks,
          PaymentFrequency::BiweeklyAccelerated, PaymentFrequency::OneWeek, PaymentFrequency::WeeklyAccelerated}) {
        PlanRequest request;
        request.years = 3;
        request.frequency = frequency;
        request.firstPayment = {2025, 1, 27};
        // An event-free run of the same loan supplies the payment dates the events are placed
        // against.
        const PlanResult dates = ComputePlan(request);
        ASSERT_EQ(dates.outcome, PlanOutcome::Completed);
        // Rows 0, 5 and 17 are tried, and the sixth from last. Row at + 3 sets the extra's end and
        // stays inside the table even for the last of these.
        for (const std::size_t at : {std::size_t{0}, std::size_t{5}, std::size_t{17}, dates.rows.size() - 6}) {
            const CivilDate payment = dates.rows[at].date;
            for (const int shift : {-1, 0, 1}) {
                const CivilDate from = AddDays(payment, shift);
                // Shift -1 on row 0 would date the events before the first payment, which is
                // refused, so it is skipped.
                if (from < request.firstPayment)
                    continue;
                PlanRequest plan = request;
                const CivilDate until = AddDays(dates.rows[at + 3].date, shift);
                plan.events = {Lump(from, 5), Extra(from, until, 1)};
                const PlanResult result = ComputePlan(plan);
                ASSERT_EQ(result.outcome, PlanOutcome::Completed) << result.message;
                // The lump sum lands only on the first row dated on or after from.
                const auto firstOnOrAfter = std::find_if(result.rows.begin(), result.rows.end(),
                                                         [&](const PlanRow& row) { return !(row.date < from); });
                // The last payment's extra is what clears the balance: left out.
                for (auto row = result.rows.begin(); row + 1 != result.rows.end(); ++row) {
                    const bool inRange = !(row->date < from) && !(until < row->date);
                    // A row's expected extra is 1 when it lies within from..until, both ends
                    // included, plus 5 on the lump sum's row. With shift +1, from is a day after
                    // row at, so both events begin at row at + 1. until is then a day after row at
                    // + 3, so the extra still covers that row.
                    const int expected = (inRange ? 1 : 0) + (row == firstOnOrAfter ? 5 : 0);
                    ASSERT_EQ(row->extra, Currency::fromWhole(expected))
                        << "frequency " << static_cast<int>(frequency) << ", row " << row->number << ", shift "
                        << shift;
                }
            }
        }
    }
}

// A plan with no events is the Mortgage Tables All view: every compounding, frequency and rate factor.
TEST(PlanExactness, NoEventsEqualsMortgageTablesForAll210Combinations)
{
    // 5 compoundings × 6 frequencies × 7 rate factors, each enum walked by its value, make the 210
    // combinations. Each is tried with three loans, among them one of 40 years at the limit and a
    // 3-year one at 19 %.
    int combinations = 0;
    for (int c = 0; c < 5; ++c)
        for (int f = 0; f < 6; ++f)
            for (int r = 0; r < 7; ++r) {
                for (const auto& [principal, rate, years] :
                     {std::tuple{100000, 10, 25}, std::tuple{347250, 6, 40}, std::tuple{5000, 19, 3}}) {
                    PlanRequest request;
                    request.principal = Currency::fromWhole(principal);
                    request.annualRate = Currency::fromWhole(rate);
                    request.years = years;
                    request.compounding = static_cast<Compounding>(c);
                    request.frequency = static_cast<PaymentFrequency>(f);
                    request.rateFactor = static_cast<RateFactor>(r);
                    request.firstPayment = {2026, 3, 1};
                    SCOPED_TRACE("compounding " + std::to_string(c) + " frequency " + std::to_string(f) +
                                 " rate factor " + std::to_string(r) + " loan " + std::to_string(principal));
                    ExpectSameRows(ComputePlan(request), *MortgageTables(request));
                    // A fatal failure inside ExpectSameRows leaves only that helper, so the whole
                    // loop is left here rather than reporting one fault for every later
                    // combination.
                    if (::testing::Test::HasFatalFailure())
                        return;
                }
                ++combinations;
            }
    EXPECT_EQ(combinations, 210);
}

// A lump sum on the first payment of year k is the Mortgage Tables' additional payment of year k.
TEST(PlanExactness, LumpSumOnAYearsFirstPaymentEqualsTheAdditionalPayment)
{
    // One case: a frequency, a year k, and the lump sum for that year's first payment.
    struct Case
    {
        PaymentFrequency frequency;
        int year;
        int amount;
    };
    for (const Case& c :
         {Case{PaymentFrequency::Monthly, 1, 10000}, Case{PaymentFrequency::Monthly, 3, 5000},
          Case{PaymentFrequency::Semimonthly, 7, 20000}, Case{PaymentFrequency::TwoWeeks, 12, 1234},
          Case{PaymentFrequency::OneWeek, 2, 40000}, Case{PaymentFrequency::BiweeklyAccelerated, 5, 777},
          Case{PaymentFrequency::WeeklyAccelerated, 15, 15000}}) {
        PlanRequest request;
        request.frequency = c.frequency;
        request.compounding = Compounding::Semiannual;
        request.firstPayment = {2025, 5, 15};
        PlanResult plain = ComputePlan(request);
        ASSERT_EQ(plain.outcome, PlanOutcome::Completed);
        // The year's first payment is row (k - 1) × paymentsPerYear. Monthly in year 3, that is
        // row 24, the 25th payment.
        const std::size_t first = static_cast<std::size_t>((c.year - 1) * plain.paymentsPerYear);
        PlanEvent lump;
        lump.kind = PlanEventKind::LumpSum;
        lump.date = plain.rows[first].date;
        lump.amount = Currency::fromWhole(c.amount);
        request.events.push_back(lump);
        SCOPED_TRACE("frequency " + std::to_string(static_cast<int>(c.frequency)) + " year " + std::to_string(c.year));
        const PlanResult plan = ComputePlan(request);
        // The table gets an additional payment of the same amount in year k and must report
        // exactly one applied.
        const auto table = MortgageTables(request, {{c.year, lump.amount}});
        ASSERT_EQ(table->result.appliedAdditionalCount, 1);
        ExpectSameRows(plan, *table);
        EXPECT_EQ(plan.rows[first].extra, lump.amount);
        EXPECT_GT(plan.interestSaved, Currency());
        EXPECT_GT(plan.paymentsSaved, 0);
    }
    // The documented case: 10,000 in year 1 ends the loan after 211 payments.
    PlanRequest request;
    request.firstPayment = {2025, 1, 1};
    request.events.push_back(Lump({2025, 1, 1}, 10000));
    const PlanResult plan = ComputePlan(request);
    // Monthly from 2025-01-01, payment 211 falls 210 months later, in July 2042. Against 300
    // payments without the lump sum, that saves 89 months.
    EXPECT_EQ(plan.paymentCount, 211);
    EXPECT_EQ(plan.mortgageFree, (CivilDate{2042, 7, 1}));
    EXPECT_EQ(plan.comparisonPaymentCount, 300);
    EXPECT_EQ(plan.monthsSaved, 89);
}

// Gives the level payment a renewal should yield: the balance times the payment rate, over one
// minus the rounded discount factor. The rates come from ConvertRates over the remaining years,
// with the three tables indexed by the request's enum values.
double FormulaPayment(double balance, Currency rate, const PlanRequest& request, double remainingYears)
{
    const RateConversionResult rates = ConvertRates(
        rate, CompoundingTable()[static_cast<std::size_t>(request.compounding)],
        PaymentFrequencyTable()[static_cast<std::size_t>(request.frequency)],
        RateFactorTable()[static_cast<std::size_t>(request.rateFactor)].twoWeekPeriodsPerYear,
        RateFactorTable()[static_cast<std::size_t>(request.rateFactor)].oneWeekPeriodsPerYear, remainingYears);
    return balance * rates.paymentRate / (1 - rates.roundedDiscountFactor);
}

TEST(PlanRenewal, NewPaymentIsTheLevelPaymentOverTheRemainingAmortization)
{
    for (const PaymentFrequency frequency :
         {PaymentFrequency::Monthly, PaymentFrequency::TwoWeeks, PaymentFrequency::WeeklyAccelerated}) {
        PlanRequest request;
        request.frequency = frequency;
        request.annualRate = Currency::fromDouble(4.5);
        request.principal = Currency::fromWhole(400000);
        request.firstPayment = {2025, 2, 1};
        // Two renewals: one at 6.5 % with the payment worked anew, and one at 8 % that keeps the
        // payment in force.
        request.events.push_back(Renewal({2030, 2, 1}, Currency::fromDouble(6.5)));
        request.events.push_back(Renewal({2035, 2, 1}, Currency::fromWhole(8), true));
        const PlanResult plan = ComputePlan(request);
        ASSERT_EQ(plan.outcome, PlanOutcome::Completed) << plan.message;
        ASSERT_EQ(plan.renewals.size(), 2u);

        const PlanRenewal& renewal = plan.renewals[0];
        // paymentNumber counts from 1, so the renewal's own payment is rows[k - 1] and the payment
        // before it is rows[k - 2].
        const int k = renewal.paymentNumber;
        // The first payment on or after the renewal's date.
        EXPECT_GE(plan.rows[static_cast<std::size_t>(k - 1)].date, (CivilDate{2030, 2, 1}));
        EXPECT_LT(plan.rows[static_cast<std::size_t>(k - 2)].date, (CivilDate{2030, 2, 1}));
        // The remaining amortization is 25 years less the payments already made. Monthly from
        // 2025-02-01, the renewal on 2030-02-01 is payment 61, which leaves 25 - 60/12 = 20 years.
        // The balance is the one payment k - 1 left.
        const double remaining = 25.0 - static_cast<double>(k - 1) / plan.paymentsPerYear;
        const double balance = plan.rows[static_cast<std::size_t>(k - 2)].balance.toDouble();
        const Currency expected = Currency::fromDouble(FormulaPayment(balance, renewal.rate, request, remaining));
        // The plan's payment may differ from the formula's by one tick. It must exceed the first
        // payment, because the rate rose from 4.5 % to 6.5 %.
        EXPECT_LE(std::abs((renewal.payment - expected).ticks()), 1) << ExactDecimal(renewal.payment);
        EXPECT_GT(renewal.payment, plan.payment);
        // From the renewal on the regular payment is the new one.
        EXPECT_LE(std::abs((plan.rows[static_cast<std::size_t>(k)].payment - renewal.payment).ticks()), 2);

        // Keep-payment: the payment in force stays.
        EXPECT_EQ(plan.renewals[1].payment, renewal.payment);

        // The stress table: higher rates, higher payments.
        Currency before = renewal.payment;
        // Each of the 1-, 2- and 3-point cases must cost more than the one before, starting from
        // the renewal's own payment. The third is 6.5 + 3 = 9.5 %.
        for (const StressCase& stress : renewal.stress) {
            EXPECT_GT(stress.payment, before);
            before = stress.payment;
        }
        EXPECT_EQ(renewal.stress[2].rate, Currency::fromDouble(9.5));
    }
}

TEST(PlanEvents, PrepaymentsPaymentChangesAndLowerPayment)
{
    PlanRequest request;
    request.firstPayment = {2025, 1, 1};
    // An extra of 200 with every payment from 2026 on: paid with every payment from its date.
    const PlanEvent extra = Extra({2026, 1, 1}, CivilDate{2027, 12, 31}, 200);
    // Monthly from 2025-01-01, the payments from the extra's start to its end are exactly those
    // dated in 2026 and 2027, so the extra shows in those two years and nowhere else.
    request.events.push_back(extra);
    PlanResult plan = ComputePlan(request);
    ASSERT_EQ(plan.outcome, PlanOutcome::Completed);
    for (const PlanRow& row : plan.rows)
        EXPECT_EQ(row.extra, row.date.year == 2026 || row.date.year == 2027 ? extra.amount : Currency());

    // Lower the payment: the term stays, the payment drops after the lump sum.
    PlanRequest lower;
    lower.firstPayment = {2025, 1, 1};
    // The lump sum of 20,000 on 2030-01-01 is payment 61 (rows[60]). The payment after it
    // (rows[61]) must fall more than 100 below the one before it (rows[59]), while the count stays
    // near the full 300.
    lower.events.push_back(Lump({2030, 1, 1}, 20000, PrepaymentEffect::LowerPayment));
    plan = ComputePlan(lower);
    ASSERT_EQ(plan.outcome, PlanOutcome::Completed);
    EXPECT_TRUE(plan.paidOff);
    EXPECT_GE(plan.paymentCount, 299);
    EXPECT_LT(plan.rows[61].payment, plan.rows[59].payment - Currency::fromWhole(100));

    // A payment change to an amount, and by a percentage.
    PlanRequest change;
    change.firstPayment = {2025, 1, 1};
    // From 2026-01-01 (payment 13) the payment is 1,200, and from 2027-01-01 (payment 25) it rises
    // 10 % to 1,320. rows[13] and rows[25] are payments 14 and 26, each within a tick of its
    // amount. Paying more than the regular payment ends the loan before 300 payments.
    const PlanEvent to = PaymentChange({2026, 1, 1}, 1200);
    PlanEvent rise = PaymentChange({2027, 1, 1}, 0);
    rise.byPercent = true;
    rise.percent = Currency::fromWhole(10);
    change.events = {to, rise};
    plan = ComputePlan(change);
    ASSERT_EQ(plan.outcome, PlanOutcome::Completed);
    EXPECT_LE(std::abs((plan.rows[13].payment - Currency::fromWhole(1200)).ticks()), 1);
    EXPECT_LE(std::abs((plan.rows[25].payment - Currency::fromWhole(1320)).ticks()), 1);
    EXPECT_LT(plan.paymentCount, 300);
}

TEST(PlanEvents, BadInputIsRefusedWithAMessageNamingTheEvent)
{
    // Each bad event is put second, after a valid renewal. The message therefore names it Event 2,
    // while failedEvent holds its zero-based index 1. A refused plan keeps no rows.
    auto refuse = [](PlanEvent event, std::string_view expected) {
        PlanRequest request;
        request.firstPayment = {2025, 1, 1};
        request.events.push_back(Renewal({2026, 1, 1}, Currency::fromWhole(5)));
        request.events.push_back(event);
        const PlanResult plan = ComputePlan(request);
        EXPECT_EQ(plan.outcome, PlanOutcome::Refused) << expected;
        EXPECT_EQ(plan.message, expected);
        EXPECT_EQ(plan.failedEvent, 1);
        EXPECT_TRUE(plan.rows.empty());
    };
    refuse(Lump({2024, 12, 31}, 5), "Event 2 (lump sum on 2024-12-31) comes before the first payment (2025-01-01).");
    // From 2025-01-01 the 300th monthly payment is on 2049-12-01, so a day later is past the
    // amortization.
    refuse(Lump({2049, 12, 2}, 5),
           "Event 2 (lump sum on 2049-12-02) comes after the last payment of the amortization (2049-12-01).");
    refuse(Lump({2025, 2, 29}, 5), "Event 2 (lump sum on 2025-02-29): the date does not exist.");
    PlanEvent tooHigh = Renewal({2030, 1, 1}, Currency::fromWhole(101));
    refuse(tooHigh, "Event 2 (renewal on 2030-01-01): the rate must be above 0 and at most 100 %.");
    tooHigh.rate = Currency();
    refuse(tooHigh, "Event 2 (renewal on 2030-01-01): the rate must be above 0 and at most 100 %.");
    // After the renewal at 5 %, a payment of 300 is below the interest due, so the balance could
    // never fall.
    refuse(PaymentChange({2027, 1, 1}, 300),
           "Event 2 (payment change on 2027-01-01): the payment $300.00 does not cover the interest due "
           "($403.59); the loan would never end.");
    refuse(Extra({2027, 1, 1}, CivilDate{2026, 1, 1}, 5),
           "Event 2 (extra with every payment on 2027-01-01): it ends (2026-01-01) before it starts.");

    PlanRequest many;
    many.firstPayment = {2025, 1, 1};
    // 1,001 events are one over the limit. The message prints the limit with a thousands separator
    // and the count without one. Cut to 1,000, the same plan completes.
    many.events.assign(1001, Lump({2026, 1, 1}, 1));
    EXPECT_EQ(ComputePlan(many).message, "A plan holds at most 1,000 events; this one has 1001.");
    many.events.resize(1000);
    EXPECT_EQ(ComputePlan(many).outcome, PlanOutcome::Completed);

    PlanRequest rate;
    rate.annualRate = Currency();
    EXPECT_EQ(ComputePlan(rate).outcome, PlanOutcome::Refused);
    rate.annualRate = Currency::fromWhole(5);
    // 41 years, or 40 years and one month, both pass the 40-year limit.
    rate.years = 41;
    EXPECT_EQ(ComputePlan(rate).message, "Wrong entry, 40 Years limit.");
    rate.years = 40;
    rate.months = 1;
    EXPECT_EQ(ComputePlan(rate).message, "Wrong entry, 40 Years limit.");
}

TEST(PlanEvents, CappedLumpSumAndOverlappingExtrasAreTold)
{
    PlanRequest request;
    request.firstPayment = {2025, 1, 1};
    // A lump sum of 500,000 on payment 13 is more than the balance. It is cut to what clears the
    // loan, which ends there with a note, and the last principal is exactly the balance payment 12
    // left.
    request.events.push_back(Lump({2026, 1, 1}, 500000));
    PlanResult plan = ComputePlan(request);
    ASSERT_EQ(plan.outcome, PlanOutcome::Completed);
    EXPECT_EQ(plan.paymentCount, 13);
    EXPECT_TRUE(plan.paidOff);
    const PlanRow& last = plan.rows.back();
    EXPECT_EQ(last.balance, Currency());
    EXPECT_EQ(last.principal, plan.rows[11].balance);
    EXPECT_EQ(last.payment + last.extra, last.interest + last.principal);
    ASSERT_EQ(plan.notes.size(), 1u);
    EXPECT_NE(plan.notes[0].find("is more than the balance"), std::string::npos) << plan.notes[0];

    PlanRequest overlap;
    overlap.firstPayment = {2025, 1, 1};
    // 100 runs from 2025-06-01 to 2026-06-01, and 50 runs from 2026-01-01 on. Payments 13 (January
    // 2026) to 18 (June 2026) carry 150; payment 19 carries only 50.
    overlap.events.push_back(Extra({2025, 6, 1}, CivilDate{2026, 6, 1}, 100));
    overlap.events.push_back(Extra({2026, 1, 1}, std::nullopt, 50));
    plan = ComputePlan(overlap);
    ASSERT_EQ(plan.outcome, PlanOutcome::Completed);
    ASSERT_EQ(plan.notes.size(), 1u);
    EXPECT_EQ(plan.notes[0], "Event 1 (extra with every payment on 2025-06-01) and Event 2 (extra with every payment "
                             "on 2026-01-01) overlap: on the payments they share, both amounts are paid.");
    EXPECT_EQ(plan.rows[12].extra, Currency::fromWhole(150));
    EXPECT_EQ(plan.rows[17].extra, Currency::fromWhole(150));
    EXPECT_EQ(plan.rows[18].extra, Currency::fromWhole(50));
}

// Extras starting the same day are named in the order of the events, however many there are (an
// unstable sort once named them in an order of its own past 16 of them).
TEST(PlanEvents, OverlappingExtrasStartingTheSameDayAreNamedInTheirOrder)
{
    PlanRequest request;
    request.firstPayment = {2025, 1, 1};
    for (int i = 0; i < 20; ++i)
        request.events.push_back(Extra({2025, 3, 1}, CivilDate{2025, 12, 31}, 1));
    const PlanResult plan = ComputePlan(request);
    ASSERT_EQ(plan.outcome, PlanOutcome::Completed);
    // Only event 1's pairings are noted: 19 notes for 20 extras, with the partner numbered 2 to 20
    // in turn.
    ASSERT_EQ(plan.notes.size(), 19u);
    for (std::size_t i = 0; i < plan.notes.size(); ++i)
        EXPECT_EQ(plan.notes[i], "Event 1 (extra with every payment on 2025-03-01) and Event " + std::to_string(i + 2) +
                                     " (extra with every payment on 2025-03-01) overlap: on the payments they share, "
                                     "both amounts are paid.");
}

// Compares every row field and every total exactly, so two ways of working a plan must agree to
// the tick. The first differing row ends the comparison.
void ExpectSamePlan(const PlanResult& a, const PlanResult& b)
{
    ASSERT_EQ(a.outcome, b.outcome) << a.message << " / " << b.message;
    ASSERT_EQ(a.rows.size(), b.rows.size());
    for (std::size_t i = 0; i < a.rows.size(); ++i) {
        const PlanRow& x = a.rows[i];
        const PlanRow& y = b.rows[i];
        ASSERT_EQ(x.number, y.number) << "row " << i + 1;
        ASSERT_EQ(x.date, y.date) << "row " << i + 1;
        ASSERT_EQ(x.payment, y.payment) << "row " << i + 1;
        ASSERT_EQ(x.extra, y.extra) << "row " << i + 1;
        ASSERT_EQ(x.interest, y.interest) << "row " << i + 1;
        ASSERT_EQ(x.principal, y.principal) << "row " << i + 1;
        ASSERT_EQ(x.balance, y.balance) << "row " << i + 1;
        ASSERT_EQ(x.cumulativeInterest, y.cumulativeInterest) << "row " << i + 1;
        ASSERT_EQ(x.cumulativePrincipal, y.cumulativePrincipal) << "row " << i + 1;
    }
    EXPECT_EQ(a.paidOff, b.paidOff);
    EXPECT_EQ(a.mortgageFree, b.mortgageFree);
    EXPECT_EQ(a.totalPaid, b.totalPaid);
    EXPECT_EQ(a.comparisonPaymentCount, b.comparisonPaymentCount);
    EXPECT_EQ(a.comparisonTotalInterest, b.comparisonTotalInterest);
    EXPECT_EQ(a.interestSaved, b.interestSaved);
    EXPECT_EQ(a.monthsSaved, b.monthsSaved);
}

// The payments between events are worked in a quicker loop than the payments that have an event
// (a lump sum always has one): an extra with every payment must give exactly the rows of a lump
// sum of the same amount on each of its payments, including the payment that ends the loan.
TEST(PlanExactness, ExtraWithEveryPaymentEqualsALumpSumOnEachOfItsPayments)
{
    // Each case gives a frequency, an extra per payment, and whether to add a renewal at 7 % in
    // 2030, so that both loops also meet a rate change.
    const std::tuple<PaymentFrequency, int, int> cases[] = {
        {PaymentFrequency::Monthly, 7, 0},
        {PaymentFrequency::Monthly, 1500, 0},
        {PaymentFrequency::Semimonthly, 25, 0},
        {PaymentFrequency::TwoWeeks, 40, 1},
        {PaymentFrequency::OneWeek, 3, 1},
        {PaymentFrequency::OneWeek, 900, 0},
        {PaymentFrequency::WeeklyAccelerated, 11, 1},
    };
    for (const auto& [frequency, amount, withRenewal] : cases) {
        SCOPED_TRACE(testing::Message() << "frequency " << static_cast<int>(frequency) << ", extra " << amount);
        PlanRequest extras;
        extras.years = 10;
        extras.frequency = frequency;
        extras.rateFactor = RateFactor::Days360;
        extras.firstPayment = {2025, 1, 6};
        extras.stressTest = false;
        const CivilDate from{2025, 3, 1};
        const CivilDate until{2032, 8, 31};
        extras.events.push_back(Extra(from, until, amount));
        if (withRenewal)
            extras.events.push_back(Renewal({2030, 1, 1}, Currency::fromWhole(7)));
        const PlanResult withExtras = ComputePlan(extras);
        ASSERT_EQ(withExtras.outcome, PlanOutcome::Completed) << withExtras.message;

        // The lump-sum plan is the same request without the extra, keeping any renewal. A plain
        // run of it gives the payment dates inside from..until, and one lump sum of the same
        // amount goes on each.
        PlanRequest lumps = extras;
        lumps.events.erase(lumps.events.begin());
        const PlanResult plain = ComputePlan(lumps);
        ASSERT_EQ(plain.outcome, PlanOutcome::Completed);
        for (const PlanRow& row : plain.rows)
            if (row.date >= from && row.date <= until)
                lumps.events.push_back(Lump(row.date, amount));
        const PlanResult withLumps = ComputePlan(lumps);
        ExpectSamePlan(withExtras, withLumps);
    }
}

// A result kept between calculations keeps its row storage: a shorter plan, a refused one and
// the first plan again give what a fresh result gives.
TEST(PlanExactness, ResultKeptBetweenCalculationsEqualsAFreshOne)
{
    // The 40-year weekly plan fills many rows and the 5-year one far fewer. refused adds a lump
    // sum dated 2019, which the plan must refuse.
    PlanRequest large;
    large.years = 40;
    large.frequency = PaymentFrequency::OneWeek;
    large.events.push_back(Extra({2026, 1, 1}, CivilDate{2030, 1, 1}, 20));
    PlanRequest small;
    small.years = 5;
    small.events.push_back(Lump({2026, 3, 1}, 5000));
    PlanRequest refused = small;
    refused.events.push_back(Lump({2019, 3, 1}, 5000));

    // ComputePlan(request, result) refills a kept result. After a larger run, a shorter one and a
    // refused one, nothing of the earlier rows may show.
    PlanResult kept;
    ComputePlan(large, kept);
    ExpectSamePlan(kept, ComputePlan(large));
    ComputePlan(small, kept);
    ExpectSamePlan(kept, ComputePlan(small));
    ComputePlan(refused, kept);
    EXPECT_EQ(kept.outcome, PlanOutcome::Refused);
    EXPECT_TRUE(kept.rows.empty());
    ComputePlan(large, kept);
    ExpectSamePlan(kept, ComputePlan(large));
}

// A loan of random terms: principal, rate, amortization, compounding, frequency, rate factor and
// first payment, drawn in that order.
PlanRequest RandomLoan(std::mt19937_64& generator)
{
    // pick draws uniformly from low to high, both included, from the caller's generator. The order
    // of the draws therefore fixes the plan a seed gives.
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(generator); };
    PlanRequest request;
    request.principal = Currency::fromWhole(pick(1000, 2'000'000));
    // ExactDecimal shows four decimals, so a unit is 10,000 ticks, and 50 to 2000 × 100 ticks is a
    // rate from 0.50 % to 20.00 % in steps of 0.01.
    request.annualRate = Currency::fromTicks(pick(50, 2000) * 100);
    request.years = pick(1, 40);
    // Months are drawn only under 40 years, keeping the term within the 40-year limit.
    request.months = request.years < 40 ? pick(0, 11) : 0;
    // The ranges give 5 compoundings, 6 frequencies and 7 rate factors, as in the 210-combination
    // test.
    request.compounding = static_cast<Compounding>(pick(0, 4));
    request.frequency = static_cast<PaymentFrequency>(pick(0, 5));
    request.rateFactor = static_cast<RateFactor>(pick(0, 6));
    // Days 1 to 27 exist in every month.
    request.firstPayment = {pick(2000, 2040), pick(1, 12), pick(1, 27)};
    return request;
}

// A plan of random terms with 1 to 30 events of every kind, without the stress table.
PlanRequest RandomPlanWithPrepayments(std::mt19937_64& generator)
{
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(generator); };
    PlanRequest request = RandomLoan(generator);
    request.stressTest = false;
    // The span counts the amortization's months at 28 days each, never more than a month's length,
    // so event dates fall before its end. 25 years give 300 × 28 = 8,400 days.
    const int span = (request.years * 12 + request.months) * 28;
    const std::int64_t first = DayNumber(request.firstPayment);
    for (int n = pick(1, 30); n > 0; --n) {
        PlanEvent event;
        // The four kinds are drawn evenly. 1 to 2,000,000 × 100 ticks is an amount from 0.01 to
        // 20,000.00.
        event.kind = static_cast<PlanEventKind>(pick(0, 3));
        event.date = DateFromDayNumber(first + pick(0, span));
        // Small prepayments keep most loans running, so that both runs go on side by side.
        event.amount = Currency::fromTicks(pick(1, 2'000'000) * 100);
        // One draw in five lowers the payment instead of shortening the term.
        event.effect = pick(0, 4) == 0 ? PrepaymentEffect::LowerPayment : PrepaymentEffect::ShortenTerm;
        if (event.kind == PlanEventKind::ExtraEachPayment) {
            // Extras are 0.01 to 500.00, and two in three get an end up to 4,000 days after their
            // start.
            event.amount = Currency::fromTicks(pick(1, 50'000) * 100);
            if (pick(0, 2) > 0)
                event.until = DateFromDayNumber(DayNumber(event.date) + pick(0, 4000));
        }
        if (event.kind == PlanEventKind::PaymentChange) {
            // A payment change goes by percentage half the time, 0.01 to 30.00 %; otherwise it
            // goes to a whole amount from 100 to 20,000.
            event.byPercent = pick(0, 1) == 1;
            event.percent = Currency::fromTicks(pick(1, 3000) * 100);
            event.amount = Currency::fromWhole(pick(100, 20000));
        }
        event.rate = Currency::fromTicks(pick(50, 2000) * 100);
        event.keepPayment = pick(0, 3) == 0;
        request.events.push_back(event);
    }
    return request;
}

// Seeded random plans: every row keeps the invariants of an amortization table.
TEST(PlanInvariant, RandomPlansKeepEveryRowInvariant)
{
    // A fixed seed makes every run draw the same 200 plans.
    std::mt19937_64 generator(0x506C616E73ULL);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(generator); };
    int completed = 0;
    for (int i = 0; i < 200; ++i) {
        PlanRequest request = RandomLoan(generator);
        const int span = (request.years * 12 + request.months) * 28;
        const std::int64_t first = DayNumber(request.firstPayment);
        // Up to 12 events here, with whole lump sums up to 60,000, extras up to 500, and payment
        // changes always by 1 to 30 %.
        for (int n = pick(0, 12); n > 0; --n) {
            PlanEvent event;
            event.kind = static_cast<PlanEventKind>(pick(0, 3));
            event.date = DateFromDayNumber(first + pick(0, span));
            event.amount = Currency::fromWhole(pick(1, 60000));
            event.effect = pick(0, 3) == 0 ? PrepaymentEffect::LowerPayment : PrepaymentEffect::ShortenTerm;
            if (event.kind == PlanEventKind::ExtraEachPayment) {
                event.amount = Currency::fromWhole(pick(1, 500));
                if (pick(0, 1))
                    event.until = DateFromDayNumber(DayNumber(event.date) + pick(0, 3000));
            }
            if (event.kind == PlanEventKind::PaymentChange) {
                event.byPercent = true;
                event.percent = Currency::fromWhole(pick(1, 30));
            }
            event.rate = Currency::fromTicks(pick(50, 2000) * 100);
            event.keepPayment = pick(0, 4) == 0;
            request.events.push_back(event);
        }
        const PlanResult plan = ComputePlan(request);
        // Refused plans are skipped, and more than 100 of the 200 must complete.
        if (plan.outcome != PlanOutcome::Completed)
            continue;
        ++completed;
        SCOPED_TRACE("plan " + std::to_string(i));

        // The rate charged per payment, from payment 1 and from each renewal on.
        auto rateOf = [&](Currency annual) {
            return ConvertRates(annual, CompoundingTable()[static_cast<std::size_t>(request.compounding)],
                                PaymentFrequencyTable()[static_cast<std::size_t>(request.frequency)],
                                RateFactorTable()[static_cast<std::size_t>(request.rateFactor)].twoWeekPeriodsPerYear,
                                RateFactorTable()[static_cast<std::size_t>(request.rateFactor)].oneWeekPeriodsPerYear,
                                1.0)
                .ratePerPayment;
        };
        double rate = rateOf(request.annualRate);
        std::size_t nextRenewal = 0;
        // The first row's interest is checked against the principal, and the running interest
        // starts from zero.
        Currency interestSum, principalSum, previousBalance = request.principal, previousCumulative;
        for (std::size_t j = 0; j < plan.rows.size(); ++j) {
            const PlanRow& row = plan.rows[j];
            // A renewal takes effect on its own payment, so the rate switches before that row's
            // interest is checked. Several renewals on one payment leave the last one's rate.
            while (nextRenewal < plan.renewals.size() && plan.renewals[nextRenewal].paymentNumber == row.number)
                rate = rateOf(plan.renewals[nextRenewal++].rate);
            SCOPED_TRACE("row " + std::to_string(row.number));
            ASSERT_EQ(row.number, static_cast<int>(j) + 1);
            // Interest is the rate times the balance the previous row left, within one tick.
            const Currency expected = Currency::fromDouble(rate * previousBalance.toDouble());
            ASSERT_LE(std::abs((row.interest - expected).ticks()), 1) << ExactDecimal(row.interest);
            ASSERT_GE(row.balance, Currency());
            ASSERT_GE(row.extra, Currency());
            // The payment and the extra together must exactly equal the interest plus the
            // principal.
            ASSERT_EQ(row.payment + row.extra, row.interest + row.principal);
            if (j > 0) {
                ASSERT_GT(row.date, plan.rows[j - 1].date);
            }
            interestSum += row.interest;
            principalSum += row.principal;
            // The running interest may step by up to 3 ticks off the row's interest. Over j rows,
            // its distance from the exact sum may grow by one tick a row.
            ASSERT_LE(std::abs((row.cumulativeInterest - previousCumulative - row.interest).ticks()), 3);
            ASSERT_LE(std::abs((row.cumulativeInterest - interestSum).ticks()), 3 + static_cast<int>(j));
            previousBalance = row.balance;
            previousCumulative = row.cumulativeInterest;
        }
        ASSERT_FALSE(plan.rows.empty());
        const PlanRow& last = plan.rows.back();
        EXPECT_EQ(plan.totalInterest, last.cumulativeInterest);
        EXPECT_EQ(plan.totalPaid, last.cumulativeInterest + last.cumulativePrincipal);
        // A paid-off plan's last row takes exactly the balance the row before left, or the
        // principal if there is only one row, and its date is the mortgage-free date. The
        // principal paid may differ from the loan by one tick a row, plus 3.
        if (plan.paidOff) {
            // The final payment clears the balance exactly.
            EXPECT_EQ(last.balance, Currency());
            EXPECT_EQ(last.principal,
                      plan.rows.size() > 1 ? plan.rows[plan.rows.size() - 2].balance : request.principal);
            EXPECT_LE(std::abs((principalSum - request.principal).ticks()), 3 + static_cast<int>(plan.rows.size()));
            EXPECT_EQ(plan.mortgageFree, last.date);
        }
        // The calendar-year fold holds the rows' sums.
        Currency foldInterest, foldPrincipal;
        int foldPayments = 0;
        // FoldPlanByYear regroups the rows by calendar year. Its sums must equal the row sums
        // exactly, and its payment counts must add up to the rows.
        for (const PlanYearRow& year : FoldPlanByYear(plan.rows)) {
            foldInterest += year.interest;
            foldPrincipal += year.principal;
            foldPayments += year.payments;
        }
        EXPECT_EQ(foldInterest, interestSum);
        EXPECT_EQ(foldPrincipal, principalSum);
        EXPECT_EQ(foldPayments, static_cast<int>(plan.rows.size()));
        // The first failing plan ends the test, so one fault is not repeated for every later plan.
        if (::testing::Test::HasFailure())
            return;
    }
    EXPECT_GT(completed, 100);
}

// The plan and its comparison without lump sums and extras are worked side by side in one loop.
// Over seeded random plans the comparison's figures must equal the same plan with its lump sums and
// extras taken out, worked on its own; and a plan kept between calculations must not drift.
TEST(PlanExactness, ComparisonWorkedBesideThePlanEqualsThePlanWithoutPrepaymentsAlone)
{
    std::mt19937_64 generator(0x436F6D7061ULL);
    int compared = 0;
    int comparedWithRenewals = 0;
    // kept is reused across all 400 plans, so each run must overwrite everything the previous plan
    // left in it.
    PlanResult kept;
    for (int i = 0; i < 400; ++i) {
        const PlanRequest request = RandomPlanWithPrepayments(generator);
        ComputePlan(request, kept);
        const PlanResult plan = ComputePlan(request);
        if (plan.outcome != PlanOutcome::Completed)
            continue;
        SCOPED_TRACE("plan " + std::to_string(i));
        ExpectSamePlan(kept, plan);

        PlanRequest without = request;
        // Only lump sums and extras are taken out. Renewals and payment changes stay, so the
        // comparison keeps them too.
        std::erase_if(without.events, [](const PlanEvent& event) {
            return event.kind == PlanEventKind::LumpSum || event.kind == PlanEventKind::ExtraEachPayment;
        });
        const PlanResult alone = ComputePlan(without);
        // Without the prepayments, some plans never end and are refused; the plan must then show
        // no comparison at all.
        if (alone.outcome != PlanOutcome::Completed) {
            // Never ending without the prepayments: the plan has no comparison.
            EXPECT_EQ(plan.comparisonPaymentCount, 0);
            EXPECT_EQ(plan.comparisonTotalInterest, Currency());
            continue;
        }
        ++compared;
        if (!alone.renewals.empty())
            ++comparedWithRenewals;
        ASSERT_EQ(plan.comparisonPaidOff, alone.paidOff);
        ASSERT_EQ(plan.comparisonPaymentCount, alone.paymentCount);
        ASSERT_EQ(plan.comparisonTotalInterest, alone.totalInterest) << ExactDecimal(plan.comparisonTotalInterest);
        if (alone.paidOff) {
            ASSERT_EQ(plan.comparisonMortgageFree, alone.mortgageFree);
        }
        // Interest saved and payments saved are the differences from the plan worked alone without
        // prepayments.
        EXPECT_EQ(plan.interestSaved, alone.totalInterest - plan.totalInterest);
        EXPECT_EQ(plan.paymentsSaved, alone.paymentCount - plan.paymentCount);
        if (::testing::Test::HasFailure())
            return;
    }
    // More than 150 plans must reach the comparison, more than 50 of them with a renewal.
    EXPECT_GT(compared, 150);
    EXPECT_GT(comparedWithRenewals, 50);
}

// The payment loops have a baseline build and, for processors with AVX-512, a wide one: both must
// give every figure alike, over seeded random plans and a 40-year weekly plan whose extras run most
// years. (On a processor without AVX-512 both calculations take the baseline build.)
TEST(PlanExactness, BaselineAndWideLoopBuildsGiveTheSamePlans)
{
    // Turns the baseline loops on for its scope and off when the scope ends, so the wide
    // calculation and later tests run with the default choice again.
    struct BaselineOnlyWhileHere
    {
        BaselineOnlyWhileHere() { UseBaselinePlanLoops(true); }
        ~BaselineOnlyWhileHere() { UseBaselinePlanLoops(false); }
    };
    auto compare = [](const PlanRequest& request) {
        PlanResult baseline;
        {
            const BaselineOnlyWhileHere only;
            baseline = ComputePlan(request);
        }
        const PlanResult wide = ComputePlan(request);
        ExpectSamePlan(baseline, wide);
        // The notes must also match, word for word and in order.
        EXPECT_EQ(baseline.notes, wide.notes);
    };
    std::mt19937_64 generator(0x5769646555ULL);
    // The loop stops at the first failure, so one fault is not repeated for every plan.
    for (int i = 0; i < 200 && !::testing::Test::HasFailure(); ++i) {
        SCOPED_TRACE("plan " + std::to_string(i));
        compare(RandomPlanWithPrepayments(generator));
    }
    PlanRequest weekly;
    weekly.years = 40;
    weekly.frequency = PaymentFrequency::OneWeek;
    weekly.firstPayment = {2025, 1, 6};
    // A lump sum each June and an extra from February to November each year: 80 events over the 40
    // years.
    for (int year = 2025; year < 2065; ++year) {
        weekly.events.push_back(Lump({year, 6, 1}, 2000));
        weekly.events.push_back(Extra({year, 2, 1}, CivilDate{year, 11, 30}, 25));
    }
    compare(weekly);
}

// The stress runs share the plan's rate conversions: each stress case must equal the plan with
// that renewal's rate raised, worked as a plan of its own.
TEST(PlanExactness, StressCaseEqualsThePlanWithTheRenewalsRateRaised)
{
    std::mt19937_64 generator(0x5374726573ULL);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(generator); };
    int compared = 0;
    for (int i = 0; i < 60; ++i) {
        PlanRequest request;
        request.principal = Currency::fromWhole(pick(10'000, 900'000));
        request.annualRate = Currency::fromTicks(pick(100, 1500) * 100);
        request.years = pick(5, 40);
        request.compounding = static_cast<Compounding>(pick(0, 4));
        request.frequency = static_cast<PaymentFrequency>(pick(0, 5));
        request.rateFactor = static_cast<RateFactor>(pick(0, 6));
        request.firstPayment = {pick(2000, 2040), pick(1, 12), pick(1, 27)};
        // Event dates spread over years × 12 months of 28 days each, so they fall before the
        // amortization's end.
        const int span = request.years * 12 * 28;
        const std::int64_t first = DayNumber(request.firstPayment);
        // One to four renewals at 1 to 15 %, a third of them keeping the payment, and half the
        // time an extra with no end.
        for (int n = pick(1, 4); n > 0; --n)
            request.events.push_back(Renewal(DateFromDayNumber(first + pick(0, span)),
                                             Currency::fromTicks(pick(100, 1500) * 100), pick(0, 2) == 0));
        if (pick(0, 1) == 1)
            request.events.push_back(Extra(DateFromDayNumber(first + pick(0, span)), std::nullopt, pick(1, 300)));
        const PlanResult plan = ComputePlan(request);
        if (plan.outcome != PlanOutcome::Completed)
            continue;
        SCOPED_TRACE("plan " + std::to_string(i));
        for (const PlanRenewal& renewal : plan.renewals) {
            for (int points = 1; points <= 3; ++points) {
                // Stress case points - 1 is the renewal's rate raised by that many points.
                const StressCase& stress = renewal.stress[static_cast<std::size_t>(points - 1)];
                PlanRequest raised = request;
                raised.stressTest = false;
                // eventIndex is the renewal's zero-based place in events, so the copy raises that
                // same renewal's rate.
                raised.events[static_cast<std::size_t>(renewal.eventIndex)].rate += Currency::fromWhole(points);
                const PlanResult alone = ComputePlan(raised);
                ASSERT_EQ(stress.rate, raised.events[static_cast<std::size_t>(renewal.eventIndex)].rate);
                // A stress case that never ends must match a raised plan that is refused.
                if (stress.neverEnds) {
                    EXPECT_EQ(alone.outcome, PlanOutcome::Refused);
                    continue;
                }
                ASSERT_EQ(alone.outcome, PlanOutcome::Completed) << alone.message;
                ++compared;
                // The raised plan's renewal is found by the same event index. Its payment, and its
                // payoff when it ends, must equal the stress case's.
                const auto found =
                    std::find_if(alone.renewals.begin(), alone.renewals.end(),
                                 [&](const PlanRenewal& r) { return r.eventIndex == renewal.eventIndex; });
                ASSERT_NE(found, alone.renewals.end());
                EXPECT_EQ(stress.payment, found->payment);
                EXPECT_EQ(stress.paidOff, alone.paidOff);
                if (alone.paidOff) {
                    EXPECT_EQ(stress.mortgageFree, alone.mortgageFree);
                }
            }
        }
        if (::testing::Test::HasFailure())
            return;
    }
    EXPECT_GT(compared, 100);
}

TEST(PlanTexts, ResultLinesAndCells)
{
    PlanRequest request;
    request.firstPayment = {2025, 1, 1};
    request.events.push_back(Lump({2025, 1, 1}, 10000));
    request.events.push_back(Renewal({2030, 1, 1}, Currency::fromWhole(7)));
    // The default loan, with 10,000 on the first payment and a renewal at 7 % on 2030-01-01.
    const PlanResult plan = ComputePlan(request);
    ASSERT_EQ(plan.outcome, PlanOutcome::Completed);
    const auto lines = PlanResultLines(plan, "$");
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[0].caption, "Mortgage-free date");
    EXPECT_EQ(lines[2].value, "$908.70");
    EXPECT_EQ(lines.back().caption, "Payment after the renewal on 2030-01-01 at 7.00 %");
    // In the first row's cells, the date comes first, and position 2 holds the 10,000 lump sum
    // paid with that payment.
    const PlanRowTexts cells = PlanRowCells(plan.rows[0], "$");
    EXPECT_EQ(cells[0], "2025-01-01");
    EXPECT_EQ(cells[2], "$10,000.00");
    // ExactDecimal shows all four decimals, with a sign when the value is negative.
    EXPECT_EQ(ExactDecimal(Currency::fromTicks(-4)), "-0.0004");
    EXPECT_EQ(ExactDecimal(Currency::fromTicks(9086996)), "908.6996");
    // 89 months is 7 × 12 + 5.
    EXPECT_EQ(PlanMonthsText(89), "7 years 5 months");
    // The second stress cell is the renewal's own rate.
    EXPECT_EQ(PlanStressCells(plan.renewals[0], "$")[1], "7.00 %");
}

// Found from outside: the largest principal for a budget of 1,200.00 has a true payment just under
// 1,200.005; kept to four decimals it is 1,200.0050, and showing that to the cent gave $1,200.01
// where Mortgage Tables shows $1,200.00. The regular payment is shown from the unrounded amount.
TEST(PlanTexts, RegularPaymentIsRoundedOnceAsMortgageTablesShowsIt)
{
    SolveLoan loan;
    loan.annualRatePercent = Currency::fromWhole(5);
    loan.years = 25;
    loan.convention = LoanConvention{3, 0, 1}; // semi-annual, monthly, 365-day year
    // The principal solved for a budget of 1,200 becomes the planner's loan, on the same
    // semi-annual, monthly, 25-year terms.
    const SolveResult budget = SolvePrincipal(loan, Currency::fromWhole(1200));
    ASSERT_EQ(budget.outcome, SolveOutcome::Solved) << budget.message;

    PlanRequest request;
    request.principal = budget.answer;
    request.annualRate = Currency::fromWhole(5);
    request.years = 25;
    request.compounding = Compounding::Semiannual;
    request.frequency = PaymentFrequency::Monthly;
    request.firstPayment = {2027, 1, 1};
    // A renewal at the unchanged 5 % gives a second level payment, whose unrounded amount is what
    // the last result line shows.
    request.events.push_back(Renewal({2032, 1, 1}, Currency::fromWhole(5)));
    const PlanResult plan = ComputePlan(request);
    ASSERT_EQ(plan.outcome, PlanOutcome::Completed) << plan.message;
    const auto lines = PlanResultLines(plan, "$");
    EXPECT_EQ(lines[2].caption, "Regular payment");
    EXPECT_EQ(lines[2].value, "$1,200.00");
    // A renewal at the same rate keeps the same level payment, shown the same way.
    EXPECT_EQ(lines.back().value, PlanAmountText(plan.renewals[0].paymentUnrounded, "$"));
    // The solver's own payment shows as $1,200.00 through the same text function.
    EXPECT_EQ(PlanAmountText(budget.payment, "$"), "$1,200.00");
}

} // namespace
