/*
 * The shared frame behind each calculation screen: the window set-up, the help panel with its key
 * filter, the five commands, the charts request, modal dialogs and the close guard. buildFrame
 * must run before any help or tab-order method, since the panel and the buttons are null until it
 * makes them. Every command goes through addCommand, so the button takes the focus before the
 * command runs. A dialog runs under RunningModalScope, and closeEvent refuses to close while this
 * screen owns a running modal. An accepted close runs leaveScreen at most once, guarded by m_left,
 * and then emits leftScreen.
 */
#include "screens/calculation_screen.h"

#include "core/shared_state.h"
#include "platform/command_button.h"
#include "platform/message_boxes.h"
#include "platform/modal_guard.h"
#include "screens/additional_payments_dialog.h"
#include "screens/form_controls.h"

#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

#include <initializer_list>
#include <utility>

namespace {

constexpr const char* HelpCaption = "&Help";
constexpr const char* CloseHelpCaption = "Close &Help";

// The accessible name drops the mnemonic marker, so "Close &Help" is read as "Close Help".
void SetCaption(QPushButton* button, const char* caption)
{
    button->setText(QString::fromLatin1(caption));
    button->setAccessibleName(QString::fromLatin1(caption).remove(QLatin1Char('&')));
}

} // namespace

QString JoinHelpLines(std::span<const char* const> lines)
{
    QStringList text;
    for (const char* line : lines)
        text << QString::fromLatin1(line);
    // Lines "a", "" and "b" join as "a\r\n\r\nb"; an empty span gives an empty string.
    return text.join(QStringLiteral("\r\n"));
}

CalculationScreen::CalculationScreen(Services& services, const char* name, const QString& caption, int widthTwips,
                                     int heightTwips, QWidget* parent)
    : QWidget(parent), m_services(services)
{
    setObjectName(QString::fromLatin1(name));
    // Because the screen is deleted once a close is accepted, closeEvent has to refuse while a
    // dialog it owns is still running.
    setAttribute(Qt::WA_DeleteOnClose);
    ApplyWindowRules(this, caption, 60, 345, widthTwips, heightTwips);
    SetBackground(this, Colours::Grey);
    setFont(SansFont(8.25, true));
}

void CalculationScreen::buildFrame(const FrameLayout& layout, const QString& helpText, std::vector<QWidget*> covered,
                                   QWidget* firstEntry)
{
    m_helpText = helpText;
    // These widgets are hidden while the help panel is open and shown again when it closes.
    m_coveredByHelp = std::move(covered);
    m_firstEntry = firstEntry;

    m_helpPanel = new QPlainTextEdit(this);
    m_helpPanel->setObjectName(QStringLiteral("helpPanel"));
    m_helpPanel->setAccessibleName(QStringLiteral("Help"));
    m_helpPanel->setReadOnly(true);
    m_helpPanel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_helpPanel->setTabChangesFocus(true);
    m_helpPanel->setContextMenuPolicy(Qt::NoContextMenu);
    m_helpPanel->setFrameStyle(QFrame::Box | QFrame::Plain);
    SetBackground(m_helpPanel, Colours::Cyan);
    PlaceControl(m_helpPanel, layout.helpPanel);
    // The panel stays hidden until Help opens it; the event filter lets eventFilter see its key
    // presses.
    m_helpPanel->hide();
    m_helpPanel->installEventFilter(this);

    m_commandBar = new QLabel(this);
    m_commandBar->setObjectName(QStringLiteral("commandBar"));
    m_commandBar->setAccessibleName(QStringLiteral("Commands"));
    m_commandBar->setFrameStyle(QFrame::Box | QFrame::Plain);
    PlaceControl(m_commandBar, layout.commandBar);
    m_exitButton = MakeCommandButton(this, "exitButton", QStringLiteral("E&xit to Menu"), layout.exitButton);
    m_printButton =
        MakeCommandButton(this, "printButton", QString::fromLatin1(layout.printCaption), layout.printButton);
    m_chartsButton = MakeCommandButton(this, "chartsButton", QStringLiteral("&Show Graph"), layout.chartsButton);
    m_helpButton = MakeCommandButton(this, "helpButton", QString::fromLatin1(HelpCaption), layout.helpButton);
    m_calculateButton =
        MakeCommandButton(this, "calculateButton", QStringLiteral("&Calculate"), layout.calculateButton);

    // Exit goes through close(), so it takes the same closeEvent path as a close request from the
    // window manager.
    addCommand(m_exitButton, [this] { close(); });
    addCommand(m_printButton, [this] { onPrintClicked(); });
    addCommand(m_chartsButton, [this] { onChartsClicked(); });
    addCommand(m_helpButton, [this] { onHelpClicked(); });
    addCommand(m_calculateButton, [this] { onCalculateClicked(); });
}

QPushButton* CalculationScreen::buildEntryFormCommand(const TwipsPlace& captionPlace, const TwipsPlace& buttonPlace)
{
    MakeCaptionBox(this, "additionalPaymentsCaption", QStringLiteral(" Additional Payments."), captionPlace);
    QPushButton* button =
        MakeCommandButton(this, "additionalPaymentsButton", QStringLiteral("&Entry Form"), buttonPlace, 8.25);
    addCommand(button, [this] { openEntryForm(); });
    return button;
}

void CalculationScreen::addCommand(QPushButton* button, std::function<void()> run)
{
    ConnectCommand(button, this, [button, run = std::move(run)] {
        button->setFocus(Qt::ShortcutFocusReason);
        run();
    });
}

void CalculationScreen::chainFrameAfter(QWidget* previous)
{
    // previous moves along the list, so each widget in turn follows the one before it in the tab
    // order.
    for (QWidget* next : std::initializer_list<QWidget*>{m_helpPanel, m_exitButton, m_printButton, m_chartsButton,
                                                         m_helpButton, m_calculateButton}) {
        QWidget::setTabOrder(previous, next);
        previous = next;
    }
}

bool CalculationScreen::helpPanelOpen() const
{
    // isVisibleTo reports the panel's own state even while the screen itself is hidden, for
    // example while the Charts screen is showing.
    return m_helpPanel->isVisibleTo(this);
}

void CalculationScreen::setHelpPanelOpen(bool open)
{
    SetCaption(m_helpButton, open ? CloseHelpCaption : HelpCaption);
    m_printButton->setEnabled(!open);
    m_chartsButton->setEnabled(!open);
    // The covered results are hidden before the panel is shown, so the two never show together.
    for (QWidget* result : m_coveredByHelp)
        result->setVisible(!open);
    m_helpPanel->setVisible(open);
}

void CalculationScreen::openHelpPanel()
{
    setHelpPanelOpen(true);
    // The text is set only when the panel opens, and closeHelpPanel empties it again.
    m_helpPanel->setPlainText(m_helpText);
    m_helpPanel->setFocus(Qt::OtherFocusReason);
}

void CalculationScreen::closeHelpPanel()
{
    setHelpPanelOpen(false);
    // Emptied only when it holds a text: clearing an empty document still rebuilds its layout.
    if (!m_helpPanel->document()->isEmpty())
        m_helpPanel->clear();
}

void CalculationScreen::onHelpClicked()
{
    // Also run from Calculate, which closes an open panel first.
    m_helpButton->setFocus(Qt::ShortcutFocusReason);
    if (!helpPanelOpen()) {
        openHelpPanel();
        return;
    }
    closeHelpPanel();
    // helpPanelClosed runs only on this path; Calculate calls closeHelpPanel directly and skips
    // it.
    helpPanelClosed();
}

void CalculationScreen::requestCharts(bool hasResults, ChartSource source)
{
    if (!hasResults) {
        m_services.messages.show(QStringLiteral("No Data to work with. Calculate."), QStringLiteral("Advisory"),
                                 MessageButtons::Ok);
        return;
    }
    // The chart source is set before the screen hides and emits, so the Charts screen can read it
    // when chartsRequested reaches it.
    m_services.state.chartSource = source;
    hide();
    emit chartsRequested();
}

int CalculationScreen::runModal(QDialog& dialog)
{
    int answer = 0;
    {
        // The guard is released when this block ends, before activateWindow runs.
        const RunningModalScope running(this);
        answer = dialog.exec();
    }
    activateWindow();
    return answer;
}

void CalculationScreen::openEntryForm()
{
    clearResults();
    // The dialog lives on this stack frame and runs inside exec; the results are cleared first,
    // because the amounts it edits feed the next calculation.
    AdditionalPaymentsDialog entryForm(m_services.state, m_services.messages, this);
    runModal(entryForm);
}

bool CalculationScreen::eventFilter(QObject* watched, QEvent* event)
{
    // The help text cannot be edited: Enter goes back to the first entry, any other typed key beeps.
    if (watched == m_helpPanel && event->type() == QEvent::KeyPress) {
        const int code = TypedCharacterCode(static_cast<QKeyEvent*>(event));
        // Character code 13 is Enter. A negative code reaches neither branch, so keys that type no
        // character, such as Tab and the arrows, keep their normal handling.
        if (code == 13) {
            m_firstEntry->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (code >= 0) {
            m_services.messages.beep();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CalculationScreen::keyPressEvent(QKeyEvent* event)
{
    // Escape does not leave: only "E&xit to Menu" and the window's close request do, so a stray
    // key never throws away what was typed in.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CalculationScreen::closeEvent(QCloseEvent* event)
{
    // The screen deletes itself on close, and with it every window it owns: while one of them
    // runs modal, on the stack of this screen's command, the screen stays.
    if (OwnsRunningModal(this)) {
        // Ignoring the event keeps the window, and the dialog's parent, alive.
        event->ignore();
        return;
    }
    // "E&xit to Menu" and a close request from the window manager leave the same way.
    if (!m_left) {
        // m_left is set before leaveScreen runs, so a second close that gets this far does not run
        // it again.
        m_left = true;
        leaveScreen();
        m_helpPanel->clear();
    }
    event->accept();
    // leftScreen is emitted on every accepted close, not only on the first.
    emit leftScreen();
}
