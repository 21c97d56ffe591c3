#include "charts/charts_screen.h"

#include "charts/chart_view.h"
#include "core/chart_series.h"
#include "core/shared_state.h"
#include "platform/busy_pointer.h"
#include "platform/message_boxes.h"
#include "platform/printer.h"
#include "platform/services.h"
#include "platform/twips.h"

#include <QCloseEvent>
#include <QFrame>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption,
                        int left, int top, int width, int height)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
    button->setFont(SansFont(9.75, true));
    button->setAutoDefault(false);
    PlaceTwips(button, left, top, width, height);
    return button;
}

// Puts the window back to the height it had, however the printing ends.
class HeightRestorer
{
public:
    explicit HeightRestorer(QWidget* window) : m_window(window), m_height(window->height()) {}
    ~HeightRestorer() { m_window->setFixedHeight(m_height); }
    HeightRestorer(const HeightRestorer&) = delete;
    HeightRestorer& operator=(const HeightRestorer&) = delete;

private:
    QWidget* m_window;
    int m_height;
};

} // namespace

ChartsScreen::ChartsScreen(Services& services, QWidget* caller, QWidget* parent)
    : QWidget(parent), m_services(services), m_caller(caller)
{
    setObjectName(QStringLiteral("ChartsScreen"));
    setAttribute(Qt::WA_DeleteOnClose);
    ApplyWindowRules(this, QStringLiteral("Charts"), 60, 345, 9480, 6360);
    SetBackground(this, Colours::Grey);

    Graph1 = new ChartView(this);
    Graph1->setObjectName(QStringLiteral("Graph1"));
    Graph1->setAccessibleName(QStringLiteral("Chart"));
    Graph1->setCurrencySymbol(QString::fromStdString(m_services.state.CurrencySymbol));
    PlaceTwips(Graph1, 0, 0, 9465, 5925);

    // The framed strip under the row of commands; made first so the buttons lie above it.
    Label1 = new QFrame(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAccessibleName(QStringLiteral("Commands"));
    Label1->setFrameStyle(QFrame::Box | QFrame::Plain);
    PlaceTwips(Label1, 0, 5940, 9480, 420);

    ExitBut = MakeButton(this, "ExitBut", QStringLiteral("E&xit to Menu"), 135, 6000, 1455, 325);
    Ptr = MakeButton(this, "Ptr", QStringLiteral("&To Printer"), 1845, 6000, 1230, 325);
    Sav2D = MakeButton(this, "Sav2D", QStringLiteral("&2D of Chart shown"), 4920, 6000, 2220, 325);
    ThreeDee = MakeButton(this, "ThreeDee", QStringLiteral("&3D of Chart shown"), 7245, 5985, 2130, 325);
    Sav2D->hide();

    connect(ExitBut, &QPushButton::clicked, this, &ChartsScreen::ExitClicked);
    connect(Ptr, &QPushButton::clicked, this, &ChartsScreen::PrintClicked);
    connect(Sav2D, &QPushButton::clicked, this, &ChartsScreen::TwoDClicked);
    connect(ThreeDee, &QPushButton::clicked, this, &ChartsScreen::ThreeDClicked);

    SharedState& state = m_services.state;
    if (state.ChartSource == ChartSourceTables) {
        BuildBalanceSeries(state);
        ChartKind = KindBalance2D;
        DrawBalance2D();
    } else if (state.ChartSource == ChartSourceComparisons) {
        ChartKind = KindComparison2D;
        DrawComparison2D();
    }
}

void ChartsScreen::DrawBalance2D()
{
    DrawChart2D(ChartSetting::PointLabel, false);
}

void ChartsScreen::DrawComparison2D()
{
    DrawChart2D(ChartSetting::PointName, true);
}

void ChartsScreen::DrawChart2D(int pointTextSetting, bool withValueAxisTitle)
{
    const SharedState& state = m_services.state;
    if (!ThreeDee->isEnabled()) {
        ThreeDee->setEnabled(true);
        ThreeDee->setFocus(Qt::OtherFocusReason);
    }
    Sav2D->show();
    if (Sav2D->isEnabled())
        Sav2D->setEnabled(false);

    // A single point is drawn with the one after it, so that the chart has something to compare.
    // ChartSeries holds points 1 to YearRows; no count reaches past them.
    int n = state.ResultCount == 1 ? 2 : state.ResultCount;
    n = std::clamp(n, 0, YearRows);

    Graph1->setSetting(ChartSetting::CurrentPoint, 1);
    Graph1->setSetting(ChartSetting::PointCount, n);
    Graph1->setSetting(ChartSetting::Title, QString::fromStdString(state.ChartTitle));
    if (withValueAxisTitle)
        Graph1->setSetting(ChartSetting::ValueAxisTitle,
                           QStringLiteral("Value ") + QString::fromStdString(state.CurrencySymbol));
    Graph1->setSetting(ChartSetting::GridLines, 1);
    Graph1->setSetting(ChartSetting::AutoAdvance, 1);
    Graph1->setSetting(ChartSetting::Colour, state.ColourPrint);
    for (int i = 1; i <= n; ++i)
        Graph1->setSetting(pointTextSetting, QString::fromStdString(state.ChartSeries[i].label));
    Graph1->setSetting(ChartSetting::PointCount, n);
    Graph1->setSetting(ChartSetting::CurrentPoint, 1);
    Graph1->setSetting(ChartSetting::AutoAdvance, 1);
    const int m = std::clamp(Graph1->setting(ChartSetting::PointCount).toInt(), 0, YearRows);
    for (int i = 1; i <= m; ++i)
        Graph1->setSetting(ChartSetting::PointValue, state.ChartSeries[i].value);
    Graph1->setSetting(ChartSetting::ChartType, 3);
    Graph1->setSetting(ChartSetting::Draw, 2);
}

void ChartsScreen::DrawChart3D()
{
    Sav2D->show();
    if (!Sav2D->isEnabled()) {
        Sav2D->setEnabled(true);
        ThreeDee->setEnabled(false);
    }
    Sav2D->setFocus(Qt::OtherFocusReason);
    ThreeDee->setEnabled(false);

    Graph1->setSetting(ChartSetting::Colour, m_services.state.ColourPrint);
    Graph1->setSetting(ChartSetting::ChartType, 4);
    Graph1->setSetting(ChartSetting::Draw, 3);
}

void ChartsScreen::ThreeDClicked()
{
    ThreeDee->setFocus(Qt::ShortcutFocusReason);
    ChartKind = m_services.state.ChartSource == ChartSourceComparisons ? KindComparison3D : KindBalance3D;
    DrawChart3D();
}

void ChartsScreen::TwoDClicked()
{
    Sav2D->setFocus(Qt::ShortcutFocusReason);
    if (m_services.state.ChartSource == ChartSourceComparisons) {
        DrawComparison2D();
        ChartKind = KindComparison2D;
    } else {
        ChartKind = KindBalance2D;
        DrawBalance2D();
    }
}

void ChartsScreen::PrintClicked()
{
    Ptr->setFocus(Qt::ShortcutFocusReason);
    MessageBoxes& messages = m_services.messages;
    const QString title = QStringLiteral("Printer");
    if (messages.show(QStringLiteral("Continue with Printout."), title, MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    const bool colour =
        messages.show(QStringLiteral("Print in Color."), title, MessageButtons::YesNo) == MessageAnswer::Yes;
    m_services.state.ColourPrint = colour ? 1 : 0;

    switch (ChartKind) {
    case KindBalance2D:
        DrawBalance2D();
        break;
    case KindComparison2D:
        DrawComparison2D();
        break;
    case KindBalance3D:
    case KindComparison3D:
        DrawChart3D();
        break;
    default:
        break;
    }

    Printer& printer = m_services.printer;
    bool printed = false;
    {
        BusyPointer busy;
        HeightRestorer restorer(this);
        const QScreen* shownOn = screen();
        const int screenHeight = shownOn ? shownOn->geometry().height() : height();
        const int tall = static_cast<int>(std::lround(0.88 * screenHeight));
        setFixedHeight(tall);
        printer.setDocumentName("Chart");
        printer.printImage(grab(QRect(0, 0, width(), tall)).toImage());
        printed = printer.endDoc();
    }

    // Told in the same words as after a report.
    if (!printed) {
        std::string why = printer.errorText();
        if (why.empty())
            why = "the printer reported an error";
        messages.show(QString::fromStdString("The printout failed: " + why), title, MessageButtons::Ok);
        return;
    }
    const std::string location = printer.outputLocation();
    if (!location.empty())
        messages.show(QString::fromStdString("The printout was saved as " + location), title,
                      MessageButtons::Ok);
}

void ChartsScreen::ExitClicked()
{
    ExitBut->setFocus(Qt::ShortcutFocusReason);
    close();
}

void ChartsScreen::closeEvent(QCloseEvent* event)
{
    event->accept();
    // The calling screen comes back as it was; ChartSource stays as it is.
    if (m_caller) {
        m_caller->show();
        m_caller->activateWindow();
    }
}
