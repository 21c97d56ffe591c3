#include "core/schedule.h"

#include "core/format.h"
#include "core/shared_state.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

const char* const Monthly = "      Monthly";
const char* const Semiannual = "   Semiannual";

struct Loan
{
    double principal = 100000;
    double rate = 10;
    double years = 25;
    const char* compound = Monthly;
    const char* frequency = "      Monthly";
    int view = ViewAll;
    std::vector<std::pair<int, double>> extras; // (year, amount)
};

// A started program with the Mortgage Tables screen open on `loan`.
SharedState StateFor(const Loan& loan)
{
    SharedState state;
    InitialiseRateFactor(state);
    OpenMortgageTables(state);
    state.LoanInputs[1] = Currency::fromDouble(loan.principal);
    state.LoanInputs[2] = Currency::fromDouble(loan.rate);
    state.LoanInputs[3] = Currency::fromDouble(loan.years);
    state.TableView = loan.view;
    for (const auto& [year, amount] : loan.extras) {
        state.AdditionalPayments(1, year) = Currency::fromWhole(year);
        state.AdditionalPayments(2, year) = Currency::fromDouble(amount);
        ++state.AdditionalPaymentCount;
    }
    return state;
}

ScheduleResult Compute(SharedState& state, const Loan& loan)
{
    return ComputeSchedule(state, ScheduleInputs{loan.compound, loan.frequency, loan.view});
}

std::string Money(Currency value)
{
    return FormatMask(value, "####,,###.00");
}

std::string Cell(const SharedState& state, int col, int row)
{
    return Money(state.ScheduleTable(col, row));
}

TEST(ComputeSchedule, DefaultLoan)
{
    const Loan loan;
    SharedState state = StateFor(loan);
    const ScheduleResult r = Compute(state, loan);
    ASSERT_EQ(r.outcome, ScheduleOutcome::Completed);
    EXPECT_EQ(r.stage, ScheduleStage::Finished);
    EXPECT_EQ(FormatMask(r.payment, "###,,###.00"), "908.70");
    EXPECT_EQ(r.lastRow, 300);
    EXPECT_EQ(state.TableRowCount, 300);
    EXPECT_EQ(state.PaymentsPerYear, 12);
    EXPECT_EQ(FormatMask(r.yearsToFinalPayment, "###.00"), "25.00");
    EXPECT_EQ(state.YearsToFinalPayment, r.yearsToFinalPayment);
    EXPECT_EQ(r.interestSavings, Currency());
    EXPECT_EQ(r.appliedAdditionalCount, 0);
    EXPECT_EQ(r.daysText, "Normal");
    EXPECT_EQ(PeriodicRateText(r.periodicRate), "0.00833333");
    EXPECT_EQ(Cell(state, 4, 300), ".00");
    EXPECT_EQ(Cell(state, 6, 300), "100,000.00");
    EXPECT_EQ(r.totalPaid, state.ScheduleTable(5, 300) + state.ScheduleTable(6, 300));
    // First payment: interest 833.33, principal 75.37.
    EXPECT_EQ(Cell(state, 1, 1), "1.00");
    EXPECT_EQ(Cell(state, 2, 1), "833.33");
    EXPECT_EQ(Cell(state, 3, 1), "75.37");
    EXPECT_EQ(Cell(state, 4, 1), "99,924.63");
}

TEST(ComputeSchedule, WrittenExamples)
{
    struct Case
    {
        const char* name;
        Loan loan;
        int rows;
        const char* years;
        int applied;
        std::vector<int> appliedYears;
    };
    const std::vector<Case> cases = {
        {"10,000 in year 1", Loan{.extras = {{1, 10000}}}, 211, "17.58", 1, {1}},
        {"5,000 in years 3 and 5", Loan{.extras = {{3, 5000}, {5, 5000}}}, 229, "19.08", 2, {3, 5}},
        {"biweekly accelerated", Loan{.compound = Semiannual, .frequency = " Biweekly(Acc)", .extras = {}}, 488, "18.77", 0, {}},
        {"weekly accelerated", Loan{.compound = Semiannual, .frequency = "   Weekly(Acc)", .extras = {}}, 972, "18.69", 0, {}},
        {"semimonthly", Loan{.compound = Semiannual, .frequency = "  Semimonthly", .extras = {}}, 595, "24.79", 0, {}},
        {"two weeks", Loan{.compound = Semiannual, .frequency = "      2 Weeks", .extras = {}}, 639, "24.58", 0, {}},
    };
    for (const Case& c : cases) {
        SharedState state = StateFor(c.loan);
        const ScheduleResult r = Compute(state, c.loan);
        ASSERT_EQ(r.outcome, ScheduleOutcome::Completed) << c.name;
        EXPECT_EQ(r.lastRow, c.rows) << c.name;
        EXPECT_EQ(FormatMask(r.yearsToFinalPayment, "###.00"), c.years) << c.name;
        EXPECT_EQ(r.appliedAdditionalCount, c.applied) << c.name;
        for (int y = 1; y <= YearRows; ++y) {
            const bool expected = std::find(c.appliedYears.begin(), c.appliedYears.end(), y) != c.appliedYears.end();
            EXPECT_EQ(r.appliedYears[y] != 0, expected) << c.name << " year " << y;
        }
        EXPECT_EQ(Cell(state, 4, c.rows), ".00") << c.name;
        EXPECT_EQ(Cell(state, 6, c.rows), "100,000.00") << c.name;
    }
}

} // namespace
