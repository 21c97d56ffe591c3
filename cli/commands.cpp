#include "cli/commands.h"

#include "core/choice_words.h"
#include "core/comparison.h"
#include "core/csv.h"
#include "core/format.h"
#include "core/plain_text_report.h"
#include "core/plan.h"
#include "core/rates.h"
#include "core/report_texts.h"
#include "core/schedule.h"
#include "core/shared_state.h"
#include "core/table_texts.h"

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

// A process-start state: the 365-day rate factor, the given symbol and page length.
void StartState(SharedState& state, const OutputOptions& output)
{
    InitialiseRateFactor(state);
    state.CurrencySymbol = output.symbol;
    state.LinesPerPage = output.linesPerPage;
}

// The rate factor chosen on the Personalize screen.
void ChooseRateFactor(SharedState& state, const LoanOptions& loan)
{
    state.RateFactorIndex = RateFactorIndexOf(loan.days, "--days");
    ApplyRateFactor(state);
}

// What leaving the entry fields stores. Throws ArithmeticError for a number too large to hold,
// which the screens refuse as an unreadable entry.
void StoreLoan(SharedState& state, const LoanOptions& loan)
{
    state.LoanInputs[1] = Currency::fromDouble(std::strtod(loan.principal.c_str(), nullptr));
    state.LoanInputs[2] = Currency::fromDouble(std::strtod(loan.rate.c_str(), nullptr));
    state.LoanInputs[3] = Currency::fromDouble(std::strtod(loan.years.c_str(), nullptr));
}

// What OK on the Additional Payments screen leaves: every offered year numbered, the amounts,
// and the count of years with an amount above 0. Throws ArithmeticError for an amount too large.
void StoreAdditionalPayments(SharedState& state, const LoanOptions& loan)
{
    ClearAdditionalPayments(state);
    if (loan.extras.empty())
        return;
    // The term may be far beyond the slots (the calculation refuses it later): compare first.
    const int offered = static_cast<int>(std::min<double>(YearRows, std::strtod(loan.years.c_str(), nullptr)));
    for (int y = 1; y <= offered; ++y)
        state.AdditionalPayments(1, y) = Currency::fromWhole(y);
    for (const ExtraPayment& extra : loan.extras)
        state.AdditionalPayments(2, extra.year) = Currency::fromDouble(std::strtod(extra.amount.c_str(), nullptr));
    int count = 0;
    for (int y = 1; y <= YearRows; ++y)
        if (state.AdditionalPayments(2, y) > Currency())
            ++count;
    state.AdditionalPaymentCount = count;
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

std::string TableJson(const LoanOptions& loan, int view, const OutputOptions& output, const CsvRows& table,
                      const CsvRows& results)
{
    const bool all = view == ViewAll;
    ordered_json inputs = LoanJson(loan);
    inputs["view"] = all ? "all" : "annual";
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

CommandResult RunTable(const LoanOptions& loan, int view, const OutputOptions& output)
{
    SharedState state;
    StartState(state, output);
    ChooseRateFactor(state, loan);
    OpenMortgageTables(state);
    state.TableView = view;

    ScheduleInputs inputs;
    inputs.compoundText = CompoundListText(loan.compounding, "--compounding");
    inputs.frequencyText = FrequencyListText(loan.frequency, "--frequency");
    inputs.tableView = view;
    try {
        StoreLoan(state, loan);
        StoreAdditionalPayments(state, loan);
    } catch (const ArithmeticError&) {
        return Refused(WrongEntryMessage);
    }

    // Calculate: the results of the previous calculation go first.
    state.AnnualTable.clear();
    state.HelpShown = 0;
    state.InputChanged = 0;
    state.ResultCount = 0;
    state.ListedAdditionalCount = 0;
    state.ReportText[1].clear();
    ScheduleResult result;
    try {
        result = ComputeSchedule(state, inputs);
        if (result.outcome == ScheduleOutcome::TermLimit)
            return Refused(TermLimitMessage);
        if (result.outcome != ScheduleOutcome::Completed)
            return Refused(WrongEntryMessage);
        // What the screen records once the table is shown, for the report.
        RecordTableResults(state, MakeTableTexts(state, result));
    } catch (const ArithmeticError&) {
        return Refused(WrongEntryMessage);
    }

    CommandResult command;
    switch (output.format) {
    case OutputFormat::Text: {
        const TableReportFields fields{inputs.compoundText,   inputs.frequencyText, result.daysText,
                                       result.periodicRate,   result.payment,       result.totalPaid,
                                       result.interestSavings};
        PlainTextReport report;
        WriteMortgageTableReport(state, fields, output.linesPerPage, report);
        command.output = ReportOutput(report);
        break;
    }
    case OutputFormat::Csv: {
        CsvRows rows = TableCsvRows(state, result);
        for (CsvRow& row : TableResultCsvRows(state, result))
            rows.push_back(std::move(row));
        command.output = CsvFromRows(rows);
        break;
    }
    case OutputFormat::Json:
        command.output = TableJson(loan, view, output, TableCsvRows(state, result), TableResultCsvRows(state, result));
        break;
    }
    return command;
}

CommandResult RunCompare(const std::vector<LoanOptions>& loans, const OutputOptions& output)
{
    SharedState state;
    StartState(state, output);
    OpenMortgageComparisons(state);
    ComparisonState comparison;
    std::vector<std::array<std::string, 8>> cells;

    for (const LoanOptions& loan : loans) {
        // Each variant: the rate factor, the entries and the additional payments, then Calculate.
        ChooseRateFactor(state, loan);
        try {
            StoreLoan(state, loan);
            StoreAdditionalPayments(state, loan);
        } catch (const ArithmeticError&) {
            return Refused(WrongEntryMessage);
        }
        state.HelpShown = 0;
        state.InputChanged = 1;
        state.ResultCount = 0;
        const ComparisonRow row =
            CalculateComparisonRow(state, comparison, CompoundListText(loan.compounding, "compounding"),
                                   FrequencyListText(loan.frequency, "frequency"));
        switch (row.outcome) {
        case ComparisonOutcome::RowAdded:
            cells.push_back(row.cells);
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
        WriteComparisonReport(state, comparison, output.linesPerPage, report);
        command.output = ReportOutput(report);
        break;
    }
    case OutputFormat::Csv:
        command.output = CsvFromRows(ComparisonCsvRows(cells, comparison, state.CurrencySymbol));
        break;
    case OutputFormat::Json:
        command.output = CompareJson(loans, output, ComparisonCsvRows(cells, comparison, state.CurrencySymbol));
        break;
    }
    return command;
}

namespace {

// A table of texts in columns: the first left-aligned, the others right-aligned, two blanks apart.
std::string Columns(const std::vector<std::vector<std::string>>& lines)
{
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
        while (!out.empty() && out.back() == ' ')
            out.pop_back();
        text += out + "\n";
    }
    return text;
}

template <std::size_t N>
std::vector<std::string> Cells(const std::array<std::string, N>& cells)
{
    return {cells.begin(), cells.end()};
}

std::vector<std::vector<std::string>> PlanGridLines(const PlanResult& result, int view, std::string_view symbol)
{
    std::vector<std::vector<std::string>> lines;
    if (view == 0) {
        std::vector<std::string> heading = Cells(PlanScheduleHeadings());
        heading.insert(heading.begin(), "No.");
        lines.push_back(heading);
        for (const PlanRow& row : result.rows) {
            std::vector<std::string> cells = Cells(PlanRowCells(row, symbol));
            cells.insert(cells.begin(), std::to_string(row.number));
            lines.push_back(std::move(cells));
        }
    } else {
        std::vector<std::string> heading = Cells(PlanYearHeadings());
        heading.insert(heading.begin() + 1, "Payments");
        lines.push_back(heading);
        for (const PlanYearRow& year : FoldPlanByYear(result.rows)) {
            std::vector<std::string> cells = Cells(PlanYearCells(year, symbol));
            cells.insert(cells.begin() + 1, std::to_string(year.payments));
            lines.push_back(std::move(cells));
        }
    }
    return lines;
}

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
    // The grid with plain amounts, then the results, the notes and the stress table.
    CsvRows rows;
    for (const auto& line : PlanGridLines(result, view, symbol)) {
        CsvRow row;
        for (const std::string& cell : line)
            row.push_back(rows.empty() ? cell : PlainNumber(cell, symbol));
        rows.push_back(std::move(row));
    }
    for (const PlanResultLine& line : PlanResultLines(result, symbol))
        rows.push_back({line.caption, PlainNumber(line.value, symbol)});
    for (const std::string& note : result.notes)
        rows.push_back({"Note", note});
    if (!result.renewals.empty()) {
        rows.push_back(Cells(PlanStressHeadings()));
        for (const PlanRenewal& renewal : result.renewals) {
            CsvRow row;
            for (const std::string& cell : PlanStressCells(renewal, symbol))
                row.push_back(PlainNumber(cell, symbol));
            rows.push_back(std::move(row));
        }
    }
    return CsvFromRows(rows);
}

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

ordered_json OptionalDate(bool present, const CivilDate& date)
{
    return present ? ordered_json(IsoDate(date)) : ordered_json(nullptr);
}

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
        {"compounding", CompoundingWords[static_cast<std::size_t>(request.compounding)]},
        {"frequency", FrequencyWords[static_cast<std::size_t>(request.frequency)]},
        {"days", DaysWords[static_cast<std::size_t>(request.rateFactor)]},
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
    PlanRequest withSymbol = request;
    withSymbol.currencySymbol = output.symbol;
    const PlanResult result = ComputePlan(withSymbol);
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
