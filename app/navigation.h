#pragma once

// The ways between the screens: the menu's two calculation screens and the Charts screen that
// either of them opens.

#include "app/main_menu.h"

#include <QString>
#include <QWidget>

#include <functional>

struct Services;

// The menu's "Mortgage &Tables", "Mortgage &Comparisons" and "Mortgage P&lanner": each opens its
// screen afresh, modeless; the screen shows the menu again when it is left (Services::showMenu).
// "&Open Saved File..." asks for a scenario file and opens it on its screen.
void SetCalculationScreens(MainMenu::Commands& commands, Services& services);

// Opens a scenario file on the screen of its kind, the menu hidden; false, with a message naming
// the file and the fault, when it cannot (the menu then stays). A relative path is taken from the
// folder current when it is called.
bool OpenSavedFile(Services& services, const QString& path);

// Opens the Charts screen for a calculation screen that has hidden itself (Services::openCharts).
std::function<void(QWidget* caller)> ChartsOpener(Services& services);
