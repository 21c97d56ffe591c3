// The text recorder is the yardstick of every report test, so its column and page rules are
// checked here on their own.
#include "test_support/text_recorder_printer.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// One scripted print sequence and the whole transcript, marks included, expected from a fresh
// recorder.
struct RecorderCase
{
    const char* name;
    std::function<void(TextRecorderPrinter&)> print;
    Lines transcript;
};

TEST(TextRecorderPrinter, RecordsColumnsLinesAndPages)
{
    const std::vector<RecorderCase> cases = {
        {"column pads with blanks",
         [](TextRecorderPrinter& p) {
             // Columns count from 1, so column 5 comes after four blanks.
             p.printAtColumn(5);
             p.printText("x");
             p.endLine();
         },
         {"    x"}},
        {"column 1 and below start at the margin",
         [](TextRecorderPrinter& p) {
             p.printAtColumn(0);
             p.printText("a");
             p.endLine();
         },
         {"a"}},
        {"a later column on the same line",
         [](TextRecorderPrinter& p) {
             // Column 6 comes after "ab", which ends at column 3, so two blanks fill the gap.
             p.printAtColumn(2);
             p.printText("ab");
             p.printAtColumn(6);
             p.printText("cd");
             p.endLine();
         },
         {" ab  cd"}},
        {"the column right after the text stays on the line",
         [](TextRecorderPrinter& p) {
             p.printAtColumn(1);
             p.printText("abc");
             p.printAtColumn(4);
             p.printText("d");
             p.endLine();
         },
         {"abcd"}},
        {"a column already passed follows on the same line after one blank",
         [](TextRecorderPrinter& p) {
             // "abcdef" ends at column 6, past column 4, so the text continues after exactly one
             // blank rather than on a new line.
             p.printAtColumn(1);
             p.printText("abcdef");
             p.printAtColumn(4);
             p.printText("g");
             p.endLine();
         },
         {"abcdef g"}},
        {"a field wider than its gap is printed whole and followed by one blank",
         [](TextRecorderPrinter& p) {
             // Both texts are longer than the number given after them, yet each is printed whole,
             // the second one blank after the first.
             p.printField(2, "214,059.95", 8);
             p.printField(11, "98,551,372.05", 12);
             p.endLine();
         },
         {" 214,059.95 98,551,372.05"}},
        {"a column move alone leaves no trailing blanks",
         [](TextRecorderPrinter& p) {
             p.printText("a");
             // A column move followed by empty text adds nothing, so the line ends right after
             // "a".
             p.printAtColumn(16);
             p.printText("");
             p.endLine();
         },
         {"a"}},
        {"a character of several bytes takes one column",
         [](TextRecorderPrinter& p) {
             p.printAtColumn(2);
             // The euro sign is three bytes in UTF-8 but counts as one column. So "€1.00" covers
             // columns 2 to 6, x lands in column 7 and y in column 10.
             p.printText("\u20AC1.00");
             p.printAtColumn(7);
             p.printText("x");
             p.printAtColumn(10);
             p.printText("y");
             p.endLine();
         },
         {" \u20AC1.00x  y"}},
        {"CR LF inside a text starts a new line at the margin",
         [](TextRecorderPrinter& p) {
             p.printAtColumn(2);
             // Each CR LF ends a line. The trailing one leaves an empty line open, which endLine
             // then records.
             p.printText("head\r\n\r\n      1  x\r\n");
             p.endLine();
         },
         {" head", "", "      1  x", ""}},
        {"an empty end line is an empty line",
         [](TextRecorderPrinter& p) {
             p.endLine();
             p.endLine();
         },
         {"", ""}},
        {"new page finishes a started line first",
         [](TextRecorderPrinter& p) {
             // newPage records the unfinished "a" as a line before its mark.
             p.printText("a");
             p.newPage();
             p.printText("b");
             p.endDoc();
         },
         {"a", TextRecorderPrinter::NewPageMark, "b", TextRecorderPrinter::EndDocMark}},
        {"font changes and images are marked",
         [](TextRecorderPrinter& p) {
             p.setFont("Courier New", 11, true);
             // The image is recorded only by its size.
             p.printImage(QImage(4, 3, QImage::Format_RGB32));
             p.endDoc();
         },
         {"<font Courier New 11 bold>", "<image 4x3>", TextRecorderPrinter::EndDocMark}},
        {"a printed window is marked with its size and the colour answer, after the line before it",
         [](TextRecorderPrinter& p) {
             QWidget window;
             window.resize(632, 901);
             p.printText("x");
             // true is recorded as colour and false as grey; each window mark follows the line in
             // progress.
             p.printWindow(window, true);
             p.printWindow(window, false);
             p.endDoc();
         },
         {"x", "<window 632x901 colour>", "<window 632x901 grey>", TextRecorderPrinter::EndDocMark}},
    };
    for (const RecorderCase& c : cases) {
        TextRecorderPrinter printer;
        c.print(printer);
        EXPECT_EQ(printer.transcript(), c.transcript) << c.name;
    }
}

TEST(TextRecorderPrinter, CountsPagesWithinAJob)
{
    TextRecorderPrinter printer;
    EXPECT_EQ(printer.page(), 1);
    printer.printText("one");
    printer.newPage();
    EXPECT_EQ(printer.page(), 2);
    printer.printText("two");
    printer.endLine();
    printer.newPage(); // the closing page change of every report
    EXPECT_EQ(printer.page(), 3);
    // endDoc succeeds and resets the page number to 1 for the next job.
    EXPECT_TRUE(printer.endDoc());
    EXPECT_EQ(printer.page(), 1);
    ASSERT_EQ(printer.jobs().size(), 1u);
    const auto& job = printer.jobs()[0];
    EXPECT_TRUE(job.ended);
    ASSERT_EQ(job.pages.size(), 2u) << "the empty page before the end is not ejected";
    EXPECT_EQ(job.pages[0].lines, Lines{"one"});
    EXPECT_EQ(job.pages[1].lines, Lines{"two"});
    EXPECT_EQ(printer.lines(), (Lines{"one", "two"}));
}

TEST(TextRecorderPrinter, AJobStartsWithOutputAndEndsAtEndDoc)
{
    TextRecorderPrinter printer;
    EXPECT_TRUE(printer.endDoc()) << "ending with nothing printed is no job";
    EXPECT_TRUE(printer.jobs().empty());
    printer.setFont("Courier New", 11, true);
    EXPECT_FALSE(printer.jobOpen()) << "a font alone starts no job";
    // An empty endLine counts as output, so it opens a job where a font change alone did not.
    printer.endLine();
    EXPECT_TRUE(printer.jobOpen());
    printer.endDoc();
    printer.printText("second");
    printer.endDoc();
    ASSERT_EQ(printer.jobs().size(), 2u);
    // The first job held one empty line, so lines() showing only "second" means it returns the
    // latest job alone.
    EXPECT_EQ(printer.lines(), Lines{"second"});
}

TEST(TextRecorderPrinter, AnswersMeasuresAndFailuresAsSet)
{
    TextRecorderPrinter printer;
    // A font with no height set measures 240 twips.
    EXPECT_EQ(printer.textHeightTwips("abc"), 240.0);
    printer.fontHeights["Courier New"] = 250.0;
    ASSERT_TRUE(printer.setFont("Courier New", 11, true));
    EXPECT_EQ(printer.textHeightTwips("abc"), 250.0);

    // A failed setFont returns false and keeps the previous font.
    printer.failSetFont = true;
    EXPECT_FALSE(printer.setFont("Arial", 10, false));
    EXPECT_EQ(printer.font().family, "Courier New");

    // The location is reported only after an endDoc that succeeds.
    printer.location = "/tmp/Mortgage Table.pdf";
    printer.printText("x");
    EXPECT_TRUE(printer.endDoc());
    EXPECT_EQ(printer.outputLocation(), "/tmp/Mortgage Table.pdf");
    EXPECT_EQ(printer.errorText(), "");

    // endDocError makes endDoc fail, report that text, and clear the output location.
    printer.endDocError = "printer jammed";
    printer.printText("y");
    EXPECT_FALSE(printer.endDoc());
    EXPECT_EQ(printer.errorText(), "printer jammed");
    EXPECT_EQ(printer.outputLocation(), "");
}

} // namespace
