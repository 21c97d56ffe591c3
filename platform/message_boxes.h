#pragma once

// Modal one-line messages with a fixed title. Screens ask through this interface, never through
// QMessageBox directly, so tests can read what was asked and answer it.

#include <QString>

enum class MessageButtons {
    Ok,
    YesNo
};
enum class MessageAnswer {
    Ok,
    Yes,
    No
};

class MessageBoxes
{
public:
    virtual ~MessageBoxes() = default;
    virtual MessageAnswer show(const QString& text, const QString& title, MessageButtons buttons) = 0;
    // The short refusal sound of a key filter.
    virtual void beep() = 0;
};

// The real boxes: QMessageBox, application-modal.
class QtMessageBoxes : public MessageBoxes
{
public:
    MessageAnswer show(const QString& text, const QString& title, MessageButtons buttons) override;
    void beep() override;
};
