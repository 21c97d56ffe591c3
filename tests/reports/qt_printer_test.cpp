// The QPrinter printer writing PDF files: where they go, what they are called, the fonts, the
// page count and the reporting of a failed job.
#include "platform/qt_printer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(QtPrinter, CourierNewComesOutInAMetricCompatibleMonospaceFace)
{
    const QFont font = QtPrinter::resolveFont(QStringLiteral("Courier New"), 11.0, true);
    const QFontInfo info(font);
    EXPECT_TRUE(info.fixedPitch()) << info.family().toStdString();
    EXPECT_TRUE(info.bold());
    EXPECT_NEAR(info.pointSizeF(), 11.0, 0.5);

    QtPrinter printer;
    QTemporaryDir dir;
    printer.setPdfFolder(dir.path());
    ASSERT_TRUE(printer.setFont("Courier New", 11.0, true));
    // Courier New's line is 1.1328 em: 11 points give about 249 twips, 57 lines a page.
    const double height = printer.textHeightTwips("abc");
    EXPECT_NEAR(height, 249.2, 2.0);
    EXPECT_NEAR(2.0 * height, printer.textHeightTwips("abc\r\ndef"), 0.01) << "two lines are twice as high";
    EXPECT_FALSE(printer.setFont("Courier New", 0.0, true));
}

TEST(QtPrinter, WritesAPdfNamedAfterTheDocumentWithDateAndTime)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QtPrinter printer;
    printer.setPdfFolder(dir.path());
    printer.setDocumentName("Mortgage Table");
    EXPECT_EQ(printer.page(), 1);
    printer.printAtColumn(32);
    printer.printText(" Mortgage Table");
    printer.endLine();
    printer.newPage();
    EXPECT_EQ(printer.page(), 2);
    printer.printText("second page\r\nnext line");
    printer.newPage();
    ASSERT_TRUE(printer.endDoc()) << printer.errorText();
    EXPECT_EQ(printer.errorText(), "");
    EXPECT_EQ(printer.page(), 1) << "the next job starts on page 1";

    const QFileInfo file(QString::fromStdString(printer.outputLocation()));
    EXPECT_TRUE(file.exists());
    EXPECT_GT(file.size(), 0);
    EXPECT_EQ(file.absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Mortgage Table \\d{4}-\\d\\d-\\d\\d \\d\\d-\\d\\d-\\d\\d\\.pdf$"))
                    .match(file.fileName())
                    .hasMatch())
        << file.fileName().toStdString();

    // A second job in the same second gets a name of its own.
    printer.printText("again");
    ASSERT_TRUE(printer.endDoc());
    EXPECT_NE(printer.outputLocation(), file.absoluteFilePath().toStdString());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST(QtPrinter, NoOutputIsNoJob)
{
    QTemporaryDir dir;
    QtPrinter printer;
    printer.setPdfFolder(dir.path());
    EXPECT_TRUE(printer.endDoc());
    EXPECT_EQ(printer.outputLocation(), "");
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST(QtPrinter, AFullPageGoesOnOnTheNextAndCounts)
{
    QTemporaryDir dir;
    QtPrinter printer;
    printer.setPdfFolder(dir.path());
    for (int line = 0; line < 200; ++line) {
        printer.printText("line");
        printer.endLine();
    }
    EXPECT_GE(printer.page(), 3);
    const int pages = printer.page();
    // A page change asked for right where the page ran full is that same page change.
    for (int line = 0; printer.page() == pages; ++line)
        printer.endLine();
    printer.newPage();
    EXPECT_EQ(printer.page(), pages + 1);
    EXPECT_TRUE(printer.endDoc());
}

TEST(QtPrinter, AFileThatCannotBeWrittenIsReported)
{
    QtPrinter printer;
    printer.setPdfFolder(QStringLiteral("/nonexistent-folder/for/norvane"));
    printer.printText("x");
    printer.endLine();
    EXPECT_FALSE(printer.endDoc());
    EXPECT_NE(printer.errorText().find("Cannot write the file"), std::string::npos) << printer.errorText();
    EXPECT_EQ(printer.outputLocation(), "");
}

TEST(QtPrinter, PrintsAnImageOnThePage)
{
    QTemporaryDir dir;
    QtPrinter printer;
    printer.setPdfFolder(dir.path());
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::blue);
    printer.printImage(image);
    EXPECT_EQ(printer.page(), 1);
    printer.printImage(image);
    EXPECT_EQ(printer.page(), 2) << "a second page-wide image does not fit under the first";
    EXPECT_TRUE(printer.endDoc());
}

TEST(QtPrinter, PrintsAWindowOnAPageOfItsOwnWithItsTextsAsText)
{
    if (QProcess::execute(QStringLiteral("pdftotext"), {QStringLiteral("-v")}) < 0)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir dir;
    QtPrinter printer;
    printer.setPdfFolder(dir.path());
    QWidget window;
    window.resize(400, 300);
    auto* label = new QLabel(QStringLiteral("Window caption words"), &window);
    label->setGeometry(20, 20, 300, 30);
    printer.printText("a line before it");
    printer.endLine();
    printer.printWindow(window, true);
    EXPECT_EQ(printer.page(), 3) << "the window's page is full: anything after it goes on a third";
    ASSERT_TRUE(printer.endDoc()) << printer.errorText();

    const QString pdf = QString::fromStdString(printer.outputLocation());
    QProcess run;
    run.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(run.waitForFinished(30000));
    // pdftotext ends every page with a form feed.
    const QStringList pages = QString::fromUtf8(run.readAllStandardOutput()).split(QLatin1Char('\f'));
    ASSERT_EQ(pages.size(), 3) << "two pages: no sheet is ejected for the full page";
    EXPECT_EQ(pages[0].simplified(), QStringLiteral("a line before it"));
    EXPECT_EQ(pages[1].simplified(), QStringLiteral("Window caption words"));
}

// The program measures LinesPerPage when the printer is first used instead of at start-up. The
// action runs once, before whatever first uses the printer takes effect, so it measures in the
// standard font even when that first use is a change of font; nothing that reads no printer
// state starts it.
TEST(QtPrinter, TheFirstUseActionRunsOnceBeforeTheFirstUse)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QtPrinter fresh;
    fresh.setPdfFolder(dir.path());
    const double standardHeight = fresh.textHeightTwips("abc");

    using Use = std::function<void(QtPrinter&)>;
    const std::pair<const char*, Use> firstUses[] = {
        {"document name", [](QtPrinter& p) { p.setDocumentName("Mortgage Table"); }},
        {"font", [](QtPrinter& p) { p.setFont("Courier New", 11.0, true); }},
        {"measurement", [](QtPrinter& p) { p.textHeightTwips("abc"); }},
        {"printing", [](QtPrinter& p) { p.printText("x"); }},
    };
    for (const auto& [name, use] : firstUses) {
        SCOPED_TRACE(name);
        QtPrinter printer;
        printer.setPdfFolder(dir.path());
        int runs = 0;
        double measured = 0.0;
        printer.setBeforeFirstUse([&] {
            ++runs;
            measured = printer.textHeightTwips("abc");
        });
        (void)printer.page();
        (void)printer.errorText();
        EXPECT_FALSE(printer.used());
        EXPECT_EQ(runs, 0);
        use(printer);
        use(printer);
        EXPECT_TRUE(printer.used());
        EXPECT_EQ(runs, 1);
        EXPECT_DOUBLE_EQ(measured, standardHeight);
    }
}

// Each piece is measured once, from the glyphs it is drawn with: that width must be the one the
// font's metrics give, or right-aligned amounts would not end at their column.
TEST(QtPrinter, PiecesAreSetWhereTheFontMetricsPutThem)
{
    QTemporaryDir dir;
    const struct
    {
        const char* name;
        QFont font;
        const char* fontRequest; // empty: the standard font
    } fonts[] = {
        {"standard font", QtPrinter::standardFont(), ""},
        {"Courier New", QtPrinter::resolveFont(QStringLiteral("Courier New"), 11.0, true), "Courier New"},
    };
    // Kerned pairs, a ligature, a sign of several bytes, trailing blanks.
    const char* const inks[] = {"AVAWAY To", "office fifty", "\xe2\x82\xac 1,234.56", "11,111.11", "Total  "};
    for (const auto& f : fonts) {
        SCOPED_TRACE(f.name);
        QPrinter device(QPrinter::HighResolution);
        device.setOutputFormat(QPrinter::PdfFormat);
        const QFontMetricsF metrics(f.font, &device);
        const double cell =
            QFontInfo(f.font).fixedPitch() ? metrics.horizontalAdvance(QLatin1Char('M')) : metrics.averageCharWidth();
        QtPrinter printer;
        printer.setPdfFolder(dir.path());
        if (*f.fontRequest != '\0') {
            ASSERT_TRUE(printer.setFont(f.fontRequest, 11.0, true));
        }
        std::vector<QtPrinter::DrawnText> drawn;
        printer.setDrawLog(&drawn);
        for (const char* ink : inks) {
            printer.printField(10, std::string("  ") + ink, 20); // ends at column 29
            printer.printText("|");
            printer.endLine();
        }
        printer.newPage();
        printer.printText("next");
        ASSERT_TRUE(printer.endDoc()) << printer.errorText();
        ASSERT_EQ(drawn.size(), 2 * std::size(inks) + 1);
        for (std::size_t i = 0; i < std::size(inks); ++i) {
            SCOPED_TRACE(inks[i]);
            const QtPrinter::DrawnText& field = drawn[2 * i];
            const QtPrinter::DrawnText& bar = drawn[2 * i + 1];
            EXPECT_EQ(field.text, QString::fromUtf8(inks[i]));
            EXPECT_EQ(field.sheet, 0);
            EXPECT_NEAR(field.origin.x() + metrics.horizontalAdvance(field.text), 29 * cell, 0.01);
            EXPECT_NEAR(field.origin.y(), i * metrics.lineSpacing() + metrics.ascent(), 0.01);
            // What follows starts where the field's text ends, its trailing blanks included.
            EXPECT_NEAR(bar.origin.x(), 29 * cell, 0.01);
        }
        EXPECT_EQ(drawn.back().sheet, 1);
        EXPECT_NEAR(drawn.back().origin.y(), metrics.ascent(), 0.01);
    }
}

} // namespace

namespace {

// A job of several pages of distinct numbers: some tens of kilobytes of PDF.
void PrintManyNumbers(QtPrinter& printer)
{
    for (int line = 1; line <= 1200; ++line) {
        printer.printAtColumn(2);
        printer.printText(std::to_string(line * 7919) + " " + std::to_string(line * 104729) + " " +
                          std::to_string(line * 1299709));
        printer.endLine();
    }
}

// Set when this test binary runs as the child of FullDiskNearTheEndOfAJob: print into that folder.
constexpr const char* ChildFolderVariable = "NORVANE_TEST_PRINT_FOLDER";

// The disk filling up is played by a file-size limit on a child process (RLIMIT_FSIZE, with
// SIGXFSZ ignored so that the write fails instead of ending the process): the PDF writer's writes
// beyond the limit fail as on a full disk, and the job must be reported failed, with nothing
// left in the folder.
TEST(QtPrinter, AJobCutShortByAFullDiskIsAFailureAndLeavesNoFile)
{
    if (qEnvironmentVariableIsSet(ChildFolderVariable)) {
        // The child: print, then say what the printer answered.
        QtPrinter printer;
        printer.setPdfFolder(qEnvironmentVariable(ChildFolderVariable));
        printer.setDocumentName("Mortgage Table");
        PrintManyNumbers(printer);
        printer.newPage();
        const bool ok = printer.endDoc();
        std::printf("\nendDoc=%d\nerror=%s\nlocation=%s\n", ok ? 1 : 0, printer.errorText().c_str(),
                    printer.outputLocation().c_str());
        std::fflush(stdout);
        return;
    }

    // Without a limit the job comes to some tens of kilobytes; the child may write all but the
    // last kilobyte, so the disk is full just before the end of the job.
    qint64 limitBytes = 0;
    {
        QTemporaryDir dir;
        QtPrinter printer;
        printer.setPdfFolder(dir.path());
        PrintManyNumbers(printer);
        ASSERT_TRUE(printer.endDoc()) << printer.errorText();
        const QFileInfo whole(QString::fromStdString(printer.outputLocation()));
        ASSERT_GT(whole.size(), 16 * 1024);
        limitBytes = whole.size() - 1024;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "only the PDF itself";
    }

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(ChildFolderVariable), dir.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.setChildProcessModifier([limitBytes] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{static_cast<rlim_t>(limitBytes), static_cast<rlim_t>(limitBytes)};
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=QtPrinter.AJobCutShortByAFullDiskIsAFailureAndLeavesNoFile")});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    ASSERT_EQ(child.exitCode(), 0) << out.toStdString() << child.readAllStandardError().toStdString();

    EXPECT_TRUE(out.contains(QStringLiteral("\nendDoc=0\n"))) << "a cut-off PDF is no printout:\n" << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("\nerror=Cannot write the file "))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("\nlocation=\n"))) << out.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList())
        << "neither the PDF's name nor a partial file stays behind";
}

} // namespace
