#pragma once

// The frame the calculation screens share, as a base class: the window itself, the help panel
// that opens over the results and the keys it takes, the command bar ("E&xit to Menu", To
// Printer, "&Show Graph", "&Help", "&Calculate"), Show Graph's "No Data to work with" answer, the
// Entry Form and the other dialogs run under the modal guard, and the close guard. Each screen
// places these, builds its own controls and says what its commands do.

#include "core/choices.h"
#include "platform/services.h"
#include "platform/twips.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <span>
#include <vector>

class QCloseEvent;
class QDialog;
class QKeyEvent;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// A help panel's text from its lines, joined by CR LF with no line break after the last.
QString JoinHelpLines(std::span<const char* const> lines);

class CalculationScreen : public QWidget
{
    Q_OBJECT
public:
signals:
    // The screen was left ("E&xit to Menu" or a close request) and is going away: the menu comes back.
    void leftScreen();
    // Show Graph had results to draw: the screen has hidden itself and set the chart source; the
    // Charts screen opens for it and shows it again when that is left.
    void chartsRequested();

protected:
    // The window `name` with the title `caption`, at the calculation screens' place with the
    // given size; it deletes itself when closed.
    CalculationScreen(Services& services, const char* name, const QString& caption, int widthTwips, int heightTwips,
                      QWidget* parent);

    // Where the help panel and the command bar sit.
    struct FrameLayout
    {
        TwipsPlace helpPanel;
        TwipsPlace commandBar;
        TwipsPlace exitButton;
        TwipsPlace printButton;
        TwipsPlace chartsButton;
        TwipsPlace helpButton;
        TwipsPlace calculateButton;
        // The print command's caption, which the screens write with or without a leading blank.
        const char* printCaption = " To &Printer";
    };

    // Makes the help panel (hidden, holding `helpText` while open, in place of the `covered`
    // results) and the command bar with its five commands. Enter in the open panel goes back to
    // `firstEntry`.
    void buildFrame(const FrameLayout& layout, const QString& helpText, std::vector<QWidget*> covered,
                    QWidget* firstEntry);

    // Makes the " Additional Payments." caption box and its "&Entry Form" command, which opens
    // the Entry Form (openEntryForm).
    QPushButton* buildEntryFormCommand(const TwipsPlace& captionPlace, const TwipsPlace& buttonPlace);

    // Runs `run` when `button` is clicked: the button first takes the focus, so the entry field
    // being left is stored before the command runs; a click landing while a modal window runs
    // is dropped.
    void addCommand(QPushButton* button, std::function<void()> run);

    // The tab order from `previous` on: the help panel, then the five commands.
    void chainFrameAfter(QWidget* previous);

    QPushButton* calculateButton() const { return m_calculateButton; }
    QPlainTextEdit* helpPanel() const { return m_helpPanel; }

    // The help panel: open (in place of the results, with print and charts disabled and the
    // help command reading "Close &Help"), or closed and emptied with the results back.
    bool helpPanelOpen() const;
    void closeHelpPanel();
    // The "&Help" command: opens the panel, or closes it and runs helpPanelClosed().
    void onHelpClicked();

    // The "&Show Graph" command once the screen knows whether it has results: "No Data to work
    // with. Calculate." without them; with them the screen hides itself for the Charts screen,
    // which draws `source`.
    void requestCharts(bool hasResults, ChartSource source);

    // Runs `dialog` modal on this screen under the modal guard (the screen cannot be closed under
    // it and commands landing meanwhile are dropped), then gives the keyboard back to the screen,
    // also where no window manager hands the activation back. Returns the dialog's result.
    int runModal(QDialog& dialog);
    // The "&Entry Form" command: the results are cleared and the Entry Form runs.
    void openEntryForm();

    // What each screen does for the shared commands.
    virtual void onCalculateClicked() = 0;
    virtual void onPrintClicked() = 0;
    virtual void onChartsClicked() = 0;
    // Every edit ends here: the results no longer hold.
    virtual void clearResults() = 0;
    // After "Close &Help" has closed the panel.
    virtual void helpPanelClosed() {}
    // The screen is left, once: what it set in the shared state goes.
    virtual void leaveScreen() = 0;

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    Services m_services;

private:
    void openHelpPanel();
    void setHelpPanelOpen(bool open);

    QString m_helpText;
    std::vector<QWidget*> m_coveredByHelp;
    QWidget* m_firstEntry = nullptr;
    bool m_left = false;

    QPlainTextEdit* m_helpPanel = nullptr;
    QLabel* m_commandBar = nullptr;
    QPushButton* m_exitButton = nullptr;
    QPushButton* m_printButton = nullptr;
    QPushButton* m_chartsButton = nullptr;
    QPushButton* m_helpButton = nullptr;
    QPushButton* m_calculateButton = nullptr;
};
