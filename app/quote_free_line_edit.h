#pragma once

// A one-line text box that never holds a double quote: the settings file keeps its texts inside
// double quotes and has no way to write one within them. A typed double quote is refused with a
// beep; pasted, dropped or input-method text has its double quotes removed. The owner can narrow
// the characters further (setCharacterAcceptance): a refused typed character beeps the same way,
// and refused characters are left out of pasted or dropped text, and out of the text an input
// method commits, with a beep.

#include <QLineEdit>

#include <functional>

class MessageBoxes;

class QuoteFreeLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit QuoteFreeLineEdit(MessageBoxes& messages, QWidget* parent = nullptr);

    // Inserts `text` at the cursor, double quotes and refused characters removed, within the
    // maximum length.
    void insertWithoutQuotes(const QString& text);

    // Which characters (Unicode code points) the box takes besides refusing the double quote;
    // every one when unset. Text already in the box loses the characters now refused.
    void setCharacterAcceptance(std::function<bool(char32_t)> accepts);
    // `text` without double quotes and refused characters.
    QString acceptablePart(const QString& text) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool accepts(char32_t c) const;

    MessageBoxes& m_messages;
    std::function<bool(char32_t)> m_accepts;
};
