/*
 * Sets the shared store up and tears it down around the two calculation screens, and reads two
 * settings back from it. Every open and leave function calls ResetCommonTables first. Only the
 * Mortgage Tables pair also drops the last table calculation. Both leave functions set ResultCount
 * to 0 and clear chartSource.
 */
#include "core/shared_state.h"

#include "core/rates.h"

namespace {

// What both calculation screens do on opening and on leaving: no chart data, no additional
// payments; opening puts the default loan in, leaving empties it.
void ResetCommonTables(SharedState& state, bool opening)
{
    state.ChartSeries.fill(ChartPoint{});
    ClearAdditionalPayments(state);
    state.loan = opening ? LoanEntries{Currency::fromWhole(100000), Currency::fromWhole(10), Currency::fromWhole(25)}
                         : LoanEntries{};
}

} // namespace

void OpenMortgageTables(SharedState& state)
{
    ResetCommonTables(state, true);
    state.lastTableCalculation.reset();
    state.TableRowCount = 26;
}

void LeaveMortgageTables(SharedState& state)
{
    ResetCommonTables(state, false);
    state.lastTableCalculation.reset();
    state.ResultCount = 0;
    state.chartSource.reset();
    state.TableRowCount = 0;
}

void OpenMortgageComparisons(SharedState& state)
{
    ResetCommonTables(state, true);
    state.TableRowCount = 13;
}

void LeaveMortgageComparisons(SharedState& state)
{
    ResetCommonTables(state, false);
    state.ResultCount = 0;
    state.chartSource.reset();
}

void ClearAdditionalPayments(SharedState& state)
{
    state.additionalPayments.clear();
}

void InitialiseRateFactor(SharedState& state)
{
    state.rateFactor = RateFactor::Days365;
    // ApplyRateFactor copies the chosen row, so DaysInYear and the two period counts follow
    // rateFactor only after this call.
    ApplyRateFactor(state);
}

RateFactor AppliedRateFactor(const SharedState& state)
{
    // A row is found only by an exact float match on DaysInYear; with no match the 365-day row is
    // returned.
    for (const RateFactorRow& row : RateFactorTable())
        if (row.daysInYear == state.DaysInYear)
            return row.value;
    return RateFactor::Days365;
}

Compounding DefaultCompounding(const SharedState& state)
{
    return state.defaultCompounding.value().value_or(Compounding::Monthly);
}
