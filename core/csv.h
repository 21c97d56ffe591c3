#pragma once

// Tables out of the program as CSV (RFC 4180, UTF-8): the writer, the conversion of a shown
// amount or count to a plain number, and the rows of the mortgage table and of the comparison.

#include <array>
#include <string>
#include <string_view>
#include <vector>

struct ComparisonState;
struct TableCalculation;

using CsvRow = std::vector<std::string>;
using CsvRows = std::vector<CsvRow>;

// One field as CSV: quoted (with inner quotes doubled) when it holds a comma, a quote, a carriage
// return or a line feed, or starts or ends with a blank; otherwise as it is.
std::string CsvField(std::string_view text);

// The rows as a CSV document: fields separated by commas, every record ended by CR LF.
// Texts are written byte for byte, so UTF-8 stays UTF-8.
std::string CsvFromRows(const CsvRows& rows);

// A shown amount, rate or count as a plain number: blanks, the currency symbol, the thousands
// separators, a leading "*" (additional payments applied) and a trailing "%" go; a missing
// integer part becomes 0 and a point without decimals goes. "$1,234.50" gives "1234.50",
// "$.00" gives "0.00", " 12 " gives "12", "-$5.00" and "$-5.00" give "-5.00". A text that is not a
// number ("Normal", "Total:") comes back without its outer blanks.
std::string PlainNumber(std::string_view shown, std::string_view currencySymbol);

// The mortgage table of a completed Mortgage Tables calculation, made from the texts its grid
// shows (calculation.table): a header row, one row per table row (payment number
// and year in the All view, the year in the Annual Totals view, then the five amounts), the
// "Total:" row, and one "Additional Payment" row (year, amount) for every listed additional
// payment. Amounts are plain numbers.
CsvRows TableCsvRows(const TableCalculation& calculation);

// The seven result boxes of a completed Mortgage Tables calculation as labelled rows (caption,
// plain value).
CsvRows TableResultCsvRows(const TableCalculation& calculation);

// The comparison: the eight cell texts of every compared row, in row order, as the comparison
// grid shows them. A header row, one row per compared row (row number, compounding
// initial and frequency code apart, the flag of applied additional payments as 0 or 1, amounts
// plain), then one "Additional Payment" row (compared row, year, amount) for every additional
// payment that the rows applied.
CsvRows ComparisonCsvRows(const ComparisonState& comparison, std::string_view currencySymbol);
