// The table report printed to PDF: every amount of a table row ends at the x of its column end,
// counted in the font's average character width from the left margin, in the standard
// (proportional) font as in Courier. Read back from the PDF with pdftotext -bbox (poppler-utils).
#include "report_fixtures.h"

#include "platform/message_boxes.h"
#include "platform/qt_printer.h"
#include "reports/reports.h"
#include "test_support/scripted_message_boxes.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iostream>
#include <map>
#include <vector>

namespace {

using namespace report_fixtures;

struct Word
{
    double xMax = 0.0;
    double yMin = 0.0;
    QString text;
    double xMin = 0.0;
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
        words.push_back(
            Word{m.captured(3).toDouble(), m.captured(2).toDouble(), m.captured(4), m.captured(1).toDouble()});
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
        std::vector<std::vector<Word>> rows;
        for (const auto& [y, words] : lines)
            if (words.size() == 6 && words[0].text.contains(QRegularExpression(QStringLiteral("^\\d+$"))) &&
                amount.match(words[5].text).hasMatch())
                rows.push_back(words);
        // A field is as wide as its widest text in this report, and the fields to its right move
        // with it: year 25's principal of 10,336.48 widens the principal column by one.
        std::vector<int> widening(lastColumns.size(), 0);
        for (const auto& words : rows)
            for (std::size_t i = 0; i < words.size(); ++i)
                widening[i] = std::max(widening[i],
                                       static_cast<int>(words[i].text.size()) - (lastColumns[i] - firstColumns[i] + 1));
        EXPECT_EQ(widening, (std::vector<int>{0, 0, 1, 0, 0, 0})) << c.name;
        for (const auto& words : rows) {
            int shift = 0;
            for (std::size_t i = 0; i < words.size(); ++i) {
                shift += widening[i];
                EXPECT_NEAR(words[i].xMax, LeftMargin + (lastColumns[i] + shift) * cell, 1.0)
                    << c.name << ": '" << words[i].text.toStdString() << "' of row " << words[0].text.toStdString();
            }
        }
        EXPECT_EQ(rows.size(), 25u) << c.name << ": the 25 year rows of the default loan are found on page 1";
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

namespace {

const std::vector<FontCase>& BothFonts()
{
    static const std::vector<FontCase> fonts = {
        {"standard font", 0, QtPrinter::standardFont()},
        {"Courier New", 1, QtPrinter::resolveFont(QStringLiteral("Courier New"), 11.0, true)},
    };
    return fonts;
}

// The words of page 1 of a printout, line by line from the top.
std::vector<std::vector<Word>> PrintedLines(const std::function<void(Printer&, MessageBoxes&)>& print)
{
    QTemporaryDir dir;
    QtPrinter printer;
    printer.setPdfFolder(dir.path());
    ScriptedMessageBoxes messages;
    print(printer, messages);
    const QString pdf = QString::fromStdString(printer.outputLocation());
    EXPECT_FALSE(pdf.isEmpty()) << printer.errorText();
    std::map<long, std::vector<Word>> byLine;
    for (const Word& w : PdfWords(pdf))
        byLine[std::lround(w.yMin * 10)].push_back(w);
    std::vector<std::vector<Word>> lines;
    for (auto& [y, words] : byLine) {
        std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) { return a.xMin < b.xMin; });
        lines.push_back(words);
    }
    return lines;
}

bool Matches(const QString& text, const char* pattern)
{
    return QRegularExpression(QString::fromLatin1(pattern)).match(text).hasMatch();
}

// The right edges of the last `count` words of each of `rows`, column by column: how far the
// edges of one column lie apart at most, in points, over all columns.
double WorstColumnSpread(const std::vector<std::vector<Word>>& rows, std::size_t count, std::string& where)
{
    double worst = 0.0;
    for (std::size_t c = 0; c < count; ++c) {
        double least = 1e9;
        double most = -1e9;
        QString leastText;
        QString mostText;
        for (const auto& words : rows) {
            const Word& w = words[words.size() - count + c];
            if (w.xMax < least) {
                least = w.xMax;
                leastText = w.text;
            }
            if (w.xMax > most) {
                most = w.xMax;
                mostText = w.text;
            }
        }
        if (most - least > worst) {
            worst = most - least;
            where = mostText.toStdString() + " against " + leastText.toStdString();
        }
    }
    return worst;
}

double RightmostEdge(const std::vector<std::vector<Word>>& rows)
{
    double most = 0.0;
    for (const auto& words : rows)
        most = std::max(most, words.back().xMax);
    return most;
}

// The right end of the first rule (a line of one word of underscores).
double RuleEnd(const std::vector<std::vector<Word>>& lines)
{
    for (const auto& words : lines)
        if (words.size() == 1 && Matches(words[0].text, "^_+$"))
            return words[0].xMax;
    return 0.0;
}

constexpr double Tolerance = 0.5; // points

struct TableCase
{
    const char* name;
    TableView view;
    int principal;
    double rate;
    int years;
    PaymentFrequency frequency;
};

TEST(PrintedAlignment, TableColumnsLineUpWhateverTheirWidestAmountInBothFonts)
{
    if (QProcess::execute(QStringLiteral("pdftotext"), {QStringLiteral("-v")}) < 0)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const std::vector<TableCase> cases = {
        {"default loan, Annual Totals", ViewAnnualTotals, 100000, 10.0, 25, Monthly},
        {"98,765,432 weekly, Annual Totals", ViewAnnualTotals, 98765432, 19.75, 40, OneWeek},
        {"98,765,432 weekly, every payment", ViewAll, 98765432, 19.75, 40, OneWeek},
    };
    for (const FontCase& font : BothFonts()) {
        for (const TableCase& c : cases) {
            TableLoan loan = CalculatedTable(c.view, c.principal, c.years, c.frequency);
            TableRequest request = TableRequestFor(c.view, c.principal, c.years, c.frequency);
            request.annualRate = Currency::fromDouble(c.rate);
            loan.calculation = CalculateMortgageTable(request, loan.state.CurrencySymbol);
            loan.state.ResultCount = 1;
            loan.state.PrinterFontChoice = font.fontChoice;
            const auto lines = PrintedLines([&](Printer& printer, MessageBoxes& messages) {
                PrintMortgageTable(loan.state, messages, printer, &loan.calculation);
            });

            // Table rows: a number (and in the All view its year), then five amounts.
            const std::size_t words = c.view == ViewAll ? 7 : 6;
            std::vector<std::vector<Word>> rows;
            std::vector<std::vector<Word>> totals;
            for (const auto& line : lines) {
                if (line.size() == words && Matches(line[0].text, R"(^\d+$)") &&
                    Matches(line.back().text, R"(^[0-9,]*\.\d\d$)"))
                    rows.push_back(line);
                if (line.size() == 4 && line[0].text == QStringLiteral("Total:"))
                    totals.push_back(line);
            }
            ASSERT_GE(rows.size(), 20u) << font.name << ", " << c.name;
            std::string where;
            const double spread = WorstColumnSpread(rows, words, where);
            std::cout << "[ columns  ] " << font.name << ", " << c.name << ": right edges " << spread
                      << " pt apart at most (" << where << ")\n";
            EXPECT_LE(spread, Tolerance) << font.name << ", " << c.name << ": " << where;

            // In fixed pitch the rule spans the columns (in a proportional face it is as long as its
            // underscores are wide, whatever the amounts).
            if (font.fontChoice == 1) {
                EXPECT_GE(RuleEnd(lines) + Tolerance, RightmostEdge(rows))
                    << font.name << ", " << c.name << ": past the rule";
            }
            if (!totals.empty()) {
                // The totals stand under the balance, interest and principal columns.
                for (std::size_t i = 0; i < 3; ++i)
                    EXPECT_NEAR(totals[0][1 + i].xMax, rows[0][words - 3 + i].xMax, Tolerance)
                        << font.name << ", " << c.name << ": total " << totals[0][1 + i].text.toStdString();
            }
        }
    }
}

struct ComparisonLoan
{
    std::int64_t principal;
    double rate;
    int years;
    PaymentFrequency frequency;
};

TEST(PrintedAlignment, ComparisonColumnsLineUpWhateverTheirWidestAmountInBothFonts)
{
    if (QProcess::execute(QStringLiteral("pdftotext"), {QStringLiteral("-v")}) < 0)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // Ordinary rows beside rows of tens of millions: payments and total interest far wider than
    // their fields.
    const std::vector<ComparisonLoan> loans = {
        {100000, 10.0, 25, Monthly},   {98765432, 19.75, 40, Monthly}, {100000, 10.0, 25, OneWeek},
        {87654321, 10.0, 25, OneWeek}, {250000, 5.5, 30, Monthly},
    };
    for (const FontCase& font : BothFonts()) {
        Comparison c;
        SharedState& s = c.state;
        InitialiseRateFactor(s);
        OpenMortgageComparisons(s);
        s.CurrencySymbol = "$";
        s.LinesPerPage = 59;
        s.PrinterFontChoice = font.fontChoice;
        for (const ComparisonLoan& loan : loans) {
            ComparisonRequest request;
            request.principal = Currency::fromWhole(loan.principal);
            request.annualRate = Currency::fromDouble(loan.rate);
            request.years = Currency::fromWhole(loan.years);
            request.compounding = Compounding::Monthly;
            request.frequency = loan.frequency;
            const ComparisonRow row = CalculateComparisonRow(request, s.CurrencySymbol, c.comparison);
            ASSERT_EQ(row.outcome, ComparisonOutcome::RowAdded);
            RecordComparisonRow(s, row);
        }
        const auto lines = PrintedLines(
            [&](Printer& printer, MessageBoxes& messages) { PrintComparison(s, c.comparison, messages, printer); });

        // Row lines: "01 M 1m" and so on, ending in principal, rate, payment and total interest.
        std::vector<std::vector<Word>> rows;
        for (const auto& line : lines)
            if (line.size() >= 10 && Matches(line[0].text, R"(^\d\d$)") &&
                Matches(line.back().text, R"(^\$[0-9,]*\.\d\d$)"))
                rows.push_back(line);
        ASSERT_EQ(rows.size(), loans.size()) << font.name;
        std::string where;
        const double spread = WorstColumnSpread(rows, 4, where);
        std::cout << "[ columns  ] " << font.name << ", comparison: right edges " << spread << " pt apart at most ("
                  << where << ")\n";
        EXPECT_LE(spread, Tolerance) << font.name << ": " << where;
        if (font.fontChoice == 1) {
            EXPECT_GE(RuleEnd(lines) + Tolerance, RightmostEdge(rows)) << font.name << ": an amount past the rule";
        }
    }
}

} // namespace
