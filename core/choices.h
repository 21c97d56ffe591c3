#pragma once

// The choices a loan is described by, as values: how often interest is compounded, how often and
// how payments are made, how many days a year has (the rate factor), which table the Mortgage
// Tables screen shows and which screen a chart comes from. Each value's number is its position in
// its list (the order the screens show the items in), so a list row and its value map 1:1.
//
// Every choice has a shown text (what a list or an option shows, blanks included) and a stable
// word (what the command line and files use). Lists carry the value itself; the shown text is
// only for showing and printing.

#include <array>
#include <optional>
#include <string_view>

enum class Compounding {
    Monthly = 0,
    Bimonthly = 1,
    Quarterly = 2,
    Semiannual = 3,
    Annual = 4
};

enum class PaymentFrequency {
    Monthly = 0,
    Semimonthly = 1,
    TwoWeeks = 2,
    OneWeek = 3,
    BiweeklyAccelerated = 4,
    WeeklyAccelerated = 5
};

// Days in the year, which fixes how many two-week and one-week periods a year holds.
enum class RateFactor {
    Days365_25 = 0,
    Days365 = 1,
    Days364 = 2,
    Days363 = 3,
    Days362 = 4,
    Days361 = 5,
    Days360 = 6
};

enum class TableView {
    AnnualTotals = 0, // one row per year begun
    All = 1           // one row per payment
};

// Which calculation screen a chart shows the results of.
enum class ChartSource {
    MortgageTables = 0,
    MortgageComparisons = 1,
    MortgagePlanner = 2 // the planner stores its balance series (ChartSeries, ResultCount, ChartTitle) itself
};

// All values in list order.
const std::array<Compounding, 5>& AllCompoundings();
const std::array<PaymentFrequency, 6>& AllPaymentFrequencies();
const std::array<RateFactor, 7>& AllRateFactors();
const std::array<TableView, 2>& AllTableViews();
const std::array<ChartSource, 3>& AllChartSources();

// The shown text: the list text of the calculation screens ("      Monthly", " Biweekly(Acc)"),
// the rate factor's option caption ("365.25"), the view option's caption (" Annual Totals",
// " All "), the screen's caption ("Mortgage Tables").
std::string_view ShownText(Compounding value);
std::string_view ShownText(PaymentFrequency value);
std::string_view ShownText(RateFactor value);
std::string_view ShownText(TableView value);
std::string_view ShownText(ChartSource value);

// The stable word: "monthly", "bimonthly", "quarterly", "semiannual", "annual"; "monthly",
// "semimonthly", "biweekly", "weekly", "biweekly-acc", "weekly-acc"; "365.25", "365" ... "360";
// "annual", "all"; "tables", "comparisons", "planner".
std::string_view Word(Compounding value);
std::string_view Word(PaymentFrequency value);
std::string_view Word(RateFactor value);
std::string_view Word(TableView value);
std::string_view Word(ChartSource value);

// The value of a stable word (exact, case included); nullopt for any other text.
std::optional<Compounding> ParseCompounding(std::string_view word);
std::optional<PaymentFrequency> ParsePaymentFrequency(std::string_view word);
std::optional<RateFactor> ParseRateFactor(std::string_view word);
std::optional<TableView> ParseTableView(std::string_view word);
std::optional<ChartSource> ParseChartSource(std::string_view word);

// The value at a list position; nullopt outside the list.
std::optional<Compounding> CompoundingAt(int position);
std::optional<PaymentFrequency> PaymentFrequencyAt(int position);
std::optional<RateFactor> RateFactorAt(int position);

// The default compounding as the settings file keeps it: its list position. A file written by hand
// or by another program may hold a number that names no compounding; then none is chosen (the
// calculation screens preselect Monthly, Personalize marks no option), and the number is kept so
// that saving the settings without choosing writes back what was read.
class StoredCompounding
{
public:
    StoredCompounding() = default;
    StoredCompounding(Compounding value) : m_number(static_cast<int>(value)) {}
    static StoredCompounding fromStoredNumber(int number)
    {
        StoredCompounding stored;
        stored.m_number = number;
        return stored;
    }

    // The compounding chosen; nullopt when the stored number names none.
    std::optional<Compounding> value() const { return CompoundingAt(m_number); }
    // The number as the file holds it.
    int storedNumber() const { return m_number; }

    bool operator==(const StoredCompounding&) const = default;

private:
    int m_number = 0;
};

// A value's list position.
constexpr int PositionOf(Compounding value)
{
    return static_cast<int>(value);
}
constexpr int PositionOf(PaymentFrequency value)
{
    return static_cast<int>(value);
}
constexpr int PositionOf(RateFactor value)
{
    return static_cast<int>(value);
}
constexpr int PositionOf(TableView value)
{
    return static_cast<int>(value);
}
constexpr int PositionOf(ChartSource value)
{
    return static_cast<int>(value);
}
