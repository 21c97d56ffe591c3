#pragma once

// Commands and closing while a modal window runs. A modal window (a dialog's exec(), a message
// box) runs its own event loop on the stack of the command that opened it. A click that reaches
// another window in that time (an access key's delayed click, a timer) must not run a command
// there, and the window that owns the modal must not be closed and deleted under it.

#include <QAbstractButton>
#include <QObject>

class QWidget;

// True while a modal window runs that is not the window holding `control`, or while a modal
// opened from the window holding `control` is still on that window's stack: a command given
// through `control` is then dropped.
bool CommandBlockedByModal(const QWidget* control);

// True while a modal window runs whose chain of owners (parent widgets, across windows) reaches
// `window`, or while a modal opened from `window` (or a window it owns) is still on the stack:
// closing `window` now would delete the modal under its own event loop.
bool OwnsRunningModal(const QWidget* window);

// Marks, for its life, that a modal window opened from `owner` runs on the stack of the caller.
// A modal that has closed is hidden at once, but its exec() returns only when its event loop
// next gets control; timers and delayed clicks that come due in between would otherwise see no
// modal at all and could close `owner`, deleting the modal's stack object under it. Put one
// around every exec() of a window owned by another.
class RunningModalScope
{
public:
    explicit RunningModalScope(QWidget* owner);
    ~RunningModalScope();
    RunningModalScope(const RunningModalScope&) = delete;
    RunningModalScope& operator=(const RunningModalScope&) = delete;
};

// Runs `command` when `button` is clicked, unless CommandBlockedByModal(button): a command that
// arrives while a modal window runs (an access key's delayed click landing inside it, or after it
// closed but before its exec() returned) is dropped, as it would otherwise run, or close its
// window, under the modal's own event loop.
template <typename Command>
void ConnectCommand(QAbstractButton* button, QObject* context, Command command)
{
    QObject::connect(button, &QAbstractButton::clicked, context, [button, command] {
        if (!CommandBlockedByModal(button))
            command();
    });
}
