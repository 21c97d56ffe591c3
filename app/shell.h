#pragma once

// The program's shell: the backdrop, the main menu and the start-up sequence that fills the shared
// store before the menu is first shown.

#include "app/backdrop.h"
#include "app/main_menu.h"
#include "app/shell_config.h"

struct Services;

class Shell
{
public:
    // The menu's commands are connected by the caller (ConnectCalculationScreens, exitRequested).
    Shell(Services& services, ShellConfig config);

    // The start-up sequence, ending with the menu shown above the backdrop:
    // LinesPerPage measured (59 when that fails), the 365-day rate factor, the backdrop,
    // LoadPersonalSettings with the name label, the menu. The working directory stays the one the
    // user started the program in, so a relative file name means a file there; everything of the
    // program's own is found through full paths (ShellConfig).
    void start();

    MainMenu& menu() { return m_menu; }
    Backdrop& backdrop() { return m_backdrop; }

private:
    Services& m_services;
    ShellConfig m_config;
    Backdrop m_backdrop;
    MainMenu m_menu;
};

// "E&xit Program": ends the running program at once. Nothing is asked and nothing is saved, and no
// window can hold it back (the backdrop refuses every close request).
void EndProgram();
