#include "app/navigation.h"

#include "charts/graphics.h"
#include "platform/services.h"

std::function<void(QWidget* caller)> ChartsOpener(Services& services)
{
    return [&services](QWidget* caller) {
        // The Charts screen deletes itself when left and shows its caller again.
        auto* charts = new Graphics(services, caller);
        charts->show();
    };
}
