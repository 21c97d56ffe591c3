#pragma once

// Loans set up the way the two screens leave them after Calculate, for the report tests.

#include "core/comparison.h"
#include "core/format.h"
#include "core/schedule.h"
#include "core/shared_state.h"
#include "reports/reports.h"

#include <string>
#include <utility>
#include <vector>

namespace report_fixtures {

inline const std::string Monthly = "      Monthly";
inline const std::string OneWeek = "      1 Week";

struct Extra
{
    int year;
    int amount;
};

// A Mortgage Tables calculation as its Calculate leaves it: the schedule, ResultCount, the
// additional-payments list in ReportText and ListedAdditionalCount, and the shown fields.
struct TableLoan
{
    SharedState state;
    TableReportFields fields;
};

inline TableLoan CalculatedTable(int view, int principal = 100000, int years = 25,
                                 const std::string& frequency = Monthly, const std::vector<Extra>& extras = {})
{
    TableLoan loan;
    SharedState& s = loan.state;
    InitialiseRateFactor(s);
    OpenMortgageTables(s);
    s.CurrencySymbol = "$";
    s.LinesPerPage = 59;
    s.TableView = view;
    s.LoanInputs[1] = Currency::fromWhole(principal);
    s.LoanInputs[3] = Currency::fromWhole(years);
    for (const Extra& e : extras) {
        s.AdditionalPayments(1, e.year) = Currency::fromWhole(e.year);
        s.AdditionalPayments(2, e.year) = Currency::fromWhole(e.amount);
    }
    s.AdditionalPaymentCount = static_cast<int>(extras.size());

    const ScheduleResult r = ComputeSchedule(s, ScheduleInputs{Monthly, frequency, view});
    s.ResultCount = view == ViewAll ? s.TableRowCount + 1 : ToInteger(s.YearsToFinalPayment);
    if (!extras.empty()) {
        s.ReportText[1] = "Additional  Payments     Applied\r\n\r\n";
        for (const Extra& e : extras) {
            s.ReportText[1] += "      " + RightAlign(FormatMask(e.year, "###"), 3) + std::string(16, ' ') +
                               FormatMask(Currency::fromWhole(e.amount), "###,,###.00") + "\r\n";
            ++s.ListedAdditionalCount;
        }
    }
    loan.fields =
        TableReportFields{Monthly, frequency, r.daysText, r.periodicRate, r.payment, r.totalPaid, r.interestSavings};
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

inline Comparison CalculatedComparison(const std::vector<std::vector<Extra>>& rows)
{
    Comparison c;
    SharedState& s = c.state;
    InitialiseRateFactor(s);
    OpenMortgageComparisons(s);
    s.CurrencySymbol = "$";
    s.LinesPerPage = 59;
    for (const auto& extras : rows) {
        ClearAdditionalPayments(s);
        for (const Extra& e : extras) {
            s.AdditionalPayments(1, e.year) = Currency::fromWhole(e.year);
            s.AdditionalPayments(2, e.year) = Currency::fromWhole(e.amount);
        }
        s.AdditionalPaymentCount = static_cast<int>(extras.size());
        const ComparisonRow row = CalculateComparisonRow(s, c.comparison, Monthly, Monthly);
        c.reportLines.push_back(row.reportLine);
    }
    return c;
}

} // namespace report_fixtures
