#include "core/table_texts.h"

#include "core/format.h"
#include "core/rates.h"
#include "core/schedule.h"
#include "core/shared_state.h"

#include <algorithm>

namespace {

constexpr const char* AllHeading = "  Payment   No.  Year";
constexpr const char* AnnualHeading = " Year Number";
constexpr const char* GridAmountMask = "####,,###.00";
// Result boxes and the list of applied payments use the shorter amount mask.
constexpr const char* ShortAmountMask = "###,,###.00";
constexpr const char* ChartTitle = "Mortgage balance at start of each Year";
constexpr int BoxWidth = 12;

// A result box amount: the currency symbol and the amount, right-aligned in the box's twelve
// characters and never cut.
std::string BoxAmount(const std::string& symbol, double value)
{
    return RightAlignWhole(symbol + FormatMask(value, ShortAmountMask), BoxWidth);
}

std::string BoxAmount(const std::string& symbol, Currency value)
{
    return RightAlignWhole(symbol + FormatMask(value, ShortAmountMask), BoxWidth);
}

} // namespace

TableRowTexts TableHeadingTexts(int tableView)
{
    return {tableView == ViewAll ? AllHeading : AnnualHeading,
            "Interest Payment",
            "Principal Payment",
            "Remaining Balance",
            "Cumulative Interest",
            "Cumulative Principal"};
}

ResultBoxTexts MakeResultBoxTexts(const SharedState& state, const ScheduleResult& result)
{
    ResultBoxTexts texts;
    if (result.outcome == ScheduleOutcome::TermLimit)
        return texts;
    if (result.stage >= ScheduleStage::RatesKnown) {
        texts.days = result.daysText;
        texts.periodicRate = PeriodicRateText(result.periodicRate);
    }
    if (result.stage >= ScheduleStage::PaymentKnown) {
        texts.paymentsPerYear = RightAlign(FormatMask(state.PaymentsPerYear, "###"), BoxWidth);
        texts.payment = BoxAmount(state.CurrencySymbol, result.payment);
    }
    if (result.stage >= ScheduleStage::LoopDone)
        texts.yearsToFinalPayment = RightAlign(FormatMask(result.yearsToFinalPayment, "###.00"), BoxWidth);
    if (result.outcome == ScheduleOutcome::Completed && result.stage == ScheduleStage::Finished) {
        texts.totalPaid = BoxAmount(state.CurrencySymbol, result.totalPaid);
        texts.interestSavings = BoxAmount(state.CurrencySymbol, result.interestSavings);
    }
    return texts;
}

TableTexts MakeTableTexts(const SharedState& state, const ScheduleResult& result)
{
    TableTexts texts;
    const std::string& symbol = state.CurrencySymbol;
    const auto& table = state.ScheduleTable;
    const int last = state.TableRowCount;
    const bool allPayments = state.TableView == ViewAll;
    const bool listing = state.AdditionalPaymentCount > 0;

    for (int y = 1; y <= YearRows; ++y)
        if (result.appliedYears[y] != 0 && state.AdditionalPayments(2, y) > Currency())
            texts.appliedYears.push_back(y);

    // The table, a gap, the totals row and a gap; then, when additional payments were entered,
    // the list heading, a gap, one row per applied payment and room below.
    int rowCount = last + 4;
    if (listing)
        rowCount += static_cast<int>(texts.appliedYears.size()) + 4;
    rowCount = std::max(rowCount, TableMinimumRows);
    texts.rows.assign(static_cast<std::size_t>(rowCount), TableRowTexts{});
    auto row = [&texts](int r) -> TableRowTexts& { return texts.rows[static_cast<std::size_t>(r)]; };

    row(0) = TableHeadingTexts(state.TableView);
    const int perYear = std::max(state.PaymentsPerYear, 1);
    for (int i = 1; i <= last; ++i) {
        TableRowTexts& cells = row(i);
        cells[0] = RightAlign(FormatMask(table(1, i), "####"), 5);
        if (allPayments)
            cells[0] += RightAlign(FormatMask((i - 1) / perYear + 1, "###"), 8);
        for (int col = 1; col <= 5; ++col)
            cells[static_cast<std::size_t>(col)] = FormatMask(table(col + 1, i), GridAmountMask);
    }

    texts.totalsRow = last + 2;
    TableRowTexts& totals = row(texts.totalsRow);
    totals[0] = "Total:";
    for (int col = 3; col <= 5; ++col)
        totals[static_cast<std::size_t>(col)] = symbol + FormatMask(table(col + 1, last), GridAmountMask);

    if (listing) {
        texts.listingHeadingRow = last + 4;
        TableRowTexts& heading = row(texts.listingHeadingRow);
        heading[0] = "Additional ";
        heading[1] = "Payments  ";
        heading[2] = "Applied  ";
        std::string report = "Additional  Payments     Applied\r\n\r\n";
        int r = last + 6;
        for (const int y : texts.appliedYears) {
            const std::string year = RightAlign(FormatMask(state.AdditionalPayments(1, y), "###"), 3);
            const std::string amount = FormatMask(state.AdditionalPayments(2, y), ShortAmountMask);
            row(r)[0] = std::string(12, ' ') + year;
            row(r)[2] = amount;
            report += std::string(6, ' ') + year + std::string(16, ' ') + amount + "\r\n";
            ++r;
        }
        texts.reportListing = std::move(report);
    }

    // A loan retired within half a year still has its one year row to print and chart.
    texts.resultCount = allPayments ? last + 1 : std::max(1, ToInteger(static_cast<double>(state.YearsToFinalPayment)));
    return texts;
}

void RecordTableResults(SharedState& state, const TableTexts& texts)
{
    state.ResultCount = texts.resultCount;
    state.ChartTitle = ChartTitle;
    state.ListedAdditionalCount = texts.listingHeadingRow > 0 ? static_cast<int>(texts.appliedYears.size()) : 0;
    state.ReportText[1] = texts.reportListing;
}
