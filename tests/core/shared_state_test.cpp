/*
 * Checks what the SharedState functions reset or set when a screen opens or closes, the start-up
 * rate factor, the stored default compounding and the bounds checks on the tables. Most tests fill
 * fields with non-default values through Dirty, call one function, and then check which fields it
 * reset and which it left alone.
 */
#include "core/shared_state.h"

#include "core/mortgage_table.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Gives each field a value no reset produces, so a field left untouched still reads 5000, 301, 300
// and so on afterwards; the year-3 amount goes on row 2 of the additional payments.
void Dirty(SharedState& state)
{
    state.additionalPayments.byYear(2, 3) = Currency::fromWhole(5000);
    state.additionalPayments.acceptedCount = 1;
    state.ChartSeries[1] = {"1", 5.0};
    state.loan.principal = Currency::fromWhole(7);
    state.ResultCount = 301;
    state.chartSource = ChartSource::MortgageTables;
    state.lastTableCalculation = std::make_shared<const TableCalculation>();
    state.TableRowCount = 300;
}

// Shared by every open and leave test: the year-3 additional amount, chart series entry 1 and the
// accepted count must all be back to their empty values.
void ExpectEmptyTables(const SharedState& state)
{
    EXPECT_EQ(state.additionalPayments.amount(3), Currency());
    EXPECT_EQ(state.ChartSeries[1].label, "");
    EXPECT_EQ(state.ChartSeries[1].value, 0.0);
    EXPECT_EQ(state.additionalPayments.acceptedCount, 0);
}

TEST(SharedState, OpeningMortgageTables)
{
    SharedState state;
    Dirty(state);
    OpenMortgageTables(state);
    ExpectEmptyTables(state);
    EXPECT_EQ(state.loan.principal, Currency::fromWhole(100000));
    EXPECT_EQ(state.loan.annualRate, Currency::fromWhole(10));
    EXPECT_EQ(state.loan.years, Currency::fromWhole(25));
    EXPECT_EQ(state.lastTableCalculation, nullptr);
    // Opening the tables screen sets 26 grid rows, while opening the comparisons screen sets 13;
    // both load the loan of 100,000 at 10 % over 25 years.
    EXPECT_EQ(state.TableRowCount, 26);
}

TEST(SharedState, OpeningMortgageComparisons)
{
    SharedState state;
    Dirty(state);
    OpenMortgageComparisons(state);
    ExpectEmptyTables(state);
    EXPECT_EQ(state.loan.principal, Currency::fromWhole(100000));
    EXPECT_EQ(state.TableRowCount, 13);
}

TEST(SharedState, LeavingEitherScreen)
{
    // Runs the same checks for both leave functions; only the table row count and the last
    // calculation are treated differently by the two.
    for (const bool tables : {true, false}) {
        SharedState state;
        Dirty(state);
        tables ? LeaveMortgageTables(state) : LeaveMortgageComparisons(state);
        ExpectEmptyTables(state);
        EXPECT_EQ(state.loan.principal, Currency());
        EXPECT_EQ(state.ResultCount, 0);
        EXPECT_FALSE(state.chartSource.has_value());
        if (tables) {
            EXPECT_EQ(state.lastTableCalculation, nullptr);
            EXPECT_EQ(state.TableRowCount, 0);
        } else {
            EXPECT_EQ(state.TableRowCount, 300); // the comparisons screen leaves it alone
        }
    }
}

TEST(SharedState, ClearingAdditionalPaymentsResetsTheCount)
{
    SharedState state;
    Dirty(state);
    ClearAdditionalPayments(state);
    EXPECT_EQ(state.additionalPayments.amount(3), Currency());
    EXPECT_EQ(state.additionalPayments.acceptedCount, 0);
}

TEST(SharedState, StartsOnThe365DayRow)
{
    SharedState state;
    InitialiseRateFactor(state);
    EXPECT_EQ(state.rateFactor, RateFactor::Days365);
    EXPECT_EQ(state.DaysInYear, 365.0f);
    // Compared with ==, so the state must hold these eight-decimal values as written: 365/14 and
    // 365/7 computed in double are not exactly equal to them.
    EXPECT_EQ(state.TwoWeekPeriodsPerYear, 26.07142857);
    EXPECT_EQ(state.OneWeekPeriodsPerYear, 52.14285714);
    EXPECT_EQ(AppliedRateFactor(state), RateFactor::Days365);
}

TEST(SharedState, DefaultCompoundingFollowsTheStoredIndex)
{
    SharedState state;
    // Stored numbers 0 to 4 each map to the compounding at that position; any number outside that
    // range, negative or too large, falls back to Monthly.
    for (int index = 0; index < 5; ++index) {
        state.defaultCompounding = StoredCompounding::fromStoredNumber(index);
        EXPECT_EQ(PositionOf(DefaultCompounding(state)), index);
    }
    for (const int outside : {-1, 5, 99}) {
        state.defaultCompounding = StoredCompounding::fromStoredNumber(outside);
        EXPECT_EQ(DefaultCompounding(state), Compounding::Monthly) << outside;
    }
}

TEST(SharedState, TableBoundsAreChecked)
{
    SharedState state;
    ScheduleTable schedule;
    Table<Currency, 6, YearRows> annual;
    // Indexes reach up to and including the table's size, so column 6 of row ScheduleRows is the
    // last valid cell, and one past either bound throws ArithmeticError.
    EXPECT_NO_THROW(schedule(6, ScheduleRows));
    EXPECT_THROW(schedule(7, 1), ArithmeticError);
    EXPECT_THROW(schedule(1, ScheduleRows + 1), ArithmeticError);
    EXPECT_THROW(state.additionalPayments.amount(-1), ArithmeticError);
    EXPECT_THROW(state.additionalPayments.byYear(2, YearRows + 1), ArithmeticError);
    EXPECT_THROW(annual(1, YearRows + 1), ArithmeticError);
}

} // namespace
