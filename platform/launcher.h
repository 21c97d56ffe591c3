#pragma once

// Starts another program without waiting for it.

#include <QString>
#include <QStringList>

class Launcher
{
public:
    virtual ~Launcher() = default;
    // Returns false when the program could not be started.
    virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
};

class QtLauncher : public Launcher
{
public:
    bool startDetached(const QString& program, const QStringList& arguments) override;
};
