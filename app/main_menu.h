#pragma once

// The main menu `MainMenu`: the hub of the program with its five commands. The two calculation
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
        // End the program at once, saving nothing.
        std::function<void()> exitProgram;
    };

    MainMenu(Services& services, ShellConfig config, Commands commands, QWidget* parent = nullptr);

    // Shows UserName in MyName, or hides the label when the name is empty.
    void showUserName();

    // Makes the menu visible again with the keyboard focus (Services::showMenu).
    void showMenu();

    QPushButton* MortCalc = nullptr;
    QPushButton* CompMort = nullptr;
    QPushButton* HowUse = nullptr;
    QPushButton* PtrFnt = nullptr;
    QPushButton* EndMort = nullptr;
    QLabel* MyName = nullptr;

protected:
    // A close request from the window manager ends the program like "E&xit Program".
    void closeEvent(QCloseEvent* event) override;

private:
    void MortCalc_Click();
    void CompMort_Click();
    void HowUse_Click();
    void PtrFnt_Click();
    void EndMort_Click();

    Services& m_services;
    ShellConfig m_config;
    Commands m_commands;
};
