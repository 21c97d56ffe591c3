#pragma once

// The Charts screen: the results of the calculation screen that opened it, drawn as a bar chart in
// two or three dimensions, and printed as a picture of the window. The calling screen has hidden
// itself and set ChartSource; leaving this screen shows it again.

#include <QPointer>
#include <QWidget>

class ChartView;
class QFrame;
class QPushButton;
struct Services;

class ChartsScreen : public QWidget
{
    Q_OBJECT
public:
    // The chart now shown (ChartKind).
    static constexpr int KindBalance2D = 3;
    static constexpr int KindBalance3D = 5;
    static constexpr int KindComparison2D = 6;
    static constexpr int KindComparison3D = 7;

    ChartsScreen(Services& services, QWidget* caller, QWidget* parent = nullptr);

    int chartKind() const { return ChartKind; }

protected:
    // A close request from the window manager acts as "E&xit to Menu".
    void closeEvent(QCloseEvent* event) override;

private:
    void DrawBalance2D();
    void DrawComparison2D();
    void DrawChart2D(int pointTextSetting, bool withValueAxisTitle);
    void DrawChart3D();

    void ExitClicked();
    void PrintClicked();
    void TwoDClicked();
    void ThreeDClicked();

    Services& m_services;
    QPointer<QWidget> m_caller;
    int ChartKind = 0;

    ChartView* Graph1 = nullptr;
    QPushButton* ExitBut = nullptr;
    QPushButton* Ptr = nullptr;
    QPushButton* Sav2D = nullptr;
    QPushButton* ThreeDee = nullptr;
    QFrame* Label1 = nullptr;
};
