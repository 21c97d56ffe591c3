// The Mortgage Planner's printed report, CSV rows and chart points, composed in fixed pitch and
// read back line by line.

#include "core/plan_report.h"

#include "core/plain_text_report.h"
#include "core/shared_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Builds an 18-payment monthly loan of 12,000 at 6 % from 2026-01-31, with a lump sum of 1,000 and
// a renewal at 7.25 %. Both event dates fall inside the payments, which run into mid-2027, so each
// calendar year of the plan holds one event.
PlanRequest ShortPlan()
{
    PlanRequest request;
    request.principal = Currency::fromWhole(12000);
    request.annualRate = Currency::fromWhole(6);
    request.years = 1;
    request.months = 6;
    request.compounding = Compounding::Monthly;
    request.frequency = PaymentFrequency::Monthly;
    request.firstPayment = {2026, 1, 31};
    PlanEvent lump;
    lump.kind = PlanEventKind::LumpSum;
    lump.date = {2026, 6, 1};
    lump.amount = Currency::fromWhole(1000);
    request.events.push_back(lump);
    PlanEvent renewal;
    renewal.kind = PlanEventKind::Renewal;
    renewal.date = {2027, 1, 1};
    renewal.rate = Currency::fromDouble(7.25);
    request.events.push_back(renewal);
    return request;
}

// Joins the pages in order into one list, so a line can be searched for without knowing which page
// it fell on.
std::vector<std::string> AllLines(const PlainTextReport& report)
{
    std::vector<std::string> lines;
    for (const auto& page : report.pages())
        lines.insert(lines.end(), page.begin(), page.end());
    return lines;
}

// The words of a line, blanks dropped.
std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    std::size_t at = 0;
    // Each pass skips the blanks from at, then takes the run up to the next blank. find gives npos
    // for the line's last word, and min turns that into the line's end. An empty or all-blank line
    // gives no words, and "  No.  Date" gives {"No.", "Date"}.
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(' ', at);
        if (start == std::string::npos)
            break;
        const std::size_t end = std::min(line.find(' ', start), line.size());
        words.push_back(line.substr(start, end - start));
        at = end;
    }
    return words;
}

TEST(PlanReportTest, TheReportHoldsTheLoanTheEventsTheResultsTheStressTestAndEveryPayment)
{
    const PlanRequest request = ShortPlan();
    const PlanResult result = ComputePlan(request);
    ASSERT_EQ(result.outcome, PlanOutcome::Completed);
    PlainTextReport report;
    // At 200 lines a page, more than this report takes, the next assertion can demand a single
    // page, and the head is compared from the report's very first line.
    WritePlanReport(request, result, PlanView::AllPayments, 200, report);
    ASSERT_EQ(report.pages().size(), 1u);
    const std::vector<std::string> lines = AllLines(report);

    // The lump sum and the renewal set no choice of their own, so the last column shows the choice
    // each kind gets by default.
    const std::vector<std::string> head{
        "",
        "                                Mortgage Planner",
        " " + std::string(75, '_'),
        "",
        " Principal amount of mortgage.   $12,000.00",
        " Annual interest rate.           6.00 %",
        " Amortization period.            1 year 6 months",
        " Interest compound periods.      Monthly",
        " Frequency of each payment.      Monthly",
        " Days in year.                   365",
        " First payment date.             2026-01-31",
        " " + std::string(75, '_'),
        "",
        " Events",
        " No.  Event                  Date        Until  Amount or rate  Choice",
        " 1    Lump sum               2026-06-01         $1,000.00       shorten the term",
        " 2    Renewal / rate change  2027-01-01         7.25 %          re-calculate the payment",
    };
    ASSERT_GE(lines.size(), head.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(head.size())), head);

    // Every result line, its value at column 55.
    for (const PlanResultLine& line : PlanResultLines(result, "$")) {
        std::string expected = " " + line.caption + ":";
        // The caption, with one leading blank and a colon, is padded to 54 columns as TextColumns
        // counts them, so the value starts in column 55. A caption too long for that keeps one
        // blank. " Regular payment:" is 17 columns, so it gets 55 - 1 - 17 = 37 blanks.
        expected += std::string(static_cast<std::size_t>(std::max<int>(1, 55 - 1 - TextColumns(expected))), ' ');
        expected += line.value;
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
    }

    // The stress table on its side: a heading and the renewal's cell on each line.
    const PlanStressTexts headings = PlanStressHeadings();
    const PlanStressTexts cells = PlanStressCells(result.renewals.at(0), "$");
    // The stress lines follow the title directly. rfind from position 0 tests that a line starts
    // with its heading, and the cell must end that line.
    const auto stressAt =
        std::find(lines.begin(), lines.end(), " Stress test: the renewal rate 1, 2 and 3 points higher");
    ASSERT_NE(stressAt, lines.end());
    for (std::size_t i = 0; i < headings.size(); ++i) {
        const std::string& line = *(stressAt + 1 + static_cast<long>(i));
        EXPECT_EQ(line.rfind(" " + headings[i], 0), 0u) << line;
        EXPECT_EQ(line.substr(line.size() - cells[i].size()), cells[i]) << line;
    }

    // Every payment: its number and the seven cells, in order, after the two-line heading.
    const auto grid = PlanGridLines(result, PlanView::AllPayments, "$");
    const auto headingAt = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return Words(line) == std::vector<std::string>{"No.",      "Date",      "Payment", "Extra",
                                                       "Interest", "Principal", "Balance", "interest"};
    });
    ASSERT_NE(headingAt, lines.end());
    EXPECT_EQ(Words(*(headingAt - 1)), std::vector<std::string>{"Cumulative"});
    for (std::size_t row = 1; row < grid.size(); ++row)
        EXPECT_EQ(Words(*(headingAt + 1 + static_cast<long>(row))), grid[row]) << row;
    // The report closes with a rule: one blank, then underscores to the end of that line.
    EXPECT_EQ(lines.back(), " " + std::string(lines.back().size() - 1, '_'));
}

TEST(PlanReportTest, ALongScheduleTurnsThePageWithAFooterAndTheHeadingAgain)
{
    // Ten years of monthly payments, shortened only a little by the lump sum, is far more than a
    // page of 50 or 59 lines holds, so the grid must turn the page.
    PlanRequest request = ShortPlan();
    request.years = 10;
    request.months = 0;
    const PlanResult result = ComputePlan(request);
    ASSERT_EQ(result.outcome, PlanOutcome::Completed);
    for (const int linesPerPage : {50, 59}) {
        PlainTextReport report;
        WritePlanReport(request, result, PlanView::AllPayments, linesPerPage, report);
        ASSERT_GT(report.pages().size(), 1u);
        std::size_t rowsSeen = 0;
        for (std::size_t p = 0; p < report.pages().size(); ++p) {
            const auto& page = report.pages()[p];
            EXPECT_LE(static_cast<int>(page.size()), linesPerPage) << "page " << p + 1;
            for (const std::string& line : page) {
                const auto words = Words(line);
                // A payment line has eight words, its number first. Counting such lines only in
                // sequence shows that no payment is lost or printed twice where a page turns.
                if (!words.empty() && words[0] == std::to_string(rowsSeen + 1) && words.size() == 8)
                    ++rowsSeen;
            }
            // Every page but the last ends with its footer: 39 blanks and the page number.
            if (p + 1 < report.pages().size()) {
                EXPECT_EQ(page.back(), std::string(39, ' ') + "Page " + std::to_string(p + 1));
            }
        }
        EXPECT_EQ(rowsSeen, result.rows.size()) << linesPerPage;
    }
}

TEST(PlanReportTest, AThousandEventsGoOnOverThePages)
{
    // A 30-year weekly plan carries PlanEventLimit lump sums of 1, one on each weekly payment
    // after the first. The calendar-year view keeps the grid short, so it is mostly the events
    // that must run over the pages within 59 lines each.
    PlanRequest request = ShortPlan();
    request.years = 30;
    request.frequency = PaymentFrequency::OneWeek;
    request.events.clear();
    for (int i = 0; i < PlanEventLimit; ++i) {
        PlanEvent lump;
        lump.kind = PlanEventKind::LumpSum;
        lump.date = AddDays(request.firstPayment, 7 * (i + 1));
        lump.amount = Currency::fromWhole(1);
        request.events.push_back(lump);
    }
    const PlanResult result = ComputePlan(request);
    ASSERT_EQ(result.outcome, PlanOutcome::Completed) << result.message;
    PlainTextReport report;
    WritePlanReport(request, result, PlanView::CalendarYears, 59, report);
    for (std::size_t p = 0; p < report.pages().size(); ++p)
        EXPECT_LE(report.pages()[p].size(), 59u) << "page " << p + 1;
}

TEST(PlanReportTest, TheChartMarksTheYearsWithAnEventAndTheCsvFollowsTheGrid)
{
    const PlanRequest request = ShortPlan();
    const PlanResult result = ComputePlan(request);
    // The points are a start value and one per calendar year. The payments run from 2026 into
    // 2027, so there are three points, and each year label carries an asterisk because the lump
    // sum falls in 2026 and the renewal in 2027. The last point is 0 because the loan is paid off.
    const auto points = PlanBalanceChartPoints(request, result);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].label, "Start");
    EXPECT_EQ(points[0].value, 12000.0);
    EXPECT_EQ(points[1].label, "2026*");
    EXPECT_EQ(points[2].label, "2027*");
    EXPECT_EQ(points[2].value, 0.0);
    const auto years = FoldPlanByYear(result.rows);
    // The 2026 point is that year's closing balance as FoldPlanByYear gives it.
    EXPECT_EQ(points[1].value, years[0].balance.toDouble());

    SharedState state;
    // Storing the series fills the shared state the chart reads: three results, the same labels,
    // and the planner's title.
    StorePlanChartSeries(state, request, result);
    EXPECT_EQ(state.ResultCount, 3);
    EXPECT_EQ(state.ChartSeries[2].label, "2026*");
    EXPECT_EQ(state.ChartTitle, PlanChartTitle);

    // The CSV opens with the grid's heading row and carries each grid cell as PlainNumber makes it
    // from the shown text and the currency sign. It has more rows than the grid, and only the
    // grid's share is checked here.
    const CsvRows csv = PlanCsvRows(result, PlanView::CalendarYears, "$");
    const auto grid = PlanGridLines(result, PlanView::CalendarYears, "$");
    ASSERT_GT(csv.size(), grid.size());
    EXPECT_EQ(csv[0], grid[0]);
    for (std::size_t row = 1; row < grid.size(); ++row)
        for (std::size_t col = 0; col < grid[row].size(); ++col)
            EXPECT_EQ(csv[row][col], PlainNumber(grid[row][col], "$"));
}

} // namespace
