/*
 * Drives the shell with the real calculation screens connected to its menu, and checks which
 * top-level windows are visible as the user goes from the menu to a calculation screen, on to the
 * Charts screen and back. start() can first write a settings file, then builds the Shell over the
 * fixture's services and starts it, so each test gets whatever file is present at that moment.
 * OnlyVisible finds the one visible top-level window of a type. RoundTrip walks the whole path for
 * either calculation screen and flushes deferred deletions before it checks that the screen has
 * gone.
 */
#include "app/navigation.h"
#include "app/shell.h"
#include "charts/charts_screen.h"
#include "core/shared_state.h"
#include "platform/launcher.h"
#include "platform/message_boxes.h"
#include "platform/services.h"
#include "screens/comparisons_screen.h"
#include "screens/mortgage_tables_screen.h"
#include "test_support/scripted_launcher.h"
#include "test_support/scripted_message_boxes.h"
#include "test_support/text_recorder_printer.h"
#include "widget_lookup.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Returns the visible top-level widget of type T only if it is the only one; none, or two or more,
// both give nullptr, so a test also catches a screen opened twice.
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

// The shell with the real screens behind its menu.
class NavigationTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // `settingsLine`: the content of Personal.Mtg, or nullptr for none.
    void start(const char* settingsLine = nullptr)
    {
        // The file is written before the Shell is built and started, so it is already in place
        // when the shell starts.
        if (settingsLine != nullptr) {
            QFile file(m_dir.filePath("Personal.Mtg"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(settingsLine);
        }
        ShellConfig config;
        config.settingsPath = m_dir.filePath("Personal.Mtg");
        config.measureLinesPerPage = [] { return false; };
        shell = std::make_unique<Shell>(services, config);
        ConnectCalculationScreens(shell->menu(), services);
        shell->start();
    }

    // Hides the shell's menu and backdrop before the fixture, and the shell with it, is destroyed.
    void TearDown() override
    {
        shell->menu().hide();
        shell->backdrop().hide();
    }

    // Calculate, Show Graph, leave the Charts screen, leave the calculation screen: the menu is
    // hidden all the while and comes back only at the end. Both calculation screens name these
    // three buttons alike.
    template <typename Screen>
    void RoundTrip(QPushButton* menuCommand, const char* caption)
    {
        menuCommand->click();
        EXPECT_FALSE(shell->menu().isVisible());
        Screen* screen = OnlyVisible<Screen>();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->windowTitle(), caption);

        FindControl<QPushButton>(screen, "calculateButton")->click();
        FindControl<QPushButton>(screen, "chartsButton")->click();
        // An empty list means neither Calculate nor Show Graph raised a message box.
        EXPECT_TRUE(messages.asked.empty());
        ChartsScreen* charts = OnlyVisible<ChartsScreen>();
        ASSERT_NE(charts, nullptr);
        EXPECT_FALSE(screen->isVisible());
        // Closing the Charts screen shows the screen that opened it again, not the menu.
        charts->close();
        EXPECT_TRUE(screen->isVisible()) << "the Charts screen returns to its caller";
        EXPECT_FALSE(shell->menu().isVisible());

        FindControl<QPushButton>(screen, "exitButton")->click();
        EXPECT_TRUE(shell->menu().isVisible());
        // Delivers pending deleteLater requests, so a screen that scheduled its own deletion on
        // exit is gone before OnlyVisible looks.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(OnlyVisible<Screen>(), nullptr);
        EXPECT_TRUE(shell->backdrop().isVisible());
        // Leaving the calculation screen sets the result count in the shared state back to 0.
        EXPECT_EQ(state.ResultCount, 0);
    }

    QTemporaryDir m_dir;
    SharedState state;
    ScriptedMessageBoxes messages;
    TextRecorderPrinter printer;
    ScriptedLauncher launcher;
    Services services{state, messages, printer, launcher};
    std::unique_ptr<Shell> shell;
};

TEST_F(NavigationTest, MortgageTablesThereAndBack)
{
    start();
    RoundTrip<MortgageTablesScreen>(FindControl<QPushButton>(&shell->menu(), "tablesButton"), "Mortgage Tables");
}

TEST_F(NavigationTest, MortgageComparisonsThereAndBack)
{
    start();
    RoundTrip<ComparisonsScreen>(FindControl<QPushButton>(&shell->menu(), "comparisonsButton"), "Mortgage Comparisons");
}

// The stored compounding preselects the screens' list; a value with no list item keeps Monthly.
TEST_F(NavigationTest, TheStoredCompoundingOpensTheCalculationScreens)
{
    struct Case
    {
        const char* line;
        const char* shown;
    };
    // Compounding is the last field of the line: 3 selects Semiannual, while 9 and -1 match no
    // list item and leave Monthly. The leading spaces are part of each item's text.
    const Case cases[] = {
        {"0,\"\",\"$\",3\r\n", "   Semiannual"},
        {"0,\"\",\"$\",9\r\n", "      Monthly"},
        {"0,\"\",\"$\",-1\r\n", "      Monthly"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The state is reset, and start() replaces the previous shell, so each case reads its own
        // file from a fresh state.
        state = SharedState{};
        start(c.line);
        FindControl<QPushButton>(&shell->menu(), "tablesButton")->click();
        MortgageTablesScreen* tables = OnlyVisible<MortgageTablesScreen>();
        ASSERT_NE(tables, nullptr);
        EXPECT_EQ(FindControl<QComboBox>(tables, "compoundingList")->currentText(), c.shown);
        FindControl<QPushButton>(tables, "exitButton")->click();
        // Deletes the closed screen before the next case, so that OnlyVisible then finds only the
        // new one.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
