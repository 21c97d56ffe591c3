#pragma once

// The ways between the screens: the menu's two calculation screens and the Charts screen that
// either of them opens.

#include "app/main_menu.h"

#include <QWidget>

#include <functional>

struct Services;

// Opens the Charts screen for a calculation screen that has hidden itself (Services::openCharts).
std::function<void(QWidget* caller)> ChartsOpener(Services& services);
