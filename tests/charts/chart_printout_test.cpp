// The printed chart, read back from the PDF the Qt printer writes: its titles and labels are text,
// it fills the page, it is one page, and a "No" to colour gives a page of greys only.
//
// The window is printed 0.88 of the screen tall, so the page depends on the screen. The checks run
// the charts on a 1280 x 1024 offscreen screen, an ordinary desktop height: this test starts its
// own program again on such a screen (the offscreen platform's screen configuration), the second
// run prints the eight printouts into a folder, and the first reads them with poppler-utils.
// Setting NORVANE_CHART_PRINTOUT_DIR and running only PrintsTheChartsOnATallScreen leaves the
// PDFs in that folder to be looked at.

#include "charts/charts_screen.h"
#include "core/shared_state.h"
#include "platform/launcher.h"
#include "platform/message_boxes.h"
#include "platform/qt_printer.h"
#include "platform/services.h"
#include "reports/report_fixtures.h"
#include "test_support/scripted_launcher.h"
#include "test_support/scripted_message_boxes.h"
#include "widget_lookup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace report_fixtures;

constexpr const char* PrintoutDirVariable = "NORVANE_CHART_PRINTOUT_DIR";
constexpr int ScreenWidth = 1280;
constexpr int ScreenHeight = 1024;

const QString BalanceTitle = QStringLiteral("Mortgage balance at start of each Year");

struct Printout
{
    const char* name; // the PDF's file name without ".pdf"
    bool balance;     // the balance chart, else the comparison chart
    bool threeD;
    bool colour;
};

const Printout Printouts[] = {
    {"balance-2d-colour", true, false, true},     {"balance-2d-grey", true, false, false},
    {"balance-3d-colour", true, true, true},      {"balance-3d-grey", true, true, false},
    {"comparison-2d-colour", false, false, true}, {"comparison-2d-grey", false, false, false},
    {"comparison-3d-colour", false, true, true},  {"comparison-3d-grey", false, true, false},
};

// The state the calculation screens leave: the default loan in the Annual Totals view, or four
// comparison rows of the default loan with different additional payments.
SharedState CalculatedState(bool balance)
{
    if (balance) {
        SharedState state = CalculatedTable(ViewAnnualTotals).state;
        state.chartSource = ChartSource::MortgageTables;
        state.ChartTitle = BalanceTitle.toStdString();
        return state;
    }
    SharedState state =
        CalculatedComparison({{}, {{1, 5000}}, {{1, 10000}, {5, 10000}}, {{2, 20000}, {3, 20000}}}).state;
    state.chartSource = ChartSource::MortgageComparisons;
    state.ChartTitle = " Total mortgage interest paid";
    return state;
}

// The second run: prints every printout through the Charts screen's own command.
TEST(ChartPrintout, PrintsTheChartsOnATallScreen)
{
    const char* folder = std::getenv(PrintoutDirVariable);
    if (folder == nullptr)
        GTEST_SKIP() << "run by FillsItsPageWithTextAndShapes on a tall screen";
    ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().height(), ScreenHeight)
        << "the offscreen screen configuration was not taken";

    QtPrinter printer;
    const QString scratch = QDir(QString::fromLocal8Bit(folder)).filePath(QStringLiteral("jobs"));
    ASSERT_TRUE(QDir().mkpath(scratch));
    printer.setPdfFolder(scratch);
    ScriptedMessageBoxes messages;
    ScriptedLauncher launcher;
    for (const Printout& p : Printouts) {
        SharedState state = CalculatedState(p.balance);
        Services services{state, messages, printer, launcher};
        auto* screen = new ChartsScreen(services);
        screen->show();
        if (p.threeD)
            QTest::mouseClick(FindControl<QPushButton>(*screen, QStringLiteral("threeDButton")), Qt::LeftButton);
        messages.answers = {MessageAnswer::Yes, p.colour ? MessageAnswer::Yes : MessageAnswer::No, MessageAnswer::Ok};
        messages.asked.clear();
        QTest::mouseClick(FindControl<QPushButton>(*screen, QStringLiteral("printButton")), Qt::LeftButton);
        ASSERT_EQ(messages.asked.size(), 3u) << p.name;
        const QString said = messages.asked[2].text;
        ASSERT_TRUE(said.startsWith(QStringLiteral("The printout was saved as "))) << said.toStdString();
        const QString pdf = said.mid(QStringLiteral("The printout was saved as ").size());
        const QString target = QDir(QString::fromLocal8Bit(folder)).filePath(QString::fromLatin1(p.name) + ".pdf");
        QFile::remove(target);
        ASSERT_TRUE(QFile::rename(pdf, target)) << pdf.toStdString();
        delete screen;
    }
}

struct Box
{
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    double area() const { return std::max(0.0, xMax - xMin) * std::max(0.0, yMax - yMin); }
    void grow(const Box& other)
    {
        xMin = std::min(xMin, other.xMin);
        yMin = std::min(yMin, other.yMin);
        xMax = std::max(xMax, other.xMax);
        yMax = std::max(yMax, other.yMax);
    }
};

struct Word
{
    Box box;
    QString text;
};

struct PdfText
{
    double pageWidth = 0;
    double pageHeight = 0;
    int pages = 0;
    std::vector<Word> words;
    QString text; // all words, in order, joined by blanks

    bool hasWord(const QString& w) const
    {
        return std::any_of(words.begin(), words.end(), [&w](const Word& word) { return word.text == w; });
    }
    // The box around the words that stand above `limit` (a y in points).
    Box boxAbove(double limit) const
    {
        Box box{1e9, 1e9, -1e9, -1e9};
        for (const Word& w : words)
            if (w.box.yMax <= limit)
                box.grow(w.box);
        return box;
    }
    // The box of the first word `w`, or an empty box.
    Box boxOf(const QString& w) const
    {
        for (const Word& word : words)
            if (word.text == w)
                return word.box;
        return {};
    }
};

QString Run(const QString& program, const QStringList& arguments)
{
    QProcess run;
    run.start(program, arguments);
    if (!run.waitForFinished(60000))
        return {};
    return QString::fromUtf8(run.readAllStandardOutput());
}

PdfText ReadPdfText(const QString& pdf)
{
    PdfText result;
    const QString html = Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression page(QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)">)re"));
    for (auto it = page.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        result.pageWidth = m.captured(1).toDouble();
        result.pageHeight = m.captured(2).toDouble();
        ++result.pages;
    }
    static const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const Word w{
            {m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4).toDouble()},
            m.captured(5)};
        result.words.push_back(w);
        result.text += (result.text.isEmpty() ? QString() : QStringLiteral(" ")) + w.text;
    }
    return result;
}

// Pixels of a page rendered at `dpi` that are not a shade of grey (red, green and blue apart).
int ColouredPixels(const QString& pdf, const QString& folder, int dpi)
{
    const QString stem = QDir(folder).filePath(QStringLiteral("page"));
    QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                                   QStringLiteral("-singlefile"), pdf, stem});
    const QImage image(stem + QStringLiteral(".png"));
    if (image.isNull())
        return -1;
    int coloured = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const int spread = std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)});
            coloured += spread > 8;
        }
    return coloured;
}

TEST(ChartPrintout, FillsItsPageWithTextAndShapes)
{
    if (std::getenv(PrintoutDirVariable) != nullptr)
        GTEST_SKIP() << "this is the printing run";
    if (QProcess::execute(QStringLiteral("pdftotext"), {QStringLiteral("-v")}) < 0 ||
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-v")}) < 0)
        GTEST_SKIP() << "pdftotext and pdftoppm (poppler-utils) are not installed";

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    {
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral(R"({"screens": [{"name": "Desktop", "x": 0, "y": 0, "width": %1, "height": %2,
                                      "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                       .arg(ScreenWidth)
                       .arg(ScreenHeight)
                       .toUtf8());
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    environment.insert(QString::fromLatin1(PrintoutDirVariable), dir.path());
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=ChartPrintout.PrintsTheChartsOnATallScreen")});
    ASSERT_TRUE(child.waitForFinished(240000));
    const QString childOutput = QString::fromUtf8(child.readAll());
    ASSERT_EQ(child.exitCode(), 0) << childOutput.toStdString();
    ASSERT_TRUE(childOutput.contains(QStringLiteral("[  PASSED  ] 1 test"))) << childOutput.toStdString();

    for (const Printout& p : Printouts) {
        const QString pdf = dir.filePath(QString::fromLatin1(p.name) + QStringLiteral(".pdf"));
        ASSERT_TRUE(QFile::exists(pdf)) << p.name;
        const PdfText page = ReadPdfText(pdf);
        EXPECT_EQ(page.pages, 1) << p.name;
        ASSERT_GT(page.pageWidth, 0.0) << p.name;
        const double pageArea = page.pageWidth * page.pageHeight;

        // The titles, the labels, the amounts of the value axis and the commands' captions are text.
        ASSERT_TRUE(page.hasWord(QStringLiteral("Exit"))) << p.name << ": " << page.text.toStdString();
        const Box exit = page.boxOf(QStringLiteral("Exit"));
        if (p.balance) {
            EXPECT_TRUE(page.text.contains(BalanceTitle)) << p.name << ": " << page.text.toStdString();
            EXPECT_TRUE(page.hasWord(QStringLiteral("25"))) << p.name << ": the last year's label";
            EXPECT_TRUE(page.hasWord(QStringLiteral("$100,000"))) << p.name << ": the value axis";
            // The title keeps its size on paper: 12 points on a 632-pixel window scaled to some
            // 520 points wide stay between 8 and 16 points high, not a blown-up screen font.
            const Box title = page.boxOf(QStringLiteral("Mortgage"));
            EXPECT_GT(title.yMax - title.yMin, 8.0) << p.name;
            EXPECT_LT(title.yMax - title.yMin, 16.0) << p.name;
        } else {
            EXPECT_TRUE(page.text.contains(QStringLiteral("Total mortgage interest paid"))) << p.name;
            EXPECT_TRUE(page.text.contains(QStringLiteral("Value $"))) << p.name;
            EXPECT_TRUE(page.text.contains(QStringLiteral("Row 4"))) << p.name;
        }

        // The chart covers at least half of the page: the box from its title down to its lowest
        // label and across its axis amounts and labels, the row of commands left out.
        const Box chart = page.boxAbove(exit.yMin - 2.0);
        EXPECT_GE(chart.area(), 0.5 * pageArea)
            << p.name << ": the chart's words cover " << chart.xMin << "," << chart.yMin << " to " << chart.xMax << ","
            << chart.yMax << " of " << page.pageWidth << "x" << page.pageHeight;
        // The commands stay under the chart, at the bottom of the picture.
        EXPECT_GT(exit.yMin, chart.yMax) << p.name;
        EXPECT_GT(exit.yMin, 0.75 * page.pageHeight) << p.name;
        // Centred across the page.
        EXPECT_NEAR(chart.xMin, page.pageWidth - chart.xMax, page.pageWidth * 0.1) << p.name;

        // "No" to colour prints shades of grey only; "Yes" prints the bars in colour.
        const int coloured = ColouredPixels(pdf, dir.path(), 30);
        ASSERT_GE(coloured, 0) << p.name;
        if (p.colour)
            EXPECT_GT(coloured, 500) << p.name;
        else
            EXPECT_EQ(coloured, 0) << p.name;
    }
}

} // namespace
