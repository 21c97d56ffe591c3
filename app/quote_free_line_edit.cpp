#include "app/quote_free_line_edit.h"

#include "platform/message_boxes.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QValidator>

#include <memory>

namespace {

QString WithoutQuotes(QString text)
{
    return text.remove(QLatin1Char('"'));
}

// The last guard: whatever way text arrives (input methods, undo of a paste...), no quote stays.
class NoQuoteValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override
    {
        const int before = static_cast<int>(input.left(pos).count(QLatin1Char('"')));
        if (before > 0 || input.contains(QLatin1Char('"'))) {
            input.remove(QLatin1Char('"'));
            pos -= before;
        }
        return Acceptable;
    }
};

} // namespace

QuoteFreeLineEdit::QuoteFreeLineEdit(MessageBoxes& messages, QWidget* parent)
    : QLineEdit(parent), m_messages(messages)
{
    setValidator(new NoQuoteValidator(this));
}

void QuoteFreeLineEdit::insertWithoutQuotes(const QString& text)
{
    insert(WithoutQuotes(text));
}

void QuoteFreeLineEdit::keyPressEvent(QKeyEvent* event)
{
    if (!isReadOnly() && event->matches(QKeySequence::Paste)) {
        insertWithoutQuotes(QGuiApplication::clipboard()->text());
        event->accept();
        return;
    }
    if (event->text().contains(QLatin1Char('"'))) {
        m_messages.beep();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void QuoteFreeLineEdit::contextMenuEvent(QContextMenuEvent* event)
{
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    if (QAction* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
        disconnect(paste, &QAction::triggered, this, nullptr);
        connect(paste, &QAction::triggered, this,
                [this] { insertWithoutQuotes(QGuiApplication::clipboard()->text()); });
    }
    menu->exec(event->globalPos());
}

void QuoteFreeLineEdit::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (data == nullptr || !data->hasText() || !data->text().contains(QLatin1Char('"'))) {
        QLineEdit::dropEvent(event);
        return;
    }
    QMimeData cleaned;
    cleaned.setText(WithoutQuotes(data->text()));
    QDropEvent copy(event->position(), event->possibleActions(), &cleaned, event->buttons(),
                    event->modifiers());
    QLineEdit::dropEvent(&copy);
    event->setDropAction(copy.dropAction());
    event->setAccepted(copy.isAccepted());
}

void QuoteFreeLineEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // The X11 selection paste of the middle button.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection() && !isReadOnly()
        && rect().contains(event->position().toPoint())) {
        deselect();
        insertWithoutQuotes(clipboard->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}
