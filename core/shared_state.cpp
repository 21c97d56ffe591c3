#include "core/shared_state.h"

#include "core/rates.h"

namespace {

void ClearChartSeries(SharedState& state)
{
    state.ChartSeries.fill(ChartPoint{});
}

void ClearReportText(SharedState& state)
{
    state.ReportText.fill(std::string());
}

// The tables both calculation screens create on opening, all empty; the default loan.
void CreateCommonTables(SharedState& state)
{
    state.ScheduleTable.clear();
    ClearChartSeries(state);
    ClearAdditionalPayments(state);
    ClearReportText(state);
    state.LoanInputs.fill(Currency());
    state.LoanInputs[1] = Currency::fromWhole(100000);
    state.LoanInputs[2] = Currency::fromWhole(10);
    state.LoanInputs[3] = Currency::fromWhole(25);
}

void ReleaseCommonTables(SharedState& state)
{
    state.ScheduleTable.clear();
    ClearChartSeries(state);
    ClearAdditionalPayments(state);
    ClearReportText(state);
    state.LoanInputs.fill(Currency());
}

} // namespace

void OpenMortgageTables(SharedState& state)
{
    state.AnnualTable.clear();
    CreateCommonTables(state);
    state.AdditionalPaymentCount = 0;
    state.HelpShown = 0;
    state.InputChanged = 0;
    state.TableView = ViewAnnualTotals;
    state.TableRowCount = 26;
}

void LeaveMortgageTables(SharedState& state)
{
    state.TableView = ViewNone;
    ReleaseCommonTables(state);
    state.AnnualTable.clear();
    state.ResultCount = 0;
    state.ChartSource = ChartSourceNone;
    state.ListedAdditionalCount = 0;
    state.TableRowCount = 0;
    state.AdditionalPaymentCount = 0;
}

void OpenMortgageComparisons(SharedState& state)
{
    CreateCommonTables(state);
    state.TableView = ViewAll;
    state.HelpShown = 0;
    state.InputChanged = 0;
    state.TableRowCount = 13;
}

void LeaveMortgageComparisons(SharedState& state)
{
    ReleaseCommonTables(state);
    state.ResultCount = 0;
    state.ChartSource = ChartSourceNone;
    state.TableView = ViewNone;
    state.AdditionalPaymentCount = 0;
}

void ClearAdditionalPayments(SharedState& state)
{
    state.AdditionalPayments.clear();
    state.AdditionalPaymentCount = 0;
}

void InitialiseRateFactor(SharedState& state)
{
    state.RateFactorIndex = 1;
    ApplyRateFactor(state);
}
