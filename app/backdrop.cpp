#include "app/backdrop.h"

#include "platform/twips.h"

#include <QCloseEvent>

Backdrop::Backdrop(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("backdrop"));
    ApplyWindowRules(this, QStringLiteral("Norvane"), 60, 345, 9480, 6360);
    // Below the program's other windows, never taking the focus; the window rules keep a window
    // that stays at the bottom off the task bar and the pager. Not a tool window: some window
    // managers (Metacity) keep a program's tool windows above all its other windows.
    // No title bar either, under any window manager: the backdrop is a plain surface behind the
    // program's windows, not a window of its own to move or to read a caption from.
    setWindowFlags((windowFlags() & ~Qt::WindowTitleHint) | Qt::WindowStaysOnBottomHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    SetBackground(this, Colours::Blue);
    // Its accessible name ("Norvane") is given once it is shown (Shell::start): the first
    // accessible name starts Qt's accessibility bridge, which is not to hold up the menu.
}

void Backdrop::closeEvent(QCloseEvent* event)
{
    event->ignore();
}
