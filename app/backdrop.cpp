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
    setAccessibleName(QStringLiteral("Norvane"));
}

void Backdrop::closeEvent(QCloseEvent* event)
{
    event->ignore();
}
