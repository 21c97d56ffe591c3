#include "platform/filtered_line_edit.h"

#include "platform/message_boxes.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QValidator>

#include <algorithm>
#include <utility>

namespace {

// The last guard of an AllText box: whatever way text arrives (undo of a paste, text set by the
// program...), no refused character stays.
class StrippingValidator : public QValidator
{
public:
    explicit StrippingValidator(FilteredLineEdit* edit) : QValidator(edit), m_edit(edit) {}

    State validate(QString& input, int& pos) const override
    {
        const QString kept = m_edit->acceptablePart(input);
        if (kept.size() != input.size()) {
            pos = static_cast<int>(m_edit->acceptablePart(input.left(pos)).size());
            input = kept;
        }
        return Acceptable;
    }

private:
    FilteredLineEdit* m_edit;
};

// Control characters come with editing keys (Backspace, Enter...): a typed one is never refused.
bool IsControl(char32_t c)
{
    return c < 0x20 || c == 0x7F;
}

// The editing command a key press asks for in a text box.
enum class EditCommand {
    None,
    SelectAll,
    Copy,
    Cut,
    Paste,
    Undo,
    Redo
};

EditCommand EditCommandOf(const QKeyEvent* event)
{
    static const std::pair<QKeySequence::StandardKey, EditCommand> commands[] = {
        {QKeySequence::SelectAll, EditCommand::SelectAll},
        {QKeySequence::Copy, EditCommand::Copy},
        {QKeySequence::Cut, EditCommand::Cut},
        {QKeySequence::Paste, EditCommand::Paste},
        {QKeySequence::Undo, EditCommand::Undo},
        {QKeySequence::Redo, EditCommand::Redo},
    };
    for (const auto& [key, command] : commands) {
        if (event->matches(key))
            return command;
    }
    return EditCommand::None;
}

} // namespace

QString FilterText(const QString& text, const CharacterRule& rule, bool& refused)
{
    refused = false;
    QString kept;
    kept.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        const CharacterVerdict verdict = rule ? rule(c) : CharacterVerdict::Take;
        if (verdict == CharacterVerdict::Take) {
            kept += QString::fromUcs4(&c, 1);
            continue;
        }
        refused = true;
        if (verdict == CharacterVerdict::RefuseRest)
            break;
    }
    return kept;
}

CharacterRule TypedCharacterRule(TypedCharacters kind)
{
    return [kind](char32_t c) {
        if (c >= U'0' && c <= U'9')
            return CharacterVerdict::Take;
        if (c == U'.')
            // Whole years only: what follows the point is a fraction, not more digits.
            return kind == TypedCharacters::Decimal ? CharacterVerdict::Take : CharacterVerdict::RefuseRest;
        return CharacterVerdict::Refuse;
    };
}

FilteredLineEdit::FilteredLineEdit(MessageBoxes& messages, Coverage coverage, QWidget* parent)
    : QLineEdit(parent), m_messages(messages), m_coverage(coverage)
{
    if (m_coverage == Coverage::AllText)
        setValidator(new StrippingValidator(this));
}

void FilteredLineEdit::setCharacterRule(CharacterRule rule)
{
    m_rule = std::move(rule);
    if (m_coverage != Coverage::AllText)
        return;
    const QString kept = acceptablePart(text());
    if (kept != text())
        setText(kept);
}

void FilteredLineEdit::setBeforeChange(std::function<void(Change)> beforeChange)
{
    m_beforeChange = std::move(beforeChange);
}

QString FilteredLineEdit::acceptablePart(const QString& text) const
{
    bool refused = false;
    return FilterText(text, m_rule, refused);
}

void FilteredLineEdit::insertText(const QString& text)
{
    if (m_coverage == Coverage::AllText) {
        insert(acceptablePart(text));
        return;
    }
    if (text.isEmpty() || isReadOnly())
        return;
    bool refused = false;
    const QString kept = FilterText(text, m_rule, refused);
    if (refused)
        m_messages.beep();
    if (m_beforeChange)
        m_beforeChange(Change::Insert);
    if (!kept.isEmpty())
        insert(kept);
}

bool FilteredLineEdit::handleEditKey(const QKeyEvent* event)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const auto beforeInPlaceChange = [this] {
        if (m_beforeChange)
            m_beforeChange(Change::InPlace);
    };
    switch (EditCommandOf(event)) {
    case EditCommand::None:
        return false;
    case EditCommand::SelectAll:
        selectAll();
        break;
    case EditCommand::Copy:
        // The selection, or with none the whole text as shown.
        clipboard->setText(hasSelectedText() ? selectedText() : text());
        break;
    case EditCommand::Cut:
        if (hasSelectedText()) {
            clipboard->setText(selectedText());
            beforeInPlaceChange();
            del();
        }
        break;
    case EditCommand::Paste:
        insertText(clipboard->text(QClipboard::Clipboard));
        break;
    case EditCommand::Undo:
        if (isUndoAvailable()) {
            beforeInPlaceChange();
            undo();
        }
        break;
    case EditCommand::Redo:
        if (isRedoAvailable()) {
            beforeInPlaceChange();
            redo();
        }
        break;
    }
    return true;
}

void FilteredLineEdit::keyPressEvent(QKeyEvent* event)
{
    // Entered text: the owner has filtered the key already.
    if (m_coverage == Coverage::AllText) {
        if (!isReadOnly() && event->matches(QKeySequence::Paste)) {
            insertText(QGuiApplication::clipboard()->text());
            event->accept();
            return;
        }
        const QList<uint> typed = event->text().toUcs4();
        const bool refused = std::any_of(typed.begin(), typed.end(), [this](uint c) {
            return !IsControl(c) && (m_rule && m_rule(c) != CharacterVerdict::Take);
        });
        if (refused) {
            m_messages.beep();
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void FilteredLineEdit::inputMethodEvent(QInputMethodEvent* event)
{
    // Committed input-method text is typed text: refused characters are left out with one beep.
    // The preedit text, still being composed, is not the box's text yet.
    const QString committed = event->commitString();
    if (!isReadOnly() && !committed.isEmpty()) {
        bool refused = false;
        const QString kept = FilterText(committed, m_rule, refused);
        if (refused)
            m_messages.beep();
        if (m_coverage == Coverage::AllText) {
            if (refused)
                event->setCommitString(kept, event->replacementStart(), event->replacementLength());
        } else {
            if (m_beforeChange)
                m_beforeChange(Change::Insert);
            // A new entry has just emptied the field: there is nothing left for the input method
            // to replace around the caret.
            if (text().isEmpty())
                event->setCommitString(kept);
            else
                event->setCommitString(kept, event->replacementStart(), event->replacementLength());
        }
    }
    QLineEdit::inputMethodEvent(event);
}

void FilteredLineEdit::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu is this field's child: a command arriving while it is open may close the screen and
    // delete the field, and the menu with it. The guard then reads null and nothing is freed twice.
    const QPointer<QMenu> menu(createStandardContextMenu());
    if (QAction* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
        disconnect(paste, &QAction::triggered, this, nullptr);
        connect(paste, &QAction::triggered, this, [this] { insertText(QGuiApplication::clipboard()->text()); });
    }
    menu->exec(event->globalPos());
    delete menu.data();
}

void FilteredLineEdit::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (m_coverage == Coverage::AllText) {
        if (data == nullptr || !data->hasText() || acceptablePart(data->text()) == data->text()) {
            QLineEdit::dropEvent(event);
            return;
        }
        QMimeData cleaned;
        cleaned.setText(acceptablePart(data->text()));
        QDropEvent copy(event->position(), event->possibleActions(), &cleaned, event->buttons(), event->modifiers());
        QLineEdit::dropEvent(&copy);
        event->setDropAction(copy.dropAction());
        event->setAccepted(copy.isAccepted());
        return;
    }
    if (data == nullptr || !data->hasText() || isReadOnly()) {
        event->ignore();
        return;
    }
    // The field takes the focus first, as a click would: the field left is stored now, and this
    // one is read when it is left in turn.
    setFocus(Qt::MouseFocusReason);
    deselect();
    setCursorPosition(cursorPositionAt(event->position().toPoint()));
    insertText(data->text());
    // A drag out of this field itself leaves its text where it was.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void FilteredLineEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // The middle button pastes the X11 selection.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() != Qt::MiddleButton || !clipboard->supportsSelection()) {
        QLineEdit::mouseReleaseEvent(event);
        return;
    }
    const bool inside = rect().contains(event->position().toPoint());
    if (m_coverage == Coverage::AllText) {
        // At the cursor.
        if (!isReadOnly() && inside) {
            deselect();
            insertText(clipboard->text(QClipboard::Selection));
            event->accept();
            return;
        }
        QLineEdit::mouseReleaseEvent(event);
        return;
    }
    // Where the button is released.
    if (inside) {
        setFocus(Qt::MouseFocusReason);
        deselect();
        setCursorPosition(cursorPositionAt(event->position().toPoint()));
        insertText(clipboard->text(QClipboard::Selection));
    }
    event->accept();
}
