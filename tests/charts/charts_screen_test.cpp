// The Charts screen: what it hands the chart control, in which order, the switching commands,
// printing the window's picture and going back to the calling screen.

#include "charts/chart_view.h"
#include "charts/charts_screen.h"
#include "core/shared_state.h"
#include "platform/launcher.h"
#include "platform/message_boxes.h"
#include "platform/printer.h"
#include "platform/services.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

namespace {

namespace S = ChartSetting;

class FakePrinter : public Printer
{
public:
    void printAtColumn(int) override {}
    void printText(std::string_view) override {}
    void endLine() override {}
    void newPage() override {}
    bool endDoc() override
    {
        ++endDocs;
        return endDocSucceeds;
    }
    int page() const override { return 1; }
    double textHeightTwips(std::string_view) override { return 240.0; }
    bool setFont(const std::string&, double, bool) override { return true; }
    void printImage(const QImage& image) override
    {
        images.push_back(image);
        busyWhilePrinting = QApplication::overrideCursor() != nullptr
                            && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    }
    std::string errorText() const override { return error; }
    std::string outputLocation() const override { return location; }
    void setDocumentName(const std::string& name) override { documentName = name; }

    std::vector<QImage> images;
    std::string documentName;
    int endDocs = 0;
    bool endDocSucceeds = true;
    bool busyWhilePrinting = false;
    std::string error;
    std::string location;
};

// A written setting as "number=value", so whole sequences compare and print readably.
using Written = std::vector<std::string>;

std::string Text(const ChartView::Write& write)
{
    QString value = write.value.toString();
    if (write.value.typeId() == QMetaType::Double)
        value = QString::number(write.value.toDouble(), 'f', 4);
    return std::to_string(write.setting) + "=" + value.toStdString();
}

Written WritesOf(const ChartView& chart)
{
    Written out;
    for (const auto& w : chart.writes())
        out.push_back(Text(w));
    return out;
}

class ChartsScreen : public ::testing::Test
{
protected:
    ChartsScreen() { state.CurrencySymbol = "$"; }

    // A three-year loan in the Annual Totals view, as the Mortgage Tables screen leaves it.
    void CalculatedTables(int years = 3)
    {
        state.ChartSource = ChartSourceTables;
        state.TableView = ViewAnnualTotals;
        state.PaymentsPerYear = 12;
        state.YearsToFinalPayment = static_cast<float>(years);
        state.LoanInputs[1] = Currency::fromTicks(100000 * Currency::Scale);
        const std::int64_t balances[] = {70000, 36000, 0};
        for (int y = 1; y <= years; ++y) {
            state.ScheduleTable(1, y) = Currency::fromTicks(y * Currency::Scale);
            state.ScheduleTable(4, y) = Currency::fromTicks(balances[years == 1 ? 2 : y - 1] * Currency::Scale);
        }
        state.ResultCount = years;
        state.ChartTitle = "Mortgage balance at start of each Year";
    }

    // Comparison rows as the Mortgage Comparisons screen leaves them.
    void CalculatedComparisons(int rows)
    {
        state.ChartSource = ChartSourceComparisons;
        state.TableView = ViewAll;
        const double interest[] = {172610.25, 98040.5, 120000.0};
        for (int r = 1; r <= rows; ++r) {
            state.ChartSeries[r].label = "Row  " + std::to_string(r);
            state.ChartSeries[r].value = interest[r - 1];
        }
        state.ResultCount = rows;
        state.ChartTitle = " Total mortgage interest paid";
    }

    ChartsScreen* Open()
    {
        auto* screen = new ChartsScreen(services, &caller);
        opened = screen;
        screen->show();
        return screen;
    }

    ChartView* Chart() { return opened->findChild<ChartView*>(QStringLiteral("Graph1")); }
    QPushButton* Button(const char* name) { return opened->findChild<QPushButton*>(QLatin1String(name)); }

    void TearDown() override { delete opened.data(); }

    SharedState state;
    ScriptedMessageBoxes messages;
    FakePrinter printer;
    ScriptedLauncher launcher;
    Services services{state, messages, printer, launcher, {}, {}};
    QWidget caller;
    QPointer<ChartsScreen> opened;
};

TEST_F(ChartsScreen, BalanceChartSettingsArriveInTheWrittenOrder)
{
    CalculatedTables();
    Open();
    const Written expected{
        "31=1", "30=3", "18=Mortgage balance at start of each Year", "27=1", "1=1", "36=0",
        "25=1", "25=2", "25=3",
        "30=3", "31=1", "1=1",
        "16=100000.0000", "16=70000.0000", "16=36000.0000",
        "19=3", "7=2"};
    EXPECT_EQ(WritesOf(*Chart()), expected);
    EXPECT_EQ(Chart()->shown().title, QStringLiteral("Mortgage balance at start of each Year"));
    EXPECT_TRUE(Chart()->shown().valueAxisTitle.isEmpty());
    EXPECT_EQ(opened->chartKind(), ChartsScreen::KindBalance2D);

    Chart()->clearWrites();
    QTest::mouseClick(Button("ThreeDee"), Qt::LeftButton);
    EXPECT_EQ(WritesOf(*Chart()), (Written{"36=0", "19=4", "7=3"}));
    EXPECT_TRUE(Chart()->shown().threeD);
}

TEST_F(ChartsScreen, ComparisonChartSettingsArriveInTheWrittenOrder)
{
    CalculatedComparisons(3);
    Open();
    const Written expected{
        "31=1", "30=3", "18= Total mortgage interest paid", "26=Value $", "27=1", "1=1", "36=0",
        "28=Row  1", "28=Row  2", "28=Row  3",
        "30=3", "31=1", "1=1",
        "16=172610.2500", "16=98040.5000", "16=120000.0000",
        "19=3", "7=2"};
    EXPECT_EQ(WritesOf(*Chart()), expected);
    EXPECT_EQ(opened->chartKind(), ChartsScreen::KindComparison2D);

    Chart()->clearWrites();
    QTest::mouseClick(Button("ThreeDee"), Qt::LeftButton);
    EXPECT_EQ(WritesOf(*Chart()), (Written{"36=0", "19=4", "7=3"}));
}

TEST_F(ChartsScreen, AOnePointSeriesIsDrawnAsTwoPoints)
{
    struct Case
    {
        bool fromTables;
        QStringList labels;
        std::vector<double> values;
    };
    const Case cases[] = {
        // A one-year loan: the principal and the balance after the last payment.
        {true, {"1", "2"}, {100000.0, 0.0}},
        // The first comparison row and an empty second point.
        {false, {"Row  1", ""}, {172610.25, 0.0}},
    };
    for (const Case& c : cases) {
        state = SharedState{};
        state.CurrencySymbol = "$";
        if (c.fromTables)
            CalculatedTables(1);
        else
            CalculatedComparisons(1);
        Open();
        EXPECT_EQ(Chart()->setting(S::PointCount).toInt(), 2) << c.fromTables;
        EXPECT_EQ(Chart()->shown().labels, c.labels) << c.fromTables;
        EXPECT_EQ(Chart()->shown().values, c.values) << c.fromTables;
        delete opened.data();
    }
}

TEST_F(ChartsScreen, TheValueAxisTitleCarriesTheCurrencySymbol)
{
    const std::pair<const char*, const char*> cases[] = {
        {"$", "Value $"},
        {"", "Value "},
        {"\u20ac", "Value \u20ac"},
    };
    for (const auto& [symbol, title] : cases) {
        CalculatedComparisons(2);
        state.CurrencySymbol = symbol;
        Open();
        EXPECT_EQ(Chart()->shown().valueAxisTitle, QString::fromUtf8(title)) << symbol;
        delete opened.data();
    }
}

TEST_F(ChartsScreen, ChartKindAndTheSwitchingCommands)
{
    struct Step
    {
        const char* click;  // nullptr: the state right after opening
        int kind;
        bool twoDEnabled;
        bool threeDEnabled;
    };
    struct Case
    {
        bool fromTables;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {true, {{nullptr, 3, false, true}, {"ThreeDee", 5, true, false}, {"Sav2D", 3, false, true},
                {"ThreeDee", 5, true, false}}},
        {false, {{nullptr, 6, false, true}, {"ThreeDee", 7, true, false}, {"Sav2D", 6, false, true}}},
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
            const std::string where = std::string(c.fromTables ? "tables " : "comparisons ") + (step.click ? step.click : "open");
            EXPECT_EQ(opened->chartKind(), step.kind) << where;
            EXPECT_TRUE(Button("Sav2D")->isVisible()) << where;
            EXPECT_EQ(Button("Sav2D")->isEnabled(), step.twoDEnabled) << where;
            EXPECT_EQ(Button("ThreeDee")->isEnabled(), step.threeDEnabled) << where;
            // After a switch the command that switches back has the focus.
            if (step.click) {
                EXPECT_EQ(opened->focusWidget(), step.twoDEnabled ? Button("Sav2D") : Button("ThreeDee")) << where;
            }
            EXPECT_EQ(Chart()->shown().threeD, step.kind == 5 || step.kind == 7) << where;
        }
        delete opened.data();
    }
}

TEST_F(ChartsScreen, WithNoSourceNothingIsLoadedAndTwoDStaysHidden)
{
    Open();
    EXPECT_TRUE(Chart()->writes().empty());
    EXPECT_FALSE(Button("Sav2D")->isVisible());
    EXPECT_EQ(opened->chartKind(), 0);
}

TEST_F(ChartsScreen, NoToContinueWithPrintoutChangesNothing)
{
    CalculatedTables();
    state.ColourPrint = 1;
    Open();
    QTest::mouseClick(Button("ThreeDee"), Qt::LeftButton);
    Chart()->clearWrites();
    const int height = opened->height();
    messages.answers = {MessageAnswer::No};
    QTest::mouseClick(Button("Ptr"), Qt::LeftButton);
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].text, QStringLiteral("Continue with Printout."));
    EXPECT_EQ(messages.asked[0].title, QStringLiteral("Printer"));
    EXPECT_EQ(messages.asked[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(state.ColourPrint, 1);
    EXPECT_TRUE(Chart()->writes().empty());
    EXPECT_EQ(opened->height(), height);
    EXPECT_EQ(opened->chartKind(), ChartsScreen::KindBalance3D);
    EXPECT_TRUE(printer.images.empty());
    EXPECT_EQ(printer.endDocs, 0);
}

TEST_F(ChartsScreen, PrintingReloadsWithTheColourAnswerAndPrintsATallWindow)
{
    struct Case
    {
        bool threeD;
        MessageAnswer colourAnswer;
        int colourPrint;
        Written reload;
    };
    const Case cases[] = {
        {true, MessageAnswer::Yes, 1, {"36=1", "19=4", "7=3"}},
        {true, MessageAnswer::No, 0, {"36=0", "19=4", "7=3"}},
        {false, MessageAnswer::Yes, 1, {}},
    };
    for (const Case& c : cases) {
        state = SharedState{};
        state.CurrencySymbol = "$";
        state.ColourPrint = 1 - c.colourPrint;
        CalculatedComparisons(2);
        printer.images.clear();
        messages.asked.clear();
        Open();
        if (c.threeD)
            QTest::mouseClick(Button("ThreeDee"), Qt::LeftButton);
        const int kind = opened->chartKind();
        const int height = opened->height();
        Chart()->clearWrites();
        messages.answers = {MessageAnswer::Yes, c.colourAnswer};
        QTest::mouseClick(Button("Ptr"), Qt::LeftButton);

        ASSERT_EQ(messages.asked.size(), 2u);
        EXPECT_EQ(messages.asked[1].text, QStringLiteral("Print in Color."));
        EXPECT_EQ(messages.asked[1].title, QStringLiteral("Printer"));
        EXPECT_EQ(state.ColourPrint, c.colourPrint);
        if (c.threeD) {
            EXPECT_EQ(WritesOf(*Chart()), c.reload);
            EXPECT_EQ(opened->focusWidget(), Button("Sav2D"));
        } else {
            // The two-dimensional chart is loaded afresh, with the new colour setting.
            const Written writes = WritesOf(*Chart());
            ASSERT_EQ(writes.size(), 16u);
            EXPECT_EQ(writes[6], "36=1");
            EXPECT_EQ(writes.back(), "7=2");
        }
        EXPECT_EQ(Chart()->shown().colour, c.colourPrint == 1);
        EXPECT_EQ(opened->chartKind(), kind);

        ASSERT_EQ(printer.images.size(), 1u);
        const int tall = static_cast<int>(std::lround(0.88 * opened->screen()->geometry().height()));
        EXPECT_EQ(printer.images[0].height(), tall);
        EXPECT_EQ(printer.images[0].width(), opened->width());
        EXPECT_TRUE(printer.busyWhilePrinting);
        EXPECT_EQ(printer.documentName, "Chart");
        EXPECT_EQ(opened->height(), height);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        delete opened.data();
    }
    EXPECT_EQ(printer.endDocs, 3);
}

TEST_F(ChartsScreen, AfterPrintingTheUserLearnsWhereThePdfWentOrWhyItFailed)
{
    struct Case
    {
        bool succeeds;
        std::string location;
        std::string error;
        std::optional<QString> message;
    };
    const Case cases[] = {
        {true, "", "", std::nullopt},
        {true, "/home/u/Documents/Chart.pdf", "", QStringLiteral("The printout was saved as /home/u/Documents/Chart.pdf")},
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
        QTest::mouseClick(Button("Ptr"), Qt::LeftButton);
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

TEST_F(ChartsScreen, TheColourAnswerIsKeptForLaterOpenings)
{
    CalculatedTables();
    Open();
    messages.answers = {MessageAnswer::Yes, MessageAnswer::Yes};
    QTest::mouseClick(Button("Ptr"), Qt::LeftButton);
    QTest::mouseClick(Button("ExitBut"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(opened.isNull());

    Open();
    EXPECT_EQ(opened->chartKind(), ChartsScreen::KindBalance2D);
    EXPECT_TRUE(Chart()->shown().colour);
    EXPECT_FALSE(Chart()->shown().threeD);
}

TEST_F(ChartsScreen, LeavingShowsTheCallingScreenWhichCanChartItsResultsAgain)
{
    struct Case
    {
        bool fromTables;
        bool byCommand;
    };
    const Case cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const Case& c : cases) {
        state = SharedState{};
        state.CurrencySymbol = "$";
        if (c.fromTables)
            CalculatedTables();
        else
            CalculatedComparisons(2);
        const int source = state.ChartSource;
        caller.hide();
        Open();
        QTest::mouseClick(Button("ThreeDee"), Qt::LeftButton);
        const Written firstLoad = WritesOf(*Chart());
        if (c.byCommand)
            QTest::mouseClick(Button("ExitBut"), Qt::LeftButton);
        else
            opened->close();  // the window manager's close request
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const std::string where = std::string(c.fromTables ? "tables " : "comparisons ") + (c.byCommand ? "command" : "close");
        EXPECT_TRUE(opened.isNull()) << where;
        EXPECT_TRUE(caller.isVisible()) << where;
        EXPECT_EQ(state.ChartSource, source) << where;
        EXPECT_GT(state.ResultCount, 0) << where;

        // Showing the graph again without a new calculation loads the same chart, two-dimensional.
        Open();
        EXPECT_EQ(WritesOf(*Chart()), Written(firstLoad.begin(), firstLoad.end() - 3)) << where;
        EXPECT_FALSE(Chart()->shown().threeD) << where;
        delete opened.data();
    }
}

TEST_F(ChartsScreen, ThePrintedPictureShowsTheChartInBothForms)
{
    CalculatedTables();
    Open();
    messages.answers = {MessageAnswer::Yes, MessageAnswer::Yes};
    QTest::mouseClick(Button("Ptr"), Qt::LeftButton);
    QTest::mouseClick(Button("ThreeDee"), Qt::LeftButton);
    messages.answers = {MessageAnswer::Yes, MessageAnswer::Yes};
    QTest::mouseClick(Button("Ptr"), Qt::LeftButton);
    ASSERT_EQ(printer.images.size(), 2u);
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
    EXPECT_GT(nonWhite, flat.width() * flat.height() / 10);
    EXPECT_GT(differing, flat.width() * flat.height() / 50);
}

} // namespace
