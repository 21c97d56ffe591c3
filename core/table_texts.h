#pragma once

// Every text the Mortgage Tables screen shows after a Calculate: the seven result boxes, the
// cells of the schedule grid (heading, payment or year rows, the totals row and the list of
// applied additional payments) and the list block of the table report. The screen only places
// these texts; RecordTableResults stores what the charts and the report read back.

#include <array>
#include <string>
#include <vector>

struct SharedState;
struct ScheduleResult;

inline constexpr int TableColumns = 6;
// The grid never shows fewer rows than this (heading row included).
inline constexpr int TableMinimumRows = 23;

using TableRowTexts = std::array<std::string, TableColumns>;

// Row 0 of the grid for a view (ViewAll or ViewAnnualTotals): the first column's heading
// depends on the view, the five amount headings do not.
TableRowTexts TableHeadingTexts(int tableView);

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
ResultBoxTexts MakeResultBoxTexts(const SharedState& state, const ScheduleResult& result);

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
    // What the Charts screen and the report count as calculated rows.
    int resultCount = 0;
};

// The grid and report texts of a completed calculation, in the view state.TableView names.
// Reads ScheduleTable, TableRowCount, PaymentsPerYear, YearsToFinalPayment, AdditionalPayments,
// AdditionalPaymentCount and CurrencySymbol. Throws ArithmeticError where the table index or a
// whole-number conversion is out of range; it changes nothing in `state`.
TableTexts MakeTableTexts(const SharedState& state, const ScheduleResult& result);

// Stores what a shown table leaves for the charts and the report: ResultCount, ChartTitle,
// ListedAdditionalCount and ReportText[1]. Never throws.
void RecordTableResults(SharedState& state, const TableTexts& texts);
