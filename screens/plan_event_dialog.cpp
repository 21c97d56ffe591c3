/*
 * A modal form that edits one plan event. The constructor lays out the controls in twips and fills
 * them from the given event. onKindChosen then enables only the controls the chosen kind uses. OK
 * runs readForm, which builds a new event from the enabled fields into m_event and closes only if
 * every needed amount can be read. Cancel rejects and leaves m_event as it was given. An event
 * filter on every control handles editing keys in the three amount fields, moves focus on Enter
 * and filters typed characters through the decimal key rule.
 */
#include "screens/plan_event_dialog.h"

#include "core/format.h"
#include "core/plan_report.h"
#include "platform/command_button.h"
#include "platform/filtered_line_edit.h"
#include "platform/message_boxes.h"
#include "platform/modal_guard.h"
#include "platform/twips.h"
#include "screens/form_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <utility>

namespace {

// Captions span 60 to 2265 and controls span 2265 to 5145, inside the 5220-wide window. Rows are
// 390 apart (90, 480, 870, …).
constexpr int CaptionWidth = 2205;
constexpr int ControlLeft = 2265;
constexpr int ControlWidth = 2880;
constexpr int RowHeight = 330;

// The kinds in the order of PlanEventKind.
constexpr PlanEventKind Kinds[] = {PlanEventKind::LumpSum, PlanEventKind::ExtraEachPayment,
                                   PlanEventKind::PaymentChange, PlanEventKind::Renewal};

// For example, "&Until a date" becomes "Until a date" as the accessible name.
QString WithoutAccessKey(QString caption)
{
    return caption.remove(QLatin1Char('&'));
}

TwipsPlace CaptionPlace(int top)
{
    return {60, top, CaptionWidth, RowHeight};
}

TwipsPlace ControlPlace(int top)
{
    return {ControlLeft, top, ControlWidth, RowHeight};
}

// Decimal characters only, at most 16 of them, and no context menu, so a paste cannot come in
// through a menu.
FilteredLineEdit* MakeAmountField(QWidget* parent, MessageBoxes& messages, const char* name,
                                  const QString& accessibleName, int top)
{
    auto* field = new FilteredLineEdit(messages, FilteredLineEdit::Coverage::EnteredText, parent);
    field->setCharacterRule(TypedCharacterRule(TypedCharacters::Decimal));
    field->setObjectName(QString::fromLatin1(name));
    field->setAccessibleName(accessibleName);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setMaxLength(16);
    field->setContextMenuPolicy(Qt::NoContextMenu);
    MakeYellow(field);
    PlaceControl(field, ControlPlace(top));
    return field;
}

// The range matches the planner's PlannerFirstDate and PlannerLastDate. The popup calendar and the
// ISO display format are the same for both date fields.
QDateEdit* MakeDateField(QWidget* parent, const char* name, const QString& accessibleName, const TwipsPlace& place)
{
    auto* field = new QDateEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setAccessibleName(accessibleName);
    field->setCalendarPopup(true);
    field->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    field->setDateRange(QDate(1900, 1, 1), QDate(9999, 12, 31));
    MakeYellow(field);
    PlaceControl(field, place);
    return field;
}

template <typename Box>
Box* MakeChoice(QWidget* parent, const char* name, const char* caption, const TwipsPlace& place)
{
    auto* box = new Box(QString::fromLatin1(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(WithoutAccessKey(QString::fromLatin1(caption)));
    MakeYellow(box);
    PlaceControl(box, place);
    return box;
}

// FormatMask pads its result; trimming leaves only the digits and separators.
QString AmountText(Currency amount)
{
    return QString::fromStdString(FormatMask(amount, "###,,###.00")).trimmed();
}

} // namespace

// An impossible CivilDate gives an invalid QDate, which the constructor replaces with a default.
QDate ToQDate(const CivilDate& date)
{
    return QDate(date.year, date.month, date.day);
}

CivilDate ToCivilDate(const QDate& date)
{
    return {date.year(), date.month(), date.day()};
}

PlanEventDialog::PlanEventDialog(const PlanEvent& event, const QString& title, std::string currencySymbol,
                                 MessageBoxes& messages, QWidget* parent)
    : QDialog(parent), m_event(event), m_symbol(std::move(currencySymbol)), m_messages(messages)
{
    setObjectName(QStringLiteral("PlanEventDialog"));
    constexpr int Width = 5220;
    constexpr int Height = 3900;
    ApplyWindowRules(this, title, 2400, 1500, Width, Height);
    // A title bar without close, minimise or maximise buttons, so the form ends through OK, Cancel
    // or the dialog's own Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    move(TwipsRect(2400, 1500, Width, Height).topLeft());
    SetBackground(this, Colours::Grey);
    setFont(SansFont(8.25, true));

    m_kindCaption = MakeCaptionBox(this, "kindCaption", QStringLiteral(" Kind of event."), CaptionPlace(90));
    m_kindList = new QComboBox(this);
    m_kindList->setObjectName(QStringLiteral("kindList"));
    m_kindList->setAccessibleName(QStringLiteral("Kind of event"));
    for (const PlanEventKind kind : Kinds)
        m_kindList->addItem(QString::fromStdString(PlanEventKindText(kind)), static_cast<int>(kind));
    MakeYellow(m_kindList);
    PlaceControl(m_kindList, ControlPlace(90));

    m_dateCaption = MakeCaptionBox(this, "dateCaption", QStringLiteral(" Date (from)."), CaptionPlace(480));
    m_dateField = MakeDateField(this, "dateField", QStringLiteral("Date"), ControlPlace(480));
    m_untilCheck = MakeChoice<QCheckBox>(this, "untilCheck", "&Until a date", CaptionPlace(870));
    m_untilField = MakeDateField(this, "untilField", QStringLiteral("Until"), ControlPlace(870));

    m_amountCaption = MakeCaptionBox(this, "amountCaption", QStringLiteral(" Amount."), CaptionPlace(1260));
    m_amountField = MakeAmountField(this, m_messages, "amountField", QStringLiteral("Amount"), 1260);
    m_byPercentCheck = MakeChoice<QCheckBox>(this, "byPercentCheck", "Rise by a &percentage", CaptionPlace(1650));
    m_percentField = MakeAmountField(this, m_messages, "percentField", QStringLiteral("Rise by a percentage"), 1650);
    m_rateCaption = MakeCaptionBox(this, "rateCaption", QStringLiteral(" New annual rate %"), CaptionPlace(2040));
    m_rateField = MakeAmountField(this, m_messages, "rateField", QStringLiteral("New annual rate %"), 2040);
    m_keepPaymentCheck =
        MakeChoice<QCheckBox>(this, "keepPaymentCheck", "&Keep the payment at the new rate", {60, 2430, 5085, 300});
    m_shortenOption = MakeChoice<QRadioButton>(this, "shortenOption", "&Shorten the term", {60, 2820, 2505, 300});
    m_lowerOption = MakeChoice<QRadioButton>(this, "lowerOption", "&Lower the payment", {2640, 2820, 2505, 300});
    m_amountCaption->setBuddy(m_amountField);
    m_rateCaption->setBuddy(m_rateField);
    m_dateCaption->setBuddy(m_dateField);
    m_kindCaption->setBuddy(m_kindList);

    m_commandBar = new QLabel(this);
    m_commandBar->setObjectName(QStringLiteral("commandBar"));
    m_commandBar->setAccessibleName(QStringLiteral("Commands"));
    m_commandBar->setFrameStyle(QFrame::Box | QFrame::Plain);
    PlaceControl(m_commandBar, {0, Height - 480, Width, 480});
    m_okButton = MakeCommandButton(this, "okButton", "&OK", {1200, Height - 420, 1155, 330});
    m_cancelButton = MakeCommandButton(this, "cancelButton", "&Cancel", {2865, Height - 420, 1155, 330});

    // Every editable control gets the filter, so Enter moves on from any of them.
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_kindList, m_dateField, m_untilCheck, m_untilField, m_amountField, m_byPercentCheck, m_percentField,
             m_rateField, m_keepPaymentCheck, m_shortenOption, m_lowerOption})
        control->installEventFilter(this);

    // Filled from the event.
    m_kindList->setCurrentIndex(static_cast<int>(event.kind));
    const QDate date = ToQDate(event.date);
    m_dateField->setDate(date.isValid() ? date : QDate::currentDate());
    m_untilCheck->setChecked(event.until.has_value());
    const QDate until = event.until ? ToQDate(*event.until) : QDate();
    m_untilField->setDate(until.isValid() ? until : m_dateField->date().addYears(5));
    // The amount is shown for every kind except Renewal. For a Payment change it is shown only
    // when positive, so a zero amount leaves the field empty.
    if (event.kind != PlanEventKind::Renewal &&
        (event.amount > Currency() || event.kind != PlanEventKind::PaymentChange))
        m_amountField->setText(AmountText(event.amount));
    m_byPercentCheck->setChecked(event.byPercent);
    m_percentField->setText(AmountText(event.percent));
    m_rateField->setText(AmountText(event.rate));
    m_keepPaymentCheck->setChecked(event.keepPayment);
    (event.effect == PrepaymentEffect::LowerPayment ? m_lowerOption : m_shortenOption)->setChecked(true);

    // activated fires only on a user's choice, not on setCurrentIndex, so onKindChosen is also
    // called once at the end of the constructor.
    connect(m_kindList, &QComboBox::activated, this, [this] { onKindChosen(); });
    connect(m_untilCheck, &QCheckBox::toggled, this, [this] { onKindChosen(); });
    connect(m_byPercentCheck, &QCheckBox::toggled, this, [this] { onKindChosen(); });
    ConnectCommand(m_okButton, this, [this] { onOkClicked(); });
    ConnectCommand(m_cancelButton, this, [this] {
        m_cancelButton->setFocus(Qt::ShortcutFocusReason);
        reject();
    });
    onKindChosen();
    m_kindList->setFocus(Qt::OtherFocusReason);
}

// Lump sum and extra-each-payment use amount and shorten or lower; the extra kind also uses the
// until date. Payment change uses either the amount or the percentage. Renewal uses the rate and
// the keep-payment check. The date is always enabled.
void PlanEventDialog::onKindChosen()
{
    const auto kind = static_cast<PlanEventKind>(m_kindList->currentData().toInt());
    const bool prepayment = kind == PlanEventKind::LumpSum || kind == PlanEventKind::ExtraEachPayment;
    const bool change = kind == PlanEventKind::PaymentChange;
    const bool extra = kind == PlanEventKind::ExtraEachPayment;
    m_untilCheck->setEnabled(extra);
    m_untilField->setEnabled(extra && m_untilCheck->isChecked());
    m_amountField->setEnabled(prepayment || (change && !m_byPercentCheck->isChecked()));
    m_byPercentCheck->setEnabled(change);
    m_percentField->setEnabled(change && m_byPercentCheck->isChecked());
    m_rateField->setEnabled(kind == PlanEventKind::Renewal);
    m_keepPaymentCheck->setEnabled(kind == PlanEventKind::Renewal);
    m_shortenOption->setEnabled(prepayment);
    m_lowerOption->setEnabled(prepayment);
    m_amountCaption->setText(change ? QStringLiteral(" New payment amount.") : QStringLiteral(" Amount."));
}

// A fresh PlanEvent is built, so values the chosen kind does not use take the struct's defaults,
// not the event's old values. For example, a renewal's until date is dropped when the kind becomes
// Lump sum.
bool PlanEventDialog::readForm()
{
    PlanEvent event;
    event.kind = static_cast<PlanEventKind>(m_kindList->currentData().toInt());
    event.date = ToCivilDate(m_dateField->date());
    // A text that ReadShownNumber or Currency::fromDouble rejects with ArithmeticError counts as
    // unreadable.
    const auto read = [this](const QLineEdit* field, Currency& into) {
        try {
            into = Currency::fromDouble(ReadShownNumber(field->text().toStdString(), m_symbol));
            return true;
        } catch (const ArithmeticError&) {
            return false;
        }
    };
    bool readable = true;
    switch (event.kind) {
    case PlanEventKind::LumpSum:
    case PlanEventKind::ExtraEachPayment:
        readable = read(m_amountField, event.amount);
        event.effect = m_lowerOption->isChecked() ? PrepaymentEffect::LowerPayment : PrepaymentEffect::ShortenTerm;
        if (event.kind == PlanEventKind::ExtraEachPayment && m_untilCheck->isChecked())
            event.until = ToCivilDate(m_untilField->date());
        break;
    case PlanEventKind::PaymentChange:
        event.byPercent = m_byPercentCheck->isChecked();
        readable = event.byPercent ? read(m_percentField, event.percent) : read(m_amountField, event.amount);
        break;
    case PlanEventKind::Renewal:
        readable = read(m_rateField, event.rate);
        event.keepPayment = m_keepPaymentCheck->isChecked();
        break;
    }
    // On failure m_event keeps its earlier value and the dialog stays open.
    if (!readable) {
        m_messages.show(QStringLiteral("Wrong entry, try again"), QStringLiteral("Help"), MessageButtons::Ok);
        return false;
    }
    m_event = event;
    return true;
}

void PlanEventDialog::onOkClicked()
{
    // Focus moves to OK before the read so it leaves the field being edited first.
    m_okButton->setFocus(Qt::ShortcutFocusReason);
    if (readForm())
        accept();
}

// For example, with Lump sum chosen and Enter pressed in the date field, the disabled until check
// and until field are skipped and the amount field gets focus. A control not in the list, or the
// last enabled one, sends focus to OK.
void PlanEventDialog::moveFocusOnEnter(QObject* from)
{
    // The next control that is in use for this kind of event, then OK.
    const QWidget* order[] = {m_kindList,         m_dateField,      m_untilCheck,   m_untilField,
                              m_amountField,      m_byPercentCheck, m_percentField, m_rateField,
                              m_keepPaymentCheck, m_shortenOption,  m_lowerOption};
    bool passed = false;
    for (const QWidget* control : order) {
        if (passed && control->isEnabled()) {
            // The list holds const pointers, so const is dropped to set the focus.
            const_cast<QWidget*>(control)->setFocus(Qt::TabFocusReason);
            return;
        }
        if (control == from)
            passed = true;
    }
    m_okButton->setFocus(Qt::TabFocusReason);
}

// Order matters: the field's own edit keys come first, then Enter (code 13) from any control, then
// character filtering in the amount fields only. A key is consumed when FilterDecimalKey returns
// 0; a negative code, meaning no character, goes to the default handling.
bool PlanEventDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    FilteredLineEdit* input = watched == m_amountField    ? m_amountField
                              : watched == m_percentField ? m_percentField
                              : watched == m_rateField    ? m_rateField
                                                          : nullptr;
    if (input != nullptr && input->handleEditKey(key))
        return true;
    const int code = TypedCharacterCode(key);
    if (code == 13) {
        moveFocusOnEnter(watched);
        return true;
    }
    if (input != nullptr && code >= 0)
        return FilterDecimalKey(code, m_messages) == 0;
    return QDialog::eventFilter(watched, event);
}
