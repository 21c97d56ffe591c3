#include "core/rates.h"

#include "core/format.h"
#include "core/shared_state.h"

#include <cmath>

namespace {

constexpr std::array<PaymentFrequencyRow, 6> PaymentFrequencyRows{{
    {"      Monthly", 12, ConversionSource::Fixed, 12.0, FrequencyClass::Monthly, PaymentScale::One, 12, "1m  "},
    {"  Semimonthly", 24, ConversionSource::Fixed, 24.0, FrequencyClass::TwoWeek, PaymentScale::Half, 26, "sm  "},
    {"      2 Weeks", 26, ConversionSource::TwoWeekPeriods, 0.0, FrequencyClass::TwoWeek, PaymentScale::TwelveOver26, 26, "2wk "},
    {"      1 Week", 52, ConversionSource::OneWeekPeriods, 0.0, FrequencyClass::Weekly, PaymentScale::TwelveOver52, 52, "1wk "},
    {" Biweekly(Acc)", 26, ConversionSource::TwoWeekPeriods, 0.0, FrequencyClass::TwoWeek, PaymentScale::Half, 26, "b(a)"},
    {"   Weekly(Acc)", 52, ConversionSource::OneWeekPeriods, 0.0, FrequencyClass::Weekly, PaymentScale::Quarter, 52, "w(a)"},
}};

// Quarterly compounds four times a year.
constexpr std::array<CompoundPeriodRow, 5> CompoundPeriodRows{{
    {0, "      Monthly", "Monthly", 12},
    {1, "    Bimonthly", "Bi-Monthly", 6},
    {2, "    Quarterly", "Quarterly", 4},
    {3, "   Semiannual", "Semi-Annual", 2},
    {4, "       Annual", "Annual", 1},
}};

constexpr std::array<RateFactorRow, 7> RateFactorRows{{
    {"365.25", 365.25f, 26.08928571, 52.17857143},
    {"365", 365.0f, 26.07142857, 52.14285714},
    {"364", 364.0f, 26.0, 52.0},
    {"363", 363.0f, 25.92857143, 51.85714286},
    {"362", 362.0f, 25.85714286, 51.71428571},
    {"361", 361.0f, 25.78571429, 51.57142857},
    {"360", 360.0f, 25.71428571, 51.42857143},
}};

// Rounds a rate to eight decimals the way the screens show it: through "#.########" and back.
double RoundRate(double rate)
{
    return ReadLeadingNumber(FormatMask(rate, "#.########"));
}

double ConversionPeriods(const SharedState& state, const PaymentFrequencyRow& row)
{
    switch (row.conversionSource) {
    case ConversionSource::TwoWeekPeriods:
        return state.TwoWeekPeriodsPerYear;
    case ConversionSource::OneWeekPeriods:
        return state.OneWeekPeriodsPerYear;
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

const std::array<PaymentFrequencyRow, 6>& PaymentFrequency()
{
    return PaymentFrequencyRows;
}

const std::array<CompoundPeriodRow, 5>& CompoundPeriod()
{
    return CompoundPeriodRows;
}

const std::array<RateFactorRow, 7>& RateFactor()
{
    return RateFactorRows;
}

const PaymentFrequencyRow* FindPaymentFrequency(std::string_view listText)
{
    for (const PaymentFrequencyRow& row : PaymentFrequencyRows)
        if (row.listText == listText)
            return &row;
    return nullptr;
}

const CompoundPeriodRow* FindCompoundPeriod(std::string_view listText)
{
    for (const CompoundPeriodRow& row : CompoundPeriodRows)
        if (row.listText == listText)
            return &row;
    return nullptr;
}

void ApplyRateFactor(SharedState& state)
{
    if (state.RateFactorIndex < 0 || state.RateFactorIndex >= static_cast<int>(RateFactorRows.size()))
        return;
    const RateFactorRow& row = RateFactorRows[static_cast<std::size_t>(state.RateFactorIndex)];
    state.DaysInYear = row.daysInYear;
    state.TwoWeekPeriodsPerYear = row.twoWeekPeriodsPerYear;
    state.OneWeekPeriodsPerYear = row.oneWeekPeriodsPerYear;
}

RateLookup LookUpRates(SharedState& state, std::string_view compoundText, std::string_view frequencyText)
{
    RateLookup lookup;
    lookup.frequency = FindPaymentFrequency(frequencyText);
    lookup.compound = FindCompoundPeriod(compoundText);
    if (lookup.frequency)
        state.PaymentsPerYear = lookup.frequency->paymentsPerYear;
    return lookup;
}

RateConversionResult RateConversion(SharedState& state, Currency annualRatePercent,
                                    std::string_view compoundText, std::string_view frequencyText,
                                    Currency years)
{
    const RateLookup lookup = LookUpRates(state, compoundText, frequencyText);
    if (!lookup.frequency || !lookup.compound)
        throw ArithmeticError("division by zero");
    const PaymentFrequencyRow& frequency = *lookup.frequency;

    RateConversionResult result;
    result.paymentsPerYear = frequency.paymentsPerYear;
    result.compoundingPeriods = lookup.compound->periodsPerYear;
    result.conversionPeriods = ConversionPeriods(state, frequency);
    result.frequencyClass = frequency.frequencyClass;
    if (result.conversionPeriods == 0.0)
        throw ArithmeticError("division by zero");

    const int c = result.compoundingPeriods;
    const double term = years.toDouble();

    // The annual fraction and the base are single-precision values; the power is taken in
    // double precision and the monthly rate rounded back to single precision.
    const float r = static_cast<float>(annualRatePercent.toDouble() / 100);
    const float perPeriod = r / static_cast<float>(c);
    const float base = 1.0f + perPeriod;
    const float monthlyExponent = static_cast<float>(c) / 12.0f;
    const float monthly = static_cast<float>(
        Finite(std::pow(static_cast<double>(base), static_cast<double>(monthlyExponent))) - 1.0);

    result.monthlyRate = Finite(static_cast<double>(monthly));
    result.roundedMonthlyRate = RoundRate(result.monthlyRate);
    result.periodicRate = Finite(std::pow(static_cast<double>(base), static_cast<double>(c) / result.conversionPeriods) - 1.0);
    result.roundedPeriodicRate = RoundRate(result.periodicRate);
    result.roundedDiscountFactor = RoundRate(Finite(1.0 / std::pow(static_cast<double>(base), c * term)));
    result.paymentRate = ScaleRate(result.monthlyRate, frequency.scale);
    result.scheduleBound = ToInteger(frequency.boundPerYear * term);
    result.ratePerPayment = frequency.frequencyClass == FrequencyClass::Monthly ? result.roundedMonthlyRate
                                                                                 : result.roundedPeriodicRate;
    return result;
}

std::string DaysText(const SharedState& state, FrequencyClass frequencyClass)
{
    if (frequencyClass == FrequencyClass::Monthly)
        return "Normal";
    if (state.DaysInYear == 365.25f)
        return FormatMask(state.DaysInYear, "###.##");
    return FormatMask(state.DaysInYear, "###");
}

std::string PeriodicRateText(double periodicRate)
{
    return FormatMask(periodicRate, "0.########");
}
