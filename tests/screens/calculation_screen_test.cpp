// The frame the three calculation screens share, checked on each of them alike: the help panel
// over the results and the keys it takes, Show Graph without results, Escape, and leaving.

#include "core/rates.h"
#include "core/shared_state.h"
#include "platform/services.h"
#include "screens/comparisons_screen.h"
#include "screens/mortgage_planner_screen.h"
#include "screens/mortgage_tables_screen.h"
#include "test_support/scripted_launcher.h"
#include "test_support/scripted_message_boxes.h"
#include "test_support/text_recorder_printer.h"
#include "widget_lookup.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// What differs between the screens as the frame sees it.
template <typename Screen>
struct ScreenTraits;

template <>
struct ScreenTraits<MortgageTablesScreen>
{
    // The value the Show Graph test expects in state.chartSource once this screen has handed over
    // to the charts.
    static constexpr ChartSource source = ChartSource::MortgageTables;
    // The text the help panel is checked against, after its CRLF line ends are turned into LF.
    static QString helpText() { return MortgageTablesHelpText(); }
};

template <>
struct ScreenTraits<ComparisonsScreen>
{
    static constexpr ChartSource source = ChartSource::MortgageComparisons;
    static QString helpText() { return ComparisonsHelpText(); }
};

template <>
struct ScreenTraits<MortgagePlannerScreen>
{
    static constexpr ChartSource source = ChartSource::MortgagePlanner;
    static QString helpText() { return MortgagePlannerHelpText(); }
};

// Each test gets a fresh screen over fresh state and scripted services; the screen is shown and
// made the active window before any test runs, since the focus and key checks need keyboard input
// to reach it.
template <typename Screen>
struct CalculationScreenTest : ::testing::Test
{
    // services is declared after state, messages, printer and launcher, so those members are
    // already constructed when it is bound to them here.
    CalculationScreenTest() : services{state, messages, printer, launcher}
    {
        // The state is set up before the screen is constructed, because the screen receives it
        // through services.
        InitialiseRateFactor(state);
        state.CurrencySymbol = "$";
        state.LinesPerPage = 59;
        screen = new Screen(services);
        screen->show();
        QApplication::setActiveWindow(screen);
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen));
    }

    // If the screen was already destroyed, the QPointer is null and deleting it does nothing.
    ~CalculationScreenTest() override { delete screen.data(); }

    // Each lookup goes by object name, so renaming a widget on any of the three screens breaks
    // these tests.
    QPushButton* button(const char* name) const { return FindControl<QPushButton>(screen.data(), name); }
    QPlainTextEdit* helpPanel() const { return FindControl<QPlainTextEdit>(screen.data(), "helpPanel"); }
    QLineEdit* principalField() const { return FindControl<QLineEdit>(screen.data(), "principalField"); }
    void click(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }

    SharedState state;
    ScriptedMessageBoxes messages;
    TextRecorderPrinter printer;
    ScriptedLauncher launcher;
    Services services;
    QPointer<Screen> screen;
};

using CalculationScreens = ::testing::Types<MortgageTablesScreen, ComparisonsScreen, MortgagePlannerScreen>;
// Each typed test runs once for each of the three screen types, with TypeParam as that screen.
TYPED_TEST_SUITE(CalculationScreenTest, CalculationScreens);

TYPED_TEST(CalculationScreenTest, HelpPanelOpensOverTheResultsTakesNoTypingAndClosesAgain)
{
    this->click("helpButton");
    EXPECT_TRUE(this->helpPanel()->isVisible());
    EXPECT_TRUE(this->helpPanel()->hasFocus());
    // The panel's plain text uses LF line ends, so the expected help text is normalised the same
    // way before the two are compared.
    EXPECT_EQ(this->helpPanel()->toPlainText(),
              ScreenTraits<TypeParam>::helpText().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_EQ(this->button("helpButton")->text(), QStringLiteral("Close &Help"));
    EXPECT_EQ(this->button("helpButton")->accessibleName(), QStringLiteral("Close Help"));
    // While help covers the results, Print and Show Graph are disabled, and they are enabled again
    // once it closes.
    EXPECT_FALSE(this->button("printButton")->isEnabled());
    EXPECT_FALSE(this->button("chartsButton")->isEnabled());

    // A typed key beeps and changes nothing; Enter goes back to the principal.
    QTest::keyClick(this->helpPanel(), Qt::Key_A);
    // The beep is counted by the scripted message boxes rather than sounded.
    EXPECT_EQ(this->messages.beeps, 1);
    // Only the first two characters are compared, which is enough to show the typed "a" did not
    // replace or precede the text.
    EXPECT_EQ(this->helpPanel()->toPlainText().left(2), ScreenTraits<TypeParam>::helpText().left(2));
    QTest::keyClick(this->helpPanel(), Qt::Key_Return);
    EXPECT_TRUE(this->principalField()->hasFocus());
    // Enter moves focus to the principal field but leaves the panel open.
    EXPECT_TRUE(this->helpPanel()->isVisible());

    this->click("helpButton");
    EXPECT_FALSE(this->helpPanel()->isVisible());
    // Closing the panel also empties it, not just hides it.
    EXPECT_TRUE(this->helpPanel()->toPlainText().isEmpty());
    EXPECT_EQ(this->button("helpButton")->text(), QStringLiteral("&Help"));
    EXPECT_EQ(this->button("helpButton")->accessibleName(), QStringLiteral("Help"));
    EXPECT_TRUE(this->button("printButton")->isEnabled());
    EXPECT_TRUE(this->button("chartsButton")->isEnabled());
}

TYPED_TEST(CalculationScreenTest, CalculateClosesAnOpenHelpPanel)
{
    this->click("helpButton");
    this->click("calculateButton");
    EXPECT_FALSE(this->helpPanel()->isVisible());
    EXPECT_EQ(this->button("helpButton")->text(), QStringLiteral("&Help"));
    EXPECT_TRUE(this->button("chartsButton")->isEnabled());
    // Calculating on the screen's starting entries raises no advisory.
    EXPECT_TRUE(this->messages.asked.empty());
}

TYPED_TEST(CalculationScreenTest, ShowGraphAnswersNoDataUntilCalculatedThenHandsOverToTheCharts)
{
    QSignalSpy charts(this->screen.data(), &TypeParam::chartsRequested);
    this->click("chartsButton");
    // ASSERT rather than EXPECT, so that asked[0] is never read when no message was recorded.
    ASSERT_EQ(this->messages.asked.size(), 1U);
    EXPECT_EQ(this->messages.asked[0].text, QStringLiteral("No Data to work with. Calculate."));
    EXPECT_EQ(this->messages.asked[0].title, QStringLiteral("Advisory"));
    EXPECT_EQ(charts.count(), 0);
    EXPECT_TRUE(this->screen->isVisible());

    this->click("calculateButton");
    this->click("chartsButton");
    EXPECT_EQ(this->messages.asked.size(), 1U);
    EXPECT_EQ(charts.count(), 1);
    // Handing over to the charts hides this screen and records which screen the data came from.
    EXPECT_FALSE(this->screen->isVisible());
    EXPECT_EQ(this->state.chartSource, ScreenTraits<TypeParam>::source);
}

TYPED_TEST(CalculationScreenTest, EscapeStaysAndExitLeavesOnce)
{
    QSignalSpy left(this->screen.data(), &TypeParam::leftScreen);
    // Escape is tried both in an entry field and on the screen itself; neither hides the screen or
    // emits leftScreen.
    QTest::keyClick(this->principalField(), Qt::Key_Escape);
    QTest::keyClick(this->screen.data(), Qt::Key_Escape);
    EXPECT_TRUE(this->screen->isVisible());
    EXPECT_EQ(left.count(), 0);

    this->click("exitButton");
    // Exit emits leftScreen exactly once and hides the screen.
    EXPECT_EQ(left.count(), 1);
    EXPECT_FALSE(this->screen->isVisible());
}

// Every command button lies wholly inside the window and no two overlap, so none hides another's
// caption (the file commands and Work Backwards once shared a place on Mortgage Tables).
TYPED_TEST(CalculationScreenTest, CommandButtonsLieInsideTheWindowAndNeverOverlap)
{
    // rect() is in the screen's own coordinates, the same ones each button is mapped into below.
    const QRect window = this->screen->rect();
    QList<QPushButton*> buttons;
    for (QPushButton* button : this->screen->template findChildren<QPushButton*>()) {
        // Hidden buttons are skipped, and so are buttons whose top-level window is not the screen
        // itself.
        if (button->isVisibleTo(this->screen.data()) && button->window() == this->screen.data())
            buttons.append(button);
    }
    // Requiring at least six buttons keeps the checks below from passing on an empty list.
    ASSERT_GE(buttons.size(), 6);
    for (int i = 0; i < buttons.size(); ++i) {
        const QRect place(buttons[i]->mapTo(this->screen.data(), QPoint(0, 0)), buttons[i]->size());
        EXPECT_TRUE(window.contains(place)) << buttons[i]->objectName().toStdString();
        // Starting j at i + 1 checks each pair of buttons once.
        for (int j = i + 1; j < buttons.size(); ++j) {
            const QRect other(buttons[j]->mapTo(this->screen.data(), QPoint(0, 0)), buttons[j]->size());
            EXPECT_FALSE(place.intersects(other))
                << buttons[i]->objectName().toStdString() << " overlaps " << buttons[j]->objectName().toStdString();
        }
    }
}

} // namespace
