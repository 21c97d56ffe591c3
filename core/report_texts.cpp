#include "core/report_texts.h"

#include "core/comparison.h"
#include "core/format.h"
#include "core/mortgage_table.h"
#include "core/plain_text_report.h"
#include "core/report_writer.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>

namespace {

// One right-aligned field of a printed line: its column, its text and its width.
struct Field
{
    int column;
    std::string text;
    int width;
};

void WriteFields(ReportWriter& out, std::initializer_list<Field> fields)
{
    for (const Field& field : fields)
        out.printField(field.column, field.text, field.width);
    out.endLine();
}

namespace table {

constexpr int RuleLength = 75;

constexpr const char* Title = " Mortgage Table";
constexpr const char* LoanHeading1 = "Principal      Annual        Amortization   Interest           Frequency";
constexpr const char* LoanHeading2 = "amount of      interest      period in      compounding        and type of";
constexpr const char* LoanHeading3 = "mortage.       rate(%).      years.         periods in year.   each payment";
constexpr const char* ResultHeading1 = "Days   Interest    No. of     No. years  Principal   Total paid    Total of";
constexpr const char* ResultHeading2 = "in     rate        payments   to final   + Interest  over life     interest";
constexpr const char* ResultHeading3 = "year   factor      each year  payment    payment     of mortgage   savings";
constexpr const char* TableHeading1 = " Payment    Interest   Principal     Remaining    Cumulative     Cumulative";
constexpr const char* TableHeading2All = "No. Year     Payment     Payment       Balance      Interest      Principal";
constexpr const char* TableHeading2Annual =
    "  Year       Payment     Payment       Balance      Interest      Principal";

// The line counter starts below the heading blocks of the first page and restarts below the
// repeated table heading of every later one.
constexpr int FirstPageCounter = 26;
constexpr int LaterPageCounter = 7;

void WriteTableHeading(ReportWriter& out, TableView view)
{
    WriteHeadingLine(out, 2, TableHeading1);
    WriteHeadingLine(out, 2, view == TableView::All ? TableHeading2All : TableHeading2Annual);
    WriteRule(out, RuleLength);
    out.endLine();
}

// The table heading again at the top of a new page.
void RepeatTableHeading(ReportWriter& out, TableView view)
{
    out.endLine();
    WriteTableHeading(out, view);
}

void WriteLoanLine(ReportWriter& out, const TableCalculation& calculation)
{
    const TableRequest& request = calculation.request;
    const std::string& symbol = calculation.currencySymbol;
    out.printField(2, symbol + FormatMask(request.principal, "###,,###.00"), 11);
    out.printField(14, FormatMask(request.annualRate, "###.00"), 8);
    out.printText("%");
    WriteFields(out, {
                         {29, FormatMask(request.years, "###"), 4},
                         {40, std::string(ShownText(request.compounding)), 16},
                         {61, std::string(ShownText(request.frequency)), 16},
                     });
}

void WriteResultsLine(ReportWriter& out, const TableCalculation& calculation)
{
    const ScheduleResult& result = calculation.result;
    const std::string& symbol = calculation.currencySymbol;
    out.printAtColumn(2);
    out.printText(result.daysText);
    WriteFields(out, {
                         {9, FormatMask(result.periodicRate, "0.########"), 10},
                         {19, FormatMask(result.paymentsPerYear, "###.00"), 7},
                         {31, FormatMask(result.yearsToFinalPayment, "###.00"), 6},
                         {40, symbol + FormatMask(result.payment, "##,,###.00"), 10},
                         {53, symbol + FormatMask(result.totalPaid, "###,,###.00"), 12},
                         {65, symbol + FormatMask(result.interestSavings, "####,,###.00"), 12},
                     });
}

std::string Amount(Currency value)
{
    return FormatMask(value, "####,,###.00");
}

void WriteTableLine(ReportWriter& out, const TableCalculation& calculation, int row)
{
    const auto& table = calculation.schedule;
    if (calculation.request.view == TableView::All) {
        // The payment number and the year it falls in (1 for the first payments-per-year
        // payments, and so on), two blanks apart; a four-digit payment number pushes the year on.
        const int perYear = calculation.result.paymentsPerYear;
        const int year = perYear > 0 ? (row - 1) / perYear + 1 : 0;
        WriteFixedPitchRuns(out, 2,
                            RightAlignWhole(FormatMask(table(1, row), "###"), 3) + "  " +
                                RightAlignWhole(FormatMask(year, "###"), 3));
    } else {
        out.printField(2, FormatMask(table(1, row), "####"), 5);
    }
    WriteFields(out, {
                         {14, Amount(table(2, row)), 8},
                         {26, Amount(table(3, row)), 8},
                         {36, Amount(table(4, row)), 12},
                         {50, Amount(table(5, row)), 12},
                         {65, Amount(table(6, row)), 12},
                     });
}

void WriteTotalsLine(ReportWriter& out, const TableCalculation& calculation, int row)
{
    const auto& table = calculation.schedule;
    const std::string& symbol = calculation.currencySymbol;
    out.printAtColumn(2);
    out.printText("Total:");
    WriteFields(out, {
                         {36, symbol + Amount(table(4, row)), 12},
                         {50, symbol + Amount(table(5, row)), 12},
                         {65, symbol + Amount(table(6, row)), 12},
                     });
}

} // namespace table

namespace comparison {

constexpr int RuleLength = 76;

constexpr const char* Title = " Mortgage Comparisons";
constexpr const char* Heading1 = "Row       Amorti- Retired Number    Amount    Annual    Principal   Total";
constexpr const char* Heading2 = "Compound  zation  at end  Annual    of        Interest  + Interest  Interest";
constexpr const char* Heading3 = "Frequency Period  of Year Payments  Mortgage  Rate      Payment     Payment";
constexpr const char* AppliedHeading = "* Additional Payments Applied";
constexpr int AppliedHeadingColumn = 25;

// Columns of the five groups across the page.
constexpr std::array<int, 5> GroupColumns = {1, 16, 32, 48, 64};
constexpr int GroupsPerBlock = static_cast<int>(GroupColumns.size());

bool NearPageEnd(int lineCount, int linesPerPage)
{
    return lineCount % linesPerPage == 0 || (lineCount - 1) % linesPerPage == 0 || (lineCount - 2) % linesPerPage == 0;
}

// One group of an applied-payments line: the year (or row number) and the amount (or "  Row  "),
// each a field of its own width, so that a wide amount never runs into the year before it.
void WriteAppliedGroup(ReportWriter& out, int column, const std::string& year, const std::string& amount)
{
    const int yearWidth = TextColumns(year);
    out.printField(column, year, yearWidth);
    out.printField(column + yearWidth, amount, TextColumns(amount));
}

} // namespace comparison

} // namespace

void WriteLineAt(ReportWriter& out, int column, std::string_view text)
{
    out.printAtColumn(column);
    out.printText(text);
    out.endLine();
}

void WriteRule(ReportWriter& out, int length)
{
    WriteLineAt(out, 2, std::string(static_cast<std::size_t>(std::max(length, 0)), '_'));
}

void WritePageFooter(ReportWriter& out)
{
    out.endLine();
    out.endLine();
    WriteLineAt(out, 40, "Page " + std::to_string(out.page()));
    out.newPage();
}

namespace {

// Calls `place(column, word)` for every run of non-blank characters of `text`, with the column the
// run starts at when `text` starts at `column` in a fixed pitch.
template <typename Place>
void ForEachWord(int column, std::string_view text, Place place)
{
    std::size_t at = 0;
    int columns = 0; // columns of text before `at`
    while (at < text.size()) {
        if (text[at] == ' ') {
            ++at;
            ++columns;
            continue;
        }
        std::size_t end = text.find(' ', at);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view word = text.substr(at, end - at);
        place(column + columns, word);
        columns += TextColumns(word);
        at = end;
    }
}

} // namespace

void WriteHeadingLine(ReportWriter& out, int column, std::string_view text)
{
    ForEachWord(column, text, [&out](int at, std::string_view word) {
        out.printAtColumn(at);
        out.printText(word);
    });
    out.endLine();
}

void WriteFixedPitchRuns(ReportWriter& out, int column, std::string_view text)
{
    ForEachWord(column, text, [&out](int at, std::string_view run) { out.printField(at, run, TextColumns(run)); });
}

void WriteMortgageTableReport(const TableCalculation& calculation, int linesPerPage, ReportWriter& out)
{
    const TableView view = calculation.request.view;
    using namespace table;
    linesPerPage = std::max(linesPerPage, 1);
    int counter = FirstPageCounter;

    out.endLine();
    WriteLineAt(out, 32, Title);
    WriteRule(out, RuleLength);
    out.endLine();
    WriteHeadingLine(out, 2, LoanHeading1);
    WriteHeadingLine(out, 2, LoanHeading2);
    WriteHeadingLine(out, 2, LoanHeading3);
    out.endLine();
    WriteLoanLine(out, calculation);
    WriteRule(out, RuleLength);
    out.endLine();
    WriteHeadingLine(out, 2, ResultHeading1);
    WriteHeadingLine(out, 2, ResultHeading2);
    WriteHeadingLine(out, 2, ResultHeading3);
    out.endLine();
    WriteResultsLine(out, calculation);
    WriteRule(out, RuleLength);
    out.endLine();
    out.endLine();
    WriteTableHeading(out, view);

    const int rows = std::clamp(calculation.result.lastRow, 0, ScheduleRows);
    for (int row = 1; row <= rows; ++row) {
        WriteTableLine(out, calculation, row);
        ++counter;
        if (counter % linesPerPage == 0) {
            WritePageFooter(out);
            RepeatTableHeading(out, view);
            counter = LaterPageCounter;
        }
    }

    WriteRule(out, RuleLength);
    out.endLine();
    WriteTotalsLine(out, calculation, rows);

    // The additional-payments list moves to a new page only when it would not fit on this one.
    const std::string& list = calculation.table.reportListing;
    if (!list.empty()) {
        if (counter + calculation.table.listedAdditionalCount + 4 > linesPerPage - 2) {
            WritePageFooter(out);
            RepeatTableHeading(out, view);
        }
        out.endLine();
        out.printAtColumn(2);
        out.printText(list);
    }
}

void WriteComparisonReport(const ComparisonState& comparison, int linesPerPage, ReportWriter& out)
{
    using namespace comparison;
    linesPerPage = std::max(linesPerPage, 1);

    out.endLine();
    WriteLineAt(out, 32, Title);
    WriteRule(out, RuleLength);
    out.endLine();
    WriteHeadingLine(out, 2, Heading1);
    WriteHeadingLine(out, 2, Heading2);
    WriteHeadingLine(out, 2, Heading3);
    WriteRule(out, RuleLength);
    out.endLine();

    // The rows as Calculate composed them, each line followed by an empty one. Each amount is
    // placed where it stands in the composed line, so the columns hold in any face.
    ForEachTextSegment(ComparisonReportText(comparison), [&out](std::string_view line, bool lineBreak) {
        WriteFixedPitchRuns(out, 1, line);
        if (lineBreak)
            out.endLine();
    });
    out.endLine();

    int lineCount = 10 + 2 * comparison.RowsCompared;
    if (comparison.MaxAppliedCount == 0)
        return;

    WriteLineAt(out, AppliedHeadingColumn, AppliedHeading);
    WriteRule(out, RuleLength);
    out.endLine();
    lineCount += 2;

    const int maxGroup = std::clamp(comparison.MaxGroupIndex, 0, ComparisonState::Groups - 1);
    for (int block = 0; block < static_cast<int>(comparison.BlockLines.size()); ++block) {
        const int firstGroup = block * GroupsPerBlock;
        if (block > 0 && maxGroup < firstGroup)
            break;
        const int lastGroup = std::min(maxGroup, firstGroup + GroupsPerBlock - 1);
        const int lastLine =
            std::clamp(comparison.BlockLines[static_cast<std::size_t>(block)], 0, ComparisonState::GroupLines - 1);
        for (int line = 0; line <= lastLine; ++line) {
            for (int group = firstGroup; group <= lastGroup; ++group) {
                const auto g = static_cast<std::size_t>(group);
                const auto i = static_cast<std::size_t>(line);
                WriteAppliedGroup(out, GroupColumns[g - static_cast<std::size_t>(firstGroup)],
                                  comparison.AppliedYearText[g][i], comparison.AppliedAmountText[g][i]);
            }
            out.endLine();
            WriteRule(out, RuleLength);
            out.endLine();
            lineCount += 3;
            if (NearPageEnd(lineCount, linesPerPage)) {
                out.newPage();
                out.endLine();
                WriteLineAt(out, AppliedHeadingColumn, AppliedHeading);
                out.endLine();
                WriteRule(out, RuleLength);
                out.endLine();
                lineCount = 4;
            }
        }
    }
}
