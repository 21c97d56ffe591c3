#include "core/schedule.h"

#include "core/format.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

double Finite(double value)
{
    if (!std::isfinite(value))
        throw ArithmeticError("overflow");
    return value;
}

double Divide(double numerator, double denominator)
{
    if (denominator == 0.0)
        throw ArithmeticError("division by zero");
    return Finite(numerator / denominator);
}

Currency ToCurrency(double value)
{
    return Currency::fromDouble(value);
}

// Baseline total minus total paid, rounded to the nearest ten-thousandth, or 0 when that is below
// 10. Worked exactly: the total paid is a whole number of ten-thousandths, so rounding the baseline
// first and taking the total away is the same rounding. A double difference would round the total
// to a double first and come out a cent off above about 9e11.
Currency InterestSavings(double baselineTotal, Currency totalPaid)
{
    // baselineTotal * Scale is exact in a long double (53 + 10 significant bits), and so is the
    // difference of two whole numbers below 2^64 in magnitude.
    const long double ticks = std::round(static_cast<long double>(Finite(baselineTotal)) * Currency::Scale);
    const long double savings = ticks - static_cast<long double>(totalPaid.ticks());
    if (savings < static_cast<long double>(10 * Currency::Scale))
        return Currency();
    if (!(savings < 0x1p63L))
        throw ArithmeticError("overflow");
    return Currency::fromTicks(static_cast<std::int64_t>(savings));
}

// The last payment retires exactly the balance that was left before it. Before payment 1 that
// balance is the principal itself.
void FinalPaymentAdjustment(ScheduleTable& table, int last, double principal)
{
    const Currency balanceBefore = last == 1 ? ToCurrency(principal) : table(4, last - 1);
    ScheduleRowAmounts row{table(2, last), table(3, last), table(4, last), table(5, last), table(6, last)};
    AdjustFinalPayment(row, balanceBefore, table(5, last - 1));
    table(3, last) = row.principal;
    table(4, last) = row.balance;
    table(5, last) = row.cumulativeInterest;
    table(6, last) = row.cumulativePrincipal;
}

// Folds payment rows 1 to `lastRow` into one row per year begun; returns the number of year
// rows. Rows after `lastRow` hold an older calculation's values (or zeros) and are never read.
// Every row up to `lastRow` is folded, even after a row whose stored balance is 0: a balance
// below half a ten-thousandth stores as 0 while the loop still makes one more payment, and the
// year totals must hold that payment as the All view does.
int AnnualFold(ScheduleTable& schedule, int lastRow, int perYear, float yearsToFinalPayment)
{
    Table<Currency, 6, YearRows> annual; // the sums start from zero
    const int years = ToInteger(static_cast<double>(yearsToFinalPayment) + 0.49);

    for (int y = 1; y <= years; ++y) {
        for (int j = (y - 1) * perYear + 1; j <= y * perYear && j <= lastRow; ++j) {
            annual(1, y) = Currency::fromWhole(y);
            annual(2, y) += schedule(2, j);
            annual(3, y) += schedule(3, j);
            annual(4, y) = schedule(4, j);
            annual(5, y) = schedule(5, j);
            annual(6, y) = schedule(6, j);
        }
    }
    for (int y = 1; y <= years; ++y) {
        schedule(1, y) = Currency::fromWhole(y);
        for (int col = 2; col <= 6; ++col)
            schedule(col, y) = annual(col, y);
    }
    return years;
}

void Run(const TableRequest& request, const ScheduleOverrides* overrides, ScheduleTable& table, ScheduleResult& result)
{
    result.paymentsPerYear = RowOf(request.frequency).paymentsPerYear;
    const Currency term = request.years;
    if (term >= Currency::fromWhole(41)) {
        result.outcome = ScheduleOutcome::TermLimit;
        return;
    }

    const double principal = request.principal.toDouble();
    const RateConversionResult rates =
        RateConversion(request.annualRate, request.compounding, request.frequency, request.rateFactor, term);
    result.frequencyClass = rates.frequencyClass;
    result.daysText = DaysText(request.rateFactor, rates.frequencyClass);
    result.periodicRate = rates.periodicRate;
    result.stage = ScheduleStage::RatesKnown;

    const double m = rates.monthlyRate;
    const double v = rates.roundedDiscountFactor;
    result.baselineTotal = Finite(term.toDouble() * (Divide(principal * m, 1 - v) * 12));
    const double payment =
        overrides && overrides->payment ? Finite(*overrides->payment) : LevelPayment(principal, rates);
    result.payment = payment;
    result.stage = ScheduleStage::PaymentKnown;

    const double rate = rates.ratePerPayment;
    const int bound = overrides && overrides->stopAfter > 0 ? std::min(overrides->stopAfter, rates.scheduleBound)
                                                            : rates.scheduleBound;
    const int perYear = result.paymentsPerYear;
    const auto& additional = request.additionalPayments;

    double balance = principal;
    double interestPart = rate * principal;
    double principalPart = payment - interestPart;
    double cumulativeInterest = 0.0;
    double cumulativePrincipal = 0.0;
    int last = 0;
    int year = 0;
    int nextYearStart = 1; // the first payment of the coming year

    int k = 1;
    bool paidOff = false;
    while (k <= bound && !paidOff) {
        if (k == nextYearStart) {
            ++year;
            nextYearStart += perYear;
            const Currency extra = additional.amount(year);
            if (JoinYearStartPayment(principalPart, extra, balance, table(3, k - 1))) {
                if (extra > Currency()) {
                    ++result.appliedAdditionalCount;
                    result.appliedYears[year] = 1;
                }
            }
        }
        // The payments up to the next year start: a loop with no call in it, so the compiler
        // keeps every running value in a register. A row whose amounts need the exact rounding
        // leaves it and is stored below.
        const int stop = nextYearStart > k && nextYearStart - 1 < bound ? nextYearStart - 1 : bound;
        bool exactRow = false;
        double rowInterest = 0.0;
        double rowPrincipal = 0.0;
        for (; k <= stop; ++k) {
            rowInterest = interestPart;
            rowPrincipal = principalPart;
            balance -= principalPart;
            interestPart = rate * balance;
            principalPart = payment - interestPart;
            if (rowInterest < 0) {
                paidOff = true; // the balance had already fallen below zero: this row is not stored
                break;
            }
            cumulativeInterest += rowInterest;
            cumulativePrincipal += rowPrincipal;
            Currency* const row = table.row(k); // throws past the table's last row
            Currency interest, principalPaid, balanceLeft, interestSoFar, principalSoFar;
            const bool quick = Currency::tryFromDoubleQuickly(rowInterest, interest) &
                               Currency::tryFromDoubleQuickly(rowPrincipal, principalPaid) &
                               Currency::tryFromDoubleQuickly(balance, balanceLeft) &
                               Currency::tryFromDoubleQuickly(cumulativeInterest, interestSoFar) &
                               Currency::tryFromDoubleQuickly(cumulativePrincipal, principalSoFar);
            if (!quick) [[unlikely]] {
                exactRow = true;
                break;
            }
            row[1] = Currency::fromTicks(k * Currency::Scale); // k <= 2100: cannot overflow
            row[2] = interest;
            row[3] = principalPaid;
            row[4] = balanceLeft;
            row[5] = interestSoFar;
            row[6] = principalSoFar;
            last = k;
        }
        if (exactRow) {
            Currency* const row = table.row(k);
            row[1] = Currency::fromTicks(k * Currency::Scale);
            row[2] = ToCurrency(rowInterest);
            row[3] = ToCurrency(rowPrincipal);
            row[4] = ToCurrency(balance);
            row[5] = ToCurrency(cumulativeInterest);
            row[6] = ToCurrency(cumulativePrincipal);
            last = k;
            ++k;
        }
    }
    Finite(balance);

    if (balance < 2 && last >= 1)
        FinalPaymentAdjustment(table, last, principal);

    const float years = static_cast<float>(last) / static_cast<float>(perYear);
    result.lastRow = last;
    result.yearsToFinalPayment = years;
    result.interestTotal = cumulativeInterest;
    result.stage = ScheduleStage::LoopDone;

    if (request.view == TableView::AnnualTotals)
        last = AnnualFold(table, last, perYear, years);
    result.lastRow = last;

    result.totalPaid = table(5, last) + table(6, last);
    result.interestSavings = InterestSavings(result.baselineTotal, result.totalPaid);
    result.stage = ScheduleStage::Finished;
}

} // namespace

double LevelPayment(double principal, const RateConversionResult& rates)
{
    return Divide(principal * rates.paymentRate, 1 - rates.roundedDiscountFactor);
}

void AdjustFinalPayment(ScheduleRowAmounts& last, Currency balanceBefore, Currency cumulativeInterestBefore)
{
    last.principal = balanceBefore;
    last.cumulativeInterest = last.interest + cumulativeInterestBefore;
    last.cumulativePrincipal = last.balance + last.cumulativePrincipal;
    last.balance = balanceBefore - last.principal;
}

ScheduleResult ComputeSchedule(const TableRequest& request, ScheduleTable& table)
{
    ScheduleResult result;
    try {
        Run(request, nullptr, table, result);
    } catch (const ArithmeticError&) {
        result.outcome = ScheduleOutcome::ArithmeticFailure;
    }
    return result;
}

ScheduleResult ComputeSchedule(const TableRequest& request, ScheduleTable& table, const ScheduleOverrides& overrides)
{
    ScheduleResult result;
    try {
        Run(request, &overrides, table, result);
    } catch (const ArithmeticError&) {
        result.outcome = ScheduleOutcome::ArithmeticFailure;
    }
    return result;
}
