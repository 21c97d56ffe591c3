#pragma once

// The Work Backwards dialog: solves a loan for the one entry the user does not know (the largest
// principal a budget allows, the payment or the extra with every payment that ends the loan by a
// number of years, the rate or the years a payment implies) and finds the conventions a lender's
// figures were made with. Every answer comes from the core's searches (core/solve.h), which check
// it by calculating forward; the dialog only moves texts between its fields and those searches.
//
// The dialog takes the calculation screen's entries as a plain value and hands what the user
// chose to carry back through its signals; it never reaches into the screen that opened it.

#include "core/solve.h"
#include "core/work_backwards.h"

#include <QDialog>
#include <QMetaType>

#include <array>
#include <optional>
#include <utility>
#include <vector>

class FilteredLineEdit;
class MessageBoxes;
class QButtonGroup;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

Q_DECLARE_METATYPE(WorkBackwardsAnswer)
Q_DECLARE_METATYPE(LoanConvention)

class WorkBackwardsDialog : public QDialog
{
    Q_OBJECT
public:
    // Controls are found by their object names: loanCaption, loanValue; solveGroup,
    // solveForPrincipalOption, solveForPaymentOption, solveForExtraOption, solveForRateOption,
    // solveForYearsOption, givenCaption, givenField, solveButton, answerValue, carryBackValue,
    // useAnswerButton; matchGroup, lenderPaymentCaption, lenderPaymentField, balanceCaption,
    // balanceCountField, balancePaymentsCaption, balanceField, firstInterestCaption,
    // firstInterestField, matchButton, matchList, explanationValue, useSettingsButton; commandBar,
    // closeButton.
    WorkBackwardsDialog(const WorkBackwardsEntries& entries, MessageBoxes& messages, QWidget* parent = nullptr);

    // The last answer and the last match, for whoever drives the dialog.
    const std::optional<SolveResult>& lastAnswer() const { return m_answer; }
    const std::optional<MatchResult>& lastMatch() const { return m_match; }

signals:
    // "Use this": the answer goes into the screen's entries; the dialog then closes.
    void answerChosen(const WorkBackwardsAnswer& answer);
    // "Use these settings": the compounding and frequency rows of the chosen match and the
    // days-in-year row it needs (which only a screen with its own days-in-year list takes); the
    // dialog then closes.
    void conventionChosen(const LoanConvention& convention);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildSolvePart();
    void buildMatchPart();
    SolveFor chosenUnknown() const;
    void onUnknownChosen();
    void onSolveClicked();
    // The search of the chosen unknown with the given figure; Enter in the field runs it too.
    void solve();
    void onUseAnswerClicked();
    void onMatchClicked();
    void match();
    void onUseSettingsClicked();
    void showMatch(const MatchResult& result, const LenderFigures& lender);
    // The match the list's current row shows; nullptr on a heading row or with no match.
    const ConventionMatch* chosenMatch() const;
    void refuse(const QString& text, const QString& title, QLineEdit* field);

    WorkBackwardsEntries m_entries;
    MessageBoxes& m_messages;
    std::optional<SolveResult> m_answer;
    std::optional<WorkBackwardsAnswer> m_carryBack;
    std::optional<MatchResult> m_match;

    // Pastes, drops and the editing keys of each typed field.
    std::vector<FilteredLineEdit*> m_inputs;

    QLabel* m_loanCaption = nullptr;
    QLabel* m_loanValue = nullptr;

    QGroupBox* m_solveGroup = nullptr;
    QButtonGroup* m_unknownButtons = nullptr;
    std::array<QRadioButton*, 5> m_unknownOptions{};
    QLabel* m_givenCaption = nullptr;
    FilteredLineEdit* m_givenField = nullptr;
    QPushButton* m_solveButton = nullptr;
    QLabel* m_answerValue = nullptr;
    QLabel* m_carryBackValue = nullptr;
    QPushButton* m_useAnswerButton = nullptr;

    QGroupBox* m_matchGroup = nullptr;
    QLabel* m_lenderPaymentCaption = nullptr;
    FilteredLineEdit* m_lenderPaymentField = nullptr;
    QLabel* m_balanceCaption = nullptr;
    FilteredLineEdit* m_balanceCountField = nullptr;
    QLabel* m_balancePaymentsCaption = nullptr;
    FilteredLineEdit* m_balanceField = nullptr;
    QLabel* m_firstInterestCaption = nullptr;
    FilteredLineEdit* m_firstInterestField = nullptr;
    QPushButton* m_matchButton = nullptr;
    QListWidget* m_matchList = nullptr;
    QLabel* m_explanationValue = nullptr;
    QPushButton* m_useSettingsButton = nullptr;

    QLabel* m_commandBar = nullptr;
    QPushButton* m_closeButton = nullptr;
};
