#include "core/shared_state.h"

#include <gtest/gtest.h>

namespace {

void Dirty(SharedState& state)
{
    state.ScheduleTable(4, 300) = Currency::fromWhole(5);
    state.AnnualTable(4, 25) = Currency::fromWhole(5);
    state.AdditionalPayments(2, 3) = Currency::fromWhole(5000);
    state.AdditionalPaymentCount = 1;
    state.ChartSeries[1] = {"1", 5.0};
    state.ReportText[1] = "Additional  Payments     Applied";
    state.LoanInputs[1] = Currency::fromWhole(7);
    state.ResultCount = 301;
    state.ChartSource = ChartSourceTables;
    state.ListedAdditionalCount = 1;
    state.TableRowCount = 300;
    state.HelpShown = 1;
    state.InputChanged = 1;
    state.PaymentsPerYear = 26;
    state.YearsToFinalPayment = 18.77f;
}

void ExpectEmptyTables(const SharedState& state)
{
    EXPECT_EQ(state.ScheduleTable(4, 300), Currency());
    EXPECT_EQ(state.AdditionalPayments(2, 3), Currency());
    EXPECT_EQ(state.ChartSeries[1].label, "");
    EXPECT_EQ(state.ChartSeries[1].value, 0.0);
    EXPECT_EQ(state.ReportText[1], "");
    EXPECT_EQ(state.AdditionalPaymentCount, 0);
}

TEST(SharedState, OpeningMortgageTables)
{
    SharedState state;
    Dirty(state);
    OpenMortgageTables(state);
    ExpectEmptyTables(state);
    EXPECT_EQ(state.AnnualTable(4, 25), Currency());
    EXPECT_EQ(state.LoanInputs[1], Currency::fromWhole(100000));
    EXPECT_EQ(state.LoanInputs[2], Currency::fromWhole(10));
    EXPECT_EQ(state.LoanInputs[3], Currency::fromWhole(25));
    EXPECT_EQ(state.TableView, ViewAnnualTotals);
    EXPECT_EQ(state.TableRowCount, 26);
    EXPECT_EQ(state.HelpShown, 0);
    EXPECT_EQ(state.InputChanged, 0);
}

TEST(SharedState, OpeningMortgageComparisons)
{
    SharedState state;
    Dirty(state);
    OpenMortgageComparisons(state);
    ExpectEmptyTables(state);
    EXPECT_EQ(state.LoanInputs[1], Currency::fromWhole(100000));
    EXPECT_EQ(state.TableView, ViewAll);
    EXPECT_EQ(state.TableRowCount, 13);
    EXPECT_EQ(state.HelpShown, 0);
    EXPECT_EQ(state.InputChanged, 0);
}

TEST(SharedState, LeavingEitherScreen)
{
    for (const bool tables : {true, false}) {
        SharedState state;
        Dirty(state);
        state.TableView = tables ? ViewAnnualTotals : ViewAll;
        tables ? LeaveMortgageTables(state) : LeaveMortgageComparisons(state);
        ExpectEmptyTables(state);
        EXPECT_EQ(state.LoanInputs[1], Currency());
        EXPECT_EQ(state.TableView, ViewNone);
        EXPECT_EQ(state.ResultCount, 0);
        EXPECT_EQ(state.ChartSource, ChartSourceNone);
        if (tables) {
            EXPECT_EQ(state.AnnualTable(4, 25), Currency());
            EXPECT_EQ(state.ListedAdditionalCount, 0);
            EXPECT_EQ(state.TableRowCount, 0);
        } else {
            EXPECT_EQ(state.TableRowCount, 300); // the comparisons screen leaves it alone
        }
        // Never reset: the last result's description.
        EXPECT_EQ(state.PaymentsPerYear, 26);
        EXPECT_EQ(state.YearsToFinalPayment, 18.77f);
    }
}

TEST(SharedState, ClearingAdditionalPaymentsResetsTheCount)
{
    SharedState state;
    Dirty(state);
    ClearAdditionalPayments(state);
    EXPECT_EQ(state.AdditionalPayments(2, 3), Currency());
    EXPECT_EQ(state.AdditionalPaymentCount, 0);
}

TEST(SharedState, StartsOnThe365DayRow)
{
    SharedState state;
    InitialiseRateFactor(state);
    EXPECT_EQ(state.RateFactorIndex, 1);
    EXPECT_EQ(state.DaysInYear, 365.0f);
    EXPECT_EQ(state.TwoWeekPeriodsPerYear, 26.07142857);
    EXPECT_EQ(state.OneWeekPeriodsPerYear, 52.14285714);
}

TEST(SharedState, TableBoundsAreChecked)
{
    SharedState state;
    EXPECT_NO_THROW(state.ScheduleTable(6, ScheduleRows));
    EXPECT_THROW(state.ScheduleTable(7, 1), ArithmeticError);
    EXPECT_THROW(state.ScheduleTable(1, ScheduleRows + 1), ArithmeticError);
    EXPECT_THROW(state.AdditionalPayments(2, -1), ArithmeticError);
    EXPECT_THROW(state.AnnualTable(1, YearRows + 1), ArithmeticError);
}

} // namespace
