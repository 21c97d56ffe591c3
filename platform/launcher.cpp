/*
 * Hands the program and its arguments to QProcess, which starts it detached and reports success.
 */
#include "platform/launcher.h"

#include <QProcess>

bool QtLauncher::startDetached(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}
