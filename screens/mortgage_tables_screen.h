#pragma once

// The Mortgage Tables screen: one loan in, its amortization table out. The entry fields on the
// left, seven result boxes across the top, the table grid Grid4 on the right and the command
// bar along the bottom. Calculate fills the result boxes and the grid from ComputeSchedule.

#include "platform/services.h"
#include "reports/reports.h"

#include <QString>
#include <QWidget>

class EntryFields;
class Grid;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
struct ScheduleResult;

// The help panel's text: 21 lines joined by CR LF.
QString MortgageTablesHelpText();

class MortgageTablesScreen : public QWidget
{
    Q_OBJECT
public:
    explicit MortgageTablesScreen(Services& services, QWidget* parent = nullptr);

    // Empties the results: the seven value boxes, and unless the help panel is open, the grid,
    // closing the panel when its button reads "Close &Help".
    void ClearResults();
    void SetUpTableGrid();

    // What the last successful Calculate showed, as the table report prints it.
    const TableReportFields& reportFields() const { return m_reportFields; }

    EntryFields* entryFields() const { return m_entry; }

    // Result boxes and their captions.
    QLabel* Label15 = nullptr;
    QLabel* InDays = nullptr;
    QLabel* Label14 = nullptr;
    QLabel* PeriodicR = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* NumPmtsYear = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* EndMortYear = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* InMonthPI = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* AllPayments = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* TotSavd = nullptr;

    QLabel* Label12 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QLabel* Label13 = nullptr;
    QPushButton* AddPrePay = nullptr;

    Grid* Grid4 = nullptr;
    QPlainTextEdit* TxtBox = nullptr;

    QLabel* Label7 = nullptr;
    QPushButton* ExitButt = nullptr;
    QPushButton* Ptr3 = nullptr;
    QPushButton* Graphs = nullptr;
    QPushButton* Help4 = nullptr;
    QPushButton* Calc4 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Option1_Click();
    void Option2_Click();
    void AddPrePay_Click();
    void Help4_Click();
    void Graphs_Click();
    void ExitButt_Click();
    void Calc4_Click();
    void Ptr3_Click();

    void calculate();
    void showTable(const ScheduleResult& result);
    void emptyValueBoxes();
    void leaveScreen();

    Services m_services;
    EntryFields* m_entry = nullptr;
    TableReportFields m_reportFields;
    bool m_left = false;
};
