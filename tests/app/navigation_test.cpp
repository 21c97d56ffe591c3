#include "app/navigation.h"
#include "app/shell.h"
#include "charts/graphics.h"
#include "core/shared_state.h"
#include "platform/launcher.h"
#include "platform/message_boxes.h"
#include "platform/services.h"
#include "platform/text_recorder_printer.h"
#include "screens/cdn_mort.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

template <typename T>
T* OnlyVisible()
{
    T* found = nullptr;
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* typed = qobject_cast<T*>(widget); typed && typed->isVisible()) {
            found = typed;
            ++count;
        }
    }
    return count == 1 ? found : nullptr;
}

// The real screens behind the menu: there and back again, with the menu hidden in between.
TEST(Navigation, TheMenuOpensMortgageTablesWhichReturnsToIt)
{
    QTemporaryDir dir;
    SharedState state;
    ScriptedMessageBoxes messages;
    TextRecorderPrinter printer;
    ScriptedLauncher launcher;
    Services services{state, messages, printer, launcher, {}, {}};
    ShellConfig config;
    config.settingsPath = dir.filePath("Personal.Mtg");
    config.measureLinesPerPage = [] { return false; };
    MainMenu::Commands commands;
    SetCalculationScreens(commands, services);
    Shell shell(services, config, commands, [] { return true; });
    services.showMenu = [&shell] { shell.menu().show(); };
    services.openCharts = ChartsOpener(services);
    shell.start();

    shell.menu().MortCalc->click();
    EXPECT_FALSE(shell.menu().isVisible());
    CdnMort* tables = OnlyVisible<CdnMort>();
    ASSERT_NE(tables, nullptr);
    EXPECT_EQ(tables->windowTitle(), "Mortgage Tables");

    // Show Graph with results: the Charts screen replaces the calculation screen, and leaving it
    // brings the calculation screen back, not the menu.
    tables->Calc4->click();
    tables->Graphs->click();
    EXPECT_TRUE(messages.asked.empty());
    Graphics* charts = OnlyVisible<Graphics>();
    ASSERT_NE(charts, nullptr);
    EXPECT_FALSE(tables->isVisible());
    charts->close();
    EXPECT_TRUE(tables->isVisible());
    EXPECT_FALSE(shell.menu().isVisible());

    tables->ExitButt->click();
    EXPECT_TRUE(shell.menu().isVisible());
    QTest::qWait(0);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(OnlyVisible<CdnMort>(), nullptr);
    EXPECT_TRUE(shell.backdrop().isVisible());
    shell.menu().hide();
    shell.backdrop().hide();
}

} // namespace
