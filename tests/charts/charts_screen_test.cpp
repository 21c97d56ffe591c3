// The Charts screen: the picture it hands its chart, the switching commands, printing the
// window's picture and going back to the calling screen.

#include "app/navigation.h"
#include "charts/chart_view.h"
#include "charts/charts_screen.h"
#include "core/mortgage_table.h"
#include "core/shared_state.h"
#include "platform/launcher.h"
#include "platform/message_boxes.h"
#include "platform/printer.h"
#include "platform/services.h"
#include "test_support/scripted_launcher.h"
#include "test_support/scripted_message_boxes.h"
#include "widget_lookup.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <ostream>

// A picture as text, so that a failing comparison shows what differs.
void PrintTo(const ChartPicture& picture, std::ostream* out)
{
    *out << "{title \"" << picture.title.toStdString() << "\", axis \"" << picture.valueAxisTitle.toStdString()
         << "\", labels [";
    // Each label is quoted and followed by a space, so an empty label shows as "" and cannot
    // vanish from the output.
    for (const QString& label : picture.labels)
        *out << '"' << label.toStdString() << "\" ";
    *out << "], values [";
    for (double value : picture.values)
        *out << value << ' ';
    *out << "], threeD " << picture.threeD << ", colour " << picture.colour << ", gridLines " << picture.gridLines
         << '}';
}

namespace {

// Records what the screen hands over for printing and answers its queries with fixed or preset
// values. Each test sets the endDoc outcome, error text and output location before it prints.
class FakePrinter : public Printer
{
public:
    // Line-by-line text output is ignored, because the chart screen's printing is checked only
    // through windows and images.
    void printAtColumn(int) override {}
    void printText(std::string_view) override {}
    void endLine() override {}
    void newPage() override {}
    // Counts the calls and reports whichever outcome the test set.
    bool endDoc() override
    {
        ++endDocs;
        return endDocSucceeds;
    }
    int page() const override { return 1; }
    double textHeightTwips(std::string_view) override { return 240.0; }
    bool setFont(const std::string&, double, bool) override { return true; }
    // Keeps each image and notes whether a wait cursor is the override cursor at that moment. A
    // later call overwrites the note.
    void printImage(const QImage& image) override
    {
        images.push_back(image);
        busyWhilePrinting =
            QApplication::overrideCursor() != nullptr && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    }
    // Notes how the window is laid out while it is printed, then prints its picture.
    void printWindow(QWidget& window, bool colour) override
    {
        // Children are found by object name. A missing one is recorded as an empty QRect instead
        // of failing here.
        const auto* chart = window.findChild<QWidget*>(QStringLiteral("chartView"));
        const auto* strip = window.findChild<QWidget*>(QStringLiteral("commandFrame"));
        const auto* exit = window.findChild<QWidget*>(QStringLiteral("exitButton"));
        windows.push_back({window.size(), chart ? chart->geometry() : QRect(), strip ? strip->geometry() : QRect(),
                           exit ? exit->geometry() : QRect(), colour});
        // The base class does the actual printing after the geometry has been recorded.
        Printer::printWindow(window, colour);
    }
    std::string errorText() const override { return error; }
    std::string outputLocation() const override { return location; }
    void setDocumentName(const std::string& name) override { documentName = name; }

    // A snapshot of the window size and child geometries taken during printing, each rectangle
    // relative to its parent.
    struct PrintedWindow
    {
        QSize size;
        QRect chart;
        QRect commandStrip;
        QRect exitButton;
        bool colour = false;
    };
    std::vector<PrintedWindow> windows;
    std::vector<QImage> images;
    std::string documentName;
    int endDocs = 0;
    // Defaults to success, so tests not about failures get no failure message.
    bool endDocSucceeds = true;
    bool busyWhilePrinting = false;
    std::string error;
    std::string location;
};

using Kind = ::ChartsScreen::ShownChart;

const QString BalanceTitle = QStringLiteral("Mortgage balance at start of each Year");
// The leading space is part of the title the comparison screen sets, and the chart keeps it.
const QString ComparisonTitle = QStringLiteral(" Total mortgage interest paid");

// Builds the picture a test expects the screen to hand its chart. gridLines is always true here,
// because the screen is expected to ask for grid lines.
ChartPicture Picture(const QString& title, const QString& axisTitle, const QStringList& labels,
                     const std::vector<double>& values, bool threeD, bool colour)
{
    ChartPicture picture;
    picture.title = title;
    picture.valueAxisTitle = axisTitle;
    picture.labels = labels;
    picture.values = values;
    picture.threeD = threeD;
    picture.colour = colour;
    picture.gridLines = true;
    return picture;
}

// Each test gets fresh shared state, scripted message boxes, a fake printer and a launcher,
// bundled by reference into services. The services member is declared after them, so they are
// built first.
class ChartsScreenTest : public ::testing::Test
{
protected:
    // With "$" set, the comparison axis title comes out as "Value $".
    ChartsScreenTest() { state.CurrencySymbol = "$"; }

    // A three-year loan in the Annual Totals view, as the Mortgage Tables screen leaves it.
    void CalculatedTables(int years = 3)
    {
        // The chart source tells the screen which calculation to chart.
        state.chartSource = ChartSource::MortgageTables;
        auto calculation = std::make_shared<TableCalculation>();
        calculation->request.view = TableView::AnnualTotals;
        calculation->result.paymentsPerYear = 12;
        calculation->result.yearsToFinalPayment = static_cast<float>(years);
        // 100000 times Currency::Scale ticks is 100000 whole currency units, the chart's first
        // point.
        calculation->request.principal = Currency::fromTicks(100000 * Currency::Scale);
        const std::int64_t balances[] = {70000, 36000, 0};
        for (int y = 1; y <= years; ++y) {
            calculation->schedule(1, y) = Currency::fromTicks(y * Currency::Scale);
            // Column 4 holds each year's closing balance. For three years, years 1 to 3 get 70000,
            // 36000 and 0. For a one-year loan, year 1 gets 0, the third entry. The chart then
            // shows the principal followed by the balances before the last year: 100000, 70000,
            // 36000.
            calculation->schedule(4, y) = Currency::fromTicks(balances[years == 1 ? 2 : y - 1] * Currency::Scale);
        }
        state.lastTableCalculation = calculation;
        // ResultCount matches the number of years filled in.
        state.ResultCount = years;
        state.ChartTitle = "Mortgage balance at start of each Year";
    }

    // Comparison rows as the Mortgage Comparisons screen leaves them.
    void CalculatedComparisons(int rows)
    {
        state.chartSource = ChartSource::MortgageComparisons;
        // Only three interest figures exist, so rows must be at most 3.
        const double interest[] = {172610.25, 98040.5, 120000.0};
        for (int r = 1; r <= rows; ++r) {
            // The two spaces after "Row" are kept as the screen shows them.
            state.ChartSeries[r].label = "Row  " + std::to_string(r);
            state.ChartSeries[r].value = interest[r - 1];
        }
        state.ResultCount = rows;
        state.ChartTitle = " Total mortgage interest paid";
    }

    ::ChartsScreen* Open()
    {
        // As the calculation screens' Show Graph opens it: leaving it shows the caller again.
        auto* screen = OpenCharts(services, &caller);
        // A QPointer, so it reads null once the screen has deleted itself after being closed.
        opened = screen;
        return screen;
    }

    // The chart and buttons are looked up by object name on every call, so they always refer to
    // the currently open screen.
    ChartView* Chart() { return FindControl<ChartView>(*opened, QStringLiteral("chartView")); }
    const ChartPicture& Shown() { return Chart()->picture(); }
    QPushButton* Button(const char* name) { return FindControl<QPushButton>(*opened, QString::fromLatin1(name)); }

    // Deletes whatever screen is still open. If it already deleted itself, the pointer is null and
    // the delete does nothing.
    void TearDown() override { delete opened.data(); }

    SharedState state;
    ScriptedMessageBoxes messages;
    FakePrinter printer;
    ScriptedLauncher launcher;
    Services services{state, messages, printer, launcher};
    // The calling screen that leaving the charts window is expected to show again.
    QWidget caller;
    QPointer<::ChartsScreen> opened;
};

TEST_F(ChartsScreenTest, TheBalanceChartAndItsThreeDimensionalForm)
{
    CalculatedTables();
    Open();
    // The balance chart has no value axis title. Its points are the principal and then the
    // balances at the start of years 2 and 3. It is grey because colourPrint was never set.
    const ChartPicture flat =
        Picture(BalanceTitle, QString(), {"1", "2", "3"}, {100000.0, 70000.0, 36000.0}, false, false);
    EXPECT_EQ(Shown(), flat);
    EXPECT_EQ(opened->shownChart(), Kind::Balance2D);

    // The same titles and points, with depth on the bars.
    QTest::mouseClick(Button("threeDButton"), Qt::LeftButton);
    ChartPicture deep = flat;
    deep.threeD = true;
    EXPECT_EQ(Shown(), deep);
}

TEST_F(ChartsScreenTest, TheComparisonChartAndItsThreeDimensionalForm)
{
    CalculatedComparisons(3);
    Open();
    // The comparison chart carries "Value " plus the currency symbol as its axis title, and one
    // point per row.
    const ChartPicture flat = Picture(ComparisonTitle, QStringLiteral("Value $"), {"Row  1", "Row  2", "Row  3"},
                                      {172610.25, 98040.5, 120000.0}, false, false);
    EXPECT_EQ(Shown(), flat);
    EXPECT_EQ(opened->shownChart(), Kind::Comparison2D);

    QTest::mouseClick(Button("threeDButton"), Qt::LeftButton);
    ChartPicture deep = flat;
    deep.threeD = true;
    EXPECT_EQ(Shown(), deep);
}

TEST_F(ChartsScreenTest, AOnePointSeriesIsDrawnAsTwoPoints)
{
    struct Case
    {
        bool fromTables;
        QStringList labels;
        std::vector<double> values;
    };
    // A single-point series is padded to two points so a chart can still be drawn.
    const Case cases[] = {
        // A one-year loan: the principal and the balance after the last payment.
        {true, {"1", "2"}, {100000.0, 0.0}},
        // The first comparison row and an empty second point.
        {false, {"Row  1", ""}, {172610.25, 0.0}},
    };
    for (const Case& c : cases) {
        // Shared state is reset and the screen deleted at the end of each pass, so each case opens
        // on its own data.
        state = SharedState{};
        state.CurrencySymbol = "$";
        if (c.fromTables)
            CalculatedTables(1);
        else
            CalculatedComparisons(1);
        Open();
        EXPECT_EQ(Shown().values.size(), 2u) << c.fromTables;
        EXPECT_EQ(Shown().labels, c.labels) << c.fromTables;
        EXPECT_EQ(Shown().values, c.values) << c.fromTables;
        delete opened.data();
    }
}

TEST_F(ChartsScreenTest, TheValueAxisTitleCarriesTheCurrencySymbol)
{
    // The axis title is "Value " followed by the symbol. An empty symbol leaves the trailing space
    // in place.
    const std::pair<const char*, const char*> cases[] = {
        {"$", "Value $"},
        {"", "Value "},
        {"\u20ac", "Value \u20ac"},
    };
    for (const auto& [symbol, title] : cases) {
        // The state is not reset between passes. Each call overwrites the same two rows, and only
        // the symbol changes.
        CalculatedComparisons(2);
        state.CurrencySymbol = symbol;
        Open();
        EXPECT_EQ(Shown().valueAxisTitle, QString::fromUtf8(title)) << symbol;
        delete opened.data();
    }
}

TEST_F(ChartsScreenTest, TheShownChartAndTheSwitchingCommands)
{
    struct Step
    {
        const char* click; // nullptr: the state right after opening
        Kind kind;
        bool twoDEnabled;
        bool threeDEnabled;
    };
    struct Case
    {
        bool fromTables;
        std::vector<Step> steps;
    };
    // The command for the form already on show is disabled, and the other is enabled. For example,
    // right after opening, 2D is disabled and 3D enabled.
    const Case cases[] = {
        {true,
         {{nullptr, Kind::Balance2D, false, true},
          {"threeDButton", Kind::Balance3D, true, false},
          {"twoDButton", Kind::Balance2D, false, true},
          {"threeDButton", Kind::Balance3D, true, false}}},
        {false,
         {{nullptr, Kind::Comparison2D, false, true},
          {"threeDButton", Kind::Comparison3D, true, false},
          {"twoDButton", Kind::Comparison2D, false, true}}},
    };
    for (const Case& c : cases) {
        state = SharedState{};
        state.CurrencySymbol = "$";
        if (c.fromTables)
            CalculatedTables();
        else
            CalculatedComparisons(2);
        Open();
        for (const Step& step : c.steps) {
            if (step.click)
                QTest::mouseClick(Button(step.click), Qt::LeftButton);
            const std::string where =
                std::string(c.fromTables ? "tables " : "comparisons ") + (step.click ? step.click : "open");
            EXPECT_EQ(opened->shownChart(), step.kind) << where;
            EXPECT_TRUE(Button("twoDButton")->isVisible()) << where;
            EXPECT_EQ(Button("twoDButton")->isEnabled(), step.twoDEnabled) << where;
            EXPECT_EQ(Button("threeDButton")->isEnabled(), step.threeDEnabled) << where;
            // After a switch the command that switches back has the focus.
            if (step.click) {
                // The enabled command, the one that switches back, receives the focus.
                EXPECT_EQ(opened->focusWidget(), step.twoDEnabled ? Button("twoDButton") : Button("threeDButton"))
                    << where;
            }
            EXPECT_EQ(Shown().threeD, step.kind == Kind::Balance3D || step.kind == Kind::Comparison3D) << where;
        }
        delete opened.data();
    }
}

TEST_F(ChartsScreenTest, WithNoSourceNothingIsLoadedAndTwoDStaysHidden)
{
    // No calculation was set up, so there is no chart source to load.
    Open();
    EXPECT_EQ(Shown(), ChartPicture{});
    EXPECT_FALSE(Button("twoDButton")->isVisible());
    EXPECT_EQ(opened->shownChart(), Kind::None);
}

TEST_F(ChartsScreenTest, NoToContinueWithPrintoutChangesNothing)
{
    CalculatedTables();
    state.colourPrint = true;
    Open();
    QTest::mouseClick(Button("threeDButton"), Qt::LeftButton);
    const ChartPicture before = Shown();
    const int height = opened->height();
    // Answering No to "Continue with Printout." stops printing before the colour question.
    messages.answers = {MessageAnswer::No};
    QTest::mouseClick(Button("printButton"), Qt::LeftButton);
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].text, QStringLiteral("Continue with Printout."));
    EXPECT_EQ(messages.asked[0].title, QStringLiteral("Printer"));
    EXPECT_EQ(messages.asked[0].buttons, MessageButtons::YesNo);
    // colourPrint is unchanged because the colour question is never asked.
    EXPECT_TRUE(state.colourPrint);
    EXPECT_EQ(Shown(), before);
    EXPECT_EQ(opened->height(), height);
    EXPECT_EQ(opened->shownChart(), Kind::Balance3D);
    EXPECT_TRUE(printer.images.empty());
    // Nothing reached the printer: no image and no finished document.
    EXPECT_EQ(printer.endDocs, 0);
}

TEST_F(ChartsScreenTest, PrintingReloadsWithTheColourAnswerAndPrintsATallWindow)
{
    struct Case
    {
        bool threeD;
        MessageAnswer colourAnswer;
        int colourPrint;
    };
    // colourPrint is compared as 0 or 1. The state starts at the opposite value, so each answer
    // visibly changes it.
    const Case cases[] = {
        {true, MessageAnswer::Yes, 1},
        {true, MessageAnswer::No, 0},
        {false, MessageAnswer::Yes, 1},
        {false, MessageAnswer::No, 0},
    };
    for (const Case& c : cases) {
        state = SharedState{};
        state.CurrencySymbol = "$";
        state.colourPrint = !c.colourPrint;
        CalculatedComparisons(2);
        printer.images.clear();
        printer.windows.clear();
        messages.asked.clear();
        Open();
        if (c.threeD)
            QTest::mouseClick(Button("threeDButton"), Qt::LeftButton);
        const Kind kind = opened->shownChart();
        const int height = opened->height();
        // Yes to continuing, then the case's answer to the colour question.
        messages.answers = {MessageAnswer::Yes, c.colourAnswer};
        QTest::mouseClick(Button("printButton"), Qt::LeftButton);

        ASSERT_EQ(messages.asked.size(), 2u);
        EXPECT_EQ(messages.asked[1].text, QStringLiteral("Print in Color."));
        EXPECT_EQ(messages.asked[1].title, QStringLiteral("Printer"));
        EXPECT_EQ(state.colourPrint, c.colourPrint);
        // The chart on show is made again with the new colour answer, in the same form.
        const ChartPicture expected = Picture(ComparisonTitle, QStringLiteral("Value $"), {"Row  1", "Row  2"},
                                              {172610.25, 98040.5}, c.threeD, c.colourPrint == 1);
        EXPECT_EQ(Shown(), expected);
        if (c.threeD) {
            EXPECT_EQ(opened->focusWidget(), Button("twoDButton"));
        }
        EXPECT_EQ(opened->shownChart(), kind);

        ASSERT_EQ(printer.images.size(), 1u);
        // The printed window is 0.88 of the screen height, rounded. For example, a 1080-pixel
        // screen gives 950.4, which rounds to 950.
        const int tall = static_cast<int>(std::lround(0.88 * opened->screen()->geometry().height()));
        EXPECT_EQ(printer.images[0].height(), tall);
        // The printed width is the window's own width. Only the height changes for printing.
        EXPECT_EQ(printer.images[0].width(), opened->width());
        ASSERT_EQ(printer.windows.size(), 1u);
        EXPECT_EQ(printer.windows[0].size, QSize(opened->width(), tall));
        EXPECT_EQ(printer.windows[0].colour, c.colourPrint == 1);
        // The wait cursor was on while the image was printed and is gone again afterwards.
        EXPECT_TRUE(printer.busyWhilePrinting);
        EXPECT_EQ(printer.documentName, "Chart");
        EXPECT_EQ(opened->height(), height);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        delete opened.data();
    }
    // The printer is not reset between cases, so its four prints add up to four finished
    // documents.
    EXPECT_EQ(printer.endDocs, 4);
}

TEST_F(ChartsScreenTest, TheChartTakesTheExtraHeightOfThePrintedWindow)
{
    CalculatedTables();
    Open();
    const QRect chartBefore = Chart()->geometry();
    const QRect stripBefore = FindControl<QWidget>(*opened, QStringLiteral("commandFrame"))->geometry();
    const QRect exitBefore = Button("exitButton")->geometry();
    const int heightBefore = opened->height();
    // The command strip must lie inside the window for the distance-from-bottom check below to
    // hold.
    ASSERT_GT(heightBefore, stripBefore.bottom());

    messages.answers = {MessageAnswer::Yes, MessageAnswer::No};
    QTest::mouseClick(Button("printButton"), Qt::LeftButton);
    ASSERT_EQ(printer.windows.size(), 1u);
    const FakePrinter::PrintedWindow& printed = printer.windows[0];
    const int tall = static_cast<int>(std::lround(0.88 * opened->screen()->geometry().height()));
    ASSERT_EQ(printed.size.height(), tall);
    // The extra height the printed window gains over the window on screen.
    const int extra = tall - heightBefore;
    ASSERT_GT(extra, 0) << "the test screen must be taller than the window";
    // The chart grows by all the extra height; the strip and its commands keep their distance
    // from the bottom edge, so nothing is left as empty window background.
    EXPECT_EQ(printed.chart, chartBefore.adjusted(0, 0, 0, extra));
    EXPECT_EQ(printed.commandStrip, stripBefore.translated(0, extra));
    EXPECT_EQ(printed.exitButton, exitBefore.translated(0, extra));
    EXPECT_EQ(printed.size.height() - printed.commandStrip.bottom(), heightBefore - stripBefore.bottom());

    // Afterwards the window and its layout are as they were.
    EXPECT_EQ(opened->height(), heightBefore);
    EXPECT_EQ(Chart()->geometry(), chartBefore);
    EXPECT_EQ(FindControl<QWidget>(*opened, QStringLiteral("commandFrame"))->geometry(), stripBefore);
    EXPECT_EQ(Button("exitButton")->geometry(), exitBefore);
}

TEST_F(ChartsScreenTest, AfterPrintingTheUserLearnsWhereThePdfWentOrWhyItFailed)
{
    struct Case
    {
        bool succeeds;
        std::string location;
        std::string error;
        // No message means only the two printing questions are asked.
        std::optional<QString> message;
    };
    const Case cases[] = {
        {true, "", "", std::nullopt},
        {true, "/home/u/Documents/Chart.pdf", "",
         QStringLiteral("The printout was saved as /home/u/Documents/Chart.pdf")},
        {false, "", "no printer is available", QStringLiteral("The printout failed: no printer is available")},
        {false, "", "", QStringLiteral("The printout failed: the printer reported an error")},
    };
    for (const Case& c : cases) {
        state = SharedState{};
        state.CurrencySymbol = "$";
        CalculatedTables();
        printer.endDocSucceeds = c.succeeds;
        printer.location = c.location;
        printer.error = c.error;
        messages.asked.clear();
        Open();
        const int height = opened->height();
        messages.answers = {MessageAnswer::Yes, MessageAnswer::No};
        QTest::mouseClick(Button("printButton"), Qt::LeftButton);
        // Two questions are always asked, plus a third notice when the case expects one.
        ASSERT_EQ(messages.asked.size(), c.message ? 3u : 2u) << c.location << c.error;
        if (c.message) {
            EXPECT_EQ(messages.asked[2].text, *c.message);
            EXPECT_EQ(messages.asked[2].title, QStringLiteral("Printer"));
            EXPECT_EQ(messages.asked[2].buttons, MessageButtons::Ok);
        }
        EXPECT_EQ(opened->height(), height);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        delete opened.data();
    }
}

TEST_F(ChartsScreenTest, TheColourAnswerIsKeptForLaterOpenings)
{
    CalculatedTables();
    Open();
    // Yes to continue and Yes to colour, so colourPrint is set before leaving.
    messages.answers = {MessageAnswer::Yes, MessageAnswer::Yes};
    QTest::mouseClick(Button("printButton"), Qt::LeftButton);
    QTest::mouseClick(Button("exitButton"), Qt::LeftButton);
    // Leaving defers the screen's deletion. Processing DeferredDelete events carries it out, so
    // the QPointer becomes null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(opened.isNull());

    Open();
    // A later opening starts in 2D but keeps the stored colour answer.
    EXPECT_EQ(opened->shownChart(), Kind::Balance2D);
    EXPECT_TRUE(Shown().colour);
    EXPECT_FALSE(Shown().threeD);
}

TEST_F(ChartsScreenTest, LeavingShowsTheCallingScreenWhichCanChartItsResultsAgain)
{
    struct Case
    {
        bool fromTables;
        bool byCommand;
    };
    // Both sources, each left by the exit command and by a close request.
    const Case cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const Case& c : cases) {
        state = SharedState{};
        state.CurrencySymbol = "$";
        if (c.fromTables)
            CalculatedTables();
        else
            CalculatedComparisons(2);
        const std::optional<ChartSource> source = state.chartSource;
        // The caller is hidden first, so seeing it visible afterwards shows that leaving the
        // screen showed it again.
        caller.hide();
        Open();
        const ChartPicture firstPicture = Shown();
        QTest::mouseClick(Button("threeDButton"), Qt::LeftButton);
        if (c.byCommand)
            QTest::mouseClick(Button("exitButton"), Qt::LeftButton);
        else
            opened->close(); // the window manager's close request
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const std::string where =
            std::string(c.fromTables ? "tables " : "comparisons ") + (c.byCommand ? "command" : "close");
        EXPECT_TRUE(opened.isNull()) << where;
        EXPECT_TRUE(caller.isVisible()) << where;
        // The source and result count survive leaving, which lets Show Graph load the same chart
        // again.
        EXPECT_EQ(state.chartSource, source) << where;
        EXPECT_GT(state.ResultCount, 0) << where;

        // Showing the graph again without a new calculation loads the same chart, two-dimensional.
        Open();
        EXPECT_EQ(Shown(), firstPicture) << where;
        EXPECT_FALSE(Shown().threeD) << where;
        delete opened.data();
    }
}

TEST_F(ChartsScreenTest, ThePrintedPictureShowsTheChartInBothForms)
{
    CalculatedTables();
    Open();
    messages.answers = {MessageAnswer::Yes, MessageAnswer::Yes};
    QTest::mouseClick(Button("printButton"), Qt::LeftButton);
    QTest::mouseClick(Button("threeDButton"), Qt::LeftButton);
    messages.answers = {MessageAnswer::Yes, MessageAnswer::Yes};
    QTest::mouseClick(Button("printButton"), Qt::LeftButton);
    ASSERT_EQ(printer.images.size(), 2u);
    // The printed chart keeps its top-left corner and only grows downward. The chart's on-screen
    // rectangle therefore lies inside the printed chart in both images.
    const QRect chartArea = Chart()->geometry();
    const QImage flat = printer.images[0].copy(chartArea);
    const QImage deep = printer.images[1].copy(chartArea);
    int differing = 0;
    int nonWhite = 0;
    for (int y = 0; y < flat.height(); ++y)
        for (int x = 0; x < flat.width(); ++x) {
            differing += flat.pixel(x, y) != deep.pixel(x, y);
            nonWhite += (flat.pixel(x, y) & 0xffffff) != 0xffffff;
        }
    // Same thresholds as the view tests: over a tenth of the area non-white, and over a fiftieth
    // differing between the flat and deep printouts.
    EXPECT_GT(nonWhite, flat.width() * flat.height() / 10);
    EXPECT_GT(differing, flat.width() * flat.height() / 50);
}

} // namespace
