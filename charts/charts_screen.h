#pragma once

// The Charts screen: the results of the calculation screen that opened it, drawn as a bar chart in
// two or three dimensions, and printed as a picture of the window. The calling screen has hidden
// itself and set the chart source; leaving this screen (leftScreen()) brings it back.

#include <QWidget>

class ChartView;
class QFrame;
class QPushButton;
struct ChartPicture;
struct Services;

class ChartsScreen : public QWidget
{
    Q_OBJECT
public:
    // The chart now shown.
    enum class ShownChart {
        None,
        Balance2D,
        Balance3D,
        Comparison2D,
        Comparison3D
    };

    explicit ChartsScreen(Services& services, QWidget* parent = nullptr);

    ShownChart shownChart() const { return m_shownChart; }

signals:
    // The screen was left ("E&xit to Menu" or a close request) and is going away: the calling
    // screen comes back as it was; the chart source stays as it is.
    void leftScreen();

protected:
    // A close request from the window manager acts as "E&xit to Menu".
    void closeEvent(QCloseEvent* event) override;
    // A taller window (made so for printing) gives the chart the extra height; the row of
    // commands keeps its place at the bottom.
    void resizeEvent(QResizeEvent* event) override;

private:
    // Places the chart and the row of commands for the window's present height.
    void placeControls();
    // The two-dimensional chart of the calling screen's results, made afresh from the shared state.
    ChartPicture twoDPicture() const;
    void showTwoD();
    // The chart on show turned three-dimensional, with the colour answer now in force.
    void showThreeD();

    void onExitClicked();
    void onPrintClicked();
    void onTwoDClicked();
    void onThreeDClicked();

    Services& m_services;
    ShownChart m_shownChart = ShownChart::None;

    ChartView* m_chartView = nullptr;
    QFrame* m_commandFrame = nullptr;
    QPushButton* m_exitButton = nullptr;
    QPushButton* m_printButton = nullptr;
    QPushButton* m_twoDButton = nullptr;
    QPushButton* m_threeDButton = nullptr;
};
