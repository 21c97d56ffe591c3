/*
 * Collects extra payments by year for the loan. The years of the term are listed in a two-column
 * grid; the user types a year and, with Enter, an amount, and each amount goes both to that year's
 * grid row and to state.additionalPayments.byYear(2, year). Keys in the two fields pass through
 * the dialog's eventFilter, which routes Enter to acceptYear or storeAmount and other characters
 * through the whole-number or decimal key filter. OK counts the years with a positive amount into
 * acceptedCount; Cancel and reject clear every amount and set the count to 0.
 */
#include "screens/additional_payments_dialog.h"

#include "core/format.h"
#include "core/shared_state.h"
#include "platform/command_button.h"
#include "platform/filtered_line_edit.h"
#include "platform/grid.h"
#include "platform/message_boxes.h"
#include "platform/modal_guard.h"
#include "platform/twips.h"
#include "screens/form_controls.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

// With the context menu off, cut and paste are reached by keys, which eventFilter hands to
// handleEditKey so a paste is filtered too.
FilteredLineEdit* MakeField(QWidget* parent, MessageBoxes& messages, TypedCharacters kind, const char* name,
                            const char* accessibleName, Qt::Alignment alignment, int maxLength, const TwipsPlace& place)
{
    auto* field = new FilteredLineEdit(messages, FilteredLineEdit::Coverage::EnteredText, parent);
    field->setCharacterRule(TypedCharacterRule(kind));
    field->setObjectName(QString::fromLatin1(name));
    field->setAccessibleName(QString::fromLatin1(accessibleName));
    field->setAlignment(alignment);
    field->setMaxLength(maxLength);
    field->setContextMenuPolicy(Qt::NoContextMenu);
    MakeYellow(field);
    PlaceControl(field, place);
    return field;
}

// The leading number of the field's text cut to int; storeAmount takes 0 as no year entered.
int YearIn(const QLineEdit* field)
{
    return static_cast<int>(ReadLeadingNumber(field->text().toStdString()));
}

} // namespace

AdditionalPaymentsDialog::AdditionalPaymentsDialog(SharedState& state, MessageBoxes& messages, QWidget* parent)
    : QDialog(parent), m_state(state), m_messages(messages)
{
    setObjectName(QStringLiteral("AdditionalPaymentsDialog"));
    ApplyWindowRules(this, QStringLiteral("Additional Payments"), 3825, 600, 2085, 5580);
    // The flags are set again after the window rules, leaving this form a dialog whose frame asks
    // only for a title.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    move(TwipsRect(3825, 600, 2085, 5580).topLeft());
    SetBackground(this, Colours::Grey);
    setFont(SansFont(8.25, true));

    // The year field takes up to 2 whole-number characters and the amount field up to 8 decimal
    // ones; the dialog sees both fields' keys first through eventFilter.
    m_yearField = MakeField(this, m_messages, TypedCharacters::WholeNumber, "yearField", "Year Number", Qt::AlignCenter,
                            2, {0, 0, 780, 330});
    m_amountField = MakeField(this, m_messages, TypedCharacters::Decimal, "amountField", "Amount of Payment",
                              Qt::AlignRight | Qt::AlignVCenter, 8, {765, 0, 1050, 330});
    m_yearField->installEventFilter(this);
    m_amountField->installEventFilter(this);

    m_paymentsGrid = new Grid(this);
    m_paymentsGrid->setObjectName(QStringLiteral("paymentsGrid"));
    m_paymentsGrid->setAccessibleName(QStringLiteral("Additional payments by year"));
    MakeWhiteCells(m_paymentsGrid);
    PlaceControl(m_paymentsGrid, {0, 300, 2085, 4815});
    // The grid starts at 300 twips, inside the 330-twip-tall fields; lowering it keeps the 30-twip
    // overlap under the fields so they stay clickable.
    m_paymentsGrid->lower();

    m_commandBar = new QLabel(this);
    m_commandBar->setObjectName(QStringLiteral("commandBar"));
    m_commandBar->setAccessibleName(QStringLiteral("Commands"));
    m_commandBar->setFrameStyle(QFrame::Box | QFrame::Plain);
    PlaceControl(m_commandBar, {0, 5160, 2085, 420});
    m_okButton = MakeCommandButton(this, "okButton", "&OK", {90, 5220, 915, 300});
    m_cancelButton = MakeCommandButton(this, "cancelButton", "&Cancel", {1080, 5220, 915, 300});

    QWidget::setTabOrder(m_yearField, m_amountField);
    QWidget::setTabOrder(m_amountField, m_paymentsGrid);
    QWidget::setTabOrder(m_paymentsGrid, m_okButton);
    QWidget::setTabOrder(m_okButton, m_cancelButton);
    // A click that lands while a message box asked from this form runs (an access key's delayed
    // click) is dropped: closing the form under the message box's event loop is never wanted.
    ConnectCommand(m_okButton, this, [this] { onOkClicked(); });
    ConnectCommand(m_cancelButton, this, [this] { onCancelClicked(); });

    // On opening: the years of the loan's term, at most the 45 slots there are.
    const double term = m_state.loan.years.toDouble();
    // A term of 30 gives 30 years; a term at or above MaxYears is capped there, and a negative one
    // counts as 0.
    m_years = term >= MaxYears ? MaxYears : std::max(0, ToInteger(term));
    m_state.AdditionalPaymentYears = m_years;
    m_state.TableRowCount = m_years + 1;
    // setUpPaymentsGrid sizes the grid from TableRowCount, so it must come after it: 31 rows for a
    // 30-year term, while a 10-year term still gets the minimum of 20.
    setUpPaymentsGrid();
    for (int y = 1; y <= m_years; ++y) {
        // Slot y always belongs to year y.
        m_state.additionalPayments.byYear(1, y) = Currency::fromWhole(y);
        // Row y shows the year from slot (1, y) and any amount still kept in slot (2, y), so
        // amounts stored earlier and not cancelled reappear.
        m_paymentsGrid->setText(y, 0,
                                QString::fromStdString(FormatMask(m_state.additionalPayments.byYear(1, y), "###")));
        m_paymentsGrid->setText(
            y, 1, QString::fromStdString(FormatMask(m_state.additionalPayments.byYear(2, y), "###,###.00")));
    }
    m_yearField->setFocus(Qt::OtherFocusReason);
}

void AdditionalPaymentsDialog::setUpPaymentsGrid()
{
    m_paymentsGrid->setCols(2);
    m_paymentsGrid->setRows(std::max(m_state.TableRowCount, 20));
    m_paymentsGrid->setHeadingRowHeightTwips(480);
    m_paymentsGrid->setColumnWidthTwips(0, ScreenGridDefaultColumnTwips + 200);
    m_paymentsGrid->setColumnWidthTwips(1, ScreenGridDefaultColumnTwips + 460);
    m_paymentsGrid->setColumnAlignment(0, Qt::AlignHCenter);
    m_paymentsGrid->setColumnAlignment(1, Qt::AlignRight);
    m_paymentsGrid->setHeadingAlignment(0, Qt::AlignHCenter);
    m_paymentsGrid->setHeadingAlignment(1, Qt::AlignHCenter);
    m_paymentsGrid->setText(0, 0, QStringLiteral("Year Number"));
    m_paymentsGrid->setText(0, 1, QStringLiteral("Amount of Payment"));
}

bool AdditionalPaymentsDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == m_yearField || watched == m_amountField)) {
        // Select all, copy, cut, paste, undo and redo; a paste goes through the field's key filter.
        FilteredLineEdit* input = watched == m_yearField ? m_yearField : m_amountField;
        if (input->handleEditKey(static_cast<QKeyEvent*>(event)))
            return true;
        // A negative code is left to the field's own key handling.
        const int code = TypedCharacterCode(static_cast<QKeyEvent*>(event));
        if (code < 0)
            return false;
        // Code 13, a carriage return, checks the year in the year field and stores the amount in
        // the amount field; the key is consumed either way.
        if (code == 13) {
            if (watched == m_yearField)
                acceptYear();
            else
                storeAmount();
            return true;
        }
        const int passed =
            watched == m_yearField ? FilterWholeNumberKey(code, m_messages) : FilterDecimalKey(code, m_messages);
        // A filter result of 0 drops the key; any other value lets the field take it.
        return passed == 0;
    }
    return QDialog::eventFilter(watched, event);
}

void AdditionalPaymentsDialog::acceptYear()
{
    const int year = YearIn(m_yearField);
    // Only the upper bound is checked here: a year of 0 passes and is caught when the amount is
    // stored.
    if (year > m_years) {
        m_messages.show(QStringLiteral(" Year number does not exist."), QStringLiteral("Help"), MessageButtons::Ok);
        m_yearField->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_acceptedYear = year;
    m_amountField->setFocus(Qt::TabFocusReason);
}

void AdditionalPaymentsDialog::storeAmount()
{
    // The year is read again rather than taken from m_acceptedYear, because the year field may
    // have been edited without pressing Enter.
    const int year = YearIn(m_yearField);
    if (year == 0) {
        m_messages.show(QStringLiteral(" Must have year number first."), QStringLiteral("Help"), MessageButtons::Ok);
        m_amountField->clear();
        m_yearField->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The amount goes to the year shown in the year field, checked as Enter there checks it, so
    // it never lands outside the years offered.
    if (year > m_years) {
        m_messages.show(QStringLiteral(" Year number does not exist."), QStringLiteral("Help"), MessageButtons::Ok);
        m_yearField->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_acceptedYear = year;
    const Currency amount = Currency::fromDouble(ReadLeadingNumber(m_amountField->text().toStdString()));
    m_paymentsGrid->setText(year, 1, QString::fromStdString(FormatMask(amount, "##,,###.00")));
    // For year 5 and amount 1500, row 5 of the grid and slot (2, 5) both receive 1500; a later
    // entry for the same year replaces it.
    m_state.additionalPayments.byYear(2, year) = amount;
    m_yearField->clear();
    m_amountField->clear();
    m_yearField->setFocus(Qt::OtherFocusReason);
}

void AdditionalPaymentsDialog::onOkClicked()
{
    // OK takes the focus even when reached by its access key, so the fields lose focus before the
    // check.
    m_okButton->setFocus(Qt::ShortcutFocusReason);
    // An amount typed but not stored with Enter blocks OK, so it is not lost without notice.
    if (!m_amountField->text().isEmpty()) {
        m_messages.show(QStringLiteral(" Amount has not been moved to cell."), QStringLiteral("Norvane"),
                        MessageButtons::Ok);
        m_amountField->setFocus(Qt::OtherFocusReason);
        return;
    }
    int count = 0;
    // Every one of the MaxYears slots is counted, not only the term's years; amounts in years 2
    // and 7 give acceptedCount 2.
    for (int y = 1; y <= MaxYears; ++y)
        if (m_state.additionalPayments.byYear(2, y) > Currency())
            ++count;
    m_state.additionalPayments.acceptedCount = count;
    QDialog::accept();
}

void AdditionalPaymentsDialog::onCancelClicked()
{
    m_cancelButton->setFocus(Qt::ShortcutFocusReason);
    // Every slot's amount is cleared, including those stored before this form opened; the year
    // numbers in slot 1 stay.
    for (int y = 1; y <= MaxYears; ++y)
        m_state.additionalPayments.byYear(2, y) = Currency();
    m_state.additionalPayments.acceptedCount = 0;
    QDialog::reject();
}

// Any path that rejects the form clears the amounts as Cancel does; onCancelClicked calls
// QDialog::reject directly, so this does not recurse.
void AdditionalPaymentsDialog::reject()
{
    onCancelClicked();
}

void AdditionalPaymentsDialog::keyPressEvent(QKeyEvent* event)
{
    // A plain Escape is swallowed before QDialog's handling, which would reject the form; the form
    // is left through OK or Cancel.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
