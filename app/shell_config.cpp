/*
 * Finds the help viewer and its document from the executable's directory, never the working
 * directory.
 */
#include "app/shell_config.h"

#include "help/help_document.h"

#include <QCoreApplication>
#include <QDir>

QString HelpProgramPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("norvane-help"));
}

QString HelpDocumentPath()
{
    return FindHelpDocument(QCoreApplication::applicationDirPath());
}
