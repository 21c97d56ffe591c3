#pragma once

// The ways between the screens: the menu's two calculation screens and the Charts screen that
// either of them opens.

#include "app/main_menu.h"

#include <QWidget>

#include <functional>

struct Services;

// The menu's "Mortgage &Tables", "Mortgage &Comparisons" and "Mortgage P&lanner": each opens its screen afresh,
// modeless; the screen shows the menu again when it is left (Services::showMenu).
void SetCalculationScreens(MainMenu::Commands& commands, Services& services);

// Opens the Charts screen for a calculation screen that has hidden itself (Services::openCharts).
std::function<void(QWidget* caller)> ChartsOpener(Services& services);
