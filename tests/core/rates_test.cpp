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

const char* const Monthly = "      Monthly";
const char* const Bimonthly = "    Bimonthly";
const char* const Quarterly = "    Quarterly";
const char* const Semiannual = "   Semiannual";
const char* const Annual = "       Annual";

const char* const AllFrequencies[] = {"      Monthly", "  Semimonthly",  "      2 Weeks",
                                      "      1 Week",  " Biweekly(Acc)", "   Weekly(Acc)"};

SharedState StartedState()
{
    SharedState state;
    InitialiseRateFactor(state);
    return state;
}

std::string Eight(double rate)
{
    return FormatMask(rate, "0.########");
}

TEST(RateTables, ListTextsAndAttributes)
{
    const auto& frequencies = PaymentFrequency();
    ASSERT_EQ(frequencies.size(), 6u);
    for (std::size_t i = 0; i < frequencies.size(); ++i)
        EXPECT_EQ(frequencies[i].listText, AllFrequencies[i]);
    const int payments[] = {12, 24, 26, 52, 26, 52};
    const int bounds[] = {12, 26, 26, 52, 26, 52};
    const char* const codes[] = {"1m  ", "sm  ", "2wk ", "1wk ", "b(a)", "w(a)"};
    for (std::size_t i = 0; i < frequencies.size(); ++i) {
        EXPECT_EQ(frequencies[i].paymentsPerYear, payments[i]);
        EXPECT_EQ(frequencies[i].boundPerYear, bounds[i]);
        EXPECT_EQ(frequencies[i].frequencyCode, codes[i]);
    }

    const auto& compounds = CompoundPeriod();
    const char* const texts[] = {Monthly, Bimonthly, Quarterly, Semiannual, Annual};
    const char* const captions[] = {"Monthly", "Bi-Monthly", "Quarterly", "Semi-Annual", "Annual"};
    const int periods[] = {12, 6, 4, 2, 1};
    for (std::size_t i = 0; i < compounds.size(); ++i) {
        EXPECT_EQ(compounds[i].index, static_cast<int>(i));
        EXPECT_EQ(compounds[i].listText, texts[i]);
        EXPECT_EQ(compounds[i].caption, captions[i]);
        EXPECT_EQ(compounds[i].periodsPerYear, periods[i]);
    }
}

TEST(RateTables, LookupIsExact)
{
    EXPECT_NE(FindPaymentFrequency("      1 Week"), nullptr);
    EXPECT_EQ(FindPaymentFrequency("1 Week"), nullptr);
    EXPECT_EQ(FindPaymentFrequency("      1 Week "), nullptr);
    EXPECT_EQ(FindPaymentFrequency("      monthly"), nullptr);
    EXPECT_NE(FindCompoundPeriod("       Annual"), nullptr);
    EXPECT_EQ(FindCompoundPeriod("Annual"), nullptr);
}

TEST(RateFactor, RowsAndApply)
{
    SharedState state = StartedState();
    EXPECT_EQ(state.RateFactorIndex, 1);
    EXPECT_EQ(state.DaysInYear, 365.0f);
    EXPECT_EQ(state.TwoWeekPeriodsPerYear, 26.07142857);
    EXPECT_EQ(state.OneWeekPeriodsPerYear, 52.14285714);

    // Every row's periods are the days over 14 and 7, to eight decimals.
    for (std::size_t i = 0; i < RateFactor().size(); ++i) {
        state.RateFactorIndex = static_cast<int>(i);
        ApplyRateFactor(state);
        const double days = state.DaysInYear;
        EXPECT_EQ(FormatMask(days / 14, "#.########"), FormatMask(state.TwoWeekPeriodsPerYear, "#.########"));
        EXPECT_EQ(FormatMask(days / 7, "#.########"), FormatMask(state.OneWeekPeriodsPerYear, "#.########"));
    }

    state.RateFactorIndex = 6;
    ApplyRateFactor(state);
    EXPECT_EQ(state.DaysInYear, 360.0f);
    state.RateFactorIndex = 7; // outside the table: nothing changes
    ApplyRateFactor(state);
    EXPECT_EQ(state.DaysInYear, 360.0f);
    state.RateFactorIndex = -1;
    ApplyRateFactor(state);
    EXPECT_EQ(state.OneWeekPeriodsPerYear, 51.42857143);
}

struct ConversionCase
{
    const char* compound;
    const char* frequency;
    int years;
    const char* roundedMonthly;
    const char* roundedPeriodic;
    const char* discount;
};

TEST(RateConversion, KnownRatesForEachCompoundingAndFrequency)
{
    const ConversionCase cases[] = {
        {Monthly, "      Monthly", 25, "0.00833333", "0.00833333", "0.08293995"},
        {Annual, "      Monthly", 25, "0.00797414", "0.00797414", "0.09229595"},
        {Bimonthly, "      Monthly", 25, "0.00829889", "0.00829889", "0.08379408"},
        {Semiannual, "      Monthly", 25, "0.00816484", "0.00816484", "0.08720392"},
        {Semiannual, "  Semimonthly", 25, "0.00816484", nullptr, "0.08720392"},
        {Semiannual, "      2 Weeks", 25, "0.00816484", nullptr, "0.08720392"},
        {Semiannual, "      1 Week", 25, "0.00816484", nullptr, "0.08720392"},
        {Semiannual, " Biweekly(Acc)", 25, "0.00816484", nullptr, "0.08720392"},
        {Semiannual, "   Weekly(Acc)", 25, "0.00816484", nullptr, "0.08720392"},
    };
    for (const ConversionCase& c : cases) {
        SharedState state = StartedState();
        const RateConversionResult r =
            RateConversion(state, Currency::fromWhole(10), c.compound, c.frequency, Currency::fromWhole(c.years));
        EXPECT_EQ(Eight(r.roundedMonthlyRate), c.roundedMonthly) << c.compound << c.frequency;
        if (c.roundedPeriodic) {
            EXPECT_EQ(Eight(r.roundedPeriodicRate), c.roundedPeriodic) << c.compound << c.frequency;
        }
        EXPECT_EQ(Eight(r.roundedDiscountFactor), c.discount) << c.compound << c.frequency;
        EXPECT_EQ(PeriodicRateText(r.periodicRate), Eight(r.roundedPeriodicRate));
    }
}

TEST(RateConversion, ConversionPeriodsFollowTheRateFactor)
{
    struct Case
    {
        int factorIndex;
        const char* frequency;
        double periods;
    };
    const Case cases[] = {
        {2, "      2 Weeks", 26.0},         {1, "      2 Weeks", 26.07142857}, {1, " Biweekly(Acc)", 26.07142857},
        {6, "   Weekly(Acc)", 51.42857143}, {6, "      1 Week", 51.42857143},  {0, "      1 Week", 52.17857143},
        {6, "      Monthly", 12.0},         {6, "  Semimonthly", 24.0},
    };
    for (const Case& c : cases) {
        SharedState state = StartedState();
        state.RateFactorIndex = c.factorIndex;
        ApplyRateFactor(state);
        const RateConversionResult r =
            RateConversion(state, Currency::fromWhole(10), Semiannual, c.frequency, Currency::fromWhole(25));
        EXPECT_EQ(r.conversionPeriods, c.periods) << c.frequency;
        // periodic = base^(C/b) - 1 with base = 1.05 as a single
        EXPECT_DOUBLE_EQ(r.periodicRate, std::pow(static_cast<double>(1.05f), 2.0 / c.periods) - 1) << c.frequency;
    }

    // Monthly payments ignore the rate factor entirely.
    SharedState normal = StartedState();
    SharedState short360 = StartedState();
    short360.RateFactorIndex = 6;
    ApplyRateFactor(short360);
    const auto a = RateConversion(normal, Currency::fromWhole(10), Quarterly, "      Monthly", Currency::fromWhole(25));
    const auto b =
        RateConversion(short360, Currency::fromWhole(10), Quarterly, "      Monthly", Currency::fromWhole(25));
    EXPECT_EQ(a.periodicRate, b.periodicRate);
    EXPECT_EQ(DaysText(short360, b.frequencyClass), "Normal");
}

TEST(RateConversion, PaymentRateAndBound)
{
    struct Case
    {
        const char* frequency;
        double scale;
        int bound;
        FrequencyClass cls;
    };
    const Case cases[] = {
        {"      Monthly", 1.0, 300, FrequencyClass::Monthly},
        {"  Semimonthly", 0.5, 650, FrequencyClass::TwoWeek},
        {"      2 Weeks", 12.0 / 26, 650, FrequencyClass::TwoWeek},
        {"      1 Week", 12.0 / 52, 1300, FrequencyClass::Weekly},
        {" Biweekly(Acc)", 0.5, 650, FrequencyClass::TwoWeek},
        {"   Weekly(Acc)", 0.25, 1300, FrequencyClass::Weekly},
    };
    for (const Case& c : cases) {
        SharedState state = StartedState();
        const auto r = RateConversion(state, Currency::fromWhole(10), Monthly, c.frequency, Currency::fromWhole(25));
        EXPECT_NEAR(r.paymentRate, r.monthlyRate * c.scale, 1e-18) << c.frequency;
        EXPECT_EQ(r.scheduleBound, c.bound) << c.frequency;
        EXPECT_EQ(r.frequencyClass, c.cls) << c.frequency;
        EXPECT_EQ(state.PaymentsPerYear, r.paymentsPerYear);
        EXPECT_EQ(r.ratePerPayment, c.cls == FrequencyClass::Monthly ? r.roundedMonthlyRate : r.roundedPeriodicRate);
    }
}

TEST(RateConversion, QuarterlyCompoundsFourTimesAYear)
{
    SharedState state = StartedState();
    const auto r = RateConversion(state, Currency::fromWhole(10), Quarterly, "      Monthly", Currency::fromWhole(25));
    EXPECT_EQ(r.compoundingPeriods, 4);
    // 1.025 as a single is 1.02499998, hence 0.00826483 rather than the 0.00826484 of an exact base.
    EXPECT_EQ(Eight(r.roundedMonthlyRate), "0.00826483");
    EXPECT_EQ(Eight(r.roundedDiscountFactor), "0.08464757");
}

TEST(RateConversion, UnknownListTextIsAnArithmeticError)
{
    SharedState state = StartedState();
    state.PaymentsPerYear = 24;
    EXPECT_THROW(RateConversion(state, Currency::fromWhole(10), Monthly, "Monthly", Currency::fromWhole(25)),
                 ArithmeticError);
    EXPECT_EQ(state.PaymentsPerYear, 24); // unchanged when no frequency row matches
    EXPECT_THROW(RateConversion(state, Currency::fromWhole(10), "Monthly", "      1 Week", Currency::fromWhole(25)),
                 ArithmeticError);
    EXPECT_EQ(state.PaymentsPerYear, 52); // the frequency was found and stored first
}

TEST(RateConversion, ZeroRateOrTermGivesADiscountOfOne)
{
    SharedState state = StartedState();
    EXPECT_EQ(
        RateConversion(state, Currency(), Monthly, "      Monthly", Currency::fromWhole(25)).roundedDiscountFactor,
        1.0);
    EXPECT_EQ(
        RateConversion(state, Currency::fromWhole(10), Monthly, "      Monthly", Currency()).roundedDiscountFactor,
        1.0);
}

TEST(DaysText, EveryRow)
{
    const char* const expected[] = {"365.25", "365", "364", "363", "362", "361", "360"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(RateFactor()[static_cast<std::size_t>(i)].caption, expected[i]);
    SharedState state = StartedState();
    for (int i = 0; i < 7; ++i) {
        state.RateFactorIndex = i;
        ApplyRateFactor(state);
        EXPECT_EQ(DaysText(state, FrequencyClass::TwoWeek), expected[i]);
        EXPECT_EQ(DaysText(state, FrequencyClass::Weekly), expected[i]);
        EXPECT_EQ(DaysText(state, FrequencyClass::Monthly), "Normal");
    }
}

TEST(PeriodicRateText, LeadingZero)
{
    EXPECT_EQ(PeriodicRateText(0.008333333333), "0.00833333");
    EXPECT_EQ(PeriodicRateText(0.0), "0.");
}

// RoundRate works in whole numbers; the screens' route is the text itself. Both must give the
// same double for every rate: the rates the conversion produces, random rates over every
// magnitude, and rates next to the halves where the eighth decimal or the fifteenth significant
// digit rounds one way or the other.
double RoundRateThroughText(double rate)
{
    return ReadLeadingNumber(FormatMask(rate, "#.########"));
}

void ExpectSameAsText(double rate)
{
    const double expected = RoundRateThroughText(rate);
    const double got = RoundRate(rate);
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
        const double rate = std::pow(10.0, exponent(generator));
        ExpectSameAsText(rate);
        ExpectSameAsText(-rate);
    }
    // Next to a half in the eighth decimal: (n + 0.5) / 10^8 and its neighbouring doubles.
    std::uniform_int_distribution<std::int64_t> eighths(0, 200000000);
    for (int i = 0; i < 50000; ++i) {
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
        state.RateFactorIndex = index;
        ApplyRateFactor(state);
        for (const CompoundPeriodRow& compound : CompoundPeriod())
            for (const char* frequency : AllFrequencies)
                for (int hundredths = 1; hundredths <= 10000; hundredths += 7)
                    for (const int years : {1, 25, 40}) {
                        const double r = static_cast<float>(hundredths / 10000.0) / compound.periodsPerYear;
                        const double base = 1.0 + static_cast<float>(r);
                        const PaymentFrequencyRow* row = FindPaymentFrequency(frequency);
                        const double b = row->conversionSource == ConversionSource::Fixed ? row->fixedConversionPeriods
                                         : row->conversionSource == ConversionSource::TwoWeekPeriods
                                             ? state.TwoWeekPeriodsPerYear
                                             : state.OneWeekPeriodsPerYear;
                        ExpectSameAsText(std::pow(base, compound.periodsPerYear / b) - 1.0);
                        ExpectSameAsText(1.0 / std::pow(base, compound.periodsPerYear * years));
                        ExpectSameAsText(static_cast<float>(std::pow(base, compound.periodsPerYear / 12.0) - 1.0));
                    }
    }
    if (HasFailure())
        return;
    // Not a number, like the text route, is an arithmetic failure.
    EXPECT_THROW(RoundRate(std::nan("")), ArithmeticError);
    EXPECT_THROW(RoundRate(std::numeric_limits<double>::infinity()), ArithmeticError);
}

} // namespace
