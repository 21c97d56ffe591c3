/*
 * Drives the Personalize screen (ChangeFnt) with real mouse, key, focus, clipboard and drop
 * events, over a SharedState, scripted message boxes and a settings path in a temporary directory.
 * The fixture's measuring callback counts its calls and moves LinesPerPage from 59 to 62, so a
 * test can tell whether leaving measured the printer. A radio choice reaches the state on the
 * click. The rate factor's days and the boxes' texts arrive only when the focus leaves them. The
 * exit command writes the file, measures and closes, and the tests read the file's bytes back to
 * check its single line.
 */
#include "app/change_fnt.h"
#include "app/quote_free_line_edit.h"
#include "app/settings_file.h"
#include "core/shared_state.h"
#include "platform/message_boxes.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QKeyEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A file that cannot be opened reads as "<missing>", so a test compares "nothing written" with the
// same EXPECT_EQ as any other content.
QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

// The Personalize screen over a store as start-up leaves it: 365 days, "$", no file yet.
class ChangeFntTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        settingsPath = m_dir.filePath("Personal.Mtg");
        // The rate factor as start-up leaves it. LinesPerPage starts at 59 so that the callback's
        // 62 shows whether measuring ran.
        InitialiseRateFactor(state);
        state.CurrencySymbol = "$";
        state.LinesPerPage = 59;
    }

    // Opens the screen modeless (so the test can drive it) and gives it the keyboard focus.
    ChangeFnt& open()
    {
        // The measuring callback counts each call and reports success, with a line count the tests
        // can tell apart from the starting value.
        screen = std::make_unique<ChangeFnt>(state, messages, settingsPath, [this] {
            ++measured;
            state.LinesPerPage = 62;
            return true;
        });
        screen->show();
        screen->activateWindow();
        // Focus-leave events store the boxes and apply the rate factor, so the window must be
        // active before a test types or tabs.
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        return *screen;
    }

    static void click(QWidget* widget)
    {
        // Clicks 6 pixels from the left edge, where a radio button's indicator sits. A radio
        // button takes a click only on its indicator and text, not on blank width to their right.
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(6, widget->height() / 2));
    }

    QTemporaryDir m_dir;
    QString settingsPath;
    SharedState state;
    ScriptedMessageBoxes messages;
    std::unique_ptr<ChangeFnt> screen;
    int measured = 0;
};

// A stored index checks exactly that option of its group. The captions, the exit button's access
// key and the boxes' length limits are checked as well.
TEST_F(ChangeFntTest, OpensWithTheStoredChoicesMarked)
{
    state.DefaultCompoundIndex = 3;
    state.RateFactorIndex = 1;
    state.PrinterFontChoice = 1;
    state.UserName = "Ann Lee";
    ChangeFnt& s = open();
    EXPECT_EQ(s.windowTitle(), "Personalize");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(s.CPeriod[i]->isChecked(), i == 3) << i;
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(s.IRFactor[i]->isChecked(), i == 1) << i;
    EXPECT_TRUE(s.PtrFt[1]->isChecked());
    EXPECT_EQ(s.InSy->text(), "$");
    EXPECT_EQ(s.InMyName->text(), "Ann Lee");
    EXPECT_EQ(s.Frame1->title(), "Change interest compound period");
    EXPECT_EQ(s.Frame3->title(), "Change interest rate factor - days");
    EXPECT_EQ(s.Frame2->title(), "Change printer fonts");
    EXPECT_EQ(s.CPeriod[4]->text(), "Annual");
    EXPECT_EQ(s.IRFactor[0]->text(), "365.25");
    EXPECT_EQ(s.PtrFt[1]->text(), "Courier New 11 point font.");
    EXPECT_EQ(s.ExitFonts->text(), "E&xit to Menu");
    // Because the exit button is neither default nor auto-default, Enter in a box cannot press it.
    EXPECT_FALSE(s.ExitFonts->isDefault());
    EXPECT_FALSE(s.ExitFonts->autoDefault());
    EXPECT_EQ(s.InSy->maxLength(), 1);
    EXPECT_EQ(s.InMyName->maxLength(), 82);
}

TEST_F(ChangeFntTest, EveryControlIsWholeInsideItsParent)
{
    ChangeFnt& s = open();
    for (QWidget* control : s.findChildren<QWidget*>()) {
        // Hidden and top-level widgets are skipped, so only laid-out children are checked for
        // lying wholly inside their parent.
        if (!control->isVisibleTo(&s) || control->parentWidget() == nullptr || control->isWindow())
            continue;
        const QString name = control->objectName();
        EXPECT_TRUE(control->parentWidget()->rect().contains(control->geometry())) << name.toStdString();
        if (qobject_cast<QRadioButton*>(control) || qobject_cast<QLabel*>(control)) {
            // A radio button or label narrower than its size hint would clip its text.
            EXPECT_LE(control->sizeHint().width(), control->width()) << name.toStdString();
        }
    }
    for (QGroupBox* frame : {s.Frame1, s.Frame2, s.Frame3})
        EXPECT_LE(frame->fontMetrics().horizontalAdvance(frame->title()), frame->width() - 8);
}

TEST_F(ChangeFntTest, AStoredValueWithNoOptionMarksNoneOfItsGroup)
{
    // Neither 9 nor -1 matches an option, so no button in those groups is checked. The rate factor
    // keeps its start-up option 1.
    state.DefaultCompoundIndex = 9;
    state.PrinterFontChoice = -1;
    ChangeFnt& s = open();
    for (QRadioButton* option : s.CPeriod)
        EXPECT_FALSE(option->isChecked());
    for (QRadioButton* option : s.PtrFt)
        EXPECT_FALSE(option->isChecked());
    EXPECT_TRUE(s.IRFactor[1]->isChecked());
    // Nothing chosen, nothing changed.
    click(s.ExitFonts);
    // Exit with nothing clicked writes the stored values back as they were: -1 and 9 at the two
    // ends of the line, with an empty name and "$" between them.
    EXPECT_EQ(ReadBytes(settingsPath), QByteArray("-1,\"\",\"$\",9\r\n"));
}

TEST_F(ChangeFntTest, EveryClickStoresItsChoiceAtOnce)
{
    ChangeFnt& s = open();
    // In this order each click changes the value, so a value left over from the previous click
    // cannot pass.
    for (int i : {4, 0, 2, 1, 3}) {
        click(s.CPeriod[i]);
        EXPECT_EQ(state.DefaultCompoundIndex, i);
    }
    for (int i : {1, 0}) {
        click(s.PtrFt[i]);
        EXPECT_EQ(state.PrinterFontChoice, i);
    }
}

TEST_F(ChangeFntTest, TheRateFactorIsAppliedWhenTheFocusLeavesItsOption)
{
    struct Case
    {
        int index;
        float days;
        double twoWeek;
        double oneWeek;
    };
    // Each expected per-year count is the days divided by 14 and by 7, e.g. 360 / 14 = 25.71428571
    // and 360 / 7 = 51.42857143. Each case's days also differ from the previous case's, which the
    // EXPECT_NE below relies on.
    const Case cases[] = {
        {6, 360.0f, 25.71428571, 51.42857143},
        {0, 365.25f, 26.08928571, 52.17857143},
        {2, 364.0f, 26.0, 52.0},
    };
    ChangeFnt& s = open();
    for (const Case& c : cases) {
        click(s.IRFactor[c.index]);
        EXPECT_EQ(state.RateFactorIndex, c.index);
        EXPECT_NE(state.DaysInYear, c.days) << "applied only when the focus leaves the option";
        s.InMyName->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(state.DaysInYear, c.days);
        EXPECT_DOUBLE_EQ(state.TwoWeekPeriodsPerYear, c.twoWeek);
        EXPECT_DOUBLE_EQ(state.OneWeekPeriodsPerYear, c.oneWeek);
    }
}

TEST_F(ChangeFntTest, ArrowKeysMoveTheRateFactorAndLeavingAppliesIt)
{
    ChangeFnt& s = open();
    s.IRFactor[1]->setFocus(Qt::TabFocusReason);
    // Down moves the check within the exclusive group from option 1 to option 2 and stores the
    // index at once. The Tab that leaves the group then applies 364 days.
    QTest::keyClick(s.IRFactor[1], Qt::Key_Down);
    EXPECT_EQ(state.RateFactorIndex, 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(state.DaysInYear, 364.0f);
}

TEST_F(ChangeFntTest, TheBoxesAreStoredWhenTheFocusLeavesThem)
{
    ChangeFnt& s = open();
    s.InSy->setFocus(Qt::TabFocusReason);
    s.InSy->selectAll();
    QTest::keyClicks(s.InSy, "£");
    EXPECT_EQ(state.CurrencySymbol, "$") << "not before leaving";
    s.InMyName->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(state.CurrencySymbol, "£");
    QTest::keyClicks(s.InMyName, "Ann <Lee>, Jr.");
    // Return must not close the screen. The name is stored only when the focus next moves to the
    // symbol box.
    QTest::keyClick(s.InMyName, Qt::Key_Return);
    EXPECT_TRUE(s.isVisible()) << "Enter in a box does not leave the screen";
    s.InSy->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(state.UserName, "Ann <Lee>, Jr.");
    // Backspace empties the one-character box, and the empty symbol is stored as it is.
    QTest::keyClick(s.InSy, Qt::Key_Backspace);
    s.InMyName->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(state.CurrencySymbol, "") << "the symbol may be emptied";
}

TEST_F(ChangeFntTest, DoubleQuotesNeverEnterTheBoxes)
{
    ChangeFnt& s = open();
    s.InMyName->setFocus(Qt::TabFocusReason);
    // Each refused quote beeps once, so two quotes give two beeps while the rest of the text is
    // kept.
    QTest::keyClicks(s.InMyName, "Ann \"Nan\" Lee");
    EXPECT_EQ(s.InMyName->text(), "Ann Nan Lee");
    EXPECT_EQ(messages.beeps, 2);

    QApplication::clipboard()->setText("\"Lee, Ann\"");
    s.InMyName->clear();
    // Quotes in a pasted text are dropped as well.
    QTest::keyClick(s.InMyName, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(s.InMyName->text(), "Lee, Ann");

    // A pasted "€" keeps its symbol within the one-character box.
    QApplication::clipboard()->setText("\"€\"");
    s.InSy->setFocus(Qt::TabFocusReason);
    s.InSy->clear();
    // Three pasted characters fit the one-character box only because the quotes are removed before
    // the length limit cuts the text.
    QTest::keyClick(s.InSy, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(s.InSy->text(), "€");

    // A dropped text loses its quotes as well.
    s.InMyName->clear();
    QMimeData dropped;
    dropped.setText("\"Ann\" Lee");
    // The drag-enter event comes first so that the box accepts the drop that follows.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(s.InMyName, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(s.InMyName, &drop);
    EXPECT_EQ(s.InMyName->text(), "Ann Lee");

    // Text set from anywhere else is cleaned too.
    s.InMyName->clear();
    // insert() bypasses the keyboard, which shows that the cleaning acts on the text itself.
    s.InMyName->insert("a\"b");
    EXPECT_EQ(s.InMyName->text(), "ab");
    // Refusals are beeps only; no message box is shown.
    EXPECT_EQ(messages.asked.size(), 0u);
}

TEST_F(ChangeFntTest, ExitSavesMeasuresAndCloses)
{
    ChangeFnt& s = open();
    click(s.CPeriod[2]);
    click(s.PtrFt[1]);
    click(s.IRFactor[6]);
    s.InMyName->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(s.InMyName, "Lee, Ann");
    // Alt+X: the name is stored by the focus leaving the box, before the file is written.
    // (an access key presses the button visibly and clicks it a moment later)
    QTest::keyClick(s.InMyName, Qt::Key_X, Qt::AltModifier);
    // The wait is needed because the access key's click arrives a moment after the key press.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !s.isVisible(); }, 2000));
    EXPECT_EQ(s.result(), QDialog::Accepted);
    // The line holds the font choice, the quoted name, the quoted symbol and the compound index,
    // in that order: 1, the typed name, "$", 2. The rate factor's 360 days reach the state even
    // though the line has no field for them.
    EXPECT_EQ(ReadBytes(settingsPath), QByteArray("1,\"Lee, Ann\",\"$\",2\r\n"));
    EXPECT_EQ(measured, 1);
    EXPECT_EQ(state.LinesPerPage, 62);
    EXPECT_EQ(state.DaysInYear, 360.0f);
    EXPECT_EQ(state.UserName, "Lee, Ann");
}

TEST_F(ChangeFntTest, LeavingWithoutChangesRewritesTheSameValues)
{
    QFile file(settingsPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("1,\"Ann Lee\",\"$\",2\r\n");
    file.close();
    // The screen starts from values read back from this file, so exit must write identical bytes.
    ReadPersonalSettingsFile(settingsPath, state);
    ChangeFnt& s = open();
    click(s.ExitFonts);
    EXPECT_EQ(ReadBytes(settingsPath), QByteArray("1,\"Ann Lee\",\"$\",2\r\n"));
}

TEST_F(ChangeFntTest, EscapeDoesNotLeaveAndACloseRequestActsAsExit)
{
    ChangeFnt& s = open();
    // Escape neither closes the screen nor writes the file.
    QTest::keyClick(&s, Qt::Key_Escape);
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(ReadBytes(settingsPath), QByteArray("<missing>"));

    s.InSy->setFocus(Qt::TabFocusReason);
    s.InSy->selectAll();
    QTest::keyClicks(s.InSy, "R");
    s.close();
    EXPECT_FALSE(s.isVisible());
    // A close request writes the file as exit does. The edited "R" is written, with 0 for the font
    // choice and the compound index, which the fixture never set.
    EXPECT_EQ(ReadBytes(settingsPath), QByteArray("0,\"\",\"R\",0\r\n"));
}

// Even when the window never had the keyboard focus (no focus-leave events), the exit command
// stores the edited box and applies the clicked rate factor before saving.
TEST_F(ChangeFntTest, ExitCompletesWhatLeavingWouldDoWithoutFocusEvents)
{
    // The screen is never shown, so no focus event fires, and this callback fails to measure.
    ChangeFnt s(state, messages, settingsPath, [] { return false; });
    s.IRFactor[5]->setChecked(true);
    s.InMyName->setText("Ann");
    s.ExitFonts->click();
    EXPECT_EQ(state.RateFactorIndex, 5);
    EXPECT_EQ(state.DaysInYear, 361.0f);
    EXPECT_EQ(state.UserName, "Ann");
    EXPECT_EQ(state.LinesPerPage, 59) << "an unmeasurable printer leaves LinesPerPage alone";
}

TEST_F(ChangeFntTest, AnUneditedLongSymbolFromTheFileIsKept)
{
    // Three characters, more than the box's one-character limit. They are kept because the box was
    // never edited.
    state.CurrencySymbol = "US$";
    ChangeFnt& s = open();
    click(s.ExitFonts);
    EXPECT_EQ(state.CurrencySymbol, "US$");
}

// Types `text` as one key press each character, whatever its script.
void Type(QWidget* box, const QString& text)
{
    // Walks by code point, so a character outside the Basic Multilingual Plane is sent as one key
    // event rather than as two surrogate halves.
    for (const char32_t c : text.toUcs4()) {
        const QString character = QString::fromUcs4(&c, 1);
        // Uses Key_unknown with the character as the event text, so any character reaches the
        // box's key handling whether or not a key on the keyboard produces it.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(box, &release);
    }
}

// The file holds one byte per character in Windows-1252, and a symbol that would read back as part
// of an amount is no symbol: the boxes refuse such characters as they refuse a double quote.
TEST_F(ChangeFntTest, TheBoxesRefuseCharactersTheFileCannotHold)
{
    auto& s = open();
    s.InSy->setFocus(Qt::TabFocusReason);
    s.InSy->selectAll();
    // Digits, separators, signs and a space would read back as part of an amount, and the last two
    // characters are ones the file cannot hold. Each is refused with one beep, and the box keeps
    // "$".
    const QString refusedSymbols[] = {"1", "0", ".", ",", "-", "+", " ", QString::fromUtf8("\u20B9"),
                                      QString::fromUtf8("\U0001F600")};
    int beeps = 0;
    for (const QString& symbol : refusedSymbols) {
        Type(s.InSy, symbol);
        EXPECT_EQ(s.InSy->text(), "$") << symbol.toStdString();
        EXPECT_EQ(messages.beeps, ++beeps) << symbol.toStdString();
    }
    // A character the box accepts replaces the selected "$" without a beep.
    Type(s.InSy, QString::fromUtf8("\u20AC"));
    EXPECT_EQ(s.InSy->text(), QString::fromUtf8("\u20AC"));
    EXPECT_EQ(messages.beeps, beeps);

    s.InMyName->setFocus(Qt::TabFocusReason);
    // The name box accepts digits, commas, dots and spaces but refuses the one character the file
    // cannot hold, with one beep. The spaces on either side of it remain.
    Type(s.InMyName, QString::fromUtf8("Zo\u00EB \u20B9 Lee, 1.5"));
    EXPECT_EQ(s.InMyName->text(), QString::fromUtf8("Zo\u00EB  Lee, 1.5"));
    EXPECT_EQ(messages.beeps, beeps + 1);

    // A pasted text keeps what the box takes.
    QApplication::clipboard()->setText(QString::fromUtf8("\u0141\u00F3d\u017A \u20AC"));
    s.InMyName->clear();
    QTest::keyClick(s.InMyName, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(s.InMyName->text(), QString::fromUtf8("\u00F3d \u20AC"));
    click(s.ExitFonts);
    // Leaving after all of this raises no message.
    EXPECT_EQ(messages.asked.size(), 0u);
}

// Found from outside: a save that failed went unnoticed. It is told once, on leaving.
TEST_F(ChangeFntTest, AFailedSaveIsToldOnceOnLeaving)
{
    // A directory standing at the settings path makes the write fail.
    ASSERT_TRUE(QDir().mkdir(settingsPath));  // a directory stands where the file goes
    auto& s = open();
    s.InMyName->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(s.InMyName, "Ann");
    // Exit still closes, measures once and keeps the change in the state. The failure is reported
    // in a single Ok message titled "Personalize".
    click(s.ExitFonts);
    EXPECT_FALSE(s.isVisible());
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_TRUE(messages.asked[0].text.startsWith("Your settings could not be saved: ")) << messages.asked[0].text.toStdString();
    EXPECT_GT(messages.asked[0].text.size(), QStringLiteral("Your settings could not be saved: ").size());
    EXPECT_EQ(messages.asked[0].title, "Personalize");
    EXPECT_EQ(messages.asked[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(state.UserName, "Ann") << "the settings stay changed for this run";
    EXPECT_EQ(measured, 1);
    // A later close of the hidden screen does not report the failure again.
    s.close();
    EXPECT_EQ(messages.asked.size(), 1u);
}

} // namespace
