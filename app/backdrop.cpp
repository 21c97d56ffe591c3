#include "app/backdrop.h"

#include "platform/twips.h"

#include <QCloseEvent>

Backdrop::Backdrop(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("backdrop"));
    ApplyWindowRules(this, QStringLiteral("Norvane"), 60, 345, 9480, 6360);
    // Off the task bar, below the program's other windows, never taking the focus.
    setWindowFlags(windowFlags() | Qt::Tool | Qt::WindowStaysOnBottomHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    SetBackground(this, Colours::Blue);
    setAccessibleName(QStringLiteral("Norvane"));
}

void Backdrop::closeEvent(QCloseEvent* event)
{
    event->ignore();
}
