// The table report printed to PDF: every amount of a table row ends at the x of its column end,
// counted in the font's average character width from the left margin, in the standard
// (proportional) font as in Courier. Read back from the PDF with pdftotext -bbox (poppler-utils).
#include "report_fixtures.h"

#include "platform/message_boxes.h"
#include "platform/qt_printer.h"
#include "reports/reports.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

using namespace report_fixtures;

struct Word
{
    double xMax = 0.0;
    double yMin = 0.0;
    QString text;
};

// The words of page 1, with their boxes in points.
std::vector<Word> PdfWords(const QString& pdf)
{
    QProcess run;
    run.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                            QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    if (!run.waitForFinished(30000))
        return {};
    const QString html = QString::fromUtf8(run.readAllStandardOutput());
    static const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re"));
    std::vector<Word> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        words.push_back(Word{m.captured(3).toDouble(), m.captured(2).toDouble(), m.captured(4)});
    }
    return words;
}

// The column width in points the printer counts columns in, for `font` on a PDF printer.
double ColumnWidthPoints(const QFont& font)
{
    QPrinter device(QPrinter::HighResolution);
    device.setOutputFormat(QPrinter::PdfFormat);
    const QFontMetricsF metrics(font, &device);
    const double pixels =
        QFontInfo(font).fixedPitch() ? metrics.horizontalAdvance(QLatin1Char('M')) : metrics.averageCharWidth();
    return pixels * 72.0 / device.resolution();
}

struct FontCase
{
    const char* name;
    int fontChoice;
    QFont font;
};

TEST(PrintedAlignment, AmountsEndAtTheirColumnInBothFonts)
{
    if (QProcess::execute(QStringLiteral("pdftotext"), {QStringLiteral("-v")}) < 0)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const std::vector<FontCase> cases = {
        {"standard font", 0, QtPrinter::standardFont()},
        {"Courier New", 1, QtPrinter::resolveFont(QStringLiteral("Courier New"), 11.0, true)},
    };
    // Annual Totals row: year in 5 from column 2, then the five amounts.
    const std::vector<int> firstColumns = {2, 14, 26, 36, 50, 65};
    const std::vector<int> lastColumns = {2 + 5 - 1, 14 + 8 - 1, 26 + 8 - 1, 36 + 12 - 1, 50 + 12 - 1, 65 + 12 - 1};
    constexpr double LeftMargin = 36.0;
    for (const FontCase& c : cases) {
        TableLoan loan = CalculatedTable(ViewAnnualTotals);
        loan.state.PrinterFontChoice = c.fontChoice;
        QTemporaryDir dir;
        QtPrinter printer;
        printer.setPdfFolder(dir.path());
        ScriptedMessageBoxes messages;
        PrintMortgageTable(loan.state, messages, printer, &loan.calculation);
        const QString pdf = QString::fromStdString(printer.outputLocation());
        ASSERT_FALSE(pdf.isEmpty()) << c.name << ": " << printer.errorText();

        // Table rows: lines of six words, the first a year number, the rest amounts.
        std::map<long, std::vector<Word>> lines;
        for (const Word& w : PdfWords(pdf))
            lines[std::lround(w.yMin * 10)].push_back(w);
        const double cell = ColumnWidthPoints(c.font);
        ASSERT_GT(cell, 1.0);
        static const QRegularExpression amount(QStringLiteral(R"(^[0-9,]*\.[0-9]{2}$)"));
        int rows = 0;
        for (const auto& [y, words] : lines) {
            if (words.size() != 6 || !words[0].text.contains(QRegularExpression(QStringLiteral("^\\d+$"))) ||
                !amount.match(words[5].text).hasMatch())
                continue;
            ++rows;
            for (std::size_t i = 0; i < words.size(); ++i) {
                // A text wider than its field is printed whole from the field's first column.
                const int length = static_cast<int>(words[i].text.size());
                const int last = std::max(lastColumns[i], firstColumns[i] + length - 1);
                EXPECT_NEAR(words[i].xMax, LeftMargin + last * cell, 1.0)
                    << c.name << ": '" << words[i].text.toStdString() << "' of row " << words[0].text.toStdString();
            }
        }
        EXPECT_EQ(rows, 25) << c.name << ": the 25 year rows of the default loan are found on page 1";
    }
}

} // namespace

namespace {

TEST(PrintedAlignment, AReportWiderThanThePaperStepsTheFontDownForThatJobOnly)
{
    QTemporaryDir dir;
    QtPrinter printer;
    printer.setPdfFolder(dir.path());
    ASSERT_TRUE(printer.setFont("Courier New", 11.0, true));
    const QString family = printer.currentFont().family();

    printer.fitLineWidth(76);
    EXPECT_DOUBLE_EQ(printer.currentFont().pointSizeF(), 11.0) << "76 columns of Courier 11 fit";

    printer.fitLineWidth(120);
    const QFont fitted = printer.currentFont();
    EXPECT_LT(fitted.pointSizeF(), 11.0);
    EXPECT_EQ(fitted.family(), family) << "Courier stays Courier";
    QPrinter device(QPrinter::HighResolution);
    device.setOutputFormat(QPrinter::PdfFormat);
    device.setPageMargins(QMarginsF(36.0, 28.8, 36.0, 28.8), QPageLayout::Point);
    const double pageWidth = device.pageLayout().paintRectPixels(device.resolution()).width();
    EXPECT_LE(120 * QFontMetricsF(fitted, &device).horizontalAdvance(QLatin1Char('M')), pageWidth + 0.5);

    printer.printText("x");
    ASSERT_TRUE(printer.endDoc());
    EXPECT_DOUBLE_EQ(printer.currentFont().pointSizeF(), 11.0) << "the next job starts in the chosen size";
}

} // namespace
