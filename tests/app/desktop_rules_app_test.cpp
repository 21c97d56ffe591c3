// The main menu, the Personalize screen and the Charts screen as a desktop user and a
// screen-reader user meet them: Enter on a focused command button clicks it, and every control
// has a name and a role for assistive technology.

#include "app/main_menu.h"
#include "app/personalize_dialog.h"
#include "app/shell_config.h"
#include "charts/charts_screen.h"
#include "core/mortgage_table.h"
#include "core/shared_state.h"
#include "platform/launcher.h"
#include "platform/message_boxes.h"
#include "platform/services.h"
#include "test_support/scripted_launcher.h"
#include "test_support/scripted_message_boxes.h"
#include "test_support/text_recorder_printer.h"
#include "widget_lookup.h"

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

std::string S(const QString& text)
{
    return text.toStdString();
}

class DesktopRulesAppTest : public ::testing::Test
{
protected:
    DesktopRulesAppTest()
    {
        InitialiseRateFactor(state);
        state.CurrencySymbol = "$";
        state.LinesPerPage = 59;
        // A three-year loan in the Annual Totals view, as the Mortgage Tables screen leaves it.
        state.chartSource = ChartSource::MortgageTables;
        auto calculation = std::make_shared<TableCalculation>();
        calculation->request.view = TableView::AnnualTotals;
        calculation->result.paymentsPerYear = 12;
        calculation->result.yearsToFinalPayment = 3.0F;
        calculation->request.principal = Currency::fromWhole(100000);
        for (int y = 1; y <= 3; ++y) {
            calculation->schedule(1, y) = Currency::fromWhole(y);
            calculation->schedule(4, y) = Currency::fromWhole(100000 - 30000 * y);
        }
        state.lastTableCalculation = calculation;
        state.ResultCount = 3;
        state.ChartTitle = "Mortgage balance at start of each Year";
    }

    ~DesktopRulesAppTest() override { delete window.data(); }

    enum class Which {
        MainMenu,
        Personalize,
        Charts
    };

    QWidget* open(Which which)
    {
        delete window.data();
        switch (which) {
        case Which::MainMenu: {
            ShellConfig config;
            config.settingsPath = dir.filePath(QStringLiteral("Personal.Mtg"));
            config.helpProgram = QStringLiteral("/opt/norvane/norvane-help");
            config.helpDocument = QStringLiteral("/opt/norvane/norvane-help.html");
            config.measureLinesPerPage = [] { return true; };
            // Nothing is connected to the menu's signals: its commands open nothing here.
            window = new MainMenu(services, config);
            break;
        }
        case Which::Personalize:
            window = new PersonalizeDialog(state, messages, dir.filePath(QStringLiteral("Personal.Mtg")),
                                           [] { return true; });
            break;
        case Which::Charts:
            window = new ChartsScreen(services);
            break;
        }
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->show();
        QApplication::setActiveWindow(window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        return window;
    }

    QTemporaryDir dir;
    SharedState state;
    ScriptedMessageBoxes messages;
    TextRecorderPrinter printer;
    ScriptedLauncher launcher;
    Services services{state, messages, printer, launcher};
    QPointer<QWidget> window;
};

TEST_F(DesktopRulesAppTest, EnterAndKeypadEnterClickEveryFocusedCommand)
{
    struct Case
    {
        Which which;
        const char* button;
    };
    const Case cases[] = {
        {Which::MainMenu, "tablesButton"},   {Which::MainMenu, "comparisonsButton"},
        {Which::MainMenu, "howToUseButton"}, {Which::MainMenu, "personalizeButton"},
        {Which::MainMenu, "exitButton"},     {Which::Personalize, "exitButton"},
        {Which::Charts, "exitButton"},       {Which::Charts, "printButton"},
        {Which::Charts, "twoDButton"},       {Which::Charts, "threeDButton"},
    };
    for (const Case& c : cases) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            SCOPED_TRACE(std::string(c.button) + " on window " + std::to_string(static_cast<int>(c.which)) +
                         (key == Qt::Key_Enter ? " by keypad Enter" : " by Enter"));
            QWidget* shown = open(c.which);
            auto* button = FindControl<QPushButton>(shown, c.button);
            // The form already shown has its command disabled: show the other form first.
            if (!button->isEnabled() && c.which == Which::Charts)
                FindControl<QPushButton>(shown, "threeDButton")->click();
            ASSERT_TRUE(button->isEnabled());
            EXPECT_FALSE(button->isDefault());
            QSignalSpy clicked(button, &QPushButton::clicked);
            button->setFocus(Qt::TabFocusReason);
            // Personalize Settings opens its screen modal: close it once it is up.
            QTimer::singleShot(0, [] {
                if (QWidget* modal = QApplication::activeModalWidget())
                    modal->close();
            });
            QTest::keyClick(button, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            EXPECT_EQ(clicked.count(), 1);
            QApplication::processEvents();
        }
    }
}

TEST_F(DesktopRulesAppTest, EveryControlHasANameAndARole)
{
    for (const Which which : {Which::MainMenu, Which::Personalize, Which::Charts}) {
        QWidget* shown = open(which);
        int seen = 0;
        for (QWidget* control : shown->findChildren<QWidget*>()) {
            if (control->objectName().isEmpty() || control->objectName().startsWith(QLatin1String("qt_")) ||
                !control->isVisibleTo(shown))
                continue;
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
            ASSERT_NE(iface, nullptr) << S(control->objectName());
            SCOPED_TRACE(S(shown->objectName()) + "/" + S(control->objectName()) + " name \"" +
                         S(iface->text(QAccessible::Name)) + "\" role " + std::to_string(iface->role()) + " value \"" +
                         S(iface->text(QAccessible::Value)) + "\"");
            EXPECT_FALSE(iface->text(QAccessible::Name).trimmed().isEmpty());
            EXPECT_NE(iface->role(), QAccessible::NoRole);
            ++seen;
        }
        EXPECT_GE(seen, 4) << S(shown->objectName());
    }
    // The Personalize fields are labelled by the captions beside them.
    QWidget* personalize = open(Which::Personalize);
    for (const char* field : {"symbolField", "nameField"}) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(FindControl<QWidget>(personalize, field));
        const auto labels = iface->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), 1) << field;
        EXPECT_EQ(labels.first().first->text(QAccessible::Name), iface->text(QAccessible::Name)) << field;
    }
}

} // namespace
