#pragma once

// What the Work Backwards dialog shows and hands back, worked out without a window: the loan it
// starts from (a calculation screen's entries), the lines of an answer and of a lender match,
// what "Use this" puts into the screen's entries and what the user must know before taking a
// lender's conventions. The searches themselves are in core/solve.h.

#include "core/choices.h"
#include "core/currency.h"
#include "core/solve.h"

#include <string>
#include <string_view>
#include <vector>

struct PlanRequest;
struct SharedState;

// The entries of the screen that opens the dialog.
struct WorkBackwardsEntries
{
    // Principal, rate, amortization, compounding and frequency rows, the rate factor chosen under
    // Personalize and the additional payments by year.
    SolveLoan loan;
    std::string currencySymbol;
    // Whether the screen has an entry for an extra paid with every payment; without one, an extra
    // is shown but cannot be carried back.
    bool takesExtraWithEveryPayment = false;
    // Whether the screen has its own days-in-year list, which "Use these settings" sets to the
    // match's rate factor; without one, a match needing another factor is only told.
    bool takesRateFactor = false;
    // What the screen holds that the dialog's loan leaves out, said at the end of the loan's line
    // ("the plan's 2 events are not part of this loan"); empty when nothing is left out.
    std::string leftOut;
};

// The Mortgage Tables screen's entries: the loan, the rate factor and the additional payments
// from the shared state, and the two conventions the screen's lists show. An amortization beyond
// what a whole number holds gives 0 years, which every search refuses.
WorkBackwardsEntries WorkBackwardsEntriesOf(const SharedState& state, Compounding compounding,
                                            PaymentFrequency frequency);

// The Mortgage Planner's entries: its principal, rate, years and the rows of its three lists. The
// dialog's loan has whole years and no dated events: the plan's events and its amortization
// months beyond the years are named in `leftOut`.
WorkBackwardsEntries WorkBackwardsEntriesOfPlan(const PlanRequest& request);

// An answer the user chose to carry back ("Use this").
struct WorkBackwardsAnswer
{
    SolveFor unknown = SolveFor::Principal;
    // Principal: the principal. Rate: the annual rate in percent (four decimals). Payment and
    // ExtraWithEveryPayment: that amount. Years: the payment it was solved for.
    Currency value;
    // Payment and ExtraWithEveryPayment: the years the loan is to end by. Years: the shortest whole
    // amortization that holds the payments. Otherwise 0.
    int years = 0;
};

// The answer of a solved search as it is carried back.
WorkBackwardsAnswer AnswerToCarryBack(const SolveResult& result, Currency given, int givenYears);

// What "Use this" puts into the entries, in words ("Use this sets the principal to $123,456.78.").
// Empty when the screen has no entry for the answer.
std::string CarryBackText(const WorkBackwardsAnswer& answer, const WorkBackwardsEntries& entries);

// The loan the dialog starts from, in one line: "$100,000.00 at 10.0000 % over 25 years,
// compounded monthly, paid monthly; no additional payments", then what the screen's loan holds
// beyond it.
std::string LoanEntriesText(const WorkBackwardsEntries& entries);

// An answer's lines: "Caption: value" for each figure, then the summary.
std::vector<std::string> AnswerLines(const SolveResult& result, const std::string& currencySymbol);

// One row of the matches list: "compounded semi-annually, paid monthly: payment $639.81", with the
// balance and the first interest when the lender gave them and "(off by 0.02)" when not exact.
std::string MatchLine(const ConventionMatch& match, const LenderFigures& lender, const std::string& currencySymbol);

// What the user must know before taking a match's conventions into the screen, which sets only
// the compounding and the frequency: that it needs another days-in-year rate factor than the one
// chosen under Personalize (`personalizeRateFactorRow`), and that the lender rounds the payment
// up or down where the program rounds to the nearest cent. Empty when neither applies.
std::string ConventionNotice(const ConventionMatch& match, int personalizeRateFactorRow);
