#pragma once

// The Mortgage Planner's engine: a loan with a first payment date and dated events (lump sums,
// extras with every payment, payment changes, renewals at a new rate), worked payment by payment
// on the Mortgage Tables arithmetic (the same rate conversion, payment formula, four-decimal
// rounding and final-payment adjustment). A plan with no events gives the Mortgage Tables All
// view row for row.

#include "core/choices.h"
#include "core/currency.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A day of the proleptic Gregorian calendar.
struct CivilDate
{
    int year = 0;
    int month = 0; // 1..12
    int day = 0;   // 1..31

    friend constexpr auto operator<=>(const CivilDate&, const CivilDate&) = default;
};

bool IsLeapYear(int year);
// Days of a month; 0 for a month outside 1..12.
int DaysInMonth(int year, int month);
// A day that exists, in the years 1 to 9999.
bool IsValidDate(const CivilDate& date);
// Days since 1970-01-01 (negative before), and back.
std::int64_t DayNumber(const CivilDate& date);
CivilDate DateFromDayNumber(std::int64_t days);
// The date `days` days later (earlier when negative).
CivilDate AddDays(const CivilDate& date, std::int64_t days);
// The day `day` of the month `months` after the date's month, clamped to that month's last day.
CivilDate MonthDayClamped(const CivilDate& date, int months, int day);
// "YYYY-MM-DD".
std::string IsoDate(const CivilDate& date);
// Reads "YYYY-MM-DD" (exactly four, two and two digits); nothing when the text has another form
// or names a day that does not exist.
std::optional<CivilDate> ReadIsoDate(std::string_view text);

enum class PlanEventKind {
    LumpSum,          // `amount` paid with the first payment on or after `date`
    ExtraEachPayment, // `amount` added to every payment from `date` to `until` (or the end)
    PaymentChange,    // from `date` the regular payment becomes `amount`, or rises by `percent`
    Renewal           // from `date` the annual rate is `rate`; the payment is re-calculated
};

// What a lump sum or an extra does to the loan.
enum class PrepaymentEffect {
    ShortenTerm, // the regular payment stays; the loan ends sooner
    LowerPayment // the new balance is re-amortized over the remaining amortization
};

struct PlanEvent
{
    PlanEventKind kind = PlanEventKind::LumpSum;
    CivilDate date;
    std::optional<CivilDate> until; // ExtraEachPayment: the last day it applies; none: to the end
    Currency amount;                // LumpSum, ExtraEachPayment, PaymentChange to an amount
    bool byPercent = false;         // PaymentChange: rise by `percent` instead of becoming `amount`
    Currency percent;               // PaymentChange by percent
    Currency rate;                  // Renewal: the new annual rate in percent
    bool keepPayment = false;       // Renewal: the regular payment stays as it is
    PrepaymentEffect effect = PrepaymentEffect::ShortenTerm; // LumpSum, ExtraEachPayment
};

inline constexpr int PlanEventLimit = 1000;
// The highest annual rate, in percent, a plan or a renewal accepts.
inline constexpr int PlanRateLimit = 100;

struct PlanRequest
{
    Currency principal = Currency::fromWhole(100000);
    Currency annualRate = Currency::fromWhole(10); // percent
    int years = 25;
    int months = 0; // amortization months beyond the years, 0..11
    Compounding compounding = Compounding::Monthly;
    PaymentFrequency frequency = PaymentFrequency::Monthly;
    RateFactor rateFactor = RateFactor::Days365;
    CivilDate firstPayment{2025, 1, 1};
    std::vector<PlanEvent> events;
    // The stress table re-runs the plan three times for every renewal.
    bool stressTest = true;
    // Put in front of the amounts the messages and notes name.
    std::string currencySymbol = "$";
};

// One payment. `principal` includes `extra`; `payment` is the regular part: interest plus
// principal less extra. The final payment's principal is the balance that was left.
struct PlanRow
{
    int number = 0; // 1 for the first payment
    CivilDate date;
    Currency payment;
    Currency extra;
    Currency interest;
    Currency principal;
    Currency balance;
    Currency cumulativeInterest;
    Currency cumulativePrincipal;
};

// The payments of one calendar year.
struct PlanYearRow
{
    int year = 0;
    int payments = 0;
    Currency payment;
    Currency extra;
    Currency interest;
    Currency principal;
    Currency balance;            // after the year's last payment
    Currency cumulativeInterest; // after the year's last payment
};

// The plan with one renewal's rate raised.
struct StressCase
{
    Currency rate;    // the renewal's rate plus 1, 2 or 3 points
    Currency payment; // the regular payment in force after that renewal
    bool paidOff = false;
    CivilDate mortgageFree; // when paidOff
    bool neverEnds = false; // the kept payment does not cover the interest at this rate
};

struct PlanRenewal
{
    int eventIndex = 0;    // position in PlanRequest::events, from 0
    CivilDate date;        // the event's date
    int paymentNumber = 0; // the first payment at the new rate
    Currency rate;
    Currency payment;                   // the regular payment in force after the renewal
    double paymentUnrounded = 0.0;      // the same before rounding: shown to the cent from this
    std::array<StressCase, 3> stress{}; // +1, +2, +3 points (filled when the request asks)
};

enum class PlanOutcome {
    Completed,
    Refused // `message` says why, naming the event when one is at fault
};

struct PlanResult
{
    PlanOutcome outcome = PlanOutcome::Completed;
    std::string message;
    int failedEvent = -1; // the event the message names, -1 for none

    // Things the user should know that did not stop the plan (a capped lump sum, overlapping
    // extras, an event after the mortgage is paid off, a balance left at the end).
    std::vector<std::string> notes;

    double periodicRate = 0.0;   // the first rate's periodic rate, unrounded
    double ratePerPayment = 0.0; // the first rate charged per payment
    Currency payment;            // the first regular payment
    // The same before rounding. It is shown to the cent from this, as Mortgage Tables shows its
    // payment: rounding the four-decimal amount again could show a cent more (1,200.0050 -> 1,200.01).
    double paymentUnrounded = 0.0;
    int paymentsPerYear = 0;

    std::vector<PlanRow> rows;

    bool paidOff = false; // the last row's balance is 0
    CivilDate mortgageFree;
    int paymentCount = 0;
    Currency totalPaid; // cumulative interest plus cumulative principal of the last row
    Currency totalInterest;

    // Against the same plan without lump sums and extras (the same rate path and payment changes).
    bool comparisonPaidOff = false;
    CivilDate comparisonMortgageFree;
    int comparisonPaymentCount = 0;
    Currency comparisonTotalInterest;
    Currency interestSaved;
    int paymentsSaved = 0;
    int monthsSaved = 0; // whole months between the two mortgage-free dates

    std::vector<PlanRenewal> renewals;
};

// Works out the plan. Never throws; refused input comes back as the outcome with its message.
PlanResult ComputePlan(const PlanRequest& request);
// The same into a result kept from an earlier plan: its row storage is used again, so a screen
// that recalculates does not allocate (and fault in) a new table every time.
void ComputePlan(const PlanRequest& request, PlanResult& result);

// The payment loops have a build for the baseline x86-64 processor and, where the compiler can
// make one, a faster build for processors with AVX-512, chosen when the processor has it. Both give
// the same figures to the last bit; true keeps to the baseline build (the tests compare the two).
void UseBaselinePlanLoops(bool baselineOnly);

// One row per calendar year of the payments' dates.
std::vector<PlanYearRow> FoldPlanByYear(const std::vector<PlanRow>& rows);

// "Event 3 (lump sum on 2027-06-01)".
std::string DescribePlanEvent(const PlanRequest& request, int index);

// The texts a screen or a report shows. Amounts with the currency symbol and thousands separators.
struct PlanResultLine
{
    std::string caption;
    std::string value;
};
std::string PlanAmountText(Currency amount, std::string_view symbol);
// An unrounded amount rounded once to the cent, as the result boxes show the payment.
std::string PlanAmountText(double amount, std::string_view symbol);
// "1 year 3 months", "4 months", "none".
std::string PlanMonthsText(int months);
// The results: mortgage-free date, number of payments, total paid, total interest, interest
// saved, time saved, and the payment after each renewal.
std::vector<PlanResultLine> PlanResultLines(const PlanResult& result, std::string_view symbol);
// Date, Payment, Extra, Interest, Principal, Balance, Cumulative interest.
inline constexpr int PlanColumns = 7;
using PlanRowTexts = std::array<std::string, PlanColumns>;
PlanRowTexts PlanScheduleHeadings();
PlanRowTexts PlanRowCells(const PlanRow& row, std::string_view symbol);
// Year, Payment, Extra, Interest, Principal, Balance, Cumulative interest.
PlanRowTexts PlanYearHeadings();
PlanRowTexts PlanYearCells(const PlanYearRow& row, std::string_view symbol);
// Renewal date, rate, then for +1, +2 and +3 points the payment and the mortgage-free date.
inline constexpr int PlanStressColumns = 8;
using PlanStressTexts = std::array<std::string, PlanStressColumns>;
PlanStressTexts PlanStressHeadings();
PlanStressTexts PlanStressCells(const PlanRenewal& renewal, std::string_view symbol);

// An amount as exact decimal text with four decimals ("908.6996", "-0.0004").
std::string ExactDecimal(Currency amount);
