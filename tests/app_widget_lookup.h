#pragma once

// Finds a control of a window by its object name, as the tests drive it.

#include <QObject>
#include <QString>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

// The child of `parent` of type T named `name`. A missing control fails the test with its name
// and stops it (an exception, which the test framework reports), instead of a null pointer later.
template <typename T>
T* Child(const QObject& parent, const QString& name)
{
    T* found = parent.findChild<T*>(name);
    if (found == nullptr) {
        const std::string message = "no control named \"" + name.toStdString() + "\" of type "
                                    + T::staticMetaObject.className() + " in "
                                    + parent.objectName().toStdString();
        ADD_FAILURE() << message;
        throw std::runtime_error(message);
    }
    return found;
}
