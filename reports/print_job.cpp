// Printer set-up and page mechanics shared by the two reports.
#include "reports/print_job.h"

#include "core/format.h"
#include "core/plain_text_report.h"
#include "core/report_texts.h"
#include "core/shared_state.h"
#include "platform/message_boxes.h"
#include "platform/printer.h"
#include "reports/reports.h"

#include <cmath>
#include <string>

namespace {

constexpr int FallbackLinesPerPage = 59;
// Eleven inches at 1440 twips an inch, the page height the line count is taken from.
constexpr double ElevenInchesInTwips = 15840.0;

} // namespace

bool MeasureLinesPerPage(SharedState& state, Printer& printer)
{
    const double height = printer.textHeightTwips("abc");
    // A zero, negative or non-finite height would make the division meaningless, so the stored
    // LinesPerPage is left as it was.
    if (!std::isfinite(height) || height <= 0.0)
        return false;
    int lines = 0;
    try {
        // A 240-twip line gives 15840 / 240 - 7 = 59 lines; an ArithmeticError from ToInteger
        // counts as no measurement.
        lines = ToInteger(ElevenInchesInTwips / height - 7.0);
    } catch (const ArithmeticError&) {
        return false;
    }
    // Used as a divisor by the reports: a page of no lines is no measurement.
    if (lines <= 0)
        return false;
    state.LinesPerPage = lines;
    return true;
}

int ReportLinesPerPage(const SharedState& state)
{
    return state.LinesPerPage > 0 ? state.LinesPerPage : FallbackLinesPerPage;
}

void SetCourierPrinterFont(SharedState& state, Printer& printer)
{
    // The empty line is ended in the font that was current; if setFont fails, LinesPerPage is not
    // measured again and keeps its earlier value.
    printer.endLine();
    if (!printer.setFont("Courier New", 11.0, true))
        return;
    // The result is ignored: a failed measurement leaves the earlier value, and ReportLinesPerPage
    // uses 59 while none is above 0.
    MeasureLinesPerPage(state, printer);
}

void EndPrintJob(Printer& printer, MessageBoxes& messages)
{
    printer.newPage();
    if (!printer.endDoc()) {
        std::string why = printer.errorText();
        // With an empty errorText the failure message still gives a reason.
        if (why.empty())
            why = "the printer reported an error";
        messages.show(QString::fromStdString("The printout failed: " + why), QStringLiteral("Printer"),
                      MessageButtons::Ok);
        return;
    }
    // An empty location ends a successful job without any message.
    const std::string location = printer.outputLocation();
    if (!location.empty())
        messages.show(QString::fromStdString("The printout was saved as " + location), QStringLiteral("Printer"),
                      MessageButtons::Ok);
}

bool StartReport(SharedState& state, MessageBoxes& messages, Printer& printer, const std::string& documentName,
                 bool haveData)
{
    // The no-data check comes before the Yes/No question, so the user is never asked to confirm a
    // printout with nothing in it.
    if (state.ResultCount == 0 || !haveData) {
        messages.show(QStringLiteral(" No data to Print. Calculate."), QStringLiteral("Help"), MessageButtons::Ok);
        return false;
    }
    if (messages.show(QStringLiteral("Continue with Printout."), QStringLiteral("Printer"), MessageButtons::YesNo) !=
        MessageAnswer::Yes)
        return false;
    printer.setDocumentName(documentName);
    // Any value other than 1 keeps the printer's current font and the LinesPerPage already known.
    if (state.PrinterFontChoice == 1)
        SetCourierPrinterFont(state, printer);
    return true;
}

void PrintReportBody(Printer& printer, const std::function<void(ReportWriter&)>& write)
{
    // The lines are set in fixed pitch first, so the printer knows the widest before printing.
    PlainTextReport plain;
    // The writer runs twice and must give the same lines both times: this first pass only
    // measures, the second prints.
    write(plain);
    printer.fitLineWidth(plain.widestLine());
    write(printer);
}
