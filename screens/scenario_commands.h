#pragma once

// "Sa&ve..." and "&Open..." (Ctrl+S, Ctrl+O) of the Mortgage Tables, Mortgage Comparisons and
// Mortgage Planner screens, and the saving and opening of scenario files (core/scenario.h) behind
// them: on Mortgage Tables and Mortgage Comparisons in a bar of their own below the screen's command
// bar, on the Mortgage Planner in its left-hand column under Work Backwards. Open fills the screen's
// entries (and the Entry Form's payments, or the planner's events) and runs the screen's own
// Calculate, row by row for a comparison, with the file's rate factor; the Personalize setting is
// left as it is and the user is told when the two differ (the planner has a days list of its own,
// which takes the file's). Save writes the entries through QSaveFile. The title bar names the file
// once saved or opened. A file that cannot be read changes nothing on the screen.

#include "core/scenario.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QWidget;
class EntryFields;
struct Services;

enum class ScenarioScreen {
    MortgageTables,
    MortgageComparisons,
    MortgagePlanner
};

class ScenarioCommands : public QObject
{
    Q_OBJECT
public:
    // Adds the bar and its two buttons to `screen` (which grows by the bar's height; the planner
    // keeps its size and takes the two buttons in its left-hand column) and watches the screen's
    // Calculate.
    ScenarioCommands(QWidget* screen, Services& services, ScenarioScreen which);

    // The commands of a screen that has them.
    static ScenarioCommands* of(QWidget* screen);

    // Reads the file and shows it. False, with a message naming the file and the fault and the
    // screen unchanged, when it cannot.
    bool openFile(const QString& path);
    // Shows a scenario read from `path` (of this screen's kind).
    void show(const Scenario& scenario, const QString& path);
    // Saves the screen's loan or comparison; false, with a message giving the reason, when not
    // saved (the old file is then as it was).
    bool saveFile(const QString& path);

    // What Save writes now: the entries, the view and the payments (Mortgage Tables), every
    // compared row (Mortgage Comparisons) or the entries and events (Mortgage Planner), titled with the open file's title or the file's name.
    Scenario scenarioToSave(const QString& path) const;

    // The file last saved or opened; empty when none.
    QString filePath() const { return m_path; }

signals:
    // A comparison file is about to be shown: the comparison screen empties its rows, before the
    // file's rows are calculated.
    void startingNewComparison();

private:
    void onSaveClicked();
    void onOpenClicked();
    // After the screen's Calculate: the rate factor it used, and a comparison's new row.
    void afterCalculate();
    void fillEntries(const ScenarioLoan& loan);
    void calculateWith(const ScenarioLoan& loan);
    ScenarioLoan shownLoan(RateFactor rateFactor) const;
    void setFile(const QString& path, const std::string& title);
    void tell(const QString& text) const;
    QString caption() const;

    QWidget* m_screen = nullptr;
    Services& m_services;
    ScenarioScreen m_which;
    EntryFields* m_entry = nullptr;
    QPushButton* m_calculateButton = nullptr;

    QString m_path;
    std::string m_title;
    // The rate factor of the figures on show (Mortgage Tables).
    std::optional<RateFactor> m_calculatedRateFactor;
    // Each compared row's entries, in row order (Mortgage Comparisons).
    std::vector<ScenarioLoan> m_rows;

    QLabel* m_bar = nullptr;
    QPushButton* m_saveButton = nullptr;
    QPushButton* m_openButton = nullptr;
};

// The main menu's and the command line's way in: reads the file and opens it on the screen of its
// kind made by `openTables` / `openComparisons` / `openPlanner` (each returns the new, shown
// screen). False, with a message naming the file and the fault, when it cannot be read or shown.
bool OpenScenarioOnItsScreen(Services& services, const QString& path, const std::function<QWidget*()>& openTables,
                             const std::function<QWidget*()>& openComparisons,
                             const std::function<QWidget*()>& openPlanner);

// The chooser's filter and starting folder for scenario files.
QString ScenarioFileFilter();
QString ScenarioStartFolder();
