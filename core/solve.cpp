/*
 * Solves a loan for one unknown entry (principal, payment, extra with every payment, rate or
 * years), and matches a lender's figures to a loan convention. It does this by running the
 * program's own schedule calculation forward again and again. ForwardCalculation keeps one request
 * and one schedule table that every run overwrites, so each read of a row must follow the run it
 * belongs to. The searches work in whole cents or rate ticks through SmallestEnding and Bisect.
 * Each answer, and its one-cent neighbour, is then confirmed with a full calculation. Bad entries
 * and any ArithmeticError become a NoAnswer result with a message rather than an exception.
 */
#include "core/solve.h"

#include "core/csv.h"
#include "core/format.h"
#include "core/rates.h"
#include "core/schedule.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>

namespace {

// Caps the amortization period, the deadlines and the years the searches set. With 26 payments a
// year, a deadline may hold at most 1040 payments.
constexpr int LongestTerm = 40;
// Rates the rate search tries, in ten-thousandths of a percent: 0.0001 % to 99.9999 %.
constexpr std::int64_t LowestRateTicks = 1;
constexpr std::int64_t HighestRateTicks = 999'999;
// The largest principal, payment or budget the searches work with: 9,999,999,999.99.
constexpr std::int64_t LargestCents = 999'999'999'999;

const char* const TermLimitMessage = "Wrong entry, 40 Years limit.";
const char* const WrongEntryMessage = "Wrong entry, try again";

// A Currency tick is a ten-thousandth, so one cent is 100 ticks: 1234 cents become 123400 ticks,
// that is 12.34.
Currency FromCents(std::int64_t cents)
{
    return Currency::fromTicks(cents * 100);
}

// A stored four-decimal amount to the cent, as the grid shows it (a half away from zero).
Currency ToCents(Currency amount)
{
    const std::int64_t ticks = amount.ticks();
    // Adding 50 ticks before dividing rounds half a cent away from zero. For example, 123456 ticks
    // (12.3456) become 123506, which gives 1235 cents, that is 12.35; -123450 ticks gives -12.35.
    const std::int64_t magnitude = (ticks < 0 ? -ticks : ticks) + 50;
    const std::int64_t cents = magnitude / 100;
    return FromCents(ticks < 0 ? -cents : cents);
}

// An unrounded amount to the cent exactly as the result boxes show it: through the amount mask,
// which rounds the amount's 15 significant digits a half away from zero. Away from a half cent the
// plain product decides the same; near one the mask itself does.
Currency ShownCents(double amount)
{
    const double scaled = amount * 100;
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    // The fast path needs a finite, non-negative product below 1e13 cents so that it fits the
    // integer. Its fraction must also be more than 1e-6 from a half. For example, 1234.567 scales
    // to 123456.7, whose fraction .7 rounds up to 1234.57. Negative amounts and near-half ones go
    // through the mask instead.
    if (std::isfinite(scaled) && scaled >= 0 && scaled < 1e13 && std::fabs(fraction - 0.5) > 1e-6)
        return FromCents(static_cast<std::int64_t>(fraction > 0.5 ? whole + 1 : whole));
    return Currency::fromDouble(ReadLeadingNumber(FormatMask(amount, "###.00")));
}

// The payment a lender charges: rounded to the cent as the rounding says. An amount within a
// billionth of a cent of a whole cent counts as that cent.
Currency RoundedPayment(double payment, PaymentRounding rounding)
{
    switch (rounding) {
    case PaymentRounding::Up:
        // The 1e-7 is on the cent scale. An amount such as 12.3400000001 scales to 1234.00000001,
        // stays at 1234 cents and is not pushed up to 12.35, while 843.211 scales to 84321.1 and
        // rounds up to 843.22.
        return FromCents(static_cast<std::int64_t>(std::ceil(payment * 100 - 1e-7)));
    case PaymentRounding::Down:
        // Adding the same tolerance keeps an amount that sits a hair under a whole cent from being
        // rounded down to the cent below.
        return FromCents(static_cast<std::int64_t>(std::floor(payment * 100 + 1e-7)));
    case PaymentRounding::Nearest:
        break;
    }
    // Nearest rounds exactly as the result boxes show a payment, so a nearest-cent match compares
    // like with like.
    return ShownCents(payment);
}

std::string AmountText(Currency amount)
{
    return FormatMask(amount, "###,,###.00");
}

std::string RateText(Currency ratePercent)
{
    return FormatMask(ratePercent, "0.0000");
}

SolveFigure AmountFigure(std::string key, std::string caption, Currency amount)
{
    const std::string shown = AmountText(amount);
    // An amount or years figure carries both the masked text and a plain-number form of it; rate
    // and count figures use their shown text for both.
    return {std::move(key), std::move(caption), SolveFigure::Kind::Amount, shown, PlainNumber(shown, "")};
}

SolveFigure RateFigure(std::string key, std::string caption, Currency ratePercent)
{
    const std::string shown = RateText(ratePercent);
    return {std::move(key), std::move(caption), SolveFigure::Kind::Rate, shown, shown};
}

SolveFigure CountFigure(std::string key, std::string caption, int count)
{
    const std::string shown = std::to_string(count);
    return {std::move(key), std::move(caption), SolveFigure::Kind::Count, shown, shown};
}

SolveFigure YearsFigure(std::string key, std::string caption, float years)
{
    const std::string shown = FormatMask(years, "###.00");
    return {std::move(key), std::move(caption), SolveFigure::Kind::Years, shown, PlainNumber(shown, "")};
}

bool ValidConvention(const LoanConvention& convention)
{
    // ApplyConvention, PaymentsPerYearOf, DaysMatter and DescribeConvention index the tables
    // without checks, so every entry point tests the convention with this first.
    return CompoundingAt(convention.compoundRow).has_value() &&
           PaymentFrequencyAt(convention.frequencyRow).has_value() &&
           RateFactorAt(convention.rateFactorRow).has_value();
}

// The one place where a convention becomes what the core's calculation reads: the choices at its
// compounding, frequency and rate-factor rows. The rows must be valid (ValidConvention).
void ApplyConvention(const LoanConvention& convention, TableRequest& request)
{
    request.compounding = *CompoundingAt(convention.compoundRow);
    request.frequency = *PaymentFrequencyAt(convention.frequencyRow);
    request.rateFactor = *RateFactorAt(convention.rateFactorRow);
}

int PaymentsPerYearOf(const LoanConvention& convention)
{
    // Reads the frequency's row directly; frequencyRow must already have passed ValidConvention.
    return PaymentFrequencyTable()[static_cast<std::size_t>(convention.frequencyRow)].paymentsPerYear;
}

bool DaysMatter(int frequencyRow)
{
    // MatchLender tries every rate-factor row only where this holds. Otherwise it tries row 1
    // alone, and DescribeConvention leaves the day count out of the text.
    return PaymentFrequencyTable()[static_cast<std::size_t>(frequencyRow)].conversionSource != ConversionSource::Fixed;
}

// The program's own calculation of one loan, set up as the Mortgage Tables screen would hold it,
// to calculate forward with again and again while a search changes one entry.
class ForwardCalculation
{
public:
    // The schedule table is allocated once per search and reused by every run. Only the overrides
    // and the entries changed through the setters differ between runs.
    ForwardCalculation() : m_table(std::make_unique<ScheduleTable>()) { m_request.view = TableView::All; }

    void setLoan(const SolveLoan& loan)
    {
        // Setting the convention first leaves compounding, frequency and rate factor in place
        // before the amounts and the term.
        setConvention(loan.convention);
        setPrincipal(loan.principal);
        setRate(loan.annualRatePercent);
        setYears(loan.years);
        m_request.additionalPayments.clear();
        int count = 0;
        // Rebuilds the additional payments the way the Additional Payments screen would leave
        // them. Column 1 holds the year number and column 2 the loan's amount for that year; index
        // 0 of loan.additionalPayments is not copied.
        for (int y = 1; y <= YearRows; ++y) {
            m_request.additionalPayments.byYear(1, y) = Currency::fromWhole(y);
            m_request.additionalPayments.byYear(2, y) = loan.additionalPayments[static_cast<std::size_t>(y)];
            if (loan.additionalPayments[static_cast<std::size_t>(y)] > Currency())
                ++count;
        }
        // Counts only years with an amount above 0, as OK does when it accepts the payments.
        m_request.additionalPayments.acceptedCount = count;
    }
    void setConvention(const LoanConvention& convention) { ApplyConvention(convention, m_request); }
    void setPrincipal(Currency principal) { m_request.principal = principal; }
    void setRate(Currency ratePercent) { m_request.annualRate = ratePercent; }
    // The searches change the term on its own to set the annuity term or the schedule bound; it is
    // always a whole number of years.
    void setYears(int years) { m_request.years = Currency::fromWhole(years); }

    // The whole calculation as Calculate runs it.
    ScheduleResult run() { return ComputeSchedule(m_request, *m_table); }
    // With the given payment, stopped after `stopAfter` payments (0: the schedule bound).
    ScheduleResult run(double payment, int stopAfter)
    {
        ScheduleOverrides overrides;
        overrides.payment = payment;
        overrides.stopAfter = stopAfter;
        return ComputeSchedule(m_request, *m_table, overrides);
    }
    // Only the first `count` payments with the annuity payment.
    ScheduleResult runFirst(int count)
    {
        ScheduleOverrides overrides;
        overrides.stopAfter = count;
        return ComputeSchedule(m_request, *m_table, overrides);
    }
    // The rates of the current entries. Throws ArithmeticError.
    RateConversionResult rates()
    {
        // The result depends on the rate, the convention and the years, but not on the principal.
        // SolvePrincipal can therefore compute it once for all trial principals.
        return RateConversion(m_request.annualRate, m_request.compounding, m_request.frequency, m_request.rateFactor,
                              m_request.years);
    }
    // The annuity payment of `principal` at the current rates. Throws ArithmeticError.
    double paymentOf(double principal, const RateConversionResult& rates) const
    {
        return LevelPayment(principal, rates);
    }

    // The loan is retired at the last row: the final payment took the balance to 0.
    bool paidOff(const ScheduleResult& result) const
    {
        // The balance in column 4 of the last row must be exactly 0. A run that stops with a
        // balance left, or has no rows, does not count.
        return result.outcome == ScheduleOutcome::Completed && result.lastRow >= 1 &&
               (*m_table)(4, result.lastRow) == Currency();
    }
    // Columns 2, 3 and 4 of a row hold interest, principal and balance. These reads only mean
    // something after a run and return what the latest run wrote.
    Currency balanceAfter(int row) const { return (*m_table)(4, row); }
    Currency interestOf(int row) const { return (*m_table)(2, row); }
    // What payment `row` paid: its interest and principal.
    Currency paymentOfRow(int row) const { return (*m_table)(2, row) + (*m_table)(3, row); }

private:
    TableRequest m_request;
    std::unique_ptr<ScheduleTable> m_table;
};

SolveResult Refuse(SolveFor unknown, std::string message)
{
    // A refusal carries only the unknown, the NoAnswer outcome and the message; every number stays
    // at its default.
    SolveResult result;
    result.unknown = unknown;
    result.outcome = SolveOutcome::NoAnswer;
    result.message = std::move(message);
    return result;
}

std::string CheckAmount(Currency amount, const char* what)
{
    // Zero or negative amounts are refused first. Amounts above 9,999,999,999.99 are refused next,
    // and the limit is quoted in the message.
    if (amount <= Currency())
        return std::string("The ") + what + " must be more than 0.";
    if (amount > FromCents(LargestCents))
        return std::string("The ") + what + " is past the largest amount the program works with, " +
               AmountText(FromCents(LargestCents)) + ".";
    return {};
}

std::string CheckTerm(int years)
{
    if (years < 1)
        return "The amortization period must be at least 1 year.";
    if (years > LongestTerm)
        return TermLimitMessage;
    return {};
}

// The checks every search shares; `needs` says which entries it reads.
struct Needs
{
    bool principal = true;
    bool rate = true;
    bool term = true;
};

std::string CheckLoan(const SolveLoan& loan, Needs needs)
{
    // A convention row outside its table gets the generic wrong-entry message and no more detail.
    if (!ValidConvention(loan.convention))
        return WrongEntryMessage;
    // Each search turns off the check of the entry it solves for, since that entry is not read
    // from the loan.
    if (needs.principal) {
        if (std::string why = CheckAmount(loan.principal, "principal"); !why.empty())
            return why;
    }
    if (needs.rate && loan.annualRatePercent <= Currency())
        return "The annual rate must be more than 0.";
    if (needs.term) {
        if (std::string why = CheckTerm(loan.years); !why.empty())
            return why;
    }
    // Every entry of the additional payments is checked, index 0 included, whatever `needs` says.
    for (const Currency amount : loan.additionalPayments)
        if (amount < Currency())
            return "An additional payment cannot be below 0.";
    return {};
}

// The deadline as a count of payments, or a message.
std::string DeadlinePayments(const EndBy& deadline, const LoanConvention& convention, int& payments)
{
    const int perYear = PaymentsPerYearOf(convention);
    // A positive payment count takes precedence, and its limit is 40 years of the convention's
    // payments. Years are used only when the count is 0 or below.
    if (deadline.payments > 0) {
        if (deadline.payments > LongestTerm * perYear)
            return TermLimitMessage;
        payments = deadline.payments;
        return {};
    }
    if (deadline.years <= 0)
        return "The loan cannot end before its first payment.";
    if (deadline.years > LongestTerm)
        return TermLimitMessage;
    // For example, 10 years at 26 payments a year gives a deadline of 260 payments.
    payments = deadline.years * perYear;
    return {};
}

std::string PaymentsText(int count)
{
    return std::to_string(count) + (count == 1 ? " payment" : " payments");
}

// The smallest whole-cent amount `a` in (lo, hi] with ends(a), given !ends(lo) and ends(hi), by
// halving: at most 40 steps.
template <typename Ends>
std::int64_t Bisect(std::int64_t lo, std::int64_t hi, Ends ends)
{
    // Keeps !ends(lo) and ends(hi) on each pass. For lo 100 and hi 108: 104 ends, so hi becomes
    // 104; 102 does not, so lo becomes 102; 103 ends, so the result is 103.
    while (hi - lo > 1) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        if (ends(mid))
            hi = mid;
        else
            lo = mid;
    }
    return hi;
}

// The smallest whole-cent amount in [0, most] with ends(amount), searched outward from an
// estimate in doubling steps and then by halving; ends(most) must hold. Returns 0 when ends(0).
template <typename Ends>
std::int64_t SmallestEnding(std::int64_t estimate, std::int64_t most, Ends ends)
{
    estimate = std::clamp<std::int64_t>(estimate, 0, most);
    // When the estimate already ends, the answer lies at or below it, so the walk goes down in
    // steps of 1, 2, 4 and so on. For example, from 1000 it probes 999, 997 and 993; if 993 fails,
    // it bisects between 993 and 997.
    if (ends(estimate)) {
        std::int64_t hi = estimate;
        for (std::int64_t step = 1;; step *= 2) {
            // Reaching 0 while every probe still ended means 0 itself ends.
            if (hi == 0)
                return 0;
            const std::int64_t candidate = std::max<std::int64_t>(hi - step, 0);
            if (!ends(candidate))
                return Bisect(candidate, hi, ends);
            hi = candidate;
        }
    }
    std::int64_t lo = estimate;
    // Otherwise the walk goes up in doubling steps and stops at `most`. The first probe that ends
    // closes the interval for the halving.
    for (std::int64_t step = 1;; step *= 2) {
        const std::int64_t candidate = std::min(lo + step, most);
        if (ends(candidate))
            return Bisect(lo, candidate, ends);
        lo = candidate;
    }
}

struct EndCheck
{
    // The outcome of one trial amount: whether it paid the loan off by the deadline, and the
    // figures shown for it.
    bool endsInTime = false;
    int paymentCount = 0;
    float years = 0;
    Currency finalPayment;
};

// The common part of solving for the payment and for the extra: the smallest cent amount that,
// added to `base`, ends the loan within `deadline` payments.
SolveResult SolveEndBy(SolveFor unknown, ForwardCalculation& forward, double base, std::int64_t estimate,
                       std::int64_t most, int deadline)
{
    auto check = [&](std::int64_t cents) {
        // One payment past the deadline: a balance under 2 is left for a last small payment, as in
        // the whole table, rather than taken with the payment at the stop.
        const ScheduleResult result = forward.run(base + static_cast<double>(cents) / 100, deadline + 1);
        // A failed run throws, and SmallestEnding does not catch it. The throw reaches the
        // caller's catch, which refuses with the wrong-entry message.
        if (result.outcome != ScheduleOutcome::Completed)
            throw ArithmeticError("calculation failed");
        EndCheck end;
        // A run can complete while leaving a balance after the deadline. Only a zero balance at or
        // before the deadline row counts.
        end.endsInTime = forward.paidOff(result) && result.lastRow <= deadline;
        end.paymentCount = result.lastRow;
        end.years = result.yearsToFinalPayment;
        // The final payment is what the last row paid, rounded to the cent like the grid.
        if (result.lastRow >= 1)
            end.finalPayment = ToCents(forward.paymentOfRow(result.lastRow));
        return end;
    };
    const std::int64_t found =
        SmallestEnding(estimate, most, [&](std::int64_t cents) { return check(cents).endsInTime; });

    // The check: the amount ends the loan in time, one cent less does not.
    const EndCheck atAnswer = check(found);
    SolveResult result;
    result.unknown = unknown;
    if (!atAnswer.endsInTime)
        return Refuse(unknown, WrongEntryMessage);
    result.outcome = SolveOutcome::Solved;
    result.answer = FromCents(found);
    // For SolvePayment the base is 0, so the payment equals the answer; for the extra, it is the
    // regular payment plus the extra.
    result.payment = ShownCents(base + static_cast<double>(found) / 100);
    result.paymentCount = atAnswer.paymentCount;
    result.yearsToFinalPayment = atAnswer.years;
    result.finalPayment = atAnswer.finalPayment;
    // The one-cent-less neighbour exists only above 0. When it also ends in time, the search did
    // not find the smallest amount, and the solve is refused.
    if (found > 0) {
        const EndCheck below = check(found - 1);
        if (below.endsInTime)
            return Refuse(unknown, WrongEntryMessage);
        result.neighbourPayment = ShownCents(base + static_cast<double>(found - 1) / 100);
        result.neighbourPaymentCount = below.paymentCount;
        result.neighbourEndsInTime = false;
    }
    return result;
}

std::int64_t CeilCents(double amount)
{
    // Rounds up with no tolerance, unlike RoundedPayment: 12.341 gives 1235 cents.
    return static_cast<std::int64_t>(std::ceil(amount * 100));
}

} // namespace

SolveResult SolvePrincipal(const SolveLoan& loan, Currency budget)
{
    constexpr SolveFor unknown = SolveFor::Principal;
    // The principal is the unknown, so only the rate, the term and the additional payments are
    // checked; the budget is checked against the same amount limits.
    if (std::string why = CheckLoan(loan, {false, true, true}); !why.empty())
        return Refuse(unknown, why);
    if (std::string why = CheckAmount(budget, "budget"); !why.empty())
        return Refuse(unknown, why);
    try {
        ForwardCalculation forward;
        forward.setLoan(loan);
        // The rates are computed once and reused for every trial principal, since the principal
        // does not enter them.
        const RateConversionResult rates = forward.rates();
        // The payment grows with the principal: the largest principal that fits lies where the
        // shown payment steps past the budget.
        auto breaks = [&](std::int64_t cents) {
            return ShownCents(forward.paymentOf(static_cast<double>(cents) / 100, rates)) > budget;
        };
        // The payment of a principal of 1 scales the estimate. For example, with 0.009 per unit
        // and a budget of 900, the estimate is a principal of 100,000, which is 10,000,000 cents.
        const double perUnit = forward.paymentOf(1.0, rates);
        // A payment that is not above 0 (or is NaN) could never break the budget, so the search
        // would have nothing to find.
        if (!(perUnit > 0))
            return Refuse(unknown, WrongEntryMessage);
        // SmallestEnding needs breaks(LargestCents) to hold; this test both supplies that and
        // gives the past-the-limit message.
        if (!breaks(LargestCents))
            return Refuse(unknown, "The budget allows a principal past the largest amount the program works with, " +
                                       AmountText(FromCents(LargestCents)) + ".");
        const std::int64_t estimate = static_cast<std::int64_t>(budget.toDouble() / perUnit * 100);
        const std::int64_t firstBreaking = SmallestEnding(estimate, LargestCents, breaks);
        // The first principal whose shown payment exceeds the budget is one cent past the answer.
        const std::int64_t principal = firstBreaking - 1;
        if (principal < 1)
            return Refuse(unknown, "The budget does not cover the payment of a principal of .01.");

        // The check, with the whole calculation: the principal's payment fits, one cent more does not.
        forward.setPrincipal(FromCents(principal));
        // The full calculation may differ slightly from LevelPayment. Both the answer and one cent
        // more are therefore rerun, and the bracket test below decides.
        const ScheduleResult atAnswer = forward.run();
        if (atAnswer.outcome != ScheduleOutcome::Completed)
            return Refuse(unknown, WrongEntryMessage);
        SolveResult result;
        result.unknown = unknown;
        result.answer = FromCents(principal);
        result.payment = ShownCents(atAnswer.payment);
        result.paymentCount = atAnswer.lastRow;
        result.yearsToFinalPayment = atAnswer.yearsToFinalPayment;
        forward.setPrincipal(FromCents(principal + 1));
        const ScheduleResult beyond = forward.run();
        if (beyond.outcome != ScheduleOutcome::Completed)
            return Refuse(unknown, WrongEntryMessage);
        result.neighbourPayment = ShownCents(beyond.payment);
        // The result is accepted only if the found principal's shown payment fits the budget and
        // one cent more does not, both by the full calculation.
        if (!(result.payment <= budget && budget < result.neighbourPayment))
            return Refuse(unknown, WrongEntryMessage);
        result.outcome = SolveOutcome::Solved;
        result.summary = "A principal of " + AmountText(result.answer) + " has a payment of " +
                         AmountText(result.payment) + ", within the budget of " + AmountText(budget) +
                         "; one cent more has a payment of " + AmountText(result.neighbourPayment) + ".";
        result.figures = {
            AmountFigure("principal", "Largest principal", result.answer),
            AmountFigure("payment", "Principal+Interest payment", result.payment),
            AmountFigure("paymentWithOneCentMore", "Payment with one cent more principal", result.neighbourPayment),
            CountFigure("numberOfPayments", "Number of payments", result.paymentCount),
            YearsFigure("yearsToFinalPayment", "No. of years to final payment", result.yearsToFinalPayment),
        };
        return result;
    } catch (const ArithmeticError&) {
        return Refuse(unknown, WrongEntryMessage);
    }
}

SolveResult SolvePayment(const SolveLoan& loan, const EndBy& deadline)
{
    constexpr SolveFor unknown = SolveFor::Payment;
    // The term is not checked, because the deadline sets how long the loan may run.
    if (std::string why = CheckLoan(loan, {true, true, false}); !why.empty())
        return Refuse(unknown, why);
    int deadlinePayments = 0;
    if (std::string why = DeadlinePayments(deadline, loan.convention, deadlinePayments); !why.empty())
        return Refuse(unknown, why);
    try {
        ForwardCalculation forward;
        forward.setLoan(loan);
        // The annuity payment for an amortization as long as the deadline is the estimate.
        const int perYear = PaymentsPerYearOf(loan.convention);
        // The deadline is rounded up to whole years and held within 1 to 40. For example, 100
        // payments at 12 a year give a 9-year annuity, whose first payment is the estimate.
        forward.setYears(std::clamp((deadlinePayments + perYear - 1) / perYear, 1, LongestTerm));
        const ScheduleResult estimate = forward.runFirst(1);
        if (estimate.outcome != ScheduleOutcome::Completed)
            return Refuse(unknown, WrongEntryMessage);
        // Paying the principal and the first interest at once always ends the loan.
        const std::int64_t most =
            CeilCents(loan.principal.toDouble() + std::max(0.0, forward.interestOf(1).toDouble())) + 1;
        // Setting 40 years keeps the schedule bound from cutting a trial short. Every trial passes
        // its own payment as an override, so the annuity term no longer sets the payment.
        forward.setYears(LongestTerm);
        SolveResult result =
            SolveEndBy(unknown, forward, 0.0, ShownCents(estimate.payment).ticks() / 100, most, deadlinePayments);
        if (result.outcome != SolveOutcome::Solved)
            return result;
        result.summary = "A payment of " + AmountText(result.answer) + " ends the loan after " +
                         PaymentsText(result.paymentCount) + "; " + AmountText(result.neighbourPayment) +
                         " does not end it within " + PaymentsText(deadlinePayments) + ".";
        result.figures = {
            AmountFigure("payment", "Smallest payment", result.answer),
            CountFigure("numberOfPayments", "Number of payments", result.paymentCount),
            YearsFigure("yearsToFinalPayment", "No. of years to final payment", result.yearsToFinalPayment),
            AmountFigure("finalPayment", "Final payment", result.finalPayment),
            CountFigure("deadlinePayments", "Payments allowed", deadlinePayments),
            AmountFigure("oneCentLess", "One cent less", result.neighbourPayment),
            CountFigure("oneCentLessPayments", "Payments with one cent less", result.neighbourPaymentCount),
        };
        return result;
    } catch (const ArithmeticError&) {
        return Refuse(unknown, WrongEntryMessage);
    }
}

SolveResult SolveExtraWithEveryPayment(const SolveLoan& loan, const EndBy& deadline)
{
    constexpr SolveFor unknown = SolveFor::ExtraWithEveryPayment;
    if (std::string why = CheckLoan(loan, {true, true, true}); !why.empty())
        return Refuse(unknown, why);
    int deadlinePayments = 0;
    if (std::string why = DeadlinePayments(deadline, loan.convention, deadlinePayments); !why.empty())
        return Refuse(unknown, why);
    try {
        ForwardCalculation forward;
        forward.setLoan(loan);
        // The loan's own term gives the regular payment that every trial adds its extra to.
        const ScheduleResult regular = forward.runFirst(1);
        if (regular.outcome != ScheduleOutcome::Completed)
            return Refuse(unknown, WrongEntryMessage);
        const double regularPayment = regular.payment;
        const int perYear = PaymentsPerYearOf(loan.convention);
        forward.setYears(std::clamp((deadlinePayments + perYear - 1) / perYear, 1, LongestTerm));
        const ScheduleResult estimate = forward.runFirst(1);
        if (estimate.outcome != ScheduleOutcome::Completed)
            return Refuse(unknown, WrongEntryMessage);
        const std::int64_t most =
            CeilCents(loan.principal.toDouble() + std::max(0.0, forward.interestOf(1).toDouble())) + 1;
        // The extra is guessed as the deadline-term annuity minus the regular payment. When the
        // loan already ends in time, this goes negative and is clamped to 0.
        const std::int64_t guess = std::max<std::int64_t>(0, CeilCents(estimate.payment - regularPayment));
        // The loan keeps its own amortization period (and schedule bound) unless the deadline is
        // later than it.
        forward.setYears(std::max(loan.years, (deadlinePayments + perYear - 1) / perYear));
        SolveResult result = SolveEndBy(unknown, forward, regularPayment, guess, most, deadlinePayments);
        if (result.outcome != SolveOutcome::Solved)
            return result;
        const Currency regularShown = ShownCents(regularPayment);
        // An answer of 0 means the regular payment already meets the deadline. No one-cent-less
        // run was made, so the summary and the figures leave the neighbour out.
        if (result.answer == Currency()) {
            result.summary = "The loan already ends after " + PaymentsText(result.paymentCount) +
                             " with its regular payment of " + AmountText(regularShown) + ": no extra is needed.";
        } else {
            result.summary = "An extra of " + AmountText(result.answer) + " with every payment (" +
                             AmountText(result.payment) + " in all) ends the loan after " +
                             PaymentsText(result.paymentCount) + "; one cent less does not end it within " +
                             PaymentsText(deadlinePayments) + ".";
        }
        result.figures = {
            AmountFigure("extra", "Smallest extra with every payment", result.answer),
            AmountFigure("regularPayment", "Principal+Interest payment", regularShown),
            AmountFigure("payment", "Payment with the extra", result.payment),
            CountFigure("numberOfPayments", "Number of payments", result.paymentCount),
            YearsFigure("yearsToFinalPayment", "No. of years to final payment", result.yearsToFinalPayment),
            AmountFigure("finalPayment", "Final payment", result.finalPayment),
            CountFigure("deadlinePayments", "Payments allowed", deadlinePayments),
        };
        // The neighbour's payment count is filled only when the answer is above 0, because only
        // then was found - 1 run.
        if (result.answer > Currency())
            result.figures.push_back(
                CountFigure("oneCentLessPayments", "Payments with one cent less", result.neighbourPaymentCount));
        return result;
    } catch (const ArithmeticError&) {
        return Refuse(unknown, WrongEntryMessage);
    }
}

SolveResult SolveRate(const SolveLoan& loan, Currency payment)
{
    constexpr SolveFor unknown = SolveFor::Rate;
    if (std::string why = CheckLoan(loan, {true, false, true}); !why.empty())
        return Refuse(unknown, why);
    if (std::string why = CheckAmount(payment, "payment"); !why.empty())
        return Refuse(unknown, why);
    try {
        ForwardCalculation forward;
        forward.setLoan(loan);
        const double principal = loan.principal.toDouble();
        // Each call moves the request's rate, so after the searches the request holds whatever
        // rate was tried last until the rate is set again below.
        auto paymentAt = [&](std::int64_t rateTicks) {
            forward.setRate(Currency::fromTicks(rateTicks));
            return forward.paymentOf(principal, forward.rates());
        };
        auto shownAt = [&](std::int64_t rateTicks) { return ShownCents(paymentAt(rateTicks)); };
        // The smallest rate in the range at which `reaches` holds (it holds at the highest rate).
        auto firstRate = [&](auto reaches) {
            if (reaches(LowestRateTicks))
                return LowestRateTicks;
            return Bisect(LowestRateTicks, HighestRateTicks, reaches);
        };

        const Currency lowestPayment = shownAt(LowestRateTicks);
        // The shown payment rises with the rate. A payment below the one at the lowest rate, or
        // above the one at the highest rate, has no rate in the range.
        if (lowestPayment > payment)
            return Refuse(unknown, "A payment of " + AmountText(payment) + " is too small: even at " +
                                       RateText(Currency::fromTicks(LowestRateTicks)) + " % the payment is " +
                                       AmountText(lowestPayment) + ".");
        const Currency highestPayment = shownAt(HighestRateTicks);
        if (highestPayment < payment)
            return Refuse(unknown, "A payment of " + AmountText(payment) + " needs a rate above " +
                                       RateText(Currency::fromTicks(HighestRateTicks)) + " %.");
        const Currency nextCent = payment + FromCents(1);
        // The smallest rate whose shown payment reaches the given one. Every rate from here up to
        // beyond - 1 shows exactly that payment when the first one does.
        const std::int64_t lowest = firstRate([&](std::int64_t t) { return shownAt(t) >= payment; });
        // When even the highest rate stays under the next cent, the band of matching rates runs to
        // the top of the range.
        const std::int64_t beyond = highestPayment < nextCent
                                        ? HighestRateTicks + 1
                                        : firstRate([&](std::int64_t t) { return shownAt(t) >= nextCent; });
        // The shown payment can skip a cent between two adjacent ticks, for example 843.20 at one
        // rate and 843.22 at the next. No rate then gives 843.21, and the message quotes both
        // neighbours.
        if (beyond <= lowest || shownAt(lowest) != payment) {
            const Currency below = Currency::fromTicks(lowest - 1);
            const Currency above = Currency::fromTicks(lowest);
            return Refuse(unknown, "No rate to four decimals gives a payment of " + AmountText(payment) + ": " +
                                       RateText(below) + " % gives " + AmountText(shownAt(lowest - 1)) + " and " +
                                       RateText(above) + " % gives " + AmountText(shownAt(lowest)) + ".");
        }
        const std::int64_t highest = beyond - 1;
        // Of the rates that round to the payment, the one whose unrounded payment is nearest it.
        const double target = payment.toDouble();
        // The first rate whose unrounded payment reaches the target, clamped into the band. The
        // rate one tick below is then preferred when its unrounded payment is at least as close;
        // ties go to the lower rate.
        std::int64_t best =
            std::clamp(firstRate([&](std::int64_t t) { return paymentAt(t) >= target; }), lowest, highest);
        if (best > lowest && std::fabs(paymentAt(best - 1) - target) <= std::fabs(paymentAt(best) - target))
            --best;

        // The check, with the whole calculation at the rate found.
        forward.setRate(Currency::fromTicks(best));
        const ScheduleResult atAnswer = forward.run();
        if (atAnswer.outcome != ScheduleOutcome::Completed || ShownCents(atAnswer.payment) != payment)
            return Refuse(unknown, WrongEntryMessage);
        SolveResult result;
        result.unknown = unknown;
        result.outcome = SolveOutcome::Solved;
        result.answer = Currency::fromTicks(best);
        result.rateLowest = Currency::fromTicks(lowest);
        result.rateHighest = Currency::fromTicks(highest);
        result.payment = ShownCents(atAnswer.payment);
        result.paymentCount = atAnswer.lastRow;
        result.yearsToFinalPayment = atAnswer.yearsToFinalPayment;
        result.summary = "At " + RateText(result.answer) + " % the payment is " + AmountText(result.payment);
        if (lowest == highest)
            result.summary += "; no other rate to four decimals gives it.";
        else
            result.summary += "; every rate from " + RateText(result.rateLowest) + " % to " +
                              RateText(result.rateHighest) + " % gives it.";
        result.figures = {
            RateFigure("rate", "Annual interest rate", result.answer),
            RateFigure("lowestRate", "Lowest rate giving the payment", result.rateLowest),
            RateFigure("highestRate", "Highest rate giving the payment", result.rateHighest),
            AmountFigure("payment", "Principal+Interest payment", result.payment),
            CountFigure("numberOfPayments", "Number of payments", result.paymentCount),
            YearsFigure("yearsToFinalPayment", "No. of years to final payment", result.yearsToFinalPayment),
        };
        return result;
    } catch (const ArithmeticError&) {
        return Refuse(unknown, WrongEntryMessage);
    }
}

SolveResult SolveYears(const SolveLoan& loan, Currency payment)
{
    constexpr SolveFor unknown = SolveFor::Years;
    // The years are the unknown and are not checked; the payment is checked against the amount
    // limits instead.
    if (std::string why = CheckLoan(loan, {true, true, false}); !why.empty())
        return Refuse(unknown, why);
    if (std::string why = CheckAmount(payment, "payment"); !why.empty())
        return Refuse(unknown, why);
    try {
        ForwardCalculation forward;
        forward.setLoan(loan);
        // Forty years makes the schedule bound the longest the program allows, so a payment that
        // needs any term up to it can finish.
        forward.setYears(LongestTerm);
        // Runs a single payment only to read the first interest in row 1.
        const ScheduleResult first = forward.run(payment.toDouble(), 1);
        if (first.outcome != ScheduleOutcome::Completed || first.lastRow < 1)
            return Refuse(unknown, WrongEntryMessage);
        const Currency firstInterest = forward.interestOf(1);
        // A payment at or below the first interest leaves no principal part, so the balance can
        // never fall.
        if (payment <= firstInterest)
            return Refuse(unknown, "A payment of " + AmountText(payment) +
                                       " does not cover the first period's interest of " +
                                       AmountText(ToCents(firstInterest)) + ": no principal can be repaid.");
        // stopAfter 0 runs to the schedule bound. Not being paid off then means the payment needs
        // more than 40 years.
        const ScheduleResult run = forward.run(payment.toDouble(), 0);
        if (run.outcome != ScheduleOutcome::Completed || run.lastRow < 1)
            return Refuse(unknown, WrongEntryMessage);
        if (!forward.paidOff(run))
            return Refuse(unknown, "A payment of " + AmountText(payment) + " does not repay the loan within " +
                                       std::to_string(LongestTerm) + " years.");
        SolveResult result;
        result.unknown = unknown;
        result.outcome = SolveOutcome::Solved;
        result.payment = payment;
        result.paymentCount = run.lastRow;
        result.yearsToFinalPayment = run.yearsToFinalPayment;
        result.finalPayment = ToCents(forward.paymentOfRow(run.lastRow));
        const int perYear = PaymentsPerYearOf(loan.convention);
        // The payment count is rounded up to whole years: 250 payments at 12 a year give 21.
        result.wholeYears = (run.lastRow + perYear - 1) / perYear;
        result.summary = "A payment of " + AmountText(payment) + " retires the loan after " +
                         PaymentsText(result.paymentCount) + " (" + FormatMask(result.yearsToFinalPayment, "###.00") +
                         " years), the last of them " + AmountText(result.finalPayment) + ".";
        result.figures = {
            CountFigure("numberOfPayments", "Number of payments", result.paymentCount),
            YearsFigure("yearsToFinalPayment", "No. of years to final payment", result.yearsToFinalPayment),
            CountFigure("amortizationYears", "Amortization in whole years", result.wholeYears),
            AmountFigure("finalPayment", "Final payment", result.finalPayment),
        };
        return result;
    } catch (const ArithmeticError&) {
        return Refuse(unknown, WrongEntryMessage);
    }
}

std::string DescribeConvention(const LoanConvention& convention, PaymentRounding rounding)
{
    static const char* const Compounded[] = {"compounded monthly", "compounded bi-monthly", "compounded quarterly",
                                             "compounded semi-annually", "compounded annually"};
    static const char* const Paid[] = {"paid monthly",
                                       "paid semi-monthly",
                                       "paid bi-weekly",
                                       "paid weekly",
                                       "paid bi-weekly (accelerated)",
                                       "paid weekly (accelerated)"};
    // An invalid convention gives an empty description instead of indexing past the caption lists.
    if (!ValidConvention(convention))
        return {};
    std::string text = Compounded[convention.compoundRow];
    text += ", ";
    text += Paid[convention.frequencyRow];
    // The day-count caption is added only where the frequency depends on the days in the year.
    // Nearest rounding adds no words.
    if (DaysMatter(convention.frequencyRow)) {
        text += ", ";
        text += RateFactorTable()[static_cast<std::size_t>(convention.rateFactorRow)].caption;
        text += "-day year";
    }
    if (rounding == PaymentRounding::Up)
        text += ", payment rounded up to the cent";
    else if (rounding == PaymentRounding::Down)
        text += ", payment rounded down to the cent";
    return text;
}

namespace {

// How plain a convention is, for ordering matches that fit equally well: the payment rounded to
// the nearest cent before up or down, the 365-day year before the other factors, then the lists'
// own order.
std::tuple<int, int, int, int> Plainness(const ConventionMatch& match)
{
    const int row = match.convention.rateFactorRow;
    // Row 1 ranks with conventions where the days do not matter, and row 0 comes next. Any other
    // row ranks by its own number, which is 2 or more.
    const int daysRank = !match.daysMatter ? 0 : row == 1 ? 0 : row == 0 ? 1 : row;
    return {static_cast<int>(match.rounding), daysRank, match.convention.compoundRow, match.convention.frequencyRow};
}

Currency Magnitude(Currency amount)
{
    return amount < Currency() ? -amount : amount;
}

std::string CheckLender(const LenderFigures& lender)
{
    if (std::string why = CheckAmount(lender.principal, "principal"); !why.empty())
        return why;
    if (lender.annualRatePercent <= Currency())
        return "The annual rate must be more than 0.";
    if (std::string why = CheckTerm(lender.years); !why.empty())
        return why;
    if (std::string why = CheckAmount(lender.payment, "payment"); !why.empty())
        return why;
    // A count of 0 means no balance was given. A count above 0 brings the balance itself into the
    // checks, at most 52 payments for each year of the term.
    if (lender.balanceAfterPayments < 0)
        return "The balance must be after at least 1 payment.";
    if (lender.balanceAfterPayments > 0) {
        if (lender.balanceAfterPayments > lender.years * 52)
            return "The balance must be after at most " + std::to_string(lender.years * 52) + " payments.";
        if (lender.balance < Currency() || lender.balance > FromCents(LargestCents))
            return "The balance must be between 0 and " + AmountText(FromCents(LargestCents)) + ".";
    }
    // The first interest is checked only when the lender gave it, since otherwise it takes no part
    // in the match.
    if (lender.hasFirstInterest) {
        if (std::string why = CheckAmount(lender.firstInterest, "first payment's interest"); !why.empty())
            return why;
    }
    return {};
}

} // namespace

MatchResult MatchLender(const LenderFigures& lender)
{
    MatchResult result;
    if (std::string why = CheckLender(lender); !why.empty()) {
        result.message = why;
        return result;
    }
    // Only with a balance given does each candidate need a schedule run of its own; without one,
    // every difference comes from the first payment.
    const bool balanceGiven = lender.balanceAfterPayments > 0;
    try {
        ForwardCalculation forward;
        SolveLoan loan;
        loan.principal = lender.principal;
        loan.annualRatePercent = lender.annualRatePercent;
        loan.years = lender.years;
        forward.setLoan(loan);

        // Every convention's payment and first interest, from the first payment of its schedule.
        // `lowerBound` is the least the convention's largest difference can be: its payment and
        // first-interest differences, and with a balance given a bound from the balance estimate.
        struct Candidate
        {
            ConventionMatch match;
            Currency lowerBound;
        };
        std::vector<Candidate> all;
        all.reserve(450);
        const double principal = lender.principal.toDouble();
        const int n = lender.balanceAfterPayments;
        for (int c = 0; c < static_cast<int>(CompoundingTable().size()); ++c) {
            for (int f = 0; f < static_cast<int>(PaymentFrequencyTable().size()); ++f) {
                const bool daysMatter = DaysMatter(f);
                // Where the days matter, every rate-factor row is tried; otherwise row 1 alone.
                for (int d = daysMatter ? 0 : 1; d < (daysMatter ? static_cast<int>(RateFactorTable().size()) : 2);
                     ++d) {
                    const LoanConvention convention{c, f, d};
                    forward.setConvention(convention);
                    // One payment yields the convention's payment and first interest, shared by
                    // all three roundings below.
                    const ScheduleResult first = forward.runFirst(1);
                    if (first.outcome != ScheduleOutcome::Completed || first.lastRow < 1)
                        continue;
                    const Currency firstInterest = ToCents(forward.interestOf(1));
                    // The balance after n payments of X at the rate r charged per payment is close
                    // to P g - X (g - 1) / r with g = (1 + r)^n: the schedule differs from it only by
                    // the year-start rounding of the principal part to four decimals (at most
                    // 0.00005 a year, grown by at most g) and floating error, well within `margin`.
                    // Only the ordering of the search uses it; every balance shown is the schedule's.
                    const double rate = balanceGiven ? forward.rates().ratePerPayment : 0.0;
                    const double growth = balanceGiven ? std::pow(1 + rate, n) : 1.0;
                    // For example, with growth 1.5 and a principal of 200,000, the margin is 1 +
                    // 0.003 + 0.0003 = 1.0033.
                    const double margin = 1.0 + 0.002 * growth + 1e-9 * principal * growth;
                    // Each rounding becomes a candidate of its own, so one convention yields up to
                    // three matches.
                    for (const PaymentRounding rounding :
                         {PaymentRounding::Nearest, PaymentRounding::Up, PaymentRounding::Down}) {
                        ConventionMatch match;
                        match.convention = convention;
                        match.daysMatter = daysMatter;
                        match.rounding = rounding;
                        match.payment = RoundedPayment(first.payment, rounding);
                        // A positive difference means the convention's payment is above the
                        // lender's.
                        match.paymentDifference = match.payment - lender.payment;
                        match.largestDifference = Magnitude(match.paymentDifference);
                        if (lender.hasFirstInterest) {
                            match.firstInterest = firstInterest;
                            match.firstInterestDifference = firstInterest - lender.firstInterest;
                            match.largestDifference =
                                std::max(match.largestDifference, Magnitude(match.firstInterestDifference));
                        }
                        // Without a balance, the bound is the final largest difference, because
                        // nothing further is worked out.
                        Currency lowerBound = match.largestDifference;
                        if (balanceGiven && rate > 0) {
                            const double x = match.payment.toDouble();
                            // For example, with P 100000, r 0.005 and n 12, g is about 1.0617. A
                            // payment of 860.66 then estimates about 106168 - 860.66 × 12.336,
                            // which is roughly 95551.
                            const double estimate = principal * growth - x * (growth - 1) / rate;
                            // The schedule's balance lies within the margin of the estimate, and
                            // within 2 more where the last payment takes a small balance or the
                            // loan has ended (balance 0).
                            const double low = std::max(0.0, estimate - margin - 2);
                            const double high = std::max(0.0, estimate + margin) + 2;
                            const double given = lender.balance.toDouble();
                            // The distance of the lender's balance outside the band [low, high],
                            // or 0 inside it. The balance difference can be no smaller than this.
                            const double apart = given < low ? low - given : given > high ? given - high : 0.0;
                            if (std::isfinite(estimate) && apart > 0)
                                lowerBound = std::max(lowerBound, Currency::fromDouble(std::min(apart, 1e12)));
                        }
                        all.push_back({match, lowerBound});
                    }
                }
            }
        }
        // Counts every candidate built, three per convention whose first payment ran, whether or
        // not its balance is worked out later.
        result.conventionsTried = static_cast<int>(all.size());

        // The balance costs a schedule of its own: it is worked out nearest first, and no further
        // than the conventions that could still come among the exact and the three nearest.
        std::vector<ConventionMatch> done;
        if (!balanceGiven) {
            for (Candidate& candidate : all)
                done.push_back(candidate.match);
        } else {
            // Sorting by the lower bound puts the candidates that could still match first. The
            // search below can then stop early, and ties keep the plainer convention first.
            std::sort(all.begin(), all.end(), [](const Candidate& a, const Candidate& b) {
                return std::make_tuple(a.lowerBound, Plainness(a.match)) <
                       std::make_tuple(b.lowerBound, Plainness(b.match));
            });
            std::map<std::tuple<int, int, int, std::int64_t>, Currency> balances;
            std::vector<Currency> nearestDifferences; // of the non-exact ones so far, ascending
            for (Candidate& candidate : all) {
                ConventionMatch& match = candidate.match;
                // Candidates are ascending by bound. Once a positive bound exceeds the
                // third-smallest non-exact difference, no later candidate can be exact or enter
                // the three nearest.
                if (candidate.lowerBound > Currency() && nearestDifferences.size() >= 3 &&
                    candidate.lowerBound > nearestDifferences[2])
                    break;
                // Different roundings often give the same cent payment, so one schedule serves
                // every candidate with the same convention and payment.
                const auto key = std::make_tuple(match.convention.compoundRow, match.convention.frequencyRow,
                                                 match.convention.rateFactorRow, match.payment.ticks());
                auto known = balances.find(key);
                if (known == balances.end()) {
                    forward.setConvention(match.convention);
                    // One payment more than needed, so that row n holds what the whole table holds.
                    const ScheduleResult run = forward.run(match.payment.toDouble(), n + 1);
                    // A failed run leaves the candidate out of `done` entirely, so it appears
                    // neither among the exact nor among the nearest.
                    if (run.outcome != ScheduleOutcome::Completed || run.lastRow < 1)
                        continue;
                    // A loan that ends before payment n has a balance of 0 then. Otherwise the
                    // balance is the one at row n, or at the last row when the run stopped
                    // earlier.
                    const Currency balance = run.lastRow < n && forward.paidOff(run)
                                                 ? Currency()
                                                 : ToCents(forward.balanceAfter(std::min(n, run.lastRow)));
                    known = balances.emplace(key, balance).first;
                }
                match.balance = known->second;
                match.balanceDifference = match.balance - lender.balance;
                match.largestDifference = std::max(match.largestDifference, Magnitude(match.balanceDifference));
                // Exact matches are kept out of the list, so the three nearest non-exact
                // differences decide when the search stops.
                if (match.largestDifference > Currency()) {
                    nearestDifferences.insert(
                        std::upper_bound(nearestDifferences.begin(), nearestDifferences.end(), match.largestDifference),
                        match.largestDifference);
                }
                done.push_back(match);
            }
        }

        for (ConventionMatch& match : done) {
            // A difference of 0 means the payment, the first interest if given and the balance if
            // given all agree to the cent.
            match.exact = match.largestDifference == Currency();
            match.description = DescribeConvention(match.convention, match.rounding);
            (match.exact ? result.exact : result.nearest).push_back(match);
        }
        std::sort(result.exact.begin(), result.exact.end(),
                  [](const ConventionMatch& a, const ConventionMatch& b) { return Plainness(a) < Plainness(b); });
        std::sort(result.nearest.begin(), result.nearest.end(), [](const ConventionMatch& a, const ConventionMatch& b) {
            return std::make_tuple(a.largestDifference, Plainness(a)) <
                   std::make_tuple(b.largestDifference, Plainness(b));
        });
        // Only the three nearest non-exact conventions are reported.
        if (result.nearest.size() > 3)
            result.nearest.resize(3);

        if (!result.exact.empty()) {
            result.outcome = SolveOutcome::Solved;
            result.explanation = "The lender's figures match a loan " + result.exact.front().description + ".";
            // The plainest exact convention is named, and the others that give the same figures
            // are only counted.
            const std::size_t others = result.exact.size() - 1;
            if (others > 0)
                result.explanation += " " + std::to_string(others) +
                                      (others == 1 ? " other convention gives" : " other conventions give") +
                                      " the same figures.";
        } else {
            result.outcome = SolveOutcome::NoAnswer;
            result.message = "No convention matches the lender's figures within a cent.";
            if (!result.nearest.empty())
                result.explanation = "The nearest is a loan " + result.nearest.front().description + ", " +
                                     AmountText(result.nearest.front().largestDifference) + " apart.";
        }
        return result;
    } catch (const ArithmeticError&) {
        // Any arithmetic failure discards the matches gathered so far, so the caller sees only the
        // message.
        result = MatchResult{};
        result.message = WrongEntryMessage;
        return result;
    }
}
