#pragma once

// The chart control of the Charts screen (the `GraphLib.Graph` control). It is loaded the way the
// screen has always loaded it: one numbered setting at a time, a number or a text per write, the
// per-point settings landing on the current point and moving on to the next one. Nothing shows
// until the draw command (setting 7); then the control draws a bar chart, flat (chart type 3) or
// with depth on the bars (chart type 4), in colour (colour setting 1) or in shades of grey (0).
//
// Every write is kept in order, so a test can read back exactly what the screen sent.

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <vector>

namespace ChartSetting {
inline constexpr int AutoAdvance = 1;     // 1: every per-point write moves on to the next point
inline constexpr int Draw = 7;            // draw what has been set (2 after a load, 3 after a switch)
inline constexpr int PointValue = 16;     // value of the current point
inline constexpr int Title = 18;          // the chart's title
inline constexpr int ChartType = 19;      // 3 flat bars, 4 bars with depth
inline constexpr int PointLabel = 25;     // text under the current point
inline constexpr int ValueAxisTitle = 26; // title beside the value axis; empty for none
inline constexpr int GridLines = 27;      // 1: value grid lines across the plot, 0: none
inline constexpr int PointName = 28;      // text under the current point (named points)
inline constexpr int PointCount = 30;     // number of points; readable
inline constexpr int CurrentPoint = 31;   // the point the next per-point write lands on, from 1
inline constexpr int Colour = 36;         // 1 colour, 0 shades of grey
}

// What a chart looks like: the settings in force at the last draw command.
struct ChartPicture
{
    QString title;
    QString valueAxisTitle;
    QStringList labels;
    std::vector<double> values;
    bool threeD = false;
    bool colour = false;
    bool gridLines = false;
};

class ChartView : public QWidget
{
    Q_OBJECT
public:
    struct Write
    {
        int setting;
        QVariant value;
    };

    explicit ChartView(QWidget* parent = nullptr);

    // One write of a numbered setting. Unknown settings are kept in the log and otherwise ignored.
    void setSetting(int setting, const QVariant& value);
    // Reads a setting back: the point count, the current point, the chart type, the colour setting
    // and the texts answer; anything else reads as an invalid QVariant.
    QVariant setting(int setting) const;

    // The symbol written before the amounts of the value axis (empty for none).
    void setCurrencySymbol(const QString& symbol);

    const std::vector<Write>& writes() const { return m_writes; }
    void clearWrites() { m_writes.clear(); }

    // The chart on show (after the last draw command) and how many draw commands were given.
    const ChartPicture& shown() const { return m_shown; }
    int drawCount() const { return m_drawCount; }

    // Draws the shown chart into an image of the given size, as the widget paints itself.
    QImage renderImage(const QSize& size) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void writePoint(int setting, const QVariant& value);

    ChartPicture m_pending;   // being loaded
    ChartPicture m_shown;     // drawn
    int m_currentPoint = 1;
    bool m_autoAdvance = false;
    int m_chartType = 3;
    int m_drawCount = 0;
    QString m_currencySymbol;
    std::vector<Write> m_writes;
};

// Draws `picture` into `area` of `painter`: title, value axis with amounts, labelled bars.
void DrawBarChart(QPainter& painter, const QRect& area, const ChartPicture& picture,
                  const QString& currencySymbol);

// The amount text of the value axis: symbol, thousands separated by commas, as many decimals as
// the step between the grid lines needs. AxisAmountText(150000, "$", 0) == "$150,000".
QString AxisAmountText(double value, const QString& currencySymbol, int decimals);
