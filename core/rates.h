#pragma once

// Payment frequencies, compounding periods, the rate factor and the conversion of an annual
// rate into the rates a schedule is built from.

#include "core/choices.h"
#include "core/currency.h"

#include <array>
#include <string>
#include <string_view>

struct SharedState;

enum class FrequencyClass {
    Monthly,
    TwoWeek,
    Weekly
};

// How the payment rate is derived from the unrounded monthly rate.
enum class PaymentScale {
    One,
    Half,
    Quarter,
    TwelveOver26,
    TwelveOver52
};

// Where a frequency takes its conversion periods per year from.
enum class ConversionSource {
    Fixed,
    TwoWeekPeriods,
    OneWeekPeriods
};

struct PaymentFrequencyRow
{
    PaymentFrequency value;
    std::string_view listText; // shown list text, leading blanks included
    std::string_view word;     // stable word
    int paymentsPerYear;
    ConversionSource conversionSource;
    double fixedConversionPeriods; // when conversionSource is Fixed
    FrequencyClass frequencyClass;
    PaymentScale scale;
    int boundPerYear;               // schedule rows per year of term
    std::string_view frequencyCode; // comparison label, e.g. "1m  "
};

struct CompoundPeriodRow
{
    Compounding value;
    std::string_view listText;
    std::string_view word;
    std::string_view caption; // Personalize caption
    int periodsPerYear;       // interest is compounded this often a year
};

struct RateFactorRow
{
    RateFactor value;
    std::string_view caption; // Personalize caption, also the stable word
    float daysInYear;
    double twoWeekPeriodsPerYear;
    double oneWeekPeriodsPerYear;
};

// The three tables, row i holding the value whose position is i.
const std::array<PaymentFrequencyRow, 6>& PaymentFrequencyTable();
const std::array<CompoundPeriodRow, 5>& CompoundingTable();
const std::array<RateFactorRow, 7>& RateFactorTable();

// The row of a value.
const PaymentFrequencyRow& RowOf(PaymentFrequency value);
const CompoundPeriodRow& RowOf(Compounding value);
const RateFactorRow& RowOf(RateFactor value);

// Copies the row of state.rateFactor of the rate-factor table into DaysInYear and the two
// periods-per-year values. A value outside the table (cast from a bad number) changes nothing.
void ApplyRateFactor(SharedState& state);

struct RateConversionResult
{
    int paymentsPerYear = 0;
    int compoundingPeriods = 0;     // compounding periods a year
    double conversionPeriods = 0.0; // periods a year the periodic rate is worked out for
    FrequencyClass frequencyClass = FrequencyClass::Monthly;
    double monthlyRate = 0.0;
    double roundedMonthlyRate = 0.0;
    double periodicRate = 0.0;
    double roundedPeriodicRate = 0.0;
    double roundedDiscountFactor = 0.0;
    double paymentRate = 0.0;
    int scheduleBound = 0;
    // The rate charged per payment: the rounded monthly rate for Monthly, else the rounded
    // periodic rate.
    double ratePerPayment = 0.0;
};

// The conversion for given rows: the two-week and one-week periods are those of the rate factor in
// force, the term is in years and may hold a part of a year. Throws ArithmeticError where the
// arithmetic fails (a conversion period of 0, an overflow).
RateConversionResult ConvertRates(Currency annualRatePercent, const CompoundPeriodRow& compound,
                                  const PaymentFrequencyRow& frequency, double twoWeekPeriodsPerYear,
                                  double oneWeekPeriodsPerYear, double termYears);
// The conversion `sameRate` (made by ConvertRates for the same rate and rows) for another term: the
// rate's conversions stay, the discount factor and the schedule's bound are worked out again.
RateConversionResult ConvertRatesForTerm(const RateConversionResult& sameRate, Currency annualRatePercent,
                                         const PaymentFrequencyRow& frequency, double termYears);

// The whole conversion for an annual rate in percent and a term in years. Throws ArithmeticError
// where the arithmetic fails (an overflow).
RateConversionResult RateConversion(Currency annualRatePercent, Compounding compounding, PaymentFrequency frequency,
                                    RateFactor rateFactor, Currency years);

// "Normal" for the Monthly class, otherwise the rate factor's days ("365.25", "365", "364", ...).
std::string DaysText(RateFactor rateFactor, FrequencyClass frequencyClass);

// A rate rounded to eight decimals exactly as the screens show it and read it back: the shown
// text is its first 15 significant digits rounded to eight decimals (a half away from zero), read
// back as the nearest double; a negative rate reads as 0. Worked in whole-number arithmetic.
double RoundRate(double rate);

// The unrounded periodic rate through "0.########".
std::string PeriodicRateText(double periodicRate);
