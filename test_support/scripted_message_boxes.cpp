/*
 * Each message is recorded, then answered from the front of the script. When the script runs out,
 * a Yes/No question gets Yes and any other gets Ok.
 */
#include "test_support/scripted_message_boxes.h"

MessageAnswer ScriptedMessageBoxes::show(const QString& text, const QString& title, MessageButtons buttons)
{
    asked.push_back({text, title, buttons});
    if (!answers.empty()) {
        const MessageAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    return buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
}
