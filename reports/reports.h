#pragma once

// The two printed reports. Each is a function of the state and the printer interface; its start
// checks ("No data", "Continue with Printout.") go through the message-box adapter. The report
// lines themselves are composed in core/report_texts.h.

#include "core/report_texts.h"

#include <string>

class MessageBoxes;
class Printer;
struct ComparisonState;
struct SharedState;
struct TableCalculation;

// " To &Printer" of the Mortgage Tables screen, for the calculation it shows (none: nothing to print).
void PrintMortgageTable(SharedState& state, MessageBoxes& messages, Printer& printer,
                        const TableCalculation* calculation);

// "To &Printer" of the Mortgage Comparisons screen.
void PrintComparison(SharedState& state, const ComparisonState& comparison, MessageBoxes& messages, Printer& printer);

// MeasureLinesPerPage: LinesPerPage = 15840 / text height of "abc" in twips - 7, a half to the even
// neighbour. Returns false (and leaves LinesPerPage alone) when the printer cannot measure or the
// result would be 0 or less.
bool MeasureLinesPerPage(SharedState& state, Printer& printer);

// The printer mechanics both reports share.

// One empty line in the printer's current font, then "Courier New" 11 point bold, then
// LinesPerPage measured again in it. A failure ends it quietly at that step.
void SetCourierPrinterFont(SharedState& state, Printer& printer);

// A new page and the end of the document. Then, titled "Printer", tells the user the path of the
// PDF file the printout went to, or why it failed.
void EndPrintJob(Printer& printer, MessageBoxes& messages);

// The LinesPerPage a report counts with: the measured value, or 59 while none above 0 is known.
int ReportLinesPerPage(const SharedState& state);
