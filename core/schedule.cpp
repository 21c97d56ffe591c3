#include "core/schedule.h"

#include "core/format.h"

#include <cmath>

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

// The last payment retires exactly the balance that was left before it. Before payment 1 that
// balance is the principal itself.
void FinalPaymentAdjustment(ScheduleTable& table, int last, double principal)
{
    const Currency balanceBefore = last == 1 ? ToCurrency(principal) : table(4, last - 1);
    table(3, last) = balanceBefore;
    table(5, last) = table(2, last) + table(5, last - 1);
    table(6, last) = table(4, last) + table(6, last);
    table(4, last) = balanceBefore - table(3, last);
}

// Folds payment rows 1 to `lastRow` into one row per year begun; returns the number of year
// rows. Rows after `lastRow` hold an older calculation's values (or zeros) and are never read.
int AnnualFold(ScheduleTable& schedule, int lastRow, int perYear, float yearsToFinalPayment)
{
    Table<Currency, 6, YearRows> annual; // the sums start from zero
    const int years = ToInteger(static_cast<double>(yearsToFinalPayment) + 0.49);

    bool paidOff = false;
    for (int y = 1; y <= years && !paidOff; ++y) {
        for (int j = (y - 1) * perYear + 1; j <= y * perYear && j <= lastRow; ++j) {
            annual(1, y) = Currency::fromWhole(y);
            annual(2, y) += schedule(2, j);
            annual(3, y) += schedule(3, j);
            annual(4, y) = schedule(4, j);
            annual(5, y) = schedule(5, j);
            annual(6, y) = schedule(6, j);
            if (schedule(4, j) <= Currency()) {
                paidOff = true;
                break;
            }
        }
    }
    for (int y = 1; y <= years; ++y) {
        schedule(1, y) = Currency::fromWhole(y);
        for (int col = 2; col <= 6; ++col)
            schedule(col, y) = annual(col, y);
    }
    return years;
}

void Run(const TableRequest& request, ScheduleTable& table, ScheduleResult& result)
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
    const double payment = Divide(principal * rates.paymentRate, 1 - v);
    result.payment = payment;
    result.stage = ScheduleStage::PaymentKnown;

    const double rate = rates.ratePerPayment;
    const int bound = rates.scheduleBound;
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
            const Currency limit = ToCurrency(balance) - table(3, k - 1);
            if (extra < limit) {
                principalPart = (ToCurrency(principalPart) + extra).toDouble();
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
    const double savings = result.baselineTotal - result.totalPaid.toDouble();
    result.interestSavings = savings < 10 ? Currency() : ToCurrency(savings);
    result.stage = ScheduleStage::Finished;
}

} // namespace

ScheduleResult ComputeSchedule(const TableRequest& request, ScheduleTable& table)
{
    ScheduleResult result;
    try {
        Run(request, table, result);
    } catch (const ArithmeticError&) {
        result.outcome = ScheduleOutcome::ArithmeticFailure;
    }
    return result;
}
