/*
 * Turns the program's shown texts into CSV records and documents. CsvField and CsvFromRows write
 * records, and PlainNumber strips what only the screen needs from an amount, rate or count. The
 * three row builders read finished texts rather than recomputing anything. TableCsvRows and
 * TableResultCsvRows read a completed TableCalculation's grid and result boxes, and
 * ComparisonCsvRows reads ComparisonState's stored rows and applied-payment groups. Their CsvRows
 * are meant to be passed to CsvFromRows.
 */
#include "core/csv.h"

#include "core/comparison.h"
#include "core/format.h"
#include "core/mortgage_table.h"

#include <algorithm>

namespace {

// Tab, carriage return and line feed count as blanks as well as the space, so Trim also removes
// line ends.
constexpr std::string_view Blanks = " \t\r\n";

std::string_view Trim(std::string_view text)
{
    const auto first = text.find_first_not_of(Blanks);
    // An empty or all-blank text trims to an empty view; otherwise last is never before first.
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(Blanks);
    return text.substr(first, last - first + 1);
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::string CsvField(std::string_view text)
{
    // A leading or trailing blank also forces quotes so it survives as part of the field; for
    // example a"b is written as "a""b".
    const bool quote = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                       (!text.empty() && (text.front() == ' ' || text.back() == ' '));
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
        // Every record, the last included, ends with CR LF. No rows give an empty document, and an
        // empty row gives a bare CR LF.
        csv += "\r\n";
    }
    return csv;
}

std::string PlainNumber(std::string_view shown, std::string_view currencySymbol)
{
    const std::string_view text = Trim(shown);
    std::string_view rest = text;
    // The symbol is only looked for at the front of what is left, and an empty symbol removes
    // nothing.
    auto skipSymbol = [&] {
        if (!currencySymbol.empty() && rest.substr(0, currencySymbol.size()) == currencySymbol)
            rest = Trim(rest.substr(currencySymbol.size()));
    };
    // The order is star, symbol, minus, symbol again, with the percent sign checked last at the
    // end, so "*$-5.00" and "-$5.00" both reach "5.00" with negative set.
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
    // Commas are accepted anywhere before the point without checking their spacing ("1,,234" gives
    // "1234"). A second point or any other character returns the trimmed text unchanged.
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
    // A text with no digits, such as "$" or ".", is not a number and comes back trimmed.
    if (!anyDigit)
        return std::string(text);

    // Leading zeros of the integer part go, but one digit always stays.
    const auto nonZero = whole.find_first_not_of('0');
    // An empty or all-zero integer part becomes "0": "$.00" gives "0" and "00", hence "0.00", and
    // "007" gives "7".
    whole = nonZero == std::string::npos ? "0" : whole.substr(nonZero);
    std::string plain = whole;
    if (!decimals.empty())
        plain += "." + decimals;
    // A zero value drops its sign, so "-0.00" gives "0.00".
    const bool zero = plain.find_first_not_of("0.") == std::string::npos;
    if (negative && !zero)
        plain.insert(plain.begin(), '-');
    return plain;
}

CsvRows TableCsvRows(const TableCalculation& calculation)
{
    // The grid's own texts, made plain: what the CSV holds is what the screen shows.
    const TableTexts& texts = calculation.table;
    // The All view writes two leading fields, payment number and year, where the Annual Totals
    // view writes one.
    const bool allPayments = calculation.request.view == TableView::All;
    const std::string& symbol = calculation.currencySymbol;
    CsvRows rows;

    CsvRow header;
    if (allPayments)
        header = {"Payment No.", "Year"};
    else
        header = {"Year Number"};
    const TableRowTexts headings = TableHeadingTexts(calculation.request.view);
    // Heading column 0 is skipped because the header's leading fields above replace it.
    for (std::size_t col = 1; col < headings.size(); ++col)
        header.push_back(headings[col]);
    rows.push_back(std::move(header));

    // Column 0 holds the number (five characters), and in the All view the year after it.
    auto rowOf = [&](const TableRowTexts& cells, std::string first) {
        CsvRow row{std::move(first)};
        if (allPayments)
            row.emplace_back();
        for (std::size_t col = 1; col < cells.size(); ++col)
            row.push_back(PlainNumber(cells[col], symbol));
        return row;
    };
    // Only grid rows 1 up to totalsRow - 2 are written as table rows; row 0 and row totalsRow - 1
    // are not.
    for (int i = 1; i < texts.totalsRow - 1; ++i) {
        const TableRowTexts& cells = texts.rows[static_cast<std::size_t>(i)];
        const std::string_view first = cells[0];
        // The first five characters hold the number and the rest holds the year. A shorter cell
        // gives an empty year, which PlainNumber returns as "".
        const std::size_t split = std::min<std::size_t>(5, first.size());
        CsvRow row = rowOf(cells, PlainNumber(first.substr(0, split), ""));
        if (allPayments)
            row[1] = PlainNumber(first.substr(split), "");
        rows.push_back(std::move(row));
    }
    rows.push_back(rowOf(texts.rows[static_cast<std::size_t>(texts.totalsRow)], "Total:"));

    if (texts.listingHeadingRow > 0) {
        // The listed payments start two rows below their heading row, one row per entry of
        // appliedYears, with the year in column 0 and the amount in column 2.
        int r = texts.listingHeadingRow + 2;
        for (std::size_t j = 0; j < texts.appliedYears.size(); ++j, ++r) {
            const TableRowTexts& cells = texts.rows[static_cast<std::size_t>(r)];
            rows.push_back({"Additional Payment", PlainNumber(cells[0], ""), PlainNumber(cells[2], symbol)});
        }
    }
    return rows;
}

CsvRows TableResultCsvRows(const TableCalculation& calculation)
{
    const ResultBoxTexts& boxes = calculation.boxes;
    const std::string& symbol = calculation.currencySymbol;
    return {
        {"Days in year", PlainNumber(boxes.days, symbol)},
        {"Interest rate factor", PlainNumber(boxes.periodicRate, symbol)},
        {"No. of payments each year", PlainNumber(boxes.paymentsPerYear, symbol)},
        {"No. of years to final payment", PlainNumber(boxes.yearsToFinalPayment, symbol)},
        {"Principal+Interest payment", PlainNumber(boxes.payment, symbol)},
        {"Total paid over life of mortgage", PlainNumber(boxes.totalPaid, symbol)},
        {"Total interest savings", PlainNumber(boxes.interestSavings, symbol)},
    };
}

CsvRows ComparisonCsvRows(const ComparisonState& comparison, std::string_view currencySymbol)
{
    CsvRows rows;
    rows.push_back({"Row", "Compound", "Frequency", "Amortization Period", "Retired at end of Year",
                    "Additional Payments Applied", "Number Annual Payments", "Amount of Mortgage",
                    "Annual Interest Rate", "Principal + Interest Payment", "Total Interest Payments"});
    for (const ComparisonRow& compared : comparison.rows) {
        const auto& row = compared.cells;
        // Cell 0 reads "01 M 1m  ": the row number, the compounding initial, the frequency code.
        const std::string_view first = row[0];
        // For "01 M 1m  " the number is "01" (written as "1"), codes is "M 1m", the initial is "M"
        // and the code is "1m". A cell without a blank gives an empty initial and code.
        const auto blank = first.find(' ');
        const std::string_view number = first.substr(0, blank);
        const std::string_view codes = blank == std::string_view::npos ? std::string_view{} : Trim(first.substr(blank));
        const auto split = codes.find(' ');
        const std::string_view initial = codes.substr(0, split);
        const std::string_view code = split == std::string_view::npos ? std::string_view{} : Trim(codes.substr(split));
        // The star is the one ComposeRowTexts puts before the retired year. PlainNumber drops it
        // from the year field, so it is kept here as the 0/1 flag.
        const bool applied = Trim(row[2]).starts_with('*');
        rows.push_back({PlainNumber(number, ""), std::string(initial), std::string(code),
                        PlainNumber(row[1], currencySymbol), PlainNumber(row[2], currencySymbol), applied ? "1" : "0",
                        PlainNumber(row[3], currencySymbol), PlainNumber(row[4], currencySymbol),
                        PlainNumber(row[5], currencySymbol), PlainNumber(row[6], currencySymbol),
                        PlainNumber(row[7], currencySymbol)});
    }

    // Each group of applied payments belongs to the row its heading line names.
    const int groups = std::min(comparison.GroupIndex, ComparisonState::Groups);
    for (int g = 0; g < groups; ++g) {
        const auto& years = comparison.AppliedYearText[static_cast<std::size_t>(g)];
        const auto& amounts = comparison.AppliedAmountText[static_cast<std::size_t>(g)];
        const std::string row = PlainNumber(years[0], "");
        // The lines are read until the first empty year text or the last stored line.
        for (int line = 1; line < ComparisonState::GroupLines && !years[static_cast<std::size_t>(line)].empty(); ++line)
            rows.push_back({"Additional Payment", row, PlainNumber(years[static_cast<std::size_t>(line)], ""),
                            PlainNumber(amounts[static_cast<std::size_t>(line)], "")});
    }
    return rows;
}
