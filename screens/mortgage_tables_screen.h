#pragma once

// The Mortgage Tables screen: one loan in, its amortization table out. The entry fields on the
// left, seven result boxes across the top, the schedule grid on the right and the command bar
// along the bottom. Calculate fills the result boxes and the grid from ComputeSchedule.

#include "core/choices.h"
#include "platform/services.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class EntryFields;
class Grid;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class ValueBox;
struct TableCalculation;
struct WorkBackwardsAnswer;

// The help panel's text: 21 lines joined by CR LF.
QString MortgageTablesHelpText();

class MortgageTablesScreen : public QWidget
{
    Q_OBJECT
public:
    explicit MortgageTablesScreen(Services& services, QWidget* parent = nullptr);

    // The calculation the grid shows, which the report, the CSV and the chart take; null while
    // the grid is empty.
    const TableCalculation* shownCalculation() const { return m_calculation.get(); }
    TableView view() const { return m_view; }

    // The loan entry fields, for what they know beyond their widgets (an entry too large to store).
    const EntryFields& entryFields() const { return *m_entry; }
    EntryFields& entryFields() { return *m_entry; }

signals:
    // The screen was left ("E&xit to Menu" or a close request) and is going away: the menu comes back.
    void leftScreen();
    // Show Graph had results to draw: the screen has hidden itself and set the chart source; the
    // Charts screen opens for it and shows it again when that is left.
    void chartsRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onAllPaymentsClicked();
    void onAnnualTotalsClicked();
    void onAdditionalPaymentsClicked();
    void onHelpClicked();
    void onChartsClicked();
    void onExitClicked();
    void onCalculateClicked();
    void onPrintClicked();
    // Opens the Work Backwards dialog on the current entries; what it hands back goes into them.
    void onWorkBackwardsClicked();
    void onWorkBackwardsAnswer(const WorkBackwardsAnswer& answer);

    // Empties the results: the seven value boxes, and unless the help panel is open, the grid,
    // closing the panel when its button reads "Close &Help".
    void clearResults();
    void setUpTableGrid();
    void calculate();
    void showTable(std::shared_ptr<const TableCalculation> calculation);
    void emptyValueBoxes();
    void leaveScreen();

    Services m_services;
    EntryFields* m_entry = nullptr;
    // The calculation the grid shows; none while the grid is empty.
    std::shared_ptr<const TableCalculation> m_calculation;
    TableView m_view = TableView::AnnualTotals;
    // True while the help panel is open.
    bool m_helpShown = false;
    // Storage the grid's texts are passed in and handed back through, reused by every fill.
    std::vector<std::string> m_gridTexts;
    bool m_left = false;

    // Result boxes and their captions.
    QLabel* m_daysCaption = nullptr;
    ValueBox* m_daysValue = nullptr;
    QLabel* m_periodicRateCaption = nullptr;
    ValueBox* m_periodicRateValue = nullptr;
    QLabel* m_paymentsPerYearCaption = nullptr;
    ValueBox* m_paymentsPerYearValue = nullptr;
    QLabel* m_yearsToFinalPaymentCaption = nullptr;
    ValueBox* m_yearsToFinalPaymentValue = nullptr;
    QLabel* m_paymentCaption = nullptr;
    ValueBox* m_paymentValue = nullptr;
    QLabel* m_totalPaidCaption = nullptr;
    ValueBox* m_totalPaidValue = nullptr;
    QLabel* m_interestSavingsCaption = nullptr;
    ValueBox* m_interestSavingsValue = nullptr;

    QLabel* m_showPaymentsCaption = nullptr;
    QRadioButton* m_allPaymentsOption = nullptr;
    QRadioButton* m_annualTotalsOption = nullptr;
    QLabel* m_additionalPaymentsCaption = nullptr;
    QPushButton* m_additionalPaymentsButton = nullptr;

    Grid* m_scheduleGrid = nullptr;
    QPlainTextEdit* m_helpPanel = nullptr;

    QLabel* m_commandBar = nullptr;
    QPushButton* m_exitButton = nullptr;
    QPushButton* m_printButton = nullptr;
    QPushButton* m_chartsButton = nullptr;
    QPushButton* m_helpButton = nullptr;
    QPushButton* m_calculateButton = nullptr;
    QLabel* m_workBackwardsBar = nullptr;
    QPushButton* m_workBackwardsButton = nullptr;
};
