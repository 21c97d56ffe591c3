/*
 * Builds loans in the state the two screens leave them in after Calculate, so the report tests can
 * print them. CalculatedTable opens the Mortgage Tables state and fixes the symbol and page
 * length. It then runs CalculateMortgageTable on a request from TableRequestFor and copies the
 * result count and the calculation into the shared state. CalculatedComparison opens the
 * comparison state and passes one request per row through CalculateComparisonRow and then
 * RecordComparisonRow, sharing one ComparisonState and keeping each row's report line.
 */
#pragma once

// Loans set up the way the two screens leave them after Calculate, for the report tests.

#include "core/comparison.h"
#include "core/format.h"
#include "core/mortgage_table.h"
#include "core/shared_state.h"
#include "reports/reports.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace report_fixtures {

inline constexpr PaymentFrequency Monthly = PaymentFrequency::Monthly;
inline constexpr PaymentFrequency OneWeek = PaymentFrequency::OneWeek;
inline constexpr TableView ViewAll = TableView::All;
inline constexpr TableView ViewAnnualTotals = TableView::AnnualTotals;

// One additional payment: a year number and a whole amount, written into the year's second byYear
// slot.
struct Extra
{
    int year;
    int amount;
};

// A Mortgage Tables calculation as its Calculate leaves it: the calculation the screen keeps, and
// the state with ResultCount set.
struct TableLoan
{
    SharedState state;
    TableCalculation calculation;
};

// The rate is always 10%. Years 1 to the lesser of years and YearRows get their own number in slot
// 1 whether or not there are extras. Extras only fill slot 2, and acceptedCount is the number of
// extras, so two extras for one year overwrite one slot but count twice.
inline TableRequest TableRequestFor(TableView view, int principal = 100000, int years = 25,
                                    PaymentFrequency frequency = Monthly, const std::vector<Extra>& extras = {})
{
    TableRequest request;
    request.principal = Currency::fromWhole(principal);
    request.annualRate = Currency::fromWhole(10);
    request.years = Currency::fromWhole(years);
    request.frequency = frequency;
    request.view = view;
    for (int y = 1; y <= years && y <= YearRows; ++y)
        request.additionalPayments.byYear(1, y) = Currency::fromWhole(y);
    for (const Extra& e : extras)
        request.additionalPayments.byYear(2, e.year) = Currency::fromWhole(e.amount);
    request.additionalPayments.acceptedCount = static_cast<int>(extras.size());
    return request;
}

// The symbol and lines per page are assigned after OpenMortgageTables, so these are the values the
// report sees. ResultCount is copied from the table as Calculate leaves it.
inline TableLoan CalculatedTable(TableView view, int principal = 100000, int years = 25,
                                 PaymentFrequency frequency = Monthly, const std::vector<Extra>& extras = {})
{
    TableLoan loan;
    SharedState& s = loan.state;
    InitialiseRateFactor(s);
    OpenMortgageTables(s);
    s.CurrencySymbol = "$";
    s.LinesPerPage = 59;
    loan.calculation =
        CalculateMortgageTable(TableRequestFor(view, principal, years, frequency, extras), s.CurrencySymbol);
    s.ResultCount = loan.calculation.table.resultCount;
    s.ChartTitle = BalanceChartTitle;
    // The calculation is copied into a new shared object, so a test that later replaces
    // loan.calculation does not change lastTableCalculation.
    s.lastTableCalculation = std::make_shared<const TableCalculation>(loan.calculation);
    return loan;
}

// The Mortgage Comparisons screen after a run of Calculates; each entry is one row with the
// additional payments in force for it.
struct Comparison
{
    SharedState state;
    ComparisonState comparison;
    std::vector<std::string> reportLines;
};

// Every row uses the principal, rate and term that opening set in s.loan; only the extras differ.
// An empty extras list makes a row with no additional payments.
inline Comparison CalculatedComparison(const std::vector<std::vector<Extra>>& rows)
{
    Comparison c;
    SharedState& s = c.state;
    InitialiseRateFactor(s);
    OpenMortgageComparisons(s);
    s.CurrencySymbol = "$";
    s.LinesPerPage = 59;
    for (const auto& extras : rows) {
        ComparisonRequest request;
        request.principal = s.loan.principal;
        request.annualRate = s.loan.annualRate;
        request.years = s.loan.years;
        for (const Extra& e : extras) {
            request.additionalPayments.byYear(1, e.year) = Currency::fromWhole(e.year);
            request.additionalPayments.byYear(2, e.year) = Currency::fromWhole(e.amount);
        }
        request.additionalPayments.acceptedCount = static_cast<int>(extras.size());
        const ComparisonRow row = CalculateComparisonRow(request, s.CurrencySymbol, c.comparison);
        RecordComparisonRow(s, row);
        // The report line is kept whatever outcome the row reports.
        c.reportLines.push_back(row.reportLine);
    }
    return c;
}

} // namespace report_fixtures
