#pragma once

// The one store through which the screens, the calculations, the reports and the charts
// exchange data. Exactly one instance exists for the life of the process: main() creates it and
// hands it by reference to whoever needs it.

#include "core/currency.h"

#include <array>
#include <string>
#include <vector>

// A table with fixed inclusive bounds 0..MaxCol x 0..MaxRow, indexed column first: (column, row).
// Any index outside the bounds throws ArithmeticError.
template <typename T, int MaxCol, int MaxRow>
class Table
{
public:
    static constexpr int maxCol = MaxCol;
    static constexpr int maxRow = MaxRow;

    Table() : m_cells(static_cast<std::size_t>((MaxCol + 1) * (MaxRow + 1))) {}

    T& operator()(int col, int row) { return m_cells[index(col, row)]; }
    const T& operator()(int col, int row) const { return m_cells[index(col, row)]; }
    // Columns 0..MaxCol of one row, contiguous: one bounds check for a whole row.
    T* row(int r) { return &m_cells[index(0, r)]; }

    // Back to all zeros / empty texts (creating or releasing the table).
    void clear() { m_cells.assign(m_cells.size(), T{}); }

private:
    static std::size_t index(int col, int row)
    {
        if (col < 0 || col > MaxCol || row < 0 || row > MaxRow)
            throw ArithmeticError("table index out of range");
        return static_cast<std::size_t>(row) * (MaxCol + 1) + static_cast<std::size_t>(col);
    }

    std::vector<T> m_cells;
};

// One point handed to the chart: label (empty, a whole number or a text) and value.
struct ChartPoint
{
    std::string label;
    double value = 0.0;
};

// Bounds of the shared tables.
inline constexpr int ScheduleRows = 2100; // ScheduleTable 0..6 x 0..2100
inline constexpr int YearRows = 45;       // AnnualTable, AdditionalPayments, ChartSeries: 0..45

// Which view the Mortgage Tables screen shows (TableView).
inline constexpr int ViewNone = 0;
inline constexpr int ViewAnnualTotals = 1;
inline constexpr int ViewAll = 2;

// Which screen opened the Charts screen (ChartSource).
inline constexpr int ChartSourceNone = 0;
inline constexpr int ChartSourceComparisons = 1;
inline constexpr int ChartSourceTables = 4;
// The Mortgage Planner has stored its balance series (ChartSeries, ResultCount, ChartTitle) itself.
inline constexpr int ChartSourcePlan = 5;

struct SharedState
{
    // The loan on the open calculation screen: 1 principal, 2 annual rate in percent,
    // 3 amortization period in whole years.
    std::array<Currency, 6> LoanInputs{};
    // Amortization table of the last calculation: columns 1 row number, 2 interest,
    // 3 principal, 4 balance, 5 cumulative interest, 6 cumulative principal.
    Table<Currency, 6, ScheduleRows> ScheduleTable;
    // Per-year totals of the last Mortgage Tables calculation, same columns.
    Table<Currency, 6, YearRows> AnnualTable;
    // (1, y) year number y, (2, y) extra principal paid with the first payment of year y.
    Table<Currency, 2, YearRows> AdditionalPayments;
    // Points 0..45 handed to the chart (index 0 unused).
    std::array<ChartPoint, YearRows + 1> ChartSeries{};
    // Element 1: the text block the last calculation leaves for its report (CR LF lines).
    std::array<std::string, 4> ReportText{};

    int PaymentsPerYear = 0;
    float YearsToFinalPayment = 0.0f;
    int TableRowCount = 0;
    int ResultCount = 0;
    int ListedAdditionalCount = 0;
    std::string ChartTitle;

    int RateFactorIndex = 0;
    float DaysInYear = 0.0f;
    double TwoWeekPeriodsPerYear = 0.0;
    double OneWeekPeriodsPerYear = 0.0;

    // Personal settings, kept in Personal.Mtg.
    int DefaultCompoundIndex = 0;
    int PrinterFontChoice = 0;
    std::string UserName;
    std::string CurrencySymbol;

    int LinesPerPage = 0;
    int TableView = ViewNone;
    int ChartSource = ChartSourceNone;
    // The last answer to "Print in Color." (1 Yes, 0 No), kept for the whole run; the Charts
    // screen hands it to the chart on every load.
    int ColourPrint = 0;
    int InputChanged = 0;
    int HelpShown = 0;
    int AdditionalPaymentYears = 0;
    int AdditionalPaymentCount = 0;
};

// Table lifecycle of the two calculation screens. Opening creates the tables empty (and sets the
// screen's counters and the default loan 100000 / 10 / 25); leaving releases them.
void OpenMortgageTables(SharedState& state);
void LeaveMortgageTables(SharedState& state);
void OpenMortgageComparisons(SharedState& state);
void LeaveMortgageComparisons(SharedState& state);

// Empties AdditionalPayments and sets AdditionalPaymentCount to 0 with it.
void ClearAdditionalPayments(SharedState& state);

// Start of the process: the 365-day rate-factor row (LinesPerPage and the personal settings are
// the shell's business).
void InitialiseRateFactor(SharedState& state);
