/*
 * Maps each loan choice among its enum value, its list position, its shown text and its word.
 * Compounding, payment frequency and rate factor take their texts from their rows through RowOf.
 * Table view and chart source take theirs from two small local tables indexed by the enum's value.
 * Parse finds a value by comparing a word with Word of each value in turn, and At turns a list
 * position back into a value; both give nothing, rather than throwing, for input they do not know.
 */
#include "core/choices.h"

#include "core/rates.h"

namespace {

// The order of each array is the position order that At and the All functions expose.
constexpr std::array<Compounding, 5> Compoundings{Compounding::Monthly, Compounding::Bimonthly, Compounding::Quarterly,
                                                  Compounding::Semiannual, Compounding::Annual};
constexpr std::array<PaymentFrequency, 6> PaymentFrequencies{
    PaymentFrequency::Monthly, PaymentFrequency::Semimonthly,         PaymentFrequency::TwoWeeks,
    PaymentFrequency::OneWeek, PaymentFrequency::BiweeklyAccelerated, PaymentFrequency::WeeklyAccelerated};
constexpr std::array<RateFactor, 7> RateFactors{RateFactor::Days365_25, RateFactor::Days365, RateFactor::Days364,
                                                RateFactor::Days363,    RateFactor::Days362, RateFactor::Days361,
                                                RateFactor::Days360};
constexpr std::array<TableView, 2> TableViews{TableView::AnnualTotals, TableView::All};
constexpr std::array<ChartSource, 3> ChartSources{ChartSource::MortgageTables, ChartSource::MortgageComparisons,
                                                  ChartSource::MortgagePlanner};

// The two small tables of their own: shown text and word by position.
struct ChoiceTexts
{
    std::string_view shown;
    std::string_view word;
};
// TextsOf indexes these tables by the enum's underlying value, so the entries must follow the
// enum's order; at() throws std::out_of_range for a value past the end. The leading and trailing
// spaces belong to the shown text.
constexpr std::array<ChoiceTexts, 2> TableViewTexts{{{" Annual Totals", "annual"}, {" All ", "all"}}};
constexpr std::array<ChoiceTexts, 3> ChartSourceTexts{
    {{"Mortgage Tables", "tables"}, {"Mortgage Comparisons", "comparisons"}, {"Mortgage Planner", "planner"}}};

template <typename Value, std::size_t N>
std::optional<Value> At(const std::array<Value, N>& values, int position)
{
    // Negative or too-large positions give nothing; for example, 5 finds no entry among the five
    // compoundings.
    if (position < 0 || position >= static_cast<int>(N))
        return std::nullopt;
    return values[static_cast<std::size_t>(position)];
}

template <typename Value, std::size_t N>
std::optional<Value> Parse(const std::array<Value, N>& values, std::string_view word)
{
    // An exact, case-sensitive comparison against each value's Word, in array order; the first
    // match wins.
    for (const Value value : values)
        if (Word(value) == word)
            return value;
    return std::nullopt;
}

const ChoiceTexts& TextsOf(TableView value)
{
    return TableViewTexts.at(static_cast<std::size_t>(value));
}

const ChoiceTexts& TextsOf(ChartSource value)
{
    return ChartSourceTexts.at(static_cast<std::size_t>(value));
}

} // namespace

const std::array<Compounding, 5>& AllCompoundings()
{
    return Compoundings;
}

const std::array<PaymentFrequency, 6>& AllPaymentFrequencies()
{
    return PaymentFrequencies;
}

const std::array<RateFactor, 7>& AllRateFactors()
{
    return RateFactors;
}

const std::array<TableView, 2>& AllTableViews()
{
    return TableViews;
}

const std::array<ChartSource, 3>& AllChartSources()
{
    return ChartSources;
}

std::string_view ShownText(Compounding value)
{
    return RowOf(value).listText;
}

std::string_view ShownText(PaymentFrequency value)
{
    return RowOf(value).listText;
}

// A rate factor's caption serves as both its shown text and its word, so the word a file stores is
// the caption the list shows.
std::string_view ShownText(RateFactor value)
{
    return RowOf(value).caption;
}

std::string_view ShownText(TableView value)
{
    return TextsOf(value).shown;
}

std::string_view ShownText(ChartSource value)
{
    return TextsOf(value).shown;
}

std::string_view Word(Compounding value)
{
    return RowOf(value).word;
}

std::string_view Word(PaymentFrequency value)
{
    return RowOf(value).word;
}

std::string_view Word(RateFactor value)
{
    return RowOf(value).caption;
}

std::string_view Word(TableView value)
{
    return TextsOf(value).word;
}

std::string_view Word(ChartSource value)
{
    return TextsOf(value).word;
}

// Unknown words give nothing; callers such as ScenarioLoanOf dereference the result only after the
// words have been checked.
std::optional<Compounding> ParseCompounding(std::string_view word)
{
    return Parse(Compoundings, word);
}

std::optional<PaymentFrequency> ParsePaymentFrequency(std::string_view word)
{
    return Parse(PaymentFrequencies, word);
}

std::optional<RateFactor> ParseRateFactor(std::string_view word)
{
    return Parse(RateFactors, word);
}

std::optional<TableView> ParseTableView(std::string_view word)
{
    return Parse(TableViews, word);
}

std::optional<ChartSource> ParseChartSource(std::string_view word)
{
    return Parse(ChartSources, word);
}

// Used to go back from a stored list position to a value; a position out of range gives nothing.
std::optional<Compounding> CompoundingAt(int position)
{
    return At(Compoundings, position);
}

std::optional<PaymentFrequency> PaymentFrequencyAt(int position)
{
    return At(PaymentFrequencies, position);
}

std::optional<RateFactor> RateFactorAt(int position)
{
    return At(RateFactors, position);
}
