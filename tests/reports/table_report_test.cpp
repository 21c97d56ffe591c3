// The printed mortgage table, line for line, against the text recorder.
#include "report_fixtures.h"

#include "core/chart_series.h"
#include "platform/message_boxes.h"
#include "reports/reports.h"
#include "test_support/scripted_message_boxes.h"
#include "test_support/text_recorder_printer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace report_fixtures;
using Lines = std::vector<std::string>;

// A blank then 75 underscores. Lines are compared whole, so a report whose columns widen adds one
// more underscore to it.
const std::string Rule = " " + std::string(75, '_');
const std::string Heading1 = "  Payment    Interest   Principal     Remaining    Cumulative     Cumulative";
const std::string Heading2All = " No. Year     Payment     Payment       Balance      Interest      Principal";
const std::string Heading2Annual = "   Year       Payment     Payment       Balance      Interest      Principal";

// The 23 lines that open page 1 for the default $100,000, 10%, 25-year monthly loan: the title,
// the loan block, the results block with the given results line, and the table heading with the
// given second heading line. Tests edit copies of it when columns widen.
Lines FirstPageHeading(const std::string& resultsLine, const std::string& heading2)
{
    return {
        "",
        "                                Mortgage Table",
        Rule,
        "",
        " Principal      Annual        Amortization   Interest           Frequency",
        " amount of      interest      period in      compounding        and type of",
        " mortage.       rate(%).      years.         periods in year.   each payment",
        "",
        " $100,000.00    10.00%        25                Monthly              Monthly",
        Rule,
        "",
        " Days   Interest    No. of     No. years  Principal   Total paid    Total of",
        " in     rate        payments   to final   + Interest  over life     interest",
        " year   factor      each year  payment    payment     of mortgage   savings",
        "",
        resultsLine,
        Rule,
        "",
        "",
        Heading1,
        heading2,
        Rule,
        "",
    };
}

// Results for that loan: 12 payments a year for 25 years at $908.70, with $272,610.54 paid over
// its life, and $.00 savings because there are no extras.
const std::string DefaultResults = " Normal 0.00833333  12.00      25.00      $908.70    $272,610.54        $.00";

// Prints the loan's own calculation and returns the full transcript, page and end marks included.
Lines Print(TableLoan& loan, ScriptedMessageBoxes& messages, TextRecorderPrinter& printer)
{
    PrintMortgageTable(loan.state, messages, printer, &loan.calculation);
    return printer.transcript();
}

// Copies up to count lines starting at from, cut short at the end, so a short transcript fails the
// comparison instead of reading past the end. from must not exceed lines.size().
Lines Slice(const Lines& lines, std::size_t from, std::size_t count)
{
    return Lines(lines.begin() + static_cast<std::ptrdiff_t>(from),
                 lines.begin() + static_cast<std::ptrdiff_t>(std::min(lines.size(), from + count)));
}

TEST(PrintMortgageTable, AnnualTotalsOfTheDefaultLoanFitOnOnePage)
{
    TableLoan loan = CalculatedTable(ViewAnnualTotals);
    ScriptedMessageBoxes messages;
    TextRecorderPrinter printer;
    const Lines out = Print(loan, messages, printer);

    // Year 25's principal of 10,336.48 is one wider than its field: the principal column is one
    // wider for the whole report, and the columns to its right, their headings and the rules move with it.
    const std::string WiderRule = Rule + "_";
    Lines heading = FirstPageHeading(DefaultResults,
                                     "   Year       Payment      Payment       Balance      Interest      Principal");
    // Index 23 - 4 = 19 is the first table heading line, which widens under the principal column
    // as well.
    heading[heading.size() - 4] = "  Payment    Interest    Principal     Remaining    Cumulative     Cumulative";
    // Each rule in the heading grows by the same one character.
    for (std::string& line : heading)
        if (line == Rule)
            line = WiderRule;
    // The heading, then 25 year rows, then the rule, a blank and the total, then the page mark and
    // the end mark.
    ASSERT_EQ(out.size(), heading.size() + 25 + 3 + 2);
    EXPECT_EQ(Slice(out, 0, heading.size()), heading);
    EXPECT_EQ(out[heading.size()], "     1       9,957.37       947.03     99,052.97      9,957.37         947.03");
    EXPECT_EQ(out[heading.size() + 24], "    25         568.43    10,336.48           .00    172,610.54     100,000.00")
        << "a principal wider than its field ends where the column's other principals end";
    EXPECT_EQ(Slice(out, heading.size() + 25, 5),
              (Lines{WiderRule, "", " Total:                                     $.00   $172,610.54    $100,000.00",
                     TextRecorderPrinter::NewPageMark, TextRecorderPrinter::EndDocMark}));
    EXPECT_EQ(
        std::count_if(out.begin(), out.end(), [](const std::string& l) { return l.find("Page") != std::string::npos; }),
        0)
        << "no page number on the last page";
    ASSERT_EQ(printer.jobs().size(), 1u);
    EXPECT_EQ(printer.jobs()[0].pages.size(), 1u);
    EXPECT_EQ(messages.asked.size(), 1u) << "only the question; a printer keeps no location";
}

TEST(PrintMortgageTable, AllPaymentsOfTheDefaultLoanChangePageEveryFiftyTwoRows)
{
    TableLoan loan = CalculatedTable(ViewAll);
    ScriptedMessageBoxes messages;
    TextRecorderPrinter printer;
    const Lines out = Print(loan, messages, printer);

    const Lines heading = FirstPageHeading(DefaultResults, Heading2All);
    EXPECT_EQ(Slice(out, 0, heading.size()), heading);

    // At 59 lines a page, page 1 holds 59 - 26 = 33 rows and each later page 59 - 7 = 52. So 33 +
    // 5 * 52 = 293, and the last 7 rows end on page 7 with row 300.
    const auto& pages = printer.jobs().at(0).pages;
    ASSERT_EQ(pages.size(), 7u);
    const std::vector<int> lastRowOfPage = {33, 85, 137, 189, 241, 293, 300};
    const Lines repeated = {"", Heading1, Heading2All, Rule, ""};
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const Lines& lines = pages[p].lines;
        const int firstRow = p == 0 ? 1 : lastRowOfPage[p - 1] + 1;
        // Page 1 opens with the 23-line heading; later pages open with the 5 repeated lines.
        const std::size_t top = p == 0 ? heading.size() : repeated.size();
        if (p > 0) {
            EXPECT_EQ(Slice(lines, 0, repeated.size()), repeated) << "page " << p + 1;
        }
        const int rows = lastRowOfPage[p] - firstRow + 1;
        // The first and the last table line of the page carry the expected payment numbers.
        EXPECT_EQ(lines.at(top).substr(0, 4), RightAlign(std::to_string(firstRow), 4)) << "page " << p + 1;
        EXPECT_EQ(lines.at(top + static_cast<std::size_t>(rows) - 1).substr(0, 4),
                  RightAlign(std::to_string(lastRowOfPage[p]), 4))
            << "page " << p + 1;
        if (p + 1 < pages.size()) {
            // A page that is not the last ends with two blanks and its number after 39 blanks.
            // Slice asks for 4 lines and gets 3, and the size check confirms that nothing follows.
            EXPECT_EQ(Slice(lines, top + static_cast<std::size_t>(rows), 4),
                      (Lines{"", "", std::string(39, ' ') + "Page " + std::to_string(p + 1)}))
                << "page " << p + 1;
            EXPECT_EQ(lines.size(), top + static_cast<std::size_t>(rows) + 3);
        } else {
            // The last page ends with the rule, a blank and the totals, and carries no page
            // number. Page lines hold no marks.
            EXPECT_EQ(
                Slice(lines, top + static_cast<std::size_t>(rows), 4),
                (Lines{Rule, "", " Total:                                    $.00   $172,610.54    $100,000.00"}));
        }
    }
    EXPECT_EQ(pages[0].lines.at(heading.size()),
              "   1    1      833.33       75.37     99,924.63        833.33          75.37");
    // Index 5 is the first row after the repeated heading: payment 34, which falls in year 3
    // because payments 25 to 36 belong to year 3.
    EXPECT_EQ(pages[1].lines.at(5), "  34    3      809.59       99.11     97,051.73     27,947.53       2,948.27");
    // Index 11 is 5 heading lines plus rows 294 to 299, which makes it row 300.
    EXPECT_EQ(pages[6].lines.at(11), " 300   25        7.51      901.70           .00    172,610.54     100,000.00");
}

TEST(PrintMortgageTable, AfterTheChartStillPrintsEveryPaymentRow)
{
    TableLoan loan = CalculatedTable(ViewAll);
    BuildBalanceSeries(loan.state, loan.calculation); // showing the chart replaces ResultCount with 25 years
    ASSERT_EQ(loan.state.ResultCount, 25);
    ScriptedMessageBoxes messages;
    TextRecorderPrinter printer;
    // The comma operator runs Print for its effect and keeps lines(), which has no marks. The last
    // line is then the total, with the rule and a blank before it, so the fourth from last is row
    // 300.
    const Lines out = (Print(loan, messages, printer), printer.lines());
    ASSERT_GE(out.size(), 4u);
    EXPECT_EQ(out[out.size() - 4].substr(0, 4), " 300");
    EXPECT_EQ(out.back(), " Total:                                    $.00   $172,610.54    $100,000.00");
}

TEST(PrintMortgageTable, PrintsWideNumbersWhole)
{
    // A weekly loan of more than 999 payments, and an annual interest of five digits.
    TableLoan weekly = CalculatedTable(ViewAll, 100000, 25, OneWeek);
    // More than 999 payments makes the payment numbers four digits, which fills the whole
    // 4-character number field.
    ASSERT_GT(weekly.calculation.result.lastRow, 999);
    TableLoan large = CalculatedTable(ViewAnnualTotals, 200000);

    ScriptedMessageBoxes messages;
    TextRecorderPrinter weeklyPrinter;
    const Lines weeklyLines = (Print(weekly, messages, weeklyPrinter), weeklyPrinter.lines());
    const auto row1000 = std::find_if(weeklyLines.begin(), weeklyLines.end(),
                                      [](const std::string& l) { return l.rfind(" 1000   20 ", 0) == 0; });
    ASSERT_NE(row1000, weeklyLines.end()) << "payment 1000 of year 20";
    // The four-digit number is printed whole and keeps a blank on each side, and the next row
    // keeps the same layout.
    EXPECT_EQ(row1000->substr(0, 12), " 1000   20  ");
    EXPECT_EQ((row1000 + 1)->substr(0, 11), " 1001   20 ");

    TextRecorderPrinter largePrinter;
    const Lines largeLines = (Print(large, messages, largePrinter), largePrinter.lines());
    // Interests of five digits widen the interest column by one; the columns to its right move with it.
    EXPECT_EQ(largeLines.at(23), "     1       19,914.74     1,894.06    198,105.94     19,914.74       1,894.06");
}

// pageChangeBeforeList says whether a page end is expected between the totals and the Additional
// Payments list.
struct ListCase
{
    const char* name;
    int years;
    std::vector<Extra> extras;
    bool pageChangeBeforeList;
};

TEST(PrintMortgageTable, ChangesPageBeforeTheAdditionalPaymentsListOnlyWhenItWouldNotFit)
{
    const std::vector<ListCase> cases = {
        // 28 year rows leave the counter at 54: 54 + 1 + 4 > 57.
        {"counter 54, one entry", 28, {{1, 100}}, true},
        // 25 year rows leave it at 51: 51 + 1 + 4 fits.
        {"counter 51, one entry", 25, {{1, 100}}, false},
        {"counter 51, three entries", 25, {{1, 100}, {2, 100}, {3, 100}}, true},
        // No list: no page holding nothing but the table heading.
        {"counter 54, no list", 28, {}, false},
    };
    for (const ListCase& c : cases) {
        TableLoan loan = CalculatedTable(ViewAnnualTotals, 100000, c.years, Monthly, c.extras);
        // Checking lastRow confirms the loan runs its full term, so the year-row count, and with
        // it the counter the cases rely on, is as stated.
        ASSERT_EQ(loan.calculation.result.lastRow, c.years) << c.name;
        ScriptedMessageBoxes messages;
        TextRecorderPrinter printer;
        const Lines out = Print(loan, messages, printer);

        const auto totals =
            std::find_if(out.begin(), out.end(), [](const std::string& l) { return l.rfind(" Total:", 0) == 0; });
        ASSERT_NE(totals, out.end()) << c.name;
        Lines after(totals + 1, out.end());
        Lines expected;
        if (c.pageChangeBeforeList)
            expected = {"",
                        "",
                        std::string(39, ' ') + "Page 1",
                        TextRecorderPrinter::NewPageMark,
                        "",
                        Heading1,
                        Heading2Annual,
                        Rule,
                        ""};
        if (!c.extras.empty()) {
            expected.insert(expected.end(), {"", " Additional  Payments     Applied", ""});
            for (const Extra& e : c.extras)
                expected.push_back("        " + std::to_string(e.year) + std::string(16, ' ') + "100.00");
        }
        // Every report ends with a page mark and the end mark, whether or not it has a list.
        expected.insert(expected.end(), {TextRecorderPrinter::NewPageMark, TextRecorderPrinter::EndDocMark});
        EXPECT_EQ(after, expected) << c.name;
    }
}

TEST(PrintMortgageTable, CourierChoiceSetsTheFontAndCountsWithTheLinesMeasuredInIt)
{
    TableLoan loan = CalculatedTable(ViewAll);
    // Choice 1 selects Courier New, as the font line in the transcript shows.
    loan.state.PrinterFontChoice = 1;
    ScriptedMessageBoxes messages;
    TextRecorderPrinter printer;
    printer.fontHeights["Courier New"] = 250.0; // 56 lines a page
    const Lines out = Print(loan, messages, printer);

    // Printing recomputes LinesPerPage from the measured font height, replacing the 59 the fixture
    // set.
    EXPECT_EQ(loan.state.LinesPerPage, 56);
    EXPECT_EQ(Slice(out, 0, 4),
              (Lines{"", "<font Courier New 11 bold>", "", "                                Mortgage Table"}))
        << "an empty line in the old font, the new font, then the report's own empty line and title";
    // 56 - 26 = 30 rows on the first page, then 56 - 7 = 49 on every later one.
    const auto& pages = printer.jobs().at(0).pages;
    ASSERT_GE(pages.size(), 2u);
    // On a page that is not the last, size - 4 is the last row, before the two blanks and the page
    // number. That row is 30 on page 1 and 30 + 49 = 79 on page 2.
    EXPECT_EQ(pages[0].lines.at(pages[0].lines.size() - 4).substr(0, 4), "  30");
    EXPECT_EQ(pages[1].lines.at(pages[1].lines.size() - 4).substr(0, 4), "  79");
}

} // namespace
