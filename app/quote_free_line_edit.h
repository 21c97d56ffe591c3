#pragma once

// A one-line text box that never holds a double quote: the settings file keeps its texts inside
// double quotes and has no way to write one within them. A typed double quote is refused with a
// beep; pasted or dropped text has its double quotes removed.

#include <QLineEdit>

class MessageBoxes;

class QuoteFreeLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit QuoteFreeLineEdit(MessageBoxes& messages, QWidget* parent = nullptr);

    // Inserts `text` at the cursor, double quotes removed, within the maximum length.
    void insertWithoutQuotes(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    MessageBoxes& m_messages;
};
