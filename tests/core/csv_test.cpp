/*
 * Tests the CSV export. CsvField quotes single fields, CsvFromRows joins rows with CR LF, and
 * PlainNumber turns shown amounts back into bare numbers. The row builders for the mortgage table,
 * its results and the comparison grid are fed real calculations. Expected values are therefore
 * checked against the schedule or the cells the calculation produced, so the cases follow the
 * calculation rather than fixed copies.
 */
#include "core/csv.h"

#include "core/comparison.h"
#include "core/format.h"
#include "core/mortgage_table.h"
#include "core/schedule.h"
#include "core/shared_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CsvTest, FieldsAreQuotedOnlyWhenTheyMustBe)
{
    struct Case
    {
        std::string text;
        std::string field;
    };
    // A field is quoted when it holds a comma, a quote, CR or LF, or when it begins or ends with a
    // blank; quotes inside are doubled. A blank in the middle alone does not force quotes.
    const std::vector<Case> cases = {
        {"", ""},
        {"1234.50", "1234.50"},
        {"Total:", "Total:"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\"", "\"\"\"\""},
        {"line\r\nbreak", "\"line\r\nbreak\""},
        {"line\nbreak", "\"line\nbreak\""},
        {"cr\ronly", "\"cr\ronly\""},
        {" Year Number", "\" Year Number\""},
        {"trailing ", "\"trailing \""},
        {"inner blank", "inner blank"},
        {"\xE2\x82\xAC"
         "100",
         "\xE2\x82\xAC"
         "100"}, // UTF-8 passes byte for byte
    };
    for (const Case& c : cases)
        EXPECT_EQ(CsvField(c.text), c.field) << c.text;
}

TEST(CsvTest, RowsEndWithCrLf)
{
    EXPECT_EQ(CsvFromRows({}), "");
    // An empty row still ends with its own CR LF, and an empty first field leaves a line that
    // starts with the comma.
    EXPECT_EQ(CsvFromRows({{"a", "b,c"}, {}, {"", "1"}}), "a,\"b,c\"\r\n\r\n,1\r\n");
}

TEST(CsvTest, ShownNumbersBecomePlain)
{
    struct Case
    {
        std::string shown;
        std::string symbol;
        std::string plain;
    };
    // Blanks, the given symbol, group commas, a percent sign and a leading asterisk are dropped. A
    // bare point gets a leading 0, a trailing point is dropped, leading zeros go, the minus moves
    // to the front, and -.00 becomes 0.00. Text that is not such a number, or carries another
    // symbol, comes back as shown apart from leading blanks.
    const std::vector<Case> cases = {
        {"$1,234.50", "$", "1234.50"},
        {"$.00", "$", "0.00"},
        {".50", "$", "0.50"},
        {"   $100,000.00", "$", "100000.00"},
        {"$1,234,567.89", "$", "1234567.89"},
        {" 12 ", "$", "12"},
        {"01", "", "1"},
        {"0", "", "0"},
        {"  10.00%", "$", "10.00"},
        {"*16.00", "$", "16.00"},
        {"*.08", "$", "0.08"},
        {"365.", "", "365"},
        {"0.00833333", "$", "0.00833333"},
        {"-$5.00", "$", "-5.00"},
        {"$-5.00", "$", "-5.00"},
        {"-1,234.00", "", "-1234.00"},
        {"-.00", "", "0.00"},
        {"\xE2\x82\xAC"
         "1,000.00",
         "\xE2\x82\xAC", "1000.00"}, // a symbol of several bytes
        {"\xC2\xA3"
         "2.50",
         "\xC2\xA3", "2.50"},
        {"Normal", "$", "Normal"},
        {"  Total:", "$", "Total:"},
        {"", "$", ""},
        {"$", "$", "$"},
        {"1.2.3", "", "1.2.3"},
        {"12a", "", "12a"},
        {"$1,234.50", "", "$1,234.50"}, // an unknown symbol is not passed over
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlainNumber(c.shown, c.symbol), c.plain) << c.shown;
}

// rows is the schedule's last row; listed holds the years whose extra payments the export names
// after the totals.
struct TableCase
{
    const char* name;
    TableView view;
    PaymentFrequency frequency;
    std::vector<std::pair<int, double>> extras;
    int rows;                // table rows
    std::vector<int> listed; // additional-payment years listed
};

// The default loan of a freshly opened Mortgage Tables screen: 100,000.00 at 10 % over 25 years,
// monthly compounding and payments, the 365-day rate factor, the Annual Totals view.
TableRequest DefaultRequest()
{
    TableRequest request;
    request.principal = Currency::fromWhole(100000);
    request.annualRate = Currency::fromWhole(10);
    request.years = Currency::fromWhole(25);
    return request;
}

TEST(CsvTest, TableRowsFollowTheSchedule)
{
    // In the one-refused case two extras are entered, but the export lists year 1 alone, beside
    // the 1,000,000 set for year 2.
    const std::vector<TableCase> cases = {
        {"annual, no extras", TableView::AnnualTotals, PaymentFrequency::Monthly, {}, 25, {}},
        {"all, no extras", TableView::All, PaymentFrequency::Monthly, {}, 300, {}},
        {"all, two extras", TableView::All, PaymentFrequency::Monthly, {{3, 5000}, {5, 5000}}, 229, {3, 5}},
        {"annual, one refused",
         TableView::AnnualTotals,
         PaymentFrequency::Monthly,
         {{1, 10000}, {2, 1000000}},
         18,
         {1}},
        {"all, biweekly", TableView::All, PaymentFrequency::BiweeklyAccelerated, {}, 484, {}},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.name);
        TableRequest request = DefaultRequest();
        request.view = c.view;
        request.frequency = c.frequency;
        for (const auto& [year, amount] : c.extras) {
            request.additionalPayments.byYear(1, year) = Currency::fromWhole(year);
            request.additionalPayments.byYear(2, year) = Currency::fromDouble(amount);
            // acceptedCount is kept equal to the number of entries set here.
            ++request.additionalPayments.acceptedCount;
        }
        const TableCalculation calculation = CalculateMortgageTable(request, "$");
        ASSERT_EQ(calculation.result.outcome, ScheduleOutcome::Completed);
        ASSERT_EQ(calculation.result.lastRow, c.rows);

        const CsvRows rows = TableCsvRows(calculation);
        const bool all = c.view == TableView::All;
        // The All view has one more column, the year of each payment, before the five amounts, so
        // its rows are 7 wide instead of 6.
        const std::size_t width = all ? 7 : 6;
        // The header, one row per schedule row, the totals row, then one row per listed payment.
        ASSERT_EQ(rows.size(), 1 + c.rows + 1 + c.listed.size());
        EXPECT_EQ(rows[0][0], all ? "Payment No." : "Year Number");
        EXPECT_EQ(rows[0].back(), "Cumulative Principal");
        for (int i = 1; i <= c.rows; ++i) {
            const CsvRow& row = rows[static_cast<std::size_t>(i)];
            ASSERT_EQ(row.size(), width);
            EXPECT_EQ(row[0], std::to_string(i));
            if (all) {
                EXPECT_EQ(row[1], std::to_string((i - 1) / calculation.result.paymentsPerYear + 1));
            }
            for (int col = 2; col <= 6; ++col) {
                // The plain number is the stored amount rounded to the cent.
                const double cents = std::stod(row[width - 7 + static_cast<std::size_t>(col)]) * 100.0;
                // The CSV carries two decimals of a four-decimal amount, so half a cent is
                // allowed, plus a little for binary error.
                EXPECT_NEAR(cents, calculation.schedule(col, i).toDouble() * 100.0, 0.5 + 1e-6) << "row " << i;
            }
        }
        const CsvRow& totals = rows[static_cast<std::size_t>(c.rows + 1)];
        ASSERT_EQ(totals.size(), width);
        EXPECT_EQ(totals[0], "Total:");
        EXPECT_EQ(totals[width - 3], "0.00");
        // The last field, the cumulative principal, ends at the whole 100,000.00.
        EXPECT_EQ(totals[width - 1], "100000.00");
        for (std::size_t j = 0; j < c.listed.size(); ++j) {
            const CsvRow& listed = rows[static_cast<std::size_t>(c.rows) + 2 + j];
            ASSERT_EQ(listed.size(), 3u);
            EXPECT_EQ(listed[0], "Additional Payment");
            EXPECT_EQ(listed[1], std::to_string(c.listed[j]));
            // The ###.00 mask gives no group commas, matching the plain form.
            EXPECT_EQ(listed[2], FormatMask(request.additionalPayments.amount(c.listed[j]), "###.00"));
        }
    }
}

TEST(CsvTest, TableResultsAreTheSevenShownValues)
{
    const TableCalculation calculation = CalculateMortgageTable(DefaultRequest(), "$");
    const ScheduleResult& result = calculation.result;
    const CsvRows rows = TableResultCsvRows(calculation);
    const CsvRows expected = {
        {"Days in year", "Normal"},
        {"Interest rate factor", "0.00833333"},
        {"No. of payments each year", "12"},
        {"No. of years to final payment", "25.00"},
        {"Principal+Interest payment", "908.70"},
        {"Total paid over life of mortgage", PlainNumber(FormatMask(result.totalPaid, "###,,###.00"), "")},
        {"Total interest savings", "0.00"},
    };
    EXPECT_EQ(rows, expected);
}

TEST(CsvTest, ComparisonRowsSplitTheGridCells)
{
    ComparisonState comparison;
    std::vector<std::array<std::string, 8>> cells;
    ComparisonRequest request;
    request.principal = Currency::fromWhole(100000);
    request.annualRate = Currency::fromWhole(10);
    request.years = Currency::fromWhole(25);
    // Row 1 without, row 2 with two additional payments, row 3 biweekly accelerated.
    cells.push_back(CalculateComparisonRow(request, "$", comparison).cells);
    request.additionalPayments.byYear(1, 1) = Currency::fromWhole(1);
    request.additionalPayments.byYear(2, 1) = Currency::fromWhole(10000);
    request.additionalPayments.byYear(1, 5) = Currency::fromWhole(5);
    request.additionalPayments.byYear(2, 5) = Currency::fromWhole(5000);
    cells.push_back(CalculateComparisonRow(request, "$", comparison).cells);
    request.additionalPayments.clear();
    request.frequency = PaymentFrequency::BiweeklyAccelerated;
    cells.push_back(CalculateComparisonRow(request, "$", comparison).cells);

    const CsvRows rows = ComparisonCsvRows(comparison, "$");
    // The header, three rows, and one Additional Payment line for each extra applied by row 2.
    ASSERT_EQ(rows.size(), 1u + 3u + 2u);
    EXPECT_EQ(rows[0].size(), 11u);
    // The first grid cell is split into row number, compounding and frequency. A field after the
    // years is 0 for the row without extras and 1 for the row with them.
    EXPECT_EQ(rows[1], (CsvRow{"1", "M", "1m", "25", "25.00", "0", "12", "100000.00", "10.00", "908.70", rows[1][10]}));
    EXPECT_EQ(rows[2][4], "16.00");
    EXPECT_EQ(rows[2][5], "1");
    EXPECT_EQ(rows[3][2], "b(a)");
    EXPECT_EQ(rows[3][4], "18.62");
    EXPECT_EQ(rows[3][9], "454.35");
    for (std::size_t i = 1; i <= 3; ++i)
        EXPECT_EQ(rows[i][10], PlainNumber(cells[i - 1][7], "$"));
    // Each line names the comparison row, the year and the amount.
    EXPECT_EQ(rows[4], (CsvRow{"Additional Payment", "2", "1", "10000.00"}));
    EXPECT_EQ(rows[5], (CsvRow{"Additional Payment", "2", "5", "5000.00"}));
}

} // namespace
