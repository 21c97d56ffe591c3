#pragma once

// Working a loan backwards: the principal a budget allows, the payment or the extra with every
// payment that ends a loan by a deadline, the rate and the amortization a payment implies, and the
// conventions a lender's figures were made with. Every search is bounded, tries amounts by
// calculating forward with the program's own schedule (RateConversion, LevelPayment and
// ComputeSchedule), and checks its answer with one more forward calculation before returning it.
//
// The searches take a typed request and return a typed result that carries its texts too, so a
// dialog and the command line show the same answer without working anything out themselves.

#include "core/currency.h"
#include "core/shared_state.h"

#include <array>
#include <string>
#include <vector>

// A loan's conventions by row of the choice tables: CompoundingTable()[compoundRow],
// PaymentFrequencyTable()[frequencyRow] and RateFactorTable()[rateFactorRow] (the choices at those list
// positions).
struct LoanConvention
{
    int compoundRow = 0;   // 0 Monthly .. 4 Annual
    int frequencyRow = 0;  // 0 Monthly, 1 Semimonthly, 2 2 Weeks, 3 1 Week, 4 Biweekly(Acc), 5 Weekly(Acc)
    int rateFactorRow = 1; // 0 365.25 days, 1 365 days .. 6 360 days

    friend bool operator==(const LoanConvention&, const LoanConvention&) = default;
};

// A loan as the Mortgage Tables screen holds it. Each search reads the entries it needs and
// ignores the one it solves for.
struct SolveLoan
{
    Currency principal = Currency::fromWhole(100000);
    Currency annualRatePercent = Currency::fromWhole(10);
    int years = 25; // amortization period, 1 to 40
    LoanConvention convention;
    // Extra principal paid with the first payment of year y (index 1 to 45; index 0 unused), as
    // on the Additional Payments screen.
    std::array<Currency, YearRows + 1> additionalPayments{};
};

// When a loan must end: within `years` whole years, or, when `payments` is above 0, within that
// many payments (a date turned into a count of payments).
struct EndBy
{
    int years = 0;
    int payments = 0;
};

enum class SolveOutcome {
    Solved,
    NoAnswer // `message` says why; the search found nothing, or the entries allow no answer
};

enum class SolveFor {
    Principal,
    Payment,
    ExtraWithEveryPayment,
    Rate,
    Years
};

// One figure of a result, ready to show: `shown` as the result boxes show it (thousands
// separators, no currency symbol), `plain` as exact decimal text for CSV and JSON.
struct SolveFigure
{
    enum class Kind {
        Amount,
        Rate, // percent, four decimals
        Count,
        Years
    };
    std::string key;     // stable name for JSON: "principal", "payment", ...
    std::string caption; // "Largest principal"
    Kind kind = Kind::Amount;
    std::string shown; // "123,456.78"
    std::string plain; // "123456.78"
};

struct SolveResult
{
    SolveFor unknown = SolveFor::Principal;
    SolveOutcome outcome = SolveOutcome::NoAnswer;
    std::string message; // one line when there is no answer

    // The answer: the principal, the payment or the extra (whole cents), or the annual rate in
    // percent (four decimals). Solving for years leaves it 0 and fills paymentCount.
    Currency answer;
    // Rate: every rate to four decimals from rateLowest to rateHighest gives the same payment to the
    // cent; `answer` is the one whose unrounded payment is nearest the given payment.
    Currency rateLowest;
    Currency rateHighest;

    // The forward calculation at the answer.
    Currency payment;              // the payment paid each period, to the cent as shown
    int paymentCount = 0;          // payments until the loan ends (the table's last row)
    float yearsToFinalPayment = 0; // as the Mortgage Tables screen shows it
    Currency finalPayment;         // the last payment, which retires exactly the balance left
    int wholeYears = 0;            // Years: the shortest whole amortization that holds the payments

    // The check one cent beyond the answer: the payment of one cent more principal (Principal), the
    // payments one cent less takes and whether it ends by the deadline (Payment, Extra).
    Currency neighbourPayment;
    int neighbourPaymentCount = 0;
    bool neighbourEndsInTime = false;

    std::string summary;              // one sentence saying the answer and its check
    std::vector<SolveFigure> figures; // the answer first, then the figures that check it
};

// The largest principal whose payment (to the cent, as the program shows it) is at most the
// budget: payment(P) <= budget < payment(P + 0.01). Reads the rate, the term and the conventions.
SolveResult SolvePrincipal(const SolveLoan& loan, Currency budget);

// The smallest payment in whole cents with which the loan ends by the deadline (the amortization
// entry is not used: the deadline takes its place). Reads the principal, the rate, the
// conventions and the additional payments.
SolveResult SolvePayment(const SolveLoan& loan, const EndBy& deadline);

// The smallest extra in whole cents that, paid with every regular payment, ends the loan by the
// deadline. The extra is added to the regular payment the program computes for the loan (its
// unrounded annuity payment for the amortization period) and the sum is paid every period
// through the same schedule; the additional payments by year still apply at the start of their
// years. 0 when the loan already ends in time.
SolveResult SolveExtraWithEveryPayment(const SolveLoan& loan, const EndBy& deadline);

// The annual rate, to four decimals of a percent, whose payment rounds to the given payment.
// Reads the principal, the term and the conventions. Rates from 0.0001 % to 99.9999 % are tried.
SolveResult SolveRate(const SolveLoan& loan, Currency payment);

// The number of payments, and the years to the final payment, that paying the given amount every
// period takes to retire the loan (at most 40 years). Reads the principal, the rate, the
// conventions and the additional payments; the amortization entry is not used.
SolveResult SolveYears(const SolveLoan& loan, Currency payment);

// ---------------------------------------------------------------------------------------------
// Matching a lender's figures.

enum class PaymentRounding {
    Nearest, // to the nearest cent, as the program shows its payment
    Up,
    Down
};

struct LenderFigures
{
    Currency principal;
    Currency annualRatePercent;
    int years = 25;
    Currency payment; // the lender's regular payment
    // The balance after `balanceAfterPayments` payments, when that count is above 0.
    int balanceAfterPayments = 0;
    Currency balance;
    // The interest of the first payment, when given.
    bool hasFirstInterest = false;
    Currency firstInterest;
};

// One convention tried: the payment the lender would charge under it, the program's figures with
// that payment (each to the cent) and how far each is from the lender's.
struct ConventionMatch
{
    LoanConvention convention;
    bool daysMatter = true; // false for Monthly and Semimonthly, which do not use the days in a year
    PaymentRounding rounding = PaymentRounding::Nearest;
    Currency payment;
    Currency balance;       // when the lender gave one
    Currency firstInterest; // when the lender gave one
    // The program's figure minus the lender's, for each given figure (0 when not given).
    Currency paymentDifference;
    Currency balanceDifference;
    Currency firstInterestDifference;
    Currency largestDifference; // the largest of the three in size
    bool exact = false;         // every given figure agrees to the cent
    std::string description;    // "compounded semi-annually, paid bi-weekly, 365-day year"
};

struct MatchResult
{
    SolveOutcome outcome = SolveOutcome::NoAnswer; // Solved when at least one convention is exact
    std::string message;                           // why there is no exact match, or a bad entry
    std::vector<ConventionMatch> exact;            // plainest first: nearest-cent rounding, 365 days
    std::vector<ConventionMatch> nearest;          // the three nearest that are not exact
    std::string explanation;                       // the best match in words, or what was nearest
    int conventionsTried = 0;
};

// Every compounding x frequency x days-in-year factor (once for the frequencies the days do not
// change) x payment rounding: 450 conventions, each calculated forward.
MatchResult MatchLender(const LenderFigures& lender);

// "compounded semi-annually, paid bi-weekly, 365-day year" (the days only where they matter, the
// rounding only when it is not to the nearest cent).
std::string DescribeConvention(const LoanConvention& convention, PaymentRounding rounding);
