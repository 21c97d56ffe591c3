// Reports of tens of millions through the text recorder: one printed line a row, every page but
// the last closed by its number, every later page opened by the heading, and no two amounts
// printed against each other.
#include "report_fixtures.h"

#include "platform/message_boxes.h"
#include "reports/reports.h"
#include "test_support/scripted_message_boxes.h"
#include "test_support/text_recorder_printer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

namespace {

using namespace report_fixtures;
using Lines = std::vector<std::string>;

const std::string Rule = " " + std::string(75, '_');
const std::string Heading1 = "  Payment    Interest   Principal     Remaining    Cumulative     Cumulative";
const std::string Heading2Annual = "   Year       Payment     Payment       Balance      Interest      Principal";

Lines Words(const std::string& line)
{
    Lines words;
    std::size_t at = 0;
    while ((at = line.find_first_not_of(' ', at)) != std::string::npos) {
        const std::size_t end = line.find(' ', at);
        words.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? line.size() : end;
    }
    return words;
}

struct ViewCase
{
    const char* name;
    TableView view;
    std::size_t minimumPages;
};

TEST(WideAmounts, TableReportInCourierPrintsOneLineARowWithFootersAndHeadings)
{
    // 98,765,432 at 19.75 % over 40 years, "      1 Week", Courier New: once the rows were two
    // or three lines each, page 1 ran off the sheet without its number. The loan is repaid in
    // 24 years, so Annual Totals fit one page; every payment takes many.
    const std::vector<ViewCase> cases = {
        {"Annual Totals", ViewAnnualTotals, 1},
        {"every payment", ViewAll, 20},
    };
    const std::regex amount(R"(^[0-9,]*\.[0-9]{2}$)");
    const std::regex count(R"(^\d+$)");
    for (const ViewCase& c : cases) {
        TableLoan loan = CalculatedTable(c.view, 98765432, 40, OneWeek);
        TableRequest request = loan.calculation.request;
        request.annualRate = Currency::fromDouble(19.75);
        loan.calculation = CalculateMortgageTable(request, loan.state.CurrencySymbol);
        loan.state.ResultCount = 1;
        loan.state.PrinterFontChoice = 1;
        const int rows = loan.calculation.result.lastRow;

        ScriptedMessageBoxes messages;
        TextRecorderPrinter printer;
        printer.fontHeights["Courier New"] = 250.0; // 56 lines a page
        PrintMortgageTable(loan.state, messages, printer, &loan.calculation);
        ASSERT_EQ(loan.state.LinesPerPage, 56);

        const auto& pages = printer.jobs().at(0).pages;
        ASSERT_GE(pages.size(), c.minimumPages) << c.name;
        const std::string& heading2 =
            c.view == ViewAll
                ? std::string(" No. Year     Payment     Payment       Balance      Interest      Principal")
                : Heading2Annual;
        // The table heading of page 1, its columns widened with the amounts under them.
        const Lines& first = pages.at(0).lines;
        const auto top = std::find_if(first.begin(), first.end(),
                                      [](const std::string& l) { return l.find("Cumulative") != std::string::npos; });
        ASSERT_LE(top + 3, first.end()) << c.name;
        const Lines tableHeading = {"", *top, *(top + 1), *(top + 2), ""};
        EXPECT_EQ(Words(*top), Words(Heading1)) << c.name;
        EXPECT_EQ(Words(*(top + 1)), Words(heading2)) << c.name;
        const std::size_t words = c.view == ViewAll ? 7 : 6;
        int rowLines = 0;
        for (std::size_t p = 0; p < pages.size(); ++p) {
            const Lines& lines = pages[p].lines;
            if (p > 0) {
                ASSERT_GE(lines.size(), 5u);
                EXPECT_EQ(Lines(lines.begin(), lines.begin() + 5), tableHeading)
                    << c.name << ": page " << p + 1 << " opens with the table heading";
            }
            if (p + 1 < pages.size())
                EXPECT_EQ(lines.back(), std::string(39, ' ') + "Page " + std::to_string(p + 1)) << c.name;
            else
                EXPECT_EQ(lines.back().find("Page"), std::string::npos) << c.name;
            // The first page holds the heading blocks too; the courier line counts 56 a page.
            EXPECT_LE(static_cast<int>(lines.size()), 56 + 1) << c.name << ": page " << p + 1;
            for (const std::string& line : lines) {
                const Lines w = Words(line);
                if (w.size() != words || line.find('$') != std::string::npos || !std::regex_match(w[0], count))
                    continue;
                ++rowLines;
                for (std::size_t i = words - 5; i < words; ++i)
                    EXPECT_TRUE(std::regex_match(w[i], amount)) << c.name << ": " << line;
            }
        }
        EXPECT_EQ(rowLines, rows) << c.name << ": every row is one printed line of its number and five amounts";
    }
}

TEST(WideAmounts, ComparisonRowOfTensOfMillionsWeeklyKeepsABlankBetweenAmounts)
{
    Comparison c;
    SharedState& s = c.state;
    InitialiseRateFactor(s);
    OpenMortgageComparisons(s);
    s.CurrencySymbol = "$";
    s.LinesPerPage = 59;
    ComparisonRequest request;
    request.principal = Currency::fromWhole(87654321);
    request.annualRate = s.loan.annualRate;
    request.years = s.loan.years;
    request.frequency = OneWeek;
    request.additionalPayments.byYear(1, 1) = Currency::fromWhole(1);
    request.additionalPayments.byYear(2, 1) = Currency::fromWhole(2000000);
    request.additionalPayments.acceptedCount = 1;
    ComparisonRow row = CalculateComparisonRow(request, s.CurrencySymbol, c.comparison);
    ASSERT_EQ(row.outcome, ComparisonOutcome::RowAdded);
    RecordComparisonRow(s, row);
    request.additionalPayments.clear();
    row = CalculateComparisonRow(request, s.CurrencySymbol, c.comparison);
    ASSERT_EQ(row.outcome, ComparisonOutcome::RowAdded);
    RecordComparisonRow(s, row);

    ScriptedMessageBoxes messages;
    TextRecorderPrinter printer;
    PrintComparison(s, c.comparison, messages, printer);
    const Lines lines = printer.lines();

    // Every amount stands apart: a digit, '.' or '%' is never followed by '$', and every word
    // holding a '$' is a whole amount.
    const std::regex money(R"(^\$[0-9,]*\.[0-9]{2}$)");
    int rows = 0;
    for (const std::string& line : lines) {
        if (line.find('$') == std::string::npos)
            continue;
        ++rows;
        EXPECT_EQ(std::regex_search(line, std::regex(R"([0-9.%]\$)")), false) << line;
        int amounts = 0;
        for (const std::string& word : Words(line))
            if (word.find('$') != std::string::npos) {
                ++amounts;
                EXPECT_TRUE(std::regex_match(word, money)) << word << " in " << line;
            }
        EXPECT_EQ(amounts, 3) << line;
    }
    EXPECT_EQ(rows, 2);
    const auto applied = std::find_if(lines.begin(), lines.end(),
                                      [](const std::string& l) { return l.find("2,000,000.00") != std::string::npos; });
    ASSERT_NE(applied, lines.end());
    EXPECT_EQ(*applied, "  1 2,000,000.00") << "the year and the amount stay apart";
}

} // namespace
