#pragma once

// The chart of the Charts screen: a bar chart of labelled values, drawn flat or with depth on the
// bars, in colour or in shades of grey. It shows exactly the ChartPicture it was last handed.

#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

// Everything a chart shows. Point i is drawn as a bar of values[i] labelled labels[i].
struct ChartPicture
{
    QString title;
    QString valueAxisTitle; // beside the value axis; empty for none
    QStringList labels;
    std::vector<double> values;
    bool threeD = false;    // bars with depth, standing in a box with walls and a floor
    bool colour = false;    // false: shades of grey only
    bool gridLines = false; // value grid lines across the plot

    bool operator==(const ChartPicture&) const = default;
};

class ChartView : public QWidget
{
    Q_OBJECT
public:
    explicit ChartView(QWidget* parent = nullptr);

    // Shows `picture` from now on, in place of the one before.
    void setPicture(const ChartPicture& picture);
    const ChartPicture& picture() const { return m_picture; }

    // The symbol written before the amounts of the value axis (empty for none).
    void setCurrencySymbol(const QString& symbol);

    // Draws the picture on show into an image of the given size, as the widget paints itself.
    QImage renderImage(const QSize& size) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ChartPicture m_picture;
    QString m_currencySymbol;
};

// Draws `picture` into `area` of `painter`: title, value axis with amounts, labelled bars.
void DrawBarChart(QPainter& painter, const QRect& area, const ChartPicture& picture, const QString& currencySymbol);

// The amount text of the value axis: symbol, thousands separated by commas, as many decimals as
// the step between the grid lines needs. AxisAmountText(150000, "$", 0) == "$150,000".
QString AxisAmountText(double value, const QString& currencySymbol, int decimals);
