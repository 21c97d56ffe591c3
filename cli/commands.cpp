#include "cli/commands.h"

#include "core/comparison.h"
#include "core/csv.h"
#include "core/format.h"
#include "core/mortgage_table.h"
#include "core/plain_text_report.h"
#include "core/report_texts.h"
#include "core/shared_state.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

using nlohmann::ordered_json;

const char* const TermLimitMessage = "Wrong entry, 40 Years limit.";
const char* const WrongEntryMessage = "Wrong entry, try again";
const char* const RowLimitMessage = "12 row limit.";

CommandResult Refused(const char* message)
{
    return {ExitRefused, {}, message};
}

// The loan's entries as leaving the entry fields stores them. Throws ArithmeticError for a
// number too large to hold, which the screens refuse as an unreadable entry.
LoanEntries LoanOf(const LoanOptions& loan)
{
    return {Currency::fromDouble(std::strtod(loan.principal.c_str(), nullptr)),
            Currency::fromDouble(std::strtod(loan.rate.c_str(), nullptr)),
            Currency::fromDouble(std::strtod(loan.years.c_str(), nullptr))};
}

// What OK on the Additional Payments screen leaves: every offered year numbered, the amounts,
// and the count of years with an amount above 0. Throws ArithmeticError for an amount too large.
AdditionalPayments AdditionalPaymentsOf(const LoanOptions& loan)
{
    AdditionalPayments payments;
    if (loan.extras.empty())
        return payments;
    // The term may be far beyond the slots (the calculation refuses it later): compare first.
    const int offered = static_cast<int>(std::min<double>(YearRows, std::strtod(loan.years.c_str(), nullptr)));
    for (int y = 1; y <= offered; ++y)
        payments.byYear(1, y) = Currency::fromWhole(y);
    for (const ExtraPayment& extra : loan.extras)
        payments.byYear(2, extra.year) = Currency::fromDouble(std::strtod(extra.amount.c_str(), nullptr));
    int count = 0;
    for (int y = 1; y <= YearRows; ++y)
        if (payments.amount(y) > Currency())
            ++count;
    payments.acceptedCount = count;
    return payments;
}

double Number(const std::string& plain)
{
    return std::strtod(plain.c_str(), nullptr);
}

int Count(const std::string& plain)
{
    return static_cast<int>(std::strtol(plain.c_str(), nullptr, 10));
}

ordered_json LoanJson(const LoanOptions& loan)
{
    ordered_json extras = ordered_json::array();
    for (const ExtraPayment& extra : loan.extras)
        extras.push_back({{"year", extra.year}, {"amount", Number(extra.amount)}});
    return {
        {"principal", Number(loan.principal)},
        {"rate", Number(loan.rate)},
        {"years", Count(loan.years)},
        {"compounding", loan.compounding},
        {"frequency", loan.frequency},
        {"days", loan.days},
        {"extra", extras},
    };
}

std::string TableJson(const LoanOptions& loan, TableView view, const OutputOptions& output, const CsvRows& table,
                      const CsvRows& results)
{
    const bool all = view == TableView::All;
    ordered_json inputs = LoanJson(loan);
    inputs["view"] = std::string(Word(view));
    inputs["symbol"] = output.symbol;

    ordered_json resultJson = {
        {"daysInYear", results[0][1]},
        {"interestRateFactor", Number(results[1][1])},
        {"paymentsPerYear", Count(results[2][1])},
        {"yearsToFinalPayment", Number(results[3][1])},
        {"payment", Number(results[4][1])},
        {"totalPaid", Number(results[5][1])},
        {"interestSavings", Number(results[6][1])},
    };

    // The CSV rows: header, table rows, "Total:", then the listed additional payments.
    ordered_json rows = ordered_json::array();
    ordered_json totals;
    ordered_json applied = ordered_json::array();
    const std::size_t amountsFrom = all ? 2 : 1;
    for (std::size_t i = 1; i < table.size(); ++i) {
        const CsvRow& row = table[i];
        if (row[0] == "Additional Payment") {
            applied.push_back({{"year", Count(row[1])}, {"amount", Number(row[2])}});
            continue;
        }
        if (row[0] == "Total:") {
            totals = {{"balance", Number(row[amountsFrom + 2])},
                      {"cumulativeInterest", Number(row[amountsFrom + 3])},
                      {"cumulativePrincipal", Number(row[amountsFrom + 4])}};
            continue;
        }
        ordered_json item;
        item[all ? "payment" : "year"] = Count(row[0]);
        if (all)
            item["year"] = Count(row[1]);
        item["interest"] = Number(row[amountsFrom]);
        item["principal"] = Number(row[amountsFrom + 1]);
        item["balance"] = Number(row[amountsFrom + 2]);
        item["cumulativeInterest"] = Number(row[amountsFrom + 3]);
        item["cumulativePrincipal"] = Number(row[amountsFrom + 4]);
        rows.push_back(std::move(item));
    }
    const ordered_json document = {
        {"inputs", inputs}, {"results", resultJson}, {"rows", rows}, {"totals", totals}, {"appliedPayments", applied},
    };
    return document.dump(2) + "\n";
}

std::string CompareJson(const std::vector<LoanOptions>& loans, const OutputOptions& output, const CsvRows& table)
{
    ordered_json inputs = ordered_json::array();
    for (const LoanOptions& loan : loans)
        inputs.push_back(LoanJson(loan));
    ordered_json rows = ordered_json::array();
    for (std::size_t i = 1; i < table.size(); ++i) {
        const CsvRow& row = table[i];
        if (row[0] == "Additional Payment") {
            const std::size_t index = static_cast<std::size_t>(Count(row[1])) - 1;
            rows[index]["appliedPayments"].push_back({{"year", Count(row[2])}, {"amount", Number(row[3])}});
            continue;
        }
        rows.push_back({
            {"row", Count(row[0])},
            {"compounding", row[1]},
            {"frequency", row[2]},
            {"amortizationPeriod", Count(row[3])},
            {"retiredAtEndOfYear", Number(row[4])},
            {"additionalPaymentsApplied", row[5] == "1"},
            {"paymentsPerYear", Count(row[6])},
            {"principal", Number(row[7])},
            {"rate", Number(row[8])},
            {"payment", Number(row[9])},
            {"totalInterest", Number(row[10])},
            {"appliedPayments", ordered_json::array()},
        });
    }
    const ordered_json document = {{"symbol", output.symbol}, {"inputs", inputs}, {"rows", rows}};
    return document.dump(2) + "\n";
}

// The printed report's lines in fixed pitch, one output line a report line, a form feed on a line
// of its own at every page change.
std::string ReportOutput(const PlainTextReport& report)
{
    return report.text() + "\n";
}

} // namespace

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
        CsvRows rows = TableCsvRows(calculation);
        for (CsvRow& row : TableResultCsvRows(calculation))
            rows.push_back(std::move(row));
        command.output = CsvFromRows(rows);
        break;
    }
    case OutputFormat::Json:
        command.output = TableJson(loan, view, output, TableCsvRows(calculation), TableResultCsvRows(calculation));
        break;
    }
    return command;
}

CommandResult RunCompare(const std::vector<LoanOptions>& loans, const OutputOptions& output)
{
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
