#pragma once

// The bodies of the two printed reports, written against ReportWriter: everything from the empty
// line before the title to the end of the last line. The start of a print job (the checks, the
// question, the font) and its end (the closing page change, handing the job over) belong to
// whoever drives the writer.

#include <string>
#include <string_view>

class ReportWriter;
struct ComparisonState;
struct TableCalculation;

// The mortgage table report: title, loan and results blocks, the table in the view last
// calculated with a "Page n" footer and the repeated table heading at every page change (counted
// against `linesPerPage`, at least 1), the totals line and the additional-payments list.
void WriteMortgageTableReport(const TableCalculation& calculation, int linesPerPage, ReportWriter& out);

// The comparison report: title, column heading, the rows as Calculate composed them and the
// additional payments each row applied, five rows across the page.
void WriteComparisonReport(const ComparisonState& comparison, int linesPerPage, ReportWriter& out);

// Two empty lines, "Page" and the page number at column 40, then a new page.
void WritePageFooter(ReportWriter& out);

// `text` at `column`, then the end of the line.
void WriteLineAt(ReportWriter& out, int column, std::string_view text);

// A horizontal rule: `length` underscores at column 2.
void WriteRule(ReportWriter& out, int length);

// A heading line laid out in fixed pitch from `column`, written word by word, each word at the
// column it has in fixed pitch, then the end of the line: the same characters in a fixed-pitch
// face, and headings that stay over their columns in a proportional one.
void WriteHeadingLine(ReportWriter& out, int column, std::string_view text);

// A text laid out in fixed pitch from `column` (blanks included), written so that each run of
// characters between blanks is a right-aligned field ending where it ends in fixed pitch: the
// same characters in a fixed-pitch face, and numbers that line up in a proportional one.
void WriteFixedPitchRuns(ReportWriter& out, int column, std::string_view text);
