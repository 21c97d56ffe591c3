/*
 * An application-wide event filter turns a plain or keypad Enter press on an enabled, visible push
 * button into a click of that button, and lets every other event pass on. InstallEnterClicksButton
 * finds an earlier filter by its object name among the application's direct children, so the
 * filter is installed only once.
 */
#include "platform/enter_clicks_button.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace {

class EnterClicksButton : public QObject
{
public:
    explicit EnterClicksButton(QObject* parent) : QObject(parent)
    {
        setObjectName(QStringLiteral("enterClicksButton"));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        // Plain Enter or the keypad's Enter only; Alt+Enter and the like stay with the window.
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* button = qobject_cast<QPushButton*>(watched);
        if (button == nullptr || !button->isEnabled() || !button->isVisible())
            return false;
        // An auto-repeated Enter is still consumed but does not click again, so holding the key
        // down clicks the button once.
        if (!key->isAutoRepeat())
            button->click();
        return true;
    }
};

} // namespace

void InstallEnterClicksButton(QApplication& app)
{
    if (app.findChild<QObject*>(QStringLiteral("enterClicksButton"), Qt::FindDirectChildrenOnly) != nullptr)
        return;
    app.installEventFilter(new EnterClicksButton(&app));
}
