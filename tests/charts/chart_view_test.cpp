// The chart control: how numbered settings land on points, what the draw command shows, and that
// both forms draw something visible and different, in colour and in shades of grey.

#include "charts/chart_view.h"

#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

namespace S = ChartSetting;

// Loads a chart the way the Charts screen does and draws it.
void Load(ChartView& chart, const QString& axisTitle, const QStringList& labels,
          const std::vector<double>& values, int type, int colour)
{
    const int n = static_cast<int>(values.size());
    chart.setSetting(S::CurrentPoint, 1);
    chart.setSetting(S::PointCount, n);
    chart.setSetting(S::Title, QStringLiteral("Mortgage balance at start of each Year"));
    if (!axisTitle.isEmpty())
        chart.setSetting(S::ValueAxisTitle, axisTitle);
    chart.setSetting(S::GridLines, 1);
    chart.setSetting(S::AutoAdvance, 1);
    chart.setSetting(S::Colour, colour);
    for (const QString& label : labels)
        chart.setSetting(S::PointLabel, label);
    chart.setSetting(S::PointCount, n);
    chart.setSetting(S::CurrentPoint, 1);
    chart.setSetting(S::AutoAdvance, 1);
    for (double v : values)
        chart.setSetting(S::PointValue, v);
    chart.setSetting(S::ChartType, type);
    chart.setSetting(S::Draw, 2);
}

const QStringList BalanceLabels{"1", "2", "3", "4", "5"};
const std::vector<double> BalanceValues{100000.0, 82514.33, 63176.9, 41791.12, 18141.07};

int DistinctPixels(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

int NonWhitePixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xffffff) != 0xffffff;
    return count;
}

int ColouredPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            count += qRed(p) != qGreen(p) || qGreen(p) != qBlue(p);
        }
    return count;
}

} // namespace

TEST(ChartView, PerPointWritesMoveOnAndWrapAfterTheLastPoint)
{
    ChartView chart;
    chart.setSetting(S::PointCount, 3);
    chart.setSetting(S::CurrentPoint, 1);
    chart.setSetting(S::AutoAdvance, 1);
    for (const char* label : {"a", "b", "c", "d"})
        chart.setSetting(S::PointLabel, QString::fromLatin1(label));
    chart.setSetting(S::Draw, 2);
    EXPECT_EQ(chart.shown().labels, (QStringList{"d", "b", "c"}));
    EXPECT_EQ(chart.setting(S::CurrentPoint).toInt(), 2);
}

TEST(ChartView, WithoutAutoAdvanceEveryWriteLandsOnTheCurrentPoint)
{
    ChartView chart;
    chart.setSetting(S::PointCount, 3);
    chart.setSetting(S::CurrentPoint, 2);
    chart.setSetting(S::PointValue, 5.0);
    chart.setSetting(S::PointValue, 7.0);
    chart.setSetting(S::Draw, 2);
    EXPECT_EQ(chart.shown().values, (std::vector<double>{0.0, 7.0, 0.0}));
}

TEST(ChartView, PointTextsOfBothKindsLabelThePoints)
{
    ChartView chart;
    chart.setSetting(S::PointCount, 2);
    chart.setSetting(S::AutoAdvance, 1);
    chart.setSetting(S::PointName, QStringLiteral("Row  1"));
    chart.setSetting(S::PointLabel, QStringLiteral("2"));
    chart.setSetting(S::Draw, 2);
    EXPECT_EQ(chart.shown().labels, (QStringList{"Row  1", "2"}));
}

TEST(ChartView, RewritingThePointCountKeepsTheLabels)
{
    ChartView chart;
    Load(chart, QString(), BalanceLabels, BalanceValues, 3, 1);
    EXPECT_EQ(chart.shown().labels, BalanceLabels);
    EXPECT_EQ(chart.shown().values, BalanceValues);
    EXPECT_EQ(chart.setting(S::PointCount).toInt(), 5);
}

TEST(ChartView, NothingChangesOnShowUntilTheDrawCommand)
{
    ChartView chart;
    Load(chart, QString(), BalanceLabels, BalanceValues, 3, 0);
    ASSERT_FALSE(chart.shown().threeD);
    chart.setSetting(S::Colour, 1);
    chart.setSetting(S::ChartType, 4);
    EXPECT_FALSE(chart.shown().threeD);
    EXPECT_FALSE(chart.shown().colour);
    EXPECT_EQ(chart.drawCount(), 1);
    chart.setSetting(S::Draw, 3);
    EXPECT_TRUE(chart.shown().threeD);
    EXPECT_TRUE(chart.shown().colour);
    EXPECT_EQ(chart.shown().labels, BalanceLabels);
    EXPECT_EQ(chart.drawCount(), 2);
}

TEST(ChartView, WritesAreKeptInOrderWithTheirValues)
{
    ChartView chart;
    chart.setSetting(S::Title, QStringLiteral("T"));
    chart.setSetting(99, 4);  // unknown: kept, otherwise ignored
    chart.setSetting(S::PointCount, 2);
    ASSERT_EQ(chart.writes().size(), 3u);
    EXPECT_EQ(chart.writes()[0].setting, S::Title);
    EXPECT_EQ(chart.writes()[0].value.toString(), QStringLiteral("T"));
    EXPECT_EQ(chart.writes()[1].setting, 99);
    EXPECT_EQ(chart.writes()[2].value.toInt(), 2);
}

TEST(ChartView, AxisAmounts)
{
    struct Case
    {
        double value;
        const char* symbol;
        int decimals;
        const char* expected;
    };
    const Case cases[] = {
        {150000.0, "$", 0, "$150,000"},
        {0.0, "$", 0, "$0"},
        {999.0, "$", 0, "$999"},
        {1000.0, "$", 0, "$1,000"},
        {999.5, "$", 0, "$1,000"},
        {1234567.891, "", 2, "1,234,567.89"},
        {2.5, "$", 1, "$2.5"},
        {-5000.0, "$", 0, "-$5,000"},
        {-0.2, "$", 0, "$0"},
        {12500.0, "\u00a3", 0, "\u00a312,500"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AxisAmountText(c.value, QString::fromUtf8(c.symbol), c.decimals), QString::fromUtf8(c.expected))
            << c.value << " " << c.decimals;
}

TEST(ChartView, BothFormsDrawSomethingAndDifferFromEachOther)
{
    const QSize size(630, 395);
    for (int colour : {0, 1}) {
        ChartView flat;
        ChartView deep;
        Load(flat, QStringLiteral("Value $"), BalanceLabels, BalanceValues, 3, colour);
        Load(deep, QStringLiteral("Value $"), BalanceLabels, BalanceValues, 4, colour);
        const QImage flatImage = flat.renderImage(size);
        const QImage deepImage = deep.renderImage(size);
        EXPECT_GT(NonWhitePixels(flatImage), size.width() * size.height() / 10) << colour;
        EXPECT_GT(NonWhitePixels(deepImage), size.width() * size.height() / 10) << colour;
        EXPECT_GT(DistinctPixels(flatImage, deepImage), size.width() * size.height() / 50) << colour;
    }
}

TEST(ChartView, ColourSettingZeroDrawsOnlyGreysAndOneDrawsColours)
{
    const QSize size(630, 395);
    for (int type : {3, 4}) {
        ChartView grey;
        ChartView colour;
        Load(grey, QStringLiteral("Value $"), BalanceLabels, BalanceValues, type, 0);
        Load(colour, QStringLiteral("Value $"), BalanceLabels, BalanceValues, type, 1);
        EXPECT_EQ(ColouredPixels(grey.renderImage(size)), 0) << type;
        EXPECT_GT(ColouredPixels(colour.renderImage(size)), size.width() * size.height() / 20) << type;
    }
}

TEST(ChartView, TheValueAxisTitleIsDrawnWhenGiven)
{
    const QSize size(630, 395);
    ChartView without;
    ChartView with;
    Load(without, QString(), BalanceLabels, BalanceValues, 3, 1);
    Load(with, QStringLiteral("Value $"), BalanceLabels, BalanceValues, 3, 1);
    EXPECT_EQ(with.shown().valueAxisTitle, QStringLiteral("Value $"));
    // The title stands in a strip along the left edge, beside the amounts.
    const QImage a = without.renderImage(size).copy(0, 0, 40, size.height());
    const QImage b = with.renderImage(size).copy(0, 0, 40, size.height());
    EXPECT_GT(DistinctPixels(a, b), 100);
}

TEST(ChartView, TheWidgetPaintsTheSameChartThroughGrab)
{
    ChartView chart;
    chart.resize(630, 395);
    Load(chart, QString(), BalanceLabels, BalanceValues, 4, 1);
    const QImage grabbed = chart.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(grabbed.size(), QSize(630, 395));
    EXPECT_EQ(DistinctPixels(grabbed, chart.renderImage(grabbed.size())), 0);
}

TEST(ChartView, AnEmptyChartDrawsWithoutFailing)
{
    ChartView chart;
    chart.setSetting(S::Draw, 2);
    const QImage image = chart.renderImage(QSize(300, 200));
    EXPECT_EQ(image.size(), QSize(300, 200));
    chart.setSetting(S::PointCount, 1);
    chart.setSetting(S::PointValue, 0.0);
    chart.setSetting(S::ChartType, 4);
    chart.setSetting(S::Draw, 3);
    EXPECT_EQ(chart.renderImage(QSize(20, 20)).size(), QSize(20, 20));
}
