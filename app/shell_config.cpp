#include "app/shell_config.h"

#include <QCoreApplication>
#include <QDir>

QString HelpProgramPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("norvane-help"));
}

QString HelpDocumentPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("norvane-help.html"));
}
