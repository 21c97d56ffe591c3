#pragma once

// What the screens are handed when they are made: the one SharedState, the platform services, and
// the few ways to reach another screen. main() owns all of them; the app layer wires the hooks.

#include <functional>

class QWidget;
class FileDialogs;
class Launcher;
class MessageBoxes;
class Printer;
struct SharedState;

struct Services
{
    SharedState& state;
    MessageBoxes& messages;
    Printer& printer;
    Launcher& launcher;

    // Shows the main menu again (a calculation screen's "E&xit to Menu").
    std::function<void()> showMenu;
    // Opens the Charts screen for `caller`, a calculation screen that has already hidden itself
    // and set the chart source; leaving the Charts screen shows `caller` again.
    std::function<void(QWidget* caller)> openCharts;
    // The file chooser of "Save as CSV..."; the grids offer no saving without one.
    FileDialogs* files = nullptr;
};
