// The printed mortgage table: the print job around the report body that core composes.
#include "reports/reports.h"

#include "core/report_texts.h"
#include "core/shared_state.h"
#include "platform/printer.h"
#include "reports/print_job.h"

void PrintMortgageTable(SharedState& state, MessageBoxes& messages, Printer& printer, const TableReportFields& fields)
{
    if (!StartReport(state, messages, printer, "Mortgage Table"))
        return;
    const int linesPerPage = ReportLinesPerPage(state);
    PrintReportBody(printer, [&](ReportWriter& out) { WriteMortgageTableReport(state, fields, linesPerPage, out); });
    EndPrintJob(printer, messages);
}
