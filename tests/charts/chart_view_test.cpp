// The chart widget: it shows the picture it is handed, and both forms draw something visible and
// different, in colour and in shades of grey.

#include "charts/chart_view.h"

#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

const QStringList BalanceLabels{"1", "2", "3", "4", "5"};
const std::vector<double> BalanceValues{100000.0, 82514.33, 63176.9, 41791.12, 18141.07};

// The balance chart of a five-year loan, in the given form.
ChartPicture BalancePicture(const QString& axisTitle, bool threeD, bool colour)
{
    ChartPicture picture;
    picture.title = QStringLiteral("Mortgage balance at start of each Year");
    picture.valueAxisTitle = axisTitle;
    picture.labels = BalanceLabels;
    picture.values = BalanceValues;
    picture.threeD = threeD;
    picture.colour = colour;
    picture.gridLines = true;
    return picture;
}

// Counts the positions where the two images differ, walking a's width and height, so b must be at
// least as large as a. For example, two 630 by 395 images that differ in 100 pixels give 100.
int DistinctPixels(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

// The mask drops the alpha byte, so a pixel counts only when its red, green and blue are not all
// 255, whatever its transparency.
int NonWhitePixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xffffff) != 0xffffff;
    return count;
}

// A pixel counts as coloured when its three channels are not all equal. Every grey, including
// black and white, has equal channels and is not counted.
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

TEST(ChartView, ShowsExactlyThePictureHandedOverInPlaceOfTheOneBefore)
{
    ChartView chart;
    // A freshly made view compares equal to a default picture, with no title, points or flags set.
    EXPECT_EQ(chart.picture(), ChartPicture{}) << "nothing is shown before a picture is handed over";
    // The pictures follow one another in turn: grey and flat, then colour with depth, then a
    // two-point picture whose title starts with a space, then empty. Each comparison shows that no
    // part of the previous picture leaks into the next.
    const ChartPicture pictures[] = {
        BalancePicture(QString(), false, false),
        BalancePicture(QStringLiteral("Value $"), true, true),
        // Fewer points, other labels: nothing of the picture before remains.
        {QStringLiteral(" Total mortgage interest paid"),
         QStringLiteral("Value $"),
         {"Row  1", ""},
         {172610.25, 0.0},
         false,
         true,
         true},
        ChartPicture{},
    };
    for (const ChartPicture& picture : pictures) {
        chart.setPicture(picture);
        EXPECT_EQ(chart.picture(), picture) << picture.title.toStdString();
        // The accessible description is the title with its outer whitespace trimmed, so the
        // leading space of the comparison title is dropped there.
        EXPECT_EQ(chart.accessibleDescription(), picture.title.trimmed());
    }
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
    // The cases cover thousands separators and rounding to the given decimals: 999.5 at 0 decimals
    // becomes "$1,000". A minus sign goes before the symbol. -0.2 rounds to zero and shows "$0"
    // with no minus. An empty symbol gives a bare number, and the symbol may be a non-ASCII
    // character.
    const Case cases[] = {
        {150000.0, "$", 0, "$150,000"}, {0.0, "$", 0, "$0"},
        {999.0, "$", 0, "$999"},        {1000.0, "$", 0, "$1,000"},
        {999.5, "$", 0, "$1,000"},      {1234567.891, "", 2, "1,234,567.89"},
        {2.5, "$", 1, "$2.5"},          {-5000.0, "$", 0, "-$5,000"},
        {-0.2, "$", 0, "$0"},           {12500.0, "\u00a3", 0, "\u00a312,500"},
    };
    // Symbol and expected text are both read as UTF-8, so the multi-byte pound sign becomes a
    // single character on both sides.
    for (const Case& c : cases)
        EXPECT_EQ(AxisAmountText(c.value, QString::fromUtf8(c.symbol), c.decimals), QString::fromUtf8(c.expected))
            << c.value << " " << c.decimals;
}

TEST(ChartView, BothFormsDrawSomethingAndDifferFromEachOther)
{
    // 630 by 395 is 248,850 pixels, and the thresholds below are fractions of that.
    const QSize size(630, 395);
    for (bool colour : {false, true}) {
        ChartView flat;
        ChartView deep;
        flat.setPicture(BalancePicture(QStringLiteral("Value $"), false, colour));
        deep.setPicture(BalancePicture(QStringLiteral("Value $"), true, colour));
        const QImage flatImage = flat.renderImage(size);
        const QImage deepImage = deep.renderImage(size);
        // More than a tenth of the image, 24,885 pixels, must be non-white, so neither form is
        // blank.
        EXPECT_GT(NonWhitePixels(flatImage), size.width() * size.height() / 10) << colour;
        EXPECT_GT(NonWhitePixels(deepImage), size.width() * size.height() / 10) << colour;
        // More than a fiftieth, 4,977 pixels, must differ, so depth changes the drawing and not
        // just a few edges.
        EXPECT_GT(DistinctPixels(flatImage, deepImage), size.width() * size.height() / 50) << colour;
    }
}

TEST(ChartView, AGreyPictureDrawsOnlyGreysAndAColourPictureColours)
{
    const QSize size(630, 395);
    for (bool threeD : {false, true}) {
        ChartView grey;
        ChartView colour;
        grey.setPicture(BalancePicture(QStringLiteral("Value $"), threeD, false));
        colour.setPicture(BalancePicture(QStringLiteral("Value $"), threeD, true));
        // A grey picture must leave no pixel with unequal channels, including along smoothed
        // edges.
        EXPECT_EQ(ColouredPixels(grey.renderImage(size)), 0) << threeD;
        // A colour picture needs more than a twentieth of its pixels, 12,442, to be coloured.
        EXPECT_GT(ColouredPixels(colour.renderImage(size)), size.width() * size.height() / 20) << threeD;
    }
}

TEST(ChartView, TheValueAxisTitleIsDrawnWhenGiven)
{
    const QSize size(630, 395);
    ChartView without;
    ChartView with;
    without.setPicture(BalancePicture(QString(), false, true));
    with.setPicture(BalancePicture(QStringLiteral("Value $"), false, true));
    EXPECT_EQ(with.picture().valueAxisTitle, QStringLiteral("Value $"));
    // The title stands in a strip along the left edge, beside the amounts.
    const QImage a = without.renderImage(size).copy(0, 0, 40, size.height());
    const QImage b = with.renderImage(size).copy(0, 0, 40, size.height());
    EXPECT_GT(DistinctPixels(a, b), 100);
}

TEST(ChartView, GridLinesAreDrawnOnlyWhenAsked)
{
    const QSize size(630, 395);
    for (bool threeD : {false, true}) {
        ChartPicture lined = BalancePicture(QString(), threeD, true);
        // The copy differs from lined only in gridLines, so any pixel difference comes from the
        // grid.
        ChartPicture plain = lined;
        plain.gridLines = false;
        ChartView a;
        ChartView b;
        a.setPicture(lined);
        b.setPicture(plain);
        EXPECT_GT(DistinctPixels(a.renderImage(size), b.renderImage(size)), 200) << threeD;
    }
}

TEST(ChartView, TheWidgetPaintsTheSameChartThroughGrab)
{
    ChartView chart;
    chart.resize(630, 395);
    chart.setPicture(BalancePicture(QString(), true, true));
    // The grabbed pixmap is turned into RGB32 so its pixels are read as opaque RGB values and can
    // be compared with the rendered image.
    const QImage grabbed = chart.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(grabbed.size(), QSize(630, 395));
    // Zero differing pixels: painting the widget and rendering to an image give the same pixels.
    EXPECT_EQ(DistinctPixels(grabbed, chart.renderImage(grabbed.size())), 0);
}

TEST(ChartView, AnEmptyChartDrawsWithoutFailing)
{
    ChartView chart;
    chart.setPicture(ChartPicture{});
    const QImage image = chart.renderImage(QSize(300, 200));
    EXPECT_EQ(image.size(), QSize(300, 200));
    ChartPicture zero;
    // A single empty label with a value of zero, drawn with depth into only 20 by 20 pixels.
    zero.labels = QStringList{QString()};
    zero.values = {0.0};
    zero.threeD = true;
    chart.setPicture(zero);
    EXPECT_EQ(chart.renderImage(QSize(20, 20)).size(), QSize(20, 20));
    // Labels and values of unequal number draw without failing too.
    ChartPicture uneven = BalancePicture(QString(), true, true);
    // This leaves six labels against four values.
    uneven.labels.append(QStringLiteral("6"));
    uneven.values.pop_back();
    chart.setPicture(uneven);
    // The uneven picture still draws a full chart, with more than a tenth of the pixels non-white.
    EXPECT_GT(NonWhitePixels(chart.renderImage(QSize(630, 395))), 630 * 395 / 10);
}
