// Random loans through ComputeSchedule and the comparison row, with a fixed generator start: every
// completed table keeps the invariants of an amortization table, the Annual Totals rows are the
// sums of the All rows, and a state used by earlier calculations gives a fresh state's results.

#include "core/comparison.h"
#include "core/format.h"
#include "core/rates.h"
#include "core/schedule.h"
#include "core/shared_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr TableView ViewAll = TableView::All;
constexpr TableView ViewAnnualTotals = TableView::AnnualTotals;
constexpr std::uint64_t GeneratorStart = 0x4C6F616E73ULL;

struct Loan
{
    Currency principal;
    Currency rate;
    Currency years;
    Compounding compound = Compounding::Monthly;
    PaymentFrequency frequency = PaymentFrequency::Monthly;
    int rateFactorIndex = 1;
    std::vector<std::pair<int, Currency>> extras;
};

Loan RandomLoan(std::mt19937_64& generator)
{
    std::uniform_int_distribution<int> pick(0, 99);
    Loan loan;
    const int size = pick(generator);
    loan.principal =
        size < 5
            ? Currency::fromTicks(100) // a cent
            : Currency::fromTicks(std::uniform_int_distribution<std::int64_t>(1, 50'000'000'000LL)(generator) * 100);
    loan.rate =
        Currency::fromTicks(std::uniform_int_distribution<std::int64_t>(1, 100'000)(generator) * 10); // to 100 %
    loan.years =
        pick(generator) < 30
            ? Currency::fromTicks(std::uniform_int_distribution<std::int64_t>(1, 4000)(generator) * 100) // part years
            : Currency::fromWhole(std::uniform_int_distribution<int>(1, 40)(generator));
    loan.compound = *CompoundingAt(pick(generator) % 5);
    loan.frequency = *PaymentFrequencyAt(pick(generator) % 6);
    loan.rateFactorIndex = pick(generator) % 7;
    for (int n = pick(generator) % 4; n > 0; --n) {
        const int year = 1 + pick(generator) % 40;
        loan.extras.emplace_back(year, Currency::fromWhole(std::uniform_int_distribution<int>(1, 200000)(generator)));
    }
    return loan;
}

// The tables of one Mortgage Tables screen: each Calculate computes into the same table, so rows
// of an earlier, longer calculation stay behind the new last row.
struct Tables
{
    ::ScheduleTable ScheduleTable;
    int TableRowCount = 26;
    int PaymentsPerYear = 0;
};

TableRequest RequestFor(const Loan& loan, TableView view)
{
    TableRequest request;
    request.principal = loan.principal;
    request.annualRate = loan.rate;
    request.years = loan.years;
    request.compounding = loan.compound;
    request.frequency = loan.frequency;
    request.rateFactor = *RateFactorAt(loan.rateFactorIndex);
    request.view = view;
    for (const auto& [year, amount] : loan.extras) {
        request.additionalPayments.byYear(1, year) = Currency::fromWhole(year);
        request.additionalPayments.byYear(2, year) = amount;
        ++request.additionalPayments.acceptedCount;
    }
    return request;
}

Tables FreshTables()
{
    return Tables{};
}

ScheduleResult Calculate(Tables& state, const Loan& loan, TableView view)
{
    const ScheduleResult result = ComputeSchedule(RequestFor(loan, view), state.ScheduleTable);
    state.PaymentsPerYear = result.paymentsPerYear;
    if (result.stage >= ScheduleStage::LoopDone)
        state.TableRowCount = result.lastRow;
    return result;
}

ComparisonRequest ComparisonRequestFor(const Loan& loan)
{
    const TableRequest table = RequestFor(loan, TableView::All);
    ComparisonRequest request;
    request.principal = table.principal;
    request.annualRate = table.annualRate;
    request.years = table.years;
    request.compounding = table.compounding;
    request.frequency = table.frequency;
    request.rateFactor = table.rateFactor;
    request.additionalPayments = table.additionalPayments;
    return request;
}

std::string Describe(const Loan& loan)
{
    std::string text = std::to_string(loan.principal.toDouble()) + " at " + std::to_string(loan.rate.toDouble()) +
                       " % over " + std::to_string(loan.years.toDouble()) + " years, '" +
                       std::string(ShownText(loan.compound)) + "' '" + std::string(ShownText(loan.frequency)) +
                       "', rate factor " + std::to_string(loan.rateFactorIndex);
    for (const auto& [year, amount] : loan.extras)
        text += ", year " + std::to_string(year) + " +" + std::to_string(amount.toDouble());
    return text;
}

// Rounded running sums of rounded rows differ from the sums of the rows by a few ten-thousandths,
// and by the precision of a double on large sums.
std::int64_t SumSlack(Currency sum)
{
    return 3 + static_cast<std::int64_t>(std::abs(static_cast<double>(sum.ticks())) * 1e-15);
}

void ExpectPaymentTableInvariants(const Tables& state, int last, Currency principal)
{
    const auto& t = state.ScheduleTable;
    for (int k = 1; k <= last; ++k) {
        SCOPED_TRACE("row " + std::to_string(k));
        EXPECT_EQ(t(1, k), Currency::fromWhole(k));
        EXPECT_GE(t(2, k), Currency());
        EXPECT_GE(t(4, k), Currency());
        EXPECT_GE(t(5, k), Currency());
        EXPECT_LE(std::abs((t(5, k) - t(5, k - 1) - t(2, k)).ticks()), SumSlack(t(5, k)));
        EXPECT_LE(std::abs((t(6, k) - t(6, k - 1) - t(3, k)).ticks()), SumSlack(t(6, k)));
        if (::testing::Test::HasFailure())
            return;
    }
    if (last >= 1 && t(4, last) == Currency()) {
        EXPECT_LE(std::abs((t(6, last) - principal).ticks()), 1) << "a retired loan repaid its principal";
    }
}

TEST(ScheduleInvariant, RandomLoansKeepEveryTableInvariant)
{
    std::mt19937_64 generator(GeneratorStart);
    int completed = 0;
    for (int i = 0; i < 150; ++i) {
        const Loan loan = RandomLoan(generator);
        const Loan earlier = RandomLoan(generator);
        SCOPED_TRACE(Describe(loan));

        Tables all = FreshTables();
        const ScheduleResult allResult = Calculate(all, loan, ViewAll);
        if (allResult.outcome != ScheduleOutcome::Completed)
            continue;
        ++completed;
        const int last = allResult.lastRow;
        ASSERT_GE(last, 1);
        ASSERT_LE(last, ScheduleRows);
        EXPECT_EQ(all.TableRowCount, last);
        ExpectPaymentTableInvariants(all, last, loan.principal);
        EXPECT_EQ(allResult.totalPaid, all.ScheduleTable(5, last) + all.ScheduleTable(6, last));

        // Annual Totals: each year row is the sum of that year's All rows, up to row L.
        Tables annual = FreshTables();
        const ScheduleResult annualResult = Calculate(annual, loan, ViewAnnualTotals);
        ASSERT_EQ(annualResult.outcome, ScheduleOutcome::Completed);
        const int perYear = all.PaymentsPerYear;
        const int years = annualResult.lastRow;
        for (int y = 1; y <= years; ++y) {
            SCOPED_TRACE("year " + std::to_string(y));
            Currency interest;
            Currency principal;
            const int first = (y - 1) * perYear + 1;
            const int end = std::min(y * perYear, last);
            for (int j = first; j <= end; ++j) {
                interest += all.ScheduleTable(2, j);
                principal += all.ScheduleTable(3, j);
            }
            EXPECT_EQ(annual.ScheduleTable(1, y), Currency::fromWhole(y));
            EXPECT_EQ(annual.ScheduleTable(2, y), interest);
            EXPECT_EQ(annual.ScheduleTable(3, y), principal);
            if (first <= end) {
                for (int col = 4; col <= 6; ++col)
                    EXPECT_EQ(annual.ScheduleTable(col, y), all.ScheduleTable(col, end)) << "column " << col;
            }
        }
        if ((years - 1) * perYear < last && last <= years * perYear) {
            EXPECT_EQ(annualResult.totalPaid, allResult.totalPaid) << "the year rows cover every payment";
        }

        // A state used by an earlier calculation, in either view, gives the fresh state's results.
        for (const TableView view : {ViewAll, ViewAnnualTotals}) {
            Tables used = FreshTables();
            Calculate(used, earlier, ViewAll);
            Calculate(used, earlier, ViewAnnualTotals);
            const ScheduleResult again = Calculate(used, loan, view);
            const ScheduleResult& fresh = view == ViewAll ? allResult : annualResult;
            const Tables& freshState = view == ViewAll ? all : annual;
            ASSERT_EQ(again.outcome, ScheduleOutcome::Completed);
            EXPECT_EQ(again.lastRow, fresh.lastRow);
            EXPECT_EQ(again.totalPaid, fresh.totalPaid);
            EXPECT_EQ(again.interestSavings, fresh.interestSavings);
            EXPECT_EQ(again.appliedAdditionalCount, fresh.appliedAdditionalCount);
            for (int k = 1; k <= fresh.lastRow; ++k)
                for (int col = 1; col <= 6; ++col)
                    ASSERT_EQ(used.ScheduleTable(col, k), freshState.ScheduleTable(col, k))
                        << "view " << PositionOf(view) << " row " << k << " column " << col;
        }

        // The comparison row builds the same All table, after no row and after an earlier one: the
        // same retirement, payment count and total interest (the last row's cumulative interest).
        for (const bool usedComparison : {false, true}) {
            ComparisonState comparison;
            if (usedComparison)
                CalculateComparisonRow(ComparisonRequestFor(earlier), "$", comparison);
            const ComparisonRow row = CalculateComparisonRow(ComparisonRequestFor(loan), "$", comparison);
            ASSERT_EQ(row.outcome, ComparisonOutcome::RowAdded);
            EXPECT_EQ(row.appliedCount, allResult.appliedAdditionalCount);
            EXPECT_EQ(row.cells[7], "$" + FormatMask(all.ScheduleTable(5, last), "####,,###.00"));
            EXPECT_EQ(row.cells[2],
                      (row.appliedCount > 0 ? "*" : "") +
                          FormatMask(static_cast<float>(last) / static_cast<float>(all.PaymentsPerYear), "###.00"));
        }
        if (::testing::Test::HasFailure())
            return;
    }
    EXPECT_GT(completed, 70);
}

// Found from outside: the fold of a last year that ends before its end with a balance left read
// payment rows the calculation never wrote, older rows after an earlier Calculate.
TEST(ScheduleInvariant, AnnualTotalsReadOnlyTheRowsOfThisCalculation)
{
    Loan loan;
    loan.principal = Currency::fromWhole(250000);
    loan.rate = Currency::fromDouble(88.426);
    loan.years = Currency::fromDouble(1.86);
    loan.compound = Compounding::Bimonthly;
    loan.frequency = PaymentFrequency::Monthly;
    Loan longer = loan;
    longer.years = Currency::fromWhole(25);

    Tables fresh = FreshTables();
    const ScheduleResult first = Calculate(fresh, loan, ViewAnnualTotals);
    ASSERT_EQ(first.outcome, ScheduleOutcome::Completed);
    EXPECT_EQ(FormatMask(first.totalPaid, "###,,###.00"), "498,941.55");

    Tables used = FreshTables();
    Calculate(used, longer, ViewAll);
    const ScheduleResult again = Calculate(used, loan, ViewAnnualTotals);
    ASSERT_EQ(again.outcome, ScheduleOutcome::Completed);
    EXPECT_EQ(FormatMask(again.totalPaid, "###,,###.00"), "498,941.55");
    for (int y = 1; y <= first.lastRow; ++y)
        for (int col = 1; col <= 6; ++col)
            EXPECT_EQ(used.ScheduleTable(col, y), fresh.ScheduleTable(col, y)) << y << ' ' << col;

    // A principal of a cent on 24 payments a year: the table ends in the middle of its last year
    // with the cent repaid, and the last year row shows the All view's last row.
    Loan cent = loan;
    cent.principal = Currency::fromTicks(100);
    cent.rate = Currency::fromWhole(10);
    cent.years = Currency::fromWhole(25);
    cent.frequency = PaymentFrequency::Semimonthly;
    Tables centAll = FreshTables();
    const ScheduleResult allRows = Calculate(centAll, cent, ViewAll);
    ASSERT_EQ(allRows.outcome, ScheduleOutcome::Completed);
    Tables centAnnual = FreshTables();
    const ScheduleResult yearRows = Calculate(centAnnual, cent, ViewAnnualTotals);
    ASSERT_EQ(yearRows.outcome, ScheduleOutcome::Completed);
    ASSERT_GT(yearRows.lastRow * centAll.PaymentsPerYear, allRows.lastRow) << "the last year is a part year";
    for (int col = 4; col <= 6; ++col)
        EXPECT_EQ(centAnnual.ScheduleTable(col, yearRows.lastRow), centAll.ScheduleTable(col, allRows.lastRow)) << col;
    EXPECT_EQ(yearRows.totalPaid, allRows.totalPaid);
}

// Annual Totals hold every payment of the All view, for every loan: a year row per year begun, each
// the sums of that year's payments and the balance and running totals of its last payment, and the
// same total paid. Tiny principals are the hard case: a balance below half a ten-thousandth is
// stored as 0 a payment before the table ends.
TEST(ScheduleInvariant, AnnualTotalsAreTheSumsOfTheAllRowsForEveryLoan)
{
    std::mt19937_64 generator(GeneratorStart + 2);
    std::uniform_int_distribution<int> pick(0, 99);
    std::vector<Loan> loans;
    // Found from outside: the year holding the last payment was left empty, total paid 0.00.
    Loan found;
    found.principal = Currency::fromTicks(7200);
    found.rate = Currency::fromDouble(28.857);
    found.years = Currency::fromWhole(27);
    found.compound = Compounding::Annual;
    found.frequency = PaymentFrequency::BiweeklyAccelerated;
    found.rateFactorIndex = 4; // 362 days
    loans.push_back(found);
    for (int i = 0; i < 20000; ++i) {
        Loan loan = RandomLoan(generator);
        if (pick(generator) < 60) // principals of a cent to a few units, rates to 100 %
            loan.principal = Currency::fromTicks(100 * std::uniform_int_distribution<std::int64_t>(1, 300)(generator));
        if (pick(generator) < 70)
            loan.extras.clear();
        loans.push_back(std::move(loan));
    }

    int compared = 0;
    for (const Loan& loan : loans) {
        Tables all = FreshTables();
        const ScheduleResult allResult = Calculate(all, loan, ViewAll);
        Tables annual = FreshTables();
        const ScheduleResult annualResult = Calculate(annual, loan, ViewAnnualTotals);
        ASSERT_EQ(annualResult.outcome, allResult.outcome) << Describe(loan);
        if (allResult.outcome != ScheduleOutcome::Completed)
            continue;
        ++compared;
        const int last = allResult.lastRow;
        const int perYear = all.PaymentsPerYear;
        const int years = annualResult.lastRow;
        ASSERT_EQ(years, (last + perYear - 1) / perYear) << Describe(loan) << ": a year row per year begun";
        for (int y = 1; y <= years; ++y) {
            Currency interest;
            Currency principal;
            const int end = std::min(y * perYear, last);
            for (int j = (y - 1) * perYear + 1; j <= end; ++j) {
                interest += all.ScheduleTable(2, j);
                principal += all.ScheduleTable(3, j);
            }
            const auto& t = annual.ScheduleTable;
            ASSERT_TRUE(t(1, y) == Currency::fromWhole(y) && t(2, y) == interest && t(3, y) == principal &&
                        t(4, y) == all.ScheduleTable(4, end) && t(5, y) == all.ScheduleTable(5, end) &&
                        t(6, y) == all.ScheduleTable(6, end))
                << Describe(loan) << ": year " << y << " of " << years << " is not the sum of payments "
                << (y - 1) * perYear + 1 << " to " << end << ": interest " << FormatMask(t(2, y), "###.0000")
                << " against " << FormatMask(interest, "###.0000") << ", principal " << FormatMask(t(3, y), "###.0000")
                << " against " << FormatMask(principal, "###.0000");
        }
        ASSERT_EQ(annualResult.totalPaid, allResult.totalPaid) << Describe(loan);
        ASSERT_EQ(annualResult.interestSavings, allResult.interestSavings) << Describe(loan);
    }
    EXPECT_GT(compared, 15000);
}

} // namespace
