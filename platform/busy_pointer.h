#pragma once

// The program-wide busy (hourglass) pointer for the life of a scope; the normal pointer comes
// back when the scope ends, also when a calculation fails.

#include <QApplication>

class BusyPointer
{
public:
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};
