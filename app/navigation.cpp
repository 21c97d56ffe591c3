#include "app/navigation.h"

#include "charts/charts_screen.h"
#include "platform/services.h"
#include "screens/comparisons_screen.h"
#include "screens/mortgage_planner_screen.h"
#include "screens/mortgage_tables_screen.h"

void SetCalculationScreens(MainMenu::Commands& commands, Services& services)
{
    // The screens delete themselves when they are left.
    commands.openTables = [&services] {
        auto* screen = new MortgageTablesScreen(services);
        screen->show();
        screen->activateWindow();
    };
    commands.openComparisons = [&services] {
        auto* screen = new ComparisonsScreen(services);
        screen->show();
        screen->activateWindow();
    };
    commands.openPlanner = [&services] {
        auto* screen = new MortgagePlannerScreen(services);
        screen->show();
        screen->activateWindow();
    };
}

std::function<void(QWidget* caller)> ChartsOpener(Services& services)
{
    return [&services](QWidget* caller) {
        // The Charts screen deletes itself when left and shows its caller again.
        auto* charts = new ChartsScreen(services, caller);
        charts->show();
        charts->activateWindow();
    };
}
