#pragma once

// The main menu `MainMenu`: the hub of the program with its commands. The calculation screens and
// the end of the program are reached through the menu's signals, so the menu can be driven alone.

#include "app/shell_config.h"

#include <QWidget>

class QLabel;
class QPushButton;
struct Services;

class MainMenu : public QWidget
{
    Q_OBJECT

public:
    MainMenu(Services& services, ShellConfig config, QWidget* parent = nullptr);

    // Shows UserName in the name label, or hides the label when the name is empty.
    void showUserName();

    // Makes the menu visible again with the keyboard focus (when a screen is left).
    void showMenu();

signals:
    // Show the Mortgage Tables / Mortgage Comparisons / Mortgage Planner screen; the menu has
    // already hidden itself.
    void tablesRequested();
    void comparisonsRequested();
    void plannerRequested();
    // End the program at once, saving nothing.
    void exitRequested();
    // Ask for a saved file and open it on its screen; the menu is still shown, and is hidden by
    // whoever opens a screen (it stays when nothing was opened).
    void openSavedFileRequested();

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

    QPushButton* m_tablesButton = nullptr;
    QPushButton* m_comparisonsButton = nullptr;
    QPushButton* m_plannerButton = nullptr;
    QPushButton* m_howToUseButton = nullptr;
    QPushButton* m_personalizeButton = nullptr;
    QPushButton* m_exitButton = nullptr;
    QPushButton* m_openSavedFileButton = nullptr;
    QLabel* m_userNameLabel = nullptr;
};
