#pragma once

// The Mortgage Comparisons screen: up to twelve variants of a loan side by side in Grid1, the
// additional payments each variant applied in Grid2, the loan entry fields on the left and a bar
// of commands along the bottom. Its running state between Calculates is a ComparisonState; the
// calculation itself is the core's CalculateComparisonRow, this screen only places its texts.

#include "core/comparison.h"

#include <QString>
#include <QWidget>

class EntryFields;
class Grid;
class QCloseEvent;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
struct Services;

// The help panel's text: 23 lines joined by CR LF, no line break after the last.
QString ComparisonsHelpText();

class ComparisonsScreen : public QWidget
{
    Q_OBJECT
public:
    explicit ComparisonsScreen(Services& services, QWidget* parent = nullptr);
    ~ComparisonsScreen() override;

    // Every edit, list choice, Entry Form and closing the help panel end here: ResultCount
    // becomes 0, computed rows stay.
    void ClearResults();
    void SetUpComparisonGrid();
    void SetUpAppliedGrid();
    void ClearComparisonGrid();

    // The commands, as their buttons run them.
    void CalculateComparison();
    void ToggleHelp();
    void ShowGraph();
    void OpenEntryForm();
    void PrintReport();
    void ExitToMenu();

    const ComparisonState& comparisonState() const { return m_comparison; }
    EntryFields& entryFields() const { return *m_entry; }

    QLabel* Label10 = nullptr;
    QLabel* InDays = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* PeriodicR = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* AddPrePay1 = nullptr;
    Grid* Grid1 = nullptr;
    QPlainTextEdit* HlpTxtBox = nullptr;
    QLabel* Label8 = nullptr;
    Grid* Grid2 = nullptr;
    QFrame* Label7 = nullptr;
    QPushButton* Exitbut1 = nullptr;
    QPushButton* Prt1 = nullptr;
    QPushButton* Graphs1 = nullptr;
    QPushButton* Help1 = nullptr;
    QPushButton* Calc1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void loadScreen();
    void showRow(const ComparisonRow& row);
    void setHelpPanelOpen(bool open);
    void leaveScreen();

    Services& m_services;
    ComparisonState m_comparison;
    EntryFields* m_entry = nullptr;
};
