#pragma once

// Starts another program without waiting for it.

#include <QString>
#include <QStringList>

#include <vector>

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

class ScriptedLauncher : public Launcher
{
public:
    struct Started
    {
        QString program;
        QStringList arguments;
    };
    bool startDetached(const QString& program, const QStringList& arguments) override
    {
        started.push_back({program, arguments});
        return succeed;
    }
    std::vector<Started> started;
    bool succeed = true;
};
