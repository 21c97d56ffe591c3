#include "screens/additional_payments_dialog.h"

#include "core/format.h"
#include "core/shared_state.h"
#include "platform/grid.h"
#include "platform/message_boxes.h"
#include "platform/twips.h"
#include "screens/entry_fields.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

QLineEdit* MakeField(QWidget* parent, const char* name, const char* accessibleName, Qt::Alignment alignment,
                     int maxLength, const TwipsPlace& place)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setAccessibleName(QString::fromLatin1(accessibleName));
    field->setAlignment(alignment);
    field->setMaxLength(maxLength);
    field->setContextMenuPolicy(Qt::NoContextMenu);
    MakeYellow(field);
    PlaceControl(field, place);
    return field;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, const char* accessibleName,
                        const TwipsPlace& place)
{
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(QString::fromLatin1(accessibleName));
    button->setFont(SansFont(9.75, true));
    // No default button: Enter in the fields does only what the fields do with it.
    button->setAutoDefault(false);
    button->setDefault(false);
    PlaceControl(button, place);
    return button;
}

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
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    move(TwipsRect(3825, 600, 2085, 5580).topLeft());
    SetBackground(this, Colours::Grey);
    setFont(SansFont(8.25, true));

    InYear = MakeField(this, "InYear", "Year Number", Qt::AlignCenter, 2, {0, 0, 780, 330});
    InPayment = MakeField(this, "InPayment", "Amount of Payment", Qt::AlignRight | Qt::AlignVCenter, 8,
                          {765, 0, 1050, 330});
    InYear->installEventFilter(this);
    InPayment->installEventFilter(this);

    Grid2 = new Grid(this);
    Grid2->setObjectName(QStringLiteral("Grid2"));
    Grid2->setAccessibleName(QStringLiteral("Additional payments by year"));
    MakeWhiteCells(Grid2);
    PlaceControl(Grid2, {0, 300, 2085, 4815});
    Grid2->lower();

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAccessibleName(QStringLiteral("Commands"));
    Label1->setFrameStyle(QFrame::Box | QFrame::Plain);
    PlaceControl(Label1, {0, 5160, 2085, 420});
    UsePrePay = MakeButton(this, "UsePrePay", "&OK", "OK", {90, 5220, 915, 300});
    DoNotUse = MakeButton(this, "DoNotUse", "&Cancel", "Cancel", {1080, 5220, 915, 300});

    QWidget::setTabOrder(InYear, InPayment);
    QWidget::setTabOrder(InPayment, Grid2);
    QWidget::setTabOrder(Grid2, UsePrePay);
    QWidget::setTabOrder(UsePrePay, DoNotUse);
    connect(UsePrePay, &QPushButton::clicked, this, &AdditionalPaymentsDialog::UsePrePay_Click);
    connect(DoNotUse, &QPushButton::clicked, this, &AdditionalPaymentsDialog::DoNotUse_Click);

    // Load: the years of the loan's term, at most the 45 slots there are.
    const double term = m_state.LoanInputs[3].toDouble();
    m_years = term >= MaxYears ? MaxYears : std::max(0, ToInteger(term));
    m_state.AdditionalPaymentYears = m_years;
    m_state.TableRowCount = m_years + 1;
    SetUpPaymentsGrid();
    for (int y = 1; y <= m_years; ++y) {
        // Slot y always belongs to year y.
        m_state.AdditionalPayments(1, y) = Currency::fromWhole(y);
        Grid2->setText(y, 0, QString::fromStdString(FormatMask(m_state.AdditionalPayments(1, y), "###")));
        Grid2->setText(y, 1, QString::fromStdString(FormatMask(m_state.AdditionalPayments(2, y), "###,###.00")));
    }
    InYear->setFocus(Qt::OtherFocusReason);
}

void AdditionalPaymentsDialog::SetUpPaymentsGrid()
{
    Grid2->setCols(2);
    Grid2->setRows(std::max(m_state.TableRowCount, 20));
    Grid2->setHeadingRowHeightTwips(480);
    Grid2->setColumnWidthTwips(0, ScreenGridDefaultColumnTwips + 200);
    Grid2->setColumnWidthTwips(1, ScreenGridDefaultColumnTwips + 460);
    Grid2->setColumnAlignment(0, Qt::AlignHCenter);
    Grid2->setColumnAlignment(1, Qt::AlignRight);
    Grid2->setHeadingAlignment(0, Qt::AlignHCenter);
    Grid2->setHeadingAlignment(1, Qt::AlignHCenter);
    Grid2->setText(0, 0, QStringLiteral("Year Number"));
    Grid2->setText(0, 1, QStringLiteral("Amount of Payment"));
}

bool AdditionalPaymentsDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == InYear || watched == InPayment)) {
        const int code = TypedCharacterCode(static_cast<QKeyEvent*>(event));
        if (code < 0)
            return false;
        if (code == 13) {
            if (watched == InYear)
                acceptYear();
            else
                storeAmount();
            return true;
        }
        const int passed =
            watched == InYear ? FilterWholeNumberKey(code, m_messages) : FilterDecimalKey(code, m_messages);
        return passed == 0;
    }
    return QDialog::eventFilter(watched, event);
}

void AdditionalPaymentsDialog::acceptYear()
{
    const int year = YearIn(InYear);
    if (year > m_years) {
        m_messages.show(QStringLiteral(" Year number does not exist."), QStringLiteral("Help"), MessageButtons::Ok);
        InYear->setFocus(Qt::OtherFocusReason);
        return;
    }
    AcceptedYear = year;
    InPayment->setFocus(Qt::TabFocusReason);
}

void AdditionalPaymentsDialog::storeAmount()
{
    const int year = YearIn(InYear);
    if (year == 0) {
        m_messages.show(QStringLiteral(" Must have year number first."), QStringLiteral("Help"), MessageButtons::Ok);
        InPayment->clear();
        InYear->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The amount goes to the year shown in the year field, checked as Enter there checks it, so
    // it never lands outside the years offered.
    if (year > m_years) {
        m_messages.show(QStringLiteral(" Year number does not exist."), QStringLiteral("Help"), MessageButtons::Ok);
        InYear->setFocus(Qt::OtherFocusReason);
        return;
    }
    AcceptedYear = year;
    const Currency amount = Currency::fromDouble(ReadLeadingNumber(InPayment->text().toStdString()));
    Grid2->setText(year, 1, QString::fromStdString(FormatMask(amount, "##,,###.00")));
    m_state.AdditionalPayments(2, year) = amount;
    InYear->clear();
    InPayment->clear();
    InYear->setFocus(Qt::OtherFocusReason);
}

void AdditionalPaymentsDialog::UsePrePay_Click()
{
    UsePrePay->setFocus(Qt::ShortcutFocusReason);
    if (!InPayment->text().isEmpty()) {
        m_messages.show(QStringLiteral(" Amount has not been moved to cell."), QStringLiteral("Norvane"),
                        MessageButtons::Ok);
        InPayment->setFocus(Qt::OtherFocusReason);
        return;
    }
    int count = 0;
    for (int y = 1; y <= MaxYears; ++y)
        if (m_state.AdditionalPayments(2, y) > Currency())
            ++count;
    m_state.AdditionalPaymentCount = count;
    QDialog::accept();
}

void AdditionalPaymentsDialog::DoNotUse_Click()
{
    DoNotUse->setFocus(Qt::ShortcutFocusReason);
    for (int y = 1; y <= MaxYears; ++y)
        m_state.AdditionalPayments(2, y) = Currency();
    m_state.AdditionalPaymentCount = 0;
    QDialog::reject();
}

void AdditionalPaymentsDialog::reject()
{
    DoNotUse_Click();
}

void AdditionalPaymentsDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
