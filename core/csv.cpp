#include "core/csv.h"

#include "core/comparison.h"
#include "core/format.h"
#include "core/rates.h"
#include "core/schedule.h"
#include "core/shared_state.h"

#include <algorithm>

namespace {

constexpr std::string_view Blanks = " \t\r\n";

std::string_view Trim(std::string_view text)
{
    const auto first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(Blanks);
    return text.substr(first, last - first + 1);
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The amount as the grids show it, then plain.
std::string PlainAmount(Currency value)
{
    return PlainNumber(FormatMask(value, "####,,###.00"), "");
}

} // namespace

std::string CsvField(std::string_view text)
{
    const bool quote = text.find_first_of(",\"\r\n") != std::string_view::npos
                       || (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quote)
        return std::string(text);
    std::string field;
    field.reserve(text.size() + 2);
    field += '"';
    for (const char c : text) {
        if (c == '"')
            field += '"';
        field += c;
    }
    field += '"';
    return field;
}

std::string CsvFromRows(const CsvRows& rows)
{
    std::string csv;
    for (const CsvRow& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0)
                csv += ',';
            csv += CsvField(row[i]);
        }
        csv += "\r\n";
    }
    return csv;
}

std::string PlainNumber(std::string_view shown, std::string_view currencySymbol)
{
    const std::string_view text = Trim(shown);
    std::string_view rest = text;
    auto skipSymbol = [&] {
        if (!currencySymbol.empty() && rest.substr(0, currencySymbol.size()) == currencySymbol)
            rest = Trim(rest.substr(currencySymbol.size()));
    };
    if (!rest.empty() && rest.front() == '*')
        rest = Trim(rest.substr(1));
    skipSymbol();
    bool negative = false;
    if (!rest.empty() && rest.front() == '-') {
        negative = true;
        rest = Trim(rest.substr(1));
        skipSymbol();
    }
    if (!rest.empty() && rest.back() == '%')
        rest = Trim(rest.substr(0, rest.size() - 1));

    // What is left must be digits with thousands separators, then at most one point and digits.
    std::string whole;
    std::string decimals;
    bool point = false;
    bool anyDigit = false;
    for (const char c : rest) {
        if (IsDigit(c)) {
            (point ? decimals : whole) += c;
            anyDigit = true;
        } else if (c == ',' && !point) {
            continue;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return std::string(text);
        }
    }
    if (!anyDigit)
        return std::string(text);

    // Leading zeros of the integer part go, but one digit always stays.
    const auto nonZero = whole.find_first_not_of('0');
    whole = nonZero == std::string::npos ? "0" : whole.substr(nonZero);
    std::string plain = whole;
    if (!decimals.empty())
        plain += "." + decimals;
    const bool zero = plain.find_first_not_of("0.") == std::string::npos;
    if (negative && !zero)
        plain.insert(plain.begin(), '-');
    return plain;
}

std::vector<int> ListedAdditionalYears(const SharedState& state, const ScheduleResult& result)
{
    std::vector<int> years;
    if (state.AdditionalPaymentCount <= 0)
        return years;
    for (int y = 1; y <= YearRows; ++y)
        if (result.appliedYears[y] != 0 && state.AdditionalPayments(2, y) > Currency())
            years.push_back(y);
    return years;
}

CsvRows TableCsvRows(const SharedState& state, const ScheduleResult& result)
{
    const bool allPayments = state.TableView == ViewAll;
    CsvRows rows;
    CsvRow header;
    if (allPayments) {
        header = {"Payment No.", "Year"};
    } else {
        header = {"Year Number"};
    }
    for (const char* heading : {"Interest Payment", "Principal Payment", "Remaining Balance",
                                "Cumulative Interest", "Cumulative Principal"})
        header.emplace_back(heading);
    rows.push_back(std::move(header));

    const auto& table = state.ScheduleTable;
    const int last = std::clamp(state.TableRowCount, 0, ScheduleRows);
    const int perYear = std::max(state.PaymentsPerYear, 1);
    for (int i = 1; i <= last; ++i) {
        CsvRow row;
        row.push_back(PlainNumber(FormatMask(table(1, i), "####"), ""));
        if (allPayments)
            row.push_back(std::to_string((i - 1) / perYear + 1));
        for (int col = 2; col <= 6; ++col)
            row.push_back(PlainAmount(table(col, i)));
        rows.push_back(std::move(row));
    }

    // The totals row: the last row's balance and cumulative sums, under their columns.
    CsvRow totals{"Total:"};
    if (allPayments)
        totals.emplace_back();
    totals.emplace_back();
    totals.emplace_back();
    for (int col = 4; col <= 6; ++col)
        totals.push_back(PlainAmount(table(col, last)));
    rows.push_back(std::move(totals));

    for (const int y : ListedAdditionalYears(state, result))
        rows.push_back({"Additional Payment", PlainNumber(FormatMask(state.AdditionalPayments(1, y), "###"), ""),
                        PlainAmount(state.AdditionalPayments(2, y))});
    return rows;
}

CsvRows TableResultCsvRows(const SharedState& state, const ScheduleResult& result)
{
    return {
        {"Days in year", result.daysText},
        {"Interest rate factor", PeriodicRateText(result.periodicRate)},
        {"No. of payments each year", PlainNumber(FormatMask(state.PaymentsPerYear, "###"), "")},
        {"No. of years to final payment", PlainNumber(FormatMask(result.yearsToFinalPayment, "###.00"), "")},
        {"Principal+Interest payment", PlainNumber(FormatMask(result.payment, "###,,###.00"), "")},
        {"Total paid over life of mortgage", PlainNumber(FormatMask(result.totalPaid, "###,,###.00"), "")},
        {"Total interest savings", PlainNumber(FormatMask(result.interestSavings, "###,,###.00"), "")},
    };
}

CsvRows ComparisonCsvRows(const std::vector<std::array<std::string, 8>>& cells,
                          const ComparisonState& comparison, std::string_view currencySymbol)
{
    CsvRows rows;
    rows.push_back({"Row", "Compound", "Frequency", "Amortization Period", "Retired at end of Year",
                    "Additional Payments Applied", "Number Annual Payments", "Amount of Mortgage",
                    "Annual Interest Rate", "Principal + Interest Payment", "Total Interest Payments"});
    for (const auto& row : cells) {
        // Cell 0 reads "01 M 1m  ": the row number, the compounding initial, the frequency code.
        const std::string_view first = row[0];
        const auto blank = first.find(' ');
        const std::string_view number = first.substr(0, blank);
        const std::string_view codes = blank == std::string_view::npos ? std::string_view{} : Trim(first.substr(blank));
        const auto split = codes.find(' ');
        const std::string_view initial = codes.substr(0, split);
        const std::string_view code = split == std::string_view::npos ? std::string_view{} : Trim(codes.substr(split));
        const bool applied = Trim(row[2]).starts_with('*');
        rows.push_back({PlainNumber(number, ""), std::string(initial), std::string(code), PlainNumber(row[1], currencySymbol),
                        PlainNumber(row[2], currencySymbol), applied ? "1" : "0", PlainNumber(row[3], currencySymbol),
                        PlainNumber(row[4], currencySymbol), PlainNumber(row[5], currencySymbol),
                        PlainNumber(row[6], currencySymbol), PlainNumber(row[7], currencySymbol)});
    }

    // Each group of applied payments belongs to the row its heading line names.
    const int groups = std::min(comparison.GroupIndex, ComparisonState::Groups);
    for (int g = 0; g < groups; ++g) {
        const auto& years = comparison.AppliedYearText[static_cast<std::size_t>(g)];
        const auto& amounts = comparison.AppliedAmountText[static_cast<std::size_t>(g)];
        const std::string row = PlainNumber(years[0], "");
        for (int line = 1; line < ComparisonState::GroupLines && !years[static_cast<std::size_t>(line)].empty(); ++line)
            rows.push_back({"Additional Payment", row, PlainNumber(years[static_cast<std::size_t>(line)], ""),
                            PlainNumber(amounts[static_cast<std::size_t>(line)], "")});
    }
    return rows;
}
