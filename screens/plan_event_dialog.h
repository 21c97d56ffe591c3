#pragma once

// The event chooser of the Mortgage Planner: one dated event (lump sum, extra with every payment,
// payment change, renewal) added or edited in a small modal form. The form hands back a typed
// PlanEvent; whether the event fits the plan is the plan's own decision at Calculate.

#include "core/plan.h"

#include <QDate>
#include <QDialog>

#include <string>

class FilteredLineEdit;
class MessageBoxes;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

QDate ToQDate(const CivilDate& date);
CivilDate ToCivilDate(const QDate& date);

class PlanEventDialog : public QDialog
{
    Q_OBJECT
public:
    // `event` fills the form; `title` is "Add Event" or "Edit Event".
    PlanEventDialog(const PlanEvent& event, const QString& title, std::string currencySymbol, MessageBoxes& messages,
                    QWidget* parent = nullptr);

    // The event as the form shows it; meaningful after the form was accepted.
    const PlanEvent& event() const { return m_event; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onKindChosen();
    void onOkClicked();
    // Reads the form into m_event; false (after saying so) when an amount cannot be stored.
    bool readForm();
    void moveFocusOnEnter(QObject* from);

    PlanEvent m_event;
    std::string m_symbol;
    MessageBoxes& m_messages;

    QLabel* m_kindCaption = nullptr;
    QComboBox* m_kindList = nullptr;
    QLabel* m_dateCaption = nullptr;
    QDateEdit* m_dateField = nullptr;
    QCheckBox* m_untilCheck = nullptr;
    QDateEdit* m_untilField = nullptr;
    QLabel* m_amountCaption = nullptr;
    FilteredLineEdit* m_amountField = nullptr;
    QCheckBox* m_byPercentCheck = nullptr;
    FilteredLineEdit* m_percentField = nullptr;
    QLabel* m_rateCaption = nullptr;
    FilteredLineEdit* m_rateField = nullptr;
    QCheckBox* m_keepPaymentCheck = nullptr;
    QRadioButton* m_shortenOption = nullptr;
    QRadioButton* m_lowerOption = nullptr;
    QLabel* m_commandBar = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
