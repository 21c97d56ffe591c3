// A key-and-click storm on the Charts screen, opened by a calculation screen's "&Show Graph" as the
// program opens it: random keys, access keys whose delayed clicks land anywhere, clicks, typed
// bursts and close requests, from fixed generator starts, over a Mortgage Tables and a Mortgage
// Comparisons calculation. Nothing may crash, hang or leave a modal window open, and the chart
// state stays in range throughout.

#include "charts/charts_screen.h"

#include "core/rates.h"
#include "core/shared_state.h"
#include "platform/launcher.h"
#include "platform/message_boxes.h"
#include "platform/services.h"
#include "screens/comparisons_screen.h"
#include "screens/mortgage_tables_screen.h"
#include "storm_driver.h"
#include "test_support/scripted_launcher.h"
#include "test_support/scripted_message_boxes.h"
#include "test_support/text_recorder_printer.h"
#include "widget_lookup.h"

#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

constexpr int StormActions = StormActionsPerRun;

template <typename Caller>
void StormCharts(std::uint32_t number, ChartSource expectedSource)
{
    SharedState state;
    InitialiseRateFactor(state);
    state.CurrencySymbol = "$";
    state.LinesPerPage = 59;
    ScriptedMessageBoxes messages;
    TextRecorderPrinter printer;
    ScriptedLauncher launcher;
    QPointer<ChartsScreen> charts;
    int opened = 0;
    Services services{state, messages, printer, launcher};
    QPointer<Caller> caller;
    // Show Graph opens the Charts screen; leaving it shows the caller again.
    const auto openCharts = [&] {
        charts = new ChartsScreen(services);
        QObject::connect(charts.data(), &ChartsScreen::leftScreen, caller.data(), [&] {
            caller->show();
            caller->activateWindow();
        });
        ++opened;
        charts->show();
    };
    KeyAndClickStorm storm(
        {number, StormActions,
         [&]() -> QWidget* {
             if (!charts.isNull() && charts->isVisible())
                 return charts.data();
             if (caller.isNull()) {
                 caller = new Caller(services);
                 QObject::connect(caller.data(), &Caller::chartsRequested, caller.data(), openCharts);
             }
             caller->show();
             // The caller calculates and hands over to the charts, as a user would.
             QTest::mouseClick(FindControl<QPushButton>(caller.data(), "calculateButton"), Qt::LeftButton);
             QTest::mouseClick(FindControl<QPushButton>(caller.data(), "chartsButton"), Qt::LeftButton);
             return charts.isNull() ? static_cast<QWidget*>(caller.data()) : static_cast<QWidget*>(charts.data());
         },
         [&] {
             std::ostringstream problem;
             if (!charts.isNull() && charts->isVisible()) {
                 if (state.chartSource != expectedSource)
                     problem << "chart source " << (state.chartSource ? PositionOf(*state.chartSource) : -1) << "; ";
                 if (state.ResultCount <= 0)
                     problem << "charts shown with ResultCount " << state.ResultCount << "; ";
                 if (charts->shownChart() == ChartsScreen::ShownChart::None)
                     problem << "no chart shown; ";
                 if (!caller.isNull() && caller->isVisible())
                     problem << "the caller shows beside the charts; ";
             }
             return problem.str();
         }});
    storm.run();
    EXPECT_GE(opened, 2);
    delete charts.data();
    delete caller.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

TEST(KeyAndClickStorm, ChartsScreenOverMortgageTables)
{
    StormCharts<MortgageTablesScreen>(7, ChartSource::MortgageTables);
}

TEST(KeyAndClickStorm, ChartsScreenOverComparisons)
{
    StormCharts<ComparisonsScreen>(2026, ChartSource::MortgageComparisons);
}
