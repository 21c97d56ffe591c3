#pragma once

// A one-line text box that takes only the characters its rule allows, whichever way text arrives:
// typed keys, the clipboard keys (Ctrl+V, Shift+Insert), the context menu's Paste, the
// middle-button paste of the selection, a drop and the text an input method commits (a compose
// sequence, an on-screen keyboard, a CJK input method). A refused typed key or input-method commit
// sounds one beep. Text that loses characters on the way keeps the rest.
//
// The box works in one of two ways (Coverage):
// - AllText: the box keeps every refused character out of all the text it ever holds, including
//   text set by the program (a stripping validator). It refuses typed keys itself; pasted and
//   dropped text loses its refused characters silently and lands where Qt puts it.
// - EnteredText: the owner sets formatted text of its own (currency signs, percent) and filters
//   single typed keys with its own key rule (Enter, the first key of a new entry); it hands the
//   editing keys to handleEditKey. The box filters text that arrives whole: a paste, a drop or the
//   middle-button selection that loses characters beeps once, a drop or middle-button paste takes
//   the focus and lands at the pointer, a drop always copies. The owner can learn of every change
//   before it happens (setBeforeChange), so a paste counts as an edit exactly as a typed key does.

#include <QLineEdit>
#include <QString>

#include <functional>

class MessageBoxes;
class QKeyEvent;

// What a rule does with one character (a Unicode code point) of entered text.
enum class CharacterVerdict {
    Take,
    Refuse,
    // Refused, and so is everything after it: a whole number ends at its decimal point.
    RefuseRest
};
using CharacterRule = std::function<CharacterVerdict(char32_t)>;

// The part of `text` that `rule` lets through; `refused` is set when anything was left out.
QString FilterText(const QString& text, const CharacterRule& rule, bool& refused);

// The rule of a typed number field: digits only (term, year), or digits and the decimal point
// (principal, rate, amount). A whole-number field takes the whole part of an entered number only:
// the text stops at its first decimal point, so "1.86" gives 1 year, never 186.
enum class TypedCharacters {
    WholeNumber,
    Decimal
};
CharacterRule TypedCharacterRule(TypedCharacters kind);

class FilteredLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    enum class Coverage {
        AllText,
        EnteredText
    };

    // How a coming change touches the text: new characters go in (Insert), or the shown text is
    // changed where it stands (InPlace: cut, undo, redo).
    enum class Change {
        Insert,
        InPlace
    };

    // Takes every character until a rule is set.
    FilteredLineEdit(MessageBoxes& messages, Coverage coverage, QWidget* parent = nullptr);

    // With AllText, text already in the box loses the characters now refused.
    void setCharacterRule(CharacterRule rule);
    // Runs before every change the box makes to the text for entered text (EnteredText); for an
    // Insert it may empty the box first (the typing rule of a new entry).
    void setBeforeChange(std::function<void(Change)> beforeChange);

    // `text` without the characters the rule refuses.
    QString acceptablePart(const QString& text) const;

    // Puts `text` in at the cursor (over the selection) through the rule, as a paste does.
    void insertText(const QString& text);

    // Runs an editing command key (select all, copy, cut, paste, undo, redo) on the box; true when
    // the key was one and has been used. Copy with no selection copies the whole text as shown.
    bool handleEditKey(const QKeyEvent* event);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    MessageBoxes& m_messages;
    Coverage m_coverage;
    CharacterRule m_rule;
    std::function<void(Change)> m_beforeChange;
};
