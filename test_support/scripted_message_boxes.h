#pragma once

// The message boxes of the tests and benchmarks: every question is recorded and answered from a
// script (Ok / Yes when the script is empty); beeps are counted.

#include "platform/message_boxes.h"

#include <QString>

#include <deque>
#include <vector>

class ScriptedMessageBoxes : public MessageBoxes
{
public:
    struct Asked
    {
        QString text;
        QString title;
        MessageButtons buttons;
    };

    MessageAnswer show(const QString& text, const QString& title, MessageButtons buttons) override;
    void beep() override { ++beeps; }

    std::vector<Asked> asked;
    std::deque<MessageAnswer> answers;
    int beeps = 0;
};
