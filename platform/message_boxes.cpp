#include "platform/message_boxes.h"

#include "platform/modal_guard.h"
#include "platform/window_rules.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

MessageAnswer QtMessageBoxes::show(const QString& text, const QString& title, MessageButtons buttons)
{
    const QPointer<QWidget> owner = QApplication::activeWindow();
    QMessageBox box(owner);
    box.setWindowTitle(title);
    // Named by its title, as every window is named by its caption.
    box.setAccessibleName(title);
    box.setText(text);
    box.setIcon(buttons == MessageButtons::YesNo ? QMessageBox::Question : QMessageBox::NoIcon);
    if (buttons == MessageButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    // The same window rules as every other window: no window menu, no minimize, maximize or close
    // button, and brought back with the others should a window manager minimize it anyway.
    ApplyWindowRules(&box);
    int answer = 0;
    {
        const RunningModalScope running(owner);
        answer = box.exec();
    }
    // The keyboard goes back to the window that asked, also where no window manager hands the
    // activation back.
    if (owner && owner->isVisible())
        owner->activateWindow();
    if (buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    return answer == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

void QtMessageBoxes::beep()
{
    QApplication::beep();
}
