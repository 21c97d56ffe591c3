// What both reports share: the measured lines per page, the start checks, the Courier font,
// the page footer and the end of the job with its message.
#include "report_fixtures.h"

#include "core/report_texts.h"
#include "platform/message_boxes.h"
#include "reports/reports.h"
#include "test_support/scripted_message_boxes.h"
#include "test_support/text_recorder_printer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace report_fixtures;
using Lines = std::vector<std::string>;

// Eleven inches is 15840 twips, so a text height of 240 gives 15840 / 240 - 7 = 59 lines, and 250
// gives 63.36 - 7 = 56.36, which rounds to 56.
TEST(MeasureLinesPerPage, ElevenInchesOverTheTextHeightLessSeven)
{
    struct Case
    {
        double heightTwips;
        bool measured;
        int linesPerPage; // starting from 40
    };
    const std::vector<Case> cases = {
        {240.0, true, 59},
        {250.0, true, 56},   // 56.36
        {248.8, true, 57},   // Liberation Mono 11 point bold: 56.66
        {211.2, true, 68},   // exactly 68
        {320.0, true, 42},   // 42.5 goes to the even neighbour
        {192.0, true, 76},   // 75.5 goes to the even neighbour
        {2112.0, false, 40}, // 0.5 gives 0 lines: no divisor
        {3000.0, false, 40}, // below zero
        {0.0, false, 40},
        {-240.0, false, 40},
        {std::numeric_limits<double>::quiet_NaN(), false, 40},
        {std::numeric_limits<double>::infinity(), false, 40},
        {0.001, false, 40}, // more lines than an Integer holds
    };
    for (const Case& c : cases) {
        SharedState state;
        // Starting from 40 shows which cases wrote a new value and which left the state alone.
        state.LinesPerPage = 40;
        TextRecorderPrinter printer;
        printer.textHeight = c.heightTwips;
        EXPECT_EQ(MeasureLinesPerPage(state, printer), c.measured) << c.heightTwips;
        EXPECT_EQ(state.LinesPerPage, c.linesPerPage) << c.heightTwips;
        // Measuring only reads the printer's text height and prints nothing.
        EXPECT_TRUE(printer.transcript().empty()) << "measuring prints nothing";
    }
}

TEST(ReportLinesPerPage, FallsBackToFiftyNineWithoutAMeasure)
{
    SharedState state;
    // Zero or a negative stored value falls back to 59, and any positive value is used as it is,
    // even 1.
    for (const auto& [stored, used] : std::vector<std::pair<int, int>>{{0, 59}, {-3, 59}, {1, 1}, {56, 56}}) {
        state.LinesPerPage = stored;
        EXPECT_EQ(ReportLinesPerPage(state), used) << stored;
    }
}

// Both reports, started from the state their screen leaves.
struct Report
{
    const char* name;
    // Starts the report on the given state, message boxes and printer.
    std::function<void(SharedState&, MessageBoxes&, Printer&)> print;
    // Fills the state as the report's screen leaves it after Calculate.
    std::function<void(SharedState&)> calculate;
};

std::vector<Report> Reports()
{
    return {
        {"table",
         [](SharedState& s, MessageBoxes& m, Printer& p) {
             // Static, so the table is calculated once and lives on after the call;
             // PrintMortgageTable only gets a pointer to it.
             static const TableCalculation calculation = CalculatedTable(ViewAnnualTotals).calculation;
             PrintMortgageTable(s, m, p, &calculation);
         },
         [](SharedState& s) { s = CalculatedTable(ViewAnnualTotals).state; }},
        {"comparison", [](SharedState& s, MessageBoxes& m, Printer& p) { PrintComparison(s, ComparisonState{}, m, p); },
         [](SharedState& s) { s = CalculatedComparison({{}}).state; }},
    };
}

TEST(ReportStart, WithoutResultsTellsTheUserAndPrintsNothing)
{
    for (const Report& report : Reports()) {
        SharedState state;
        report.calculate(state);
        state.ResultCount = 0; // an edit after Calculate, or a failed Calculate
        ScriptedMessageBoxes messages;
        TextRecorderPrinter printer;
        report.print(state, messages, printer);
        // Exactly one message, the help notice; no font is set and nothing is printed.
        ASSERT_EQ(messages.asked.size(), 1u) << report.name;
        EXPECT_EQ(messages.asked[0].text, " No data to Print. Calculate.") << report.name;
        EXPECT_EQ(messages.asked[0].title, "Help") << report.name;
        EXPECT_EQ(messages.asked[0].buttons, MessageButtons::Ok) << report.name;
        EXPECT_TRUE(printer.transcript().empty()) << report.name;
    }
}

TEST(ReportStart, AnythingButYesToTheQuestionPrintsAndChangesNothing)
{
    for (const Report& report : Reports()) {
        for (const MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Ok}) {
            SharedState state;
            report.calculate(state);
            // Courier is chosen and a 250-twip Courier font is on offer. Setting that font would
            // change the 59 to 56, so an unchanged 59 shows the font was never set.
            state.PrinterFontChoice = 1;
            state.LinesPerPage = 59;
            ScriptedMessageBoxes messages;
            messages.answers.push_back(answer);
            TextRecorderPrinter printer;
            printer.fontHeights["Courier New"] = 250.0;
            report.print(state, messages, printer);
            ASSERT_EQ(messages.asked.size(), 1u) << report.name;
            EXPECT_EQ(messages.asked[0].text, "Continue with Printout.") << report.name;
            EXPECT_EQ(messages.asked[0].title, "Printer") << report.name;
            EXPECT_EQ(messages.asked[0].buttons, MessageButtons::YesNo) << report.name;
            EXPECT_TRUE(printer.transcript().empty()) << report.name << ": no output, no font";
            EXPECT_EQ(state.LinesPerPage, 59) << report.name;
        }
    }
}

TEST(ReportStart, StandardFontStartsWithOneEmptyLineCourierWithTwo)
{
    for (const Report& report : Reports()) {
        for (const int choice : {0, 1}) {
            SharedState state;
            report.calculate(state);
            state.PrinterFontChoice = choice;
            ScriptedMessageBoxes messages;
            TextRecorderPrinter printer;
            // No answer is queued here, yet the transcript that follows shows the printout went
            // ahead.
            report.print(state, messages, printer);
            const Lines& out = printer.transcript();
            // The standard font starts with one empty line; Courier prints an empty line, switches
            // to Courier New 11 bold and prints another.
            const Lines start = choice == 0 ? Lines{""} : Lines{"", "<font Courier New 11 bold>", ""};
            ASSERT_GT(out.size(), start.size());
            EXPECT_EQ(Lines(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(start.size())), start)
                << report.name << " choice " << choice;
            // The line right after the start is the title, indented 32 spaces.
            EXPECT_EQ(out[start.size()].substr(0, 32), std::string(32, ' ')) << "title at column 32";
            EXPECT_EQ(state.LinesPerPage, 59) << "240 twips in either font";
        }
    }
}

TEST(SetCourierPrinterFont, AFailingFontEndsItQuietly)
{
    SharedState state;
    state.LinesPerPage = 59;
    TextRecorderPrinter printer;
    printer.fontHeights["Courier New"] = 250.0;
    printer.failSetFont = true;
    SetCourierPrinterFont(state, printer);
    EXPECT_EQ(printer.transcript(), Lines{""}) << "the empty line in the old font is printed";
    EXPECT_EQ(state.LinesPerPage, 59) << "not measured again";

    printer.failSetFont = false;
    printer.fontHeights["Courier New"] = 0.0; // the font is set but cannot be measured
    SetCourierPrinterFont(state, printer);
    // The font stays set, but a height of 0 is no measure, so the lines per page stay at 59.
    EXPECT_EQ(printer.font().family, "Courier New");
    EXPECT_EQ(state.LinesPerPage, 59);
}

TEST(WritePageFooter, TwoEmptyLinesThePageNumberAtColumnFortyAndANewPage)
{
    TextRecorderPrinter printer;
    printer.printText("x");
    printer.endLine();
    // Each footer prints two empty lines, "Page n" after 39 spaces and a new page; the page number
    // counts up from 1 across the calls.
    WritePageFooter(printer);
    WritePageFooter(printer);
    EXPECT_EQ(printer.transcript(),
              (Lines{"x", "", "", std::string(39, ' ') + "Page 1", TextRecorderPrinter::NewPageMark, "", "",
                     std::string(39, ' ') + "Page 2", TextRecorderPrinter::NewPageMark}));
}

TEST(EndPrintJob, TellsWhereThePrintoutWentOrWhyItFailed)
{
    struct Case
    {
        const char* name;
        std::string location;
        std::string error;
        Lines messages; // text of each "Printer" message
    };
    // No location and no error give no message, a location alone gives the saved-as message, and
    // an error replaces the location in the message.
    const std::vector<Case> cases = {
        {"printer", "", "", {}},
        {"pdf",
         "/home/u/Documents/Mortgage Table 2026-12-13 14-00-00.pdf",
         "",
         {"The printout was saved as /home/u/Documents/Mortgage Table 2026-12-13 14-00-00.pdf"}},
        {"failure",
         "/ignored.pdf",
         "Cannot write the file /x.pdf",
         {"The printout failed: Cannot write the file /x.pdf"}},
    };
    for (const Case& c : cases) {
        TextRecorderPrinter printer;
        printer.location = c.location;
        printer.endDocError = c.error;
        ScriptedMessageBoxes messages;
        printer.printText("x");
        EndPrintJob(printer, messages);
        // Whatever the outcome, the job closes the page and then ends the document after the
        // printed text.
        EXPECT_EQ(printer.transcript(), (Lines{"x", TextRecorderPrinter::NewPageMark, TextRecorderPrinter::EndDocMark}))
            << c.name;
        Lines texts;
        for (const auto& asked : messages.asked) {
            texts.push_back(asked.text.toStdString());
            EXPECT_EQ(asked.title, "Printer") << c.name;
            EXPECT_EQ(asked.buttons, MessageButtons::Ok) << c.name;
        }
        EXPECT_EQ(texts, c.messages) << c.name;
    }
}

TEST(PrintMortgageTable, AFailedPrintoutIsReportedToTheUser)
{
    TableLoan loan = CalculatedTable(ViewAnnualTotals);
    ScriptedMessageBoxes messages;
    TextRecorderPrinter printer;
    printer.endDocError = "No space left on device";
    PrintMortgageTable(loan.state, messages, printer, &loan.calculation);
    // The first message is the "Continue with Printout." question; the second reports the error
    // from the end of the document.
    ASSERT_EQ(messages.asked.size(), 2u);
    EXPECT_EQ(messages.asked[1].text, "The printout failed: No space left on device");
    EXPECT_EQ(messages.asked[1].title, "Printer");
}

} // namespace
