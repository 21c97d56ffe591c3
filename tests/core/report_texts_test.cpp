// The report bodies composed in fixed pitch, and the plain-text writer's placement rules.
#include "core/comparison.h"
#include "core/format.h"
#include "core/mortgage_table.h"
#include "core/plain_text_report.h"
#include "core/report_texts.h"
#include "core/schedule.h"
#include "core/shared_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

constexpr PaymentFrequency Monthly = PaymentFrequency::Monthly;
constexpr PaymentFrequency OneWeek = PaymentFrequency::OneWeek;
constexpr TableView ViewAll = TableView::All;
constexpr TableView ViewAnnualTotals = TableView::AnnualTotals;
// Rule is a blank followed by 75 underscores. The headings are compared word by word, because wide
// amounts widen their columns.
const std::string Rule = " " + std::string(75, '_');
const std::string Heading1 = "  Payment    Interest   Principal     Remaining    Cumulative     Cumulative";
const std::string Heading2Annual = "   Year       Payment     Payment       Balance      Interest      Principal";
const std::string Heading2All = " No. Year     Payment     Payment       Balance      Interest      Principal";

// One placement case: a label for failure messages, the calls that print, and the single page
// those calls must produce.
struct PlacementCase
{
    const char* name;
    std::function<void(PlainTextReport&)> write;
    Lines lines;
};

TEST(PlainTextReport, PlacesItemsSoThatALineNeverBreaks)
{
    // Columns start at 1, and a field fills its width ending at column + width - 1. For example,
    // "12" at column 3 in width 5 occupies columns 3 to 7, giving five blanks and then 12.
    const std::vector<PlacementCase> cases = {
        {"a field is right-aligned in its width",
         [](PlainTextReport& r) {
             r.printField(3, "12", 5);
             r.endLine();
         },
         {"     12"}},
        {"a field's own leading blanks are part of it",
         [](PlainTextReport& r) {
             r.printField(1, "  7", 3);
             r.printField(4, "  8", 3);
             r.endLine();
         },
         {"  7  8"}},
        {"a wider field is printed whole from its column",
         [](PlainTextReport& r) {
             r.printField(2, "123456", 4);
             r.printField(10, "x", 1);
             r.endLine();
         },
         {" 123456  x"}},
        {"a field wider than its gap is followed by one blank",
         [](PlainTextReport& r) {
             // "214,059.95" is 10 wide in a field of 8, so it runs through column 10. The field at
             // column 10 then starts after one blank instead of overwriting.
             r.printField(1, "214,059.95", 8);
             r.printField(10, "98,551,372.05", 12);
             r.endLine();
         },
         {"214,059.95 98,551,372.05"}},
        {"a field that fits exactly behind text keeps one blank",
         [](PlainTextReport& r) {
             // A 10-wide amount that exactly fills its field would touch the "1" before it, so one
             // blank is inserted.
             r.printField(1, "  1", 3);
             r.printField(4, "100,000.00", 10);
             r.endLine();
         },
         {"  1 100,000.00"}},
        {"a column already passed follows after one blank",
         [](PlainTextReport& r) {
             r.printAtColumn(1);
             r.printText("abcdef");
             r.printAtColumn(4);
             r.printText("g");
             r.endLine();
         },
         {"abcdef g"}},
        {"after a trailing blank no second blank is added",
         [](PlainTextReport& r) {
             r.printAtColumn(1);
             r.printText("abc ");
             r.printAtColumn(2);
             r.printText("d");
             r.endLine();
         },
         {"abc d"}},
        {"the column right after the text stays on the line",
         [](PlainTextReport& r) {
             r.printAtColumn(1);
             r.printText("abc");
             r.printAtColumn(4);
             r.printText("d");
             r.endLine();
         },
         {"abcd"}},
        {"a text printed on continues right after the field",
         [](PlainTextReport& r) {
             r.printField(2, "10.00", 8);
             r.printText("%");
             r.endLine();
         },
         {"    10.00%"}},
        {"a blank field pads like a fixed-pitch printer",
         [](PlainTextReport& r) {
             // An empty field of width 2 at column 3 still pads the line to 4 blanks.
             r.printField(3, "", 2);
             r.endLine();
         },
         {"    "}},
        {"a currency sign of several bytes is one column",
         [](PlainTextReport& r) {
             // The euro sign takes three bytes in UTF-8 but counts as one column, so "€1.00" is 5
             // columns and gets one pad blank in width 6.
             r.printField(1, "\u20AC1.00", 6);
             r.printField(7, "x", 2);
             r.endLine();
         },
         {" \u20AC1.00 x"}},
        {"line breaks inside a text",
         [](PlainTextReport& r) {
             r.printAtColumn(2);
             // "\r\n" and "\n" each end a line, so the doubled break leaves an empty line.
             r.printText("a\r\n\r\nb\nc");
             r.endLine();
         },
         {" a", "", "b", "c"}},
    };
    for (const PlacementCase& c : cases) {
        PlainTextReport report;
        c.write(report);
        // ASSERT stops the case before pages()[0] is read when the page count is wrong.
        ASSERT_EQ(report.pages().size(), 1u) << c.name;
        EXPECT_EQ(report.pages()[0], c.lines) << c.name;
    }
}

TEST(PlainTextReport, KeepsPagesAndJoinsThemWithFormFeeds)
{
    PlainTextReport report;
    EXPECT_EQ(report.page(), 1);
    report.printText("one");
    report.newPage();
    EXPECT_EQ(report.page(), 2);
    report.printAtColumn(3);
    report.printText("two");
    report.endLine();
    report.newPage(); // the closing page change leaves an empty page
    EXPECT_EQ(report.pages(), (std::vector<Lines>{{"one"}, {"  two"}, {}}));
    // Pages are joined by "\n\f\n" and lines by "\n". The closing empty page adds nothing to the
    // text, and the widest line is "  two" at 5 columns.
    EXPECT_EQ(report.text(), "one\n\f\n  two");
    EXPECT_EQ(report.widestLine(), 5);
}

// A Mortgage Tables calculation as its Calculate makes it.
TableCalculation CalculatedTable(TableView view, std::int64_t principal, double rate, int years,
                                 PaymentFrequency frequency)
{
    // Fills a table request as the Mortgage Tables screen does, with the rate converted to
    // Currency from a double.
    TableRequest request;
    request.view = view;
    request.principal = Currency::fromWhole(principal);
    request.annualRate = Currency::fromDouble(rate);
    request.years = Currency::fromWhole(years);
    request.frequency = frequency;
    return CalculateMortgageTable(request, "$");
}

// Blank-separated words of a line.
Lines Words(const std::string& line)
{
    Lines words;
    std::size_t at = 0;
    // Splits only on spaces, so a run of blanks counts as one separator and leading or trailing
    // blanks give no empty words.
    while ((at = line.find_first_not_of(' ', at)) != std::string::npos) {
        const std::size_t end = line.find(' ', at);
        words.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? line.size() : end;
    }
    return words;
}

struct LargeLoanCase
{
    const char* name;
    TableView view;
    int linesPerPage;
};

TEST(WriteMortgageTableReport, TensOfMillionsKeepOneLineARowAndEveryPageItsFooterAndHeading)
{
    // 98,765,432 at 19.75 % over 40 years, paid weekly: every amount is wider than its field.
    const std::vector<LargeLoanCase> cases = {
        {"Annual Totals, Courier's 56 lines", ViewAnnualTotals, 56},
        {"Annual Totals, short pages", ViewAnnualTotals, 30},
        {"every payment, 59 lines", ViewAll, 59},
    };
    // An amount: an optional "$", digits and commas, then exactly two decimals. ".00" with no
    // whole digits also matches.
    const std::regex number(R"(^\$?[0-9,]*\.[0-9]{2}$)");
    for (const LargeLoanCase& c : cases) {
        const TableCalculation loan = CalculatedTable(c.view, 98765432, 19.75, 40, OneWeek);
        const int rows = loan.result.lastRow;
        ASSERT_GT(rows, 0) << c.name;
        PlainTextReport report;
        WriteMortgageTableReport(loan, c.linesPerPage, report);
        // The closing newPage leaves an empty last page, so the loop skips it, and the last
        // printed page is the one where p + 2 equals the page count.
        report.newPage(); // as the print job ends

        const auto& pages = report.pages();
        // The table heading of page 1, its columns widened with the amounts under them.
        const Lines& first = pages.at(0);
        // The table heading is found on page 1 by its "Cumulative" line. That line, the two after
        // it, and a blank line on each side form the block every later page must start with.
        const auto top = std::find_if(first.begin(), first.end(),
                                      [](const std::string& l) { return l.find("Cumulative") != std::string::npos; });
        ASSERT_LE(top + 3, first.end()) << c.name;
        const Lines tableHeading = {"", *top, *(top + 1), *(top + 2), ""};
        EXPECT_EQ(Words(*top), Words(Heading1)) << c.name;
        EXPECT_EQ(Words(*(top + 1)), Words(c.view == ViewAll ? Heading2All : Heading2Annual)) << c.name;
        int rowLines = 0;
        for (std::size_t p = 0; p + 1 < pages.size(); ++p) {
            const Lines& page = pages[p];
            const bool last = p + 2 == pages.size();
            if (p > 0) {
                ASSERT_GE(page.size(), 5u) << c.name << " page " << p + 1;
                EXPECT_EQ(Lines(page.begin(), page.begin() + 5), tableHeading)
                    << c.name << ": page " << p + 1 << " starts with the repeated heading";
            }
            if (!last) {
                ASSERT_GE(page.size(), 3u);
                // Every page except the last ends with 39 blanks and "Page n".
                EXPECT_EQ(page.back(), std::string(39, ' ') + "Page " + std::to_string(p + 1))
                    << c.name << ": page " << p + 1 << " ends with its number";
                // Page 1 holds exactly linesPerPage lines, and each later full page holds one
                // more.
                EXPECT_EQ(static_cast<int>(page.size()), p == 0 ? c.linesPerPage : c.linesPerPage + 1)
                    << c.name << ": page " << p + 1 << " holds what the counter counted";
            } else {
                EXPECT_EQ(page.back().find("Page"), std::string::npos) << c.name << ": no number on the last page";
            }
            // Every table row is one line of a row number and five amounts, blanks between them.
            for (const std::string& line : page) {
                const Lines words = Words(line);
                // Skips lines that cannot be table rows: fewer than 6 words, a last word that is
                // not an amount, or the totals line. Lines containing "$" are the results line.
                if (words.size() < 6 || !std::regex_match(words.back(), number) || words[0] == "Total:")
                    continue;
                if (line.find('$') != std::string::npos)
                    continue; // the results line
                ++rowLines;
                // The All view adds a payment number before the year, so a row has 7 words instead
                // of 6.
                EXPECT_EQ(words.size(), c.view == ViewAll ? 7u : 6u) << c.name << ": " << line;
                for (std::size_t w = words.size() - 5; w < words.size(); ++w)
                    EXPECT_TRUE(std::regex_match(words[w], number)) << c.name << ": " << line;
            }
        }
        // Each schedule row is counted once as a single line, so no row has broken across two
        // lines.
        EXPECT_EQ(rowLines, rows) << c.name;
    }
}

TEST(WriteMortgageTableReport, OrdinaryAmountsKeepTheirColumns)
{
    const TableCalculation loan = CalculatedTable(ViewAnnualTotals, 100000, 10.0, 25, Monthly);
    PlainTextReport report;
    WriteMortgageTableReport(loan, 59, report);
    const Lines& page = report.pages().at(0);
    ASSERT_GT(page.size(), 24u);
    EXPECT_EQ(page[1], "                                Mortgage Table");
    EXPECT_EQ(page[8], " $100,000.00    10.00%        25                Monthly              Monthly");
    // Monthly payments show "Normal" where other frequencies show the days in the year.
    EXPECT_EQ(page[15], " Normal 0.00833333  12.00      25.00      $908.70    $272,610.54        $.00");
    // Year 25's principal (10,336.48) widens the principal column, and the columns after it, by one.
    EXPECT_EQ(page[23], "     1       9,957.37       947.03     99,052.97      9,957.37         947.03");
    EXPECT_EQ(report.widestLine(), 77);
}

struct ComparisonCase
{
    const char* name;
    std::int64_t principal;
    PaymentFrequency frequency;
    std::vector<std::pair<int, int>> extras; // year, amount
};

TEST(WriteComparisonReport, AmountsNeverTouch)
{
    const std::vector<ComparisonCase> rows = {
        {"87,654,321 weekly", 87654321, OneWeek, {}},
        {"ordinary monthly", 100000, Monthly, {}},
        {"a million a year applied", 87654321, OneWeek, {{1, 1000000}, {2, 100000}}},
        {"small payments applied", 100000, Monthly, {{1, 10000}}},
    };
    // The comparison state collects rows across calls, and each call must report RowAdded.
    ComparisonState comparison;
    for (const ComparisonCase& row : rows) {
        ComparisonRequest request;
        for (const auto& [year, amount] : row.extras) {
            // In the additional payments, row 1 of byYear holds the year and row 2 holds the
            // amount. acceptedCount is the number of pairs.
            request.additionalPayments.byYear(1, year) = Currency::fromWhole(year);
            request.additionalPayments.byYear(2, year) = Currency::fromWhole(amount);
        }
        request.additionalPayments.acceptedCount = static_cast<int>(row.extras.size());
        request.principal = Currency::fromWhole(row.principal);
        request.annualRate = Currency::fromDouble(10.0);
        request.years = Currency::fromWhole(25);
        request.frequency = row.frequency;
        const ComparisonRow result = CalculateComparisonRow(request, "$", comparison);
        ASSERT_EQ(result.outcome, ComparisonOutcome::RowAdded) << row.name;
    }
    PlainTextReport report;
    WriteComparisonReport(comparison, 59, report);
    const Lines& page = report.pages().at(0);

    // A row: label (3 words), term, retired, payments a year, then four amounts.
    const std::regex amount(R"(^\$?[0-9,]*\.[0-9]{2}%?$)");
    int rowLines = 0;
    for (const std::string& line : page) {
        // A comparison row starts with a blank, two digits, a blank and a capital letter.
        if (!std::regex_search(line, std::regex(R"(^ \d\d [A-Z] )")))
            continue;
        ++rowLines;
        const Lines words = Words(line);
        // Ten words per row: words 6 to 9 are the four amounts, which may end in "%".
        ASSERT_EQ(words.size(), 10u) << line;
        for (std::size_t w = 6; w < words.size(); ++w)
            EXPECT_TRUE(std::regex_match(words[w], amount)) << "'" << words[w] << "' in " << line;
    }
    EXPECT_EQ(rowLines, 4);

    // The applied payments: each year and amount apart from its neighbours.
    const std::regex group(R"(^\d+$)");
    bool sawMillion = false;
    for (const std::string& line : page) {
        // The applied payments line contains 1,000,000.00 but not "Row", and its words alternate
        // between a year and an amount.
        if (line.find("Row") != std::string::npos || line.find("1,000,000.00") == std::string::npos)
            continue;
        sawMillion = true;
        const Lines words = Words(line);
        ASSERT_EQ(words.size() % 2, 0u) << line;
        for (std::size_t w = 0; w < words.size(); w += 2) {
            EXPECT_TRUE(std::regex_match(words[w], group)) << line;
            EXPECT_TRUE(std::regex_match(words[w + 1], amount)) << line;
        }
    }
    EXPECT_TRUE(sawMillion);
}

} // namespace
