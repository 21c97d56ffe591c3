/*
 * Fills SharedState.ChartSeries for the chart. BuildBalanceSeries writes one balance point per
 * year from a computed table, and AppendComparisonPoint writes one comparison row's total
 * interest. Both reach a point through Point, which throws ArithmeticError for an index outside
 * ChartSeries, so the series must already be large enough.
 */
#include "core/chart_series.h"

#include "core/format.h"
#include "core/mortgage_table.h"
#include "core/shared_state.h"

#include <string>

namespace {

ChartPoint& Point(SharedState& state, int index)
{
    if (index < 0 || index >= static_cast<int>(state.ChartSeries.size()))
        throw ArithmeticError("table index out of range");
    return state.ChartSeries[static_cast<std::size_t>(index)];
}

void SetPoint(SharedState& state, int index, Currency balance)
{
    ChartPoint& point = Point(state, index);
    point.label = std::to_string(index);
    point.value = balance.toDouble();
}

} // namespace

void BuildBalanceSeries(SharedState& state, const TableCalculation& calculation)
{
    // Years to the final payment, with 0.49 added before ToInteger converts it; this count sets
    // how many points are written and becomes ResultCount.
    const int years = ToInteger(static_cast<double>(calculation.result.yearsToFinalPayment) + 0.49);
    const auto& table = calculation.schedule;

    if (calculation.request.view == TableView::All) {
        const int perYear = calculation.result.paymentsPerYear;
        int first = 1;
        int last = perYear;
        for (int y = 1; y <= years; ++y) {
            // Each year's scan starts again at the last payment of the year before and stops at
            // the payment that retires the loan.
            for (int k = first; k <= last; ++k) {
                // Column 4 holds the balance. Point y + 1 keeps the last row scanned, so it ends
                // with the year-end balance, or with the first balance of 1 or less in the year
                // the loan is retired.
                SetPoint(state, y + 1, table(4, k));
                if (table(4, k) <= Currency::fromWhole(1))
                    break;
            }
            first = last;
            last += perYear;
        }
    } else {
        for (int y = 1; y <= years; ++y)
            SetPoint(state, y + 1, table(4, y));
    }
    // Point 1 is the starting balance, the principal, ahead of the first year's end.
    SetPoint(state, 1, calculation.request.principal);
    state.ResultCount = years;
}

void AppendComparisonPoint(SharedState& state, int row, double totalInterest)
{
    ChartPoint& point = Point(state, row);
    point.label = "Row " + NumberToText(row);
    point.value = totalInterest;
    state.ChartTitle = " Total mortgage interest paid";
}
