#pragma once

// The Personalize screen `ChangeFnt`: the default compounding, the rate factor, the printer font,
// the currency symbol and the user's name. Every choice changes the shared store at once; the only
// way out is "E&xit to Menu", which saves the settings (SavePersonalSettings).

#include <QDialog>

#include <array>
#include <functional>

class MessageBoxes;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QuoteFreeLineEdit;
struct SharedState;

class ChangeFnt : public QDialog
{
    Q_OBJECT

public:
    ChangeFnt(SharedState& state, MessageBoxes& messages, QString settingsPath,
              std::function<bool()> measureLinesPerPage, QWidget* parent = nullptr);

    QGroupBox* Frame1 = nullptr;
    std::array<QRadioButton*, 5> CPeriod{};
    QGroupBox* Frame3 = nullptr;
    std::array<QRadioButton*, 7> IRFactor{};
    QGroupBox* Frame2 = nullptr;
    std::array<QRadioButton*, 2> PtrFt{};
    QLabel* Label3 = nullptr;
    QuoteFreeLineEdit* InSy = nullptr;
    QLabel* Label2 = nullptr;
    QuoteFreeLineEdit* InMyName = nullptr;
    QPushButton* ExitFonts = nullptr;

    // Escape does not leave the screen: there is nothing to cancel.
    void reject() override;

protected:
    // A close request from the window manager acts as "E&xit to Menu".
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void ExitFonts_Click();
    void SavePersonalSettings();

    void InSy_LostFocus();
    void InMyName_LostFocus();
    void IRFactor_LostFocus();

    SharedState& m_state;
    MessageBoxes& m_messages;
    QString m_settingsPath;
    std::function<bool()> m_measureLinesPerPage;
    // Set by an edit or a rate-factor click, cleared by the focus leaving; the exit command runs
    // whatever leaving is still due, also when the window never had the keyboard focus.
    bool m_symbolEdited = false;
    bool m_nameEdited = false;
    bool m_rateFactorClicked = false;
    bool m_leaving = false;
};
