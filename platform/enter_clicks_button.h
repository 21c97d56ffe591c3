#pragma once

// Enter on a focused command button clicks it, as Space does, on every window of the program.
// The buttons are never default or auto-default buttons (Enter in a dialog's entry field must not
// press one), so Qt's own button does nothing with Enter; this application-wide filter supplies
// it. Enter elsewhere (an entry field, a list, the grid) is left to that control.

class QApplication;

// Installs the filter on `app` once; a second call does nothing.
void InstallEnterClicksButton(QApplication& app);
