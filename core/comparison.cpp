#include "core/comparison.h"

#include "core/chart_series.h"
#include "core/format.h"
#include "core/rates.h"
#include "core/schedule.h"
#include "core/shared_state.h"

#include <algorithm>
#include <exception>

namespace {

constexpr int TermLimitYears = 41;
constexpr const char* LineBreak = "\r\n";

// One applied additional payment of the row being computed.
struct AppliedPayment
{
    Currency year; // the year number AdditionalPayments holds for that year
    Currency amount;
};

std::string Money(const std::string& symbol, double value, std::string_view mask)
{
    return symbol + FormatMask(value, mask);
}

std::string Money(const std::string& symbol, Currency value, std::string_view mask)
{
    return symbol + FormatMask(value, mask);
}

// `text` right-aligned in `width` for the report line after another amount: a text as wide as
// its field or wider starts with one blank, so two amounts never run together.
std::string ApartField(const std::string& text, int width)
{
    std::string field = RightAlignWhole(text, width);
    if (field.empty() || field.front() != ' ')
        field.insert(field.begin(), ' ');
    return field;
}

// The eight comparison-grid cells and the report line of row r. Amounts are never cut to fit a field of
// the report line: a longer text is printed whole.
struct RowTexts
{
    std::array<std::string, 8> cells;
    std::string reportLine;
};

RowTexts ComposeRowTexts(const ComparisonRequest& request, const std::string& symbol, int row,
                         const ScheduleResult& schedule, Currency totalInterest, bool anyApplied)
{
    const Currency principal = request.principal;
    const Currency rate = request.annualRate;
    const Currency years = request.years;
    const std::string rowLabel = FormatMask(row, "00") + " " + CompoundInitial(request.compounding) + " " +
                                 std::string(RowOf(request.frequency).frequencyCode);
    const std::string term = FormatMask(years, "###");
    const std::string retired = FormatMask(schedule.yearsToFinalPayment, "###.00");
    const std::string perYear = FormatMask(schedule.paymentsPerYear, "###");
    const std::string amount = Money(symbol, principal, "####,,###.00");
    const std::string ratePercent = FormatMask(rate, "###.00");
    const std::string payment = Money(symbol, schedule.payment, "###,,###.00");
    const std::string interest = Money(symbol, totalInterest, "####,,###.00");

    RowTexts texts;
    texts.cells = {rowLabel, term,    (anyApplied ? "*" : "") + retired, perYear + " ", amount, ratePercent + "%",
                   payment,  interest};
    texts.reportLine = " " + rowLabel + RightAlignWhole(term, 5) + (anyApplied ? "   *" : "    ") +
                       RightAlignWhole(retired, 5) + " " + RightAlignWhole(perYear, 4) + "   " +
                       RightAlignWhole(amount, 13) + " " + RightAlignWhole(ratePercent, 6) + "%" + " " +
                       RightAlignWhole(payment, 10) + ApartField(interest, 13);
    return texts;
}

// Records the row's applied payments as group GroupIndex (lines 0..k) and returns the lower grid
// cells of that group; updates the lower grid's wanted size, the report's block lines and the
// next group's place.
std::vector<GridCellText> RecordAppliedGroup(ComparisonState& comparison, int row,
                                             const std::vector<AppliedPayment>& applied)
{
    const int group = comparison.GroupIndex;
    const int k = static_cast<int>(applied.size());
    auto& years = comparison.AppliedYearText[static_cast<std::size_t>(group)];
    auto& amounts = comparison.AppliedAmountText[static_cast<std::size_t>(group)];
    for (int line = 1; line <= k; ++line) {
        const AppliedPayment& payment = applied[static_cast<std::size_t>(line - 1)];
        years[static_cast<std::size_t>(line)] = RightAlignWhole(FormatMask(payment.year, "###"), 3);
        amounts[static_cast<std::size_t>(line)] = RightAlignWhole(FormatMask(payment.amount, "###,,###.00"), 10);
    }
    years[0] = RightAlignWhole(FormatMask(row, "###"), 3);
    amounts[0] = "  Row  ";

    comparison.LowerGridCols = comparison.GroupColumn + 2;
    if (comparison.MaxAppliedCount <= k) {
        comparison.MaxAppliedCount = k;
        comparison.LowerGridRows = k + 2;
    }
    if (group < 5)
        comparison.BlockLines[0] = comparison.MaxAppliedCount;
    else if (group < 10)
        comparison.BlockLines[1] = comparison.MaxAppliedCount;
    else if (group < 12)
        comparison.BlockLines[2] = comparison.MaxAppliedCount;
    if (group >= comparison.MaxGroupIndex)
        comparison.MaxGroupIndex = group;
    RaiseLowerGridSize(comparison);

    // The heading line carries "  Row  " and the row number in the amount column; the year
    // column of line 0 is left alone.
    const int col = comparison.GroupColumn;
    std::vector<GridCellText> cells;
    cells.push_back({0, col + 1, amounts[0] + " " + years[0]});
    for (int line = 1; line <= k; ++line) {
        cells.push_back({line, col, years[static_cast<std::size_t>(line)]});
        cells.push_back({line, col + 1, amounts[static_cast<std::size_t>(line)]});
    }

    comparison.GroupIndex += 1;
    comparison.GroupColumn += 2;
    return cells;
}

} // namespace

bool SplitComparisonReportLine(std::string_view line, ComparisonReportLine& parts)
{
    // " " + row label (9) + term (5) + "   *" or "    " + retired (5) + " " + payments a year (4) + "   ".
    constexpr std::size_t StartColumns = 32;
    if (line.size() <= StartColumns || line[StartColumns - 1] != ' ')
        return false;
    parts.start = line.substr(0, StartColumns);
    std::size_t at = StartColumns;
    for (std::string_view& amount : parts.amounts) {
        at = line.find_first_not_of(' ', at);
        if (at == std::string_view::npos)
            return false;
        const std::size_t end = std::min(line.find(' ', at), line.size());
        amount = line.substr(at, end - at);
        at = end;
    }
    return line.find_first_not_of(' ', at) == std::string_view::npos;
}

std::string CompoundInitial(Compounding compounding)
{
    const std::string_view compoundText = ShownText(compounding);
    const auto first = compoundText.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return std::string(1, compoundText[first]);
}

void RaiseLowerGridSize(ComparisonState& comparison)
{
    if (comparison.LowerGridCols < 10)
        comparison.LowerGridCols = 10;
    if (comparison.LowerGridRows < 10)
        comparison.LowerGridRows = 10;
}

ComparisonRow CalculateComparisonRow(const ComparisonRequest& request, std::string_view currencySymbol,
                                     ComparisonState& comparison)
{
    ComparisonRow result;
    const Currency rate = request.annualRate;
    const Currency years = request.years;

    if (years >= Currency::fromWhole(TermLimitYears)) {
        result.outcome = ComparisonOutcome::TermLimit;
        return result;
    }
    if (comparison.RowsCompared >= ComparisonState::MaxRows) {
        result.resultCount = comparison.RowsCompared;
        result.outcome = ComparisonOutcome::RowLimit;
        return result;
    }

    try {
        const RateConversionResult rates =
            RateConversion(rate, request.compounding, request.frequency, request.rateFactor, years);
        result.daysText = DaysText(request.rateFactor, rates.frequencyClass);
        result.periodicRateText = PeriodicRateText(rates.periodicRate);
        result.ratesKnown = true;

        // The schedule is the Mortgage Tables one in its All view.
        TableRequest table;
        table.principal = request.principal;
        table.annualRate = request.annualRate;
        table.years = request.years;
        table.compounding = request.compounding;
        table.frequency = request.frequency;
        table.rateFactor = request.rateFactor;
        table.view = TableView::All;
        table.additionalPayments = request.additionalPayments;
        ScheduleTable rows;
        const ScheduleResult schedule = ComputeSchedule(table, rows);
        // The steps after the loop (fold, totals, savings) are not the comparison's: only a
        // failure before the loop was done counts.
        if (schedule.stage != ScheduleStage::LoopDone && schedule.stage != ScheduleStage::Finished)
            return result;

        // The additional payments the loop applied, in the order it applied them (year by year).
        const AdditionalPayments& additional = request.additionalPayments;
        std::vector<AppliedPayment> applied;
        for (int year = 1; year <= YearRows; ++year) {
            if (schedule.appliedYears[year] == 0)
                continue;
            const Currency amount = additional.amount(year);
            if (amount > Currency{})
                applied.push_back({additional.yearNumber(year), amount});
        }

        const int row = comparison.RowsCompared + 1;
        const Currency totalInterest = rows(5, schedule.lastRow);
        RowTexts texts =
            ComposeRowTexts(request, std::string(currencySymbol), row, schedule, totalInterest, !applied.empty());

        // Everything that can fail has been done: the row is added.
        result.outcome = ComparisonOutcome::RowAdded;
        result.firstRow = comparison.RowsCompared == 0;
        result.row = row;
        result.appliedCount = static_cast<int>(applied.size());
        if (!applied.empty())
            result.lowerGridCells = RecordAppliedGroup(comparison, row, applied);
        comparison.RowsCompared = row;
        result.interestTotal = schedule.interestTotal;
        result.resultCount = row;
        result.cells = std::move(texts.cells);
        result.reportLine = std::move(texts.reportLine);
        comparison.rows.push_back(result);
        return result;
    } catch (const std::exception&) {
        result.outcome = ComparisonOutcome::Failed;
        return result;
    }
}

void RecordComparisonRow(SharedState& state, const ComparisonRow& row)
{
    state.ResultCount = row.resultCount;
    if (row.outcome == ComparisonOutcome::RowAdded)
        AppendComparisonPoint(state, row.row, row.interestTotal);
}

std::string ComparisonReportText(const ComparisonState& comparison)
{
    std::string text;
    for (const ComparisonRow& row : comparison.rows)
        text += row.reportLine + LineBreak + LineBreak;
    return text;
}
