/*
 * Keeps the start-up order: the printable lines and the rate factor are set before the settings
 * load, which may measure the lines again, and the name label is filled only once the settings are
 * read.
 */
#include "app/shell.h"

#include "app/settings_file.h"
#include "core/shared_state.h"
#include "platform/services.h"

#include <QCoreApplication>

namespace {
constexpr int LinesPerPageWithoutPrinter = 59;
}

void EndProgram()
{
    // Not quit(): that first asks every window to close and gives up when one refuses.
    QCoreApplication::exit(0);
}

Shell::Shell(Services& services, ShellConfig config)
    : m_services(services), m_config(config), m_menu(services, std::move(config))
{}

void Shell::start()
{
    SharedState& state = m_services.state;
    // An unset measuring function counts as a failed measurement, giving 59 lines.
    const bool measured = m_config.measureLinesPerPage && m_config.measureLinesPerPage();
    if (!measured)
        state.LinesPerPage = LinesPerPageWithoutPrinter;

    InitialiseRateFactor(state);
    m_backdrop.show();

    LoadPersonalSettings(state, m_config.settingsPath, m_config.measureLinesPerPage);
    m_menu.showUserName();
    m_menu.showMenu();
}
