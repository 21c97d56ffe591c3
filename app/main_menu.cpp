#include "app/main_menu.h"

#include "app/personalize_dialog.h"
#include "core/shared_state.h"
#include "platform/command_button.h"
#include "platform/launcher.h"
#include "platform/message_boxes.h"
#include "platform/modal_guard.h"
#include "platform/services.h"
#include "platform/twips.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

MainMenu::MainMenu(Services& services, ShellConfig config, QWidget* parent)
    : QWidget(parent), m_services(services), m_config(std::move(config))
{
    setObjectName(QStringLiteral("MainMenu"));
    ApplyWindowRules(this, QStringLiteral("Norvane"), 60, 345, 9480, 6360);
    SetBackground(this, Colours::Blue);
    setFont(SansFont(8.25, true));

    m_tablesButton =
        MakeCommandButton(this, "tablesButton", QStringLiteral("Mortgage &Tables"), {3495, 800, 2800, 500});
    m_comparisonsButton =
        MakeCommandButton(this, "comparisonsButton", QStringLiteral("Mortgage &Comparisons"), {3500, 1600, 2800, 500});
    m_howToUseButton =
        MakeCommandButton(this, "howToUseButton", QStringLiteral("&How to Use the Program"), {3500, 2400, 2800, 495});
    m_personalizeButton =
        MakeCommandButton(this, "personalizeButton", QStringLiteral("&Personalize Settings"), {3495, 3200, 2800, 510});
    // The planner takes the free place between Personalize and Exit.
    m_plannerButton =
        MakeCommandButton(this, "plannerButton", QStringLiteral("Mortgage P&lanner"), {3500, 4000, 2800, 500});
    m_exitButton = MakeCommandButton(this, "exitButton", QStringLiteral("E&xit Program"), {3500, 4800, 2800, 500});
    // Opening a saved file is a command of its own, in the free corner at the bottom left, clear of
    // the column of commands and of the user's name.
    m_openSavedFileButton =
        MakeCommandButton(this, "openSavedFileButton", QStringLiteral("&Open Saved File..."), {300, 5500, 2800, 500});
    QWidget::setTabOrder(m_personalizeButton, m_plannerButton);
    QWidget::setTabOrder(m_plannerButton, m_exitButton);
    QWidget::setTabOrder(m_exitButton, m_openSavedFileButton);

    m_userNameLabel = new QLabel(this);
    m_userNameLabel->setObjectName(QStringLiteral("userNameLabel"));
    // A name is shown as typed: <Ann> is not markup.
    m_userNameLabel->setTextFormat(Qt::PlainText);
    m_userNameLabel->setAlignment(Qt::AlignCenter);
    m_userNameLabel->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_userNameLabel->setLineWidth(1);
    m_userNameLabel->setMargin(1);
    SetBackground(m_userNameLabel, Colours::Cyan);
    m_userNameLabel->move(TwipsToPixels(4650), TwipsToPixels(5940));
    m_userNameLabel->hide();

    // A command landing while Personalize or a message box runs is dropped: it would open a
    // screen, or end the program, under the modal's own event loop.
    const auto command = [this](QPushButton* button, void (MainMenu::*run)()) {
        ConnectCommand(button, this, [this, run] { (this->*run)(); });
    };
    command(m_tablesButton, &MainMenu::onTablesClicked);
    command(m_comparisonsButton, &MainMenu::onComparisonsClicked);
    command(m_plannerButton, &MainMenu::onPlannerClicked);
    command(m_howToUseButton, &MainMenu::onHowToUseClicked);
    command(m_personalizeButton, &MainMenu::onPersonalizeClicked);
    command(m_exitButton, &MainMenu::onExitClicked);
    command(m_openSavedFileButton, &MainMenu::onOpenSavedFileClicked);
}

void MainMenu::showUserName()
{
    const QString name = QString::fromStdString(m_services.state.UserName);
    if (name.isEmpty()) {
        m_userNameLabel->hide();
        return;
    }
    // The label sizes itself to the name from its usual place; a name too long for the rest of
    // the window moves it left, and one wider than the window is shortened with an ellipsis.
    const int margin = TwipsToPixels(60);
    const int widest = width() - 2 * margin;
    m_userNameLabel->setText(name);
    m_userNameLabel->setAccessibleName(name);
    m_userNameLabel->setToolTip(QString());
    m_userNameLabel->adjustSize();
    if (m_userNameLabel->width() > widest) {
        const int frame = m_userNameLabel->width() - m_userNameLabel->fontMetrics().horizontalAdvance(name);
        m_userNameLabel->setText(m_userNameLabel->fontMetrics().elidedText(name, Qt::ElideRight, widest - frame));
        m_userNameLabel->setToolTip(name);
        m_userNameLabel->adjustSize();
    }
    const int left = std::max(margin, std::min(TwipsToPixels(4650), width() - margin - m_userNameLabel->width()));
    m_userNameLabel->move(left, TwipsToPixels(5940));
    m_userNameLabel->show();
}

void MainMenu::showMenu()
{
    show();
    activateWindow();
}

void MainMenu::closeEvent(QCloseEvent* event)
{
    event->ignore();
    onExitClicked();
}

void MainMenu::onTablesClicked()
{
    m_tablesButton->setFocus(Qt::ShortcutFocusReason);
    hide();
    emit tablesRequested();
}

void MainMenu::onComparisonsClicked()
{
    m_comparisonsButton->setFocus(Qt::ShortcutFocusReason);
    hide();
    emit comparisonsRequested();
}

void MainMenu::onPlannerClicked()
{
    m_plannerButton->setFocus(Qt::ShortcutFocusReason);
    hide();
    emit plannerRequested();
}

void MainMenu::onOpenSavedFileClicked()
{
    m_openSavedFileButton->setFocus(Qt::ShortcutFocusReason);
    // The menu stays when nothing was opened (cancelled, or a file that cannot be read).
    emit openSavedFileRequested();
}

void MainMenu::onHowToUseClicked()
{
    m_howToUseButton->setFocus(Qt::ShortcutFocusReason);
    // Started and not watched: the menu stays usable while the help is open.
    if (!m_services.launcher.startDetached(m_config.helpProgram, {m_config.helpDocument})) {
        m_services.messages.show(
            QStringLiteral("The help could not be shown: the help viewer norvane-help could not be started."),
            QStringLiteral("Norvane"), MessageButtons::Ok);
    }
}

void MainMenu::onPersonalizeClicked()
{
    m_personalizeButton->setFocus(Qt::ShortcutFocusReason);
    hide();
    {
        PersonalizeDialog personalize(m_services.state, m_services.messages, m_config.settingsPath,
                                      m_config.measureLinesPerPage);
        const RunningModalScope running(this);
        personalize.exec();
    }
    showUserName();
    showMenu();
}

void MainMenu::onExitClicked()
{
    m_exitButton->setFocus(Qt::ShortcutFocusReason);
    emit exitRequested();
}
