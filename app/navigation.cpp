/*
 * Wires the menu's signals to the calculation screens, and links each screen to the Charts screen.
 * Each screen is created without a parent and shown. Its leftScreen signal brings the menu back,
 * and its chartsRequested signal opens Charts for it. Opening a saved file creates its screen the
 * same way, through three factories, one for each kind of scenario.
 */
#include "app/navigation.h"

#include "app/main_menu.h"
#include "charts/charts_screen.h"
#include "platform/file_dialogs.h"
#include "platform/services.h"
#include "screens/comparisons_screen.h"
#include "screens/mortgage_planner_screen.h"
#include "screens/mortgage_tables_screen.h"
#include "screens/scenario_commands.h"

#include <QFileInfo>

namespace {

// The screens delete themselves when they are left; the menu comes back then.
template <typename Screen>
QWidget* ShowNewScreen(MainMenu& menu, Services& services)
{
    auto* screen = new Screen(services);
    QObject::connect(screen, &Screen::leftScreen, &menu, &MainMenu::showMenu);
    // The screen itself is the context, so this lambda, which holds the screen's pointer, cannot
    // run after the screen is deleted.
    QObject::connect(screen, &Screen::chartsRequested, screen, [&services, screen] { OpenCharts(services, screen); });
    screen->show();
    screen->activateWindow();
    return screen;
}

} // namespace

void ConnectCalculationScreens(MainMenu& menu, Services& services)
{
    QObject::connect(&menu, &MainMenu::tablesRequested, &menu,
                     [&menu, &services] { ShowNewScreen<MortgageTablesScreen>(menu, services); });
    QObject::connect(&menu, &MainMenu::comparisonsRequested, &menu,
                     [&menu, &services] { ShowNewScreen<ComparisonsScreen>(menu, services); });
    QObject::connect(&menu, &MainMenu::plannerRequested, &menu,
                     [&menu, &services] { ShowNewScreen<MortgagePlannerScreen>(menu, services); });
    QObject::connect(&menu, &MainMenu::openSavedFileRequested, &menu, [&menu, &services] {
        // Without a file dialog service, the command does nothing and the menu stays.
        if (!services.files)
            return;
        const QString path =
            services.files->openFileName(QStringLiteral("Open"), ScenarioStartFolder(), ScenarioFileFilter());
        // An empty path means the dialog was cancelled; the menu hides only when a screen actually
        // opened.
        if (!path.isEmpty() && OpenSavedFile(menu, services, path))
            menu.hide();
    });
}

bool OpenSavedFile(MainMenu& menu, Services& services, const QString& path)
{
    return OpenScenarioOnItsScreen(
        services, QFileInfo(path).absoluteFilePath(),
        [&menu, &services] { return ShowNewScreen<MortgageTablesScreen>(menu, services); },
        [&menu, &services] { return ShowNewScreen<ComparisonsScreen>(menu, services); },
        [&menu, &services] { return ShowNewScreen<MortgagePlannerScreen>(menu, services); });
}

ChartsScreen* OpenCharts(Services& services, QWidget* caller)
{
    // The Charts screen deletes itself when left and shows its caller again (if that still exists).
    auto* charts = new ChartsScreen(services);
    // caller is the context, so once the caller has been deleted the connection is gone and
    // nothing is shown.
    QObject::connect(charts, &ChartsScreen::leftScreen, caller, [caller] {
        caller->show();
        caller->activateWindow();
    });
    charts->show();
    charts->activateWindow();
    return charts;
}
