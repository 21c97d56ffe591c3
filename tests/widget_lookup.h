#pragma once

// Finds a window's controls the way the tests drive them: by object name, never through the
// window's own members. A missing or differently typed control stops the test at once with its
// name, instead of a crash on a null pointer somewhere later.

#include <QObject>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

// The child of `window` of type T named `name`, searched recursively.
template <typename T>
T* FindControl(const QObject* window, const char* name)
{
    T* control = window != nullptr ? window->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    if (control == nullptr) {
        ADD_FAILURE() << "no control named \"" << name << "\" of type " << T::staticMetaObject.className() << " in "
                      << (window != nullptr ? window->objectName().toStdString() : "no window");
        // Going on would only dereference a null pointer; the message above says what is missing.
        std::cerr << "FindControl: missing control \"" << name << "\"" << std::endl;
        std::abort();
    }
    return control;
}

// The same for a window held by reference and a name made at run time ("compoundingOption3").
template <typename T>
T* FindControl(const QObject& window, const QString& name)
{
    return FindControl<T>(&window, name.toLatin1().constData());
}
