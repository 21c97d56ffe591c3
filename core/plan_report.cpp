/*
 * Builds what the Mortgage Planner shows and prints from a request and its computed result:
 * schedule lines in either view, event and stress-test tables, CSV rows, balance-chart points and
 * a paged text report. The grid, event and stress functions return plain lines of cell texts. The
 * CSV export and the printed report are both built from those lines, so screen, export and print
 * agree. StorePlanChartSeries copies the chart points into the shared state for another screen.
 * WritePlanReport writes through a line-counting wrapper, and that count drives where it breaks
 * pages.
 */
#include "core/plan_report.h"

#include "core/format.h"
#include "core/plain_text_report.h"
#include "core/rates.h"
#include "core/report_texts.h"
#include "core/report_writer.h"
#include "core/shared_state.h"

#include <algorithm>
#include <cstddef>
#include <set>

namespace {

// Copies a fixed-size row of texts into a vector so that callers can insert an extra column, such
// as "No.", in front or in the middle.
template <std::size_t N>
std::vector<std::string> Cells(const std::array<std::string, N>& cells)
{
    return {cells.begin(), cells.end()};
}

// A text that begins with the decimal point gets a "0" in front, so a rate under one never starts
// with ".". The unit " %" always follows.
std::string RateText(Currency rate)
{
    const std::string digits = FormatMask(rate, "###.00");
    return (digits.rfind('.', 0) == 0 ? "0" + digits : digits) + " %";
}

// Strips only blank characters, not tabs. An empty or all-blank text gives an empty string.
std::string Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

// Forwards to a writer and counts the lines finished on the present page, so a report knows when
// to turn the page.
class LineCountingWriter : public ReportWriter
{
public:
    explicit LineCountingWriter(ReportWriter& out) : m_out(out) {}

    void printAtColumn(int column) override { m_out.printAtColumn(column); }
    void printText(std::string_view text) override { m_out.printText(text); }
    void printField(int column, std::string_view text, int width) override { m_out.printField(column, text, width); }
    // Only line ends are counted. Text printed without a following endLine does not add to the
    // page's count.
    void endLine() override
    {
        m_out.endLine();
        ++m_lines;
    }
    // The count restarts at zero only when the page is turned through this wrapper. That reset
    // lets the page checks in WritePlanReport fire once per page.
    void newPage() override
    {
        m_out.newPage();
        m_lines = 0;
    }
    int page() const override { return m_out.page(); }

    // Lines finished since the last newPage, which is what the page-break tests compare against
    // linesPerPage.
    int lines() const { return m_lines; }

private:
    ReportWriter& m_out;
    int m_lines = 0;
};

// Widths and columns of the printed layout. Values line up at ValueColumn in the loan section and
// at ResultValueColumn in the results. Notes wrap at NoteWidth columns.
constexpr int RuleLength = 75;
constexpr int ValueColumn = 34;
constexpr int ResultValueColumn = 55;
constexpr int ColumnGap = 2;
constexpr int NoteWidth = 72;

// The columns of a table of lines: where each starts and how wide it is. The first column is
// written from its start, the others right-aligned in their width, two blanks apart.
struct TableColumns
{
    std::vector<int> start;
    std::vector<int> width;
};

// Lines may have different numbers of cells. Each column's width is the widest cell at that index
// in any line, and each start is the previous start plus its width plus ColumnGap. Example: widths
// 3 and 10 from column 2 give starts 2 and 7.
TableColumns ColumnsFor(const std::vector<std::vector<std::string>>& lines, int firstColumn)
{
    TableColumns columns;
    for (const auto& line : lines)
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (columns.width.size() <= i)
                columns.width.push_back(0);
            columns.width[i] = std::max(columns.width[i], TextColumns(line[i]));
        }
    int at = firstColumn;
    for (std::size_t i = 0; i < columns.width.size(); ++i) {
        columns.start.push_back(at);
        at += columns.width[i] + ColumnGap;
    }
    return columns;
}

// The span from the first column's start to the last column's end. With starts 2 and 7 and widths
// 3 and 10, that is 7 + 10 - 2 = 15. With no columns it is 0.
int TableWidth(const TableColumns& columns)
{
    if (columns.start.empty())
        return 0;
    return columns.start.back() + columns.width.back() - columns.start.front();
}

// Empty cells are skipped, so the blank upper half of a one-word heading prints nothing. Cells
// beyond the measured columns are dropped, and the line is ended even when every cell is empty.
void WriteTableLine(ReportWriter& out, const TableColumns& columns, const std::vector<std::string>& cells)
{
    for (std::size_t i = 0; i < cells.size() && i < columns.start.size(); ++i) {
        if (cells[i].empty())
            continue;
        if (i == 0) {
            out.printAtColumn(columns.start[i]);
            out.printText(cells[i]);
        } else {
            out.printField(columns.start[i], cells[i], columns.width[i]);
        }
    }
    out.endLine();
}

void WriteCaptionLine(ReportWriter& out, std::string_view caption, std::string_view value, int valueColumn)
{
    out.printAtColumn(2);
    out.printText(caption);
    out.printAtColumn(valueColumn);
    out.printText(value);
    out.endLine();
}

// A long text broken at blanks into lines of at most `width` columns (a longer word stays whole).
std::vector<std::string> WrapText(std::string_view text, int width)
{
    // Runs of blanks give empty words, which are skipped, so no line gains doubled blanks. An
    // empty text gives no lines at all.
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const std::string_view word = text.substr(at, end - at);
        if (!word.empty()) {
            // The width test applies only once a line holds a word, so a word longer than `width`
            // still starts its own line. Example: "Note: a b" at width 7 wraps to "Note: a" (5 + 1
            // + 1 = 7) and "b".
            if (!line.empty() && TextColumns(line) + 1 + TextColumns(word) > width) {
                lines.push_back(line);
                line.clear();
            }
            if (!line.empty())
                line += ' ';
            line += word;
        }
        at = end + 1;
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// A heading of one or two words over two lines: the first word above, the rest below, so the
// heading takes no more room than the amounts under it.
std::pair<std::vector<std::string>, std::vector<std::string>> SplitHeadings(const std::vector<std::string>& headings)
{
    std::vector<std::string> top;
    std::vector<std::string> bottom;
    // A heading with no blank goes wholly to the lower line, so it sits directly above the
    // amounts. Otherwise everything after the first blank goes below, e.g. "Total paid" becomes
    // "Total" over "paid".
    for (const std::string& heading : headings) {
        const auto blank = heading.find(' ');
        if (blank == std::string::npos) {
            top.emplace_back();
            bottom.push_back(heading);
        } else {
            top.push_back(heading.substr(0, blank));
            bottom.push_back(heading.substr(blank + 1));
        }
    }
    return {top, bottom};
}

// These look up table rows by the enum's position; rates.cpp's static_assert keeps row i for the
// value at position i.
std::string CompoundingText(Compounding compounding)
{
    return Trimmed(CompoundingTable()[static_cast<std::size_t>(compounding)].listText);
}

std::string FrequencyText(PaymentFrequency frequency)
{
    return Trimmed(PaymentFrequencyTable()[static_cast<std::size_t>(frequency)].listText);
}

std::string DaysInYearText(RateFactor factor)
{
    return std::string(RateFactorTable()[static_cast<std::size_t>(factor)].caption);
}

// The singular is chosen by value, e.g. 1 and 6 give "1 year 6 months", and 0 months gives "0
// months".
std::string AmortizationText(int years, int months)
{
    return std::to_string(years) + (years == 1 ? " year " : " years ") + std::to_string(months) +
           (months == 1 ? " month" : " months");
}

} // namespace

std::vector<std::vector<std::string>> PlanGridLines(const PlanResult& result, PlanView view, std::string_view symbol)
{
    std::vector<std::vector<std::string>> lines;
    if (view == PlanView::AllPayments) {
        std::vector<std::string> heading = Cells(PlanScheduleHeadings());
        heading.insert(heading.begin(), "No.");
        lines.push_back(std::move(heading));
        lines.reserve(result.rows.size() + 1);
        for (const PlanRow& row : result.rows) {
            std::vector<std::string> cells = Cells(PlanRowCells(row, symbol));
            cells.insert(cells.begin(), std::to_string(row.number));
            lines.push_back(std::move(cells));
        }
    } else {
        std::vector<std::string> heading = Cells(PlanYearHeadings());
        // In the year view the count of payments becomes the second column, right after the year.
        heading.insert(heading.begin() + 1, "Payments");
        lines.push_back(std::move(heading));
        for (const PlanYearRow& year : FoldPlanByYear(result.rows)) {
            std::vector<std::string> cells = Cells(PlanYearCells(year, symbol));
            cells.insert(cells.begin() + 1, std::to_string(year.payments));
            lines.push_back(std::move(cells));
        }
    }
    return lines;
}

CsvRows PlanCsvRows(const PlanResult& result, PlanView view, std::string_view symbol)
{
    CsvRows rows;
    for (const auto& line : PlanGridLines(result, view, symbol)) {
        CsvRow row;
        for (const std::string& cell : line)
            row.push_back(rows.empty() ? cell : PlainNumber(cell, symbol));
        rows.push_back(std::move(row));
    }
    // After the schedule come two-cell result lines, then one "Note" line per note, then the
    // stress table with its heading row. Rows therefore have different cell counts.
    for (const PlanResultLine& line : PlanResultLines(result, symbol))
        rows.push_back({line.caption, PlainNumber(line.value, symbol)});
    for (const std::string& note : result.notes)
        rows.push_back({"Note", note});
    if (!result.renewals.empty()) {
        rows.push_back(Cells(PlanStressHeadings()));
        for (const PlanRenewal& renewal : result.renewals) {
            CsvRow row;
            for (const std::string& cell : PlanStressCells(renewal, symbol))
                row.push_back(PlainNumber(cell, symbol));
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

std::string PlanEventKindText(PlanEventKind kind)
{
    switch (kind) {
    case PlanEventKind::LumpSum:
        return "Lump sum";
    case PlanEventKind::ExtraEachPayment:
        return "Extra with every payment";
    case PlanEventKind::PaymentChange:
        return "Payment change";
    case PlanEventKind::Renewal:
        return "Renewal / rate change";
    }
    // Reached only for a value outside the listed kinds; it gives an empty text.
    return {};
}

PlanEventTexts PlanEventHeadings()
{
    return {"Event", "Date", "Until", "Amount or rate", "Choice"};
}

PlanEventTexts PlanEventCells(const PlanEvent& event, std::string_view symbol)
{
    PlanEventTexts cells;
    cells[0] = PlanEventKindText(event.kind);
    cells[1] = IsoDate(event.date);
    // Cells left unset stay empty: "Until" is filled only for extra-with-every-payment events, and
    // only lump sums and extras carry a prepayment choice.
    switch (event.kind) {
    case PlanEventKind::LumpSum:
    case PlanEventKind::ExtraEachPayment:
        if (event.kind == PlanEventKind::ExtraEachPayment)
            cells[2] = event.until ? IsoDate(*event.until) : "the end";
        cells[3] = PlanAmountText(event.amount, symbol);
        cells[4] = event.effect == PrepaymentEffect::LowerPayment ? "lower the payment" : "shorten the term";
        break;
    case PlanEventKind::PaymentChange:
        // A percent change shows the rate with a leading "+"; otherwise the amount is the new
        // payment itself.
        cells[3] = event.byPercent ? "+" + RateText(event.percent) : PlanAmountText(event.amount, symbol);
        cells[4] = event.byPercent ? "raise the payment" : "new payment";
        break;
    case PlanEventKind::Renewal:
        cells[3] = RateText(event.rate);
        cells[4] = event.keepPayment ? "keep the payment" : "re-calculate the payment";
        break;
    }
    return cells;
}

std::vector<std::vector<std::string>> PlanStressLinesByRenewal(const PlanResult& result, std::string_view symbol)
{
    const PlanStressTexts headings = PlanStressHeadings();
    std::vector<std::vector<std::string>> lines;
    // Each heading starts its own line, and every renewal then adds one cell to each line.
    // Headings and cells share the PlanStressTexts type, so their counts match. With no renewals,
    // each line holds only its heading.
    for (const std::string& heading : headings)
        lines.push_back({heading});
    for (const PlanRenewal& renewal : result.renewals) {
        const PlanStressTexts cells = PlanStressCells(renewal, symbol);
        for (std::size_t i = 0; i < cells.size(); ++i)
            lines[i].push_back(cells[i]);
    }
    return lines;
}

std::vector<PlanChartPoint> PlanBalanceChartPoints(const PlanRequest& request, const PlanResult& result)
{
    std::vector<PlanChartPoint> points;
    // No chart unless the plan ran to completion and produced rows.
    if (result.outcome != PlanOutcome::Completed || result.rows.empty())
        return points;
    // Only the year of each event's date matters, so several events in one year give a single "*".
    std::set<int> eventYears;
    for (const PlanEvent& event : request.events)
        eventYears.insert(event.date.year);
    // The first point is the full principal, labelled "Start", ahead of the yearly balances.
    points.push_back({"Start", request.principal.toDouble()});
    for (const PlanYearRow& year : FoldPlanByYear(result.rows))
        points.push_back(
            {std::to_string(year.year) + (eventYears.count(year.year) != 0 ? "*" : ""), year.balance.toDouble()});
    return points;
}

void StorePlanChartSeries(SharedState& state, const PlanRequest& request, const PlanResult& result)
{
    const std::vector<PlanChartPoint> points = PlanBalanceChartPoints(request, result);
    const int count = std::min(static_cast<int>(points.size()), YearRows);
    // Slots 1..YearRows are cleared first, so points left from a longer earlier chart do not
    // remain. Slot 0 is not touched.
    for (int i = 1; i <= YearRows; ++i)
        state.ChartSeries[static_cast<std::size_t>(i)] = {};
    // Points are stored from slot 1, and at most YearRows of them; the rest are dropped. Even with
    // no points, ResultCount becomes 0 and the title is set.
    for (int i = 0; i < count; ++i) {
        ChartPoint& point = state.ChartSeries[static_cast<std::size_t>(i + 1)];
        point.label = points[static_cast<std::size_t>(i)].label;
        point.value = points[static_cast<std::size_t>(i)].value;
    }
    state.ResultCount = count;
    state.ChartTitle = PlanChartTitle;
}

void WritePlanReport(const PlanRequest& request, const PlanResult& result, PlanView view, int linesPerPage,
                     ReportWriter& target)
{
    // A page length under 1 is raised to 1, so the page tests below always have a positive limit.
    linesPerPage = std::max(linesPerPage, 1);
    // All output goes through this wrapper so that out.lines() tracks the current page.
    LineCountingWriter out(target);
    const std::string& symbol = request.currencySymbol;

    out.endLine();
    WriteLineAt(out, 32, " Mortgage Planner");
    WriteRule(out, RuleLength);
    out.endLine();
    WriteCaptionLine(out, "Principal amount of mortgage.", PlanAmountText(request.principal, symbol), ValueColumn);
    WriteCaptionLine(out, "Annual interest rate.", RateText(request.annualRate), ValueColumn);
    WriteCaptionLine(out, "Amortization period.", AmortizationText(request.years, request.months), ValueColumn);
    WriteCaptionLine(out, "Interest compound periods.", CompoundingText(request.compounding), ValueColumn);
    WriteCaptionLine(out, "Frequency of each payment.", FrequencyText(request.frequency), ValueColumn);
    WriteCaptionLine(out, "Days in year.", DaysInYearText(request.rateFactor), ValueColumn);
    WriteCaptionLine(out, "First payment date.", IsoDate(request.firstPayment), ValueColumn);
    WriteRule(out, RuleLength);
    out.endLine();

    // The events table is printed only when there are events. Its column starts come from the
    // widest cell per column, numbered "No." from 1.
    if (!request.events.empty()) {
        WriteLineAt(out, 2, "Events");
        std::vector<std::vector<std::string>> lines;
        std::vector<std::string> heading = Cells(PlanEventHeadings());
        heading.insert(heading.begin(), "No.");
        lines.push_back(heading);
        for (std::size_t i = 0; i < request.events.size(); ++i) {
            std::vector<std::string> cells = Cells(PlanEventCells(request.events[i], symbol));
            cells.insert(cells.begin(), std::to_string(i + 1));
            lines.push_back(std::move(cells));
        }
        // Every column of this list is written from its left edge: its texts are words.
        const TableColumns columns = ColumnsFor(lines, 2);
        for (const auto& line : lines) {
            // A long list of events goes on over the pages, each with its footer.
            if (out.lines() + 3 >= linesPerPage)
                WritePageFooter(out);
            for (std::size_t i = 0; i < line.size(); ++i) {
                out.printAtColumn(columns.start[i]);
                out.printText(line[i]);
            }
            out.endLine();
        }
        WriteRule(out, RuleLength);
        out.endLine();
    }

    WriteLineAt(out, 2, "Results");
    for (const PlanResultLine& line : PlanResultLines(result, symbol))
        WriteCaptionLine(out, line.caption + ":", line.value, ResultValueColumn);
    // Each note is wrapped with its "Note: " prefix. The first line starts at column 2 and the
    // rest are indented to column 8.
    for (const std::string& note : result.notes) {
        const std::vector<std::string> wrapped = WrapText("Note: " + note, NoteWidth);
        for (std::size_t i = 0; i < wrapped.size(); ++i)
            WriteLineAt(out, i == 0 ? 2 : 8, wrapped[i]);
    }
    WriteRule(out, RuleLength);
    out.endLine();

    if (!result.renewals.empty()) {
        WriteLineAt(out, 2, "Stress test: the renewal rate 1, 2 and 3 points higher");
        // The stress table is printed turned on its side, one line per heading, so it widens with
        // the number of renewals.
        const auto stress = PlanStressLinesByRenewal(result, symbol);
        const TableColumns columns = ColumnsFor(stress, 2);
        for (const auto& line : stress)
            WriteTableLine(out, columns, line);
        WriteRule(out, RuleLength);
        out.endLine();
    }

    const std::vector<std::vector<std::string>> lines = PlanGridLines(result, view, symbol);
    // Widths are measured from the data rows and the two split heading halves, leaving out the
    // unsplit heading line. Example: a two-word heading then needs only its longer word's width.
    std::vector<std::vector<std::string>> measured(lines.begin() + 1, lines.end());
    // References rather than a structured binding: the lambda below captures them, which clang
    // before 16 refuses for structured bindings.
    const auto headings = SplitHeadings(lines.front());
    const std::vector<std::string>& headingTop = headings.first;
    const std::vector<std::string>& headingBottom = headings.second;
    measured.push_back(headingTop);
    measured.push_back(headingBottom);
    const TableColumns columns = ColumnsFor(measured, 2);
    // The rule under the schedule is at least RuleLength long and grows to the table's full width
    // when the table is wider.
    const int rule = std::max(RuleLength, TableWidth(columns));
    // Captures by reference, so each repeat of the heading uses the same columns and the same
    // wrapper, and its lines count toward the page.
    const auto writeHeading = [&] {
        WriteTableLine(out, columns, headingTop);
        WriteTableLine(out, columns, headingBottom);
        WriteRule(out, rule);
    };
    writeHeading();
    // Three lines of every page are the footer's.
    for (std::size_t row = 1; row < lines.size(); ++row) {
        // For example, with 60 lines a page, the break comes once 57 lines are on it. The footer
        // then goes out, followed by a blank line and the heading before the next row.
        if (out.lines() + 3 >= linesPerPage) {
            WritePageFooter(out);
            out.endLine();
            writeHeading();
        }
        WriteTableLine(out, columns, lines[row]);
    }
    // The schedule ends with a closing rule; no footer is written after the last page.
    WriteRule(out, rule);
}
