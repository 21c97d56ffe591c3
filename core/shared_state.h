#pragma once

// The one store through which the screens, the calculations, the reports and the charts
// exchange data. Exactly one instance exists for the life of the process: main() creates it and
// hands it by reference to whoever needs it.

#include "core/choices.h"
#include "core/currency.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A table with fixed inclusive bounds 0..MaxCol x 0..MaxRow, indexed (column, row). Any index
// outside the bounds throws ArithmeticError, so a calculation that would run past its table
// fails instead of writing elsewhere.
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

// Bounds of the tables.
inline constexpr int ScheduleRows = 2100; // payment rows: 52 a year for at most 40 years
inline constexpr int YearRows = 45;       // year rows of the annual totals, the extra payments, the chart

// The loan on the open calculation screen, as its entry fields last stored it.
struct LoanEntries
{
    Currency principal;
    Currency annualRate; // in percent: 10 means 10 %
    Currency years;      // amortization period in whole years
};

// Extra principal payments by year, as the Additional Payments screen leaves them.
struct AdditionalPayments
{
    // (1, y): the year number y of an offered year; (2, y): the amount added to the principal
    // part of the first payment of year y (0 = none). Years 1..45.
    Table<Currency, 2, YearRows> byYear;
    // The number of years with an amount above 0, counted when OK accepts them; 0 whenever the
    // amounts are emptied.
    int acceptedCount = 0;

    Currency amount(int year) const { return byYear(2, year); }
    Currency yearNumber(int year) const { return byYear(1, year); }
    // Every amount and year number back to 0, and the count with them.
    void clear()
    {
        byYear.clear();
        acceptedCount = 0;
    }
};

struct TableCalculation;

struct SharedState
{
    // The loan on the open calculation screen.
    LoanEntries loan;
    // The additional payments being edited, read by both calculations.
    AdditionalPayments additionalPayments;

    // The last calculation of the Mortgage Tables screen, for the Charts screen; empty while
    // that screen is closed.
    std::shared_ptr<const TableCalculation> lastTableCalculation;
    // Points 0..45 handed to the chart (index 0 unused).
    std::array<ChartPoint, YearRows + 1> ChartSeries{};
    std::string ChartTitle;
    // 0 when there is nothing to print or chart.
    int ResultCount = 0;
    // Rows of the grid on the open screen.
    int TableRowCount = 0;
    // Which calculation screen opened the Charts screen; none while no chart is asked for.
    std::optional<ChartSource> chartSource;

    // The days-in-year rate factor Personalize set; ApplyRateFactor copies its row into the three
    // fields below.
    RateFactor rateFactor = RateFactor::Days365;
    float DaysInYear = 0.0f;
    double TwoWeekPeriodsPerYear = 0.0;
    double OneWeekPeriodsPerYear = 0.0;

    // Personal settings, kept in Personal.Mtg.
    StoredCompounding defaultCompounding;
    int PrinterFontChoice = 0;
    std::string UserName;
    std::string CurrencySymbol;

    int LinesPerPage = 0;
    // The last answer to "Print in Color.", kept for the whole run; the Charts screen hands it
    // to the chart on every load.
    bool colourPrint = false;
    int AdditionalPaymentYears = 0;
};

// Table lifecycle of the two calculation screens. Opening empties the shared tables and puts the
// default loan 100000 / 10 / 25 in; leaving releases them.
void OpenMortgageTables(SharedState& state);
void LeaveMortgageTables(SharedState& state);
void OpenMortgageComparisons(SharedState& state);
void LeaveMortgageComparisons(SharedState& state);

// Empties the additional payments and sets their count to 0 with them.
void ClearAdditionalPayments(SharedState& state);

// Start of the process: the 365-day rate-factor row (LinesPerPage and the personal settings are
// the shell's business).
void InitialiseRateFactor(SharedState& state);

// The rate-factor row now applied (the one whose days are in DaysInYear); the 365-day row when
// none has been applied yet.
RateFactor AppliedRateFactor(const SharedState& state);

// The compounding a calculation screen preselects: defaultCompounding, Monthly when it names
// none.
Compounding DefaultCompounding(const SharedState& state);
