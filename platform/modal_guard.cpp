#include "platform/modal_guard.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace {

// The owners of the modal windows on the stack, innermost last; scopes end in reverse order.
std::vector<QPointer<QWidget>>& ModalOwners()
{
    static std::vector<QPointer<QWidget>> owners;
    return owners;
}

bool OwnerChainReaches(const QWidget* from, const QWidget* window)
{
    for (const QWidget* owner = from; owner != nullptr; owner = owner->parentWidget()) {
        if (owner == window)
            return true;
    }
    return false;
}

} // namespace

RunningModalScope::RunningModalScope(QWidget* owner)
{
    ModalOwners().emplace_back(owner);
}

RunningModalScope::~RunningModalScope()
{
    ModalOwners().pop_back();
}

bool CommandBlockedByModal(const QWidget* control)
{
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && (control == nullptr || control->window() != modal))
        return true;
    if (control == nullptr)
        return false;
    for (const QPointer<QWidget>& owner : ModalOwners()) {
        if (!owner.isNull() && owner->window() == control->window())
            return true;
    }
    return false;
}

bool OwnsRunningModal(const QWidget* window)
{
    if (window == nullptr)
        return false;
    // Every modal window that is open counts, not only the topmost: a message box asked from an
    // Entry Form sits above the form, and both run on the stack of the screen's command.
    for (const QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isModal() && top->isVisible() && OwnerChainReaches(top, window))
            return true;
    }
    // A modal that has already closed but whose exec() has not yet returned.
    for (const QPointer<QWidget>& owner : ModalOwners()) {
        if (!owner.isNull() && OwnerChainReaches(owner, window))
            return true;
    }
    return false;
}
