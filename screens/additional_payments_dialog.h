#pragma once

// The Additional Payments screen: one extra principal amount per year of the loan, typed as a
// year number and an amount above a grid of the years. Modal; the amounts go straight into
// AdditionalPayments, OK counts them and Cancel empties them.

#include <QDialog>

class FilteredLineEdit;
class Grid;
class MessageBoxes;
class QLabel;
class QKeyEvent;
class QLineEdit;
class QPushButton;
struct SharedState;

class AdditionalPaymentsDialog : public QDialog
{
    Q_OBJECT
public:
    // The most years the screen offers: the slots of AdditionalPayments.
    static constexpr int MaxYears = 45;

    AdditionalPaymentsDialog(SharedState& state, MessageBoxes& messages, QWidget* parent = nullptr);

    // The year number last accepted with Enter in the year field, or with an amount stored for it.
    int acceptedYear() const { return m_acceptedYear; }

public slots:
    // A close request from the window manager cancels, like "&Cancel".
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Escape does nothing: Cancel empties every amount, so it is given only by its button.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setUpPaymentsGrid();
    void acceptYear();
    void storeAmount();
    void onOkClicked();
    void onCancelClicked();

    SharedState& m_state;
    MessageBoxes& m_messages;
    int m_years = 0; // the years offered
    int m_acceptedYear = 0;

    // Pastes, drops and the editing keys of the two fields go through their key filters.
    FilteredLineEdit* m_yearField = nullptr;
    FilteredLineEdit* m_amountField = nullptr;
    Grid* m_paymentsGrid = nullptr;
    QLabel* m_commandBar = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
