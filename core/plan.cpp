#include "core/plan.h"

#include "core/format.h"
#include "core/rates.h"
#include "core/schedule.h"

#include <algorithm>
#include <cmath>
#include <limits>

// ---------------------------------------------------------------------------------------------
// Dates

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool IsValidDate(const CivilDate& date)
{
    return date.year >= 1 && date.year <= 9999 && date.day >= 1 && date.day <= DaysInMonth(date.year, date.month);
}

// Days from civil and back: the era arithmetic of the proleptic Gregorian calendar (400-year
// eras of 146,097 days, years counted from March so that the leap day ends the year).
std::int64_t DayNumber(const CivilDate& date)
{
    const std::int64_t y = date.year - (date.month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;
    const std::int64_t m = date.month;
    const std::int64_t dayOfYear = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + date.day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

CivilDate DateFromDayNumber(std::int64_t days)
{
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

CivilDate AddDays(const CivilDate& date, std::int64_t days)
{
    return DateFromDayNumber(DayNumber(date) + days);
}

CivilDate MonthDayClamped(const CivilDate& date, int months, int day)
{
    const int index = date.year * 12 + (date.month - 1) + months;
    const int year = index / 12;
    const int month = index % 12 + 1;
    return {year, month, std::min(day, DaysInMonth(year, month))};
}

std::string IsoDate(const CivilDate& date)
{
    // Written digit by digit: the event names and notes of a large plan hold many dates.
    auto digits = [](int value, int width, char* out) {
        for (int i = width - 1; i >= 0; --i, value /= 10)
            out[i] = static_cast<char>('0' + value % 10);
    };
    if (date.year >= 0 && date.year <= 9999 && date.month >= 0 && date.month <= 99 && date.day >= 0 && date.day <= 99) {
        std::string text(10, '-');
        digits(date.year, 4, text.data());
        digits(date.month, 2, text.data() + 5);
        digits(date.day, 2, text.data() + 8);
        return text;
    }
    auto padded = [](int value, std::size_t width) {
        std::string text = std::to_string(value < 0 ? 0 : value);
        if (text.size() < width)
            text.insert(0, width - text.size(), '0');
        return text;
    };
    return padded(date.year, 4) + "-" + padded(date.month, 2) + "-" + padded(date.day, 2);
}

std::optional<CivilDate> ReadIsoDate(std::string_view text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    auto digits = [&](std::size_t from, std::size_t count, int& value) {
        value = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return false;
            value = value * 10 + (text[i] - '0');
        }
        return true;
    };
    CivilDate date;
    if (!digits(0, 4, date.year) || !digits(5, 2, date.month) || !digits(8, 2, date.day) || !IsValidDate(date))
        return std::nullopt;
    return date;
}

// ---------------------------------------------------------------------------------------------
// The engine

namespace {

// The one place where a plan's choices meet the program's tables. A value outside its list (only
// a cast makes one) throws ArithmeticError, as a table index out of range does.
const CompoundPeriodRow& CompoundRow(Compounding compounding)
{
    return RowOf(compounding);
}
const PaymentFrequencyRow& FrequencyRow(PaymentFrequency frequency)
{
    return RowOf(frequency);
}
const RateFactorRow& RateFactorRowOf(RateFactor rateFactor)
{
    return RowOf(rateFactor);
}

const char* const TermLimitMessage = "Wrong entry, 40 Years limit.";

struct Refusal
{
    std::string message;
    int event = -1;
};

const char* KindName(PlanEventKind kind)
{
    switch (kind) {
    case PlanEventKind::LumpSum:
        return "lump sum";
    case PlanEventKind::ExtraEachPayment:
        return "extra with every payment";
    case PlanEventKind::PaymentChange:
        return "payment change";
    case PlanEventKind::Renewal:
        return "renewal";
    }
    return "event";
}

std::string RateText(Currency rate)
{
    return FormatMask(rate, "###.00") + " %";
}

bool ValidRate(Currency rate)
{
    return rate > Currency() && rate <= Currency::fromWhole(PlanRateLimit);
}

// What the loop works from: the rows of the tables, the dates of every payment the amortization
// allows, and the events as changes at payment numbers.
struct Change
{
    int payment = 0; // the payment it takes effect with (1-based)
    int order = 0;   // 0 rate or payment changes, 1 prepayments starting, 2 extras ending
    std::int64_t day = 0;
    int event = 0;
};

struct Prepared
{
    const CompoundPeriodRow* compound = nullptr;
    const PaymentFrequencyRow* frequency = nullptr;
    double twoWeek = 0.0;
    double oneWeek = 0.0;
    double termYears = 0.0;
    int perYear = 0;
    int bound = 0;                  // the most payments the amortization makes
    std::vector<std::int64_t> days; // day number of payment k at [k - 1]
    std::vector<CivilDate> dates;   // and its date
    std::vector<Change> changes;    // by payment, then order, then date, then event
    std::vector<int> emptyRanges;   // extras whose range holds no payment
};

// Rate, payment and the running values of the loop for one run of the plan.
struct RunOptions
{
    bool storeRows = true;
    bool prepayments = true;  // false: the comparison plan without lump sums and extras
    int stressedRenewal = -1; // event index whose rate is raised
    Currency stressPoints;
};

struct RunOutcome
{
    bool neverEnds = false; // a payment does not cover the interest due
    int neverEndsEvent = -1;
    Currency neverEndsPayment;
    Currency neverEndsInterest;
    int last = 0;
    bool paidOff = false;
    std::int64_t lastDay = 0;
    Currency lastBalance;
    Currency cumulativeInterest;
    Currency cumulativePrincipal;
    Currency firstPayment;
    double firstPaymentUnrounded = 0.0;
    std::vector<double> renewalPaymentsUnrounded;
    double periodicRate = 0.0;
    double ratePerPayment = 0.0;
    std::vector<std::pair<int, Currency>> renewalPayments; // (event, payment after it)
    std::vector<int> renewalPaymentNumbers;
    int cappedLumpEvent = -1;      // the lump sum that reached the balance, -1 for none
    Currency cappedTo;             // the prepayment actually paid with it
    std::vector<int> unusedEvents; // events whose payment never came (the loan ended before)
};

struct RowDoubles
{
    double interest = 0.0;
    double principal = 0.0;
    double balance = 0.0;
    double cumulativeInterest = 0.0;
    double cumulativePrincipal = 0.0;
};

ScheduleRowAmounts ToAmounts(const RowDoubles& row)
{
    return {Currency::fromDouble(row.interest), Currency::fromDouble(row.principal), Currency::fromDouble(row.balance),
            Currency::fromDouble(row.cumulativeInterest), Currency::fromDouble(row.cumulativePrincipal)};
}

RateConversionResult Convert(const Prepared& prepared, Currency rate, double termYears)
{
    return ConvertRates(rate, *prepared.compound, *prepared.frequency, prepared.twoWeek, prepared.oneWeek, termYears);
}

// Years of the amortization left before payment k.
double RemainingYears(const Prepared& prepared, int k)
{
    return prepared.termYears - static_cast<double>(k - 1) / prepared.perYear;
}

RunOutcome Run(const PlanRequest& request, const Prepared& prepared, const RunOptions& options,
               std::vector<PlanRow>* rows)
{
    RunOutcome outcome;
    const double principal = request.principal.toDouble();
    RateConversionResult rates = Convert(prepared, request.annualRate, prepared.termYears);
    double rate = rates.ratePerPayment;
    double payment = LevelPayment(principal, rates);
    Currency annualRate = request.annualRate;
    outcome.periodicRate = rates.periodicRate;
    outcome.ratePerPayment = rate;
    outcome.firstPayment = Currency::fromDouble(payment);
    outcome.firstPaymentUnrounded = payment;

    double balance = principal;
    double interestPart = rate * principal;
    double principalPart = payment - interestPart;
    double cumulativeInterest = 0.0;
    double cumulativePrincipal = 0.0;
    Currency activeExtra;
    int lowerPaymentExtras = 0; // extras in force that re-amortize after each payment
    std::vector<char> started(request.events.size(), 0);
    // Every payment the amortization allows has its row; the rows not made are cut off below.
    if (rows)
        rows->resize(static_cast<std::size_t>(prepared.bound));

    // The unrounded values of the previous and the current row; their stored amounts.
    RowDoubles previousDoubles{};
    RowDoubles currentDoubles{};
    ScheduleRowAmounts previous{};
    ScheduleRowAmounts current{};
    Currency currentExtra;
    Currency currentRegularPrincipal;
    bool capped = false;

    const auto& events = request.events;
    std::size_t nextChange = 0;
    const int bound = prepared.bound;
    int last = 0;
    int nextYearStart = 1; // the first payment of the current or the coming year
    for (int k = 1; k <= bound; ++k) {
        Currency lump;
        bool lumpLowers = false;
        int lumpEvent = -1;
        while (nextChange < prepared.changes.size() && prepared.changes[nextChange].payment == k) {
            const Change& change = prepared.changes[nextChange++];
            const PlanEvent& event = events[static_cast<std::size_t>(change.event)];
            if (change.order == 2) { // an extra's range has ended
                if (!options.prepayments)
                    continue;
                activeExtra -= event.amount;
                if (event.effect == PrepaymentEffect::LowerPayment)
                    --lowerPaymentExtras;
                continue;
            }
            started[static_cast<std::size_t>(change.event)] = 1;
            switch (event.kind) {
            case PlanEventKind::Renewal: {
                annualRate = event.rate;
                if (change.event == options.stressedRenewal)
                    annualRate += options.stressPoints;
                const RateConversionResult renewed = Convert(prepared, annualRate, RemainingYears(prepared, k));
                rate = renewed.ratePerPayment;
                if (!event.keepPayment)
                    payment = LevelPayment(balance, renewed);
                interestPart = rate * balance;
                principalPart = payment - interestPart;
                outcome.renewalPayments.emplace_back(change.event, Currency::fromDouble(payment));
                outcome.renewalPaymentsUnrounded.push_back(payment);
                outcome.renewalPaymentNumbers.push_back(k);
                if (principalPart <= 0.0 && !outcome.neverEnds) {
                    outcome.neverEnds = true;
                    outcome.neverEndsEvent = change.event;
                    outcome.neverEndsPayment = Currency::fromDouble(payment);
                    outcome.neverEndsInterest = Currency::fromDouble(interestPart);
                }
                break;
            }
            case PlanEventKind::PaymentChange: {
                if (event.byPercent)
                    payment = payment * (1.0 + event.percent.toDouble() / 100.0);
                else
                    payment = event.amount.toDouble();
                principalPart = payment - interestPart;
                if (principalPart <= 0.0 && !outcome.neverEnds) {
                    outcome.neverEnds = true;
                    outcome.neverEndsEvent = change.event;
                    outcome.neverEndsPayment = Currency::fromDouble(payment);
                    outcome.neverEndsInterest = Currency::fromDouble(interestPart);
                }
                break;
            }
            case PlanEventKind::LumpSum:
                if (options.prepayments) {
                    lump += event.amount;
                    if (lumpEvent < 0)
                        lumpEvent = change.event;
                    lumpLowers = lumpLowers || event.effect == PrepaymentEffect::LowerPayment;
                }
                break;
            case PlanEventKind::ExtraEachPayment:
                if (options.prepayments) {
                    activeExtra += event.amount;
                    if (event.effect == PrepaymentEffect::LowerPayment)
                        ++lowerPaymentExtras;
                }
                break;
            }
        }
        if (outcome.neverEnds)
            break;
        const bool lowerAfter = lumpLowers || lowerPaymentExtras > 0;
        if (k == nextYearStart + prepared.perYear)
            nextYearStart = k;

        const Currency prepayment = lump + activeExtra;
        if (prepayment > Currency()) {
            currentRegularPrincipal = Currency::fromDouble(principalPart);
            // The prepayment joins the principal part rounded to four decimals, as the year's
            // additional payment does; one that reaches the balance ends the loan with this
            // payment (the final-payment adjustment below takes off what is too much).
            capped = currentRegularPrincipal + prepayment >= Currency::fromDouble(balance);
            principalPart = (currentRegularPrincipal + prepayment).toDouble();
            currentExtra = prepayment;
        } else {
            if (k == nextYearStart)
                JoinYearStartPayment(principalPart, Currency(), balance,
                                     last == 0 ? Currency() : Currency::fromDouble(currentDoubles.principal));
            currentExtra = Currency();
        }

        const double rowInterest = interestPart;
        const double rowPrincipal = principalPart;
        balance -= principalPart;
        interestPart = rate * balance;
        principalPart = payment - interestPart;
        if (rowInterest < 0)
            break; // the balance had already fallen below zero: this payment is not made

        cumulativeInterest += rowInterest;
        cumulativePrincipal += rowPrincipal;
        previousDoubles = currentDoubles;
        currentDoubles = {rowInterest, rowPrincipal, balance, cumulativeInterest, cumulativePrincipal};
        last = k;
        if (rows) {
            // Only a run that keeps its rows converts every one; the others convert the last two.
            current = ToAmounts(currentDoubles);
            PlanRow row;
            row.number = k;
            row.date = prepared.dates[static_cast<std::size_t>(k - 1)];
            row.extra = currentExtra;
            row.interest = current.interest;
            row.principal = current.principal;
            row.balance = current.balance;
            row.cumulativeInterest = current.cumulativeInterest;
            row.cumulativePrincipal = current.cumulativePrincipal;
            row.payment = row.interest + row.principal - row.extra;
            (*rows)[static_cast<std::size_t>(k - 1)] = row;
        }
        if (capped) {
            outcome.cappedLumpEvent = lumpEvent;
            break;
        }
        if (lowerAfter && balance > 0.0) {
            // Re-amortize what is left over the rest of the amortization.
            const double remaining = RemainingYears(prepared, k + 1);
            if (remaining > 0.0) {
                payment = LevelPayment(balance, Convert(prepared, annualRate, remaining));
                interestPart = rate * balance;
                principalPart = payment - interestPart;
            }
        }
        if (lowerPaymentExtras > 0)
            continue; // every payment re-amortizes: each goes through the steps above

        // The payments up to the next event or the next year's start change nothing but the
        // running values: the same steps as above, in a loop with no call in it so that the
        // running values stay in registers. A payment that needs more (an amount that needs the
        // exact rounding, a prepayment that reaches the balance, a balance already below zero)
        // leaves the loop and goes through the steps above.
        const int nextChangePayment =
            nextChange < prepared.changes.size() ? prepared.changes[nextChange].payment : bound + 1;
        const int stop = std::min({bound, nextChangePayment - 1, nextYearStart + prepared.perYear - 1});
        if (stop <= k)
            continue;
        const Currency extra = activeExtra;
        const bool withExtra = extra > Currency();
        if (extra.ticks() >= std::int64_t(1) << 52)
            continue; // an extra this large goes through the steps above
        const double extraTicks = static_cast<double>(extra.ticks());
        const CivilDate* const dates = prepared.dates.data();
        PlanRow* const rowData = rows ? rows->data() : nullptr;
        // The unrounded values of the last row made here: its balance and cumulative sums are the
        // running values, and the row before it is the running values at the start of its payment.
        double lastInterest = currentDoubles.interest;
        double lastPrincipal = currentDoubles.principal;
        double balanceBefore = balance;
        double interestSoFarBefore = cumulativeInterest;
        double principalSoFarBefore = cumulativePrincipal;
        double interestBefore = previousDoubles.interest;
        double principalBefore = previousDoubles.principal;
        Currency lastRegularPrincipal = currentRegularPrincipal;
        int j = k + 1;
        for (; j <= stop; ++j) {
            // Each payment is worked into new values first and kept only when it needs nothing
            // more; otherwise the loop ends and the payment is worked again above, the same way.
            double joinedPrincipal = principalPart;
            Currency regularPrincipal;
            if (withExtra) {
                // The principal part rounded to ten-thousandths as tryFromDoubleQuickly rounds it,
                // kept as a whole-numbered double: with the extra's ticks added (both below 2^52)
                // it is the joined amount exactly, without going through an integer and back.
                const double regularTicks = (principalPart * Currency::Scale + 0x1.8p52) - 0x1.8p52;
                Currency balanceNow;
                const bool quick = Currency::tryFromDoubleQuickly(principalPart, regularPrincipal) &
                                   Currency::tryFromDoubleQuickly(balance, balanceNow);
                if (!quick) [[unlikely]]
                    break;
                if (regularPrincipal.ticks() + extra.ticks() >= balanceNow.ticks()) [[unlikely]]
                    break; // the prepayment ends the loan
                // Below the balance, so below 2^40 ten-thousandths: Currency::toDouble's quick path.
                joinedPrincipal = (regularTicks + extraTicks) / Currency::Scale;
            }
            const double rowInterest = interestPart;
            const double rowPrincipal = joinedPrincipal;
            if (rowInterest < 0) [[unlikely]]
                break; // the balance had already fallen below zero
            const double newBalance = balance - joinedPrincipal;
            const double newInterestSoFar = cumulativeInterest + rowInterest;
            const double newPrincipalSoFar = cumulativePrincipal + rowPrincipal;
            if (rowData) {
                Currency interest, principalPaid, balanceLeft, interestSoFar, principalSoFar;
                const bool quick = Currency::tryFromDoubleQuickly(rowInterest, interest) &
                                   Currency::tryFromDoubleQuickly(rowPrincipal, principalPaid) &
                                   Currency::tryFromDoubleQuickly(newBalance, balanceLeft) &
                                   Currency::tryFromDoubleQuickly(newInterestSoFar, interestSoFar) &
                                   Currency::tryFromDoubleQuickly(newPrincipalSoFar, principalSoFar);
                if (!quick) [[unlikely]]
                    break;
                PlanRow& row = rowData[j - 1];
                row.number = j;
                row.date = dates[j - 1];
                // All three below 2^41 in magnitude (the extra is part of the principal): no overflow.
                row.payment = Currency::fromTicks(interest.ticks() + principalPaid.ticks() - extra.ticks());
                row.extra = extra;
                row.interest = interest;
                row.principal = principalPaid;
                row.balance = balanceLeft;
                row.cumulativeInterest = interestSoFar;
                row.cumulativePrincipal = principalSoFar;
            }
            interestBefore = lastInterest;
            principalBefore = lastPrincipal;
            balanceBefore = balance;
            interestSoFarBefore = cumulativeInterest;
            principalSoFarBefore = cumulativePrincipal;
            balance = newBalance;
            interestPart = rate * balance;
            principalPart = payment - interestPart;
            cumulativeInterest = newInterestSoFar;
            cumulativePrincipal = newPrincipalSoFar;
            lastInterest = rowInterest;
            lastPrincipal = rowPrincipal;
            if (withExtra)
                lastRegularPrincipal = regularPrincipal;
        }
        if (j - 1 > k) {
            last = j - 1;
            currentDoubles = {lastInterest, lastPrincipal, balance, cumulativeInterest, cumulativePrincipal};
            previousDoubles = {interestBefore, principalBefore, balanceBefore, interestSoFarBefore,
                               principalSoFarBefore};
            currentExtra = extra;
            currentRegularPrincipal = lastRegularPrincipal;
        }
        k = j - 1; // the payment that left the loop, if any, is the next one above
    }
    if (rows)
        rows->resize(static_cast<std::size_t>(last));
    if (outcome.neverEnds)
        return outcome;
    if (!std::isfinite(balance))
        throw ArithmeticError("overflow");

    if (last >= 1) {
        current = ToAmounts(currentDoubles);
        previous = last >= 2 ? ToAmounts(previousDoubles) : ScheduleRowAmounts{};
    }
    if (balance < 2 && last >= 1) {
        const Currency balanceBefore = last == 1 ? request.principal : previous.balance;
        AdjustFinalPayment(current, balanceBefore, last == 1 ? Currency() : previous.cumulativeInterest);
        if (capped)
            outcome.cappedTo = std::max(Currency(), current.principal - currentRegularPrincipal);
        if (rows) {
            PlanRow& row = rows->back();
            row.principal = current.principal;
            row.balance = current.balance;
            row.cumulativeInterest = current.cumulativeInterest;
            row.cumulativePrincipal = current.cumulativePrincipal;
            row.extra = std::min(row.extra, std::max(Currency(), current.principal - currentRegularPrincipal));
            row.payment = row.interest + row.principal - row.extra;
        }
    }
    outcome.last = last;
    outcome.lastBalance = current.balance;
    outcome.paidOff = last >= 1 && current.balance == Currency();
    outcome.lastDay = last >= 1 ? prepared.days[static_cast<std::size_t>(last - 1)] : 0;
    outcome.cumulativeInterest = current.cumulativeInterest;
    outcome.cumulativePrincipal = current.cumulativePrincipal;
    for (const int e : prepared.emptyRanges)
        started[static_cast<std::size_t>(e)] = 1;
    for (std::size_t e = 0; e < events.size(); ++e)
        if (!started[e] && (options.prepayments || (events[e].kind != PlanEventKind::LumpSum &&
                                                    events[e].kind != PlanEventKind::ExtraEachPayment)))
            outcome.unusedEvents.push_back(static_cast<int>(e));
    return outcome;
}

// The payment dates of the amortization: monthly on the first payment's day, clamped to short
// months; semi-monthly on that day and fifteen days later, both clamped; every 14 or 7 days.
std::vector<CivilDate> PaymentDates(const PlanRequest& request, int count)
{
    std::vector<CivilDate> dates;
    dates.reserve(static_cast<std::size_t>(count));
    const CivilDate first = request.firstPayment;
    const int step =
        request.frequency == PaymentFrequency::TwoWeeks || request.frequency == PaymentFrequency::BiweeklyAccelerated
            ? 14
            : 7;
    switch (request.frequency) {
    case PaymentFrequency::Monthly:
        for (int j = 0; j < count; ++j)
            dates.push_back(MonthDayClamped(first, j, first.day));
        break;
    case PaymentFrequency::Semimonthly:
        for (int j = 0; j < count; ++j)
            dates.push_back(MonthDayClamped(first, j / 2, j % 2 == 0 ? first.day : first.day + 15));
        break;
    default: {
        // 7 or 14 days on; the month's length is worked out once a month.
        CivilDate date = first;
        int length = DaysInMonth(date.year, date.month);
        for (int j = 0; j < count; ++j) {
            dates.push_back(date);
            date.day += step;
            if (date.day > length) {
                date.day -= length;
                if (++date.month > 12) {
                    date.month = 1;
                    ++date.year;
                }
                length = DaysInMonth(date.year, date.month);
            }
        }
        break;
    }
    }
    return dates;
}

std::vector<std::int64_t> PaymentDays(const PlanRequest& request, int count)
{
    std::vector<std::int64_t> days;
    days.reserve(static_cast<std::size_t>(count));
    const CivilDate first = request.firstPayment;
    const std::int64_t firstDay = DayNumber(first);
    switch (request.frequency) {
    case PaymentFrequency::Monthly:
        for (int j = 0; j < count; ++j)
            days.push_back(DayNumber(MonthDayClamped(first, j, first.day)));
        break;
    case PaymentFrequency::Semimonthly:
        for (int j = 0; j < count; ++j)
            days.push_back(DayNumber(MonthDayClamped(first, j / 2, j % 2 == 0 ? first.day : first.day + 15)));
        break;
    case PaymentFrequency::TwoWeeks:
    case PaymentFrequency::BiweeklyAccelerated:
        for (int j = 0; j < count; ++j)
            days.push_back(firstDay + 14 * static_cast<std::int64_t>(j));
        break;
    case PaymentFrequency::OneWeek:
    case PaymentFrequency::WeeklyAccelerated:
        for (int j = 0; j < count; ++j)
            days.push_back(firstDay + 7 * static_cast<std::int64_t>(j));
        break;
    }
    return days;
}

std::optional<Refusal> CheckRequest(const PlanRequest& request)
{
    if (request.years < 0 || request.months < 0 || request.months > 11)
        return Refusal{"The amortization must be whole years and 0 to 11 months."};
    if (request.years * 12 + request.months > 480)
        return Refusal{TermLimitMessage};
    if (request.years * 12 + request.months < 1)
        return Refusal{"The amortization must be at least one month."};
    if (!(request.principal > Currency()))
        return Refusal{"The principal must be above 0."};
    if (!ValidRate(request.annualRate))
        return Refusal{"The annual rate must be above 0 and at most " + std::to_string(PlanRateLimit) + " %."};
    if (!IsValidDate(request.firstPayment))
        return Refusal{"The first payment date " + IsoDate(request.firstPayment) + " does not exist."};
    if (request.frequency == PaymentFrequency::Semimonthly && request.firstPayment.day > 27)
        return Refusal{"Semi-monthly payments fall on the first payment's day and 15 days later: the first "
                       "payment's day must be 1 to 27 so that the two payments of a month never fall on the "
                       "same day."};
    if (request.events.size() > static_cast<std::size_t>(PlanEventLimit))
        return Refusal{"A plan holds at most 1,000 events; this one has " + std::to_string(request.events.size()) +
                       "."};
    for (std::size_t i = 0; i < request.events.size(); ++i) {
        const PlanEvent& event = request.events[i];
        const int index = static_cast<int>(i);
        // The name is built only for a refusal: most plans have none, and a plan may hold 1,000 events.
        const auto name = [&] { return DescribePlanEvent(request, index); };
        if (!IsValidDate(event.date))
            return Refusal{name() + ": the date does not exist.", index};
        switch (event.kind) {
        case PlanEventKind::LumpSum:
            if (!(event.amount > Currency()))
                return Refusal{name() + ": the amount must be above 0.", index};
            break;
        case PlanEventKind::ExtraEachPayment:
            if (!(event.amount > Currency()))
                return Refusal{name() + ": the amount must be above 0.", index};
            if (event.until && !IsValidDate(*event.until))
                return Refusal{name() + ": the end date " + IsoDate(*event.until) + " does not exist.", index};
            if (event.until && *event.until < event.date)
                return Refusal{name() + ": it ends (" + IsoDate(*event.until) + ") before it starts.", index};
            break;
        case PlanEventKind::PaymentChange:
            if (event.byPercent ? !(event.percent > Currency()) : !(event.amount > Currency()))
                return Refusal{
                    name() + (event.byPercent ? ": the rise must be above 0 %." : ": the payment must be above 0."),
                    index};
            break;
        case PlanEventKind::Renewal:
            if (!ValidRate(event.rate))
                return Refusal{
                    name() + ": the rate must be above 0 and at most " + std::to_string(PlanRateLimit) + " %.", index};
            break;
        }
    }
    return std::nullopt;
}

// The dates, the bound and the events as changes at payment numbers. Refuses events outside the
// amortization.
std::optional<Refusal> Prepare(const PlanRequest& request, Prepared& prepared)
{
    prepared.compound = &CompoundRow(request.compounding);
    prepared.frequency = &FrequencyRow(request.frequency);
    const RateFactorRow& factor = RateFactorRowOf(request.rateFactor);
    prepared.twoWeek = factor.twoWeekPeriodsPerYear;
    prepared.oneWeek = factor.oneWeekPeriodsPerYear;
    // Whole years as the Mortgage Tables take them; months as twelfths of a year.
    prepared.termYears =
        request.months == 0 ? static_cast<double>(request.years) : request.years + request.months / 12.0;
    prepared.perYear = prepared.frequency->paymentsPerYear;
    prepared.bound = ToInteger(prepared.frequency->boundPerYear * prepared.termYears);
    prepared.days = PaymentDays(request, prepared.bound);
    prepared.dates = PaymentDates(request, prepared.bound);
    if (prepared.bound < 1)
        return Refusal{"The amortization is too short for one payment."};
    if (DateFromDayNumber(prepared.days.back()).year > 9999)
        return Refusal{"The payments would run past the year 9999."};

    // The amortization's last payment: its years and months of payments.
    const int amortizationPayments = std::clamp(ToInteger(prepared.termYears * prepared.perYear), 1, prepared.bound);
    const std::int64_t firstDay = prepared.days.front();
    const std::int64_t lastDay = prepared.days[static_cast<std::size_t>(amortizationPayments - 1)];
    auto paymentOnOrAfter = [&](std::int64_t day) {
        return static_cast<int>(std::lower_bound(prepared.days.begin(), prepared.days.end(), day) -
                                prepared.days.begin()) +
               1;
    };
    for (std::size_t i = 0; i < request.events.size(); ++i) {
        const PlanEvent& event = request.events[i];
        const int index = static_cast<int>(i);
        const std::int64_t day = DayNumber(event.date);
        if (day < firstDay)
            return Refusal{DescribePlanEvent(request, index) + " comes before the first payment (" +
                               IsoDate(request.firstPayment) + ").",
                           index};
        if (day > lastDay)
            return Refusal{DescribePlanEvent(request, index) + " comes after the last payment of the amortization (" +
                               IsoDate(DateFromDayNumber(lastDay)) + ").",
                           index};
        const int start = paymentOnOrAfter(day);
        if (event.kind == PlanEventKind::ExtraEachPayment) {
            // The first payment after the range: the extra stops there.
            if (event.until) {
                const int end = static_cast<int>(std::upper_bound(prepared.days.begin(), prepared.days.end(),
                                                                  DayNumber(*event.until)) -
                                                 prepared.days.begin()) +
                                1;
                if (end <= start) {
                    prepared.emptyRanges.push_back(index); // no payment falls in the range
                    continue;
                }
                prepared.changes.push_back({start, 1, day, index});
                if (end <= prepared.bound)
                    prepared.changes.push_back({end, 2, day, index});
                continue;
            }
        }
        const int order = event.kind == PlanEventKind::Renewal || event.kind == PlanEventKind::PaymentChange ? 0 : 1;
        prepared.changes.push_back({start, order, day, index});
    }
    // Extras end before anything starts at a payment, so a range that ends where another begins
    // never counts twice; rate and payment changes come before the prepayments of the payment.
    std::sort(prepared.changes.begin(), prepared.changes.end(), [](const Change& a, const Change& b) {
        const int orderA = a.order == 2 ? -1 : a.order;
        const int orderB = b.order == 2 ? -1 : b.order;
        if (a.payment != b.payment)
            return a.payment < b.payment;
        if (orderA != orderB)
            return orderA < orderB;
        if (a.day != b.day)
            return a.day < b.day;
        return a.event < b.event;
    });
    return std::nullopt;
}

int WholeMonthsBetween(const CivilDate& from, const CivilDate& to)
{
    int months = (to.year - from.year) * 12 + (to.month - from.month);
    if (to.day < from.day && to.day < DaysInMonth(to.year, to.month))
        --months;
    return months;
}

void NoteOverlappingExtras(const PlanRequest& request, std::vector<std::string>& notes)
{
    std::vector<int> extras;
    for (std::size_t i = 0; i < request.events.size(); ++i)
        if (request.events[i].kind == PlanEventKind::ExtraEachPayment)
            extras.push_back(static_cast<int>(i));
    std::sort(extras.begin(), extras.end(), [&](int a, int b) {
        return request.events[static_cast<std::size_t>(a)].date < request.events[static_cast<std::size_t>(b)].date;
    });
    // Sorted by start: each range is checked against the one reaching furthest before it.
    int furthest = -1;
    for (const int e : extras) {
        const PlanEvent& event = request.events[static_cast<std::size_t>(e)];
        if (furthest >= 0) {
            const PlanEvent& before = request.events[static_cast<std::size_t>(furthest)];
            if (!before.until || *before.until >= event.date)
                notes.push_back(DescribePlanEvent(request, furthest) + " and " + DescribePlanEvent(request, e) +
                                " overlap: on the payments they share, both amounts are paid.");
        }
        const PlanEvent* reach = furthest >= 0 ? &request.events[static_cast<std::size_t>(furthest)] : nullptr;
        if (!reach || (reach->until && (!event.until || *event.until > *reach->until)))
            furthest = e;
    }
}

StressCase Stress(const PlanRequest& request, const Prepared& prepared, int renewalEvent, int points)
{
    RunOptions options;
    options.storeRows = false;
    options.stressedRenewal = renewalEvent;
    options.stressPoints = Currency::fromWhole(points);
    StressCase stress;
    stress.rate = request.events[static_cast<std::size_t>(renewalEvent)].rate + options.stressPoints;
    const RunOutcome outcome = Run(request, prepared, options, nullptr);
    for (const auto& [event, payment] : outcome.renewalPayments)
        if (event == renewalEvent)
            stress.payment = payment;
    stress.neverEnds = outcome.neverEnds;
    stress.paidOff = !outcome.neverEnds && outcome.paidOff;
    if (stress.paidOff)
        stress.mortgageFree = DateFromDayNumber(outcome.lastDay);
    return stress;
}

void Compute(const PlanRequest& request, PlanResult& result)
{
    if (const auto refusal = CheckRequest(request)) {
        result.rows.clear();
        result.outcome = PlanOutcome::Refused;
        result.message = refusal->message;
        result.failedEvent = refusal->event;
        return;
    }
    Prepared prepared;
    if (const auto refusal = Prepare(request, prepared)) {
        result.rows.clear();
        result.outcome = PlanOutcome::Refused;
        result.message = refusal->message;
        result.failedEvent = refusal->event;
        return;
    }
    result.paymentsPerYear = prepared.perYear;
    result.rows.reserve(static_cast<std::size_t>(prepared.bound));
    const RunOutcome plan = Run(request, prepared, RunOptions{}, &result.rows);
    if (plan.neverEnds) {
        result.outcome = PlanOutcome::Refused;
        result.failedEvent = plan.neverEndsEvent;
        result.message =
            DescribePlanEvent(request, plan.neverEndsEvent) + ": the payment " +
            PlanAmountText(plan.neverEndsPayment, request.currencySymbol) + " does not cover the interest due (" +
            PlanAmountText(plan.neverEndsInterest, request.currencySymbol) + "); the loan would never end.";
        result.rows.clear();
        return;
    }
    result.periodicRate = plan.periodicRate;
    result.ratePerPayment = plan.ratePerPayment;
    result.payment = plan.firstPayment;
    result.paymentUnrounded = plan.firstPaymentUnrounded;
    result.paymentCount = plan.last;
    result.paidOff = plan.paidOff;
    if (plan.paidOff)
        result.mortgageFree = DateFromDayNumber(plan.lastDay);
    result.totalInterest = plan.cumulativeInterest;
    result.totalPaid = plan.cumulativeInterest + plan.cumulativePrincipal;

    if (plan.cappedLumpEvent >= 0)
        result.notes.push_back(DescribePlanEvent(request, plan.cappedLumpEvent) +
                               " is more than the balance left: only " +
                               PlanAmountText(plan.cappedTo, request.currencySymbol) +
                               " of the prepayment is paid, and the mortgage ends with that payment.");
    for (const int e : prepared.emptyRanges)
        result.notes.push_back(DescribePlanEvent(request, e) +
                               " has no payment between its dates: it changes nothing.");
    NoteOverlappingExtras(request, result.notes);
    for (const int e : plan.unusedEvents)
        result.notes.push_back(DescribePlanEvent(request, e) +
                               " comes after the mortgage is paid off: it changes nothing.");
    if (!plan.paidOff)
        result.notes.push_back("The plan does not pay off the mortgage within the amortization: " +
                               PlanAmountText(plan.lastBalance, request.currencySymbol) +
                               " is left after the last payment.");

    // The same plan without lump sums and extras.
    RunOptions without;
    without.storeRows = false;
    without.prepayments = false;
    const bool anyPrepayment = std::any_of(request.events.begin(), request.events.end(), [](const PlanEvent& event) {
        return event.kind == PlanEventKind::LumpSum || event.kind == PlanEventKind::ExtraEachPayment;
    });
    // Without prepayments the plan is its own comparison.
    const RunOutcome comparison = anyPrepayment ? Run(request, prepared, without, nullptr) : plan;
    if (!comparison.neverEnds) {
        result.comparisonPaidOff = comparison.paidOff;
        result.comparisonPaymentCount = comparison.last;
        result.comparisonTotalInterest = comparison.cumulativeInterest;
        if (comparison.paidOff)
            result.comparisonMortgageFree = DateFromDayNumber(comparison.lastDay);
        result.interestSaved = comparison.cumulativeInterest - plan.cumulativeInterest;
        result.paymentsSaved = comparison.last - plan.last;
        if (comparison.paidOff && plan.paidOff)
            result.monthsSaved = WholeMonthsBetween(result.mortgageFree, result.comparisonMortgageFree);
    }

    for (std::size_t i = 0; i < plan.renewalPayments.size(); ++i) {
        PlanRenewal renewal;
        renewal.eventIndex = plan.renewalPayments[i].first;
        const PlanEvent& event = request.events[static_cast<std::size_t>(renewal.eventIndex)];
        renewal.date = event.date;
        renewal.rate = event.rate;
        renewal.payment = plan.renewalPayments[i].second;
        renewal.paymentUnrounded = plan.renewalPaymentsUnrounded[i];
        renewal.paymentNumber = plan.renewalPaymentNumbers[i];
        if (request.stressTest)
            for (int points = 1; points <= 3; ++points)
                renewal.stress[static_cast<std::size_t>(points - 1)] =
                    Stress(request, prepared, renewal.eventIndex, points);
        result.renewals.push_back(renewal);
    }
}

} // namespace

PlanResult ComputePlan(const PlanRequest& request)
{
    PlanResult result;
    ComputePlan(request, result);
    return result;
}

void ComputePlan(const PlanRequest& request, PlanResult& result)
{
    // The rows are kept as they are: the plan writes over them, so only rows beyond the last
    // plan's are made new (and a refused plan clears them).
    std::vector<PlanRow> rows = std::move(result.rows);
    result = PlanResult{};
    result.rows = std::move(rows);
    try {
        Compute(request, result);
    } catch (const ArithmeticError&) {
        result.rows.clear();
        result = PlanResult{};
        result.outcome = PlanOutcome::Refused;
        result.message = "Wrong entry, try again";
    } catch (const std::out_of_range&) {
        result = PlanResult{};
        result.outcome = PlanOutcome::Refused;
        result.message = "Wrong entry, try again";
    }
}

std::vector<PlanYearRow> FoldPlanByYear(const std::vector<PlanRow>& rows)
{
    std::vector<PlanYearRow> years;
    for (const PlanRow& row : rows) {
        if (years.empty() || years.back().year != row.date.year) {
            years.emplace_back();
            years.back().year = row.date.year;
        }
        PlanYearRow& year = years.back();
        ++year.payments;
        year.payment += row.payment;
        year.extra += row.extra;
        year.interest += row.interest;
        year.principal += row.principal;
        year.balance = row.balance;
        year.cumulativeInterest = row.cumulativeInterest;
    }
    return years;
}

std::string DescribePlanEvent(const PlanRequest& request, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= request.events.size())
        return "Event " + std::to_string(index + 1);
    const PlanEvent& event = request.events[static_cast<std::size_t>(index)];
    std::string text = "Event ";
    text += std::to_string(index + 1);
    text += " (";
    text += KindName(event.kind);
    text += " on ";
    text += IsoDate(event.date);
    text += ')';
    return text;
}

// ---------------------------------------------------------------------------------------------
// Texts

std::string PlanAmountText(Currency amount, std::string_view symbol)
{
    const std::string digits = FormatMask(amount, "###,,###.00");
    if (!digits.empty() && digits[0] == '-')
        return "-" + std::string(symbol) + digits.substr(1);
    return std::string(symbol) + (digits.rfind('.', 0) == 0 ? "0" + digits : digits);
}

std::string PlanAmountText(double amount, std::string_view symbol)
{
    const std::string digits = FormatMask(amount, "###,,###.00");
    if (!digits.empty() && digits[0] == '-')
        return "-" + std::string(symbol) + digits.substr(1);
    return std::string(symbol) + (digits.rfind('.', 0) == 0 ? "0" + digits : digits);
}

std::string PlanMonthsText(int months)
{
    if (months <= 0)
        return "none";
    const int years = months / 12;
    const int rest = months % 12;
    std::string text;
    if (years > 0)
        text = std::to_string(years) + (years == 1 ? " year" : " years");
    if (rest > 0)
        text += (text.empty() ? "" : " ") + std::to_string(rest) + (rest == 1 ? " month" : " months");
    return text;
}

std::vector<PlanResultLine> PlanResultLines(const PlanResult& result, std::string_view symbol)
{
    std::vector<PlanResultLine> lines;
    if (result.outcome != PlanOutcome::Completed)
        return lines;
    lines.push_back(
        {"Mortgage-free date", result.paidOff ? IsoDate(result.mortgageFree) : "not within the amortization"});
    lines.push_back({"Number of payments", std::to_string(result.paymentCount)});
    lines.push_back({"Regular payment", PlanAmountText(result.paymentUnrounded, symbol)});
    lines.push_back({"Total paid", PlanAmountText(result.totalPaid, symbol)});
    lines.push_back({"Total interest", PlanAmountText(result.totalInterest, symbol)});
    lines.push_back({"Interest saved", PlanAmountText(result.interestSaved, symbol)});
    std::string timeSaved;
    if (result.paidOff && result.comparisonPaidOff)
        timeSaved = PlanMonthsText(result.monthsSaved) + " (" + std::to_string(result.paymentsSaved) +
                    (result.paymentsSaved == 1 || result.paymentsSaved == -1 ? " payment)" : " payments)");
    else
        timeSaved = std::to_string(result.paymentsSaved) + " payments";
    lines.push_back({"Time saved", timeSaved});
    for (const PlanRenewal& renewal : result.renewals)
        lines.push_back({"Payment after the renewal on " + IsoDate(renewal.date) + " at " + RateText(renewal.rate),
                         PlanAmountText(renewal.paymentUnrounded, symbol)});
    return lines;
}

PlanRowTexts PlanScheduleHeadings()
{
    return {"Date", "Payment", "Extra", "Interest", "Principal", "Balance", "Cumulative interest"};
}

PlanRowTexts PlanRowCells(const PlanRow& row, std::string_view symbol)
{
    return {IsoDate(row.date),
            PlanAmountText(row.payment, symbol),
            PlanAmountText(row.extra, symbol),
            PlanAmountText(row.interest, symbol),
            PlanAmountText(row.principal, symbol),
            PlanAmountText(row.balance, symbol),
            PlanAmountText(row.cumulativeInterest, symbol)};
}

PlanRowTexts PlanYearHeadings()
{
    return {"Year", "Payment", "Extra", "Interest", "Principal", "Balance", "Cumulative interest"};
}

PlanRowTexts PlanYearCells(const PlanYearRow& row, std::string_view symbol)
{
    return {std::to_string(row.year),
            PlanAmountText(row.payment, symbol),
            PlanAmountText(row.extra, symbol),
            PlanAmountText(row.interest, symbol),
            PlanAmountText(row.principal, symbol),
            PlanAmountText(row.balance, symbol),
            PlanAmountText(row.cumulativeInterest, symbol)};
}

PlanStressTexts PlanStressHeadings()
{
    return {"Renewal",           "Rate",
            "Payment +1 point",  "Mortgage-free +1 point",
            "Payment +2 points", "Mortgage-free +2 points",
            "Payment +3 points", "Mortgage-free +3 points"};
}

PlanStressTexts PlanStressCells(const PlanRenewal& renewal, std::string_view symbol)
{
    PlanStressTexts cells;
    cells[0] = IsoDate(renewal.date);
    cells[1] = RateText(renewal.rate);
    for (std::size_t i = 0; i < 3; ++i) {
        const StressCase& stress = renewal.stress[i];
        cells[2 + 2 * i] = PlanAmountText(stress.payment, symbol);
        cells[3 + 2 * i] = stress.neverEnds ? "never (payment below interest)"
                           : stress.paidOff ? IsoDate(stress.mortgageFree)
                                            : "not within the amortization";
    }
    return cells;
}

std::string ExactDecimal(Currency amount)
{
    const std::int64_t ticks = amount.ticks();
    const bool negative = ticks < 0;
    // The magnitude as unsigned: the lowest value has no positive counterpart.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(ticks) : static_cast<std::uint64_t>(ticks);
    std::string fraction = std::to_string(magnitude % Currency::Scale);
    fraction.insert(0, 4 - fraction.size(), '0');
    return (negative ? "-" : "") + std::to_string(magnitude / Currency::Scale) + "." + fraction;
}
