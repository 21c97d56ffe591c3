/*
 * Tests how loan balances and comparison totals become chart points in the shared state.
 * Calculated runs CalculateMortgageTable on the default 100,000 at 10 % loan and checks that it
 * completed. BuildBalanceSeries then reads balances from schedule column 4 into ChartSeries,
 * starting at index 1 with the full principal and ending with a zero point one past ResultCount.
 * Some cases build a TableCalculation by hand, to pin where the scan stops and how
 * yearsToFinalPayment is rounded into a point count.
 */
#include "core/chart_series.h"

#include "core/format.h"
#include "core/mortgage_table.h"
#include "core/shared_state.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr TableView ViewAll = TableView::All;
constexpr TableView ViewAnnualTotals = TableView::AnnualTotals;

// The default loan of a freshly opened Mortgage Tables screen, calculated in `view`.
TableCalculation Calculated(TableView view, int years = 25)
{
    TableRequest request;
    request.principal = Currency::fromWhole(100000);
    request.annualRate = Currency::fromWhole(10);
    request.years = Currency::fromWhole(years);
    request.view = view;
    const TableCalculation calculation = CalculateMortgageTable(request, "$");
    // A failed calculation is reported here, but the calculation is still returned, so the calling
    // test goes on against it.
    EXPECT_EQ(calculation.result.outcome, ScheduleOutcome::Completed);
    return calculation;
}

TEST(BuildBalanceSeries, AllViewTakesTheBalanceAfterEachYear)
{
    SharedState state;
    const TableCalculation calculation = Calculated(ViewAll);
    // 300 rows are 25 years of 12 monthly payments, which the index arithmetic below relies on.
    ASSERT_EQ(calculation.result.lastRow, 300);
    BuildBalanceSeries(state, calculation);
    // ResultCount counts the 25 years, while the series holds 26 points: the opening principal at
    // 1 and the balance after each year at 2 to 26.
    EXPECT_EQ(state.ResultCount, 25);
    EXPECT_EQ(state.ChartSeries[1].label, "1");
    EXPECT_EQ(state.ChartSeries[1].value, 100000.0);
    for (int i = 2; i <= 26; ++i) {
        EXPECT_EQ(state.ChartSeries[i].label, std::to_string(i));
        // Point i is the balance after payment (i-1)*12, so point 2 follows payment 12 and point
        // 26 follows payment 300.
        EXPECT_EQ(state.ChartSeries[i].value, calculation.schedule(4, (i - 1) * 12).toDouble()) << i;
    }
    EXPECT_EQ(state.ChartSeries[26].value, 0.0);
    // Index 27 stays empty, so nothing is written past the final year.
    EXPECT_EQ(state.ChartSeries[27].label, "");
}

TEST(BuildBalanceSeries, AnnualViewGivesTheSamePoints)
{
    SharedState all;
    SharedState annual;
    BuildBalanceSeries(all, Calculated(ViewAll));
    BuildBalanceSeries(annual, Calculated(ViewAnnualTotals));
    EXPECT_EQ(annual.ResultCount, all.ResultCount);
    // Indices past the last point are compared too, so both views must leave them alike.
    for (int i = 1; i <= 45; ++i) {
        EXPECT_EQ(annual.ChartSeries[i].label, all.ChartSeries[i].label) << i;
        EXPECT_EQ(annual.ChartSeries[i].value, all.ChartSeries[i].value) << i;
    }
}

TEST(BuildBalanceSeries, ScanStopsAtThePayoffRow)
{
    // A table paid off by payment 290, with rows of an older, longer table behind it.
    SharedState state;
    OpenMortgageTables(state);
    TableCalculation calculation;
    calculation.request.view = ViewAll;
    calculation.request.principal = Currency::fromWhole(100000);
    calculation.result.paymentsPerYear = 12;
    // 290/12 is about 24.17 years, which the series rounds up to 25 years of points.
    calculation.result.yearsToFinalPayment = 290.0f / 12.0f;
    for (int k = 1; k <= 300; ++k)
        calculation.schedule(4, k) = Currency::fromWhole(k <= 290 ? 100000 - k * 300 : 777);
    calculation.schedule(4, 290) = Currency();

    BuildBalanceSeries(state, calculation);
    EXPECT_EQ(FormatMask(calculation.result.yearsToFinalPayment, "###.00"), "24.17");
    EXPECT_EQ(state.ResultCount, 25);
    // Point 25 is the balance after payment (25-1)*12 = 288, which is 100000 - 288*300 = 13,600.
    EXPECT_EQ(state.ChartSeries[25].value, 100000.0 - 288 * 300);
    // A scan to row 300 would have read 777 here.
    EXPECT_EQ(state.ChartSeries[26].value, 0.0);
    EXPECT_EQ(state.ChartSeries[26].label, "26");
}

TEST(BuildBalanceSeries, YearCountRounding)
{
    struct Case
    {
        float years;
        int points;
    };
    // A fraction of a year adds a point (24.5, 24.17 and 18.77 give 25, 25 and 19). A whole 24.0
    // stays 24, and a single month still gives one point.
    const Case cases[] = {{24.5f, 25}, {24.17f, 25}, {24.0f, 24}, {1.0f, 1}, {0.0833333f, 1}, {18.77f, 19}};
    for (const Case& c : cases) {
        SharedState state;
        OpenMortgageTables(state);
        TableCalculation calculation;
        calculation.request.view = ViewAnnualTotals;
        calculation.result.yearsToFinalPayment = c.years;
        BuildBalanceSeries(state, calculation);
        EXPECT_EQ(state.ResultCount, c.points) << c.years;
    }
}

TEST(BuildBalanceSeries, OneYearLoan)
{
    SharedState state;
    const TableCalculation calculation = Calculated(ViewAll, 1);
    ASSERT_EQ(calculation.result.lastRow, 12);
    BuildBalanceSeries(state, calculation);
    // A one-year loan still gives two points: the principal, and the zero closing balance labelled
    // 2.
    EXPECT_EQ(state.ResultCount, 1);
    EXPECT_EQ(state.ChartSeries[1].value, 100000.0);
    EXPECT_EQ(state.ChartSeries[2].label, "2");
    EXPECT_EQ(state.ChartSeries[2].value, 0.0);
}

TEST(AppendComparisonPoint, LabelsValuesAndTitle)
{
    SharedState state;
    OpenMortgageComparisons(state);
    struct Case
    {
        int row;
        double interest;
        const char* label;
    };
    const Case cases[] = {
        {1, 172610.0249, "Row  1"}, {3, 117815.5, "Row  3"}, {10, 1.5, "Row  10"}, {12, 0, "Row  12"}};
    for (const Case& c : cases) {
        AppendComparisonPoint(state, c.row, c.interest);
        EXPECT_EQ(state.ChartSeries[c.row].label, c.label);
        EXPECT_EQ(state.ChartSeries[c.row].value, c.interest);
    }
    EXPECT_EQ(state.ChartTitle, " Total mortgage interest paid");
    // Row 2 was never appended, so points land at the given index, not at the next free one.
    EXPECT_EQ(state.ChartSeries[2].label, "");
    // Row 46 lies past the series and is refused with ArithmeticError.
    EXPECT_THROW(AppendComparisonPoint(state, 46, 1.0), ArithmeticError);
}

} // namespace
