#include "core/plan.h"

#include "core/format.h"
#include "core/rates.h"
#include "core/schedule.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <exception>
#include <limits>
#include <type_traits>

// The pair loops have a second build for processors with AVX-512, chosen at run time, where GCC
// builds for x86-64 (see WideSideBySideLoops).
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define NORVANE_WIDE_PLAN_LOOPS 1
#else
#define NORVANE_WIDE_PLAN_LOOPS 0
#endif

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

std::string_view KindName(PlanEventKind kind)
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

// "Event ", at most 10 digits, " (", the longest kind (24), " on ", the date (10) and ")".
constexpr std::size_t EventNameLimit = 57;

char* Put(char* out, std::string_view part)
{
    std::memcpy(out, part.data(), part.size());
    return out + part.size();
}

// DescribePlanEvent's text written at `out` (the index in range, the event's date one that
// exists), at most EventNameLimit characters; returns the end. Written in place, since a plan's
// notes may name many events.
char* WriteEventName(char* out, const PlanRequest& request, int index)
{
    const PlanEvent& event = request.events[static_cast<std::size_t>(index)];
    const CivilDate& date = event.date;
    auto put = [&](std::string_view part) { out = Put(out, part); };
    put("Event ");
    char digits[10];
    int length = 0;
    for (unsigned value = static_cast<unsigned>(index) + 1; value > 0; value /= 10)
        digits[length++] = static_cast<char>('0' + value % 10);
    while (length > 0)
        *out++ = digits[--length];
    put(" (");
    put(KindName(event.kind));
    put(" on ");
    // The date's digits two at a time (its year 1 to 9999, month and day below 100).
    auto twoDigits = [](char* at, int value) {
        static constexpr auto pairs = [] {
            std::array<char, 200> digits{};
            for (int i = 0; i < 100; ++i) {
                digits[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
                digits[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
            }
            return digits;
        }();
        std::memcpy(at, &pairs[static_cast<std::size_t>(2 * value)], 2);
    };
    twoDigits(out, date.year / 100);
    twoDigits(out + 2, date.year % 100);
    out[4] = out[7] = '-';
    twoDigits(out + 5, date.month);
    twoDigits(out + 8, date.day);
    out += 10;
    *out++ = ')';
    return out;
}

// DescribePlanEvent's text appended to `text` (the index in range).
void AppendEventName(std::string& text, const PlanRequest& request, int index)
{
    const PlanEvent& event = request.events[static_cast<std::size_t>(index)];
    if (!IsValidDate(event.date)) {
        text += "Event " + std::to_string(index + 1) + " (" + std::string(KindName(event.kind)) + " on " +
                IsoDate(event.date) + ")";
        return;
    }
    char buffer[EventNameLimit];
    text.append(buffer, static_cast<std::size_t>(WriteEventName(buffer, request, index) - buffer));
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
    int payment = 0;      // the payment it takes effect with (1-based)
    int order = 0;        // 0 rate or payment changes, 1 prepayments starting, 2 extras ending
    int event = 0;        // its index in the request's events
    int renewalSlot = -1; // a renewal's place in Prepared::renewalRates
};

// A change as one number that orders the changes as the plan takes them: by payment, then extras
// ending before anything starts (so that a range ending where another begins never counts twice),
// rate and payment changes before prepayments, then by the event's date, then by the event. Most
// significant first: the payment below 2^20, the order in 2 bits, the year below 2^14, the month
// in 4 bits, the day in 5, the event in 15.
std::uint64_t ChangeKey(int payment, int order, const CivilDate& date, int event)
{
    static_assert(PlanEventLimit < (1 << 15), "the key keeps the event in 15 bits");
    const std::uint64_t rank = order == 2 ? 0 : static_cast<std::uint64_t>(order) + 1;
    return static_cast<std::uint64_t>(payment) << 40 | rank << 38 | static_cast<std::uint64_t>(date.year) << 24 |
           static_cast<std::uint64_t>(date.month) << 20 | static_cast<std::uint64_t>(date.day) << 15 |
           static_cast<std::uint64_t>(event);
}

Change ChangeOfKey(std::uint64_t key)
{
    Change change;
    change.payment = static_cast<int>(key >> 40);
    const int rank = static_cast<int>(key >> 38 & 3);
    change.order = rank == 0 ? 2 : rank - 1;
    change.event = static_cast<int>(key & 0x7fff);
    return change;
}

struct Prepared
{
    const CompoundPeriodRow* compound = nullptr;
    const PaymentFrequencyRow* frequency = nullptr;
    double twoWeek = 0.0;
    double oneWeek = 0.0;
    double termYears = 0.0;
    int perYear = 0;
    int bound = 0; // the most payments the amortization makes
    // The date of payment k is that of the row at [k - 1] of the plan's rows: the dates are written
    // there once and the plan writes the rest of each row around them. The rows stay at `bound`
    // until every run of the plan is done.
    const PlanRow* datedRows = nullptr;
    int renewals = 0; // renewal events that meet a payment
    int step = 0;     // days between payments: 7 or 14, or 0 for payments on days of the month
    std::int64_t firstDayNumber = 0;

    const CivilDate& Date(int k) const { return datedRows[k - 1].date; }
    std::vector<Change> changes;  // by payment, then order, then date, then event
    std::vector<int> emptyRanges; // extras whose range holds no payment
    // The rates every run of the plan shares, worked out once: the first rate's conversion, the
    // conversion of each rate a run reaches (a renewal's, a stressed renewal's), and each
    // renewal's payment-setting conversion over its remaining years (at its change's renewalSlot)
    // when a run first reaches it. A stressed renewal's is worked out by its run.
    RateConversionResult firstRates;
    mutable std::vector<std::pair<Currency, RateConversionResult>> rates;
    mutable std::vector<std::optional<RateConversionResult>> renewalRates;

    // The conversion of `rate` (over the whole amortization): made once for each rate.
    const RateConversionResult& RateOf(Currency rate) const;
    // The conversion of `rate` over `termYears`: the rate's parts from RateOf, the term's worked out.
    RateConversionResult ForTerm(Currency rate, double termYears) const
    {
        return ConvertRatesForTerm(RateOf(rate), rate, *frequency, termYears);
    }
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
    CivilDate lastDate; // of the last payment made
    Currency lastBalance;
    Currency cumulativeInterest;
    Currency cumulativePrincipal;
    Currency firstPayment;
    double firstPaymentUnrounded = 0.0;
    double periodicRate = 0.0;
    double ratePerPayment = 0.0;
    struct Renewed
    {
        int event = 0;
        Currency payment; // the regular payment after it
        double paymentUnrounded = 0.0;
        int paymentNumber = 0; // the first payment at the new rate
    };
    std::vector<Renewed> renewals;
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

// Currency::fromDouble with its quick path always written in place (the compiler calls it out of
// line here otherwise).
[[gnu::always_inline]] inline Currency ToCurrency(double value)
{
    Currency amount;
    if (Currency::tryFromDoubleQuickly(value, amount)) [[likely]]
        return amount;
    return Currency::fromDouble(value);
}

ScheduleRowAmounts ToAmounts(const RowDoubles& row)
{
    return {ToCurrency(row.interest), ToCurrency(row.principal), ToCurrency(row.balance),
            ToCurrency(row.cumulativeInterest), ToCurrency(row.cumulativePrincipal)};
}

RateConversionResult Convert(const Prepared& prepared, Currency rate, double termYears)
{
    return ConvertRates(rate, *prepared.compound, *prepared.frequency, prepared.twoWeek, prepared.oneWeek, termYears);
}

const RateConversionResult& Prepared::RateOf(Currency rate) const
{
    for (const auto& [known, conversion] : rates)
        if (known == rate)
            return conversion;
    rates.emplace_back(rate, Convert(*this, rate, termYears));
    return rates.back().second;
}

// Years of the amortization left before payment k.
double RemainingYears(const Prepared& prepared, int k)
{
    return prepared.termYears - static_cast<double>(k - 1) / prepared.perYear;
}

// The values one run carries from payment to payment, kept in locals by the quick loops below so
// that the compiler holds them in registers.
struct LaneRunning
{
    double balance = 0.0;
    double interestPart = 0.0;
    double principalPart = 0.0;
    double cumulativeInterest = 0.0;
    double cumulativePrincipal = 0.0;
};

// The running values of one run through the payments between two events.
struct Lane : LaneRunning
{
    // The unrounded interest and principal of the last row made in the loop; the balance and the
    // cumulative interest before it (the final-payment adjustment needs them). The loops write
    // these to memory with every payment and never read them back, so they take no registers.
    double lastInterest = 0.0;
    double lastPrincipal = 0.0;
    double balanceBefore = 0.0;
    double interestSoFarBefore = 0.0;
    Currency lastRegularPrincipal;
};

// What stays the same through those payments.
struct LaneTerms
{
    double rate = 0.0;
    double payment = 0.0;
    Currency extra;
    double extraTicks = 0.0;
    PlanRow* rows = nullptr; // their dates are written already
};

// One payment worked from a lane's values, not yet kept.
struct LaneStep
{
    double rowInterest = 0.0;
    double rowPrincipal = 0.0;
    double newBalance = 0.0;
    double newInterestSoFar = 0.0;
    double newPrincipalSoFar = 0.0;
    Currency regularPrincipal;
};

// Works payment j from the lane into `step`; false when the payment needs more than the quick
// steps (an amount that needs the exact rounding, a prepayment that may reach the balance, a
// balance already below zero): it then goes through the full steps. A row written here for a
// payment that is not kept is written again by the full steps. `YearStart`: j is the first
// payment of a year of the amortization.
template <bool WithExtra, bool WithRows, bool YearStart>
[[gnu::always_inline]] inline bool TryPayment(const LaneRunning& lane, const Lane& kept, const LaneTerms& terms, int j,
                                              LaneStep& step)
{
    double joinedPrincipal = lane.principalPart;
    if constexpr (WithExtra) {
        // The principal part rounded to ten-thousandths as tryFromDoubleQuickly rounds it, kept as
        // a whole-numbered double: with the extra's ticks added (both below 2^52) it is the joined
        // amount exactly, without going through an integer and back.
        const double regularTicks = (lane.principalPart * Currency::Scale + 0x1.8p52) - 0x1.8p52;
        if (!Currency::tryFromDoubleQuickly(lane.principalPart, step.regularPrincipal)) [[unlikely]]
            return false;
        const double joinedTicks = regularTicks + terms.extraTicks;
        // The full steps end the loan when the joined amount reaches the balance rounded to
        // ten-thousandths; that rounding is within half a ten-thousandth (and a rounding error far
        // below it) of the balance's scaled value, so a joined amount a whole ten-thousandth below
        // that value is below the rounded balance. Closer than that, the full steps decide.
        if (!(joinedTicks + 1.0 < lane.balance * Currency::Scale)) [[unlikely]]
            return false;
        // Below the balance, so below 2^40 ten-thousandths: Currency::toDouble's quick path.
        joinedPrincipal = joinedTicks / Currency::Scale;
    } else {
        if constexpr (YearStart) {
            // The year's first payment joins the year's additional payment (none in a plan) to the
            // principal part rounded to four decimals when the balance exceeds the previous
            // principal: JoinYearStartPayment with the quick rounding.
            Currency balanceNow, previousPrincipal, regular;
            const bool quick = Currency::tryFromDoubleQuickly(lane.balance, balanceNow) &
                               Currency::tryFromDoubleQuickly(kept.lastPrincipal, previousPrincipal) &
                               Currency::tryFromDoubleQuickly(lane.principalPart, regular);
            if (!quick) [[unlikely]]
                return false;
            if (balanceNow.ticks() - previousPrincipal.ticks() > 0)
                joinedPrincipal = static_cast<double>(regular.ticks()) / Currency::Scale;
        }
    }
    step.rowInterest = lane.interestPart;
    step.rowPrincipal = joinedPrincipal;
    if (step.rowInterest < 0) [[unlikely]]
        return false; // the balance had already fallen below zero
    step.newBalance = lane.balance - joinedPrincipal;
    step.newInterestSoFar = lane.cumulativeInterest + step.rowInterest;
    step.newPrincipalSoFar = lane.cumulativePrincipal + step.rowPrincipal;
    if constexpr (WithRows) {
        Currency interest, principalPaid, balanceLeft, interestSoFar, principalSoFar;
        const bool quick = Currency::tryFromDoubleQuickly(step.rowInterest, interest) &
                           Currency::tryFromDoubleQuickly(step.rowPrincipal, principalPaid) &
                           Currency::tryFromDoubleQuickly(step.newBalance, balanceLeft) &
                           Currency::tryFromDoubleQuickly(step.newInterestSoFar, interestSoFar) &
                           Currency::tryFromDoubleQuickly(step.newPrincipalSoFar, principalSoFar);
        if (!quick) [[unlikely]]
            return false;
        PlanRow& row = terms.rows[j - 1];
        row.number = j;
        // All three below 2^41 in magnitude (the extra is part of the principal): no overflow.
        row.payment = Currency::fromTicks(interest.ticks() + principalPaid.ticks() - terms.extra.ticks());
        row.extra = terms.extra;
        row.interest = interest;
        row.principal = principalPaid;
        row.balance = balanceLeft;
        row.cumulativeInterest = interestSoFar;
        row.cumulativePrincipal = principalSoFar;
    }
    return true;
}

// Keeps a payment worked by TryPayment.
template <bool WithExtra>
[[gnu::always_inline]] inline void KeepPayment(LaneRunning& lane, Lane& kept, const LaneTerms& terms,
                                               const LaneStep& step)
{
    kept.balanceBefore = lane.balance;
    kept.interestSoFarBefore = lane.cumulativeInterest;
    kept.lastInterest = step.rowInterest;
    kept.lastPrincipal = step.rowPrincipal;
    if constexpr (WithExtra)
        kept.lastRegularPrincipal = step.regularPrincipal;
    lane.balance = step.newBalance;
    lane.interestPart = terms.rate * lane.balance;
    lane.principalPart = terms.payment - lane.interestPart;
    lane.cumulativeInterest = step.newInterestSoFar;
    lane.cumulativePrincipal = step.newPrincipalSoFar;
}

LaneRunning RunningOf(const Lane& lane)
{
    return lane;
}

void KeepRunning(Lane& lane, const LaneRunning& running)
{
    static_cast<LaneRunning&>(lane) = running;
}

// Payments k + 1 to `stop` of one lane; returns the last payment kept (k for none). A year of
// the amortization starts with payment `yearStart` and every `perYear` payments after it: that
// payment is worked on its own, the payments up to the next one in a loop with nothing else in it.
template <bool WithExtra, bool WithRows>
int QuickPayments(Lane& laneKept, const LaneTerms& termsGiven, int k, int stop, int yearStart, int perYear)
{
    // Worked on copies in locals, which the compiler keeps in registers: through the references, a
    // row written through its pointer could be taken to change them.
    LaneRunning lane = RunningOf(laneKept);
    const LaneTerms terms = termsGiven;
    const int reached = [&] {
        int j = k + 1;
        while (j <= stop) {
            if (j == yearStart) {
                yearStart += perYear;
                LaneStep step;
                if (!TryPayment<WithExtra, WithRows, true>(lane, laneKept, terms, j, step))
                    break;
                KeepPayment<WithExtra>(lane, laneKept, terms, step);
                ++j;
                continue;
            }
            const int end = std::min(stop, yearStart - 1);
            for (; j <= end; ++j) {
                LaneStep step;
                if (!TryPayment<WithExtra, WithRows, false>(lane, laneKept, terms, j, step))
                    return j - 1;
                KeepPayment<WithExtra>(lane, laneKept, terms, step);
            }
        }
        return j - 1;
    }();
    KeepRunning(laneKept, lane);
    return reached;
}

// Two doubles worked as one, the plan's value in [0] and its comparison's in [1] (GCC's vector
// extension: SSE2 on x86-64). Each lane of an operation is the same IEEE operation as the scalar
// one, so every figure is exactly what the scalar steps give.
using Pair = double __attribute__((vector_size(16)));
using PairMask = std::int64_t __attribute__((vector_size(16)));

[[gnu::always_inline]] inline Pair Abs(Pair value)
{
    return reinterpret_cast<Pair>(reinterpret_cast<PairMask>(value) & std::numeric_limits<std::int64_t>::max());
}

// All ones in each lane where a < b (false for a NaN), else zero.
[[gnu::always_inline]] inline PairMask Below(Pair a, Pair b)
{
#if defined(__SSE2__)
    return reinterpret_cast<PairMask>(_mm_cmplt_pd(a, b));
#else
    return a < b;
#endif
}

// All ones in each lane where a == b, else zero.
[[gnu::always_inline]] inline PairMask Equal(Pair a, Pair b)
{
#if defined(__SSE2__)
    return reinterpret_cast<PairMask>(_mm_cmpeq_pd(a, b));
#else
    return a == b;
#endif
}

[[gnu::always_inline]] inline Pair Both(double value)
{
    return Pair{value, value};
}

// Whether the mask is set in both lanes.
[[gnu::always_inline]] inline bool BothSet(PairMask mask)
{
#if defined(__SSE2__)
    return _mm_movemask_pd(reinterpret_cast<__m128d>(mask)) == 3;
#else
    return (mask[0] & mask[1]) != 0;
#endif
}

// Both values take Currency::tryFromDoubleQuickly's quick path: all ones where one does; `nearest`
// gets their scaled values rounded to whole numbers (the ticks, where the quick path holds).
[[gnu::always_inline]] inline PairMask QuickPair(Pair values, Pair& nearest)
{
    const Pair scaled = values * static_cast<double>(Currency::Scale);
    nearest = (scaled + 0x1.8p52) - 0x1.8p52;
    const Pair fraction = scaled - nearest;
    return Below(Abs(scaled), Both(0x1p40)) & Below(Abs(fraction), Both(0.5 - 0x1p-12));
}

// The larger of each lane (the one of `b` when either is a NaN).
[[gnu::always_inline]] inline Pair Larger(Pair a, Pair b)
{
#if defined(__SSE2__)
    return _mm_max_pd(a, b);
#else
    return Pair{a[0] > b[0] ? a[0] : b[0], a[1] > b[1] ? a[1] : b[1]};
#endif
}

// The values of three pairs take Currency::tryFromDoubleQuickly's quick path: all ones in a lane
// where all three of its values do; `shifted` gets each scaled value plus 1.5 * 2^52 (TicksOf reads
// the ticks from it where the quick path holds). QuickPair's test for each value, made once for the
// three:
// - each magnitude is below 2^40 when their sum is (the rounded sum reaches 2^40 when the exact one
//   does, and a NaN or an infinity makes it one too);
// - each fraction is within 0.5 - 2^-12 of zero when the largest is (a fraction is a NaN only when
//   its value is a NaN or an infinity, which the sum already refuses, so Larger dropping a NaN loses
//   nothing).
// The sum is a little stricter than three tests: values whose magnitudes together reach 2^40 (some
// 110 million in currency) take the full steps, which give the same figures.
[[gnu::always_inline]] inline PairMask QuickPairs3(Pair a, Pair b, Pair c, Pair& shiftedA, Pair& shiftedB,
                                                   Pair& shiftedC)
{
    const Pair scaledA = a * static_cast<double>(Currency::Scale);
    const Pair scaledB = b * static_cast<double>(Currency::Scale);
    const Pair scaledC = c * static_cast<double>(Currency::Scale);
    shiftedA = scaledA + 0x1.8p52;
    shiftedB = scaledB + 0x1.8p52;
    shiftedC = scaledC + 0x1.8p52;
    const Pair nearestA = shiftedA - 0x1.8p52;
    const Pair nearestB = shiftedB - 0x1.8p52;
    const Pair nearestC = shiftedC - 0x1.8p52;
    const Pair magnitudes = Abs(scaledA) + Abs(scaledB) + Abs(scaledC);
    const Pair largestFraction =
        Larger(Larger(Abs(scaledA - nearestA), Abs(scaledB - nearestB)), Abs(scaledC - nearestC));
    return Below(magnitudes, Both(0x1p40)) & Below(largestFraction, Both(0.5 - 0x1p-12));
}

// The ticks of a pair of scaled values plus 1.5 * 2^52 that take the quick path (magnitudes below
// 2^40): such a sum lies in [2^52, 2^53), where doubles are the whole numbers, so its bits less
// those of 1.5 * 2^52 are the rounded value itself, as a whole number of ten-thousandths.
[[gnu::always_inline]] inline PairMask TicksOf(Pair shifted)
{
    return reinterpret_cast<PairMask>(shifted) - reinterpret_cast<PairMask>(Both(0x1.8p52));
}

// Two neighbouring amounts of a row written at once.
void WritePair(PlanRow& row, std::size_t offset, PairMask ticks)
{
    static_assert(std::is_trivially_copyable_v<PlanRow> && sizeof(Currency) == sizeof(std::int64_t));
    std::memcpy(reinterpret_cast<char*>(&row) + offset, &ticks, sizeof ticks);
}

// 1/10000 as a sum: the first part is 1/10000 rounded to 12 significant bits, the second is the
// exact rest 1/10000 - 0x1.a36p-14 rounded to a double (not the double 1e-4 less the first part,
// which carries 1e-4's own rounding).
constexpr double TenThousandthHigh = 0x1.a36p-14;
constexpr double TenThousandthLow = 0x1.c5d63886594afp-27;
static_assert(Currency::Scale == 10000, "the parts are those of 1/10000");

// The values the pair loop keeps of the last payment it made (what Lane keeps besides the running
// values). It reads back only the principal, at a year's first payment.
struct PairHistory
{
    Pair balanceBefore;
    Pair interestSoFarBefore;
    Pair lastInterest;
    Pair lastPrincipal;
    Pair lastRegularTicks; // the regular principal part rounded, in ten-thousandths (with an extra)
};

// Payments j to `end` of both lanes as pairs: the same steps as TryPayment and KeepPayment for
// each lane, with one test for everything either lane's payment needs. A year of the amortization
// starts with payment `yearStart` and every `perYear` payments after it. Both lanes stop at the
// first payment either cannot make; returns the last payment kept (j - 1 for none), and the lanes
// are brought up to it.
template <bool ExtraA, bool RowsA, bool ExtraB>
[[gnu::always_inline]] inline int QuickPairs(Lane& laneA, const LaneTerms& termsA, Lane& laneB, const LaneTerms& termsB,
                                             int j, const int end, int yearStart, const int perYear)
{
    Pair balance = {laneA.balance, laneB.balance};
    Pair interestPart = {laneA.interestPart, laneB.interestPart};
    Pair principalPart = {laneA.principalPart, laneB.principalPart};
    Pair interestSoFar = {laneA.cumulativeInterest, laneB.cumulativeInterest};
    Pair principalSoFar = {laneA.cumulativePrincipal, laneB.cumulativePrincipal};
    const Pair rate = {termsA.rate, termsB.rate};
    const Pair payment = {termsA.payment, termsB.payment};
    const Pair shiftedLessExtra = Both(0x1.8p52) - Pair{termsA.extraTicks, termsB.extraTicks};
    constexpr PairMask withExtra = {ExtraA ? -1 : 0, ExtraB ? -1 : 0};
    const Currency extraA = termsA.extra;
    PlanRow* const rows = termsA.rows;
    PairHistory history;
    history.lastPrincipal = Pair{laneA.lastPrincipal, laneB.lastPrincipal};
    const int first = j;
    for (; j <= end; ++j) {
        Pair joined = principalPart;
        Pair regularTicks{};
        PairMask quick = ~Below(interestPart, Pair{}); // the balance had already fallen below zero
        if constexpr (ExtraA || ExtraB) {
            // As TryPayment: the principal part rounded to ten-thousandths with the extra's ticks
            // added, where a lane has an extra.
            const Pair scaled = principalPart * static_cast<double>(Currency::Scale);
            const Pair shifted = scaled + 0x1.8p52; // the nearest whole number plus 1.5 * 2^52
            regularTicks = shifted - 0x1.8p52;
            const PairMask rounded =
                Below(Abs(scaled), Both(0x1p40)) & Below(Abs(scaled - regularTicks), Both(0.5 - 0x1p-12));
            // (1.5 * 2^52 + n) - (1.5 * 2^52 - e) is n + e exactly (every term a whole number
            // below 2^53): the joined amount one addition sooner on the chain from payment to payment.
            const Pair joinedTicks = shifted - shiftedLessExtra;
            const PairMask below = Below(joinedTicks + 1.0, balance * static_cast<double>(Currency::Scale));
            quick &= (rounded & below) | ~withExtra;
            // The joined amount in currency is joinedTicks / Scale rounded once. A division is the
            // slowest step on the chain from one payment to the next, so the chain takes the
            // product with 1/Scale in two parts instead: the first part has 12 significant bits,
            // so its product with an amount below 2^41 ticks is exact, and the sum is the
            // correctly rounded quotient for such amounts. The division is still worked, off the
            // chain, and a payment where the two differ leaves this loop for the full steps.
            const Pair joinedExtra = joinedTicks * Both(TenThousandthHigh) + joinedTicks * Both(TenThousandthLow);
            quick &= Equal(joinedExtra, joinedTicks / static_cast<double>(Currency::Scale)) | ~withExtra;
            joined = Pair{ExtraA ? joinedExtra[0] : principalPart[0], ExtraB ? joinedExtra[1] : principalPart[1]};
        }
        if constexpr (!(ExtraA && ExtraB)) {
            if (j == yearStart) [[unlikely]] {
                yearStart += perYear;
                // A year's first payment, in a lane without an extra, joins the year's additional
                // payment (none in a plan) to the principal part rounded to four decimals when the
                // balance exceeds the previous payment's principal: TryPayment's year-start step.
                Pair balanceTicks, previousTicks, regularTicksNow;
                const PairMask rounded = QuickPair(balance, balanceTicks) &
                                         QuickPair(history.lastPrincipal, previousTicks) &
                                         QuickPair(principalPart, regularTicksNow);
                quick &= rounded | withExtra;
                // Whole numbers below 2^40: the comparison of the doubles is that of the ticks.
                const PairMask joins = Below(previousTicks, balanceTicks) & ~withExtra;
                const Pair joinedRounded = regularTicksNow / static_cast<double>(Currency::Scale);
                joined = reinterpret_cast<Pair>((joins & reinterpret_cast<PairMask>(joinedRounded)) |
                                                (~joins & reinterpret_cast<PairMask>(joined)));
            }
        }
        const Pair newBalance = balance - joined;
        const Pair newInterestSoFar = interestSoFar + interestPart;
        const Pair newPrincipalSoFar = principalSoFar + joined;
        Pair interestAndPrincipal{}, balanceAndInterestSoFar{}, principalSoFarTwice{};
        if constexpr (RowsA) {
            // The plan's five amounts, two at a time.
            quick &= QuickPairs3(Pair{interestPart[0], joined[0]}, Pair{newBalance[0], newInterestSoFar[0]},
                                 Both(newPrincipalSoFar[0]), interestAndPrincipal, balanceAndInterestSoFar,
                                 principalSoFarTwice);
        }
        if (!BothSet(quick)) [[unlikely]]
            break;
        if constexpr (RowsA) {
            static_assert(offsetof(PlanRow, principal) == offsetof(PlanRow, interest) + sizeof(Currency) &&
                          offsetof(PlanRow, cumulativeInterest) == offsetof(PlanRow, balance) + sizeof(Currency));
            const PairMask interestAndPrincipalTicks = TicksOf(interestAndPrincipal);
            PlanRow& row = rows[j - 1];
            row.number = j;
            // All three below 2^41 in magnitude (the extra is part of the principal): no overflow.
            row.payment =
                Currency::fromTicks(interestAndPrincipalTicks[0] + interestAndPrincipalTicks[1] - extraA.ticks());
            row.extra = extraA;
            WritePair(row, offsetof(PlanRow, interest), interestAndPrincipalTicks);
            WritePair(row, offsetof(PlanRow, balance), TicksOf(balanceAndInterestSoFar));
            row.cumulativePrincipal = Currency::fromTicks(TicksOf(principalSoFarTwice)[0]);
        }
        history.balanceBefore = balance;
        history.interestSoFarBefore = interestSoFar;
        history.lastInterest = interestPart;
        history.lastPrincipal = joined;
        if constexpr (ExtraA || ExtraB)
            history.lastRegularTicks = regularTicks;
        balance = newBalance;
        interestPart = rate * balance;
        principalPart = payment - interestPart;
        interestSoFar = newInterestSoFar;
        principalSoFar = newPrincipalSoFar;
    }
    laneA.balance = balance[0];
    laneB.balance = balance[1];
    laneA.interestPart = interestPart[0];
    laneB.interestPart = interestPart[1];
    laneA.principalPart = principalPart[0];
    laneB.principalPart = principalPart[1];
    laneA.cumulativeInterest = interestSoFar[0];
    laneB.cumulativeInterest = interestSoFar[1];
    laneA.cumulativePrincipal = principalSoFar[0];
    laneB.cumulativePrincipal = principalSoFar[1];
    if (j > first) {
        Lane* const lanes[2] = {&laneA, &laneB};
        for (int i = 0; i < 2; ++i) {
            Lane& lane = *lanes[i];
            lane.balanceBefore = history.balanceBefore[i];
            lane.interestSoFarBefore = history.interestSoFarBefore[i];
            lane.lastInterest = history.lastInterest[i];
            lane.lastPrincipal = history.lastPrincipal[i];
            if (withExtra[i])
                lane.lastRegularPrincipal = Currency::fromTicks(static_cast<std::int64_t>(history.lastRegularTicks[i]));
        }
    }
    return j - 1;
}

// Payments k + 1 to `stop` of two lanes side by side (QuickPairs), as built for the baseline x86-64
// processor (SSE2).
template <bool ExtraA, bool RowsA, bool ExtraB>
int QuickPaymentsSideBySide(Lane& laneA, const LaneTerms& termsA, Lane& laneB, const LaneTerms& termsB, int k, int stop,
                            int yearStart, int perYear)
{
    return QuickPairs<ExtraA, RowsA, ExtraB>(laneA, termsA, laneB, termsB, k + 1, stop, yearStart, perYear);
}

using SideBySideLoop = int (*)(Lane&, const LaneTerms&, Lane&, const LaneTerms&, int, int, int, int);

// The side-by-side loop for each case, at (a with an extra) * 4 + (a keeps rows) * 2 + (b with an
// extra).
template <template <bool, bool, bool> class Loop>
constexpr std::array<SideBySideLoop, 8> SideBySideLoopsOf()
{
    return {Loop<false, false, false>::run, Loop<false, false, true>::run, Loop<false, true, false>::run,
            Loop<false, true, true>::run,   Loop<true, false, false>::run, Loop<true, false, true>::run,
            Loop<true, true, false>::run,   Loop<true, true, true>::run};
}

template <bool ExtraA, bool RowsA, bool ExtraB>
struct BaselineLoop
{
    static constexpr SideBySideLoop run = QuickPaymentsSideBySide<ExtraA, RowsA, ExtraB>;
};
constexpr std::array<SideBySideLoop, 8> BaselineSideBySideLoops = SideBySideLoopsOf<BaselineLoop>();

#if NORVANE_WIDE_PLAN_LOOPS
// The same loops built for processors with AVX-512 (F and VL): their 32 vector registers hold every
// running value of a loop, where the baseline's 16 send one of them through memory on the chain
// from one payment to the next. The arithmetic is the same: each operation is the same IEEE
// operation in both builds (plan.cpp is compiled without fused multiply-add contraction, which
// these processors could otherwise use), so both give the same figures to the last bit.
template <bool ExtraA, bool RowsA, bool ExtraB>
[[gnu::target("avx512f,avx512vl")]] int QuickPaymentsSideBySideWide(Lane& laneA, const LaneTerms& termsA, Lane& laneB,
                                                                    const LaneTerms& termsB, int k, int stop,
                                                                    int yearStart, int perYear)
{
    return QuickPairs<ExtraA, RowsA, ExtraB>(laneA, termsA, laneB, termsB, k + 1, stop, yearStart, perYear);
}

template <bool ExtraA, bool RowsA, bool ExtraB>
struct WideLoop
{
    static constexpr SideBySideLoop run = QuickPaymentsSideBySideWide<ExtraA, RowsA, ExtraB>;
};
constexpr std::array<SideBySideLoop, 8> WideSideBySideLoops = SideBySideLoopsOf<WideLoop>();
#endif

std::atomic<bool> baselineLoopsOnly{false};

// The loops for this processor: the wide build where it has AVX-512 F and VL (and the system
// saves their registers), unless UseBaselinePlanLoops asked for the baseline.
const std::array<SideBySideLoop, 8>& SideBySideLoops()
{
#if NORVANE_WIDE_PLAN_LOOPS
    static const bool wide = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
    if (wide && !baselineLoopsOnly.load(std::memory_order_relaxed))
        return WideSideBySideLoops;
#endif
    return BaselineSideBySideLoops;
}

// One run of the plan, payment by payment: Pay() works the events at a payment and the payment
// itself through the full steps; the payments after it up to the next event or year start, which
// change nothing but the running values, go through the quick loops above (alone or beside another
// run of the same plan, see RunPlans).
class PlanRun
{
public:
    PlanRun(const PlanRequest& request, const Prepared& prepared, const RunOptions& options, std::vector<PlanRow>* rows)
        : m_request(request),
          m_prepared(prepared),
          m_options(options),
          m_rows(rows),
          m_started(request.events.size(), 0)
    {
        m_outcome.renewals.reserve(static_cast<std::size_t>(prepared.renewals));
        const double principal = request.principal.toDouble();
        const RateConversionResult& rates = prepared.firstRates;
        m_rate = rates.ratePerPayment;
        m_payment = LevelPayment(principal, rates);
        m_annualRate = request.annualRate;
        m_outcome.periodicRate = rates.periodicRate;
        m_outcome.ratePerPayment = m_rate;
        m_outcome.firstPayment = Currency::fromDouble(m_payment);
        m_outcome.firstPaymentUnrounded = m_payment;
        m_balance = principal;
        m_interestPart = m_rate * principal;
        m_principalPart = m_payment - m_interestPart;
    }

    bool done() const { return m_done; }
    bool neverEnds() const { return m_outcome.neverEnds; }
    std::size_t nextChange() const { return m_nextChange; }
    int nextYearStart() const { return m_nextYearStart; }

    // Payment k with the events that take effect with it. Ends the run (done()) when the loan
    // ends with it or cannot go on.
    void Pay(int k);

    // The payments after the last one made can go through the quick loop.
    bool Quick() const
    {
        // Extras that re-amortize go through the full steps with every payment; an extra this large
        // goes through them too.
        return m_lowerPaymentExtras == 0 && m_activeExtra.ticks() < (std::int64_t(1) << 52);
    }
    bool withExtra() const { return m_activeExtra > Currency(); }
    bool withRows() const { return m_rows != nullptr; }

    // The running values for the quick loop after payment k, and back from it.
    void ToLane(Lane& lane, LaneTerms& terms) const
    {
        lane.balance = m_balance;
        lane.interestPart = m_interestPart;
        lane.principalPart = m_principalPart;
        lane.cumulativeInterest = m_cumulativeInterest;
        lane.cumulativePrincipal = m_cumulativePrincipal;
        lane.lastInterest = m_currentDoubles.interest;
        lane.lastPrincipal = m_currentDoubles.principal;
        lane.balanceBefore = m_balance;
        lane.interestSoFarBefore = m_cumulativeInterest;
        lane.lastRegularPrincipal = m_currentRegularPrincipal;
        terms.rate = m_rate;
        terms.payment = m_payment;
        terms.extra = m_activeExtra;
        terms.extraTicks = static_cast<double>(m_activeExtra.ticks());
        terms.rows = m_rows ? m_rows->data() : nullptr;
    }
    void FromLane(const Lane& lane, const LaneTerms& terms, int k, int reached)
    {
        m_balance = lane.balance;
        m_interestPart = lane.interestPart;
        m_principalPart = lane.principalPart;
        m_cumulativeInterest = lane.cumulativeInterest;
        m_cumulativePrincipal = lane.cumulativePrincipal;
        if (reached > k) {
            m_last = reached;
            m_currentDoubles = {lane.lastInterest, lane.lastPrincipal, lane.balance, lane.cumulativeInterest,
                                lane.cumulativePrincipal};
            m_previousBalance = lane.balanceBefore;
            m_previousCumulativeInterest = lane.interestSoFarBefore;
            m_currentExtra = terms.extra;
            m_currentRegularPrincipal = lane.lastRegularPrincipal;
        }
    }

    // Payments k + 1 to `stop` through the quick loop, alone; returns the last one made.
    int QuickAlone(int k, int stop)
    {
        const int perYear = m_prepared.perYear;
        const int yearStart = m_nextYearStart + perYear;
        Lane lane;
        LaneTerms terms;
        ToLane(lane, terms);
        int reached = k;
        if (withExtra())
            reached = withRows() ? QuickPayments<true, true>(lane, terms, k, stop, yearStart, perYear)
                                 : QuickPayments<true, false>(lane, terms, k, stop, yearStart, perYear);
        else
            reached = withRows() ? QuickPayments<false, true>(lane, terms, k, stop, yearStart, perYear)
                                 : QuickPayments<false, false>(lane, terms, k, stop, yearStart, perYear);
        FromLane(lane, terms, k, reached);
        return reached;
    }

    // Payment k through the quick step, for a run without prepayments (the comparison) when every
    // change at k is a prepayment, which such a run passes over: the same arithmetic as Pay(k) for
    // such a payment, without its full steps. False, with nothing changed, when the payment needs
    // the full steps (Pay(k) then makes it).
    bool TryPassingOverPrepayments(int k)
    {
        const auto& changes = m_prepared.changes;
        const auto& events = m_request.events;
        if (m_options.prepayments || m_rows || m_last < 1 || !Quick())
            return false;
        std::size_t next = m_nextChange;
        for (; next < changes.size() && changes[next].payment == k; ++next) {
            const PlanEventKind kind = events[static_cast<std::size_t>(changes[next].event)].kind;
            if (kind != PlanEventKind::LumpSum && kind != PlanEventKind::ExtraEachPayment)
                return false;
        }
        Lane lane;
        LaneTerms terms;
        ToLane(lane, terms);
        LaneStep step;
        const bool yearStart = (k - 1) % m_prepared.perYear == 0;
        const bool made = yearStart ? TryPayment<false, false, true>(lane, lane, terms, k, step)
                                    : TryPayment<false, false, false>(lane, lane, terms, k, step);
        if (!made)
            return false;
        KeepPayment<false>(lane, lane, terms, step);
        FromLane(lane, terms, k - 1, k);
        m_nextYearStart = k - (k - 1) % m_prepared.perYear;
        for (; m_nextChange < next; ++m_nextChange)
            if (changes[m_nextChange].order != 2)
                m_started[static_cast<std::size_t>(changes[m_nextChange].event)] = 1;
        return true;
    }

    // What the run came to, once the payments are done.
    RunOutcome Finish();

private:
    const PlanRequest& m_request;
    const Prepared& m_prepared;
    RunOptions m_options;
    std::vector<PlanRow>* m_rows;
    RunOutcome m_outcome;

    double m_rate = 0.0;
    double m_payment = 0.0;
    Currency m_annualRate;
    double m_balance = 0.0;
    double m_interestPart = 0.0;
    double m_principalPart = 0.0;
    double m_cumulativeInterest = 0.0;
    double m_cumulativePrincipal = 0.0;
    Currency m_activeExtra;
    int m_lowerPaymentExtras = 0; // extras in force that re-amortize after each payment
    std::vector<char> m_started;

    // The unrounded values of the current row; the balance and cumulative interest of the one
    // before it.
    RowDoubles m_currentDoubles{};
    double m_previousBalance = 0.0;
    double m_previousCumulativeInterest = 0.0;
    Currency m_currentExtra;
    Currency m_currentRegularPrincipal;
    bool m_capped = false;

    std::size_t m_nextChange = 0;
    int m_last = 0;
    int m_nextYearStart = 1; // the first payment of the current or the coming year
    bool m_done = false;
};

void PlanRun::Pay(int k)
{
    const auto& events = m_request.events;
    const auto& changes = m_prepared.changes;
    RunOutcome& outcome = m_outcome;
    Currency lump;
    bool lumpLowers = false;
    int lumpEvent = -1;
    while (m_nextChange < changes.size() && changes[m_nextChange].payment == k) {
        const Change& change = changes[m_nextChange++];
        const PlanEvent& event = events[static_cast<std::size_t>(change.event)];
        if (change.order == 2) { // an extra's range has ended
            if (!m_options.prepayments)
                continue;
            m_activeExtra -= event.amount;
            if (event.effect == PrepaymentEffect::LowerPayment)
                --m_lowerPaymentExtras;
            continue;
        }
        m_started[static_cast<std::size_t>(change.event)] = 1;
        switch (event.kind) {
        case PlanEventKind::Renewal: {
            m_annualRate = event.rate;
            if (change.event == m_options.stressedRenewal)
                m_annualRate += m_options.stressPoints;
            // The rate charged depends on the rate alone; a new payment also on the years left.
            m_rate = m_prepared.RateOf(m_annualRate).ratePerPayment;
            if (!event.keepPayment) {
                if (change.event == m_options.stressedRenewal) {
                    m_payment =
                        LevelPayment(m_balance, m_prepared.ForTerm(m_annualRate, RemainingYears(m_prepared, k)));
                } else {
                    // The same rate and remaining years in every run that reaches this change.
                    auto& shared = m_prepared.renewalRates[static_cast<std::size_t>(change.renewalSlot)];
                    if (!shared)
                        shared = m_prepared.ForTerm(m_annualRate, RemainingYears(m_prepared, k));
                    m_payment = LevelPayment(m_balance, *shared);
                }
            }
            m_interestPart = m_rate * m_balance;
            m_principalPart = m_payment - m_interestPart;
            outcome.renewals.push_back({change.event, Currency::fromDouble(m_payment), m_payment, k});
            if (m_principalPart <= 0.0 && !outcome.neverEnds) {
                outcome.neverEnds = true;
                outcome.neverEndsEvent = change.event;
                outcome.neverEndsPayment = Currency::fromDouble(m_payment);
                outcome.neverEndsInterest = Currency::fromDouble(m_interestPart);
            }
            break;
        }
        case PlanEventKind::PaymentChange: {
            if (event.byPercent)
                m_payment = m_payment * (1.0 + event.percent.toDouble() / 100.0);
            else
                m_payment = event.amount.toDouble();
            m_principalPart = m_payment - m_interestPart;
            if (m_principalPart <= 0.0 && !outcome.neverEnds) {
                outcome.neverEnds = true;
                outcome.neverEndsEvent = change.event;
                outcome.neverEndsPayment = Currency::fromDouble(m_payment);
                outcome.neverEndsInterest = Currency::fromDouble(m_interestPart);
            }
            break;
        }
        case PlanEventKind::LumpSum:
            if (m_options.prepayments) {
                lump += event.amount;
                if (lumpEvent < 0)
                    lumpEvent = change.event;
                lumpLowers = lumpLowers || event.effect == PrepaymentEffect::LowerPayment;
            }
            break;
        case PlanEventKind::ExtraEachPayment:
            if (m_options.prepayments) {
                m_activeExtra += event.amount;
                if (event.effect == PrepaymentEffect::LowerPayment)
                    ++m_lowerPaymentExtras;
            }
            break;
        }
    }
    if (outcome.neverEnds) {
        m_done = true;
        return;
    }
    const bool lowerAfter = lumpLowers || m_lowerPaymentExtras > 0;
    m_nextYearStart = k - (k - 1) % m_prepared.perYear;

    const Currency prepayment = lump + m_activeExtra;
    if (prepayment > Currency()) {
        m_currentRegularPrincipal = ToCurrency(m_principalPart);
        // The prepayment joins the principal part rounded to four decimals, as the year's
        // additional payment does; one that reaches the balance ends the loan with this
        // payment (the final-payment adjustment in Finish takes off what is too much).
        m_capped = m_currentRegularPrincipal + prepayment >= ToCurrency(m_balance);
        m_principalPart = (m_currentRegularPrincipal + prepayment).toDouble();
        m_currentExtra = prepayment;
    } else {
        if (k == m_nextYearStart)
            JoinYearStartPayment(m_principalPart, Currency(), m_balance,
                                 m_last == 0 ? Currency() : Currency::fromDouble(m_currentDoubles.principal));
        m_currentExtra = Currency();
    }

    const double rowInterest = m_interestPart;
    const double rowPrincipal = m_principalPart;
    m_balance -= m_principalPart;
    m_interestPart = m_rate * m_balance;
    m_principalPart = m_payment - m_interestPart;
    if (rowInterest < 0) {
        m_done = true; // the balance had already fallen below zero: this payment is not made
        return;
    }

    m_cumulativeInterest += rowInterest;
    m_cumulativePrincipal += rowPrincipal;
    m_previousBalance = m_currentDoubles.balance;
    m_previousCumulativeInterest = m_currentDoubles.cumulativeInterest;
    m_currentDoubles = {rowInterest, rowPrincipal, m_balance, m_cumulativeInterest, m_cumulativePrincipal};
    m_last = k;
    if (m_rows) {
        // Only a run that keeps its rows converts every one; the others convert the last two.
        const ScheduleRowAmounts current = ToAmounts(m_currentDoubles);
        PlanRow row;
        row.number = k;
        row.date = m_prepared.Date(k);
        row.extra = m_currentExtra;
        row.interest = current.interest;
        row.principal = current.principal;
        row.balance = current.balance;
        row.cumulativeInterest = current.cumulativeInterest;
        row.cumulativePrincipal = current.cumulativePrincipal;
        row.payment = row.interest + row.principal - row.extra;
        (*m_rows)[static_cast<std::size_t>(k - 1)] = row;
    }
    if (m_capped) {
        outcome.cappedLumpEvent = lumpEvent;
        m_done = true;
        return;
    }
    if (lowerAfter && m_balance > 0.0) {
        // Re-amortize what is left over the rest of the amortization.
        const double remaining = RemainingYears(m_prepared, k + 1);
        if (remaining > 0.0) {
            m_payment = LevelPayment(m_balance, m_prepared.ForTerm(m_annualRate, remaining));
            m_interestPart = m_rate * m_balance;
            m_principalPart = m_payment - m_interestPart;
        }
    }
}

RunOutcome PlanRun::Finish()
{
    RunOutcome& outcome = m_outcome;
    const int last = m_last;
    if (outcome.neverEnds)
        return std::move(outcome);
    if (!std::isfinite(m_balance))
        throw ArithmeticError("overflow");

    ScheduleRowAmounts current{};
    Currency previousBalance;
    Currency previousCumulativeInterest;
    if (last >= 1) {
        current = ToAmounts(m_currentDoubles);
        if (last >= 2) {
            previousBalance = Currency::fromDouble(m_previousBalance);
            previousCumulativeInterest = Currency::fromDouble(m_previousCumulativeInterest);
        }
    }
    if (m_balance < 2 && last >= 1) {
        const Currency balanceBefore = last == 1 ? m_request.principal : previousBalance;
        AdjustFinalPayment(current, balanceBefore, last == 1 ? Currency() : previousCumulativeInterest);
        if (m_capped)
            outcome.cappedTo = std::max(Currency(), current.principal - m_currentRegularPrincipal);
        if (m_rows) {
            PlanRow& row = (*m_rows)[static_cast<std::size_t>(last - 1)];
            row.principal = current.principal;
            row.balance = current.balance;
            row.cumulativeInterest = current.cumulativeInterest;
            row.cumulativePrincipal = current.cumulativePrincipal;
            row.extra = std::min(row.extra, std::max(Currency(), current.principal - m_currentRegularPrincipal));
            row.payment = row.interest + row.principal - row.extra;
        }
    }
    outcome.last = last;
    outcome.lastBalance = current.balance;
    outcome.paidOff = last >= 1 && current.balance == Currency();
    outcome.lastDate = last >= 1 ? m_prepared.Date(last) : CivilDate{};
    outcome.cumulativeInterest = current.cumulativeInterest;
    outcome.cumulativePrincipal = current.cumulativePrincipal;
    for (const int e : m_prepared.emptyRanges)
        m_started[static_cast<std::size_t>(e)] = 1;
    const auto& events = m_request.events;
    for (std::size_t e = 0; e < events.size(); ++e)
        if (!m_started[e] && (m_options.prepayments || (events[e].kind != PlanEventKind::LumpSum &&
                                                        events[e].kind != PlanEventKind::ExtraEachPayment)))
            outcome.unusedEvents.push_back(static_cast<int>(e));
    return std::move(outcome);
}

// Works the plan's run `a` and, when given, a second run of the same plan `b` payment by payment
// side by side: they share the payment dates and the changes, so the payments between two changes
// go through one quick loop for both. Each run's figures are exactly what it gives alone: a
// payment either run cannot make quickly goes through the full steps for both, which is the same
// arithmetic. An exception from `b` is kept in `bFailure` (the caller decides whether b's outcome
// is wanted); `b` stops when `a` is refused as never ending, since a refused plan needs no other run.
void RunPlans(const Prepared& prepared, PlanRun& a, PlanRun* b, std::exception_ptr* bFailure)
{
    const int bound = prepared.bound;
    const auto& loops = SideBySideLoops();
    auto payB = [&](int k) {
        try {
            b->Pay(k);
        } catch (...) {
            *bFailure = std::current_exception();
            b = nullptr;
        }
    };
    for (int k = 1; k <= bound; ++k) {
        if (b && (b->done() || a.neverEnds()))
            b = nullptr;
        if (a.done() && !b)
            break;
        if (!a.done())
            a.Pay(k);
        if (b && !b->TryPassingOverPrepayments(k))
            payB(k);
        const bool aOn = !a.done();
        const bool bOn = b && !b->done();
        if (!aOn && !bOn)
            continue;
        const PlanRun& on = aOn ? a : *b;
        const std::size_t nextChange = on.nextChange();
        const int nextChangePayment =
            nextChange < prepared.changes.size() ? prepared.changes[nextChange].payment : bound + 1;
        const int stop = std::min(bound, nextChangePayment - 1);
        const int perYear = prepared.perYear;
        const int yearStart = on.nextYearStart() + perYear; // the next year's first payment
        if (stop <= k)
            continue;
        if (aOn && bOn) {
            if (!a.Quick() || !b->Quick())
                continue; // both go through the full steps
            Lane laneA, laneB;
            LaneTerms termsA, termsB;
            a.ToLane(laneA, termsA);
            b->ToLane(laneB, termsB);
            const std::size_t index = (a.withExtra() ? 4u : 0u) + (a.withRows() ? 2u : 0u) + (b->withExtra() ? 1u : 0u);
            const int reached = loops[index](laneA, termsA, laneB, termsB, k, stop, yearStart, perYear);
            a.FromLane(laneA, termsA, k, reached);
            b->FromLane(laneB, termsB, k, reached);
            k = reached; // the payment that left the loop, if any, is the next one above
        } else if (aOn) {
            if (a.Quick())
                k = a.QuickAlone(k, stop);
        } else if (b->Quick()) {
            k = b->QuickAlone(k, stop);
        }
    }
}

RunOutcome Run(const PlanRequest& request, const Prepared& prepared, const RunOptions& options,
               std::vector<PlanRow>* rows)
{
    PlanRun run(request, prepared, options, rows);
    RunPlans(prepared, run, nullptr, nullptr);
    return run.Finish();
}

// Days between payments for the frequencies paid every 7 or 14 days; 0 for the others.
int PaymentStepDays(PaymentFrequency frequency)
{
    switch (frequency) {
    case PaymentFrequency::Monthly:
    case PaymentFrequency::Semimonthly:
        return 0;
    case PaymentFrequency::TwoWeeks:
    case PaymentFrequency::BiweeklyAccelerated:
        return 14;
    default:
        return 7;
    }
}

// The payment dates of the amortization, written into `rows`: monthly on the first payment's
// day, clamped to short months; semi-monthly on that day and fifteen days later, both clamped;
// every 14 or 7 days.
void PaymentDates(const PlanRequest& request, int count, PlanRow* rows)
{
    const CivilDate first = request.firstPayment;
    switch (request.frequency) {
    case PaymentFrequency::Monthly:
        for (int j = 0; j < count; ++j)
            rows[j].date = MonthDayClamped(first, j, first.day);
        break;
    case PaymentFrequency::Semimonthly:
        for (int j = 0; j < count; ++j)
            rows[j].date = MonthDayClamped(first, j / 2, j % 2 == 0 ? first.day : first.day + 15);
        break;
    default: {
        // 7 or 14 days on, a month at a time: the month's length is worked out once a month.
        const int step = PaymentStepDays(request.frequency);
        CivilDate date = first;
        int j = 0;
        while (j < count) {
            const int length = DaysInMonth(date.year, date.month);
            for (; date.day <= length && j < count; date.day += step)
                rows[j++].date = date;
            date.day -= length;
            if (++date.month > 12) {
                date.month = 1;
                ++date.year;
            }
        }
        break;
    }
    }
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

// A date of the years 1 to 9999 as one number that orders as the dates do (the day in 5 bits, the
// month in 4).
std::uint32_t DateKey(const CivilDate& date)
{
    return static_cast<std::uint32_t>(date.year) << 9 | static_cast<std::uint32_t>(date.month) << 5 |
           static_cast<std::uint32_t>(date.day);
}

// How many of the plan's payments come before the given day (`throughDay`: on or before it).
// Payments every 7 or 14 days are counted from the first one's day number; payments on days of
// the month are searched for in their dates, without branches on the comparisons (a plan's
// events make them at random).
int PaymentsBefore(const Prepared& prepared, const CivilDate& day, bool throughDay)
{
    const int count = prepared.bound;
    const int through = throughDay ? 1 : 0;
    if (prepared.step > 0) {
        const std::int64_t days = DayNumber(day) + through - prepared.firstDayNumber;
        if (days <= 0)
            return 0;
        // Divided by the step as a constant (a multiplication), not as a variable (a division).
        const std::int64_t payments = prepared.step == 7 ? (days + 6) / 7 : (days + 13) / 14;
        return static_cast<int>(std::min<std::int64_t>(count, payments));
    }
    // Days take 5 bits (1 to 31): a date is on or before the day when its key is below the key plus one.
    const std::uint32_t key = DateKey(day) + static_cast<std::uint32_t>(through);
    const PlanRow* base = prepared.datedRows;
    std::size_t left = static_cast<std::size_t>(count);
    while (left > 1) {
        const std::size_t half = left / 2;
        base = DateKey(base[half].date) < key ? base + half : base;
        left -= half;
    }
    return static_cast<int>(base - prepared.datedRows) + (DateKey(base->date) < key ? 1 : 0);
}

// The dates, the bound and the events as changes at payment numbers. Refuses events outside the
// amortization.
std::optional<Refusal> Prepare(const PlanRequest& request, Prepared& prepared, std::vector<PlanRow>& rows)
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
    if (prepared.bound < 1)
        return Refusal{"The amortization is too short for one payment."};
    // Every payment the amortization allows has its row; the rows not made are cut off at the end.
    rows.resize(static_cast<std::size_t>(prepared.bound));
    PaymentDates(request, prepared.bound, rows.data());
    prepared.datedRows = rows.data();
    prepared.step = PaymentStepDays(request.frequency);
    prepared.firstDayNumber = DayNumber(request.firstPayment);
    if (prepared.Date(prepared.bound).year > 9999)
        return Refusal{"The payments would run past the year 9999."};

    // The amortization's last payment: its years and months of payments.
    const int amortizationPayments = std::clamp(ToInteger(prepared.termYears * prepared.perYear), 1, prepared.bound);
    const CivilDate firstDate = prepared.Date(1);
    const CivilDate lastDate = prepared.Date(amortizationPayments);
    // The first payment on or after a date (bound + 1 for none), and the first after it.
    auto paymentOnOrAfter = [&](const CivilDate& date) { return PaymentsBefore(prepared, date, false) + 1; };
    auto paymentAfter = [&](const CivilDate& date) { return PaymentsBefore(prepared, date, true) + 1; };
    // Each event makes at most two changes, gathered as their keys and sorted as numbers.
    std::vector<std::uint64_t> keys(2 * request.events.size());
    std::uint64_t* nextKey = keys.data();
    for (std::size_t i = 0; i < request.events.size(); ++i) {
        const PlanEvent& event = request.events[i];
        const int index = static_cast<int>(i);
        const CivilDate& date = event.date;
        if (date < firstDate)
            return Refusal{DescribePlanEvent(request, index) + " comes before the first payment (" +
                               IsoDate(request.firstPayment) + ").",
                           index};
        if (date > lastDate)
            return Refusal{DescribePlanEvent(request, index) + " comes after the last payment of the amortization (" +
                               IsoDate(lastDate) + ").",
                           index};
        const int start = paymentOnOrAfter(date);
        if (event.kind == PlanEventKind::ExtraEachPayment) {
            // The first payment after the range: the extra stops there.
            if (event.until) {
                const int end = paymentAfter(*event.until);
                if (end <= start) {
                    prepared.emptyRanges.push_back(index); // no payment falls in the range
                    continue;
                }
                *nextKey++ = ChangeKey(start, 1, date, index);
                if (end <= prepared.bound)
                    *nextKey++ = ChangeKey(end, 2, date, index);
                continue;
            }
        }
        const int order = event.kind == PlanEventKind::Renewal || event.kind == PlanEventKind::PaymentChange ? 0 : 1;
        if (event.kind == PlanEventKind::Renewal)
            ++prepared.renewals;
        *nextKey++ = ChangeKey(start, order, date, index);
    }
    keys.resize(static_cast<std::size_t>(nextKey - keys.data()));
    std::sort(keys.begin(), keys.end());
    prepared.changes.resize(keys.size());
    int renewalSlots = 0;
    for (std::size_t c = 0; c < keys.size(); ++c) {
        Change& change = prepared.changes[c];
        change = ChangeOfKey(keys[c]);
        if (request.events[static_cast<std::size_t>(change.event)].kind == PlanEventKind::Renewal)
            change.renewalSlot = renewalSlots++;
    }
    prepared.renewalRates.assign(static_cast<std::size_t>(renewalSlots), std::nullopt);
    prepared.firstRates = prepared.RateOf(request.annualRate);
    return std::nullopt;
}

int WholeMonthsBetween(const CivilDate& from, const CivilDate& to)
{
    int months = (to.year - from.year) * 12 + (to.month - from.month);
    if (to.day < from.day && to.day < DaysInMonth(to.year, to.month))
        --months;
    return months;
}

// One note for each extra whose range meets that of an extra starting before it (the dates of a
// plan that is not refused all exist).
void NoteOverlappingExtras(const PlanRequest& request, std::vector<std::string>& notes)
{
    // The extras by start date, then in the order of the events: each as its date's key above its
    // index, so that the numbers sort in that order.
    std::vector<std::uint64_t> extras;
    extras.reserve(request.events.size());
    for (std::size_t i = 0; i < request.events.size(); ++i)
        if (request.events[i].kind == PlanEventKind::ExtraEachPayment)
            extras.push_back(std::uint64_t{DateKey(request.events[i].date)} << 32 | i);
    std::sort(extras.begin(), extras.end());
    notes.reserve(notes.size() + extras.size());
    // Sorted by start: each range is checked against the one reaching furthest before it.
    int furthest = -1;
    for (const std::uint64_t extra : extras) {
        const int e = static_cast<int>(extra & 0xffffffffu);
        const PlanEvent& event = request.events[static_cast<std::size_t>(e)];
        if (furthest >= 0) {
            const PlanEvent& before = request.events[static_cast<std::size_t>(furthest)];
            if (!before.until || *before.until >= event.date) {
                constexpr std::string_view overlap = " overlap: on the payments they share, both amounts are paid.";
                char note[2 * EventNameLimit + 5 + overlap.size()];
                char* out = WriteEventName(note, request, furthest);
                out = Put(out, " and ");
                out = WriteEventName(out, request, e);
                out = Put(out, overlap);
                notes.emplace_back(note, static_cast<std::size_t>(out - note));
            }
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
    for (const RunOutcome::Renewed& renewed : outcome.renewals)
        if (renewed.event == renewalEvent)
            stress.payment = renewed.payment;
    stress.neverEnds = outcome.neverEnds;
    stress.paidOff = !outcome.neverEnds && outcome.paidOff;
    if (stress.paidOff)
        stress.mortgageFree = outcome.lastDate;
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
    if (const auto refusal = Prepare(request, prepared, result.rows)) {
        result.rows.clear();
        result.outcome = PlanOutcome::Refused;
        result.message = refusal->message;
        result.failedEvent = refusal->event;
        return;
    }
    result.paymentsPerYear = prepared.perYear;
    // The plan and the same plan without lump sums and extras (the comparison) are worked side by
    // side; without prepayments the plan is its own comparison.
    const bool anyPrepayment = std::any_of(request.events.begin(), request.events.end(), [](const PlanEvent& event) {
        return event.kind == PlanEventKind::LumpSum || event.kind == PlanEventKind::ExtraEachPayment;
    });
    RunOptions without;
    without.storeRows = false;
    without.prepayments = false;
    PlanRun planRun(request, prepared, RunOptions{}, &result.rows);
    std::optional<PlanRun> comparisonRun;
    std::exception_ptr comparisonFailure;
    if (anyPrepayment)
        comparisonRun.emplace(request, prepared, without, nullptr);
    RunPlans(prepared, planRun, comparisonRun ? &*comparisonRun : nullptr, &comparisonFailure);
    const RunOutcome plan = planRun.Finish();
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
        result.mortgageFree = plan.lastDate;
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

    // The comparison's failure counts only for a plan that is not refused, as if it had been
    // worked after the plan.
    if (comparisonFailure)
        std::rethrow_exception(comparisonFailure);
    const RunOutcome comparison = comparisonRun ? comparisonRun->Finish() : plan;
    if (!comparison.neverEnds) {
        result.comparisonPaidOff = comparison.paidOff;
        result.comparisonPaymentCount = comparison.last;
        result.comparisonTotalInterest = comparison.cumulativeInterest;
        if (comparison.paidOff)
            result.comparisonMortgageFree = comparison.lastDate;
        result.interestSaved = comparison.cumulativeInterest - plan.cumulativeInterest;
        result.paymentsSaved = comparison.last - plan.last;
        if (comparison.paidOff && plan.paidOff)
            result.monthsSaved = WholeMonthsBetween(result.mortgageFree, result.comparisonMortgageFree);
    }

    result.renewals.reserve(plan.renewals.size());
    for (const RunOutcome::Renewed& renewed : plan.renewals) {
        PlanRenewal renewal;
        renewal.eventIndex = renewed.event;
        const PlanEvent& event = request.events[static_cast<std::size_t>(renewal.eventIndex)];
        renewal.date = event.date;
        renewal.rate = event.rate;
        renewal.payment = renewed.payment;
        renewal.paymentUnrounded = renewed.paymentUnrounded;
        renewal.paymentNumber = renewed.paymentNumber;
        if (request.stressTest)
            for (int points = 1; points <= 3; ++points)
                renewal.stress[static_cast<std::size_t>(points - 1)] =
                    Stress(request, prepared, renewal.eventIndex, points);
        result.renewals.push_back(renewal);
    }
    // The rows hold the payment dates up to here (the comparison and the stress runs read them).
    result.rows.resize(static_cast<std::size_t>(plan.last));
}

} // namespace

void UseBaselinePlanLoops(bool baselineOnly)
{
    baselineLoopsOnly.store(baselineOnly, std::memory_order_relaxed);
}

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
    std::string text;
    AppendEventName(text, request, index);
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
