/*
 * Shows a computed value in a selectable, read-only label. An accessibility factory, installed
 * once for the whole process, makes every ValueBox appear to screen readers as static text: its
 * name is the caption and its value and text interface are the trimmed text. The first setText
 * records the box's geometry and font. Each later text is fitted again from those: the font
 * shrinks in half-point steps, and the box grows leftward only when shrinking is not enough.
 * Select-all, double click, mouse release and the context menu all select through selectValue and
 * copy through copySelection, so the aligning blanks are never copied.
 */
#include "screens/value_box.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

namespace {

// What assistive technology sees of a result box: a read-only text, named by its caption, whose
// value and text interface hold the shown value.
class ValueBoxAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit ValueBoxAccessible(ValueBox* box) : QAccessibleWidget(box, QAccessible::StaticText) {}

    // The cast holds because the factory builds this class only for objects whose class name is
    // ValueBox.
    ValueBox* box() const { return static_cast<ValueBox*>(widget()); }

    // Handing out the text interface lets a screen reader ask for characters and selections; any
    // other interface comes from the base.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The name is the caption and the value is the trimmed text; any other kind of text comes from
    // the widget default.
    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return box()->caption();
        case QAccessible::Value:
            return box()->spokenValue();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.selectableText = true;
        return s;
    }

    // QAccessibleTextInterface over the spoken value.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // Only selection index 0 exists; for any other index, or with nothing selected, both
        // offsets stay 0.
        if (selectionIndex == 0 && box()->hasSelectedText()) {
            *startOffset = box()->selectionStart();
            *endOffset = *startOffset + static_cast<int>(box()->selectedText().size());
        }
    }
    int selectionCount() const override { return box()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int) override { box()->setSelection(0, 0); }
    // Turns the end offset into the length QLabel takes: start 2 and end 5 select 3 characters.
    void setSelection(int, int startOffset, int endOffset) override
    {
        box()->setSelection(startOffset, endOffset - startOffset);
    }
    // No caret is tracked: the position always reads 0 and moves are ignored.
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    // Offsets are clamped into the trimmed value, and a negative end means up to its end. For
    // "$908.70" (7 characters), start 1 and end -1 give "908.70".
    QString text(int startOffset, int endOffset) const override
    {
        const QString value = box()->spokenValue();
        startOffset = qBound(0, startOffset, static_cast<int>(value.size()));
        endOffset = endOffset < 0 ? static_cast<int>(value.size())
                                  : qBound(startOffset, endOffset, static_cast<int>(value.size()));
        return value.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(box()->spokenValue().size()); }
    // Character geometry, hit testing, scrolling and attributes are not supported, so these return
    // empty answers.
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        return {};
    }
};

// A null return lets Qt try its other factories for every class except ValueBox.
QAccessibleInterface* ValueBoxAccessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("ValueBox") && object != nullptr && object->isWidgetType())
        return new ValueBoxAccessible(static_cast<ValueBox*>(object));
    return nullptr;
}

void InstallValueBoxAccessibleFactory()
{
    // A function-local static is initialised only once, so the factory is installed once however
    // many boxes are built.
    static const bool installed = [] {
        QAccessible::installFactory(ValueBoxAccessibleFactory);
        return true;
    }();
    (void)installed;
}

} // namespace

ValueBox::ValueBox(const QString& caption, QWidget* parent) : QLabel(parent)
{
    InstallValueBoxAccessibleFactory();
    setAccessibleName(caption);
    // Plain text means a value is always shown literally and never read as markup.
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

int ValueBox::neededWidth(const QFont& font) const
{
    // The frame on both sides and a pixel of air each side of the text.
    return QFontMetrics(font).horizontalAdvance(text()) + 2 * frameWidth() + 2 * margin() + 2;
}

// Compares against the current width, which may already have been widened by setText.
bool ValueBox::showsWholeText() const
{
    return neededWidth(font()) <= width();
}

void ValueBox::setText(const QString& text)
{
    // The first text records the place and font, so both must be final before it; each later call
    // goes back to them.
    if (!m_placed) {
        m_placed = true;
        m_placedGeometry = geometry();
        m_placedFont = font();
    }
    QLabel::setText(text);
    // Start again from the box's own font and place.
    if (geometry() != m_placedGeometry)
        setGeometry(m_placedGeometry);
    // Steps down by half points while the text is too wide and the next step stays at or above the
    // minimum. From 8.25 a wide text goes 7.75, 7.25, 6.75, 6.25 and stops there, because 5.75
    // would be under 6.
    QFont fitted = m_placedFont;
    while (neededWidth(fitted) > m_placedGeometry.width() && fitted.pointSizeF() - 0.5 >= MinimumPointSize)
        fitted.setPointSizeF(fitted.pointSizeF() - 0.5);
    // This only acts when the recorded font was already below the minimum.
    if (fitted.pointSizeF() < MinimumPointSize)
        fitted.setPointSizeF(MinimumPointSize);
    setFont(fitted);
    const int needed = neededWidth(fitted);
    // Moves the left edge so the width equals what is needed while the right edge stays: right 299
    // and needed 120 give left 180. raise then draws the box over its neighbours.
    if (needed > m_placedGeometry.width()) {
        QRect grown = m_placedGeometry;
        grown.setLeft(m_placedGeometry.right() + 1 - needed);
        setGeometry(grown);
        raise();
    }
}

// Skips the blanks at both ends; a text that is all blanks leaves any current selection untouched.
void ValueBox::selectValue()
{
    const QString shown = text();
    qsizetype start = 0;
    while (start < shown.size() && shown.at(start).isSpace())
        ++start;
    qsizetype end = shown.size();
    while (end > start && shown.at(end - 1).isSpace())
        --end;
    if (end > start)
        setSelection(static_cast<int>(start), static_cast<int>(end - start));
}

QString ValueBox::selectedValue() const
{
    return selectedText().trimmed();
}

void ValueBox::copySelection(QClipboard::Mode mode) const
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The primary selection exists only on platforms that support it; an empty value is never
    // written, so the clipboard is never cleared.
    if (mode == QClipboard::Selection && !clipboard->supportsSelection())
        return;
    const QString value = selectedValue();
    if (!value.isEmpty())
        clipboard->setText(value, mode);
}

void ValueBox::keyPressEvent(QKeyEvent* event)
{
    // Select All also offers the value as the primary selection, as a double click does.
    if (event->matches(QKeySequence::SelectAll)) {
        selectValue();
        copySelection(QClipboard::Selection);
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        copySelection(QClipboard::Clipboard);
        event->accept();
        return;
    }
    QLabel::keyPressEvent(event);
}

void ValueBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A word of an amount ends at its point or its symbol; the whole amount is the value.
    if (event->button() == Qt::LeftButton && !text().trimmed().isEmpty()) {
        setFocus(Qt::MouseFocusReason);
        selectValue();
        copySelection(QClipboard::Selection);
        event->accept();
        return;
    }
    QLabel::mouseDoubleClickEvent(event);
}

void ValueBox::mouseReleaseEvent(QMouseEvent* event)
{
    // The base handler runs first, so the selection it finishes is the one that gets copied.
    QLabel::mouseReleaseEvent(event);
    // A selection dragged over the aligning blanks offers the X11 selection without them.
    if (event->button() == Qt::LeftButton && hasSelectedText())
        copySelection(QClipboard::Selection);
}

void ValueBox::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu is this box's child: a command arriving while it is open may close the screen and
    // delete the box, and the menu with it. The guard then reads null and nothing is freed twice.
    const QPointer<QMenu> menu(new QMenu(this));
    // The shortcut is only shown in the menu; the keys themselves are handled in keyPressEvent.
    QAction* copy = menu->addAction(tr("&Copy"), this, [this] { copySelection(QClipboard::Clipboard); });
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(hasSelectedText());
    menu->addSeparator();
    QAction* selectAll = menu->addAction(tr("Select All"), this, [this] {
        selectValue();
        copySelection(QClipboard::Selection);
    });
    selectAll->setShortcut(QKeySequence::SelectAll);
    selectAll->setEnabled(!text().trimmed().isEmpty());
    menu->exec(event->globalPos());
    // QPointer reads null after the box is gone, and deleting null does nothing.
    delete menu.data();
    event->accept();
}
