#pragma once

// The Mortgage Tables screen: one loan in, its amortization table out. The entry fields on the
// left, seven result boxes across the top, the schedule grid on the right and the command bar
// along the bottom. Calculate fills the result boxes and the grid from ComputeSchedule.

#include "core/choices.h"
#include "screens/calculation_screen.h"

#include <QString>

#include <memory>
#include <string>
#include <vector>

class EntryFields;
class Grid;
class QLabel;
class QPushButton;
class QRadioButton;
class ValueBox;
struct TableCalculation;
struct WorkBackwardsAnswer;

// The help panel's text: 21 lines joined by CR LF.
QString MortgageTablesHelpText();

class MortgageTablesScreen : public CalculationScreen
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

private:
    void onAllPaymentsClicked();
    void onAnnualTotalsClicked();
    void onChartsClicked() override;
    void onCalculateClicked() override;
    void onPrintClicked() override;
    // Opens the Work Backwards dialog on the current entries; what it hands back goes into them.
    void onWorkBackwardsClicked();
    void onWorkBackwardsAnswer(const WorkBackwardsAnswer& answer);

    // Empties the results: the seven value boxes, and unless the help panel is open, the grid.
    void clearResults() override;
    // "Close &Help" empties the results and the next field left is not read again.
    void helpPanelClosed() override;
    void setUpTableGrid();
    void calculate();
    void showTable(std::shared_ptr<const TableCalculation> calculation);
    void emptyValueBoxes();
    void leaveScreen() override;

    EntryFields* m_entry = nullptr;
    // The calculation the grid shows; none while the grid is empty.
    std::shared_ptr<const TableCalculation> m_calculation;
    TableView m_view = TableView::AnnualTotals;
    // Storage the grid's texts are passed in and handed back through, reused by every fill.
    std::vector<std::string> m_gridTexts;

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
    QPushButton* m_additionalPaymentsButton = nullptr;

    Grid* m_scheduleGrid = nullptr;

    QLabel* m_workBackwardsBar = nullptr;
    QPushButton* m_workBackwardsButton = nullptr;
};
