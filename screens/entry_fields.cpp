/*
 * Builds the five loan entry controls of a calculation screen, filters what is typed into them and
 * writes the typed numbers into the shared loan entries. The constructor installs this object as
 * the event filter of every control: eventFilter sends key presses to typedFieldKey or listKey,
 * and a focus that leaves a typed field to normaliseField. m_inputChanged ties the steps together.
 * While it is false, the first change of an entry emits edited() and, for new characters, empties
 * the field. normaliseField reads a field only while it is true and clears it afterwards.
 * enterValue sets it itself. m_unreadable remembers the fields whose number could not be stored,
 * for hasUnreadableEntry.
 */
#include "screens/entry_fields.h"

#include "core/choices.h"
#include "core/currency.h"
#include "core/format.h"
#include "core/shared_state.h"
#include "platform/filtered_line_edit.h"
#include "platform/message_boxes.h"
#include "platform/twips.h"
#include "screens/form_controls.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include <array>
#include <string>

namespace {

// The rate list's drop-down items. The rate shown at the start is not one of them: initialise sets
// it as edit text, in its normalised form.
const QStringList& RateItems()
{
    static const QStringList items{"6 ", "7 ", "8 ", "9 ", "10 "};
    return items;
}

const QStringList& TermItems()
{
    static const QStringList items{"25", "30", "40"};
    return items;
}

// A list of choices from the core's table: each item shows the choice's text and carries its
// list position as item data.
template <typename Value, std::size_t N>
void FillChoiceList(QComboBox* list, const std::array<Value, N>& values)
{
    // Cleared first, so filling the list again on a later initialise does not append a second set
    // of items.
    list->clear();
    // Each item carries PositionOf(value) as its data, which CurrentPosition reads back and
    // findData looks up.
    for (const Value value : values)
        list->addItem(QString::fromUtf8(ShownText(value).data(), static_cast<qsizetype>(ShownText(value).size())),
                      PositionOf(value));
}

// The position the list's current item carries; -1 when no item is current.
int CurrentPosition(const QComboBox* list)
{
    // currentData is invalid when the list has no current item, as before initialise has filled
    // it. The -1 then reaches CompoundingAt or PaymentFrequencyAt.
    const QVariant data = list->currentData();
    return data.isValid() ? data.toInt() : -1;
}

// A list the user can type in when `typedEdit` is given: the list shows and edits its text there.
QComboBox* MakeList(QWidget* parent, const char* name, QLineEdit* typedEdit, const TwipsPlace& place)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    const bool editable = typedEdit != nullptr;
    list->setEditable(editable);
    if (editable) {
        // The typed edit takes the list's palette before the list is given the edit.
        typedEdit->setPalette(list->palette());
        // From here the list owns the edit, which the constructor creates without a parent for
        // this purpose.
        list->setLineEdit(typedEdit);
        // Typed text stays exactly what was typed: no completion from the items, no new items.
        list->setCompleter(nullptr);
        list->setInsertPolicy(QComboBox::NoInsert);
        // As on the principal field, the typed part of the list has no context menu.
        list->lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
    }
    list->setMaxVisibleItems(10);
    MakeYellow(list);
    PlaceControl(list, place);
    return list;
}

// The term accepts whole numbers only. Principal and rate also let the decimal point through
// (FilterDecimalKey).
TypedCharacters CharacterKind(EntryFields::Field field)
{
    return field == EntryFields::Field::Term ? TypedCharacters::WholeNumber : TypedCharacters::Decimal;
}

std::string ToStd(const QString& text)
{
    return text.toStdString();
}

} // namespace

EntryFields::EntryFields(QWidget* screen, SharedState& state, MessageBoxes& messages, EntryScreen which,
                         const EntryFieldsLayout& layout)
    : QObject(screen), m_state(state), m_messages(messages), m_which(which)
{
    // Chooses the rate caption. The term list's activation handler tests m_which again further
    // down.
    const bool tables = which == EntryScreen::MortgageTables;
    const QString rateCaption =
        QString::fromLatin1(tables ? EntryCaptions::RateTables : EntryCaptions::RateComparisons);

    m_principalCaption = MakeCaptionBox(screen, "principalCaption", QString::fromLatin1(EntryCaptions::Principal),
                                        layout.principal.caption);
    m_rateCaption = MakeCaptionBox(screen, "rateCaption", rateCaption, layout.rate.caption);
    m_termCaption =
        MakeCaptionBox(screen, "termCaption", QString::fromLatin1(EntryCaptions::Term), layout.term.caption);
    m_compoundingCaption = MakeCaptionBox(screen, "compoundingCaption", QString::fromLatin1(EntryCaptions::Compound),
                                          layout.compound.caption);
    m_frequencyCaption = MakeCaptionBox(screen, "frequencyCaption", QString::fromLatin1(EntryCaptions::Frequency),
                                        layout.frequency.caption);

    m_principalField = new FilteredLineEdit(messages, FilteredLineEdit::Coverage::EnteredText, screen);
    m_principalField->setObjectName(QStringLiteral("principalField"));
    m_principalField->setContextMenuPolicy(Qt::NoContextMenu);
    MakeYellow(m_principalField);
    PlaceControl(m_principalField, layout.principal.control);

    // Each typed list gets its own FilteredLineEdit without a parent, which MakeList installs as
    // the list's line edit.
    m_rateList = MakeList(screen, "rateList", new FilteredLineEdit(messages, FilteredLineEdit::Coverage::EnteredText),
                          layout.rate.control);
    m_termList = MakeList(screen, "termList", new FilteredLineEdit(messages, FilteredLineEdit::Coverage::EnteredText),
                          layout.term.control);
    // nullptr makes these two lists non-editable. Their keys go to listKey instead.
    m_compoundingList = MakeList(screen, "compoundingList", nullptr, layout.compound.control);
    m_frequencyList = MakeList(screen, "frequencyList", nullptr, layout.frequency.control);

    // Each control takes its caption's text as its accessible name, or the rate caption chosen
    // above.
    m_principalField->setAccessibleName(m_principalCaption->text());
    m_rateList->setAccessibleName(rateCaption);
    m_termList->setAccessibleName(m_termCaption->text());
    m_compoundingList->setAccessibleName(m_compoundingCaption->text());
    m_frequencyList->setAccessibleName(m_frequencyCaption->text());
    // The caption boxes label their controls for assistive technology as well: on Linux a
    // screen reader names a list by the label that points at it, not by its own name.
    m_principalCaption->setBuddy(m_principalField);
    m_rateCaption->setBuddy(m_rateList);
    m_termCaption->setBuddy(m_termList);
    m_compoundingCaption->setBuddy(m_compoundingList);
    m_frequencyCaption->setBuddy(m_frequencyList);

    // The entry controls sit above their caption boxes.
    for (QWidget* control :
         {static_cast<QWidget*>(m_principalField), static_cast<QWidget*>(m_rateList), static_cast<QWidget*>(m_termList),
          static_cast<QWidget*>(m_compoundingList), static_cast<QWidget*>(m_frequencyList)}) {
        control->raise();
        // Every key and focus event of the five controls passes through eventFilter before the
        // control sees it.
        control->installEventFilter(this);
    }
    // The tab order runs down the column, the same order moveFocusOnEnter uses for Enter.
    QWidget::setTabOrder(m_principalField, m_rateList);
    QWidget::setTabOrder(m_rateList, m_termList);
    QWidget::setTabOrder(m_termList, m_compoundingList);
    QWidget::setTabOrder(m_compoundingList, m_frequencyList);

    // Text that enters a typed field any other way than a typed key goes through the same rule.
    for (const Field field : {Field::Principal, Field::Rate, Field::Term}) {
        // The principal field and the lists' line edits are made as filtered line edits.
        auto* edit = static_cast<FilteredLineEdit*>(fieldEdit(field));
        // The character rule judges pasted or dropped text by the same kind as typed keys: whole
        // number for the term, decimal otherwise.
        edit->setCharacterRule(TypedCharacterRule(CharacterKind(field)));
        // Called before the edit's own handling changes the text. An Insert counts as new
        // characters, so a new entry first empties the field.
        edit->setBeforeChange([this, field](FilteredLineEdit::Change change) {
            beforeFieldChange(field, change == FilteredLineEdit::Change::Insert);
        });
        // Indexed by Field's value (0 to 2), the same order as m_unreadable.
        m_inputs[static_cast<std::size_t>(field)] = edit;
        // Whatever else edits the text (an input method, say) still counts as an edit, so the
        // field is read again when it is left.
        connect(edit, &QLineEdit::textEdited, this, [this] {
            // Only while no entry is under way, so edited() comes once for each entry and not once
            // for each character.
            if (!m_inputChanged)
                emit edited();
        });
    }

    // activated comes only from a user's choice. setCurrentIndex in initialise or
    // chooseConventions does not emit it, and chooseConventions emits edited() itself.
    connect(m_rateList, &QComboBox::activated, this, &EntryFields::edited);
    connect(m_termList, &QComboBox::activated, this, [this] {
        // On Mortgage Tables, choosing a term also drops the additional payments in the shared
        // state before the results are cleared.
        if (m_which == EntryScreen::MortgageTables)
            ClearAdditionalPayments(m_state);
        emit edited();
    });
    connect(m_compoundingList, &QComboBox::activated, this, &EntryFields::edited);
    connect(m_frequencyList, &QComboBox::activated, this, &EntryFields::edited);
}

void EntryFields::initialise()
{
    const QString symbol = QString::fromStdString(m_state.CurrencySymbol);

    // Each starting text is paired with the value stored for it, so a field left untouched needs
    // no reading. Here 100000 is shown as the symbol and 100,000.00.
    m_state.loan.principal = Currency::fromWhole(100000);
    m_principalField->setText(QStringLiteral("   ") + symbol + QStringLiteral("100,000.00"));
    m_principalCaption->setText(QString::fromLatin1(EntryCaptions::Principal));
    m_rateCaption->setText(QString::fromLatin1(
        m_which == EntryScreen::MortgageTables ? EntryCaptions::RateTables : EntryCaptions::RateComparisons));
    m_termCaption->setText(QString::fromLatin1(EntryCaptions::Term));

    m_state.loan.annualRate = Currency::fromWhole(10);
    // clear comes before addItems, so a repeated initialise keeps five items. The edit text is set
    // afterwards because adding items to an empty list makes the first item current, which would
    // show it instead of 10.00%.
    m_rateList->clear();
    m_rateList->addItems(RateItems());
    m_rateList->setEditText(QStringLiteral("         10.00%"));

    m_state.loan.years = Currency::fromWhole(25);
    m_termList->clear();
    m_termList->addItems(TermItems());
    m_termList->setEditText(QStringLiteral("            25"));

    FillChoiceList(m_compoundingList, AllCompoundings());
    // findData finds the item whose data is the default's position. If there is none, the result
    // is -1 and the list has no current item.
    m_compoundingList->setCurrentIndex(m_compoundingList->findData(PositionOf(DefaultCompounding(m_state))));

    FillChoiceList(m_frequencyList, AllPaymentFrequencies());
    m_frequencyList->setCurrentIndex(m_frequencyList->findData(PositionOf(PaymentFrequency::Monthly)));

    // A fresh start has no unreadable field, so hasUnreadableEntry gives false.
    m_unreadable = {};
}

// The control that receives the key and focus events for a typed field. For rate and term this is
// the list itself, as eventFilter compares, and it is passed as the `from` of moveFocusOnEnter.
QWidget* EntryFields::fieldWidget(Field field) const
{
    switch (field) {
    case Field::Principal:
        return m_principalField;
    case Field::Rate:
        return m_rateList;
    case Field::Term:
        return m_termList;
    }
    // Not reached for the three Field values. It keeps every path returning.
    return nullptr;
}

// The edit that holds the text: the principal field, or the list's line edit for rate and term,
// which is the FilteredLineEdit given to MakeList.
QLineEdit* EntryFields::fieldEdit(Field field) const
{
    switch (field) {
    case Field::Principal:
        return m_principalField;
    case Field::Rate:
        return m_rateList->lineEdit();
    case Field::Term:
        return m_termList->lineEdit();
    }
    return nullptr;
}

void EntryFields::beforeFieldChange(Field field, bool replacesText)
{
    // While an entry is under way, changes go through untouched. Only the first change of an entry
    // clears the results and empties the field.
    if (m_inputChanged)
        return;
    // Emitted before the text changes, so the owning screen clears its results first.
    emit edited();
    if (replacesText) {
        // Emptied as an edit of its own, so Ctrl+Z brings the shown text back.
        QLineEdit* edit = fieldEdit(field);
        edit->selectAll();
        edit->del();
    }
}

// For an editable list, currentText is the text in its line edit, which is what normaliseField
// reads.
QString EntryFields::fieldText(Field field) const
{
    switch (field) {
    case Field::Principal:
        return m_principalField->text();
    case Field::Rate:
        return m_rateList->currentText();
    case Field::Term:
        return m_termList->currentText();
    }
    return {};
}

// setEditText changes only the shown text. The list's current item stays as it is.
void EntryFields::setFieldText(Field field, const QString& text)
{
    switch (field) {
    case Field::Principal:
        m_principalField->setText(text);
        break;
    case Field::Rate:
        m_rateList->setEditText(text);
        break;
    case Field::Term:
        m_termList->setEditText(text);
        break;
    }
}

void EntryFields::normaliseField(Field field)
{
    // Nothing was edited, so the stored value still matches the shown text.
    if (!m_inputChanged)
        return;

    // The shown form (currency symbol, thousands separators, percent sign) reads back as the
    // number it shows, so an untouched or in-place edited field keeps its value.
    const double number = ReadShownNumber(ToStd(fieldText(field)), m_state.CurrencySymbol);
    const auto index = static_cast<std::size_t>(field);
    Currency value;
    try {
        value = Currency::fromDouble(number);
    } catch (const ArithmeticError&) {
        // Too large to store: what was typed stays on show and Calculate refuses it.
        m_unreadable[index] = true;
        // Cleared on the failing path as well, so leaving the field again does not re-read the
        // same text. m_unreadable keeps the refusal until a later read succeeds.
        m_inputChanged = false;
        return;
    }

    std::string shown;
    switch (field) {
    case Field::Principal:
        m_state.loan.principal = value;
        // The principal shows the currency symbol, thousands separators and two decimals,
        // right-aligned by RightAlignWhole.
        shown = RightAlignWhole(m_state.CurrencySymbol + FormatMask(value, "####,,###.00"), 16);
        break;
    case Field::Rate:
        m_state.loan.annualRate = value;
        // The percent sign is added after the padding, so the digits line up with the other
        // fields.
        shown = RightAlignWhole(FormatMask(value, "###.00"), 16) + "%";
        break;
    case Field::Term:
        m_state.loan.years = value;
        shown = RightAlignWhole(FormatMask(value, "###"), 16);
        break;
    }
    // setText and setEditText do not emit textEdited, so showing the normalised form is not
    // counted as an edit.
    setFieldText(field, QString::fromStdString(shown));
    m_unreadable[index] = false;
    m_inputChanged = false;
}

void EntryFields::enterValue(Field field, Currency value)
{
    // Emitted first, as for a typed entry, so the screen clears its results before the value
    // shows.
    emit edited();
    // Makes sure normaliseField reads the field below, whatever the flag was before.
    m_inputChanged = true;
    // Four decimals keep the value exact when it is read back. For example, 6.25 goes in as 6.2500
    // and is shown as 6.25% after normalising.
    setFieldText(field, QString::fromStdString(FormatMask(value, "0.0000")));
    normaliseField(field);
}

void EntryFields::chooseConventions(Compounding compounding, PaymentFrequency frequency)
{
    const int compoundRow = PositionOf(compounding);
    const int frequencyRow = PositionOf(frequency);
    // A position outside the list's items leaves that list's choice as it is, rather than clearing
    // it.
    if (compoundRow >= 0 && compoundRow < m_compoundingList->count())
        m_compoundingList->setCurrentIndex(compoundRow);
    if (frequencyRow >= 0 && frequencyRow < m_frequencyList->count())
        m_frequencyList->setCurrentIndex(frequencyRow);
    // Emitted even when neither list changed, so the results are cleared in every case.
    emit edited();
}

bool EntryFields::hasUnreadableEntry() const
{
    // Any one unreadable field of the three is enough to block the next Calculate.
    return m_unreadable[0] || m_unreadable[1] || m_unreadable[2];
}

std::optional<Compounding> EntryFields::compounding() const
{
    return CompoundingAt(CurrentPosition(m_compoundingList));
}

std::optional<PaymentFrequency> EntryFields::frequency() const
{
    return PaymentFrequencyAt(CurrentPosition(m_frequencyList));
}

// Down the column and then to the Calculate button. Until setCalculateButton is called, Enter in
// the frequency list does nothing, because FocusNextAfter skips a null control.
void EntryFields::moveFocusOnEnter(QObject* from)
{
    FocusNextAfter({m_principalField, m_rateList, m_termList, m_compoundingList, m_frequencyList, m_calculateButton},
                   from);
}

bool EntryFields::typedFieldKey(Field field, QKeyEvent* event)
{
    // Delete needs its own branch because TypedCharacterCode gives -1 for it. Delete starts an
    // in-place edit without emptying the field.
    if (event->key() == Qt::Key_Delete && !(event->modifiers() & (Qt::AltModifier | Qt::MetaModifier))) {
        // The shown text is then edited in place; the key deletes as usual.
        emit edited();
        return false;
    }
    // ReadTypedKey first offers the key to the field's edit commands, then sorts it by
    // TypedCharacterCode and the key filter of the field's kind.
    const TypedKeyPress key =
        ReadTypedKey(*m_inputs[static_cast<std::size_t>(field)], event, CharacterKind(field), m_messages);
    switch (key.kind) {
    case TypedKey::EditCommand:
        // The edit has already carried out the command, so the key stops here.
        return true;
    case TypedKey::NoCharacter:
        // Arrows, Tab and other keys that type no character are handled by the control as usual.
        return false;
    case TypedKey::Enter:
        moveFocusOnEnter(fieldWidget(field));
        return true;
    case TypedKey::Refused:
    case TypedKey::Accepted:
        break;
    }
    // The first key of a new entry replaces the whole normalised text, a refused one too.
    beforeFieldChange(field, true);
    // Accepted keys go on and type into the emptied text, while refused ones (already beeped) are
    // consumed. Backspace passes the filter as code 8, so as the first key of an entry it empties
    // the whole field and then acts on the empty text.
    return key.kind == TypedKey::Refused;
}

bool EntryFields::listKey(QComboBox* list, QKeyEvent* event)
{
    const int code = TypedCharacterCode(event);
    // Keys that type no character go to the list, so the arrow keys still move the choice.
    if (code < 0)
        return false;
    // 13 is Enter, as TypedCharacterCode reports it.
    if (code == 13) {
        moveFocusOnEnter(list);
        return true;
    }
    // The shown choice changes only by choosing an item.
    m_messages.beep();
    // A typed character is consumed after the beep, yet it still counts as an edit and clears the
    // results.
    emit edited();
    return true;
}

bool EntryFields::eventFilter(QObject* watched, QEvent* event)
{
    // Key presses are judged per control. The returned value tells Qt whether the event is
    // consumed.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == m_principalField)
            return typedFieldKey(Field::Principal, key);
        if (watched == m_rateList)
            return typedFieldKey(Field::Rate, key);
        if (watched == m_termList)
            return typedFieldKey(Field::Term, key);
        if (watched == m_compoundingList || watched == m_frequencyList)
            return listKey(static_cast<QComboBox*>(watched), key);
    } else if (LeavesField(event)) {
        if (watched == m_principalField)
            normaliseField(Field::Principal);
        else if (watched == m_rateList)
            normaliseField(Field::Rate);
        else if (watched == m_termList)
            normaliseField(Field::Term);
    }
    // Other events, and events of the lists that are not key presses, go on unchanged.
    return QObject::eventFilter(watched, event);
}
