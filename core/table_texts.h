#pragma once

// Every text the Mortgage Tables screen shows after a Calculate: the seven result boxes, the
// cells of the schedule grid (heading, payment or year rows, the totals row and the list of
// applied additional payments) and the list block of the table report. The screen only places
// these texts.

#include "core/choices.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

struct ScheduleResult;
struct TableCalculation;

inline constexpr int TableColumns = 6;
// The grid never shows fewer rows than this (heading row included).
inline constexpr int TableMinimumRows = 23;

using TableRowTexts = std::array<std::string, TableColumns>;

// Row 0 of the grid for a view: the first column's heading depends on the view, the five amount
// headings do not.
TableRowTexts TableHeadingTexts(TableView view);

// The seven result boxes. An empty text means the box stays empty: a calculation that stops
// early shows only what it found before it stopped.
struct ResultBoxTexts
{
    std::string days;                // rates known
    std::string periodicRate;        // rates known
    std::string paymentsPerYear;     // payment known
    std::string payment;             // payment known
    std::string yearsToFinalPayment; // loop done
    std::string totalPaid;           // completed calculation only
    std::string interestSavings;     // completed calculation only
};

// The result-box texts for how far `result` got (its stage and outcome). A term-limit refusal
// shows nothing.
ResultBoxTexts MakeResultBoxTexts(const ScheduleResult& result, std::string_view currencySymbol);

struct TableTexts
{
    // Every grid row, row 0 the heading row; rows.size() is the number of rows the grid is
    // sized to. Cells without a text are empty strings.
    std::vector<TableRowTexts> rows;
    int totalsRow = 0;         // the "Total:" row (TableRowCount + 2)
    int listingHeadingRow = 0; // the "Additional " row, 0 when there is no list
    // Years whose additional payment this calculation applied, in year order.
    std::vector<int> appliedYears;
    // The list block of the table report (CR LF lines); empty when there is no list.
    std::string reportListing;
    // The number of applied payments the list shows (0 without a list).
    int listedAdditionalCount = 0;
    // What the Charts screen and the report count as calculated rows.
    int resultCount = 0;
};

// The grid and report texts of a completed calculation (its schedule, results and request: the
// view, the additional payments and their count), with `calculation.currencySymbol`. Throws
// ArithmeticError where the table index or a whole-number conversion is out of range.
TableTexts MakeTableTexts(const TableCalculation& calculation);

// The chart title a Mortgage Tables calculation leaves.
inline constexpr const char* BalanceChartTitle = "Mortgage balance at start of each Year";
