#include "platform/file_dialogs.h"

#include "platform/modal_guard.h"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>
#include <QWidget>

namespace {

// Runs one chooser for the active window and hands the keyboard back to it afterwards.
template <typename Ask>
QString AskForActiveWindow(Ask ask)
{
    const QPointer<QWidget> owner = QApplication::activeWindow();
    QString path;
    {
        const RunningModalScope running(owner);
        path = ask(owner.data());
    }
    // The keyboard goes back to the window that asked, also where no window manager hands the
    // activation back.
    if (owner && owner->isVisible())
        owner->activateWindow();
    return path;
}

} // namespace

QString QtFileDialogs::saveFileName(const QString& caption, const QString& suggestedPath, const QString& filter)
{
    return AskForActiveWindow(
        [&](QWidget* owner) { return QFileDialog::getSaveFileName(owner, caption, suggestedPath, filter); });
}

QString QtFileDialogs::openFileName(const QString& caption, const QString& startPath, const QString& filter)
{
    return AskForActiveWindow(
        [&](QWidget* owner) { return QFileDialog::getOpenFileName(owner, caption, startPath, filter); });
}
