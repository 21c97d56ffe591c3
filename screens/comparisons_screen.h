#pragma once

// The Mortgage Comparisons screen: up to twelve variants of a loan side by side in the comparison
// grid, the additional payments each variant applied in the grid below it, the loan entry fields
// on the left and a bar of commands along the bottom. Its running state between Calculates is a ComparisonState; the
// calculation itself is the core's CalculateComparisonRow, this screen only places its texts.

#include "core/comparison.h"
#include "screens/calculation_screen.h"

#include <QString>

class EntryFields;
class Grid;
class QLabel;
class ValueBox;
class QPushButton;

// The help panel's text: 23 lines joined by CR LF, no line break after the last.
QString ComparisonsHelpText();

class ComparisonsScreen : public CalculationScreen
{
    Q_OBJECT
public:
    explicit ComparisonsScreen(Services& services, QWidget* parent = nullptr);
    ~ComparisonsScreen() override;

    // The rows compared so far and what the report and the charts take from them.
    const ComparisonState& comparisonState() const { return m_comparison; }

    // The loan entry fields, for what they know beyond their widgets (input changed since read).
    const EntryFields& entryFields() const { return *m_entry; }

    // Forgets every compared row and empties both grids, as when the screen opens (before the
    // rows of a scenario file are calculated).
    void startNewComparison();

private:
    void buildControls();
    void loadScreen();

    // The commands, as their buttons run them.
    void onCalculateClicked() override;
    void onChartsClicked() override;
    void onPrintClicked() override;

    // Every edit, list choice, Entry Form and closing the help panel end here: ResultCount
    // becomes 0, computed rows stay.
    void clearResults() override;
    // "Close &Help" empties the results and the next field left is not read again.
    void helpPanelClosed() override;
    void setUpComparisonGrid();
    void setUpAppliedPaymentsGrid();
    void clearComparisonGrid();
    void showRow(const ComparisonRow& row);
    void leaveScreen() override;

    ComparisonState m_comparison;
    EntryFields* m_entry = nullptr;

    QLabel* m_daysCaption = nullptr;
    ValueBox* m_daysValue = nullptr;
    QLabel* m_periodicRateCaption = nullptr;
    ValueBox* m_periodicRateValue = nullptr;
    QPushButton* m_additionalPaymentsButton = nullptr;
    Grid* m_comparisonGrid = nullptr;
    QLabel* m_appliedPaymentsCaption = nullptr;
    Grid* m_appliedPaymentsGrid = nullptr;
};
