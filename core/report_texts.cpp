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
#include <utility>
#include <vector>

namespace {

// The right-aligned fields of one kind of line (or of a block of lines printed under one
// heading), each with its column and width, and how many columns wider it is made for this report
// so that its widest text still ends where every other text of the field ends. A widened field
// moves every field to its right, and the heading words over them, by as many columns; a report
// whose texts all fit their fields keeps every column where it is set.
class ColumnLayout
{
public:
    ColumnLayout(std::initializer_list<std::pair<int, int>> fields)
    {
        m_fields.reserve(fields.size());
        for (const auto& [column, width] : fields)
            m_fields.push_back(Slot{column, width, 0});
    }

    std::size_t size() const { return m_fields.size(); }

    // Makes field `i` wide enough for a text of `columns` columns.
    void fit(std::size_t i, int columns)
    {
        Slot& slot = m_fields.at(i);
        slot.extra = std::max(slot.extra, columns - slot.width);
    }
    void fit(std::size_t i, std::string_view text) { fit(i, TextColumns(text)); }

    int column(std::size_t i) const { return m_fields.at(i).column + wideningBefore(i); }
    int width(std::size_t i) const { return m_fields.at(i).width + m_fields.at(i).extra; }

    // How far an item set to begin at `column` moves: with every field that begins at or before
    // the column after it (a heading word may begin one column before the field it stands over).
    int shiftAt(int column) const
    {
        int shift = 0;
        for (const Slot& slot : m_fields)
            if (slot.column <= column + 1)
                shift += slot.extra;
        return shift;
    }

    // How many columns the widest line of the layout grew by.
    int widening() const { return wideningBefore(m_fields.size()); }

    void print(ReportWriter& out, std::size_t i, std::string_view text) const
    {
        out.printField(column(i), text, width(i));
    }

private:
    struct Slot
    {
        int column;
        int width;
        int extra;
    };

    int wideningBefore(std::size_t end) const
    {
        int sum = 0;
        for (std::size_t i = 0; i < end && i < m_fields.size(); ++i)
            sum += m_fields[i].extra;
        return sum;
    }

    std::vector<Slot> m_fields;
};

// Prints the texts of a line in the fields of `layout`, from its field `first` on, then ends the line.
void WriteFields(ReportWriter& out, const ColumnLayout& layout, std::initializer_list<std::string> texts,
                 std::size_t first = 0)
{
    std::size_t i = first;
    for (const std::string& text : texts)
        layout.print(out, i++, text);
    out.endLine();
}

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

// A heading line over the fields of `layout`: each word at its fixed-pitch column, moved with the
// field it stands over.
void WriteHeadingOver(ReportWriter& out, const ColumnLayout& layout, int column, std::string_view text)
{
    ForEachWord(column, text, [&](int at, std::string_view word) {
        out.printAtColumn(at + layout.shiftAt(at));
        out.printText(word);
    });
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

// Where the fields of the report's lines stand in this report: the set columns, each widened
// to hold its widest text.
struct TableLayout
{
    ColumnLayout loan{{2, 11}, {14, 8}, {29, 4}, {40, 16}, {61, 16}};
    ColumnLayout results{{9, 10}, {19, 7}, {31, 6}, {40, 10}, {53, 12}, {65, 12}};
    // All view: the payment number and its year; Annual Totals view: the year. Then the five
    // amounts; the totals line uses the last three.
    ColumnLayout rows;
    int ruleLength = RuleLength;

    explicit TableLayout(TableView view)
        : rows(view == TableView::All ? ColumnLayout{{2, 3}, {7, 3}, {14, 8}, {26, 8}, {36, 12}, {50, 12}, {65, 12}}
                                      : ColumnLayout{{2, 5}, {14, 8}, {26, 8}, {36, 12}, {50, 12}, {65, 12}})
    {}
};

std::string Amount(Currency value)
{
    return FormatMask(value, "####,,###.00");
}

// The widest text of a column of amounts: the text of its largest or of its most negative value
// (the text grows with the size of the number, and a minus sign adds one).
std::string WidestAmount(Currency least, Currency greatest)
{
    const std::string low = Amount(least);
    const std::string high = Amount(greatest);
    return TextColumns(low) > TextColumns(high) ? low : high;
}

std::string LoanAmountText(const TableCalculation& calculation)
{
    return calculation.currencySymbol + FormatMask(calculation.request.principal, "###,,###.00");
}

std::vector<std::string> ResultTexts(const TableCalculation& calculation)
{
    const ScheduleResult& result = calculation.result;
    const std::string& symbol = calculation.currencySymbol;
    return {FormatMask(result.periodicRate, "0.########"),
            FormatMask(result.paymentsPerYear, "###.00"),
            FormatMask(result.yearsToFinalPayment, "###.00"),
            symbol + FormatMask(result.payment, "##,,###.00"),
            symbol + FormatMask(result.totalPaid, "###,,###.00"),
            symbol + FormatMask(result.interestSavings, "####,,###.00")};
}

// The year a payment row falls in: 1 for the first payments-per-year payments, and so on.
int PaymentYear(const TableCalculation& calculation, int row)
{
    const int perYear = calculation.result.paymentsPerYear;
    return perYear > 0 ? (row - 1) / perYear + 1 : 0;
}

TableLayout LayOutTableReport(const TableCalculation& calculation, int rows)
{
    const TableRequest& request = calculation.request;
    TableLayout layout(request.view);

    layout.loan.fit(0, LoanAmountText(calculation));
    layout.loan.fit(1, FormatMask(request.annualRate, "###.00"));
    layout.loan.fit(2, FormatMask(request.years, "###"));
    layout.loan.fit(3, ShownText(request.compounding));
    layout.loan.fit(4, ShownText(request.frequency));

    const std::vector<std::string> results = ResultTexts(calculation);
    for (std::size_t i = 0; i < results.size(); ++i)
        layout.results.fit(i, results[i]);

    const auto& table = calculation.schedule;
    const std::size_t amounts = layout.rows.size() - 5; // the first amount field
    if (rows >= 1) {
        if (request.view == TableView::All) {
            layout.rows.fit(0, FormatMask(table(1, rows), "###"));
            layout.rows.fit(1, FormatMask(PaymentYear(calculation, rows), "###"));
        } else {
            Currency least = table(1, 1);
            Currency greatest = least;
            for (int row = 2; row <= rows; ++row) {
                least = std::min(least, table(1, row));
                greatest = std::max(greatest, table(1, row));
            }
            layout.rows.fit(
                0, std::max(TextColumns(FormatMask(least, "####")), TextColumns(FormatMask(greatest, "####"))));
        }
        for (int column = 2; column <= 6; ++column) {
            Currency least = table(column, 1);
            Currency greatest = least;
            for (int row = 2; row <= rows; ++row) {
                const Currency value = table(column, row);
                least = std::min(least, value);
                greatest = std::max(greatest, value);
            }
            layout.rows.fit(amounts + static_cast<std::size_t>(column - 2), WidestAmount(least, greatest));
        }
    }
    // The totals line: the last row's balance, cumulative interest and principal with the symbol.
    for (int column = 4; column <= 6; ++column)
        layout.rows.fit(amounts + static_cast<std::size_t>(column - 2),
                        calculation.currencySymbol + Amount(table(column, rows)));

    layout.ruleLength =
        RuleLength + std::max({layout.loan.widening(), layout.results.widening(), layout.rows.widening()});
    return layout;
}

void WriteTableHeading(ReportWriter& out, const TableLayout& layout, TableView view)
{
    WriteHeadingOver(out, layout.rows, 2, TableHeading1);
    WriteHeadingOver(out, layout.rows, 2, view == TableView::All ? TableHeading2All : TableHeading2Annual);
    WriteRule(out, layout.ruleLength);
    out.endLine();
}

// The table heading again at the top of a new page.
void RepeatTableHeading(ReportWriter& out, const TableLayout& layout, TableView view)
{
    out.endLine();
    WriteTableHeading(out, layout, view);
}

void WriteLoanLine(ReportWriter& out, const TableLayout& layout, const TableCalculation& calculation)
{
    const TableRequest& request = calculation.request;
    layout.loan.print(out, 0, LoanAmountText(calculation));
    layout.loan.print(out, 1, FormatMask(request.annualRate, "###.00"));
    out.printText("%");
    WriteFields(out, layout.loan,
                {FormatMask(request.years, "###"), std::string(ShownText(request.compounding)),
                 std::string(ShownText(request.frequency))},
                2);
}

void WriteResultsLine(ReportWriter& out, const TableLayout& layout, const TableCalculation& calculation)
{
    out.printAtColumn(2);
    out.printText(calculation.result.daysText);
    const std::vector<std::string> results = ResultTexts(calculation);
    for (std::size_t i = 0; i < results.size(); ++i)
        layout.results.print(out, i, results[i]);
    out.endLine();
}

void WriteTableLine(ReportWriter& out, const TableLayout& layout, const TableCalculation& calculation, int row)
{
    const auto& table = calculation.schedule;
    std::size_t field = 0;
    if (calculation.request.view == TableView::All) {
        // The payment number and the year it falls in.
        layout.rows.print(out, field++, FormatMask(table(1, row), "###"));
        layout.rows.print(out, field++, FormatMask(PaymentYear(calculation, row), "###"));
    } else {
        layout.rows.print(out, field++, FormatMask(table(1, row), "####"));
    }
    WriteFields(out, layout.rows,
                {Amount(table(2, row)), Amount(table(3, row)), Amount(table(4, row)), Amount(table(5, row)),
                 Amount(table(6, row))},
                field);
}

void WriteTotalsLine(ReportWriter& out, const TableLayout& layout, const TableCalculation& calculation, int row)
{
    const auto& table = calculation.schedule;
    const std::string& symbol = calculation.currencySymbol;
    out.printAtColumn(2);
    out.printText("Total:");
    WriteFields(out, layout.rows,
                {symbol + Amount(table(4, row)), symbol + Amount(table(5, row)), symbol + Amount(table(6, row))},
                layout.rows.size() - 3);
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

// Where the fields of the comparison stand in this report: the four amounts of the row lines,
// and for each of the five groups across the page of applied payments its year and its amount.
struct ComparisonLayout
{
    ColumnLayout rows{{ComparisonAmountFields[0][0], ComparisonAmountFields[0][1]},
                      {ComparisonAmountFields[1][0], ComparisonAmountFields[1][1]},
                      {ComparisonAmountFields[2][0], ComparisonAmountFields[2][1]},
                      {ComparisonAmountFields[3][0], ComparisonAmountFields[3][1]}};
    // Group g: its year (3 columns) at field 2g, its amount (10 columns) at field 2g + 1.
    ColumnLayout applied{{1, 3}, {4, 10}, {16, 3}, {19, 10}, {32, 3}, {35, 10}, {48, 3}, {51, 10}, {64, 3}, {67, 10}};
    int ruleLength = RuleLength;
};

ComparisonLayout LayOutComparisonReport(const ComparisonState& comparison)
{
    ComparisonLayout layout;
    ForEachTextSegment(ComparisonReportText(comparison), [&layout](std::string_view line, bool) {
        ComparisonReportLine parts;
        if (!SplitComparisonReportLine(line, parts))
            return;
        for (std::size_t i = 0; i < parts.amounts.size(); ++i)
            layout.rows.fit(i, parts.amounts[i]);
    });
    if (comparison.MaxAppliedCount > 0) {
        for (std::size_t g = 0; g < comparison.AppliedAmountText.size(); ++g) {
            const std::size_t field = 2 * (g % GroupColumns.size());
            for (std::size_t line = 1; line < comparison.AppliedAmountText[g].size(); ++line) {
                const std::string& amount = comparison.AppliedAmountText[g][line];
                const std::size_t ink = amount.find_first_not_of(' ');
                if (ink == std::string::npos)
                    continue;
                layout.applied.fit(field, comparison.AppliedYearText[g][line]);
                // One blank at least between the year and its amount.
                layout.applied.fit(field + 1, TextColumns(std::string_view(amount).substr(ink)) + 1);
            }
        }
    }
    layout.ruleLength = RuleLength + std::max(layout.rows.widening(), layout.applied.widening());
    return layout;
}

// A row line in the columns of the layout; a line of any other shape as it stands.
void WriteComparisonRow(ReportWriter& out, const ColumnLayout& layout, std::string_view line)
{
    ComparisonReportLine parts;
    if (!SplitComparisonReportLine(line, parts)) {
        WriteFixedPitchRuns(out, 1, line);
        return;
    }
    WriteFixedPitchRuns(out, 1, parts.start);
    for (std::size_t i = 0; i < parts.amounts.size(); ++i)
        layout.print(out, i, parts.amounts[i]);
}

// One group of an applied-payments line, the `position`th across the page: the year (or row
// number) and the amount right-aligned in the group's amount field (or "  Row  " straight after
// the row number), so that a wide amount never runs into the year before it.
void WriteAppliedGroup(ReportWriter& out, const ColumnLayout& layout, std::size_t position, int line,
                       const std::string& year, const std::string& amount)
{
    const int yearColumn = layout.column(2 * position);
    const int yearWidth = TextColumns(year);
    out.printField(yearColumn, year, yearWidth);
    if (line == 0 || amount.empty())
        out.printField(yearColumn + yearWidth, amount, TextColumns(amount));
    else
        layout.print(out, 2 * position + 1, amount);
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

    const int rows = std::clamp(calculation.result.lastRow, 0, ScheduleRows);
    const TableLayout layout = LayOutTableReport(calculation, rows);

    out.endLine();
    WriteLineAt(out, 32, Title);
    WriteRule(out, layout.ruleLength);
    out.endLine();
    WriteHeadingOver(out, layout.loan, 2, LoanHeading1);
    WriteHeadingOver(out, layout.loan, 2, LoanHeading2);
    WriteHeadingOver(out, layout.loan, 2, LoanHeading3);
    out.endLine();
    WriteLoanLine(out, layout, calculation);
    WriteRule(out, layout.ruleLength);
    out.endLine();
    WriteHeadingOver(out, layout.results, 2, ResultHeading1);
    WriteHeadingOver(out, layout.results, 2, ResultHeading2);
    WriteHeadingOver(out, layout.results, 2, ResultHeading3);
    out.endLine();
    WriteResultsLine(out, layout, calculation);
    WriteRule(out, layout.ruleLength);
    out.endLine();
    out.endLine();
    WriteTableHeading(out, layout, view);

    for (int row = 1; row <= rows; ++row) {
        WriteTableLine(out, layout, calculation, row);
        ++counter;
        if (counter % linesPerPage == 0) {
            WritePageFooter(out);
            RepeatTableHeading(out, layout, view);
            counter = LaterPageCounter;
        }
    }

    WriteRule(out, layout.ruleLength);
    out.endLine();
    WriteTotalsLine(out, layout, calculation, rows);

    // The additional-payments list moves to a new page only when it would not fit on this one.
    const std::string& list = calculation.table.reportListing;
    if (!list.empty()) {
        if (counter + calculation.table.listedAdditionalCount + 4 > linesPerPage - 2) {
            WritePageFooter(out);
            RepeatTableHeading(out, layout, view);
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

    const ComparisonLayout layout = LayOutComparisonReport(comparison);

    out.endLine();
    WriteLineAt(out, 32, Title);
    WriteRule(out, layout.ruleLength);
    out.endLine();
    WriteHeadingOver(out, layout.rows, 2, Heading1);
    WriteHeadingOver(out, layout.rows, 2, Heading2);
    WriteHeadingOver(out, layout.rows, 2, Heading3);
    WriteRule(out, layout.ruleLength);
    out.endLine();

    // The rows as Calculate composed them, each line followed by an empty one. Each text stands
    // where it stands in the composed line, right-aligned at its end, and each amount at the end
    // of its column as widened for the widest amount of the column, so the columns hold in any face.
    ForEachTextSegment(ComparisonReportText(comparison), [&](std::string_view line, bool lineBreak) {
        WriteComparisonRow(out, layout.rows, line);
        if (lineBreak)
            out.endLine();
    });
    out.endLine();

    int lineCount = 10 + 2 * comparison.RowsCompared;
    if (comparison.MaxAppliedCount == 0)
        return;

    WriteLineAt(out, AppliedHeadingColumn, AppliedHeading);
    WriteRule(out, layout.ruleLength);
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
                WriteAppliedGroup(out, layout.applied, g - static_cast<std::size_t>(firstGroup), line,
                                  comparison.AppliedYearText[g][i], comparison.AppliedAmountText[g][i]);
            }
            out.endLine();
            WriteRule(out, layout.ruleLength);
            out.endLine();
            lineCount += 3;
            if (NearPageEnd(lineCount, linesPerPage)) {
                out.newPage();
                out.endLine();
                WriteLineAt(out, AppliedHeadingColumn, AppliedHeading);
                out.endLine();
                WriteRule(out, layout.ruleLength);
                out.endLine();
                lineCount = 4;
            }
        }
    }
}
