#pragma once

// The amortization schedule behind the Mortgage Tables screen's Calculate.

#include "core/choices.h"
#include "core/currency.h"
#include "core/rates.h"
#include "core/shared_state.h"

#include <optional>
#include <string>

enum class ScheduleOutcome {
    Completed,
    TermLimit,        // "Wrong entry, 40 Years limit." titled with the screen's caption
    ArithmeticFailure // "Wrong entry, try again" titled "Help"
};

// How far a calculation got: a caller shows the fields whose values became available before a
// failure, so the user sees every value that was worked out before it stopped.
enum class ScheduleStage {
    None,
    RatesKnown,
    PaymentKnown,
    LoopDone,
    Finished
};

// A Mortgage Tables calculation as named entries.
struct TableRequest
{
    Currency principal;
    Currency annualRate; // in percent: 10 means 10 %
    Currency years;      // amortization period in whole years
    Compounding compounding = Compounding::Monthly;
    PaymentFrequency frequency = PaymentFrequency::Monthly;
    RateFactor rateFactor = RateFactor::Days365;
    TableView view = TableView::AnnualTotals;
    // Extra principal by year; listed under the table when accepted with a count above 0.
    AdditionalPayments additionalPayments;
};

// The amortization table: columns 1 row number (payment, or year after the annual fold),
// 2 interest, 3 principal, 4 balance, 5 cumulative interest, 6 cumulative principal; rows
// 1..lastRow. Row 0 reads as all zeros, the row before payment 1.
using ScheduleTable = Table<Currency, 6, ScheduleRows>;

struct ScheduleResult
{
    ScheduleOutcome outcome = ScheduleOutcome::Completed;
    ScheduleStage stage = ScheduleStage::None;

    FrequencyClass frequencyClass = FrequencyClass::Monthly;
    int paymentsPerYear = 0; // schedule rows per year: 12, 24, 26 or 52
    std::string daysText;
    double periodicRate = 0.0;
    double payment = 0.0;
    int lastRow = 0; // the last payment row stored
    float yearsToFinalPayment = 0.0f;
    int appliedAdditionalCount = 0;
    int appliedYears[46] = {};  // appliedYears[y] != 0 when year y's payment was applied
    double interestTotal = 0.0; // interest of the stored payments, summed unrounded
    Currency totalPaid;
    double baselineTotal = 0.0;
    Currency interestSavings;
};

// The regular payment that retires `principal` over the term the rates were converted for:
// principal x payment rate / (1 - rounded discount factor). Throws ArithmeticError when the
// discount factor is 1 (a rate or a term of 0) or the result overflows.
double LevelPayment(double principal, const RateConversionResult& rates);

// At the first payment of a year the year's additional payment joins the principal part of that
// payment: the principal part, rounded to four decimals, plus the amount, provided the amount is
// below the balance (as Currency) less the principal part of the previous stored payment. An
// amount of 0 so only rounds the principal part. Returns false, and leaves the principal part as
// it is, when the amount is not below that limit.
inline bool JoinYearStartPayment(double& principalPart, Currency amount, double balance, Currency previousPrincipal)
{
    if (!(amount < Currency::fromDouble(balance) - previousPrincipal))
        return false;
    principalPart = (Currency::fromDouble(principalPart) + amount).toDouble();
    return true;
}

// The stored amounts of one payment row.
struct ScheduleRowAmounts
{
    Currency interest;
    Currency principal;
    Currency balance;
    Currency cumulativeInterest;
    Currency cumulativePrincipal;
};

// The final payment retires exactly the balance that was left before it (`balanceBefore`, the
// principal itself before payment 1): its principal becomes that balance, its cumulative
// interest the previous row's plus its own interest, its cumulative principal takes the overshoot
// (the row's small or negative balance) and its balance becomes 0. Currency arithmetic.
void AdjustFinalPayment(ScheduleRowAmounts& last, Currency balanceBefore, Currency cumulativeInterestBefore);

// Builds the table of `request` into `table` (rows 1..lastRow, folded into years in the Annual
// Totals view). Never throws: failures come back as the outcome, with what was produced before
// them.
ScheduleResult ComputeSchedule(const TableRequest& request, ScheduleTable& table);

// What the searches that work a loan backwards change in a calculation: they try a payment, or
// need only the first payments, and calculate forward with the same schedule.
struct ScheduleOverrides
{
    std::optional<double> payment; // paid with every payment instead of LevelPayment's amount
    int stopAfter = 0;             // the payment loop ends after this many payments; 0: the schedule bound
};

// The same calculation with the overrides; ScheduleResult::payment is the payment paid.
ScheduleResult ComputeSchedule(const TableRequest& request, ScheduleTable& table, const ScheduleOverrides& overrides);
