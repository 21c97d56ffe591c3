/*
 * Runs the command line's three calculations and writes each result as report text, CSV or JSON.
 * RunTable and RunCompare turn the option texts into the entries the core takes, run the core
 * calculation, and map each refusal to one fixed message with ExitRefused. RunPlan hands its
 * request to ComputePlan and passes on the plan's own message. The table and comparison JSON
 * documents are read back from the same CSV rows the CSV output writes, so both formats carry the
 * same digits; the plan JSON is built from the result's values directly. A refusal returns before
 * any output is made, so its output is empty.
 */
#include "cli/commands.h"

#include "core/choices.h"
#include "core/comparison.h"
#include "core/csv.h"
#include "core/format.h"
#include "core/mortgage_table.h"
#include "core/plain_text_report.h"
#include "core/plan.h"
#include "core/plan_report.h"
#include "core/rates.h"
#include "core/report_texts.h"
#include "core/shared_state.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

namespace {

using nlohmann::ordered_json;

// The refusal texts go unchanged into CommandResult::message, which is written to standard error.
const char* const TermLimitMessage = "Wrong entry, 40 Years limit.";
const char* const WrongEntryMessage = "Wrong entry, try again";
const char* const RowLimitMessage = "12 row limit.";

// A refusal carries only the status and the message; its output stays empty.
CommandResult Refused(const char* message)
{
    return {ExitRefused, {}, message};
}

// The loan's entries as leaving the entry fields stores them. Throws ArithmeticError for a
// number too large to hold, which the screens refuse as an unreadable entry.
LoanEntries LoanOf(const LoanOptions& loan)
{
    // Each text is read by its leading number, so "250000.00" gives 250000 and "30" gives 30. The
    // term also passes through Currency, like the principal and the rate.
    return {Currency::fromDouble(ReadLeadingNumber(loan.principal)), Currency::fromDouble(ReadLeadingNumber(loan.rate)),
            Currency::fromDouble(ReadLeadingNumber(loan.years))};
}

// What OK on the Additional Payments screen leaves: every offered year numbered, the amounts,
// and the count of years with an amount above 0. Throws ArithmeticError for an amount too large.
AdditionalPayments AdditionalPaymentsOf(const LoanOptions& loan)
{
    // With no extras the payments come back as constructed, and no year is numbered in column 1.
    AdditionalPayments payments;
    if (loan.extras.empty())
        return payments;
    // The term may be far beyond the slots (the calculation refuses it later): compare first.
    const int offered = static_cast<int>(std::min<double>(YearRows, ReadLeadingNumber(loan.years)));
    // Column 1 holds the year numbers 1 to offered. For example, years "30" numbers slots 1 to 30
    // and leaves the remaining slots untouched.
    for (int y = 1; y <= offered; ++y)
        payments.byYear(1, y) = Currency::fromWhole(y);
    // Column 2 holds the amounts. When two extras name the same year, the later one's amount
    // stays.
    for (const ExtraPayment& extra : loan.extras)
        payments.byYear(2, extra.year) = Currency::fromDouble(ReadLeadingNumber(extra.amount));
    // The count runs over every slot and counts only amounts above zero. For example, extras
    // "5:1000" and "9:0" give acceptedCount 1, because year 9's amount is not above 0.
    int count = 0;
    for (int y = 1; y <= YearRows; ++y)
        if (payments.amount(y) > Currency())
            ++count;
    payments.acceptedCount = count;
    return payments;
}

// A count as the CSV writes it: digits only.
int Count(const std::string& plain)
{
    // Text with no leading number, such as "", leaves count at 0. Reading stops at the first
    // character that cannot continue the number, so "12x" gives 12.
    int count = 0;
    std::from_chars(plain.data(), plain.data() + plain.size(), count);
    return count;
}

// Amounts, rates and years go into the JSON as numbers written with exactly the digits of their
// decimal text (the CSV's), never through a double: a double holds 15 to 17 significant digits,
// and amounts up to 922,337,203,685,477.5807 need 19. nlohmann::json writes numbers only from
// binary values, so an amount enters the document as a string marked by a leading U+0001 (a
// character no other string of these documents can hold: the symbol refuses control characters)
// and Dump writes its text unquoted.
constexpr std::string_view DecimalMark = R"(\u0001)"; // how dump() writes U+0001

// Accepts JSON's number grammar without an exponent: an optional minus, then a whole part that is
// "0" or has no leading zero, then an optional point followed by at least one digit. "1234.50" and
// "-0.5" pass; "", "007", "1.", ".5" and "1e3" fail.
bool IsJsonNumber(std::string_view text)
{
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-')
        ++i;
    const std::size_t wholeStart = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i;
    const std::size_t wholeDigits = i - wholeStart;
    if (wholeDigits == 0 || (wholeDigits > 1 && text[wholeStart] == '0'))
        return false;
    if (i < text.size() && text[i] == '.') {
        const std::size_t fractionStart = ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        // A point with no digits after it, as in "12.", makes the text invalid.
        if (i == fractionStart)
            return false;
    }
    // Anything left over, such as a second point or a comma, also refuses the text.
    return i == text.size();
}

// `shown` as a JSON number with its own digits: "$1,234.50" and "1234.50" give 1234.50, ".5" gives
// 0.5, "007" gives 7.
ordered_json Decimal(const std::string& shown)
{
    const std::string plain = PlainNumber(shown, "");
    if (!IsJsonNumber(plain))
        return plain; // not reached: the texts given are numbers; a string keeps the document valid
    return "\x01" + plain;
}

// The document as text, two blanks an indent, with every Decimal written as a bare number.
std::string Dump(const ordered_json& document)
{
    const std::string marked = document.dump(2);
    std::string text;
    text.reserve(marked.size());
    std::size_t from = 0;
    for (;;) {
        // The quote and the escape are searched for together, so only a string that begins with
        // the mark is unwrapped. The next quote after the digits closes it, since the digits
        // contain no quote.
        const std::size_t mark = marked.find(std::string("\"") + std::string(DecimalMark), from);
        if (mark == std::string::npos)
            break;
        const std::size_t digits = mark + 1 + DecimalMark.size();
        const std::size_t close = marked.find('"', digits);
        text.append(marked, from, mark - from);
        text.append(marked, digits, close - digits);
        from = close + 1;
    }
    text.append(marked, from);
    // The document ends with one line end, like the other outputs.
    return text + "\n";
}

// Echoes a loan's entries. Principal and rate become exact decimals, years a count, and the three
// choices keep their option words. Each extra keeps its year and amount, in the order given.
ordered_json LoanJson(const LoanOptions& loan)
{
    ordered_json extras = ordered_json::array();
    for (const ExtraPayment& extra : loan.extras)
        extras.push_back({{"year", extra.year}, {"amount", Decimal(extra.amount)}});
    return {
        {"principal", Decimal(loan.principal)},
        {"rate", Decimal(loan.rate)},
        {"years", Count(loan.years)},
        {"compounding", loan.compounding},
        {"frequency", loan.frequency},
        {"days", loan.days},
        {"extra", extras},
    };
}

// Pairs the inputs with the results, the schedule rows, the totals and the applied payments, all
// read back from the CSV rows by column position. A change to the column order of those rows must
// be followed here.
std::string TableJson(const LoanOptions& loan, TableView view, const OutputOptions& output, const CsvRows& table,
                      const CsvRows& results)
{
    const bool all = view == TableView::All;
    ordered_json inputs = LoanJson(loan);
    inputs["view"] = std::string(Word(view));
    inputs["symbol"] = output.symbol;

    // Results are read by position: each result row holds its figure in column 1, from the days in
    // the year (row 0) to the interest savings (row 6).
    ordered_json resultJson = {
        {"daysInYear", results[0][1]},
        {"interestRateFactor", Decimal(results[1][1])},
        {"paymentsPerYear", Count(results[2][1])},
        {"yearsToFinalPayment", Decimal(results[3][1])},
        {"payment", Decimal(results[4][1])},
        {"totalPaid", Decimal(results[5][1])},
        {"interestSavings", Decimal(results[6][1])},
    };

    // The CSV rows: header, table rows, "Total:", then the listed additional payments.
    ordered_json rows = ordered_json::array();
    ordered_json totals;
    ordered_json applied = ordered_json::array();
    // All-view rows begin with the payment number and the year, while yearly rows begin with the
    // year only. The five amounts therefore start at column 2 or 1; for example, in the All view
    // the interest is row[2] and the balance row[4].
    const std::size_t amountsFrom = all ? 2 : 1;
    // Starting at 1 skips the header row.
    for (std::size_t i = 1; i < table.size(); ++i) {
        const CsvRow& row = table[i];
        if (row[0] == "Additional Payment") {
            applied.push_back({{"year", Count(row[1])}, {"amount", Decimal(row[2])}});
            continue;
        }
        // The totals row holds the balance and the two cumulative amounts at the same columns as
        // the ordinary rows. Without such a row, totals stays JSON null.
        if (row[0] == "Total:") {
            totals = {{"balance", Decimal(row[amountsFrom + 2])},
                      {"cumulativeInterest", Decimal(row[amountsFrom + 3])},
                      {"cumulativePrincipal", Decimal(row[amountsFrom + 4])}};
            continue;
        }
        ordered_json item;
        // In the All view the first column is the payment number and the year follows; in the
        // yearly view the first column is the year itself.
        item[all ? "payment" : "year"] = Count(row[0]);
        if (all)
            item["year"] = Count(row[1]);
        item["interest"] = Decimal(row[amountsFrom]);
        item["principal"] = Decimal(row[amountsFrom + 1]);
        item["balance"] = Decimal(row[amountsFrom + 2]);
        item["cumulativeInterest"] = Decimal(row[amountsFrom + 3]);
        item["cumulativePrincipal"] = Decimal(row[amountsFrom + 4]);
        rows.push_back(std::move(item));
    }
    const ordered_json document = {
        {"inputs", inputs}, {"results", resultJson}, {"rows", rows}, {"totals", totals}, {"appliedPayments", applied},
    };
    return Dump(document);
}

// Each comparison row becomes one object. An "Additional Payment" row is attached to the
// comparison row whose 1-based number it carries.
std::string CompareJson(const std::vector<LoanOptions>& loans, const OutputOptions& output, const CsvRows& table)
{
    ordered_json inputs = ordered_json::array();
    for (const LoanOptions& loan : loans)
        inputs.push_back(LoanJson(loan));
    ordered_json rows = ordered_json::array();
    for (std::size_t i = 1; i < table.size(); ++i) {
        const CsvRow& row = table[i];
        if (row[0] == "Additional Payment") {
            // The row numbered in column 1 must already have been added. For example, "Additional
            // Payment","2","5","$1,000.00" adds year 5 with amount 1000.00 to rows[1].
            const std::size_t index = static_cast<std::size_t>(Count(row[1])) - 1;
            rows[index]["appliedPayments"].push_back({{"year", Count(row[2])}, {"amount", Decimal(row[3])}});
            continue;
        }
        rows.push_back({
            {"row", Count(row[0])},
            {"compounding", row[1]},
            {"frequency", row[2]},
            {"amortizationPeriod", Count(row[3])},
            {"retiredAtEndOfYear", Decimal(row[4])},
            {"additionalPaymentsApplied", row[5] == "1"},
            {"paymentsPerYear", Count(row[6])},
            {"principal", Decimal(row[7])},
            {"rate", Decimal(row[8])},
            {"payment", Decimal(row[9])},
            {"totalInterest", Decimal(row[10])},
            {"appliedPayments", ordered_json::array()},
        });
    }
    const ordered_json document = {{"symbol", output.symbol}, {"inputs", inputs}, {"rows", rows}};
    return Dump(document);
}

// The printed report's lines in fixed pitch, one output line a report line, a form feed on a line
// of its own at every page change.
std::string ReportOutput(const PlainTextReport& report)
{
    // One line end is added after the report's text.
    return report.text() + "\n";
}

} // namespace

// Builds a TableRequest from the loan. Reading the entries and the additional payments can throw
// ArithmeticError for an oversize value, which is answered with the wrong-entry refusal. The
// choice words were already read by CheckLoan with these same functions.
CommandResult RunTable(const LoanOptions& loan, TableView view, const OutputOptions& output)
{
    TableRequest request;
    try {
        const LoanEntries entries = LoanOf(loan);
        request.principal = entries.principal;
        request.annualRate = entries.annualRate;
        request.years = entries.years;
        request.additionalPayments = AdditionalPaymentsOf(loan);
    } catch (const ArithmeticError&) {
        return Refused(WrongEntryMessage);
    }
    request.compounding = CompoundingOf(loan.compounding, "--compounding");
    request.frequency = FrequencyOf(loan.frequency, "--frequency");
    request.rateFactor = RateFactorOf(loan.days, "--days");
    request.view = view;

    const TableCalculation calculation = CalculateMortgageTable(request, output.symbol);
    // The term limit is checked before completed(), so an overlong term gets its own message
    // rather than the general one.
    if (calculation.result.outcome == ScheduleOutcome::TermLimit)
        return Refused(TermLimitMessage);
    if (!calculation.completed())
        return Refused(WrongEntryMessage);

    CommandResult command;
    switch (output.format) {
    case OutputFormat::Text: {
        PlainTextReport report;
        WriteMortgageTableReport(calculation, output.linesPerPage, report);
        command.output = ReportOutput(report);
        break;
    }
    case OutputFormat::Csv: {
        // The CSV output is the table rows followed by the result rows, in one document.
        CsvRows rows = TableCsvRows(calculation);
        for (CsvRow& row : TableResultCsvRows(calculation))
            rows.push_back(std::move(row));
        command.output = CsvFromRows(rows);
        break;
    }
    case OutputFormat::Json:
        // The JSON is read back from freshly made CSV rows of the same calculation.
        command.output = TableJson(loan, view, output, TableCsvRows(calculation), TableResultCsvRows(calculation));
        break;
    }
    return command;
}

CommandResult RunCompare(const std::vector<LoanOptions>& loans, const OutputOptions& output)
{
    // All loans share one ComparisonState, so each loan adds a row after those before it, in the
    // order given. The first refused loan ends the command with no output, whatever rows were
    // already added.
    ComparisonState comparison;
    for (const LoanOptions& loan : loans) {
        // Each variant: the rate factor, the entries and the additional payments, then Calculate.
        ComparisonRequest request;
        try {
            const LoanEntries entries = LoanOf(loan);
            request.principal = entries.principal;
            request.annualRate = entries.annualRate;
            request.years = entries.years;
            request.additionalPayments = AdditionalPaymentsOf(loan);
        } catch (const ArithmeticError&) {
            return Refused(WrongEntryMessage);
        }
        request.compounding = CompoundingOf(loan.compounding, "compounding");
        request.frequency = FrequencyOf(loan.frequency, "frequency");
        request.rateFactor = RateFactorOf(loan.days, "--days");
        const ComparisonRow row = CalculateComparisonRow(request, output.symbol, comparison);
        // Only RowAdded lets the loop go on; every other outcome becomes a refusal with its own
        // message.
        switch (row.outcome) {
        case ComparisonOutcome::RowAdded:
            break;
        case ComparisonOutcome::TermLimit:
            return Refused(TermLimitMessage);
        case ComparisonOutcome::RowLimit:
            return Refused(RowLimitMessage);
        case ComparisonOutcome::Failed:
            return Refused(WrongEntryMessage);
        }
    }

    CommandResult command;
    switch (output.format) {
    case OutputFormat::Text: {
        PlainTextReport report;
        WriteComparisonReport(comparison, output.linesPerPage, report);
        command.output = ReportOutput(report);
        break;
    }
    case OutputFormat::Csv:
        command.output = CsvFromRows(ComparisonCsvRows(comparison, output.symbol));
        break;
    case OutputFormat::Json:
        command.output = CompareJson(loans, output, ComparisonCsvRows(comparison, output.symbol));
        break;
    }
    return command;
}

namespace {

// A table of texts in columns: the first left-aligned, the others right-aligned, two blanks apart.
std::string Columns(const std::vector<std::vector<std::string>>& lines)
{
    // Each column's width is its longest text over all lines, and lines may hold different numbers
    // of cells. For example, {"Payment:","$1.00"} and {"Total paid:","$10.00"} give widths 11 and
    // 6, so the first line is "Payment:" padded to 11, then two blanks, then "$1.00" right-aligned
    // in 6.
    std::vector<std::size_t> widths;
    for (const auto& line : lines)
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (widths.size() <= i)
                widths.push_back(0);
            widths[i] = std::max(widths[i], line[i].size());
        }
    std::string text;
    for (const auto& line : lines) {
        std::string out;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (i == 0)
                out += line[i] + std::string(widths[i] - line[i].size(), ' ');
            else
                out += "  " + RightAlign(line[i], static_cast<int>(widths[i]));
        }
        // Trailing blanks are trimmed, such as the padding of a line that has only its first cell.
        while (!out.empty() && out.back() == ' ')
            out.pop_back();
        text += out + "\n";
    }
    return text;
}

template <std::size_t N>
std::vector<std::string> Cells(const std::array<std::string, N>& cells)
{
    // Copies a fixed-size row of cells into the vector form Columns takes.
    return {cells.begin(), cells.end()};
}

// The schedule grid the Mortgage Planner shows: every payment (view 0) or calendar years.
std::vector<std::vector<std::string>> PlanGridLines(const PlanResult& result, int view, std::string_view symbol)
{
    // Maps the view number to PlanView: 0 is every payment, and any other value is calendar years.
    return PlanGridLines(result, view == 0 ? PlanView::AllPayments : PlanView::CalendarYears, symbol);
}

// Lays out the results as caption and value columns, then one "Note:" line per note. A stress
// table follows only when the plan has renewals, and then a blank line and the schedule grid.
std::string PlanText(const PlanResult& result, int view, std::string_view symbol)
{
    std::vector<std::vector<std::string>> resultLines;
    for (const PlanResultLine& line : PlanResultLines(result, symbol))
        resultLines.push_back({line.caption + ":", line.value});
    std::string text = Columns(resultLines);
    for (const std::string& note : result.notes)
        text += "Note: " + note + "\n";
    if (!result.renewals.empty()) {
        std::vector<std::vector<std::string>> stress{Cells(PlanStressHeadings())};
        for (const PlanRenewal& renewal : result.renewals)
            stress.push_back(Cells(PlanStressCells(renewal, symbol)));
        text += "\nStress test\n" + Columns(stress);
    }
    text += "\n" + Columns(PlanGridLines(result, view, symbol));
    return text;
}

std::string PlanCsv(const PlanResult& result, int view, std::string_view symbol)
{
    // The rows the planner's "Save as CSV..." writes: the grid with plain amounts, then the
    // results, the notes and the stress table.
    return CsvFromRows(PlanCsvRows(result, view == 0 ? PlanView::AllPayments : PlanView::CalendarYears, symbol));
}

// Each event kind writes its own fields. Payment changes and renewals return at once, so only lump
// sums and extra-each-payment events get "effect". An extra-each-payment event with no end date
// gets "to": null.
ordered_json EventJson(const PlanEvent& event)
{
    ordered_json item;
    switch (event.kind) {
    case PlanEventKind::LumpSum:
        item = {{"kind", "lump"}, {"date", IsoDate(event.date)}, {"amount", ExactDecimal(event.amount)}};
        break;
    case PlanEventKind::ExtraEachPayment:
        item = {{"kind", "extra-each"},
                {"from", IsoDate(event.date)},
                {"to", event.until ? ordered_json(IsoDate(*event.until)) : ordered_json(nullptr)},
                {"amount", ExactDecimal(event.amount)}};
        break;
    case PlanEventKind::PaymentChange:
        item = {{"kind", "payment-change"}, {"date", IsoDate(event.date)}};
        // byPercent chooses between a percentage rise and a new amount, and only one of the two is
        // written.
        if (event.byPercent)
            item["risePercent"] = ExactDecimal(event.percent);
        else
            item["amount"] = ExactDecimal(event.amount);
        return item;
    case PlanEventKind::Renewal:
        return {{"kind", "renewal"},
                {"date", IsoDate(event.date)},
                {"rate", ExactDecimal(event.rate)},
                {"keepPayment", event.keepPayment}};
    }
    item["effect"] = event.effect == PrepaymentEffect::LowerPayment ? "lower-payment" : "shorten-term";
    return item;
}

// When present is false, the date is written as JSON null rather than a date, as for a plan that
// is never paid off.
ordered_json OptionalDate(bool present, const CivilDate& date)
{
    return present ? ordered_json(IsoDate(date)) : ordered_json(nullptr);
}

// This document is dumped directly, with no Decimal marking, so its amounts appear as ExactDecimal
// gives them. Its inputs are echoed from the request, with the view written as "all" or "yearly".
std::string PlanJson(const PlanRequest& request, const PlanResult& result, int view, std::string_view symbol)
{
    ordered_json events = ordered_json::array();
    for (const PlanEvent& event : request.events)
        events.push_back(EventJson(event));
    const ordered_json inputs = {
        {"principal", ExactDecimal(request.principal)},
        {"rate", ExactDecimal(request.annualRate)},
        {"years", request.years},
        {"months", request.months},
        {"compounding", Word(request.compounding)},
        {"frequency", Word(request.frequency)},
        {"days", Word(request.rateFactor)},
        {"firstPayment", IsoDate(request.firstPayment)},
        {"view", view == 0 ? "all" : "yearly"},
        {"symbol", std::string(symbol)},
        {"events", events},
    };
    ordered_json renewals = ordered_json::array();
    for (const PlanRenewal& renewal : result.renewals) {
        ordered_json stress = ordered_json::array();
        for (const StressCase& c : renewal.stress)
            stress.push_back({{"rate", ExactDecimal(c.rate)},
                              {"payment", ExactDecimal(c.payment)},
                              {"mortgageFree", OptionalDate(c.paidOff, c.mortgageFree)},
                              {"neverEnds", c.neverEnds}});
        renewals.push_back({{"date", IsoDate(renewal.date)},
                            {"rate", ExactDecimal(renewal.rate)},
                            {"firstPaymentAtNewRate", renewal.paymentNumber},
                            {"payment", ExactDecimal(renewal.payment)},
                            {"stress", stress}});
    }
    const ordered_json results = {
        {"mortgageFree", OptionalDate(result.paidOff, result.mortgageFree)},
        {"numberOfPayments", result.paymentCount},
        {"paymentsPerYear", result.paymentsPerYear},
        {"payment", ExactDecimal(result.payment)},
        {"totalPaid", ExactDecimal(result.totalPaid)},
        {"totalInterest", ExactDecimal(result.totalInterest)},
        {"withoutPrepayments",
         {{"mortgageFree", OptionalDate(result.comparisonPaidOff, result.comparisonMortgageFree)},
          {"numberOfPayments", result.comparisonPaymentCount},
          {"totalInterest", ExactDecimal(result.comparisonTotalInterest)}}},
        {"interestSaved", ExactDecimal(result.interestSaved)},
        {"paymentsSaved", result.paymentsSaved},
        {"monthsSaved", result.monthsSaved},
    };
    ordered_json rows = ordered_json::array();
    // View 0 lists every payment. Any other view folds the payments into calendar years, whose
    // objects carry a payment count and no cumulative principal.
    if (view == 0) {
        for (const PlanRow& row : result.rows)
            rows.push_back({{"payment", row.number},
                            {"date", IsoDate(row.date)},
                            {"amount", ExactDecimal(row.payment)},
                            {"extra", ExactDecimal(row.extra)},
                            {"interest", ExactDecimal(row.interest)},
                            {"principal", ExactDecimal(row.principal)},
                            {"balance", ExactDecimal(row.balance)},
                            {"cumulativeInterest", ExactDecimal(row.cumulativeInterest)},
                            {"cumulativePrincipal", ExactDecimal(row.cumulativePrincipal)}});
    } else {
        for (const PlanYearRow& year : FoldPlanByYear(result.rows))
            rows.push_back({{"year", year.year},
                            {"payments", year.payments},
                            {"amount", ExactDecimal(year.payment)},
                            {"extra", ExactDecimal(year.extra)},
                            {"interest", ExactDecimal(year.interest)},
                            {"principal", ExactDecimal(year.principal)},
                            {"balance", ExactDecimal(year.balance)},
                            {"cumulativeInterest", ExactDecimal(year.cumulativeInterest)}});
    }
    const ordered_json document = {
        {"inputs", inputs}, {"results", results}, {"notes", result.notes}, {"renewals", renewals}, {"rows", rows}};
    return document.dump(2) + "\n";
}

} // namespace

CommandResult RunPlan(const PlanRequest& request, int view, const OutputOptions& output)
{
    // The request is copied so the output symbol reaches ComputePlan without touching the caller's
    // request. The copy is also what PlanJson echoes, so the echoed inputs show the symbol used.
    PlanRequest withSymbol = request;
    withSymbol.currencySymbol = output.symbol;
    const PlanResult result = ComputePlan(withSymbol);
    // Any outcome other than Completed is a refusal that carries the plan's own message and no
    // output.
    if (result.outcome != PlanOutcome::Completed)
        return {ExitRefused, {}, result.message};
    CommandResult command;
    switch (output.format) {
    case OutputFormat::Text:
        command.output = PlanText(result, view, output.symbol);
        break;
    case OutputFormat::Csv:
        command.output = PlanCsv(result, view, output.symbol);
        break;
    case OutputFormat::Json:
        command.output = PlanJson(withSymbol, result, view, output.symbol);
        break;
    }
    return command;
}
