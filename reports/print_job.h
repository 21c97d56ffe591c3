#pragma once

// Small pieces the two reports are made of (the public operations are in reports/reports.h).

#include <functional>
#include <string>
#include <string_view>

class MessageBoxes;
class Printer;
class ReportWriter;
struct SharedState;

// The start of every report: " No data to Print. Calculate." when there are no results, the
// question "Continue with Printout.", the document name and the Courier font when chosen.
// False when nothing is to be printed (also when `haveData` is false).
bool StartReport(SharedState& state, MessageBoxes& messages, Printer& printer, const std::string& documentName,
                 bool haveData = true);

// Prints a report body: lets the printer fit the widest of its lines to the paper, then writes
// the lines on it.
void PrintReportBody(Printer& printer, const std::function<void(ReportWriter&)>& write);
