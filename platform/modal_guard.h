#pragma once

// Commands and closing while a modal window runs. A modal window (a dialog's exec(), a message
// box) runs its own event loop on the stack of the command that opened it. A click that reaches
// another window in that time (an access key's delayed click, a timer) must not run a command
// there, and the window that owns the modal must not be closed and deleted under it.

class QWidget;

// True while a modal window runs that is not the window holding `control`: a command given
// through `control` is then dropped.
bool CommandBlockedByModal(const QWidget* control);

// True while a modal window runs whose chain of owners (parent widgets, across windows) reaches
// `window`: closing `window` now would delete the modal under its own event loop.
bool OwnsRunningModal(const QWidget* window);
