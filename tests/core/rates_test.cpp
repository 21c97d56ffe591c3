/*
 * Tests the rate lists and the conversion from an annual rate to monthly, periodic and discount
 * rates. Each list row gives a list text, a word, a position and its attributes, and each lookup
 * by word or index must return that row. Rate factor rows are applied to a SharedState, which sets
 * the days in the year and the two-week and one-week periods that RateConversion uses for
 * non-monthly payments. StartedState runs InitialiseRateFactor first, so every test that applies
 * or reads a factor begins from the 365-day row. RoundRate is checked bit for bit against
 * formatting to eight decimals and reading the text back.
 */
#include "core/rates.h"

#include "core/format.h"
#include "core/shared_state.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace {

// Short aliases so that each row of the case tables fits on one line.
constexpr Compounding Monthly = Compounding::Monthly;
constexpr Compounding Bimonthly = Compounding::Bimonthly;
constexpr Compounding Quarterly = Compounding::Quarterly;
constexpr Compounding Semiannual = Compounding::Semiannual;
constexpr Compounding Annual = Compounding::Annual;

constexpr PaymentFrequency MonthlyPayments = PaymentFrequency::Monthly;

// Expected list texts in table order, leading blanks included, because the padding is part of each
// text and position i must hold row i.
const char* const AllFrequencies[] = {"      Monthly", "  Semimonthly",  "      2 Weeks",
                                      "      1 Week",  " Biweekly(Acc)", "   Weekly(Acc)"};

std::string Name(PaymentFrequency frequency)
{
    return std::string(ShownText(frequency));
}

std::string Name(Compounding compounding)
{
    return std::string(ShownText(compounding));
}

// Returns a state that has been through InitialiseRateFactor, which ApplyRateFactor and
// AppliedRateFactor rely on; the first rate factor test shows that it starts at Days365.
SharedState StartedState()
{
    SharedState state;
    InitialiseRateFactor(state);
    return state;
}

// Rates are compared as text to eight decimals rather than as doubles, so a case holds only the
// digits that are shown.
std::string Eight(double rate)
{
    return FormatMask(rate, "0.########");
}

TEST(RateTables, ListTextsAndAttributes)
{
    const auto& frequencies = PaymentFrequencyTable();
    ASSERT_EQ(frequencies.size(), 6u);
    for (std::size_t i = 0; i < frequencies.size(); ++i) {
        EXPECT_EQ(frequencies[i].listText, AllFrequencies[i]);
        EXPECT_EQ(PositionOf(frequencies[i].value), static_cast<int>(i));
        EXPECT_EQ(ShownText(frequencies[i].value), AllFrequencies[i]);
    }
    // Semimonthly pays 24 times a year but is bound at 26, like the two-week rows; the bound times
    // 25 years gives the schedule bounds 300, 650 and 1300 checked in PaymentRateAndBound.
    const int payments[] = {12, 24, 26, 52, 26, 52};
    const int bounds[] = {12, 26, 26, 52, 26, 52};
    const char* const codes[] = {"1m  ", "sm  ", "2wk ", "1wk ", "b(a)", "w(a)"};
    for (std::size_t i = 0; i < frequencies.size(); ++i) {
        EXPECT_EQ(frequencies[i].paymentsPerYear, payments[i]);
        EXPECT_EQ(frequencies[i].boundPerYear, bounds[i]);
        EXPECT_EQ(frequencies[i].frequencyCode, codes[i]);
    }

    const auto& compounds = CompoundingTable();
    const Compounding texts[] = {Monthly, Bimonthly, Quarterly, Semiannual, Annual};
    const char* const captions[] = {"Monthly", "Bi-Monthly", "Quarterly", "Semi-Annual", "Annual"};
    // Compounding periods per year, in list order: monthly 12 down to annual 1.
    const int periods[] = {12, 6, 4, 2, 1};
    for (std::size_t i = 0; i < compounds.size(); ++i) {
        EXPECT_EQ(PositionOf(compounds[i].value), static_cast<int>(i));
        EXPECT_EQ(compounds[i].listText, ShownText(compounds[i].value));
        EXPECT_EQ(compounds[i].listText, Name(texts[i]));
        EXPECT_EQ(compounds[i].caption, captions[i]);
        EXPECT_EQ(compounds[i].periodsPerYear, periods[i]);
    }
}

// The stable words are the command line's names; a word reads back exactly, nothing else does.
TEST(Choices, WordsReadBackExactly)
{
    const char* const compoundingWords[] = {"monthly", "bimonthly", "quarterly", "semiannual", "annual"};
    for (std::size_t i = 0; i < AllCompoundings().size(); ++i) {
        const Compounding value = AllCompoundings()[i];
        EXPECT_EQ(PositionOf(value), static_cast<int>(i));
        EXPECT_EQ(Word(value), compoundingWords[i]);
        EXPECT_EQ(ParseCompounding(compoundingWords[i]), value);
        EXPECT_EQ(CompoundingAt(static_cast<int>(i)), value);
    }
    const char* const frequencyWords[] = {"monthly", "semimonthly", "biweekly", "weekly", "biweekly-acc", "weekly-acc"};
    for (std::size_t i = 0; i < AllPaymentFrequencies().size(); ++i) {
        const PaymentFrequency value = AllPaymentFrequencies()[i];
        EXPECT_EQ(PositionOf(value), static_cast<int>(i));
        EXPECT_EQ(Word(value), frequencyWords[i]);
        EXPECT_EQ(ParsePaymentFrequency(frequencyWords[i]), value);
        EXPECT_EQ(PaymentFrequencyAt(static_cast<int>(i)), value);
    }
    // Rate factor rows run from 365.25 days at index 0 down to 360 at index 6, and each row's word
    // is the same as its shown text.
    const char* const days[] = {"365.25", "365", "364", "363", "362", "361", "360"};
    for (std::size_t i = 0; i < AllRateFactors().size(); ++i) {
        const RateFactor value = AllRateFactors()[i];
        EXPECT_EQ(PositionOf(value), static_cast<int>(i));
        EXPECT_EQ(Word(value), days[i]);
        EXPECT_EQ(ShownText(value), days[i]);
        EXPECT_EQ(ParseRateFactor(days[i]), value);
        EXPECT_EQ(RateFactorAt(static_cast<int>(i)), value);
    }
    EXPECT_EQ(ParseTableView("annual"), TableView::AnnualTotals);
    EXPECT_EQ(ParseTableView("all"), TableView::All);
    EXPECT_EQ(ShownText(TableView::AnnualTotals), " Annual Totals");
    EXPECT_EQ(ShownText(TableView::All), " All ");
    // Every chart source word must parse back to its own source.
    for (const ChartSource source : AllChartSources())
        EXPECT_EQ(ParseChartSource(Word(source)), source);
    EXPECT_EQ(Word(ChartSource::MortgagePlanner), "planner");
    EXPECT_EQ(ShownText(ChartSource::MortgagePlanner), "Mortgage Planner");
    EXPECT_EQ(PositionOf(ChartSource::MortgagePlanner), 2);

    // Shown texts, other cases and neighbours of a word are not words.
    for (const char* text : {"      Monthly", "Monthly", "monthly ", "", "1 Week", "      1 Week", "Annual"}) {
        // Only the exact word "monthly" parses as a compounding. For payment frequency the check
        // only requires that any text which parses is "monthly".
        EXPECT_EQ(ParseCompounding(text).has_value(), std::string_view(text) == "monthly") << text;
        EXPECT_FALSE(ParsePaymentFrequency(text).has_value() && std::string_view(text) != "monthly") << text;
    }
    EXPECT_FALSE(ParsePaymentFrequency("      1 Week").has_value());
    // "365.0" is refused because words are matched as text, not compared as numbers.
    EXPECT_FALSE(ParseRateFactor("365.0").has_value());
    EXPECT_FALSE(ParseTableView("Annual").has_value());
    // Index lookups are bounded by the list sizes: 5 compoundings, 6 frequencies and 7 rate
    // factors, with negatives refused.
    EXPECT_FALSE(CompoundingAt(5).has_value());
    EXPECT_FALSE(CompoundingAt(-1).has_value());
    EXPECT_FALSE(PaymentFrequencyAt(6).has_value());
    EXPECT_FALSE(RateFactorAt(7).has_value());
}

TEST(RateFactor, RowsAndApply)
{
    SharedState state = StartedState();
    EXPECT_EQ(state.rateFactor, RateFactor::Days365);
    EXPECT_EQ(state.DaysInYear, 365.0f);
    // The stored periods equal the eight-decimal values: 365 / 14 is 26.07142857 and 365 / 7 is
    // 52.14285714, not the full quotient.
    EXPECT_EQ(state.TwoWeekPeriodsPerYear, 26.07142857);
    EXPECT_EQ(state.OneWeekPeriodsPerYear, 52.14285714);

    // Every row's periods are the days over 14 and 7, to eight decimals.
    for (std::size_t i = 0; i < RateFactorTable().size(); ++i) {
        // The enum values follow table positions, so casting i selects row i.
        state.rateFactor = static_cast<RateFactor>(i);
        ApplyRateFactor(state);
        const double days = state.DaysInYear;
        // The stored periods are rounded, so they are compared with the exact quotients only after
        // both are formatted to eight decimals.
        EXPECT_EQ(FormatMask(days / 14, "#.########"), FormatMask(state.TwoWeekPeriodsPerYear, "#.########"));
        EXPECT_EQ(FormatMask(days / 7, "#.########"), FormatMask(state.OneWeekPeriodsPerYear, "#.########"));
    }

    state.rateFactor = RateFactor::Days360;
    ApplyRateFactor(state);
    EXPECT_EQ(state.DaysInYear, 360.0f);
    // After Days360, a value of 7 or -1 leaves the state unchanged; 51.42857143 is still 360 / 7
    // from the 360-day row.
    state.rateFactor = static_cast<RateFactor>(7); // outside the table: nothing changes
    ApplyRateFactor(state);
    EXPECT_EQ(state.DaysInYear, 360.0f);
    state.rateFactor = static_cast<RateFactor>(-1);
    ApplyRateFactor(state);
    EXPECT_EQ(state.OneWeekPeriodsPerYear, 51.42857143);
}

// One expected conversion. A null roundedPeriodic means the periodic rate is not checked for that
// row.
struct ConversionCase
{
    Compounding compound;
    PaymentFrequency frequency;
    int years;
    const char* roundedMonthly;
    const char* roundedPeriodic;
    const char* discount;
};

TEST(RateConversion, KnownRatesForEachCompoundingAndFrequency)
{
    // All cases use 10 % over 25 years with 365 days. For monthly compounding the monthly rate is
    // 0.10 / 12 = 0.00833333. The semiannual rows show that the monthly rate and the discount
    // factor do not change with the payment frequency.
    const ConversionCase cases[] = {
        {Monthly, PaymentFrequency::Monthly, 25, "0.00833333", "0.00833333", "0.08293995"},
        {Annual, PaymentFrequency::Monthly, 25, "0.00797414", "0.00797414", "0.09229595"},
        {Bimonthly, PaymentFrequency::Monthly, 25, "0.00829889", "0.00829889", "0.08379408"},
        {Semiannual, PaymentFrequency::Monthly, 25, "0.00816484", "0.00816484", "0.08720392"},
        {Semiannual, PaymentFrequency::Semimonthly, 25, "0.00816484", nullptr, "0.08720392"},
        {Semiannual, PaymentFrequency::TwoWeeks, 25, "0.00816484", nullptr, "0.08720392"},
        {Semiannual, PaymentFrequency::OneWeek, 25, "0.00816484", nullptr, "0.08720392"},
        {Semiannual, PaymentFrequency::BiweeklyAccelerated, 25, "0.00816484", nullptr, "0.08720392"},
        {Semiannual, PaymentFrequency::WeeklyAccelerated, 25, "0.00816484", nullptr, "0.08720392"},
    };
    for (const ConversionCase& c : cases) {
        // The annual rate and the term are both passed as Currency, here 10 (percent) and the
        // case's years.
        const RateConversionResult r = RateConversion(Currency::fromWhole(10), c.compound, c.frequency,
                                                      RateFactor::Days365, Currency::fromWhole(c.years));
        EXPECT_EQ(Eight(r.roundedMonthlyRate), c.roundedMonthly) << Name(c.compound) << Name(c.frequency);
        if (c.roundedPeriodic) {
            EXPECT_EQ(Eight(r.roundedPeriodicRate), c.roundedPeriodic) << Name(c.compound) << Name(c.frequency);
        }
        EXPECT_EQ(Eight(r.roundedDiscountFactor), c.discount) << Name(c.compound) << Name(c.frequency);
        // PeriodicRateText of the unrounded rate must match the eight-decimal text of the rounded
        // one.
        EXPECT_EQ(PeriodicRateText(r.periodicRate), Eight(r.roundedPeriodicRate));
    }
}

TEST(RateConversion, ConversionPeriodsFollowTheRateFactor)
{
    struct Case
    {
        int factorIndex;
        PaymentFrequency frequency;
        double periods;
    };
    // Factor index 2 is 364 days, and 364 / 14 gives exactly 26 periods; index 1 (365) gives
    // 26.07142857; index 6 (360) gives 360 / 7 = 51.42857143; index 0 (365.25) gives 52.17857143.
    // Monthly and semimonthly payments stay at 12 and 24 under any factor.
    const Case cases[] = {
        {2, PaymentFrequency::TwoWeeks, 26.0},
        {1, PaymentFrequency::TwoWeeks, 26.07142857},
        {1, PaymentFrequency::BiweeklyAccelerated, 26.07142857},
        {6, PaymentFrequency::WeeklyAccelerated, 51.42857143},
        {6, PaymentFrequency::OneWeek, 51.42857143},
        {0, PaymentFrequency::OneWeek, 52.17857143},
        {6, PaymentFrequency::Monthly, 12.0},
        {6, PaymentFrequency::Semimonthly, 24.0},
    };
    for (const Case& c : cases) {
        SharedState state = StartedState();
        state.rateFactor = static_cast<RateFactor>(c.factorIndex);
        ApplyRateFactor(state);
        const RateConversionResult r = RateConversion(Currency::fromWhole(10), Semiannual, c.frequency,
                                                      AppliedRateFactor(state), Currency::fromWhole(25));
        EXPECT_EQ(r.conversionPeriods, c.periods) << Name(c.frequency);
        // periodic = base^(C/b) - 1 with base = 1.05 as a single
        EXPECT_DOUBLE_EQ(r.periodicRate, std::pow(static_cast<double>(1.05f), 2.0 / c.periods) - 1)
            << Name(c.frequency);
    }

    // Monthly payments ignore the rate factor entirely.
    const auto a = RateConversion(Currency::fromWhole(10), Quarterly, MonthlyPayments, RateFactor::Days365,
                                  Currency::fromWhole(25));
    const auto b = RateConversion(Currency::fromWhole(10), Quarterly, MonthlyPayments, RateFactor::Days360,
                                  Currency::fromWhole(25));
    // With monthly payments, the periodic rate is identical under 365 and 360 days.
    EXPECT_EQ(a.periodicRate, b.periodicRate);
    // The monthly frequency class shows "Normal" instead of a day count.
    EXPECT_EQ(DaysText(RateFactor::Days360, b.frequencyClass), "Normal");
}

TEST(RateConversion, PaymentRateAndBound)
{
    struct Case
    {
        PaymentFrequency frequency;
        double scale;
        int bound;
        FrequencyClass cls;
    };
    // The payment rate is the monthly rate times 12 over the payments per year (0.5 for 24, 12/26,
    // 12/52), and 0.5 and 0.25 for the accelerated rows. The bound is 25 years times the row's
    // bound per year.
    const Case cases[] = {
        {PaymentFrequency::Monthly, 1.0, 300, FrequencyClass::Monthly},
        {PaymentFrequency::Semimonthly, 0.5, 650, FrequencyClass::TwoWeek},
        {PaymentFrequency::TwoWeeks, 12.0 / 26, 650, FrequencyClass::TwoWeek},
        {PaymentFrequency::OneWeek, 12.0 / 52, 1300, FrequencyClass::Weekly},
        {PaymentFrequency::BiweeklyAccelerated, 0.5, 650, FrequencyClass::TwoWeek},
        {PaymentFrequency::WeeklyAccelerated, 0.25, 1300, FrequencyClass::Weekly},
    };
    for (const Case& c : cases) {
        const auto r =
            RateConversion(Currency::fromWhole(10), Monthly, c.frequency, RateFactor::Days365, Currency::fromWhole(25));
        EXPECT_NEAR(r.paymentRate, r.monthlyRate * c.scale, 1e-18) << Name(c.frequency);
        EXPECT_EQ(r.scheduleBound, c.bound) << Name(c.frequency);
        EXPECT_EQ(r.frequencyClass, c.cls) << Name(c.frequency);
        EXPECT_EQ(RowOf(c.frequency).paymentsPerYear, r.paymentsPerYear);
        // The rate per payment is the rounded monthly rate for the monthly class and the rounded
        // periodic rate for every other class.
        EXPECT_EQ(r.ratePerPayment, c.cls == FrequencyClass::Monthly ? r.roundedMonthlyRate : r.roundedPeriodicRate);
    }
}

TEST(RateConversion, QuarterlyCompoundsFourTimesAYear)
{
    const auto r = RateConversion(Currency::fromWhole(10), Quarterly, MonthlyPayments, RateFactor::Days365,
                                  Currency::fromWhole(25));
    // Quarterly compounding uses 4 periods, so the base is 1 + 0.10 / 4.
    EXPECT_EQ(r.compoundingPeriods, 4);
    // 1.025 as a single is 1.02499998, hence 0.00826483 rather than the 0.00826484 of an exact base.
    EXPECT_EQ(Eight(r.roundedMonthlyRate), "0.00826483");
    EXPECT_EQ(Eight(r.roundedDiscountFactor), "0.08464757");
}

// A value outside a list (only a cast makes one) is refused like a table index out of range.
TEST(RateConversion, ValueOutsideTheListIsAnArithmeticError)
{
    // Frequency 6, compounding -1 and rate factor 7 each lie one step outside their lists.
    EXPECT_THROW(RateConversion(Currency::fromWhole(10), Monthly, static_cast<PaymentFrequency>(6), RateFactor::Days365,
                                Currency::fromWhole(25)),
                 ArithmeticError);
    EXPECT_THROW(RateConversion(Currency::fromWhole(10), static_cast<Compounding>(-1), PaymentFrequency::OneWeek,
                                RateFactor::Days365, Currency::fromWhole(25)),
                 ArithmeticError);
    EXPECT_THROW(RateConversion(Currency::fromWhole(10), Monthly, PaymentFrequency::OneWeek, static_cast<RateFactor>(7),
                                Currency::fromWhole(25)),
                 ArithmeticError);
}

TEST(RateConversion, ZeroRateOrTermGivesADiscountOfOne)
{
    // A zero rate or a zero term gives a discount factor of exactly 1.0, because the base raised
    // to any power is 1 or the exponent is 0.
    EXPECT_EQ(RateConversion(Currency(), Monthly, MonthlyPayments, RateFactor::Days365, Currency::fromWhole(25))
                  .roundedDiscountFactor,
              1.0);
    EXPECT_EQ(RateConversion(Currency::fromWhole(10), Monthly, MonthlyPayments, RateFactor::Days365, Currency())
                  .roundedDiscountFactor,
              1.0);
}

TEST(DaysText, EveryRow)
{
    const char* const expected[] = {"365.25", "365", "364", "363", "362", "361", "360"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(RateFactorTable()[static_cast<std::size_t>(i)].caption, expected[i]);
    SharedState state = StartedState();
    // Each row is applied, then read back through AppliedRateFactor, so the position and the days
    // text come from the applied state.
    for (int i = 0; i < 7; ++i) {
        state.rateFactor = static_cast<RateFactor>(i);
        ApplyRateFactor(state);
        const RateFactor applied = AppliedRateFactor(state);
        EXPECT_EQ(PositionOf(applied), i);
        EXPECT_EQ(DaysText(applied, FrequencyClass::TwoWeek), expected[i]);
        EXPECT_EQ(DaysText(applied, FrequencyClass::Weekly), expected[i]);
        EXPECT_EQ(DaysText(applied, FrequencyClass::Monthly), "Normal");
        // The days text is the days in the year through "###.##" for 365.25, "###" otherwise.
        EXPECT_EQ(DaysText(applied, FrequencyClass::Weekly),
                  FormatMask(state.DaysInYear, state.DaysInYear == 365.25f ? "###.##" : "###"));
    }
}

TEST(PeriodicRateText, LeadingZero)
{
    EXPECT_EQ(PeriodicRateText(0.008333333333), "0.00833333");
    // A zero rate keeps the leading zero and the point but shows no decimal digits.
    EXPECT_EQ(PeriodicRateText(0.0), "0.");
}

// RoundRate works in whole numbers; the screens' route is the text itself. Both must give the
// same double for every rate: the rates the conversion produces, random rates over every
// magnitude, and rates next to the halves where the eighth decimal or the fifteenth significant
// digit rounds one way or the other.
double RoundRateThroughText(double rate)
{
    // Formats to at most eight decimals, then reads the leading number of that text back as a
    // double.
    return ReadLeadingNumber(FormatMask(rate, "#.########"));
}

void ExpectSameAsText(double rate)
{
    const double expected = RoundRateThroughText(rate);
    const double got = RoundRate(rate);
    // Bit patterns are compared so that -0.0 and 0.0 count as different, which == would treat as
    // equal.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(expected))
        << std::hexfloat << rate << " gives " << got << ", the text gives " << expected;
}

TEST(RoundRate, SameAsTheTextRoute)
{
    std::mt19937_64 generator(20240611); // fixed generator start: the same cases on every run
    // Every magnitude the rates take and beyond, both signs, zeros.
    for (const double special :
         {0.0, -0.0, 1e-300, 5e-9, 4.999999999999995e-9, 4.99999999999999e-9, 1e-10, 9.99999999999999e-11, 0.5, 1.0,
          0.999999995, 0.9999999949999999, 999999.999999995, 1e6, 123456789.123456789, -0.5, -1e-9, 1e300})
        ExpectSameAsText(special);
    std::uniform_real_distribution<double> exponent(-12.0, 7.0);
    for (int i = 0; i < 200000; ++i) {
        // A uniform exponent from -12 to 7 spreads the rates evenly over magnitudes from 1e-12 to
        // 1e7, and each rate is tried with both signs.
        const double rate = std::pow(10.0, exponent(generator));
        ExpectSameAsText(rate);
        ExpectSameAsText(-rate);
    }
    // Next to a half in the eighth decimal: (n + 0.5) / 10^8 and its neighbouring doubles.
    std::uniform_int_distribution<std::int64_t> eighths(0, 200000000);
    for (int i = 0; i < 50000; ++i) {
        // n runs from 0 to 2e8, so the rates reach 2.0. Stepping 4 doubles toward zero and then
        // testing 9 in a row covers 4 below the nearest double to the half, that double, and 4
        // above it.
        double rate = (static_cast<double>(eighths(generator)) + 0.5) / 1e8;
        for (int step = 0; step < 4; ++step)
            rate = std::nextafter(rate, 0.0);
        for (int step = 0; step < 9; ++step, rate = std::nextafter(rate, 1.0))
            ExpectSameAsText(rate);
    }
    // Next to a half in the fifteenth significant digit (d.ddddddddddddddd5 x 10^e).
    std::uniform_int_distribution<std::int64_t> digits(100000000000000, 999999999999999);
    std::uniform_int_distribution<int> power(-11, 5);
    for (int i = 0; i < 50000; ++i) {
        // Fifteen digits plus a half, scaled by 10^(power - 14). For example, 123456789012345 with
        // power 0 gives 1.234567890123455. Testing steps back 3 doubles and then checks 7 in a
        // row.
        double rate = (static_cast<double>(digits(generator)) + 0.5) * std::pow(10.0, power(generator) - 14);
        for (int step = 0; step < 3; ++step)
            rate = std::nextafter(rate, 0.0);
        for (int step = 0; step < 7; ++step, rate = std::nextafter(rate, 1e300))
            ExpectSameAsText(rate);
    }
    // Short binary fractions, whose decimal digits end exactly on a half (2^-22 is
    // 2.384185791015625e-07: a tie in the fifteenth digit, which goes to the even neighbour).
    for (int p = 1; p <= 60; ++p)
        for (int m = 1; m < 4096; m += 2)
            ExpectSameAsText(std::ldexp(m, -p));
    // The rates the conversion rounds, for every list row and annual rates 0.01 % to 100 %.
    for (int index = 0; index < 7; ++index) {
        SharedState state = StartedState();
        state.rateFactor = static_cast<RateFactor>(index);
        ApplyRateFactor(state);
        for (const CompoundPeriodRow& compound : CompoundingTable())
            for (const PaymentFrequencyRow& frequency : PaymentFrequencyTable())
                for (int hundredths = 1; hundredths <= 10000; hundredths += 7)
                    for (const int years : {1, 25, 40}) {
                        // Rebuilds the conversion's inputs: the annual rate and the per-period
                        // rate are each taken through float, so the doubles tested are the ones
                        // RoundRate receives.
                        const double r = static_cast<float>(hundredths / 10000.0) / compound.periodsPerYear;
                        const double base = 1.0 + static_cast<float>(r);
                        const PaymentFrequencyRow* row = &frequency;
                        // The conversion periods come from the row's source: a fixed count, or the
                        // state's two-week or one-week periods for the current rate factor.
                        const double b = row->conversionSource == ConversionSource::Fixed ? row->fixedConversionPeriods
                                         : row->conversionSource == ConversionSource::TwoWeekPeriods
                                             ? state.TwoWeekPeriodsPerYear
                                             : state.OneWeekPeriodsPerYear;
                        // Tests the periodic rate, the discount factor over the term, and the
                        // monthly rate taken through float.
                        ExpectSameAsText(std::pow(base, compound.periodsPerYear / b) - 1.0);
                        ExpectSameAsText(1.0 / std::pow(base, compound.periodsPerYear * years));
                        ExpectSameAsText(static_cast<float>(std::pow(base, compound.periodsPerYear / 12.0) - 1.0));
                    }
    }
    // The NaN and infinity checks run only when every comparison above has passed.
    if (HasFailure())
        return;
    // Not a number, like the text route, is an arithmetic failure.
    EXPECT_THROW(RoundRate(std::nan("")), ArithmeticError);
    EXPECT_THROW(RoundRate(std::numeric_limits<double>::infinity()), ArithmeticError);
}

} // namespace
