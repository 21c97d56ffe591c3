#include "screens/typed_input.h"

#include "platform/message_boxes.h"

#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>

QString FilterEnteredText(const QString& text, TypedCharacters kind, bool& refused)
{
    refused = false;
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            kept.append(c);
        } else if (c == QLatin1Char('.') && kind == TypedCharacters::Decimal) {
            kept.append(c);
        } else if (c == QLatin1Char('.')) {
            // Whole years only: what follows the point is a fraction, not more digits.
            refused = true;
            break;
        } else {
            refused = true;
        }
    }
    return kept;
}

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

TypedInput::TypedInput(QLineEdit* field, TypedCharacters kind, MessageBoxes& messages,
                       std::function<void(Change)> beforeChange, QObject* parent)
    : QObject(parent), m_field(field), m_kind(kind), m_messages(messages), m_beforeChange(std::move(beforeChange))
{
    m_field->installEventFilter(this);
    // An editable list hands its input-method text straight to its line edit, past the line
    // edit's event filters: the list is watched for it instead.
    if (auto* list = qobject_cast<QComboBox*>(m_field->parentWidget()); list && list->lineEdit() == m_field) {
        m_list = list;
        m_list->installEventFilter(this);
    }
}

bool TypedInput::handleKey(const QKeyEvent* event)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    switch (EditCommandOf(event)) {
    case EditCommand::None:
        return false;
    case EditCommand::SelectAll:
        m_field->selectAll();
        break;
    case EditCommand::Copy:
        // The selection, or with none the whole text as shown.
        clipboard->setText(m_field->hasSelectedText() ? m_field->selectedText() : m_field->text());
        break;
    case EditCommand::Cut:
        if (m_field->hasSelectedText()) {
            clipboard->setText(m_field->selectedText());
            m_beforeChange(Change::InPlace);
            m_field->del();
        }
        break;
    case EditCommand::Paste:
        insert(clipboard->text(QClipboard::Clipboard));
        break;
    case EditCommand::Undo:
        if (m_field->isUndoAvailable()) {
            m_beforeChange(Change::InPlace);
            m_field->undo();
        }
        break;
    case EditCommand::Redo:
        if (m_field->isRedoAvailable()) {
            m_beforeChange(Change::InPlace);
            m_field->redo();
        }
        break;
    }
    return true;
}

void TypedInput::insert(const QString& text)
{
    if (text.isEmpty() || m_field->isReadOnly())
        return;
    bool refused = false;
    const QString kept = FilterEnteredText(text, m_kind, refused);
    if (refused)
        m_messages.beep();
    m_beforeChange(Change::Insert);
    if (!kept.isEmpty())
        m_field->insert(kept);
}

void TypedInput::filterInputMethodText(QInputMethodEvent* event)
{
    const QString committed = event->commitString();
    if (committed.isEmpty() || m_field->isReadOnly())
        return;
    bool refused = false;
    const QString kept = FilterEnteredText(committed, m_kind, refused);
    if (refused)
        m_messages.beep();
    m_beforeChange(Change::Insert);
    // A new entry has just emptied the field: there is nothing left for the input method to
    // replace around the caret.
    if (m_field->text().isEmpty())
        event->setCommitString(kept);
    else
        event->setCommitString(kept, event->replacementStart(), event->replacementLength());
}

bool TypedInput::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::InputMethod && (watched == m_field || (m_list && watched == m_list))) {
        // The text an input method commits is typed text: it passes the key rule, and the field
        // then takes what is left as the input method's own edit.
        filterInputMethodText(static_cast<QInputMethodEvent*>(event));
        return QObject::eventFilter(watched, event);
    }
    if (watched != m_field)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        // The middle button pastes the selection where it is released.
        auto* mouse = static_cast<QMouseEvent*>(event);
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (mouse->button() != Qt::MiddleButton || !clipboard->supportsSelection())
            break;
        if (m_field->rect().contains(mouse->position().toPoint())) {
            m_field->setFocus(Qt::MouseFocusReason);
            m_field->deselect();
            m_field->setCursorPosition(m_field->cursorPositionAt(mouse->position().toPoint()));
            insert(clipboard->text(QClipboard::Selection));
        }
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QMimeData* data = drop->mimeData();
        if (data == nullptr || !data->hasText() || m_field->isReadOnly()) {
            drop->ignore();
            return true;
        }
        // The field takes the focus first, as a click would: the field left is stored now, and
        // this one is read when it is left in turn.
        m_field->setFocus(Qt::MouseFocusReason);
        m_field->deselect();
        m_field->setCursorPosition(m_field->cursorPositionAt(drop->position().toPoint()));
        insert(data->text());
        // A drag out of this field itself leaves its text where it was.
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
