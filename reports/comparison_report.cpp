// The printed comparison: the print job around the report body that core composes.
#include "reports/reports.h"

#include "core/comparison.h"
#include "core/report_texts.h"
#include "core/shared_state.h"
#include "platform/printer.h"
#include "reports/print_job.h"

void PrintComparison(SharedState& state, const ComparisonState& comparison, MessageBoxes& messages, Printer& printer)
{
    if (!StartReport(state, messages, printer, "Mortgage Comparisons"))
        return;
    const int linesPerPage = ReportLinesPerPage(state);
    PrintReportBody(printer, [&](ReportWriter& out) { WriteComparisonReport(comparison, linesPerPage, out); });
    EndPrintJob(printer, messages);
}
