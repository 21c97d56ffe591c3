/*
 * Turns a calculation screen's entries into the Work Backwards dialog's loan and its words. Two
 * builders fill a WorkBackwardsEntries, one from the shared state and one from a plan request.
 * LoanEntriesText describes that loan, and AnswerLines and MatchLine format a search's results.
 * AnswerToCarryBack and CarryBackText decide what "Use this" puts back and how that is said. The
 * local helpers give every line the same amount and rate masks and the entries' currency symbol.
 */
#include "core/work_backwards.h"

#include "core/format.h"
#include "core/plan.h"
#include "core/rates.h"
#include "core/shared_state.h"

#include <cstddef>

namespace {

// Terms at or above this, negative terms and NaN (every comparison with it is false) all give 0
// years.
constexpr double MostYears = 1000.0;

// The symbol goes straight before the grouped, two-decimal amount with no space between them.
std::string Amount(Currency amount, const std::string& symbol)
{
    return symbol + FormatMask(amount, "###,,###.00");
}

// Four decimals and a spaced percent sign, as in "10.0000 %".
std::string Rate(Currency ratePercent)
{
    return FormatMask(ratePercent, "0.0000") + " %";
}

// Only exactly 1 is singular, so 0 reads "0 years".
std::string Years(int years)
{
    return std::to_string(years) + (years == 1 ? " year" : " years");
}

// A figure's text is already formatted. Amounts get the symbol in front and rates get the percent
// sign after; counts and years are shown as they are.
std::string FigureValue(const SolveFigure& figure, const std::string& symbol)
{
    switch (figure.kind) {
    case SolveFigure::Kind::Amount:
        return symbol + figure.shown;
    case SolveFigure::Kind::Rate:
        return figure.shown + " %";
    case SolveFigure::Kind::Count:
    case SolveFigure::Kind::Years:
        break;
    }
    return figure.shown;
}

} // namespace

// Years are whole, from the shared state's amortization. The additional payments are copied for
// years 1 through YearRows; index 0 of the array is not set here.
WorkBackwardsEntries WorkBackwardsEntriesOf(const SharedState& state, Compounding compounding,
                                            PaymentFrequency frequency)
{
    WorkBackwardsEntries entries;
    entries.currencySymbol = state.CurrencySymbol;
    SolveLoan& loan = entries.loan;
    loan.principal = state.loan.principal;
    loan.annualRatePercent = state.loan.annualRate;
    const double years = state.loan.years.toDouble();
    // The screens keep whole years; a fraction is dropped, and a number past any term is refused
    // by the searches as 0 years would be.
    loan.years = years >= 0 && years < MostYears ? static_cast<int>(years) : 0;
    loan.convention.compoundRow = PositionOf(compounding);
    loan.convention.frequencyRow = PositionOf(frequency);
    const int factor = PositionOf(state.rateFactor);
    // A stored factor whose position is outside RateFactorTable falls back to row 1, so later
    // lookups by rateFactorRow stay inside the table.
    loan.convention.rateFactorRow = factor >= 0 && factor < static_cast<int>(RateFactorTable().size()) ? factor : 1;
    // The array is indexed by year, so year 1 goes to index 1.
    for (int y = 1; y <= YearRows; ++y)
        loan.additionalPayments[static_cast<std::size_t>(y)] = state.additionalPayments.amount(y);
    return entries;
}

// The plan's list rows are taken as their enum values with no range check. takesRateFactor is set
// because the planner has its own days-in-year list.
WorkBackwardsEntries WorkBackwardsEntriesOfPlan(const PlanRequest& request)
{
    WorkBackwardsEntries entries;
    entries.currencySymbol = request.currencySymbol;
    entries.takesRateFactor = true;
    SolveLoan& loan = entries.loan;
    loan.principal = request.principal;
    loan.annualRatePercent = request.annualRate;
    // request.years is already a whole number, so only its range is checked: negative or 1000 and
    // more gives 0.
    loan.years = request.years >= 0 && request.years < MostYears ? request.years : 0;
    loan.convention.compoundRow = static_cast<int>(request.compounding);
    loan.convention.frequencyRow = static_cast<int>(request.frequency);
    loan.convention.rateFactorRow = static_cast<int>(request.rateFactor);

    const std::size_t events = request.events.size();
    std::string eventsText;
    if (events > 0)
        eventsText = events == 1 ? "the plan's event" : "the plan's " + std::to_string(events) + " events";
    std::string monthsText;
    if (request.months > 0)
        monthsText = std::to_string(request.months) +
                     (request.months == 1 ? " amortization month" : " amortization months") + " beyond the years";
    // The verb follows the counts. Two events and three months give "the plan's 2 events and its 3
    // amortization months beyond the years are not part of this loan"; one event alone gives "the
    // plan's event is not part of this loan".
    if (!eventsText.empty() && !monthsText.empty())
        entries.leftOut = eventsText + " and its " + monthsText + " are not part of this loan";
    else if (!eventsText.empty())
        entries.leftOut = eventsText + (events == 1 ? " is" : " are") + " not part of this loan";
    else if (!monthsText.empty())
        entries.leftOut =
            "the plan's " + monthsText + (request.months == 1 ? " is" : " are") + " not part of this loan";
    return entries;
}

// The unknown decides the fields. Principal and rate carry the solved value with years 0. Payment
// and extra carry the solved amount with the years the search was given. Years carries the given
// payment with the search's whole years.
WorkBackwardsAnswer AnswerToCarryBack(const SolveResult& result, Currency given, int givenYears)
{
    WorkBackwardsAnswer answer;
    answer.unknown = result.unknown;
    switch (result.unknown) {
    case SolveFor::Principal:
    case SolveFor::Rate:
        answer.value = result.answer;
        break;
    case SolveFor::Payment:
    case SolveFor::ExtraWithEveryPayment:
        answer.value = result.answer;
        answer.years = givenYears;
        break;
    case SolveFor::Years:
        answer.value = given;
        answer.years = result.wholeYears;
        break;
    }
    return answer;
}

// A solved payment carries back only the period, and the screen's Calculate then works out the
// payment. An extra gives an empty text when the screen has no field for it.
std::string CarryBackText(const WorkBackwardsAnswer& answer, const WorkBackwardsEntries& entries)
{
    const std::string& symbol = entries.currencySymbol;
    switch (answer.unknown) {
    case SolveFor::Principal:
        return "Use this sets the principal to " + Amount(answer.value, symbol) + ".";
    case SolveFor::Rate:
        return "Use this sets the annual interest rate to " + Rate(answer.value) + ".";
    case SolveFor::Payment:
        return "Use this sets the amortization period to " + Years(answer.years) +
               "; Calculate then shows the payment for that period.";
    case SolveFor::ExtraWithEveryPayment:
        if (!entries.takesExtraWithEveryPayment)
            return {};
        return "Use this sets the extra with every payment to " + Amount(answer.value, symbol) + ".";
    case SolveFor::Years:
        return "Use this sets the amortization period to " + Years(answer.years) + ".";
    }
    // Reached only for a value outside the enum's listed cases.
    return {};
}

// Only years with an amount above zero are counted. For example, 500 in year 2 and 1,000 in year 5
// add "; 2 additional payments of $1,500.00 in all". The left-out note always comes last.
std::string LoanEntriesText(const WorkBackwardsEntries& entries)
{
    const SolveLoan& loan = entries.loan;
    std::string text = Amount(loan.principal, entries.currencySymbol) + " at " + Rate(loan.annualRatePercent) +
                       " over " + Years(loan.years) + ", " +
                       DescribeConvention(loan.convention, PaymentRounding::Nearest);
    int count = 0;
    // Starts at the default Currency, the same value the loop uses as the threshold for counting a
    // payment.
    Currency total;
    for (int y = 1; y <= YearRows; ++y) {
        const Currency extra = loan.additionalPayments[static_cast<std::size_t>(y)];
        if (extra > Currency()) {
            ++count;
            total = total + extra;
        }
    }
    if (count == 0)
        text += "; no additional payments";
    else
        text += "; " + std::to_string(count) + (count == 1 ? " additional payment" : " additional payments") + " of " +
                Amount(total, entries.currencySymbol) + " in all";
    if (!entries.leftOut.empty())
        text += "; " + entries.leftOut;
    return text;
}

// One "Caption: value" line per figure in the result's order, then the summary only when it is not
// empty.
std::vector<std::string> AnswerLines(const SolveResult& result, const std::string& currencySymbol)
{
    std::vector<std::string> lines;
    for (const SolveFigure& figure : result.figures)
        lines.push_back(figure.caption + ": " + FigureValue(figure, currencySymbol));
    if (!result.summary.empty())
        lines.push_back(result.summary);
    return lines;
}

// The balance part needs a payment count from the lender, and the first-interest part needs the
// lender to have given it. A match that is not exact adds its largest difference without a symbol,
// as in " (off by 0.02)".
std::string MatchLine(const ConventionMatch& match, const LenderFigures& lender, const std::string& currencySymbol)
{
    std::string line = match.description + ": payment " + Amount(match.payment, currencySymbol);
    if (lender.balanceAfterPayments > 0)
        line += ", balance after " + std::to_string(lender.balanceAfterPayments) + " payments " +
                Amount(match.balance, currencySymbol);
    if (lender.hasFirstInterest)
        line += ", first interest " + Amount(match.firstInterest, currencySymbol);
    if (!match.exact)
        line += " (off by " + FormatMask(match.largestDifference, "###,,###.00") + ")";
    return line;
}

// The notice has two independent parts joined by a space. The days part needs a match that depends
// on the days, and two different rows that both lie inside the rate-factor table; rows outside the
// table give no days part. The rounding part appears for Up or Down.
std::string ConventionNotice(const ConventionMatch& match, int personalizeRateFactorRow)
{
    std::string notice;
    const int row = match.convention.rateFactorRow;
    if (match.daysMatter && row != personalizeRateFactorRow && row >= 0 &&
        row < static_cast<int>(RateFactorTable().size()) && personalizeRateFactorRow >= 0 &&
        personalizeRateFactorRow < static_cast<int>(RateFactorTable().size())) {
        notice = "This match needs a " + std::string(RateFactorTable()[static_cast<std::size_t>(row)].caption) +
                 "-day year; the rate factor chosen under Personalize is " +
                 std::string(RateFactorTable()[static_cast<std::size_t>(personalizeRateFactorRow)].caption) +
                 " days. Choose " + std::string(RateFactorTable()[static_cast<std::size_t>(row)].caption) +
                 " there to see the lender's figures.";
    }
    if (match.rounding != PaymentRounding::Nearest) {
        if (!notice.empty())
            notice += " ";
        notice += std::string("The lender rounds the payment ") +
                  (match.rounding == PaymentRounding::Up ? "up" : "down") +
                  " to the cent; Calculate rounds it to the nearest cent, which can differ by a cent.";
    }
    return notice;
}
