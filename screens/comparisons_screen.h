#pragma once

// The Mortgage Comparisons screen: up to twelve variants of a loan side by side in the comparison
// grid, the additional payments each variant applied in the grid below it, the loan entry fields
// on the left and a bar of commands along the bottom. Its running state between Calculates is a ComparisonState; the
// calculation itself is the core's CalculateComparisonRow, this screen only places its texts.

#include "core/comparison.h"

#include <QString>
#include <QWidget>

class EntryFields;
class Grid;
class QCloseEvent;
class QFrame;
class QLabel;
class ValueBox;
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

    // The rows compared so far and what the report and the charts take from them.
    const ComparisonState& comparisonState() const { return m_comparison; }

    // The loan entry fields, for what they know beyond their widgets (input changed since read).
    const EntryFields& entryFields() const { return *m_entry; }

    // Forgets every compared row and empties both grids, as when the screen opens (before the
    // rows of a scenario file are calculated).
    void startNewComparison();

signals:
    // The screen was left ("E&xit to Menu" or a close request) and is going away: the menu comes back.
    void leftScreen();
    // Show Graph had results to draw: the screen has hidden itself and set the chart source; the
    // Charts screen opens for it and shows it again when that is left.
    void chartsRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void loadScreen();

    // The commands, as their buttons run them.
    void onCalculateClicked();
    void onHelpClicked();
    void onChartsClicked();
    void onAdditionalPaymentsClicked();
    void onPrintClicked();
    void onExitClicked();

    // Every edit, list choice, Entry Form and closing the help panel end here: ResultCount
    // becomes 0, computed rows stay.
    void clearResults();
    void setUpComparisonGrid();
    void setUpAppliedPaymentsGrid();
    void clearComparisonGrid();
    void showRow(const ComparisonRow& row);
    void setHelpPanelOpen(bool open);
    void leaveScreen();

    Services& m_services;
    ComparisonState m_comparison;
    // True while the help panel is open.
    bool m_helpShown = false;
    EntryFields* m_entry = nullptr;

    QLabel* m_daysCaption = nullptr;
    ValueBox* m_daysValue = nullptr;
    QLabel* m_periodicRateCaption = nullptr;
    ValueBox* m_periodicRateValue = nullptr;
    QLabel* m_additionalPaymentsCaption = nullptr;
    QPushButton* m_additionalPaymentsButton = nullptr;
    Grid* m_comparisonGrid = nullptr;
    QPlainTextEdit* m_helpPanel = nullptr;
    QLabel* m_appliedPaymentsCaption = nullptr;
    Grid* m_appliedPaymentsGrid = nullptr;
    QFrame* m_commandBar = nullptr;
    QPushButton* m_exitButton = nullptr;
    QPushButton* m_printButton = nullptr;
    QPushButton* m_chartsButton = nullptr;
    QPushButton* m_helpButton = nullptr;
    QPushButton* m_calculateButton = nullptr;
};
