// The printed mortgage table: the loan, the results, the amortization table of the view last
// calculated with page numbers, the totals and the list of additional payments.
#include "reports/reports.h"

#include "core/format.h"
#include "core/shared_state.h"
#include "platform/printer.h"
#include "reports/print_job.h"

#include <algorithm>
#include <initializer_list>
#include <string>

namespace {

constexpr int RuleLength = 75;

constexpr const char* LoanHeading1 =
    "Principal      Annual        Amortization   Interest           Frequency";
constexpr const char* LoanHeading2 =
    "amount of      interest      period in      compounding        and type of";
constexpr const char* LoanHeading3 =
    "mortage.       rate(%).      years.         periods in year.   each payment";
constexpr const char* ResultHeading1 =
    "Days   Interest    No. of     No. years  Principal   Total paid    Total of";
constexpr const char* ResultHeading2 =
    "in     rate        payments   to final   + Interest  over life     interest";
constexpr const char* ResultHeading3 =
    "year   factor      each year  payment    payment     of mortgage   savings";
constexpr const char* TableHeading1 =
    " Payment    Interest   Principal     Remaining    Cumulative     Cumulative";
constexpr const char* TableHeading2All =
    "No. Year     Payment     Payment       Balance      Interest      Principal";
constexpr const char* TableHeading2Annual =
    "  Year       Payment     Payment       Balance      Interest      Principal";

// The line counter starts below the heading blocks of the first page and restarts below the
// repeated table heading of every later one.
constexpr int FirstPageCounter = 26;
constexpr int LaterPageCounter = 7;

// One item of a printed line: its column and its text.
struct Item
{
    int column;
    std::string text;
};

void PrintItems(Printer& printer, std::initializer_list<Item> items)
{
    for (const Item& item : items) {
        printer.printAtColumn(item.column);
        printer.printText(item.text);
    }
    printer.endLine();
}

// An amount is printed whole even when it is wider than its field.
std::string Field(const std::string& text, int width)
{
    return RightAlignWhole(text, width);
}

void PrintTableHeading(Printer& printer, int tableView, bool withRuleAndSpace)
{
    PrintLineAt(printer, 2, TableHeading1);
    PrintLineAt(printer, 2, tableView == ViewAll ? TableHeading2All : TableHeading2Annual);
    if (withRuleAndSpace) {
        PrintRule(printer, RuleLength);
        printer.endLine();
    }
}

// The table heading again at the top of a new page.
void RepeatTableHeading(Printer& printer, int tableView)
{
    printer.endLine();
    PrintTableHeading(printer, tableView, true);
}

void PrintLoanLine(Printer& printer, const SharedState& state, const TableReportFields& fields)
{
    const std::string& symbol = state.CurrencySymbol;
    PrintItems(printer, {
        {2, Field(symbol + FormatMask(state.LoanInputs[1], "###,,###.00"), 11)},
        {14, Field(FormatMask(state.LoanInputs[2], "###.00"), 8) + "%"},
        {29, Field(FormatMask(state.LoanInputs[3], "###"), 4)},
        {40, Field(fields.compoundText, 16)},
        {61, Field(fields.frequencyText, 16)},
    });
}

void PrintResultsLine(Printer& printer, const SharedState& state, const TableReportFields& fields)
{
    const std::string& symbol = state.CurrencySymbol;
    PrintItems(printer, {
        {2, fields.daysText},
        {9, Field(FormatMask(fields.periodicRate, "0.########"), 10)},
        {19, Field(FormatMask(state.PaymentsPerYear, "###.00"), 7)},
        {31, Field(FormatMask(state.YearsToFinalPayment, "###.00"), 6)},
        {40, Field(symbol + FormatMask(fields.payment, "##,,###.00"), 10)},
        {53, Field(symbol + FormatMask(fields.totalPaid, "###,,###.00"), 12)},
        {65, Field(symbol + FormatMask(fields.interestSavings, "####,,###.00"), 12)},
    });
}

std::string Amount(Currency value, int width)
{
    return Field(FormatMask(value, "####,,###.00"), width);
}

void PrintTableLine(Printer& printer, const SharedState& state, int row)
{
    const auto& table = state.ScheduleTable;
    std::string number;
    if (state.TableView == ViewAll) {
        // The year a payment falls in: 1 for the first PaymentsPerYear payments, and so on.
        const int year = state.PaymentsPerYear > 0 ? (row - 1) / state.PaymentsPerYear + 1 : 0;
        number = Field(FormatMask(table(1, row), "###"), 3) + "  " + Field(FormatMask(year, "###"), 3);
    } else {
        number = Field(FormatMask(table(1, row), "####"), 5);
    }
    PrintItems(printer, {
        {2, number},
        {14, Amount(table(2, row), 8)},
        {26, Amount(table(3, row), 8)},
        {36, Amount(table(4, row), 12)},
        {50, Amount(table(5, row), 12)},
        {65, Amount(table(6, row), 12)},
    });
}

void PrintTotalsLine(Printer& printer, const SharedState& state, int row)
{
    const auto& table = state.ScheduleTable;
    const std::string& symbol = state.CurrencySymbol;
    PrintItems(printer, {
        {2, "Total:"},
        {36, Field(symbol + FormatMask(table(4, row), "####,,###.00"), 12)},
        {50, Field(symbol + FormatMask(table(5, row), "####,,###.00"), 12)},
        {65, Field(symbol + FormatMask(table(6, row), "####,,###.00"), 12)},
    });
}

}  // namespace

void PrintMortgageTable(SharedState& state, MessageBoxes& messages, Printer& printer,
                        const TableReportFields& fields)
{
    if (!StartReport(state, messages, printer, "Mortgage Table", " Mortgage Table"))
        return;
    const int linesPerPage = ReportLinesPerPage(state);
    int counter = FirstPageCounter;

    PrintRule(printer, RuleLength);
    printer.endLine();
    PrintLineAt(printer, 2, LoanHeading1);
    PrintLineAt(printer, 2, LoanHeading2);
    PrintLineAt(printer, 2, LoanHeading3);
    printer.endLine();
    PrintLoanLine(printer, state, fields);
    PrintRule(printer, RuleLength);
    printer.endLine();
    PrintLineAt(printer, 2, ResultHeading1);
    PrintLineAt(printer, 2, ResultHeading2);
    PrintLineAt(printer, 2, ResultHeading3);
    printer.endLine();
    PrintResultsLine(printer, state, fields);
    PrintRule(printer, RuleLength);
    printer.endLine();
    printer.endLine();
    PrintTableHeading(printer, state.TableView, true);

    const int rows = std::clamp(state.TableRowCount, 0, ScheduleRows);
    for (int row = 1; row <= rows; ++row) {
        PrintTableLine(printer, state, row);
        ++counter;
        if (counter % linesPerPage == 0) {
            PageFooter(printer);
            RepeatTableHeading(printer, state.TableView);
            counter = LaterPageCounter;
        }
    }

    PrintRule(printer, RuleLength);
    printer.endLine();
    PrintTotalsLine(printer, state, rows);

    // The additional-payments list moves to a new page only when it would not fit on this one.
    const std::string& list = state.ReportText[1];
    if (!list.empty()) {
        if (counter + state.ListedAdditionalCount + 4 > linesPerPage - 2) {
            PageFooter(printer);
            RepeatTableHeading(printer, state.TableView);
        }
        printer.endLine();
        printer.printAtColumn(2);
        printer.printText(list);
    }

    EndPrintJob(printer, messages);
}
