#include "platform/modal_guard.h"

#include <QApplication>
#include <QWidget>

bool CommandBlockedByModal(const QWidget* control)
{
    const QWidget* modal = QApplication::activeModalWidget();
    return modal != nullptr && (control == nullptr || control->window() != modal);
}

bool OwnsRunningModal(const QWidget* window)
{
    if (window == nullptr)
        return false;
    // Every modal window that is open counts, not only the topmost: a message box asked from an
    // Entry Form sits above the form, and both run on the stack of the screen's command.
    for (const QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isModal() || !top->isVisible())
            continue;
        for (const QWidget* owner = top; owner != nullptr; owner = owner->parentWidget()) {
            if (owner == window)
                return true;
        }
    }
    return false;
}
