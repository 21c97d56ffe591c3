/*
 * Draws a bar chart, in a widget or into an image, from a ChartPicture and a currency symbol.
 * ChartView keeps the picture and symbol and hands both to DrawBarChart from paintEvent and from
 * renderImage, so the screen and an exported image come out alike. DrawBarChart carves the area
 * from the outside in (margin, title, value-axis title, tick-amount column, depth, label lines,
 * amount line) before it draws anything. It then paints the box or flat background, the grid and
 * ticks from ScaleFor, the bars, the axes and the labels. AxisAmountText formats every amount
 * shown.
 */
#include "charts/chart_view.h"

#include "platform/twips.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

ChartView::ChartView(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(false);
    // DrawBarChart fills its whole area with white first, so Qt need not erase the widget before
    // each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ChartView::setPicture(const ChartPicture& picture)
{
    m_picture = picture;
    // The trimmed title doubles as the widget's accessible description, so a new picture also
    // changes what assistive tools read.
    setAccessibleDescription(m_picture.title.trimmed());
    update();
}

void ChartView::setCurrencySymbol(const QString& symbol)
{
    m_currencySymbol = symbol;
    update();
}

QImage ChartView::renderImage(const QSize& size) const
{
    // The fill and the white fill inside DrawBarChart leave no pixel of the image uninitialised.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawBarChart(painter, QRect(QPoint(0, 0), size), m_picture, m_currencySymbol);
    return image;
}

void ChartView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawBarChart(painter, rect(), m_picture, m_currencySymbol);
}

// Rounds the magnitude to `decimals`, then puts a comma before every third digit counted from the
// right of the whole part. For example, -1234567.891 with "$" and 2 gives "1234567.89"; commas go
// in at positions 1 and 4 (7-1 and 7-4 are multiples of 3), giving "-$1,234,567.89".
QString AxisAmountText(double value, const QString& currencySymbol, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(std::abs(value) * scale) / scale;
    const QString digits = QString::number(rounded, 'f', decimals);
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? digits : digits.left(point);
    const QString fraction = point < 0 ? QString() : digits.mid(point);
    QString grouped;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += QLatin1Char(',');
        grouped += whole[i];
    }
    // The sign is taken from the rounded amount, so -0.004 at 2 decimals reads "$0.00" and not
    // "-$0.00".
    const bool negative = value < 0 && rounded != 0.0;
    return (negative ? QStringLiteral("-") : QString()) + currencySymbol + grouped + fraction;
}

namespace {

// The initialisers in PaletteFor list colours in this field order, so adding or moving a field
// shifts every colour after it.
struct Palette
{
    QColor face, top, side, outline;
    QColor backWall, sideWall, floor, wallEdge, gridLine;
    QColor title, text;
};

Palette PaletteFor(bool colour)
{
    if (colour)
        return {QColor(0x2f, 0x6d, 0xc4), QColor(0x7f, 0xaa, 0xe6), QColor(0x1d, 0x48, 0x86), QColor(0x12, 0x2f, 0x5a),
                QColor(0xee, 0xf3, 0xfb), QColor(0xdf, 0xe8, 0xf6), QColor(0xd2, 0xdd, 0xee), QColor(0x8c, 0x9d, 0xb8),
                QColor(0xb8, 0xc6, 0xdc), QColor(0x12, 0x2f, 0x5a), QColor(0x20, 0x20, 0x20)};
    return {QColor(0x8c, 0x8c, 0x8c), QColor(0xbe, 0xbe, 0xbe), QColor(0x5a, 0x5a, 0x5a), QColor(0x30, 0x30, 0x30),
            QColor(0xf2, 0xf2, 0xf2), QColor(0xe6, 0xe6, 0xe6), QColor(0xdc, 0xdc, 0xdc), QColor(0x96, 0x96, 0x96),
            QColor(0xc4, 0xc4, 0xc4), QColor(0x10, 0x10, 0x10), QColor(0x20, 0x20, 0x20)};
}

// Grid lines at 1, 2, 2.5 or 5 times a power of ten, about five of them over the values.
struct ValueScale
{
    double bottom = 0.0;
    double top = 1.0;
    double step = 0.2;
    int decimals = 1;
};

// Splits the range into about five steps and rounds the step up to 1, 2, 2.5, 5 or 10 times a
// power of ten. For example, values up to 150000 give rough 30000, magnitude 10000, norm 3 and
// factor 5, so step 50000, top 150000, bottom 0 and 0 decimals. Values up to 1.3 give step 0.5,
// top 1.5 and 1 decimal.
ValueScale ScaleFor(const std::vector<double>& values)
{
    // Starting both at zero keeps zero inside the scale, so bars always rise or hang from a zero
    // line that is on the plot. Values that are not finite are skipped.
    double low = 0.0;
    double high = 0.0;
    for (double v : values) {
        if (std::isfinite(v)) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    }
    ValueScale scale;
    const double range = high - low;
    // No values, or all of them zero, leave the default 0 to 1 in steps of 0.2.
    if (range <= 0.0)
        return scale;
    const double rough = range / 5.0;
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    const double norm = rough / magnitude;
    const double factor = norm <= 1.0 ? 1.0 : norm <= 2.0 ? 2.0 : norm <= 2.5 ? 2.5 : norm <= 5.0 ? 5.0 : 10.0;
    scale.step = factor * magnitude;
    // The small epsilons keep a value lying exactly on a step from gaining an extra empty step
    // through floating-point error.
    scale.top = std::ceil(high / scale.step - 1e-9) * scale.step;
    scale.bottom = std::floor(low / scale.step + 1e-9) * scale.step;
    if (scale.top <= scale.bottom)
        scale.top = scale.bottom + scale.step;
    // The fewest decimals, at most 4, at which the step is a whole number once scaled, so the axis
    // amounts show no needless zeros.
    scale.decimals = 0;
    while (scale.decimals < 4) {
        const double scaled = scale.step * std::pow(10.0, scale.decimals);
        if (std::abs(scaled - std::round(scaled)) < 1e-6)
            break;
        ++scale.decimals;
    }
    return scale;
}

QFont ChartFont(double pointSize, bool bold)
{
    QFont font = SansFont(pointSize, bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

} // namespace

void DrawBarChart(QPainter& painter, const QRect& area, const ChartPicture& picture, const QString& currencySymbol)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.fillRect(area, Qt::white);

    const Palette colours = PaletteFor(picture.colour);
    const int n = static_cast<int>(picture.values.size());
    const QFont titleFont = ChartFont(12, true);
    const QFont axisTitleFont = ChartFont(9, true);
    const QFont textFont = ChartFont(8, false);
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics axisTitleMetrics(axisTitleFont);
    const QFontMetrics textMetrics(textFont);
    // The margin grows with the area's height, one sixtieth of it, but is never under 6 pixels.
    const int margin = std::max(6, area.height() / 60);

    QRect rest = area.adjusted(margin, margin, -margin, -margin);

    // Title across the top.
    if (!picture.title.trimmed().isEmpty()) {
        const QRect titleRect(rest.left(), rest.top(), rest.width(), titleMetrics.height() + margin);
        painter.setFont(titleFont);
        painter.setPen(colours.title);
        painter.drawText(titleRect, Qt::AlignHCenter | Qt::AlignTop, picture.title);
        rest.setTop(titleRect.bottom() + margin / 2);
    }

    // Value-axis title, turned to read upwards along the left edge.
    if (!picture.valueAxisTitle.isEmpty()) {
        const int width = axisTitleMetrics.height();
        painter.save();
        painter.setFont(axisTitleFont);
        painter.setPen(colours.text);
        // After the turn the text's x axis points up the left edge, so the rectangle is centred on
        // the plot's height and takes one line of width to the right of rest.left().
        painter.translate(rest.left(), rest.center().y());
        painter.rotate(-90);
        painter.drawText(QRect(-rest.height() / 2, 0, rest.height(), width), Qt::AlignCenter, picture.valueAxisTitle);
        painter.restore();
        rest.setLeft(rest.left() + width + margin / 2);
    }

    const ValueScale scale = ScaleFor(picture.values);
    int tickWidth = 0;
    // Half a step of slack lets the top amount through even when repeated addition lands just
    // above scale.top.
    for (double v = scale.bottom; v <= scale.top + scale.step / 2; v += scale.step)
        tickWidth =
            std::max(tickWidth, textMetrics.horizontalAdvance(AxisAmountText(v, currencySymbol, scale.decimals)));

    // Half a line is left above so the top amount, centred on the top grid line, is not cut off.
    QRect plot(rest.left() + tickWidth + margin, rest.top() + textMetrics.height() / 2, 0, 0);
    plot.setRight(rest.right() - margin / 2);

    // The depth of the three-dimensional form: the back wall stands up and to the right.
    const double slotGuess = n > 0 ? static_cast<double>(plot.width()) / n : plot.width();
    // The depth is 45 % of a first slot width, kept between 8 and 22 pixels. Width 600 with 10
    // bars gives 60 × 0.45 = 27, so 22. The plot then loses that width on the right for the back
    // wall, and slot becomes 57.8.
    const int depth = picture.threeD ? static_cast<int>(std::clamp(slotGuess * 0.45, 8.0, 22.0)) : 0;
    plot.setRight(plot.right() - depth);
    const double slot = n > 0 ? static_cast<double>(plot.width()) / n : plot.width();

    // Point labels go on one line when they fit their bars' width, else on two staggered lines;
    // only when even that is too narrow is every k-th label left out.
    int widestLabel = 0;
    for (const QString& label : picture.labels)
        widestLabel = std::max(widestLabel, textMetrics.horizontalAdvance(label));
    const bool oneLine = widestLabel + 6 <= slot;
    const int labelLines = oneLine ? 1 : 2;
    // On two staggered lines each label may span two slots. A widest label of 100 with slot 30
    // needs ceil(106 / 60) = 2, so every second label is shown. The slot <= 0 test avoids dividing
    // by zero.
    const int every =
        oneLine || slot <= 0 ? 1 : std::max(1, static_cast<int>(std::ceil((widestLabel + 6) / (2 * slot))));

    plot.setBottom(rest.bottom() - labelLines * textMetrics.height() - margin / 2);
    // Each bar's amount, to the cent, above it when every amount fits its bar's width; the plot
    // then leaves a line free above the tallest bar.
    int widestAmount = 0;
    for (int i = 0; i < n; ++i)
        widestAmount =
            std::max(widestAmount, textMetrics.horizontalAdvance(AxisAmountText(picture.values[i], currencySymbol, 2)));
    const bool amountsFit = n > 0 && widestAmount + 4 <= slot;
    // The depth is taken from the top so the back wall, shifted up by it, stays inside the area.
    plot.setTop(plot.top() + depth + (amountsFit ? textMetrics.height() : 0));
    // The painter is restored on this early exit too, so the caller's painter state is left as it
    // was.
    if (plot.width() < 10 || plot.height() < 10) {
        painter.restore();
        return;
    }

    // ScaleFor always gives top above bottom, so the division is never by zero.
    const auto yOf = [&](double value) {
        const double fraction = (value - scale.bottom) / (scale.top - scale.bottom);
        return plot.bottom() - fraction * plot.height();
    };
    const double zeroY = yOf(std::clamp(0.0, scale.bottom, scale.top));

    // Walls and floor.
    if (picture.threeD) {
        // Everything behind the bars is offset by d, that is right and up by the depth: the back
        // wall, the left side wall and the floor along the zero line.
        const QPointF d(depth, -depth);
        painter.setPen(QPen(colours.wallEdge, 1));
        painter.setBrush(colours.backWall);
        painter.drawRect(QRectF(plot).translated(d));
        painter.setBrush(colours.sideWall);
        painter.drawPolygon(QPolygonF({QPointF(plot.bottomLeft()), QPointF(plot.topLeft()), QPointF(plot.topLeft()) + d,
                                       QPointF(plot.bottomLeft()) + d}));
        painter.setBrush(colours.floor);
        painter.drawPolygon(QPolygonF({QPointF(plot.left(), zeroY), QPointF(plot.right(), zeroY),
                                       QPointF(plot.right(), zeroY) + d, QPointF(plot.left(), zeroY) + d}));
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colours.backWall);
        painter.drawRect(plot);
    }

    // Grid lines and the amounts of the value axis.
    painter.setFont(textFont);
    for (double v = scale.bottom; v <= scale.top + scale.step / 2; v += scale.step) {
        const double y = yOf(v);
        if (picture.gridLines) {
            painter.setPen(QPen(colours.gridLine, 1, Qt::SolidLine));
            if (picture.threeD) {
                // In 3D a grid line runs diagonally from the front left edge to the back wall,
                // then across the back wall.
                painter.drawLine(QPointF(plot.left(), y), QPointF(plot.left() + depth, y - depth));
                painter.drawLine(QPointF(plot.left() + depth, y - depth), QPointF(plot.right() + depth, y - depth));
            } else {
                painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
            }
        }
        painter.setPen(colours.text);
        painter.drawLine(QPointF(plot.left() - 4, y), QPointF(plot.left(), y));
        // The amounts are right-aligned in the column measured for tickWidth, so they end at the
        // same x beside the tick marks.
        const QRectF textRect(rest.left(), y - textMetrics.height() / 2.0, tickWidth, textMetrics.height());
        painter.drawText(textRect, Qt::AlignRight | Qt::AlignVCenter,
                         AxisAmountText(v, currencySymbol, scale.decimals));
    }

    // The bars, left to right so that each front face covers the side of the bar before it.
    const double barWidth = slot * 0.62;
    // Bars use three quarters of the box depth, so their tops and sides stay clear of the back
    // wall.
    const double barDepth = depth * 0.75;
    const QPointF bd(barDepth, -barDepth);
    for (int i = 0; i < n; ++i) {
        // Values outside the scale are clamped, and a value that is not finite is drawn as a bar
        // of height zero.
        const double value =
            std::isfinite(picture.values[i]) ? std::clamp(picture.values[i], scale.bottom, scale.top) : 0.0;
        const double x = plot.left() + i * slot + (slot - barWidth) / 2;
        const double y = yOf(value);
        // The front face spans from the value to the zero line, so negative values hang below it.
        const QRectF front(QPointF(x, std::min(y, zeroY)), QPointF(x + barWidth, std::max(y, zeroY)));
        painter.setPen(QPen(colours.outline, 1));
        if (picture.threeD) {
            painter.setBrush(colours.side);
            painter.drawPolygon(
                QPolygonF({front.topRight(), front.topRight() + bd, front.bottomRight() + bd, front.bottomRight()}));
            painter.setBrush(colours.top);
            painter.drawPolygon(
                QPolygonF({front.topLeft(), front.topLeft() + bd, front.topRight() + bd, front.topRight()}));
        }
        painter.setBrush(colours.face);
        painter.drawRect(front);
        // The amount text uses the unclamped value, and zero bars get none. In 3D it is moved
        // right and up by half and all of the bar depth, so it sits above the top face.
        if (amountsFit && picture.values[i] != 0.0) {
            painter.setPen(colours.text);
            const QRectF amountRect(x - (slot - barWidth) / 2 + (picture.threeD ? barDepth / 2 : 0),
                                    front.top() - (picture.threeD ? barDepth : 0) - textMetrics.height() - 1, slot,
                                    textMetrics.height());
            painter.drawText(amountRect, Qt::AlignCenter, AxisAmountText(picture.values[i], currencySymbol, 2));
        }
    }

    // Axis lines.
    painter.setPen(QPen(colours.text, 1));
    painter.drawLine(QPointF(plot.left(), plot.top()), QPointF(plot.left(), plot.bottom()));
    painter.drawLine(QPointF(plot.left(), zeroY), QPointF(plot.right(), zeroY));

    // Point labels under the bars.
    painter.setPen(colours.text);
    // A label without a value has no bar to stand under.
    const int labelCount = std::min(n, static_cast<int>(picture.labels.size()));
    for (int i = 0; i < labelCount; i += every) {
        const int line = oneLine ? 0 : (i / every) % 2;
        // The label box spans every × labelLines slots centred on its own bar. With every 2 on two
        // lines it is 4 slots wide, which neighbours on the other line cannot overlap.
        const double width = slot * every * labelLines;
        const double centre = plot.left() + (i + 0.5) * slot;
        const QRectF labelRect(centre - width / 2, plot.bottom() + 2 + line * textMetrics.height(), width,
                               textMetrics.height());
        painter.drawText(labelRect, Qt::AlignHCenter | Qt::AlignTop, picture.labels[i]);
    }
    // Balances the save() at the start, so fonts, pens, brushes and hints set here do not leak to
    // the caller.
    painter.restore();
}
