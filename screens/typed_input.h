#pragma once

// Every way text enters a typed field besides a single key: the clipboard keys (Ctrl+V,
// Shift+Insert), the middle-button paste of the selection, a drop and the text an input method
// commits (a compose sequence, an on-screen keyboard, a CJK input method). All of them go through the
// field's key filter, as typing the same characters would, and the owner learns of every change
// before it happens, so a paste counts as an edit exactly as a typed key does. The usual editing
// keys (Ctrl+A, Ctrl+C, Ctrl+X, Ctrl+V, Ctrl+Z and their platform twins) work in the field.

#include <QObject>
#include <QString>

#include <functional>

class MessageBoxes;
class QComboBox;
class QInputMethodEvent;
class QKeyEvent;
class QLineEdit;

// Which characters a typed field takes: digits only (term, year), or digits and the decimal point
// (principal, rate, amount).
enum class TypedCharacters {
    WholeNumber,
    Decimal
};

// The part of `text` that the field's key filter lets through. A whole-number field takes the
// whole part of an entered number only: the text stops at its first decimal point, so "1.86"
// gives 1 year, never 186. `refused` is set when anything was left out.
QString FilterEnteredText(const QString& text, TypedCharacters kind, bool& refused);

// The editing command a key press asks for in a text field.
enum class EditCommand {
    None,
    SelectAll,
    Copy,
    Cut,
    Paste,
    Undo,
    Redo
};
EditCommand EditCommandOf(const QKeyEvent* event);

class TypedInput : public QObject
{
    Q_OBJECT
public:
    // How the coming change touches the text: new characters go in (Insert), or the shown text is
    // changed where it stands (InPlace: cut, undo, redo).
    enum class Change {
        Insert,
        InPlace
    };

    // Watches `field` (and the editable list it belongs to, if any) for the middle-button paste,
    // drops and input-method text. `beforeChange` runs before every
    // change this makes to the text; for an Insert it may empty the field first (the typing rule
    // of a new entry). The key presses reach the field's owner, which hands them to handleKey.
    TypedInput(QLineEdit* field, TypedCharacters kind, MessageBoxes& messages, std::function<void(Change)> beforeChange,
               QObject* parent);

    // Runs an editing command key on the field; true when the key was one and has been used.
    bool handleKey(const QKeyEvent* event);

    // Puts `text` in at the cursor (over the selection) through the key filter: refused
    // characters are left out with one beep.
    void insert(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Lets through only what the key rule takes of an input method's committed text, with one
    // beep for anything left out; the preedit text (still being composed) is left alone.
    void filterInputMethodText(QInputMethodEvent* event);

    QLineEdit* m_field;
    QComboBox* m_list = nullptr;
    TypedCharacters m_kind;
    MessageBoxes& m_messages;
    std::function<void(Change)> m_beforeChange;
};
