/*
 * Turns a finished schedule calculation into the texts the table grid, the result boxes and the
 * printed report show. MakeResultBoxTexts fills only the boxes for the stages the calculation
 * reached. MakeTableTexts builds the grid: a heading row, one row per schedule row, then a totals
 * row. When additional payments were accepted, it also adds a list of the years they were applied,
 * once as grid rows and once as report text. Every row position below the schedule is a fixed
 * offset from its last row.
 */
#include "core/table_texts.h"

#include "core/format.h"
#include "core/mortgage_table.h"
#include "core/rates.h"

#include <algorithm>

namespace {

constexpr const char* AllHeading = "  Payment   No.  Year";
constexpr const char* AnnualHeading = " Year Number";
constexpr const char* GridAmountMask = "####,,###.00";
// Result boxes and the list of applied payments use the shorter amount mask.
constexpr const char* ShortAmountMask = "###,,###.00";
constexpr int BoxWidth = 12;

// A result box amount: the currency symbol and the amount, right-aligned in the box's twelve
// characters and never cut.
std::string BoxAmount(std::string_view symbol, double value)
{
    return RightAlignWhole(std::string(symbol) + FormatMask(value, ShortAmountMask), BoxWidth);
}

std::string BoxAmount(std::string_view symbol, Currency value)
{
    return RightAlignWhole(std::string(symbol) + FormatMask(value, ShortAmountMask), BoxWidth);
}

} // namespace

TableRowTexts TableHeadingTexts(TableView view)
{
    return {view == TableView::All ? AllHeading : AnnualHeading,
            "Interest Payment",
            "Principal Payment",
            "Remaining Balance",
            "Cumulative Interest",
            "Cumulative Principal"};
}

ResultBoxTexts MakeResultBoxTexts(const ScheduleResult& result, std::string_view currencySymbol)
{
    ResultBoxTexts texts;
    // A calculation stopped by the term limit leaves every box empty.
    if (result.outcome == ScheduleOutcome::TermLimit)
        return texts;
    // The stages are ordered, so a later stage also fills the boxes of every earlier one.
    if (result.stage >= ScheduleStage::RatesKnown) {
        texts.days = result.daysText;
        texts.periodicRate = PeriodicRateText(result.periodicRate);
    }
    if (result.stage >= ScheduleStage::PaymentKnown) {
        texts.paymentsPerYear = RightAlign(FormatMask(result.paymentsPerYear, "###"), BoxWidth);
        texts.payment = BoxAmount(currencySymbol, result.payment);
    }
    if (result.stage >= ScheduleStage::LoopDone)
        texts.yearsToFinalPayment = RightAlign(FormatMask(result.yearsToFinalPayment, "###.00"), BoxWidth);
    // The totals appear only when the calculation both completed and reached its final stage.
    if (result.outcome == ScheduleOutcome::Completed && result.stage == ScheduleStage::Finished) {
        texts.totalPaid = BoxAmount(currencySymbol, result.totalPaid);
        texts.interestSavings = BoxAmount(currencySymbol, result.interestSavings);
    }
    return texts;
}

TableTexts MakeTableTexts(const TableCalculation& calculation)
{
    TableTexts texts;
    const TableRequest& request = calculation.request;
    const ScheduleResult& result = calculation.result;
    const AdditionalPayments& additional = request.additionalPayments;
    const std::string& symbol = calculation.currencySymbol;
    const auto& table = calculation.schedule;
    const int last = result.lastRow;
    const bool allPayments = request.view == TableView::All;
    const bool listing = additional.acceptedCount > 0;

    // A year is listed only when the schedule applied a payment in it and its entered amount is
    // above zero. Years are listed in ascending order.
    for (int y = 1; y <= YearRows; ++y)
        if (result.appliedYears[y] != 0 && additional.amount(y) > Currency())
            texts.appliedYears.push_back(y);

    // The table, a gap, the totals row and a gap; then, when additional payments were entered,
    // the list heading, a gap, one row per applied payment and room below.
    int rowCount = last + 4;
    if (listing)
        rowCount += static_cast<int>(texts.appliedYears.size()) + 4;
    rowCount = std::max(rowCount, TableMinimumRows);
    texts.rows.assign(static_cast<std::size_t>(rowCount), TableRowTexts{});
    auto row = [&texts](int r) -> TableRowTexts& { return texts.rows[static_cast<std::size_t>(r)]; };

    row(0) = TableHeadingTexts(request.view);
    // Clamping to 1 keeps the year division from dividing by zero. With 12 payments a year, row 13
    // falls in year (12 / 12) + 1 = 2.
    const int perYear = std::max(result.paymentsPerYear, 1);
    for (int i = 1; i <= last; ++i) {
        TableRowTexts& cells = row(i);
        // Schedule column 1 fills the first cell. Schedule columns 2 to 6 fill grid columns 1 to
        // 5.
        cells[0] = RightAlign(FormatMask(table(1, i), "####"), 5);
        if (allPayments)
            cells[0] += RightAlign(FormatMask((i - 1) / perYear + 1, "###"), 8);
        for (int col = 1; col <= 5; ++col)
            cells[static_cast<std::size_t>(col)] = FormatMask(table(col + 1, i), GridAmountMask);
    }

    texts.totalsRow = last + 2;
    TableRowTexts& totals = row(texts.totalsRow);
    totals[0] = "Total:";
    // Only grid columns 3 to 5 get totals. They are taken from the last schedule row with the
    // currency symbol in front, and columns 1 and 2 stay blank.
    for (int col = 3; col <= 5; ++col)
        totals[static_cast<std::size_t>(col)] = symbol + FormatMask(table(col + 1, last), GridAmountMask);

    if (listing) {
        texts.listingHeadingRow = last + 4;
        TableRowTexts& heading = row(texts.listingHeadingRow);
        heading[0] = "Additional ";
        heading[1] = "Payments  ";
        heading[2] = "Applied  ";
        std::string report = "Additional  Payments     Applied\r\n\r\n";
        // The list rows start two rows below the list heading, leaving one row as a gap.
        int r = last + 6;
        for (const int y : texts.appliedYears) {
            const std::string year = RightAlign(FormatMask(additional.yearNumber(y), "###"), 3);
            const std::string amount = FormatMask(additional.amount(y), ShortAmountMask);
            row(r)[0] = std::string(12, ' ') + year;
            row(r)[2] = amount;
            // The report lines use CRLF endings and fixed spaces, so they line up without the
            // grid.
            report += std::string(6, ' ') + year + std::string(16, ' ') + amount + "\r\n";
            ++r;
        }
        texts.reportListing = std::move(report);
        texts.listedAdditionalCount = static_cast<int>(texts.appliedYears.size());
    }

    // A loan retired within half a year still has its one year row to print and chart.
    texts.resultCount =
        allPayments ? last + 1 : std::max(1, ToInteger(static_cast<double>(result.yearsToFinalPayment)));
    return texts;
}
