#include "charts/charts_screen.h"

#include "charts/chart_view.h"
#include "core/chart_series.h"
#include "core/mortgage_table.h"
#include "core/shared_state.h"
#include "platform/busy_pointer.h"
#include "platform/command_button.h"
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
#include <functional>
#include <utility>

namespace {

// The window's height in twips as laid out; the chart and the commands are placed for it.
constexpr int WindowHeightTwips = 6360;

// Where the chart and the commands sit in a window of the laid-out height, in twips.
constexpr QRect ChartTwips(0, 0, 9465, 5925);
constexpr QRect CommandFrameTwips(0, 5940, 9480, 420);
constexpr QRect ExitTwips(135, 6000, 1455, 325);
constexpr QRect PrintTwips(1845, 6000, 1230, 325);
constexpr QRect TwoDTwips(4920, 6000, 2220, 325);
constexpr QRect ThreeDTwips(7245, 5985, 2130, 325);

QRect Pixels(const QRect& twips)
{
    return TwipsRect(twips.left(), twips.top(), twips.width(), twips.height());
}

// Puts the window back to the height it had, however the printing ends.
class HeightRestorer
{
public:
    explicit HeightRestorer(QWidget* window, std::function<void()> relayout)
        : m_window(window), m_height(window->height()), m_relayout(std::move(relayout))
    {}
    ~HeightRestorer()
    {
        m_window->setFixedHeight(m_height);
        m_relayout();
    }
    HeightRestorer(const HeightRestorer&) = delete;
    HeightRestorer& operator=(const HeightRestorer&) = delete;

private:
    QWidget* m_window;
    int m_height;
    std::function<void()> m_relayout;
};

} // namespace

ChartsScreen::ChartsScreen(Services& services, QWidget* parent) : QWidget(parent), m_services(services)
{
    setObjectName(QStringLiteral("ChartsScreen"));
    setAttribute(Qt::WA_DeleteOnClose);
    ApplyWindowRules(this, QStringLiteral("Charts"), 60, 345, 9480, 6360);
    SetBackground(this, Colours::Grey);

    m_chartView = new ChartView(this);
    m_chartView->setObjectName(QStringLiteral("chartView"));
    m_chartView->setAccessibleName(QStringLiteral("Chart"));
    m_chartView->setCurrencySymbol(QString::fromStdString(m_services.state.CurrencySymbol));

    // The framed strip under the row of commands; made first so the buttons lie above it.
    m_commandFrame = new QFrame(this);
    m_commandFrame->setObjectName(QStringLiteral("commandFrame"));
    m_commandFrame->setAccessibleName(QStringLiteral("Commands"));
    m_commandFrame->setFrameStyle(QFrame::Box | QFrame::Plain);

    m_exitButton = MakeCommandButton(this, "exitButton", QStringLiteral("E&xit to Menu"));
    m_printButton = MakeCommandButton(this, "printButton", QStringLiteral("&To Printer"));
    m_twoDButton = MakeCommandButton(this, "twoDButton", QStringLiteral("&2D of Chart shown"));
    m_threeDButton = MakeCommandButton(this, "threeDButton", QStringLiteral("&3D of Chart shown"));
    placeControls();
    // Hidden until the first chart is shown.
    m_twoDButton->hide();

    connect(m_exitButton, &QPushButton::clicked, this, &ChartsScreen::onExitClicked);
    connect(m_printButton, &QPushButton::clicked, this, &ChartsScreen::onPrintClicked);
    connect(m_twoDButton, &QPushButton::clicked, this, &ChartsScreen::onTwoDClicked);
    connect(m_threeDButton, &QPushButton::clicked, this, &ChartsScreen::onThreeDClicked);

    SharedState& state = m_services.state;
    if (state.chartSource == ChartSource::MortgageTables && state.lastTableCalculation) {
        BuildBalanceSeries(state, *state.lastTableCalculation);
        m_shownChart = ShownChart::Balance2D;
        showTwoD();
    } else if (state.chartSource == ChartSource::MortgageComparisons) {
        m_shownChart = ShownChart::Comparison2D;
        showTwoD();
    } else if (state.chartSource == ChartSource::MortgagePlanner) {
        // The planner's balance series is in place already.
        m_shownChart = ShownChart::Balance2D;
        showTwoD();
    }
}

void ChartsScreen::placeControls()
{
    // What the window has beyond its laid-out height goes to the chart; a shorter window (never
    // made so by this program) leaves the layout as it is.
    const int extra = std::max(0, height() - TwipsToPixels(WindowHeightTwips));
    const QRect chart = Pixels(ChartTwips);
    m_chartView->setGeometry(chart.adjusted(0, 0, 0, extra));
    m_commandFrame->setGeometry(Pixels(CommandFrameTwips).translated(0, extra));
    m_exitButton->setGeometry(Pixels(ExitTwips).translated(0, extra));
    m_printButton->setGeometry(Pixels(PrintTwips).translated(0, extra));
    m_twoDButton->setGeometry(Pixels(TwoDTwips).translated(0, extra));
    m_threeDButton->setGeometry(Pixels(ThreeDTwips).translated(0, extra));
}

void ChartsScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeControls();
}

ChartPicture ChartsScreen::twoDPicture() const
{
    const SharedState& state = m_services.state;
    ChartPicture picture;
    picture.title = QString::fromStdString(state.ChartTitle);
    // Only the comparison chart names its values; the balance chart's title says what they are.
    if (state.chartSource == ChartSource::MortgageComparisons)
        picture.valueAxisTitle = QStringLiteral("Value ") + QString::fromStdString(state.CurrencySymbol);
    picture.gridLines = true;
    picture.colour = state.colourPrint;
    picture.threeD = false;

    // A single point is drawn with the one after it, so that the chart has something to compare.
    // ChartSeries holds points 1 to YearRows; no count reaches past them.
    int n = state.ResultCount == 1 ? 2 : state.ResultCount;
    n = std::clamp(n, 0, YearRows);
    for (int i = 1; i <= n; ++i) {
        picture.labels.append(QString::fromStdString(state.ChartSeries[i].label));
        picture.values.push_back(state.ChartSeries[i].value);
    }
    return picture;
}

void ChartsScreen::showTwoD()
{
    if (!m_threeDButton->isEnabled()) {
        m_threeDButton->setEnabled(true);
        m_threeDButton->setFocus(Qt::OtherFocusReason);
    }
    m_twoDButton->show();
    if (m_twoDButton->isEnabled())
        m_twoDButton->setEnabled(false);
    m_chartView->setPicture(twoDPicture());
}

void ChartsScreen::showThreeD()
{
    m_twoDButton->show();
    if (!m_twoDButton->isEnabled()) {
        m_twoDButton->setEnabled(true);
        m_threeDButton->setEnabled(false);
    }
    m_twoDButton->setFocus(Qt::OtherFocusReason);
    m_threeDButton->setEnabled(false);

    // The titles and points stay those of the last two-dimensional chart.
    ChartPicture picture = m_chartView->picture();
    picture.colour = m_services.state.colourPrint;
    picture.threeD = true;
    m_chartView->setPicture(picture);
}

void ChartsScreen::onThreeDClicked()
{
    m_threeDButton->setFocus(Qt::ShortcutFocusReason);
    m_shownChart = m_services.state.chartSource == ChartSource::MortgageComparisons ? ShownChart::Comparison3D
                                                                                    : ShownChart::Balance3D;
    showThreeD();
}

void ChartsScreen::onTwoDClicked()
{
    m_twoDButton->setFocus(Qt::ShortcutFocusReason);
    m_shownChart = m_services.state.chartSource == ChartSource::MortgageComparisons ? ShownChart::Comparison2D
                                                                                    : ShownChart::Balance2D;
    showTwoD();
}

void ChartsScreen::onPrintClicked()
{
    m_printButton->setFocus(Qt::ShortcutFocusReason);
    MessageBoxes& messages = m_services.messages;
    const QString title = QStringLiteral("Printer");
    if (messages.show(QStringLiteral("Continue with Printout."), title, MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    const bool colour =
        messages.show(QStringLiteral("Print in Color."), title, MessageButtons::YesNo) == MessageAnswer::Yes;
    m_services.state.colourPrint = colour;

    // The chart on show is made again, so that it carries the colour answer.
    switch (m_shownChart) {
    case ShownChart::Balance2D:
    case ShownChart::Comparison2D:
        showTwoD();
        break;
    case ShownChart::Balance3D:
    case ShownChart::Comparison3D:
        showThreeD();
        break;
    case ShownChart::None:
        break;
    }

    Printer& printer = m_services.printer;
    bool printed = false;
    {
        BusyPointer busy;
        HeightRestorer restorer(this, [this] { placeControls(); });
        const QScreen* shownOn = screen();
        const int screenHeight = shownOn ? shownOn->geometry().height() : height();
        const int tall = static_cast<int>(std::lround(0.88 * screenHeight));
        setFixedHeight(tall);
        // The layout follows the height at once, whether or not the resize reached the window.
        placeControls();
        printer.setDocumentName("Chart");
        printer.printWindow(*this, colour);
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
        messages.show(QString::fromStdString("The printout was saved as " + location), title, MessageButtons::Ok);
}

void ChartsScreen::onExitClicked()
{
    m_exitButton->setFocus(Qt::ShortcutFocusReason);
    close();
}

void ChartsScreen::closeEvent(QCloseEvent* event)
{
    event->accept();
    emit leftScreen();
}
