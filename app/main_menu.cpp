#include "app/main_menu.h"

#include "app/personalize_dialog.h"
#include "core/shared_state.h"
#include "platform/launcher.h"
#include "platform/message_boxes.h"
#include "platform/services.h"
#include "platform/twips.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

QPushButton* MakeCommand(QWidget* parent, const char* name, const QString& caption, int left, int top,
                         int width, int height)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
    button->setFont(SansFont(9.75, true));
    PlaceTwips(button, left, top, width, height);
    return button;
}

} // namespace

MainMenu::MainMenu(Services& services, ShellConfig config, Commands commands, QWidget* parent)
    : QWidget(parent), m_services(services), m_config(std::move(config)), m_commands(std::move(commands))
{
    setObjectName(QStringLiteral("MainMenu"));
    ApplyWindowRules(this, QStringLiteral("Norvane"), 60, 345, 9480, 6360);
    SetBackground(this, Colours::Blue);
    setFont(SansFont(8.25, true));

    MortCalc = MakeCommand(this, "MortCalc", QStringLiteral("Mortgage &Tables"), 3495, 800, 2800, 500);
    CompMort = MakeCommand(this, "CompMort", QStringLiteral("Mortgage &Comparisons"), 3500, 1600, 2800, 500);
    HowUse = MakeCommand(this, "HowUse", QStringLiteral("&How to Use the Program"), 3500, 2400, 2800, 495);
    PtrFnt = MakeCommand(this, "PtrFnt", QStringLiteral("&Personalize Settings"), 3495, 3200, 2800, 510);
    EndMort = MakeCommand(this, "EndMort", QStringLiteral("E&xit Program"), 3500, 4800, 2800, 500);

    MyName = new QLabel(this);
    MyName->setObjectName(QStringLiteral("MyName"));
    // A name is shown as typed: <Ann> is not markup.
    MyName->setTextFormat(Qt::PlainText);
    MyName->setAlignment(Qt::AlignCenter);
    MyName->setFrameStyle(QFrame::Box | QFrame::Plain);
    MyName->setLineWidth(1);
    MyName->setMargin(1);
    SetBackground(MyName, Colours::Cyan);
    MyName->move(TwipsToPixels(4650), TwipsToPixels(5940));
    MyName->hide();

    connect(MortCalc, &QPushButton::clicked, this, &MainMenu::MortCalc_Click);
    connect(CompMort, &QPushButton::clicked, this, &MainMenu::CompMort_Click);
    connect(HowUse, &QPushButton::clicked, this, &MainMenu::HowUse_Click);
    connect(PtrFnt, &QPushButton::clicked, this, &MainMenu::PtrFnt_Click);
    connect(EndMort, &QPushButton::clicked, this, &MainMenu::EndMort_Click);
}

void MainMenu::showUserName()
{
    const QString name = QString::fromStdString(m_services.state.UserName);
    if (name.isEmpty()) {
        MyName->hide();
        return;
    }
    // The label sizes itself to the name from its written place; a name too long for the rest of
    // the window moves it left, and one wider than the window is shortened with an ellipsis.
    const int margin = TwipsToPixels(60);
    const int widest = width() - 2 * margin;
    MyName->setText(name);
    MyName->setAccessibleName(name);
    MyName->setToolTip(QString());
    MyName->adjustSize();
    if (MyName->width() > widest) {
        const int frame = MyName->width() - MyName->fontMetrics().horizontalAdvance(name);
        MyName->setText(MyName->fontMetrics().elidedText(name, Qt::ElideRight, widest - frame));
        MyName->setToolTip(name);
        MyName->adjustSize();
    }
    const int left = std::max(margin, std::min(TwipsToPixels(4650), width() - margin - MyName->width()));
    MyName->move(left, TwipsToPixels(5940));
    MyName->show();
}

void MainMenu::showMenu()
{
    show();
    activateWindow();
}

void MainMenu::closeEvent(QCloseEvent* event)
{
    event->ignore();
    EndMort_Click();
}

void MainMenu::MortCalc_Click()
{
    MortCalc->setFocus(Qt::ShortcutFocusReason);
    hide();
    if (m_commands.openTables)
        m_commands.openTables();
}

void MainMenu::CompMort_Click()
{
    CompMort->setFocus(Qt::ShortcutFocusReason);
    hide();
    if (m_commands.openComparisons)
        m_commands.openComparisons();
}

void MainMenu::HowUse_Click()
{
    HowUse->setFocus(Qt::ShortcutFocusReason);
    // Started and not watched: the menu stays usable while the help is open.
    if (!m_services.launcher.startDetached(m_config.helpProgram, {m_config.helpDocument})) {
        m_services.messages.show(
            QStringLiteral("The help could not be shown: the help viewer norvane-help could not be started."),
            QStringLiteral("Norvane"), MessageButtons::Ok);
    }
}

void MainMenu::PtrFnt_Click()
{
    PtrFnt->setFocus(Qt::ShortcutFocusReason);
    hide();
    {
        PersonalizeDialog personalize(m_services.state, m_services.messages, m_config.settingsPath,
                              m_config.measureLinesPerPage);
        personalize.exec();
    }
    showUserName();
    showMenu();
}

void MainMenu::EndMort_Click()
{
    EndMort->setFocus(Qt::ShortcutFocusReason);
    if (m_commands.exitProgram)
        m_commands.exitProgram();
}
