#include "platform/file_dialogs.h"

#include "platform/modal_guard.h"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>
#include <QWidget>

QString QtFileDialogs::saveFileName(const QString& caption, const QString& suggestedPath, const QString& filter)
{
    const QPointer<QWidget> owner = QApplication::activeWindow();
    QString path;
    {
        const RunningModalScope running(owner);
        path = QFileDialog::getSaveFileName(owner, caption, suggestedPath, filter);
    }
    // The keyboard goes back to the window that asked, also where no window manager hands the
    // activation back.
    if (owner && owner->isVisible())
        owner->activateWindow();
    return path;
}

QString ScriptedFileDialogs::saveFileName(const QString& caption, const QString& suggestedPath, const QString& filter)
{
    asked.push_back({caption, suggestedPath, filter});
    if (answers.empty())
        return {};
    QString answer = answers.front();
    answers.pop_front();
    return answer;
}
