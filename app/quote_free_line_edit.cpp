/*
 * Enforces the box's character rule on every path text can take in. Typed keys are checked and
 * refused whole with a beep. Keyboard, context-menu and middle-button pastes go through
 * insertWithoutQuotes. Input-method commits and drops are filtered before QLineEdit sees them. The
 * validator trims whatever else arrives. Every path uses acceptablePart, which keeps each code
 * point that accepts() allows.
 */
#include "app/quote_free_line_edit.h"

#include "platform/message_boxes.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QValidator>

#include <algorithm>
#include <memory>

namespace {

// The last guard: whatever way text arrives (input methods, undo of a paste...), no quote and no
// refused character stays.
class NoQuoteValidator : public QValidator
{
public:
    explicit NoQuoteValidator(QuoteFreeLineEdit* edit) : QValidator(edit), m_edit(edit) {}

    State validate(QString& input, int& pos) const override
    {
        // When characters were removed, the cursor moves to the length of the kept part of the
        // text before it, so it stays after the same surviving characters: input a"b with pos 3
        // gives ab with pos 2.
        const QString kept = m_edit->acceptablePart(input);
        if (kept.size() != input.size()) {
            pos = static_cast<int>(m_edit->acceptablePart(input.left(pos)).size());
            input = kept;
        }
        // The text has already been trimmed in place, so nothing is left to refuse.
        return Acceptable;
    }

private:
    QuoteFreeLineEdit* m_edit;
};

// Control characters come with editing keys (Backspace, Enter...): they are never refused.
bool IsControl(char32_t c)
{
    // C0 controls and DEL.
    return c < 0x20 || c == 0x7F;
}

} // namespace

QuoteFreeLineEdit::QuoteFreeLineEdit(MessageBoxes& messages, QWidget* parent) : QLineEdit(parent), m_messages(messages)
{
    setValidator(new NoQuoteValidator(this));
}

void QuoteFreeLineEdit::insertWithoutQuotes(const QString& text)
{
    insert(acceptablePart(text));
}

void QuoteFreeLineEdit::setCharacterAcceptance(std::function<bool(char32_t)> accepts)
{
    m_accepts = std::move(accepts);
    // The existing text is replaced only when the new rule removed something from it.
    const QString kept = acceptablePart(text());
    if (kept != text())
        setText(kept);
}

bool QuoteFreeLineEdit::accepts(char32_t c) const
{
    // The double quote is refused whatever the owner's rule; with no rule set, every other
    // character passes.
    return c != U'"' && (!m_accepts || m_accepts(c));
}

QString QuoteFreeLineEdit::acceptablePart(const QString& text) const
{
    QString kept;
    kept.reserve(text.size());
    // Works on code points, so a character made of a surrogate pair is kept or dropped whole,
    // never split.
    for (const char32_t c : text.toUcs4()) {
        if (accepts(c))
            kept += QString::fromUcs4(&c, 1);
    }
    return kept;
}

void QuoteFreeLineEdit::keyPressEvent(QKeyEvent* event)
{
    // A paste is filtered rather than refused: clipboard text with a quote inserts the rest,
    // without a beep.
    if (!isReadOnly() && event->matches(QKeySequence::Paste)) {
        insertWithoutQuotes(QGuiApplication::clipboard()->text());
        event->accept();
        return;
    }
    const QList<uint> typed = event->text().toUcs4();
    // A key is refused whole when any printable character it carries is refused, so typing " beeps
    // and inserts nothing, while Backspace still edits.
    const bool refused =
        std::any_of(typed.begin(), typed.end(), [this](uint c) { return !IsControl(c) && !accepts(c); });
    if (refused) {
        m_messages.beep();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void QuoteFreeLineEdit::inputMethodEvent(QInputMethodEvent* event)
{
    // Committed input-method text is typed text: refused characters are left out with one beep.
    // The preedit text, still being composed, is not the box's text yet.
    const QString committed = event->commitString();
    if (!isReadOnly() && !committed.isEmpty()) {
        const QString kept = acceptablePart(committed);
        if (kept.size() != committed.size()) {
            m_messages.beep();
            // The replacement range is kept, so the filtered commit still replaces the same span.
            event->setCommitString(kept, event->replacementStart(), event->replacementLength());
        }
    }
    QLineEdit::inputMethodEvent(event);
}

void QuoteFreeLineEdit::contextMenuEvent(QContextMenuEvent* event)
{
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    if (QAction* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
        // The standard Paste action's own connection to the box is cut and replaced, so a menu
        // paste is filtered too; the other actions are untouched.
        disconnect(paste, &QAction::triggered, this, nullptr);
        connect(paste, &QAction::triggered, this,
                [this] { insertWithoutQuotes(QGuiApplication::clipboard()->text()); });
    }
    menu->exec(event->globalPos());
}

void QuoteFreeLineEdit::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    // No text, or text with nothing to remove, is dropped as it is.
    if (data == nullptr || !data->hasText() || acceptablePart(data->text()) == data->text()) {
        QLineEdit::dropEvent(event);
        return;
    }
    QMimeData cleaned;
    cleaned.setText(acceptablePart(data->text()));
    // A copy carrying the cleaned text is dropped instead, and its outcome is handed back to the
    // original event.
    QDropEvent copy(event->position(), event->possibleActions(), &cleaned, event->buttons(), event->modifiers());
    QLineEdit::dropEvent(&copy);
    event->setDropAction(copy.dropAction());
    event->setAccepted(copy.isAccepted());
}

void QuoteFreeLineEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // The X11 selection paste of the middle button.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection() && !isReadOnly() &&
        rect().contains(event->position().toPoint())) {
        // Without this, the insert would replace the selected text instead of inserting at the
        // cursor.
        deselect();
        insertWithoutQuotes(clipboard->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}
