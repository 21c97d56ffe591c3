#include "app/navigation.h"

#include "charts/graphics.h"
#include "platform/services.h"
#include "screens/cdn_mort.h"
#include "screens/mort_comp.h"

void SetCalculationScreens(MainMenu::Commands& commands, Services& services)
{
    // The screens delete themselves when they are left.
    commands.openTables = [&services] {
        auto* screen = new CdnMort(services);
        screen->show();
        screen->activateWindow();
    };
    commands.openComparisons = [&services] {
        auto* screen = new MortComp(services);
        screen->show();
        screen->activateWindow();
    };
}

std::function<void(QWidget* caller)> ChartsOpener(Services& services)
{
    return [&services](QWidget* caller) {
        // The Charts screen deletes itself when left and shows its caller again.
        auto* charts = new Graphics(services, caller);
        charts->show();
        charts->activateWindow();
    };
}
