/*
 * Holds the pieces every form is built from, and the judging of keys typed into number fields. The
 * building helpers create a caption box, value box or list, set its look and place it from a twips
 * rectangle through PlaceControl. The key functions form a chain: TypedCharacterCode turns a key
 * press into a character code, the key filters pass it or beep, and ReadTypedKey combines these
 * with the field's own edit commands. FocusNextAfter and LeavesField give the screens Enter moving
 * on and reading a field when it is left.
 */
#include "screens/form_controls.h"

#include "platform/message_boxes.h"
#include "screens/value_box.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>

#include <iterator>

namespace {

bool PassesAlways(int code)
{
    // Backspace (8) and Ctrl+Backspace (127) pass along with the digits, so deleting is never
    // refused.
    return code == 8 || code == 127 || (code >= '0' && code <= '9');
}

} // namespace

int FilterWholeNumberKey(int code, MessageBoxes& messages)
{
    if (PassesAlways(code))
        return code;
    messages.beep();
    return 0;
}

int FilterDecimalKey(int code, MessageBoxes& messages)
{
    if (PassesAlways(code) || code == '.')
        return code;
    messages.beep();
    return 0;
}

int TypedCharacterCode(const QKeyEvent* event)
{
    const int key = event->key();
    // Alt and Meta combinations are menu or shortcut keys, not typed characters.
    if (event->modifiers() & (Qt::AltModifier | Qt::MetaModifier))
        return -1;
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    // Delete types nothing. A caller that wants to handle it tests the key itself.
    case Qt::Key_Delete:
        return -1;
    case Qt::Key_Backspace:
        return (event->modifiers() & Qt::ControlModifier) ? 127 : 8;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    default:
        break;
    }
    const QString text = event->text();
    if (text.isEmpty())
        return -1;
    // The first UTF-16 unit of the key's text, for example 53 for '5' and 46 for '.'.
    return text.at(0).unicode();
}

void PlaceControl(QWidget* control, const TwipsPlace& place)
{
    PlaceTwips(control, place.left, place.top, place.width, place.height);
}

QLabel* MakeCaptionBox(QWidget* parent, const char* name, const QString& text, const TwipsPlace& place)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    // Plain text, so a caption is never taken as rich-text markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setLineWidth(1);
    label->setMargin(0);
    label->setIndent(0);
    // The accessible name is fixed to the text given here. A later setText on the label does not
    // change it.
    label->setAccessibleName(text);
    SetBackground(label, Colours::Cyan);
    PlaceControl(label, place);
    return label;
}

ValueBox* MakeValueBox(QWidget* parent, const char* name, const QString& caption, const TwipsPlace& place)
{
    auto* box = new ValueBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAlignment(Qt::AlignCenter);
    box->setFrameStyle(QFrame::Box | QFrame::Plain);
    box->setLineWidth(1);
    box->setMargin(0);
    SetBackground(box, Colours::White);
    PlaceControl(box, place);
    return box;
}

void MakeYellow(QWidget* control)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, Colours::Yellow);
    palette.setColor(QPalette::Base, Colours::Yellow);
    palette.setColor(QPalette::Button, Colours::Yellow);
    control->setPalette(palette);
    control->setAutoFillBackground(true);
}

void MakeWhiteCells(QWidget* grid)
{
    QPalette palette = grid->palette();
    palette.setColor(QPalette::Base, Colours::White);
    grid->setPalette(palette);
}

TypedKeyPress ReadTypedKey(FilteredLineEdit& field, const QKeyEvent* event, TypedCharacters kind,
                           MessageBoxes& messages)
{
    // Edit commands are tried first, so keys such as Ctrl+V are not judged as characters.
    if (field.handleEditKey(event))
        return {TypedKey::EditCommand, -1};
    const int code = TypedCharacterCode(event);
    if (code < 0)
        return {TypedKey::NoCharacter, code};
    if (code == 13)
        return {TypedKey::Enter, code};
    const int passed =
        kind == TypedCharacters::WholeNumber ? FilterWholeNumberKey(code, messages) : FilterDecimalKey(code, messages);
    return {passed == 0 ? TypedKey::Refused : TypedKey::Accepted, code};
}

void FocusNextAfter(std::initializer_list<QWidget*> order, const QObject* from)
{
    for (auto at = order.begin(); at != order.end(); ++at) {
        if (*at != from)
            continue;
        // After the last control, or when the next control is null (such as a button not yet set),
        // the focus stays where it is.
        if (std::next(at) != order.end() && *std::next(at) != nullptr)
            (*std::next(at))->setFocus(Qt::TabFocusReason);
        // Stops at the first match, so the search ends with the first control equal to `from`.
        return;
    }
}

bool LeavesField(const QEvent* event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    // PopupFocusReason comes when a list's drop-down opens, and ActiveWindowFocusReason when
    // another window becomes active. Neither ends an entry.
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}
