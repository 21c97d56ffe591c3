#pragma once

// The Mortgage Planner screen: one loan with a first payment date and a list of dated events in,
// a dated plan out. The loan entries in the left-hand column; the events list with Add, Edit and
// Remove across the top; the results and the stress test side by side under it; the notes and
// the dated schedule grid below them; the command bar along the bottom. Calculate runs
// ComputePlan and keeps its result, which the grids, the printout, the CSV and the chart read.

#include "core/plan.h"
#include "core/plan_report.h"
#include "platform/filtered_line_edit.h"
#include "screens/calculation_screen.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>
#include <string>
#include <vector>

class Grid;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
struct LoanConvention;
struct WorkBackwardsAnswer;

// The dates the first payment date field holds.
inline const QDate PlannerFirstDate{1900, 1, 1};
inline const QDate PlannerLastDate{9999, 12, 31};

// The help panel's text, lines joined by CR LF.
QString MortgagePlannerHelpText();

// Fills a list with the texts of one of the core's tables, in the table's order, each item
// carrying its row number as item data; `chosen` is marked (row 0 when out of range).
void FillListFromTable(QComboBox* list, const std::vector<QString>& texts, int chosen);

class MortgagePlannerScreen : public CalculationScreen
{
    Q_OBJECT
public:
    explicit MortgagePlannerScreen(Services& services, QWidget* parent = nullptr);

    // The plan the entries and the events describe now (the fields read as they are shown);
    // nothing when a typed amount is too large to be stored.
    std::optional<PlanRequest> currentRequest() const;
    // The events in the list, in their order.
    const std::vector<PlanEvent>& events() const { return m_events; }
    // The last calculated plan and its result; nothing while the results are empty.
    const std::optional<PlanResult>& shownResult() const { return m_result; }
    const PlanRequest& shownRequest() const { return m_shownRequest; }
    // Puts a plan's loan into the entries and its events into the list, as if typed and chosen,
    // then calculates (an opened file). Amounts with more than two decimals are shown with four,
    // so the plan calculated is the one given. The first payment must be a date the field holds.
    void showPlan(const PlanRequest& plan);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Field {
        Principal,
        Rate,
        Years
    };

    void onCalculateClicked() override;
    void onPrintClicked() override;
    void onChartsClicked() override;
    void onAddEventClicked();
    void onEditEventClicked();
    void onRemoveEventClicked();
    void onViewChosen();
    // Opens the Work Backwards dialog on the loan entries; what it hands back goes into them.
    void onWorkBackwardsClicked();
    void onWorkBackwardsAnswer(const WorkBackwardsAnswer& answer);
    void onWorkBackwardsConvention(const LoanConvention& convention);

    // Runs the event form for `event`; true with the form's event in `event` when accepted.
    bool runEventForm(PlanEvent& event, const QString& title, QPushButton* from);
    void showEvents();
    void selectEvent(int index);

    void calculate();
    void showResult();
    void fillSchedule();
    void clearResults() override;
    void leaveScreen() override;

    // The entries' typing rules: a key filter, the first key of a new entry replacing the shown
    // text, Enter moving on, the shown form again when a field is left.
    bool fieldKey(Field field, QKeyEvent* event);
    static TypedCharacters characterKind(Field field);
    // The typing rule of a new entry, for typed keys and entered text alike: the results are
    // cleared and, for new characters, the first change of a new entry empties the field.
    void beforeFieldChange(Field field, bool replacesText);
    void moveFocusOnEnter(QObject* from);
    void normaliseField(Field field);
    QLineEdit* fieldEdit(Field field) const;
    PlanView shownView() const;

    std::vector<PlanEvent> m_events;
    PlanRequest m_shownRequest;
    std::optional<PlanResult> m_result;
    std::array<bool, 3> m_freshEntry{};
    std::array<FilteredLineEdit*, 3> m_inputs{};
    std::vector<std::string> m_gridTexts;
    // A rate carried back from Work Backwards has four decimals and is shown with them until the
    // rate is typed again; a typed rate is read to two decimals as shown.
    bool m_fourDecimalRate = false;
    // The same for a principal with more than two decimals, from an opened file.
    bool m_fourDecimalPrincipal = false;

    QLineEdit* m_principalField = nullptr;
    QLineEdit* m_rateField = nullptr;
    QLineEdit* m_yearsField = nullptr;
    QComboBox* m_monthsList = nullptr;
    QComboBox* m_compoundingList = nullptr;
    QComboBox* m_frequencyList = nullptr;
    QComboBox* m_daysList = nullptr;
    QDateEdit* m_firstPaymentField = nullptr;
    QRadioButton* m_allPaymentsOption = nullptr;
    QRadioButton* m_calendarYearsOption = nullptr;

    QTableWidget* m_eventsTable = nullptr;
    QPushButton* m_addEventButton = nullptr;
    QPushButton* m_editEventButton = nullptr;
    QPushButton* m_removeEventButton = nullptr;
    QPushButton* m_workBackwardsButton = nullptr;

    Grid* m_resultsGrid = nullptr;
    Grid* m_stressGrid = nullptr;
    QPlainTextEdit* m_notesBox = nullptr;
    Grid* m_scheduleGrid = nullptr;
};
