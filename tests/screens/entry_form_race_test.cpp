// The Entry Form under the modal guard, on both calculation screens alike: the keyboard comes back
// to the screen when the form closes, and an exit that lands while the form runs, or after it has
// closed but before its command returned, is dropped (the form lives on the stack of the Entry
// Form command, so the screen must neither close nor be deleted under it).

#include "core/rates.h"
#include "core/shared_state.h"
#include "platform/services.h"
#include "screens/additional_payments_dialog.h"
#include "screens/comparisons_screen.h"
#include "screens/mortgage_tables_screen.h"
#include "test_support/scripted_launcher.h"
#include "test_support/scripted_message_boxes.h"
#include "test_support/text_recorder_printer.h"
#include "widget_lookup.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

template <typename Screen>
struct EntryFormRaceTest : ::testing::Test
{
    EntryFormRaceTest() : services{state, messages, printer, launcher}
    {
        InitialiseRateFactor(state);
        state.CurrencySymbol = "$";
        state.LinesPerPage = 59;
        screen = new Screen(services);
        QObject::connect(screen.data(), &Screen::leftScreen, [this] { ++menuShown; });
        screen->show();
        QApplication::setActiveWindow(screen);
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen));
    }

    ~EntryFormRaceTest() override { delete screen.data(); }

    QPushButton* button(const char* name) const { return FindControl<QPushButton>(screen.data(), name); }
    QLineEdit* principalField() const { return FindControl<QLineEdit>(screen.data(), "principalField"); }
    void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    SharedState state;
    ScriptedMessageBoxes messages;
    TextRecorderPrinter printer;
    ScriptedLauncher launcher;
    Services services;
    int menuShown = 0;
    QPointer<Screen> screen;
};

using CalculationScreens = ::testing::Types<MortgageTablesScreen, ComparisonsScreen>;
TYPED_TEST_SUITE(EntryFormRaceTest, CalculationScreens);

TYPED_TEST(EntryFormRaceTest, ScreenHasTheKeyboardAgainWhenTheEntryFormCloses)
{
    QTimer::singleShot(0, [] {
        QWidget* form = QApplication::activeModalWidget();
        ASSERT_NE(form, nullptr);
        auto* ok = FindControl<QPushButton>(form, "okButton");
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    this->click(this->button("additionalPaymentsButton"));
    ASSERT_TRUE(QTest::qWaitForWindowActive(this->screen));
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([this] { return this->state.ResultCount != 0; }, 2000));
}

// Alt+X starts "E&xit to Menu" with the 100 ms press of an access key; a click on "&Entry Form"
// before that opens the form, so the exit click lands inside the form's exec().
TYPED_TEST(EntryFormRaceTest, ExitAccessKeyLandingInsideTheEntryFormIsDropped)
{
    bool formSeen = false;
    bool screenStayedOpen = false;
    QTimer::singleShot(400, [&] {
        auto* form = qobject_cast<AdditionalPaymentsDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        formSeen = true;
        // The delayed exit click has fired by now; let any deletion it asked for come due.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        screenStayedOpen = !this->screen.isNull() && this->screen->isVisible();
        form->reject();
    });
    QTest::keyClick(this->principalField(), Qt::Key_X, Qt::AltModifier);
    this->click(this->button("additionalPaymentsButton"));
    EXPECT_TRUE(formSeen);
    EXPECT_TRUE(screenStayedOpen);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(this->screen.isNull());
    EXPECT_TRUE(this->screen->isVisible());
    EXPECT_EQ(this->menuShown, 0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Once the form has closed, the exit works as usual.
    this->click(this->button("exitButton"));
    EXPECT_EQ(this->menuShown, 1);
}

// An Entry Form closed by OK or Cancel hides at once, but its exec() returns only when its own
// event loop next runs. An exit click that comes due in between sees no modal window shown; it is
// dropped all the same.
TYPED_TEST(EntryFormRaceTest, ExitLandingAfterTheEntryFormClosedButBeforeItReturnedIsDropped)
{
    bool formSeen = false;
    bool screenStayedOpen = false;
    QTimer::singleShot(200, [&] {
        auto* form = qobject_cast<AdditionalPaymentsDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        formSeen = true;
        form->reject();
        this->button("exitButton")->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        screenStayedOpen = !this->screen.isNull() && this->screen->isVisible();
    });
    this->click(this->button("additionalPaymentsButton"));
    EXPECT_TRUE(formSeen);
    EXPECT_TRUE(screenStayedOpen);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(this->screen.isNull());
    EXPECT_TRUE(this->screen->isVisible());
    EXPECT_EQ(this->menuShown, 0);

    // Once the form's command has returned, the exit works as usual.
    this->click(this->button("exitButton"));
    EXPECT_EQ(this->menuShown, 1);
}

} // namespace
