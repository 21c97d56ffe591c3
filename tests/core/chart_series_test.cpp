#include "core/chart_series.h"

#include "core/format.h"
#include "core/schedule.h"
#include "core/shared_state.h"

#include <gtest/gtest.h>

#include <string>

namespace {

SharedState Calculated(int view, const char* frequency = "      Monthly")
{
    SharedState state;
    InitialiseRateFactor(state);
    OpenMortgageTables(state);
    state.TableView = view;
    const ScheduleResult r = ComputeSchedule(state, ScheduleInputs{"      Monthly", frequency, view});
    EXPECT_EQ(r.outcome, ScheduleOutcome::Completed);
    return state;
}

TEST(BuildBalanceSeries, AllViewTakesTheBalanceAfterEachYear)
{
    SharedState state = Calculated(ViewAll);
    ASSERT_EQ(state.TableRowCount, 300);
    BuildBalanceSeries(state);
    EXPECT_EQ(state.ResultCount, 25);
    EXPECT_EQ(state.ChartSeries[1].label, "1");
    EXPECT_EQ(state.ChartSeries[1].value, 100000.0);
    for (int i = 2; i <= 26; ++i) {
        EXPECT_EQ(state.ChartSeries[i].label, std::to_string(i));
        EXPECT_EQ(state.ChartSeries[i].value, state.ScheduleTable(4, (i - 1) * 12).toDouble()) << i;
    }
    EXPECT_EQ(state.ChartSeries[26].value, 0.0);
    EXPECT_EQ(state.ChartSeries[27].label, "");
}

TEST(BuildBalanceSeries, AnnualViewGivesTheSamePoints)
{
    SharedState all = Calculated(ViewAll);
    SharedState annual = Calculated(ViewAnnualTotals);
    BuildBalanceSeries(all);
    BuildBalanceSeries(annual);
    EXPECT_EQ(annual.ResultCount, all.ResultCount);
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
    state.TableView = ViewAll;
    state.PaymentsPerYear = 12;
    state.YearsToFinalPayment = 290.0f / 12.0f;
    for (int k = 1; k <= 300; ++k)
        state.ScheduleTable(4, k) = Currency::fromWhole(k <= 290 ? 100000 - k * 300 : 777);
    state.ScheduleTable(4, 290) = Currency();

    BuildBalanceSeries(state);
    EXPECT_EQ(FormatMask(state.YearsToFinalPayment, "###.00"), "24.17");
    EXPECT_EQ(state.ResultCount, 25);
    EXPECT_EQ(state.ChartSeries[25].value, 100000.0 - 288 * 300);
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
    const Case cases[] = {{24.5f, 25}, {24.17f, 25}, {24.0f, 24}, {1.0f, 1}, {0.0833333f, 1}, {18.77f, 19}};
    for (const Case& c : cases) {
        SharedState state;
        OpenMortgageTables(state);
        state.TableView = ViewAnnualTotals;
        state.YearsToFinalPayment = c.years;
        BuildBalanceSeries(state);
        EXPECT_EQ(state.ResultCount, c.points) << c.years;
    }
}

TEST(BuildBalanceSeries, OneYearLoan)
{
    SharedState state;
    InitialiseRateFactor(state);
    OpenMortgageTables(state);
    state.LoanInputs[3] = Currency::fromWhole(1);
    state.TableView = ViewAll;
    ASSERT_EQ(ComputeSchedule(state, ScheduleInputs{"      Monthly", "      Monthly", ViewAll}).lastRow, 12);
    BuildBalanceSeries(state);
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
    EXPECT_EQ(state.ChartSeries[2].label, "");
    EXPECT_THROW(AppendComparisonPoint(state, 46, 1.0), ArithmeticError);
}

} // namespace
