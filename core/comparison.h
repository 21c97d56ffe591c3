#pragma once

// The Mortgage Comparisons screen's running state between Calculates, and the comparison row
// calculation that fills it. The screen only places the texts this produces.

#include "core/choices.h"
#include "core/currency.h"
#include "core/shared_state.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

// One comparison row as named entries.
struct ComparisonRequest
{
    Currency principal;
    Currency annualRate; // in percent
    Currency years;      // amortization period in whole years
    Compounding compounding = Compounding::Monthly;
    PaymentFrequency frequency = PaymentFrequency::Monthly;
    RateFactor rateFactor = RateFactor::Days365;
    AdditionalPayments additionalPayments;
};

// The comparison row calculation: everything of the screen's Calculate that needs no window.

enum class ComparisonOutcome {
    RowAdded,
    TermLimit, // "Wrong entry, 40 Years limit." titled "Mortgage Comparisons"; nothing added
    RowLimit,  // "12 row limit." titled "Mortgage Comparisons"; ResultCount back to RowsCompared
    Failed     // "Wrong entry, try again" titled "Help"; what was shown before stays
};

// One text for one cell of the lower (applied payments) grid, row 0 being its heading row.
struct GridCellText
{
    int row = 0;
    int col = 0;
    std::string text;
};

struct ComparisonRow
{
    ComparisonOutcome outcome = ComparisonOutcome::Failed;

    // The two rate boxes (days in year, periodic rate factor). Known once the rates are converted, which happens
    // before anything else can fail, so a failed row still shows them.
    bool ratesKnown = false;
    std::string daysText;
    std::string periodicRateText;

    // The rest is filled only for RowAdded.
    bool firstRow = false;            // the comparison grid was empty: the screen empties it first
    int row = 0;                      // the comparison grid row this one fills
    std::array<std::string, 8> cells; // that grid row, columns 0..7
    std::string reportLine;           // the row's line of the printed comparison, without line breaks
    int appliedCount = 0;             // additional payments applied in this row
    // When appliedCount > 0: the cells of this row's group in the lower grid, written after the
    // grid has been resized to LowerGridCols x LowerGridRows (see RaiseLowerGridSize).
    std::vector<GridCellText> lowerGridCells;
    // The interest of the stored payments summed unrounded: the row's chart point.
    double interestTotal = 0.0;
    // What printing and charting count afterwards: r for an added row, the rows compared for the
    // row limit, 0 otherwise.
    int resultCount = 0;
};

struct ComparisonState
{
    static constexpr int MaxRows = 12;
    static constexpr int Groups = 12;
    static constexpr int GroupLines = 41; // line 0 heading, lines 1..40 applied payments

    int RowsCompared = 0;
    int GroupIndex = 0;
    int GroupColumn = 0;
    int MaxAppliedCount = 0;
    int MaxGroupIndex = 0;
    int LowerGridCols = 5;
    int LowerGridRows = 9;
    std::array<int, 3> BlockLines{}; // groups 0..4, 5..9, 10..11
    std::array<std::array<std::string, GroupLines>, Groups> AppliedYearText{};
    std::array<std::array<std::string, GroupLines>, Groups> AppliedAmountText{};
    // The rows added so far, in order (RowsCompared of them).
    std::vector<ComparisonRow> rows;

    // The load's reset: no rows, no groups, empty texts.
    void reset() { *this = ComparisonState{}; }
};

// Runs one comparison row: checks the 40-year and 12-row limits, converts the rates, builds the
// schedule exactly as the Mortgage Tables calculation does (All view) and, for an added row,
// records the applied additional payments and the row itself in `comparison`. Never throws.
ComparisonRow CalculateComparisonRow(const ComparisonRequest& request, std::string_view currencySymbol,
                                     ComparisonState& comparison);

// What a row leaves for printing and charting: ResultCount, and for an added row its chart point
// and the comparison chart title.
void RecordComparisonRow(SharedState& state, const ComparisonRow& row);

// The report text of the rows compared so far: each row's line followed by two line breaks.
std::string ComparisonReportText(const ComparisonState& comparison);

// The lower grid is never smaller than 10 x 10; the raised size stays in the state.
void RaiseLowerGridSize(ComparisonState& comparison);

// The compounding initial: the first character of the shown text after its leading blanks
// ("   Semiannual" gives "S").
std::string CompoundInitial(Compounding compounding);

// A row line of the comparison report, as Calculate composes it, cut where its columns are: the
// start of fixed width (row label, term, retired year, payments a year), which no text outgrows,
// then the four texts that can be wider than their fields: principal, rate with "%", payment and
// total interest.
struct ComparisonReportLine
{
    std::string_view start;
    std::array<std::string_view, 4> amounts;
};

// The columns and widths of those four fields in a composed line whose texts all fit (the total
// interest keeps a blank before it).
inline constexpr std::array<std::array<int, 2>, 4> ComparisonAmountFields{{{33, 13}, {47, 7}, {55, 10}, {66, 12}}};

// Cuts a composed row line; false when `line` is not one (the caller then prints it as it stands).
bool SplitComparisonReportLine(std::string_view line, ComparisonReportLine& parts);
