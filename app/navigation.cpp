#include "app/navigation.h"

#include "charts/charts_screen.h"
#include "platform/file_dialogs.h"
#include "platform/services.h"
#include "screens/comparisons_screen.h"
#include "screens/mortgage_planner_screen.h"
#include "screens/mortgage_tables_screen.h"
#include "screens/scenario_commands.h"

#include <QFileInfo>

namespace {

// The screens delete themselves when they are left.
template <typename Screen>
QWidget* ShowNewScreen(Services& services)
{
    auto* screen = new Screen(services);
    screen->show();
    screen->activateWindow();
    return screen;
}

} // namespace

void SetCalculationScreens(MainMenu::Commands& commands, Services& services)
{
    commands.openTables = [&services] { ShowNewScreen<MortgageTablesScreen>(services); };
    commands.openComparisons = [&services] { ShowNewScreen<ComparisonsScreen>(services); };
    commands.openSavedFile = [&services] {
        if (!services.files)
            return false;
        const QString path =
            services.files->openFileName(QStringLiteral("Open"), ScenarioStartFolder(), ScenarioFileFilter());
        return !path.isEmpty() && OpenSavedFile(services, path);
    };
    commands.openPlanner = [&services] {
        auto* screen = new MortgagePlannerScreen(services);
        screen->show();
        screen->activateWindow();
    };
}

bool OpenSavedFile(Services& services, const QString& path)
{
    return OpenScenarioOnItsScreen(
        services, QFileInfo(path).absoluteFilePath(),
        [&services] { return ShowNewScreen<MortgageTablesScreen>(services); },
        [&services] { return ShowNewScreen<ComparisonsScreen>(services); },
        [&services] { return ShowNewScreen<MortgagePlannerScreen>(services); });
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
