/*
 * Tests one Mortgage Comparisons row from entry to chart. A request is built from the shared loan
 * entries, CalculateComparisonRow fills a ComparisonRow and the running ComparisonState, and
 * RecordComparisonRow copies the outcome into the shared state. ComparisonFixture plays the
 * screen: its constructor sets up the rate factor, the symbol and the opened screen, setLoan and
 * setExtra write the shared entries, and calculate runs both steps in that order. Table cases pin
 * the eight grid cells and report line of known loans. Other tests cover the lower grid of applied
 * extra payments, the row and term limits, and failures that must leave earlier rows untouched.
 */
#include "core/comparison.h"

#include "core/rates.h"
#include "core/shared_state.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The choices the cases use, by the names the lists show.
struct Choice
{
    Compounding compounding;
    PaymentFrequency frequency;
};
constexpr Compounding Monthly = Compounding::Monthly;
constexpr Compounding Semiannual = Compounding::Semiannual;
constexpr PaymentFrequency MonthlyPayments = PaymentFrequency::Monthly;
constexpr PaymentFrequency TwoWeeks = PaymentFrequency::TwoWeeks;
constexpr PaymentFrequency BiweeklyAcc = PaymentFrequency::BiweeklyAccelerated;

// The state as the Mortgage Comparisons screen leaves it after opening: default loan, 365 days.
struct ComparisonFixture : ::testing::Test
{
    ComparisonFixture()
    {
        // InitialiseRateFactor runs before OpenMortgageComparisons, the same order that
        // FirstRowTextsOfKnownLoans uses when it rebuilds the state for each case.
        InitialiseRateFactor(state);
        state.CurrencySymbol = "$";
        OpenMortgageComparisons(state);
    }

    void setLoan(double principal, double rate, int years)
    {
        state.loan.principal = Currency::fromDouble(principal);
        state.loan.annualRate = Currency::fromDouble(rate);
        state.loan.years = Currency::fromWhole(years);
    }

    void setExtra(int year, double amount)
    {
        // Row 1 of byYear holds the year number and row 2 holds the amount, both in that year's
        // slot. Setting the same year again overwrites the slot rather than adding a payment.
        state.additionalPayments.byYear(1, year) = Currency::fromWhole(year);
        state.additionalPayments.byYear(2, year) = Currency::fromDouble(amount);
    }

    // What the screen's Calculate does: the request from the shared entries, the row, and what
    // the row leaves for printing and charting.
    ComparisonRow calculate(Compounding compound = Monthly, PaymentFrequency frequency = MonthlyPayments)
    {
        ComparisonRequest request;
        request.principal = state.loan.principal;
        request.annualRate = state.loan.annualRate;
        request.years = state.loan.years;
        request.compounding = compound;
        request.frequency = frequency;
        // The rate factor comes from the shared state, so tests change the days-in-year through
        // state.rateFactor and ApplyRateFactor, not through the request.
        request.rateFactor = AppliedRateFactor(state);
        request.additionalPayments = state.additionalPayments;
        // The same ComparisonState is passed on every call, so rows, report text and group
        // counters build up until reset.
        const ComparisonRow row = CalculateComparisonRow(request, state.CurrencySymbol, comparison);
        // Every outcome is recorded, refused and failed ones included, which is how the limit
        // tests see what ResultCount is left at.
        RecordComparisonRow(state, row);
        return row;
    }

    std::string reportText() const { return ComparisonReportText(comparison); }

    SharedState state;
    ComparisonState comparison;
};

// One known loan with every text it must produce. The rate factor index is cast to RateFactor,
// extras are (year, amount) pairs, and cells are in grid column order.
struct RowCase
{
    const char* name;
    double principal;
    double rate;
    int years;
    Compounding compound;
    PaymentFrequency frequency;
    int rateFactorIndex;
    std::vector<std::pair<int, double>> extras;
    std::string daysText;
    std::string periodicRateText;
    std::array<std::string, 8> cells;
    std::string reportLine;
    // How many extras the schedule applied; it decides whether the row gets lower-grid lines and a
    // group.
    int appliedCount;
};

const std::vector<RowCase>& RowCases()
{
    // An asterisk before the years marks a loan retired before its term. An extra of the whole
    // principal in year 1 is not applied, so that row equals the defaults. An extra of 99950
    // retires the loan with the first payment, giving .08 years (one payment of twelve) and one
    // month's interest of 833.33. In the report line each value is right aligned in a fixed field.
    // Accelerated biweekly shows 26 payments a year and 365 as its days text.
    static const std::vector<RowCase> cases = {
        {"defaults",
         100000,
         10,
         25,
         Monthly,
         MonthlyPayments,
         1,
         {},
         "Normal",
         "0.00833333",
         {"01 M 1m  ", "25", "25.00", "12 ", "$100,000.00", "10.00%", "$908.70", "$172,610.54"},
         " 01 M 1m     25    25.00   12     $100,000.00  10.00%    $908.70  $172,610.54",
         0},
        {"semiannual compounding",
         100000,
         10,
         25,
         Semiannual,
         MonthlyPayments,
         1,
         {},
         "Normal",
         "0.00816484",
         {"01 S 1m  ", "25", "25.00", "12 ", "$100,000.00", "10.00%", "$894.49", "$168,346.10"},
         " 01 S 1m     25    25.00   12     $100,000.00  10.00%    $894.49  $168,346.10",
         0},
        {"accelerated biweekly",
         100000,
         10,
         25,
         Monthly,
         BiweeklyAcc,
         1,
         {},
         "365",
         "0.00382702",
         {"01 M b(a)", "25", "18.62", "26 ", "$100,000.00", "10.00%", "$454.35", "$119,710.53"},
         " 01 M b(a)   25    18.62   26     $100,000.00  10.00%    $454.35  $119,710.53",
         0},
        {"extras in years 1 and 5",
         100000,
         10,
         25,
         Monthly,
         MonthlyPayments,
         1,
         {{1, 10000}, {5, 5000}},
         "Normal",
         "0.00833333",
         {"01 M 1m  ", "25", "*16.00", "12 ", "$100,000.00", "10.00%", "$908.70", "$88,836.93"},
         " 01 M 1m     25   *16.00   12     $100,000.00  10.00%    $908.70   $88,836.93",
         2},
        {"extra not applied",
         100000,
         10,
         25,
         Monthly,
         MonthlyPayments,
         1,
         {{1, 100000}},
         "Normal",
         "0.00833333",
         {"01 M 1m  ", "25", "25.00", "12 ", "$100,000.00", "10.00%", "$908.70", "$172,610.54"},
         " 01 M 1m     25    25.00   12     $100,000.00  10.00%    $908.70  $172,610.54",
         0},
        {"retired by the first payment",
         100000,
         10,
         25,
         Monthly,
         MonthlyPayments,
         1,
         {{1, 99950}},
         "Normal",
         "0.00833333",
         {"01 M 1m  ", "25", "*.08", "12 ", "$100,000.00", "10.00%", "$908.70", "$833.33"},
         " 01 M 1m     25   *  .08   12     $100,000.00  10.00%    $908.70      $833.33",
         1},
        {"360 days, 2 weeks reaches its bound",
         100000,
         10,
         25,
         Monthly,
         TwoWeeks,
         6,
         {},
         "360",
         "0.00388028",
         {"01 M 2wk ", "25", "25.00", "26 ", "$100,000.00", "10.00%", "$419.40", "$180,480.72"},
         " 01 M 2wk    25    25.00   26     $100,000.00  10.00%    $419.40  $180,480.72",
         0},
        {"forty years",
         100000,
         10,
         40,
         Monthly,
         MonthlyPayments,
         1,
         {},
         "Normal",
         "0.00833333",
         {"01 M 1m  ", "40", "40.00", "12 ", "$100,000.00", "10.00%", "$849.15", "$307,592.45"},
         " 01 M 1m     40    40.00   12     $100,000.00  10.00%    $849.15  $307,592.45",
         0},
        // Amounts wider than their report fields are printed whole, never cut.
        {"amounts wider than their fields",
         99999999,
         10,
         25,
         Monthly,
         MonthlyPayments,
         1,
         {},
         "Normal",
         "0.00833333",
         {"01 M 1m  ", "25", "25.00", "12 ", "$99,999,999.00", "10.00%", "$908,700.07", "$172,610,533.66"},
         // The two amounts stay one blank apart, so they never read as one number.
         " 01 M 1m     25    25.00   12   $99,999,999.00  10.00% $908,700.07 $172,610,533.66",
         0},
    };
    return cases;
}

TEST_F(ComparisonFixture, FirstRowTextsOfKnownLoans)
{
    for (const RowCase& c : RowCases()) {
        SCOPED_TRACE(c.name);
        // Each case rebuilds the state from scratch in the fixture's order, applying the case's
        // rate factor between InitialiseRateFactor and opening.
        state = SharedState{};
        comparison.reset();
        InitialiseRateFactor(state);
        state.rateFactor = static_cast<RateFactor>(c.rateFactorIndex);
        ApplyRateFactor(state);
        state.CurrencySymbol = "$";
        OpenMortgageComparisons(state);
        setLoan(c.principal, c.rate, c.years);
        for (const auto& [year, amount] : c.extras)
            setExtra(year, amount);

        const ComparisonRow row = calculate(c.compound, c.frequency);

        ASSERT_EQ(row.outcome, ComparisonOutcome::RowAdded);
        EXPECT_TRUE(row.ratesKnown);
        EXPECT_EQ(row.daysText, c.daysText);
        EXPECT_EQ(row.periodicRateText, c.periodicRateText);
        EXPECT_TRUE(row.firstRow);
        EXPECT_EQ(row.row, 1);
        for (int col = 0; col < 8; ++col)
            EXPECT_EQ(row.cells[col], c.cells[col]) << "column " << col;
        EXPECT_EQ(row.reportLine, c.reportLine);
        // The report holds the row's line followed by a blank line, each ended by CR LF.
        EXPECT_EQ(reportText(), c.reportLine + "\r\n\r\n");
        EXPECT_EQ(row.appliedCount, c.appliedCount);
        // A row has lower-grid cells exactly when it applied something.
        EXPECT_EQ(row.lowerGridCells.empty(), c.appliedCount == 0);
        EXPECT_EQ(comparison.RowsCompared, 1);
        // GroupIndex counts the groups taken so far, so it moves to 1 only for a row that applied
        // extras.
        EXPECT_EQ(comparison.GroupIndex, c.appliedCount > 0 ? 1 : 0);
        EXPECT_EQ(state.ResultCount, 1);
        // The comparison keeps the screen's own row count; the schedule does not replace it.
        EXPECT_EQ(state.TableRowCount, 13);
    }
}

TEST_F(ComparisonFixture, DefaultsScheduleAndChartPoint)
{
    const ComparisonRow row = calculate();

    ASSERT_EQ(row.outcome, ComparisonOutcome::RowAdded);
    EXPECT_EQ(row.cells[3], "12 ");
    EXPECT_EQ(row.cells[2], "25.00");
    EXPECT_EQ(state.ChartSeries[1].label, "Row  1");
    EXPECT_NEAR(state.ChartSeries[1].value, 172610.5357442, 1e-6); // unrounded, not 172610.5358
    EXPECT_EQ(state.ChartTitle, " Total mortgage interest paid");
}

TEST_F(ComparisonFixture, ExtrasMakeGroupZeroWithItsLines)
{
    setExtra(1, 10000);
    setExtra(5, 5000);

    const ComparisonRow row = calculate();

    ASSERT_EQ(row.outcome, ComparisonOutcome::RowAdded);
    EXPECT_EQ(row.cells[2], "*16.00"); // retired with payment 192
    // Cells are (row, col, text). Row 0 of the group's amount column names the comparison row, and
    // each later row pairs a year in column 0 with its amount in column 1.
    const std::vector<GridCellText> expected = {
        {0, 1, "  Row     1"}, {1, 0, "  1"}, {1, 1, " 10,000.00"}, {2, 0, "  5"}, {2, 1, "  5,000.00"},
    };
    ASSERT_EQ(row.lowerGridCells.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(row.lowerGridCells[i].row, expected[i].row) << i;
        EXPECT_EQ(row.lowerGridCells[i].col, expected[i].col) << i;
        EXPECT_EQ(row.lowerGridCells[i].text, expected[i].text) << i;
    }
    EXPECT_EQ(comparison.AppliedYearText[0][0], "  1");
    EXPECT_EQ(comparison.AppliedAmountText[0][0], "  Row  ");
    EXPECT_EQ(comparison.AppliedYearText[0][2], "  5");
    EXPECT_EQ(comparison.AppliedAmountText[0][2], "  5,000.00");
    EXPECT_EQ(comparison.AppliedYearText[0][3], "");
    EXPECT_EQ(comparison.MaxAppliedCount, 2);
    EXPECT_EQ(comparison.BlockLines, (std::array<int, 3>{2, 0, 0}));
    EXPECT_EQ(comparison.MaxGroupIndex, 0);
    EXPECT_EQ(comparison.GroupIndex, 1);
    // GroupColumn is the next free column, 2 once group 0 has taken columns 0 and 1.
    EXPECT_EQ(comparison.GroupColumn, 2);
    // 2 columns and 4 rows wanted, raised to the grid's 10 x 10 minimum.
    EXPECT_EQ(comparison.LowerGridCols, 10);
    EXPECT_EQ(comparison.LowerGridRows, 10);
}

TEST_F(ComparisonFixture, GroupZeroBelongsToTheFirstRowThatAppliedSomething)
{
    // A first row without extras takes no group, so group 0 goes to row 2.
    const ComparisonRow first = calculate();
    setExtra(1, 10000);
    setExtra(5, 5000);
    const ComparisonRow second = calculate();

    EXPECT_EQ(first.appliedCount, 0);
    EXPECT_TRUE(first.lowerGridCells.empty());
    ASSERT_EQ(second.outcome, ComparisonOutcome::RowAdded);
    EXPECT_FALSE(second.firstRow);
    EXPECT_EQ(second.row, 2);
    EXPECT_EQ(second.cells[0], "02 M 1m  ");
    EXPECT_EQ(second.cells[2], "*16.00");
    ASSERT_FALSE(second.lowerGridCells.empty());
    EXPECT_EQ(second.lowerGridCells[0].col, 1);
    EXPECT_EQ(second.lowerGridCells[0].text, "  Row     2");
    EXPECT_EQ(comparison.AppliedYearText[0][0], "  2");
    EXPECT_EQ(comparison.GroupIndex, 1);
    EXPECT_EQ(state.ResultCount, 2);
    // Both rows stay in the report in calculation order, even though only the second one applied
    // extras.
    EXPECT_EQ(reportText(), first.reportLine + "\r\n\r\n" + second.reportLine + "\r\n\r\n");
    EXPECT_EQ(state.ChartSeries[2].label, "Row  2");
    EXPECT_NEAR(state.ChartSeries[2].value, 88836.9275570, 1e-6);
}

TEST_F(ComparisonFixture, LaterGroupsWidenTheLowerGridAndFillTheReportBlocks)
{
    // Six rows, each applying more payments than the one before: groups 0..5.
    for (int r = 1; r <= 6; ++r) {
        // Earlier years stay set, so pass r applies r payments and takes group r-1, whose amount
        // column is 2*(r-1)+1.
        setExtra(r, 1000);
        const ComparisonRow row = calculate();
        ASSERT_EQ(row.outcome, ComparisonOutcome::RowAdded);
        EXPECT_EQ(row.appliedCount, r);
        EXPECT_EQ(row.lowerGridCells.front().col, 2 * (r - 1) + 1);
    }
    EXPECT_EQ(comparison.GroupIndex, 6);
    EXPECT_EQ(comparison.GroupColumn, 12);
    // Six groups of two columns give 12, which is past the 10 minimum.
    EXPECT_EQ(comparison.LowerGridCols, 12);
    EXPECT_EQ(comparison.MaxAppliedCount, 6);
    EXPECT_EQ(comparison.MaxGroupIndex, 5);
    EXPECT_EQ(comparison.BlockLines, (std::array<int, 3>{5, 6, 0}));
    EXPECT_EQ(comparison.AppliedYearText[5][6], "  6");
    EXPECT_EQ(comparison.AppliedAmountText[5][6], "  1,000.00");

    // Rows wanted follow the largest group: 40 payments need 42 rows.
    comparison.reset();
    state.loan.years = Currency::fromWhole(40);
    for (int year = 1; year <= 40; ++year)
        setExtra(year, 10);
    const ComparisonRow wide = calculate();
    ASSERT_EQ(wide.outcome, ComparisonOutcome::RowAdded);
    EXPECT_EQ(wide.appliedCount, 40);
    EXPECT_EQ(comparison.LowerGridRows, 42);
    EXPECT_EQ(comparison.AppliedYearText[0][40], " 40");
}

TEST_F(ComparisonFixture, ThirteenthCalculateIsRefusedAndRestoresTheCount)
{
    for (int r = 1; r <= 12; ++r)
        ASSERT_EQ(calculate().outcome, ComparisonOutcome::RowAdded);
    const std::string report = reportText();
    // ResultCount is zeroed so that the test can see the refused row put it back to 12.
    state.ResultCount = 0;

    // The refusal comes before any rate is worked out, so ratesKnown stays false whatever the
    // choices.
    const ComparisonRow refused = calculate(Semiannual, BiweeklyAcc);

    EXPECT_EQ(refused.outcome, ComparisonOutcome::RowLimit);
    EXPECT_FALSE(refused.ratesKnown);
    EXPECT_EQ(state.ResultCount, 12);
    EXPECT_EQ(comparison.RowsCompared, 12);
    EXPECT_EQ(reportText(), report);
    EXPECT_EQ(comparison.rows.size(), 12u);
    EXPECT_EQ(state.ChartSeries[13].label, "");
}

TEST_F(ComparisonFixture, TermLimitComesBeforeTheRowLimitAndAddsNothing)
{
    calculate();
    // 41 years is past the term limit; the forty-years case shows that 40 is allowed.
    state.loan.years = Currency::fromWhole(41);

    const ComparisonRow refused = calculate(Monthly, BiweeklyAcc);

    EXPECT_EQ(refused.outcome, ComparisonOutcome::TermLimit);
    EXPECT_FALSE(refused.ratesKnown);
    EXPECT_EQ(state.ResultCount, 0);
    EXPECT_EQ(comparison.rows.size(), 1u);
    EXPECT_EQ(comparison.RowsCompared, 1);

    // Even with the row count at its limit, the result is TermLimit, because loan.years is still
    // 41 and the term is checked first.
    comparison.RowsCompared = 12;
    EXPECT_EQ(calculate().outcome, ComparisonOutcome::TermLimit);
}

TEST_F(ComparisonFixture, FailuresKeepTheRateLabelsAndAddNoRow)
{
    struct FailureCase
    {
        const char* name;
        double rate;
        int years;
        Compounding compound;
        PaymentFrequency frequency;
        bool ratesKnown;
        std::string daysText;
    };
    // Rate 0 and period 0 fail after the rate labels are worked out, so daysText and the periodic
    // rate remain. A value outside its enum list fails earlier and leaves both empty.
    const FailureCase cases[] = {
        {"rate 0", 0, 25, Monthly, BiweeklyAcc, true, "365"},
        {"period 0", 10, 0, Monthly, MonthlyPayments, true, "Normal"},
        {"frequency outside the list", 10, 25, Monthly, static_cast<PaymentFrequency>(6), false, ""},
        {"compounding outside the list", 10, 25, static_cast<Compounding>(5), MonthlyPayments, false, ""},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a reset comparison holding one good row, so the failure is shown
        // to leave the count, the group index and the report as they were.
        comparison.reset();
        calculate(); // one good row first
        const std::string report = reportText();
        setLoan(100000, c.rate, c.years);

        const ComparisonRow failed = calculate(c.compound, c.frequency);

        EXPECT_EQ(failed.outcome, ComparisonOutcome::Failed);
        EXPECT_EQ(failed.ratesKnown, c.ratesKnown);
        EXPECT_EQ(failed.daysText, c.daysText);
        EXPECT_EQ(failed.periodicRateText.empty(), !c.ratesKnown);
        EXPECT_EQ(comparison.RowsCompared, 1);
        // The good row applied no extras, so no group has been taken.
        EXPECT_EQ(comparison.GroupIndex, 0);
        EXPECT_EQ(state.ResultCount, 0);
        EXPECT_EQ(reportText(), report);
        EXPECT_EQ(comparison.rows.size(), 1u);
        // Restores the default loan for the next case's good row.
        setLoan(100000, 10, 25);
    }
}

TEST(ComparisonHelpers, CompoundInitialAndGridMinimum)
{
    EXPECT_EQ(CompoundInitial(Compounding::Monthly), "M");
    EXPECT_EQ(CompoundInitial(Compounding::Bimonthly), "B");
    EXPECT_EQ(CompoundInitial(Compounding::Quarterly), "Q");
    EXPECT_EQ(CompoundInitial(Compounding::Semiannual), "S");
    EXPECT_EQ(CompoundInitial(Compounding::Annual), "A");

    ComparisonState comparison;
    // A default ComparisonState is raised to 10 x 10, while sizes already larger are left alone.
    RaiseLowerGridSize(comparison);
    EXPECT_EQ(comparison.LowerGridCols, 10);
    EXPECT_EQ(comparison.LowerGridRows, 10);
    comparison.LowerGridCols = 14;
    comparison.LowerGridRows = 42;
    RaiseLowerGridSize(comparison);
    EXPECT_EQ(comparison.LowerGridCols, 14);
    EXPECT_EQ(comparison.LowerGridRows, 42);
}

} // namespace
