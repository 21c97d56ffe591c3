// The printed mortgage table: the print job around the report body that core composes.
#include "reports/reports.h"

#include "core/mortgage_table.h"
#include "core/report_texts.h"
#include "core/shared_state.h"
#include "platform/printer.h"
#include "reports/print_job.h"

void PrintMortgageTable(SharedState& state, MessageBoxes& messages, Printer& printer,
                        const TableCalculation* calculation)
{
    if (!StartReport(state, messages, printer, "Mortgage Table", calculation != nullptr))
        return;
    const int linesPerPage = ReportLinesPerPage(state);
    PrintReportBody(printer, [&](ReportWriter& out) { WriteMortgageTableReport(*calculation, linesPerPage, out); });
    EndPrintJob(printer, messages);
}
