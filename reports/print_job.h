#pragma once

// Small pieces the two reports are made of (the public operations are in reports/reports.h).

#include <string>
#include <string_view>

class MessageBoxes;
class Printer;
struct SharedState;

// `text` at `column`, then the end of the line.
void PrintLineAt(Printer& printer, int column, std::string_view text);

// A horizontal rule: `length` underscores at column 2.
void PrintRule(Printer& printer, int length);

// The start of every report: " No data to Print. Calculate." when there are no results, the
// question "Continue with Printout.", the Courier font when chosen, an empty line and the title
// at column 32. False when nothing is to be printed.
bool StartReport(SharedState& state, MessageBoxes& messages, Printer& printer,
                 const std::string& documentName, std::string_view title);
