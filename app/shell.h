#pragma once

// The program's shell: the backdrop, the main menu and the start-up sequence that fills the shared
// store before the menu is first shown.

#include "app/backdrop.h"
#include "app/main_menu.h"
#include "app/shell_config.h"

#include <functional>

struct Services;

class Shell
{
public:
    // `makeOwnDirectoryCurrent` makes the program's directory current; false when it cannot.
    Shell(Services& services, ShellConfig config, MainMenu::Commands commands,
          std::function<bool()> makeOwnDirectoryCurrent);

    // The start-up sequence, ending with the menu shown above the backdrop:
    // own directory current and LinesPerPage measured (59 when either fails), the 365-day rate
    // factor, the backdrop, LoadPersonalSettings with the name label, the menu.
    void start();

    MainMenu& menu() { return m_menu; }
    Backdrop& backdrop() { return m_backdrop; }

private:
    Services& m_services;
    ShellConfig m_config;
    std::function<bool()> m_makeOwnDirectoryCurrent;
    Backdrop m_backdrop;
    MainMenu m_menu;
};

// Makes the directory of the running program current.
bool MakeProgramDirectoryCurrent();

// "E&xit Program": ends the running program at once. Nothing is asked and nothing is saved, and no
// window can hold it back (the backdrop refuses every close request).
void EndProgram();
