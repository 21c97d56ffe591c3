#pragma once

// The ways between the screens: the menu's calculation screens and the Charts screen that any of
// them opens. The screens only announce (their signals); what comes next is connected here.

#include <QString>

class ChartsScreen;
class MainMenu;
class QWidget;
struct Services;

// The menu's "Mortgage &Tables", "Mortgage &Comparisons" and "Mortgage P&lanner": each opens its
// screen afresh, modeless; the screen shows the menu again when it is left, and its Show Graph
// opens the Charts screen. "&Open Saved File..." asks for a scenario file and opens it on its
// screen, the menu hidden; the menu stays when nothing was opened.
void ConnectCalculationScreens(MainMenu& menu, Services& services);

// Opens a scenario file on the screen of its kind, which shows `menu` again when it is left; false,
// with a message naming the file and the fault, when it cannot. The caller hides the menu when it
// opened. A relative path is taken from the folder current when it is called.
bool OpenSavedFile(MainMenu& menu, Services& services, const QString& path);

// Opens the Charts screen for `caller`, a calculation screen that has hidden itself and set the
// chart source; leaving the Charts screen shows `caller` again. Returns the new, shown screen.
ChartsScreen* OpenCharts(Services& services, QWidget* caller);
