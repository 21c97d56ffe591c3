/*
 * Prints the mortgage plan through the shared print job: the start checks and font choice, a body
 * composed by WritePlanReport and written twice by PrintReportBody, then the closing page and
 * message.
 */
#include "reports/plan_printout.h"

#include "core/plan_report.h"
#include "core/shared_state.h"
#include "platform/printer.h"
#include "reports/print_job.h"
#include "reports/reports.h"

void PrintMortgagePlan(SharedState& state, MessageBoxes& messages, Printer& printer, const PlanRequest& request,
                       const PlanResult& result, PlanView view)
{
    if (!StartReport(state, messages, printer, "Mortgage Plan"))
        return;
    // Read after StartReport, because choosing Courier there may measure and store a new
    // LinesPerPage.
    const int linesPerPage = ReportLinesPerPage(state);
    PrintReportBody(printer, [&](ReportWriter& out) { WritePlanReport(request, result, view, linesPerPage, out); });
    EndPrintJob(printer, messages);
}
