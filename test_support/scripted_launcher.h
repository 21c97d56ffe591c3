#pragma once

// The launcher of the tests: records every program it is asked to start and answers `succeed`.

#include "platform/launcher.h"

#include <QString>
#include <QStringList>

#include <vector>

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
