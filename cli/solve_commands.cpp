/*
 * Runs the command line's loan searches and writes their answers. RunSolve turns LoanOptions into
 * a SolveLoan, checks the unknown's own option text, calls the matching core search and formats
 * the figures it returns. RunMatch builds LenderFigures from MatchOptions, calls MatchLender and
 * lists the exact and nearest conventions. Each text is checked by ReadAmount or ReadWholeNumber,
 * which throw OptionError, before CurrencyOf or WholeOf converts it. A refused search returns
 * ExitRefused with the search's message; text, CSV and JSON are built from the same figures.
 */
#include "cli/solve_commands.h"

#include "core/csv.h"
#include "core/format.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace {

using nlohmann::ordered_json;

// Just past the largest amount the searches take: a longer number is refused by them with their
// own message instead of failing to be stored.
constexpr double PastEveryLimit = 1e13;

// An amount or rate text (already checked to be digits with at most one decimal point) as a
// Currency; numbers too large to hold become one the searches refuse as past their limits.
Currency CurrencyOf(const std::string& text)
{
    const double value = ReadLeadingNumber(text);
    return Currency::fromDouble(std::min(value, PastEveryLimit));
}

// A whole number of years or payments, held within what an int carries.
int WholeOf(const std::string& text)
{
    // Capped at a million before the cast so the int conversion stays in range; any fraction is
    // dropped, so 12.7 gives 12.
    return static_cast<int>(std::min(ReadLeadingNumber(text), 1e6));
}

// The choice words become positions in the convention tables, so the search sees rows rather than
// words.
SolveLoan SolveLoanOf(const LoanOptions& options)
{
    SolveLoan loan;
    loan.principal = CurrencyOf(options.principal);
    loan.annualRatePercent = CurrencyOf(options.rate);
    loan.years = WholeOf(options.years);
    loan.convention.compoundRow = PositionOf(CompoundingOf(options.compounding, "--compounding"));
    loan.convention.frequencyRow = PositionOf(FrequencyOf(options.frequency, "--frequency"));
    loan.convention.rateFactorRow = PositionOf(RateFactorOf(options.days, "--days"));
    for (const ExtraPayment& extra : options.extras)
        loan.additionalPayments[static_cast<std::size_t>(extra.year)] = CurrencyOf(extra.amount);
    return loan;
}

// The JSON "solve" value. The empty text after the switch is returned only for a value outside the
// five enumerators.
const char* UnknownName(SolveFor unknown)
{
    switch (unknown) {
    case SolveFor::Principal:
        return "principal";
    case SolveFor::Payment:
        return "payment";
    case SolveFor::ExtraWithEveryPayment:
        return "extra";
    case SolveFor::Rate:
        return "rate";
    case SolveFor::Years:
        return "years";
    }
    return "";
}

// The JSON inputs key that holds the given text. Rate and Years fall through to "payment", the
// same grouping RunSolve uses for the option name.
const char* GivenKey(SolveFor unknown)
{
    switch (unknown) {
    case SolveFor::Principal:
        return "budget";
    case SolveFor::Payment:
    case SolveFor::ExtraWithEveryPayment:
        return "byYears";
    case SolveFor::Rate:
    case SolveFor::Years:
        break;
    }
    return "payment";
}

const char* RoundingName(PaymentRounding rounding)
{
    switch (rounding) {
    case PaymentRounding::Up:
        return "up";
    case PaymentRounding::Down:
        return "down";
    case PaymentRounding::Nearest:
        break;
    }
    return "nearest";
}

// Text form of a figure: an amount gets the currency symbol in front, a rate gets a trailing " %",
// and counts and years stay bare.
std::string Shown(const SolveFigure& figure, const std::string& symbol)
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

// "Caption:" and the value right-aligned after it, one line a figure.
std::string FigureLine(const std::string& caption, const std::string& value)
{
    // Example: caption "Payment" gives "Payment:" (8 characters), and the value "$1,234.56" has 9,
    // so used = 8 + 1 + 9 = 18. That adds 60 - 18 + 1 = 43 spaces, and the value ends at column
    // 60. When used is 60 or more, a single space separates caption and value.
    std::string line = caption + ":";
    constexpr std::size_t ValueEnd = 60;
    const std::size_t used = line.size() + 1 + value.size();
    line.append(used < ValueEnd ? ValueEnd - used + 1 : 1, ' ');
    return line + value + "\n";
}

// Echoes the loan as given: amounts and choices stay as the user's texts, and only years is turned
// into a number by WholeOf.
ordered_json LoanInputsJson(const LoanOptions& loan)
{
    ordered_json extras = ordered_json::array();
    for (const ExtraPayment& extra : loan.extras)
        extras.push_back({{"year", extra.year}, {"amount", extra.amount}});
    return {
        {"principal", loan.principal},
        {"rate", loan.rate},
        {"years", WholeOf(loan.years)},
        {"compounding", loan.compounding},
        {"frequency", loan.frequency},
        {"days", loan.days},
        {"extra", extras},
    };
}

std::string Amount(Currency amount)
{
    return FormatMask(amount, "###,,###.00");
}

std::string Plain(Currency amount)
{
    // Amount's text passed through PlainNumber with no symbol; this is the form the CSV and JSON
    // of match carry.
    return PlainNumber(Amount(amount), "");
}

} // namespace

CommandResult RunSolve(SolveFor unknown, const LoanOptions& options, const std::string& given,
                       const OutputOptions& output)
{
    // Spelled with a hyphen, but grouped like GivenKey: Principal reads --budget, Payment and
    // Extra read --by-years, and Rate and Years read --payment.
    const std::string option =
        std::string("--") + (unknown == SolveFor::Principal                                               ? "budget"
                             : unknown == SolveFor::Payment || unknown == SolveFor::ExtraWithEveryPayment ? "by-years"
                                                                                                          : "payment");
    // Built first, so an unknown choice word is reported before the given text is read.
    const SolveLoan loan = SolveLoanOf(options);
    SolveResult result;
    switch (unknown) {
    case SolveFor::Principal:
        // The Read call only checks the text and throws OptionError naming the option; the value
        // comes from CurrencyOf or WholeOf, which expect text already checked.
        ReadAmount(given, option);
        result = SolvePrincipal(loan, CurrencyOf(given));
        break;
    case SolveFor::Payment:
        ReadWholeNumber(given, option);
        result = SolvePayment(loan, EndBy{WholeOf(given), 0});
        break;
    case SolveFor::ExtraWithEveryPayment:
        ReadWholeNumber(given, option);
        result = SolveExtraWithEveryPayment(loan, EndBy{WholeOf(given), 0});
        break;
    case SolveFor::Rate:
        ReadAmount(given, option);
        result = SolveRate(loan, CurrencyOf(given));
        break;
    case SolveFor::Years:
        ReadAmount(given, option);
        result = SolveYears(loan, CurrencyOf(given));
        break;
    }
    // A refused search writes no output; only the status and the search's message go back.
    if (result.outcome != SolveOutcome::Solved)
        return {ExitRefused, {}, result.message};

    CommandResult command;
    switch (output.format) {
    case OutputFormat::Text:
        for (const SolveFigure& figure : result.figures)
            command.output += FigureLine(figure.caption, Shown(figure, output.symbol));
        command.output += "\n" + result.summary + "\n";
        break;
    case OutputFormat::Csv: {
        // A header row, then one row per figure holding its plain value rather than the shown one.
        CsvRows rows = {{"Item", "Value"}};
        for (const SolveFigure& figure : result.figures)
            rows.push_back({figure.caption, figure.plain});
        command.output = CsvFromRows(rows);
        break;
    }
    case OutputFormat::Json: {
        ordered_json inputs = LoanInputsJson(options);
        // The given text is echoed as typed, under the key GivenKey chooses.
        inputs[GivenKey(unknown)] = given;
        ordered_json results;
        for (const SolveFigure& figure : result.figures) {
            int count = 0;
            // from_chars succeeds on a leading integer, so a count such as "360" becomes the
            // number 360. Other kinds, and counts that do not parse, stay strings.
            if (figure.kind == SolveFigure::Kind::Count &&
                std::from_chars(figure.plain.data(), figure.plain.data() + figure.plain.size(), count).ec ==
                    std::errc())
                results[figure.key] = count;
            else
                results[figure.key] = figure.plain;
        }
        // front() requires a solved result to carry at least one figure; the first figure is the
        // answer.
        const ordered_json document = {{"solve", UnknownName(unknown)},
                                       {"inputs", inputs},
                                       {"answer", result.figures.front().plain},
                                       {"results", results},
                                       {"summary", result.summary}};
        command.output = document.dump(2) + "\n";
        break;
    }
    }
    return command;
}

CommandResult RunMatch(const MatchOptions& match, const OutputOptions& output)
{
    LenderFigures lender;
    // Every text is checked before any is converted, so an unreadable option throws before
    // MatchLender runs.
    ReadAmount(match.principal, "--principal");
    ReadAmount(match.rate, "--rate");
    ReadWholeNumber(match.years, "--years");
    ReadAmount(match.payment, "--payment");
    lender.principal = CurrencyOf(match.principal);
    lender.annualRatePercent = CurrencyOf(match.rate);
    lender.years = WholeOf(match.years);
    lender.payment = CurrencyOf(match.payment);
    if (!match.balanceAfter.empty()) {
        // Split at the first colon: "12:195000.50" gives count "12" and amount "195000.50". With
        // "12:3:4" the amount is "3:4", which ReadAmount refuses.
        const auto colon = match.balanceAfter.find(':');
        if (colon == std::string::npos)
            throw OptionError("--balance-after: \"" + match.balanceAfter + "\" is not N:AMOUNT");
        const std::string count = match.balanceAfter.substr(0, colon);
        const std::string amount = match.balanceAfter.substr(colon + 1);
        ReadWholeNumber(count, "--balance-after");
        ReadAmount(amount, "--balance-after");
        lender.balanceAfterPayments = WholeOf(count);
        // "0" passes ReadWholeNumber but names no payment, so the range is checked here after
        // conversion.
        if (lender.balanceAfterPayments < 1)
            throw OptionError("--balance-after: \"" + match.balanceAfter + "\" names no payment (N is 1 or more)");
        lender.balance = CurrencyOf(amount);
    }
    if (!match.firstInterest.empty()) {
        ReadAmount(match.firstInterest, "--first-interest");
        // The flag tells a given first interest of 0 apart from one not given.
        lender.hasFirstInterest = true;
        lender.firstInterest = CurrencyOf(match.firstInterest);
    }

    const MatchResult result = MatchLender(lender);
    // Both lists empty means nothing to show. Otherwise output is written even for an unsolved
    // outcome, and the status is set at the end.
    if (result.exact.empty() && result.nearest.empty())
        return {ExitRefused, {}, result.message};

    // A value above 0 means --balance-after was given, because the check above forces 1 or more
    // whenever it is.
    const bool balance = lender.balanceAfterPayments > 0;
    const bool interest = lender.hasFirstInterest;
    CommandResult command;
    switch (output.format) {
    case OutputFormat::Text: {
        auto line = [&](const ConventionMatch& m) {
            std::string text = "  " + m.description + ": payment " + output.symbol + Amount(m.payment);
            if (balance)
                text += ", balance after " + std::to_string(lender.balanceAfterPayments) + " payments " +
                        output.symbol + Amount(m.balance);
            if (interest)
                text += ", first interest " + output.symbol + Amount(m.firstInterest);
            // Only nearest matches show how far off they are, measured by their largest
            // difference.
            if (!m.exact)
                text += " (off by " + Amount(m.largestDifference) + ")";
            return text + "\n";
        };
        if (!result.exact.empty()) {
            command.output += "Exact matches:\n";
            for (const ConventionMatch& m : result.exact)
                command.output += line(m);
        } else {
            // With no exact match, the search's message stands in for the "Exact matches" heading.
            command.output += result.message + "\n";
        }
        command.output += "Nearest:\n";
        for (const ConventionMatch& m : result.nearest)
            command.output += line(m);
        command.output += "\n" + result.explanation + "\n";
        break;
    }
    case OutputFormat::Csv: {
        // The Days cell is empty when the days do not matter for a convention, and the Balance and
        // First interest cells are empty when those figures were not given.
        CsvRows rows = {{"Match", "Compounding", "Frequency", "Days", "Rounding", "Payment", "Balance",
                         "First interest", "Largest difference"}};
        auto row = [&](const ConventionMatch& m) {
            rows.push_back({m.exact ? "exact" : "nearest",
                            CompoundingNames()[static_cast<std::size_t>(m.convention.compoundRow)],
                            FrequencyNames()[static_cast<std::size_t>(m.convention.frequencyRow)],
                            m.daysMatter ? DaysNames()[static_cast<std::size_t>(m.convention.rateFactorRow)] : "",
                            RoundingName(m.rounding), Plain(m.payment), balance ? Plain(m.balance) : "",
                            interest ? Plain(m.firstInterest) : "", Plain(m.largestDifference)});
        };
        for (const ConventionMatch& m : result.exact)
            row(m);
        for (const ConventionMatch& m : result.nearest)
            row(m);
        command.output = CsvFromRows(rows);
        break;
    }
    case OutputFormat::Json: {
        auto item = [&](const ConventionMatch& m) {
            ordered_json entry = {
                {"compounding", CompoundingNames()[static_cast<std::size_t>(m.convention.compoundRow)]},
                {"frequency", FrequencyNames()[static_cast<std::size_t>(m.convention.frequencyRow)]},
                {"days", m.daysMatter ? ordered_json(DaysNames()[static_cast<std::size_t>(m.convention.rateFactorRow)])
                                      : ordered_json(nullptr)},
                {"rounding", RoundingName(m.rounding)},
                {"description", m.description},
                {"payment", Plain(m.payment)},
                {"paymentDifference", Plain(m.paymentDifference)},
            };
            if (balance) {
                entry["balance"] = Plain(m.balance);
                entry["balanceDifference"] = Plain(m.balanceDifference);
            }
            if (interest) {
                entry["firstInterest"] = Plain(m.firstInterest);
                entry["firstInterestDifference"] = Plain(m.firstInterestDifference);
            }
            entry["largestDifference"] = Plain(m.largestDifference);
            return entry;
        };
        ordered_json inputs = {
            {"principal", match.principal}, {"rate", match.rate}, {"years", lender.years}, {"payment", match.payment}};
        if (balance)
            inputs["balanceAfter"] = {{"payments", lender.balanceAfterPayments},
                                      {"balance", match.balanceAfter.substr(match.balanceAfter.find(':') + 1)}};
        if (interest)
            inputs["firstInterest"] = match.firstInterest;
        ordered_json exact = ordered_json::array();
        for (const ConventionMatch& m : result.exact)
            exact.push_back(item(m));
        ordered_json nearest = ordered_json::array();
        for (const ConventionMatch& m : result.nearest)
            nearest.push_back(item(m));
        const ordered_json document = {{"inputs", inputs},
                                       {"exact", exact},
                                       {"nearest", nearest},
                                       {"explanation", result.explanation},
                                       {"conventionsTried", result.conventionsTried}};
        command.output = document.dump(2) + "\n";
        break;
    }
    }
    // A partial outcome: the nearest matches are still written, but the command exits ExitRefused
    // with the search's message.
    if (result.outcome != SolveOutcome::Solved) {
        command.status = ExitRefused;
        command.message = result.message;
    }
    return command;
}
