// The printed comparison: the heading block, the rows as Calculate wrote them, and the
// additional payments each row applied, five rows across the page.
#include "reports/reports.h"

#include "core/comparison.h"
#include "core/shared_state.h"
#include "platform/printer.h"
#include "reports/print_job.h"

#include <algorithm>
#include <array>

namespace {

constexpr int RuleLength = 76;

constexpr const char* Heading1 =
    "Row       Amorti- Retired Number    Amount    Annual    Principal   Total";
constexpr const char* Heading2 =
    "Compound  zation  at end  Annual    of        Interest  + Interest  Interest";
constexpr const char* Heading3 =
    "Frequency Period  of Year Payments  Mortgage  Rate      Payment     Payment";
constexpr const char* AppliedHeading = "* Additional Payments Applied";
constexpr int AppliedHeadingColumn = 25;

// Columns of the five groups across the page.
constexpr std::array<int, 5> GroupColumns = {1, 16, 32, 48, 64};
constexpr int GroupsPerBlock = static_cast<int>(GroupColumns.size());

bool NearPageEnd(int lineCount, int linesPerPage)
{
    return lineCount % linesPerPage == 0 || (lineCount - 1) % linesPerPage == 0 ||
           (lineCount - 2) % linesPerPage == 0;
}

}  // namespace

void PrintComparison(SharedState& state, const ComparisonState& comparison, MessageBoxes& messages,
                     Printer& printer)
{
    if (!StartReport(state, messages, printer, "Mortgage Comparisons", " Mortgage Comparisons"))
        return;
    const int linesPerPage = ReportLinesPerPage(state);

    PrintRule(printer, RuleLength);
    printer.endLine();
    PrintLineAt(printer, 2, Heading1);
    PrintLineAt(printer, 2, Heading2);
    PrintLineAt(printer, 2, Heading3);
    PrintRule(printer, RuleLength);
    printer.endLine();

    // Every row line ends in two line breaks, so each is followed by an empty line.
    printer.printAtColumn(1);
    printer.printText(state.ReportText[1]);
    printer.endLine();

    int lineCount = 10 + 2 * comparison.RowsCompared;
    if (comparison.MaxAppliedCount != 0) {
        PrintLineAt(printer, AppliedHeadingColumn, AppliedHeading);
        PrintRule(printer, RuleLength);
        printer.endLine();
        lineCount += 2;

        const int maxGroup = std::clamp(comparison.MaxGroupIndex, 0, ComparisonState::Groups - 1);
        for (int block = 0; block < static_cast<int>(comparison.BlockLines.size()); ++block) {
            const int firstGroup = block * GroupsPerBlock;
            if (block > 0 && maxGroup < firstGroup)
                break;
            const int lastGroup = std::min(maxGroup, firstGroup + GroupsPerBlock - 1);
            const int lastLine =
                std::clamp(comparison.BlockLines[static_cast<std::size_t>(block)], 0,
                           ComparisonState::GroupLines - 1);
            for (int line = 0; line <= lastLine; ++line) {
                for (int group = firstGroup; group <= lastGroup; ++group) {
                    const auto g = static_cast<std::size_t>(group);
                    const auto i = static_cast<std::size_t>(line);
                    printer.printAtColumn(GroupColumns[g - static_cast<std::size_t>(firstGroup)]);
                    printer.printText(comparison.AppliedYearText[g][i] + comparison.AppliedAmountText[g][i]);
                }
                printer.endLine();
                PrintRule(printer, RuleLength);
                printer.endLine();
                lineCount += 3;
                if (NearPageEnd(lineCount, linesPerPage)) {
                    printer.newPage();
                    printer.endLine();
                    PrintLineAt(printer, AppliedHeadingColumn, AppliedHeading);
                    printer.endLine();
                    PrintRule(printer, RuleLength);
                    printer.endLine();
                    lineCount = 4;
                }
            }
        }
    }

    EndPrintJob(printer, messages);
}
