#pragma once

// The main menu `MainMenu`: the hub of the program with its commands. The two calculation
// screens and the end of the program are reached through hooks, so the menu can be driven alone.

#include "app/shell_config.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
struct Services;

class MainMenu : public QWidget
{
    Q_OBJECT

public:
    struct Commands
    {
        // Show the Mortgage Tables / Mortgage Comparisons screen; the menu has already hidden itself.
        std::function<void()> openTables;
        std::function<void()> openComparisons;
        // Show the Mortgage Planner screen; the menu has already hidden itself.
        std::function<void()> openPlanner;
        // End the program at once, saving nothing.
        std::function<void()> exitProgram;
        // Ask for a saved file and open it on its screen; true when a screen was opened.
        std::function<bool()> openSavedFile;
    };

    MainMenu(Services& services, ShellConfig config, Commands commands, QWidget* parent = nullptr);

    // Shows UserName in the name label, or hides the label when the name is empty.
    void showUserName();

    // Makes the menu visible again with the keyboard focus (Services::showMenu).
    void showMenu();

protected:
    // A close request from the window manager ends the program like "E&xit Program".
    void closeEvent(QCloseEvent* event) override;

private:
    void onTablesClicked();
    void onComparisonsClicked();
    void onPlannerClicked();
    void onHowToUseClicked();
    void onPersonalizeClicked();
    void onExitClicked();
    void onOpenSavedFileClicked();

    Services& m_services;
    ShellConfig m_config;
    Commands m_commands;

    QPushButton* m_tablesButton = nullptr;
    QPushButton* m_comparisonsButton = nullptr;
    QPushButton* m_plannerButton = nullptr;
    QPushButton* m_howToUseButton = nullptr;
    QPushButton* m_personalizeButton = nullptr;
    QPushButton* m_exitButton = nullptr;
    QPushButton* m_openSavedFileButton = nullptr;
    QLabel* m_userNameLabel = nullptr;
};
