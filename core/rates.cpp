#include "core/rates.h"

#include "core/format.h"
#include "core/shared_state.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr std::array<PaymentFrequencyRow, 6> PaymentFrequencyRows{{
    {PaymentFrequency::Monthly, "      Monthly", "monthly", 12, ConversionSource::Fixed, 12.0, FrequencyClass::Monthly,
     PaymentScale::One, 12, "1m  "},
    {PaymentFrequency::Semimonthly, "  Semimonthly", "semimonthly", 24, ConversionSource::Fixed, 24.0,
     FrequencyClass::TwoWeek, PaymentScale::Half, 26, "sm  "},
    {PaymentFrequency::TwoWeeks, "      2 Weeks", "biweekly", 26, ConversionSource::TwoWeekPeriods, 0.0,
     FrequencyClass::TwoWeek, PaymentScale::TwelveOver26, 26, "2wk "},
    {PaymentFrequency::OneWeek, "      1 Week", "weekly", 52, ConversionSource::OneWeekPeriods, 0.0,
     FrequencyClass::Weekly, PaymentScale::TwelveOver52, 52, "1wk "},
    {PaymentFrequency::BiweeklyAccelerated, " Biweekly(Acc)", "biweekly-acc", 26, ConversionSource::TwoWeekPeriods, 0.0,
     FrequencyClass::TwoWeek, PaymentScale::Half, 26, "b(a)"},
    {PaymentFrequency::WeeklyAccelerated, "   Weekly(Acc)", "weekly-acc", 52, ConversionSource::OneWeekPeriods, 0.0,
     FrequencyClass::Weekly, PaymentScale::Quarter, 52, "w(a)"},
}};

// Quarterly compounds four times a year.
constexpr std::array<CompoundPeriodRow, 5> CompoundPeriodRows{{
    {Compounding::Monthly, "      Monthly", "monthly", "Monthly", 12},
    {Compounding::Bimonthly, "    Bimonthly", "bimonthly", "Bi-Monthly", 6},
    {Compounding::Quarterly, "    Quarterly", "quarterly", "Quarterly", 4},
    {Compounding::Semiannual, "   Semiannual", "semiannual", "Semi-Annual", 2},
    {Compounding::Annual, "       Annual", "annual", "Annual", 1},
}};

constexpr std::array<RateFactorRow, 7> RateFactorRows{{
    {RateFactor::Days365_25, "365.25", 365.25f, 26.08928571, 52.17857143},
    {RateFactor::Days365, "365", 365.0f, 26.07142857, 52.14285714},
    {RateFactor::Days364, "364", 364.0f, 26.0, 52.0},
    {RateFactor::Days363, "363", 363.0f, 25.92857143, 51.85714286},
    {RateFactor::Days362, "362", 362.0f, 25.85714286, 51.71428571},
    {RateFactor::Days361, "361", 361.0f, 25.78571429, 51.57142857},
    {RateFactor::Days360, "360", 360.0f, 25.71428571, 51.42857143},
}};

// Row i of each table holds the value whose position is i.
constexpr bool RowsInPositionOrder()
{
    for (std::size_t i = 0; i < PaymentFrequencyRows.size(); ++i)
        if (static_cast<std::size_t>(PaymentFrequencyRows[i].value) != i)
            return false;
    for (std::size_t i = 0; i < CompoundPeriodRows.size(); ++i)
        if (static_cast<std::size_t>(CompoundPeriodRows[i].value) != i)
            return false;
    for (std::size_t i = 0; i < RateFactorRows.size(); ++i)
        if (static_cast<std::size_t>(RateFactorRows[i].value) != i)
            return false;
    return true;
}
static_assert(RowsInPositionOrder());

// 5^n for n = 0..25 (5^25 < 2^59).
constexpr std::array<std::uint64_t, 26> PowersOfFive = [] {
    std::array<std::uint64_t, 26> powers{};
    std::uint64_t p = 1;
    for (std::uint64_t& power : powers) {
        power = p;
        p *= 5;
    }
    return powers;
}();

constexpr std::uint64_t PowerOfTen(int n)
{
    std::uint64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// round(value * 10^s) to the nearest whole number, a half to the even neighbour, worked exactly:
// value = mantissa * 2^exponent, so value * 10^s = mantissa * 5^s * 2^(exponent + s), and
// mantissa * 5^s < 2^53 * 2^59 fits in 128 bits. `value` is positive and finite, 0 <= s <= 25.
unsigned __int128 ScaledToNearest(double value, int s)
{
    int exponent = 0;
    const double fraction = std::frexp(value, &exponent);                       // value = fraction * 2^exponent
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53)); // exact
    exponent -= 53;
    unsigned __int128 product = static_cast<unsigned __int128>(mantissa) * PowersOfFive[static_cast<std::size_t>(s)];
    const int shift = exponent + s;
    if (shift >= 0)
        return product << shift; // not reached below 1e6: there the shift is at most -9
    const int right = -shift;
    if (right >= 128)
        return 0;
    const unsigned __int128 whole = product >> right;
    const unsigned __int128 rest = product - (whole << right);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (right - 1);
    if (rest > half || (rest == half && (whole & 1) != 0))
        return whole + 1;
    return whole;
}

double RoundRateText(double rate)
{
    return ReadLeadingNumber(FormatMask(rate, "#.########"));
}

} // namespace

// The text route shows the rate with 15 significant digits (the nearest such decimal, a half to
// the even neighbour), rounds that decimal to eight places (a half away from zero) and reads it
// back (the nearest double). Worked here in whole numbers: K = the 15 significant digits as an
// integer, so the shown decimal is K / 10^s; N = K rounded to eight places; N / 10^8 is the
// result, and one correctly rounded division gives the nearest double to it.
// A minus sign stops the reading, so a negative rate (or zero) reads as 0.
double RoundRate(double rate)
{
    if (!(rate > 0.0) || !(rate < 1e6)) {
        if (rate <= 0.0)
            return 0.0;
        return RoundRateText(rate); // 1e6 and above, or not a number (which throws)
    }
    if (rate < 1e-10)
        return 0.0; // its 15 digits stay below 0.000000005
    // The decimal exponent e of the rate (10^e <= rate < 10^(e+1)), from a guess corrected below;
    // s = 14 - e puts the fifteenth significant digit in the units place.
    int e = static_cast<int>(std::floor(std::log10(rate)));
    unsigned __int128 k = 0;
    for (;;) {
        const int s = 14 - e;
        k = ScaledToNearest(rate, s);
        if (k > PowerOfTen(15)) {
            ++e; // sixteen digits: the guess was one too low
        } else if (k < PowerOfTen(14)) {
            --e; // fourteen digits: one too high
        } else {
            break;
        }
    }
    const int s = 14 - e; // 9..24 for 1e-10 <= rate < 1e6 (25 only while the guess is corrected)
    const std::uint64_t unit = PowerOfTen(s - 8);
    const auto eighths = static_cast<std::uint64_t>((k + unit / 2) / unit); // a half away from zero
    return static_cast<double>(eighths) / 1e8;
}

namespace {

double ConversionPeriods(const PaymentFrequencyRow& row, double twoWeekPeriodsPerYear, double oneWeekPeriodsPerYear)
{
    switch (row.conversionSource) {
    case ConversionSource::TwoWeekPeriods:
        return twoWeekPeriodsPerYear;
    case ConversionSource::OneWeekPeriods:
        return oneWeekPeriodsPerYear;
    case ConversionSource::Fixed:
        break;
    }
    return row.fixedConversionPeriods;
}

double ScaleRate(double monthlyRate, PaymentScale scale)
{
    switch (scale) {
    case PaymentScale::Half:
        return monthlyRate / 2;
    case PaymentScale::Quarter:
        return monthlyRate / 4;
    case PaymentScale::TwelveOver26:
        return monthlyRate * 12 / 26;
    case PaymentScale::TwelveOver52:
        return monthlyRate * 12 / 52;
    case PaymentScale::One:
        break;
    }
    return monthlyRate;
}

double Finite(double value)
{
    if (!std::isfinite(value))
        throw ArithmeticError("overflow");
    return value;
}

} // namespace

const std::array<PaymentFrequencyRow, 6>& PaymentFrequencyTable()
{
    return PaymentFrequencyRows;
}

const std::array<CompoundPeriodRow, 5>& CompoundingTable()
{
    return CompoundPeriodRows;
}

const std::array<RateFactorRow, 7>& RateFactorTable()
{
    return RateFactorRows;
}

// An enum value outside its list can only come from a cast; it is refused like a table index
// out of range.
const PaymentFrequencyRow& RowOf(PaymentFrequency value)
{
    const auto i = static_cast<std::size_t>(value);
    if (i >= PaymentFrequencyRows.size())
        throw ArithmeticError("table index out of range");
    return PaymentFrequencyRows[i];
}

const CompoundPeriodRow& RowOf(Compounding value)
{
    const auto i = static_cast<std::size_t>(value);
    if (i >= CompoundPeriodRows.size())
        throw ArithmeticError("table index out of range");
    return CompoundPeriodRows[i];
}

const RateFactorRow& RowOf(RateFactor value)
{
    const auto i = static_cast<std::size_t>(value);
    if (i >= RateFactorRows.size())
        throw ArithmeticError("table index out of range");
    return RateFactorRows[i];
}

void ApplyRateFactor(SharedState& state)
{
    const int position = PositionOf(state.rateFactor);
    if (position < 0 || position >= static_cast<int>(RateFactorRows.size()))
        return;
    const RateFactorRow& row = RateFactorRows[static_cast<std::size_t>(position)];
    state.DaysInYear = row.daysInYear;
    state.TwoWeekPeriodsPerYear = row.twoWeekPeriodsPerYear;
    state.OneWeekPeriodsPerYear = row.oneWeekPeriodsPerYear;
}

RateConversionResult RateConversion(Currency annualRatePercent, Compounding compounding,
                                    PaymentFrequency frequencyChoice, RateFactor rateFactor, Currency years)
{
    const RateFactorRow& days = RowOf(rateFactor);
    return ConvertRates(annualRatePercent, RowOf(compounding), RowOf(frequencyChoice), days.twoWeekPeriodsPerYear,
                        days.oneWeekPeriodsPerYear, years.toDouble());
}

namespace {

// The parts of a conversion that depend on the term: the discount factor over it and the bound
// of the schedule. `base` is the single-precision 1 + rate per compounding period.
void SetTerm(RateConversionResult& result, float base, const PaymentFrequencyRow& frequency, double term)
{
    const int c = result.compoundingPeriods;
    result.roundedDiscountFactor = RoundRate(Finite(1.0 / std::pow(static_cast<double>(base), c * term)));
    result.scheduleBound = ToInteger(frequency.boundPerYear * term);
}

} // namespace

RateConversionResult ConvertRates(Currency annualRatePercent, const CompoundPeriodRow& compound,
                                  const PaymentFrequencyRow& frequency, double twoWeekPeriodsPerYear,
                                  double oneWeekPeriodsPerYear, double termYears)
{
    RateConversionResult result;
    result.paymentsPerYear = frequency.paymentsPerYear;
    result.compoundingPeriods = compound.periodsPerYear;
    result.conversionPeriods = ConversionPeriods(frequency, twoWeekPeriodsPerYear, oneWeekPeriodsPerYear);
    result.frequencyClass = frequency.frequencyClass;
    if (result.conversionPeriods == 0.0)
        throw ArithmeticError("division by zero");

    const int c = result.compoundingPeriods;
    const double term = termYears;

    // The annual fraction and the base are single-precision values; the power is taken in
    // double precision and the monthly rate rounded back to single precision.
    const float r = static_cast<float>(annualRatePercent.toDouble() / 100);
    const float perPeriod = r / static_cast<float>(c);
    const float base = 1.0f + perPeriod;
    const float monthlyExponent = static_cast<float>(c) / 12.0f;
    const float monthly =
        static_cast<float>(Finite(std::pow(static_cast<double>(base), static_cast<double>(monthlyExponent))) - 1.0);

    result.monthlyRate = Finite(static_cast<double>(monthly));
    result.roundedMonthlyRate = RoundRate(result.monthlyRate);
    result.periodicRate =
        Finite(std::pow(static_cast<double>(base), static_cast<double>(c) / result.conversionPeriods) - 1.0);
    result.roundedPeriodicRate = RoundRate(result.periodicRate);
    result.paymentRate = ScaleRate(result.monthlyRate, frequency.scale);
    result.ratePerPayment =
        frequency.frequencyClass == FrequencyClass::Monthly ? result.roundedMonthlyRate : result.roundedPeriodicRate;
    SetTerm(result, base, frequency, term);
    return result;
}

RateConversionResult ConvertRatesForTerm(const RateConversionResult& sameRate, Currency annualRatePercent,
                                         const PaymentFrequencyRow& frequency, double termYears)
{
    RateConversionResult result = sameRate;
    const float r = static_cast<float>(annualRatePercent.toDouble() / 100);
    const float base = 1.0f + r / static_cast<float>(result.compoundingPeriods);
    SetTerm(result, base, frequency, termYears);
    return result;
}

std::string DaysText(RateFactor rateFactor, FrequencyClass frequencyClass)
{
    if (frequencyClass == FrequencyClass::Monthly)
        return "Normal";
    // Each rate factor's caption is its day count as the days text shows it: "###.##" for
    // 365.25, "###" for the whole numbers of days.
    return std::string(RowOf(rateFactor).caption);
}

std::string PeriodicRateText(double periodicRate)
{
    return FormatMask(periodicRate, "0.########");
}
