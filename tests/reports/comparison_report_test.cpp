// The printed comparison, line for line, against the text recorder.
#include "report_fixtures.h"

#include "platform/message_boxes.h"
#include "reports/reports.h"
#include "test_support/scripted_message_boxes.h"
#include "test_support/text_recorder_printer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace report_fixtures;
using Lines = std::vector<std::string>;

// A space followed by 76 underscores; it goes under the headings and after each applied-payment
// line.
const std::string Rule = " " + std::string(76, '_');
const std::string SectionHeading = std::string(24, ' ') + "* Additional Payments Applied";
// The page heading printed once at the start, above the comparison rows.
const Lines HeadingBlock = {
    "",
    "                                Mortgage Comparisons",
    Rule,
    "",
    " Row       Amorti- Retired Number    Amount    Annual    Principal   Total",
    " Compound  zation  at end  Annual    of        Interest  + Interest  Interest",
    " Frequency Period  of Year Payments  Mortgage  Rate      Payment     Payment",
    Rule,
    "",
};
// The transcript of every complete printout ends with a new-page mark and then the end-of-document
// mark.
const Lines End = {TextRecorderPrinter::NewPageMark, TextRecorderPrinter::EndDocMark};

// Joins the parts in the order given, for one expected transcript.
Lines Join(std::initializer_list<Lines> parts)
{
    Lines all;
    for (const Lines& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Each report line is followed by an empty line, and one more empty line closes the rows, so two
// rows give five lines.
Lines RowLines(const Comparison& c)
{
    Lines lines;
    for (const std::string& line : c.reportLines)
        lines.insert(lines.end(), {line, ""});
    lines.push_back("");
    return lines;
}

// One line of applied payments: the line itself, its rule and an empty line.
Lines Applied(const std::string& line)
{
    return {line, Rule, ""};
}

// Prints through scripted message boxes with no answers queued and returns what the recorder
// printer captured.
Lines Print(Comparison& c)
{
    ScriptedMessageBoxes messages;
    TextRecorderPrinter printer;
    PrintComparison(c.state, c.comparison, messages, printer);
    return printer.transcript();
}

TEST(PrintComparison, TwelveRowsWithoutAdditionalPayments)
{
    Comparison c = CalculatedComparison(std::vector<std::vector<Extra>>(12));
    ASSERT_EQ(c.state.ResultCount, 12);
    // The first 45 characters of row 1 show the row number, frequency, period, year and amount as
    // the calculation formats them.
    EXPECT_EQ(c.reportLines[0].substr(0, 45), " 01 M 1m     25    25.00   12     $100,000.00");
    EXPECT_EQ(Print(c), Join({HeadingBlock, RowLines(c), End}));
}

TEST(PrintComparison, OneRowWithAppliedPayments)
{
    // Row 2 of three applies 10,000.00 in year 1 and 5,000.00 in year 5.
    Comparison c = CalculatedComparison({{}, {{1, 10000}, {5, 5000}}, {}});
    ASSERT_EQ(c.comparison.MaxAppliedCount, 2);
    // The group heading "  2  Row  " names row 2, and a line follows for each payment with its
    // year and amount.
    EXPECT_EQ(Print(c), Join({HeadingBlock,
                              RowLines(c),
                              {SectionHeading, Rule, ""},
                              Applied("  2  Row  "),
                              Applied("  1 10,000.00"),
                              Applied("  5  5,000.00"),
                              End}));
}

TEST(PrintComparison, SixGroupsFillTwoBlocks)
{
    std::vector<std::vector<Extra>> rows;
    for (int r = 1; r <= 6; ++r)
        rows.push_back({{r, 1000 * r}});
    Comparison c = CalculatedComparison(rows);
    // MaxGroupIndex counts from zero, so 5 means six groups: five side by side in the first block
    // and the sixth alone in the second.
    ASSERT_EQ(c.comparison.MaxGroupIndex, 5);
    EXPECT_EQ(Print(c), Join({HeadingBlock,
                              RowLines(c),
                              {SectionHeading, Rule, ""},
                              Applied("  1  Row         2  Row          3  Row          4  Row          5  Row  "),
                              Applied("  1  1,000.00    2  2,000.00     3  3,000.00     4  4,000.00     5  5,000.00"),
                              Applied("  6  Row  "),
                              Applied("  6  6,000.00"),
                              End}));
}

// A comparison state made by hand: `groups` groups of `lines` applied payments each.
Comparison HandMade(int rows, int groups, int lines, int linesPerPage)
{
    // Builds the state by hand instead of calculating it, so groups, lines and page length can be
    // set freely.
    Comparison c;
    c.state.CurrencySymbol = "$";
    c.state.ResultCount = rows;
    c.state.LinesPerPage = linesPerPage;
    for (int r = 1; r <= rows; ++r) {
        const std::string line = " row " + std::to_string(r);
        ComparisonRow row;
        row.reportLine = line;
        c.comparison.rows.push_back(row);
        c.reportLines.push_back(line);
    }
    auto& s = c.comparison;
    s.RowsCompared = rows;
    s.MaxAppliedCount = lines;
    // MaxGroupIndex is zero based, so `groups` groups end at index groups - 1.
    s.MaxGroupIndex = groups - 1;
    for (int g = 0; g < groups; ++g) {
        // Slot 0 of each group holds its heading: the group number right-aligned to three places
        // and "  Row  ".
        s.AppliedYearText[g][0] = RightAlign(std::to_string(g + 1), 3);
        s.AppliedAmountText[g][0] = "  Row  ";
        // Slots 1..lines hold the year i and the amount "i,000.00" right-aligned to ten places.
        for (int i = 1; i <= lines; ++i) {
            s.AppliedYearText[g][i] = RightAlign(std::to_string(i), 3);
            s.AppliedAmountText[g][i] = RightAlign(std::to_string(i) + ",000.00", 10);
        }
        // Five groups share a block, so groups 0..4 set block 0, groups 5..9 set block 1, and so
        // on.
        s.BlockLines[static_cast<std::size_t>(g / 5)] = lines;
    }
    return c;
}

TEST(PrintComparison, TwelveGroupsFillThreeBlocks)
{
    // Twelve groups of one payment split into blocks of 5, 5 and 2; each group's only payment is
    // 1,000.00 in year 1, so the amount lines repeat.
    Comparison c = HandMade(12, 12, 1, 59);
    const std::string heads = "  1  Row         2  Row          3  Row          4  Row          5  Row  ";
    const std::string amounts = "  1  1,000.00    1  1,000.00     1  1,000.00     1  1,000.00     1  1,000.00";
    EXPECT_EQ(Print(c), Join({HeadingBlock,
                              RowLines(c),
                              {SectionHeading, Rule, ""},
                              Applied(heads),
                              Applied(amounts),
                              Applied("  6  Row         7  Row          8  Row          9  Row         10  Row  "),
                              Applied(amounts),
                              Applied(" 11  Row        12  Row  "),
                              Applied("  1  1,000.00    1  1,000.00"),
                              End}));
}

TEST(PrintComparison, BreaksThePageInsideTheAppliedPaymentsOnAShortPage)
{
    // One row: the counter stands at 12, 14 after the section heading, then 17 and 20; 20 is a
    // whole multiple of 20 lines, so the page changes there and the counter restarts at 4.
    Comparison c = HandMade(1, 1, 3, 20);
    // After the break, the section heading is printed again between empty lines and followed by
    // the rule, and then the payment lines go on.
    EXPECT_EQ(Print(c), Join({HeadingBlock,
                              RowLines(c),
                              {SectionHeading, Rule, ""},
                              Applied("  1  Row  "),
                              Applied("  1  1,000.00"),
                              {TextRecorderPrinter::NewPageMark, "", SectionHeading, "", Rule, ""},
                              Applied("  2  2,000.00"),
                              Applied("  3  3,000.00"),
                              End}));
}

TEST(PrintComparison, ALinesPerPageOfZeroIsNeverADivisor)
{
    Comparison c = HandMade(1, 1, 3, 0);
    const Lines out = Print(c);
    EXPECT_EQ(out.back(), TextRecorderPrinter::EndDocMark);
    // The count is 9 heading lines, 3 for the row, 3 for the section heading, 4 lines of 3 each
    // and the 2 end marks, 29 in all, with no page break among them.
    EXPECT_EQ(out.size(), HeadingBlock.size() + 3 + 3 + 4 * 3 + 2) << "59 lines a page: no break";
}

} // namespace
