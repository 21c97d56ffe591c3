#pragma once

// The Personalize screen `PersonalizeDialog`: the default compounding, the rate factor, the printer font,
// the currency symbol and the user's name. Every choice changes the shared store at once; the only
// way out is "E&xit to Menu", which saves the settings.

#include <QDialog>

#include <array>
#include <functional>

class FilteredLineEdit;
class MessageBoxes;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
struct SharedState;

class PersonalizeDialog : public QDialog
{
    Q_OBJECT

public:
    // Controls are found by their object names: compoundingGroup, compoundingOption0..4,
    // rateFactorGroup, rateFactorOption0..6, printerFontGroup, printerFontOption0..1, symbolField,
    // nameField, exitButton (the options numbered as the stored choices).
    PersonalizeDialog(SharedState& state, MessageBoxes& messages, QString settingsPath,
                      std::function<bool()> measureLinesPerPage, QWidget* parent = nullptr);

    // Escape does not leave the screen: there is nothing to cancel.
    void reject() override;

protected:
    // A close request from the window manager acts as "E&xit to Menu".
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Marks the stored choices and fills the boxes from the shared store.
    void loadSettings();
    void onExitClicked();
    // Writes Personal.Mtg, measures the printable lines again and closes the screen.
    void saveSettingsAndClose();

    // Leaving a box stores its text; leaving a rate-factor option applies the chosen factor.
    void onSymbolFocusLost();
    void onNameFocusLost();
    void onRateFactorFocusLost();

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

    QGroupBox* m_compoundingGroup = nullptr;
    std::array<QRadioButton*, 5> m_compoundingOptions{};
    QGroupBox* m_rateFactorGroup = nullptr;
    std::array<QRadioButton*, 7> m_rateFactorOptions{};
    QGroupBox* m_printerFontGroup = nullptr;
    std::array<QRadioButton*, 2> m_printerFontOptions{};
    QLabel* m_symbolLabel = nullptr;
    FilteredLineEdit* m_symbolField = nullptr;
    QLabel* m_nameLabel = nullptr;
    FilteredLineEdit* m_nameField = nullptr;
    QPushButton* m_exitButton = nullptr;
};
