/*
 * Drives the Personalize dialog over a SharedState and a settings file in a temporary directory,
 * and checks which choices it marks, when each edit reaches the state, what it writes to the file
 * and how its two text boxes filter incoming text. Clicking a compounding or printer-font option
 * stores it at once. The rate factor's derived day counts and the contents of the boxes are
 * applied only when focus leaves them or when the exit command runs. Leaving saves the file and
 * calls the line-measuring callback. ScriptedMessageBoxes records every beep and message box, so
 * tests can count them.
 */
#include "app/personalize_dialog.h"
#include "app/settings_file.h"
#include "core/shared_state.h"
#include "platform/filtered_line_edit.h"
#include "platform/message_boxes.h"
#include "test_support/scripted_message_boxes.h"
#include "widget_lookup.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Returns "<missing>" when the file cannot be opened, so a test can compare against it to show
// that nothing was written.
QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

// The controls of the Personalize screen, found by their object names.
QRadioButton* CompoundingOption(const QWidget& screen, int i)
{
    return FindControl<QRadioButton>(screen, QStringLiteral("compoundingOption%1").arg(i));
}
QRadioButton* RateFactorOption(const QWidget& screen, int i)
{
    return FindControl<QRadioButton>(screen, QStringLiteral("rateFactorOption%1").arg(i));
}
QRadioButton* PrinterFontOption(const QWidget& screen, int i)
{
    return FindControl<QRadioButton>(screen, QStringLiteral("printerFontOption%1").arg(i));
}
QGroupBox* Group(const QWidget& screen, const char* name)
{
    return FindControl<QGroupBox>(screen, QString::fromLatin1(name));
}
FilteredLineEdit* SymbolField(const QWidget& screen)
{
    return FindControl<FilteredLineEdit>(screen, QStringLiteral("symbolField"));
}
FilteredLineEdit* NameField(const QWidget& screen)
{
    return FindControl<FilteredLineEdit>(screen, QStringLiteral("nameField"));
}
QPushButton* ExitButton(const QWidget& screen)
{
    return FindControl<QPushButton>(screen, QStringLiteral("exitButton"));
}

// The Personalize screen over a store as start-up leaves it: 365 days, "$", no file yet.
class PersonalizeDialogTest : public ::testing::Test
{
protected:
    // InitialiseRateFactor leaves the 365-day factor, which the screen marks as rate factor option
    // 1.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        settingsPath = m_dir.filePath("Personal.Mtg");
        InitialiseRateFactor(state);
        state.CurrencySymbol = "$";
        state.LinesPerPage = 59;
    }

    // Opens the screen modeless (so the test can drive it) and gives it the keyboard focus.
    PersonalizeDialog& open()
    {
        // The callback counts its calls and sets LinesPerPage to 62, a value SetUp never uses, so
        // a test can see that leaving measured.
        screen = std::make_unique<PersonalizeDialog>(state, messages, settingsPath, [this] {
            ++measured;
            state.LinesPerPage = 62;
            return true;
        });
        screen->show();
        screen->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        return *screen;
    }

    static void click(QWidget* widget)
    {
        // Presses 6 pixels in from the left edge at mid-height, not at the widget's centre.
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(6, widget->height() / 2));
    }

    QTemporaryDir m_dir;
    QString settingsPath;
    SharedState state;
    ScriptedMessageBoxes messages;
    std::unique_ptr<PersonalizeDialog> screen;
    int measured = 0;
};

TEST_F(PersonalizeDialogTest, OpensWithTheStoredChoicesMarked)
{
    state.defaultCompounding = Compounding::Semiannual;
    state.rateFactor = RateFactor::Days365;
    state.PrinterFontChoice = 1;
    state.UserName = "Ann Lee";
    PersonalizeDialog& s = open();
    EXPECT_EQ(s.windowTitle(), "Personalize");
    // Semiannual is compounding option 3 and 365 days is rate factor option 1; every other option
    // must be clear.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(CompoundingOption(s, i)->isChecked(), i == 3) << i;
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(RateFactorOption(s, i)->isChecked(), i == 1) << i;
    // Five compounding choices, seven rate factors, two printer fonts: no more.
    EXPECT_EQ(s.findChild<QRadioButton*>(QStringLiteral("compoundingOption5")), nullptr);
    EXPECT_EQ(s.findChild<QRadioButton*>(QStringLiteral("rateFactorOption7")), nullptr);
    EXPECT_EQ(s.findChild<QRadioButton*>(QStringLiteral("printerFontOption2")), nullptr);
    EXPECT_TRUE(PrinterFontOption(s, 1)->isChecked());
    EXPECT_EQ(SymbolField(s)->text(), "$");
    EXPECT_EQ(NameField(s)->text(), "Ann Lee");
    EXPECT_EQ(Group(s, "compoundingGroup")->title(), "Change interest compound period");
    EXPECT_EQ(Group(s, "rateFactorGroup")->title(), "Change interest rate factor - days");
    EXPECT_EQ(Group(s, "printerFontGroup")->title(), "Change printer fonts");
    EXPECT_EQ(CompoundingOption(s, 4)->text(), "Annual");
    EXPECT_EQ(RateFactorOption(s, 0)->text(), "365.25");
    EXPECT_EQ(PrinterFontOption(s, 1)->text(), "Courier New 11 point font.");
    // The "&" makes x the access key, which ExitSavesMeasuresAndCloses presses as Alt+X.
    EXPECT_EQ(ExitButton(s)->text(), "E&xit to Menu");
    // Neither default nor auto-default, so Enter pressed in a box does not trigger it.
    EXPECT_FALSE(ExitButton(s)->isDefault());
    EXPECT_FALSE(ExitButton(s)->autoDefault());
    EXPECT_EQ(SymbolField(s)->maxLength(), 1);
    EXPECT_EQ(NameField(s)->maxLength(), 82);
}

TEST_F(PersonalizeDialogTest, EveryControlIsWholeInsideItsParent)
{
    PersonalizeDialog& s = open();
    // Every visible child must lie wholly within its parent's rectangle. Radio buttons and labels
    // must also be at least as wide as their preferred width, so no text is clipped.
    for (QWidget* control : s.findChildren<QWidget*>()) {
        if (!control->isVisibleTo(&s) || control->parentWidget() == nullptr || control->isWindow())
            continue;
        const QString name = control->objectName();
        EXPECT_TRUE(control->parentWidget()->rect().contains(control->geometry())) << name.toStdString();
        if (qobject_cast<QRadioButton*>(control) || qobject_cast<QLabel*>(control)) {
            EXPECT_LE(control->sizeHint().width(), control->width()) << name.toStdString();
        }
    }
    // Each group's title must fit in the group's width less 8 pixels.
    for (QGroupBox* frame : {Group(s, "compoundingGroup"), Group(s, "printerFontGroup"), Group(s, "rateFactorGroup")})
        EXPECT_LE(frame->fontMetrics().horizontalAdvance(frame->title()), frame->width() - 8);
}

TEST_F(PersonalizeDialogTest, AStoredValueWithNoOptionMarksNoneOfItsGroup)
{
    state.defaultCompounding = StoredCompounding::fromStoredNumber(9);
    state.PrinterFontChoice = -1;
    PersonalizeDialog& s = open();
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(CompoundingOption(s, i)->isChecked()) << i;
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(PrinterFontOption(s, i)->isChecked()) << i;
    EXPECT_TRUE(RateFactorOption(s, 1)->isChecked());
    // Nothing chosen, nothing changed.
    click(ExitButton(s));
    // The unmatched values are written back as they were, with printer font -1 first and
    // compounding 9 last; no default replaces them.
    EXPECT_EQ(ReadBytes(settingsPath), QByteArray("-1,\"\",\"$\",9\r\n"));
}

TEST_F(PersonalizeDialogTest, EveryClickStoresItsChoiceAtOnce)
{
    PersonalizeDialog& s = open();
    // The order differs from 0 to 4, so every click changes the stored number, which equals the
    // option index.
    for (int i : {4, 0, 2, 1, 3}) {
        click(CompoundingOption(s, i));
        EXPECT_EQ(state.defaultCompounding.storedNumber(), i);
    }
    for (int i : {1, 0}) {
        click(PrinterFontOption(s, i));
        EXPECT_EQ(state.PrinterFontChoice, i);
    }
}

TEST_F(PersonalizeDialogTest, TheRateFactorIsAppliedWhenTheFocusLeavesItsOption)
{
    struct Case
    {
        int index;
        float days;
        double twoWeek;
        double oneWeek;
    };
    // The period counts are the days divided by 14 and by 7: 360/14 = 25.714... and 360/7 =
    // 51.428..., while 364 gives exactly 26 and 52. Each case's days differ from those applied
    // before it, which the check made right after the click relies on.
    const Case cases[] = {
        {6, 360.0f, 25.71428571, 51.42857143},
        {0, 365.25f, 26.08928571, 52.17857143},
        {2, 364.0f, 26.0, 52.0},
    };
    PersonalizeDialog& s = open();
    for (const Case& c : cases) {
        click(RateFactorOption(s, c.index));
        EXPECT_EQ(PositionOf(state.rateFactor), c.index);
        EXPECT_NE(state.DaysInYear, c.days) << "applied only when the focus leaves the option";
        NameField(s)->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(state.DaysInYear, c.days);
        EXPECT_DOUBLE_EQ(state.TwoWeekPeriodsPerYear, c.twoWeek);
        EXPECT_DOUBLE_EQ(state.OneWeekPeriodsPerYear, c.oneWeek);
    }
}

TEST_F(PersonalizeDialogTest, ArrowKeysMoveTheRateFactorAndLeavingAppliesIt)
{
    PersonalizeDialog& s = open();
    RateFactorOption(s, 1)->setFocus(Qt::TabFocusReason);
    // Down moves from option 1 (365) to option 2 and stores Days364 at once; Tab then takes focus
    // off it, and only that applies 364 days.
    QTest::keyClick(RateFactorOption(s, 1), Qt::Key_Down);
    EXPECT_EQ(state.rateFactor, RateFactor::Days364);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(state.DaysInYear, 364.0f);
}

TEST_F(PersonalizeDialogTest, TheBoxesAreStoredWhenTheFocusLeavesThem)
{
    PersonalizeDialog& s = open();
    SymbolField(s)->setFocus(Qt::TabFocusReason);
    SymbolField(s)->selectAll();
    // Replaces the selected "$", but the state keeps "$" until focus leaves the box.
    QTest::keyClicks(SymbolField(s), "£");
    EXPECT_EQ(state.CurrencySymbol, "$") << "not before leaving";
    NameField(s)->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(state.CurrencySymbol, "£");
    QTest::keyClicks(NameField(s), "Ann <Lee>, Jr.");
    QTest::keyClick(NameField(s), Qt::Key_Return);
    EXPECT_TRUE(s.isVisible()) << "Enter in a box does not leave the screen";
    SymbolField(s)->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(state.UserName, "Ann <Lee>, Jr.");
    // Backspace removes the one-character symbol, and focus leaving then stores the empty string.
    QTest::keyClick(SymbolField(s), Qt::Key_Backspace);
    NameField(s)->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(state.CurrencySymbol, "") << "the symbol may be emptied";
}

TEST_F(PersonalizeDialogTest, DoubleQuotesNeverEnterTheBoxes)
{
    PersonalizeDialog& s = open();
    NameField(s)->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(NameField(s), "Ann \"Nan\" Lee");
    EXPECT_EQ(NameField(s)->text(), "Ann Nan Lee");
    // One beep for each refused quote, so two here.
    EXPECT_EQ(messages.beeps, 2);

    QApplication::clipboard()->setText("\"Lee, Ann\"");
    NameField(s)->clear();
    // Ctrl+V pastes, and both quotes are removed; no beep count is checked for a paste.
    QTest::keyClick(NameField(s), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(NameField(s)->text(), "Lee, Ann");

    // A pasted "€" keeps its symbol within the one-character box.
    QApplication::clipboard()->setText("\"€\"");
    SymbolField(s)->setFocus(Qt::TabFocusReason);
    SymbolField(s)->clear();
    QTest::keyClick(SymbolField(s), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(SymbolField(s)->text(), "€");

    // A dropped text loses its quotes as well.
    NameField(s)->clear();
    QMimeData dropped;
    dropped.setText("\"Ann\" Lee");
    // A drag-enter comes before the drop, as it does in a real drag.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(NameField(s), &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(NameField(s), &drop);
    EXPECT_EQ(NameField(s)->text(), "Ann Lee");

    // Text set from anywhere else is cleaned too.
    NameField(s)->clear();
    NameField(s)->insert("a\"b");
    EXPECT_EQ(NameField(s)->text(), "ab");
    // None of these refusals raised a message box; they only beep.
    EXPECT_EQ(messages.asked.size(), 0u);
}

TEST_F(PersonalizeDialogTest, ExitSavesMeasuresAndCloses)
{
    PersonalizeDialog& s = open();
    click(CompoundingOption(s, 2));
    click(PrinterFontOption(s, 1));
    click(RateFactorOption(s, 6));
    NameField(s)->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(NameField(s), "Lee, Ann");
    // Alt+X: the name is stored by the focus leaving the box, before the file is written.
    // (an access key presses the button visibly and clicks it a moment later)
    QTest::keyClick(NameField(s), Qt::Key_X, Qt::AltModifier);
    // Waits up to 2000 ms because the access key clicks the button a moment after the key press.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !s.isVisible(); }, 2000));
    EXPECT_EQ(s.result(), QDialog::Accepted);
    // Printer font 1 comes first and compounding 2 last. Rate factor option 6 is not part of the
    // line, but it is applied to DaysInYear as 360.
    EXPECT_EQ(ReadBytes(settingsPath), QByteArray("1,\"Lee, Ann\",\"$\",2\r\n"));
    EXPECT_EQ(measured, 1);
    // 62 comes from the fixture's callback, which ran once.
    EXPECT_EQ(state.LinesPerPage, 62);
    EXPECT_EQ(state.DaysInYear, 360.0f);
    EXPECT_EQ(state.UserName, "Lee, Ann");
}

TEST_F(PersonalizeDialogTest, LeavingWithoutChangesRewritesTheSameValues)
{
    QFile file(settingsPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is written and read first, so the state starts from it, and leaving rewrites it
    // byte for byte.
    file.write("1,\"Ann Lee\",\"$\",2\r\n");
    file.close();
    ReadPersonalSettingsFile(settingsPath, state);
    PersonalizeDialog& s = open();
    click(ExitButton(s));
    EXPECT_EQ(ReadBytes(settingsPath), QByteArray("1,\"Ann Lee\",\"$\",2\r\n"));
}

TEST_F(PersonalizeDialogTest, EscapeDoesNotLeaveAndACloseRequestActsAsExit)
{
    PersonalizeDialog& s = open();
    // Escape neither closes the screen nor writes the file.
    QTest::keyClick(&s, Qt::Key_Escape);
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(ReadBytes(settingsPath), QByteArray("<missing>"));

    SymbolField(s)->setFocus(Qt::TabFocusReason);
    SymbolField(s)->selectAll();
    QTest::keyClicks(SymbolField(s), "R");
    s.close();
    EXPECT_FALSE(s.isVisible());
    // A close request saves just as exit does: the new symbol R, with the start-up printer font
    // and compounding both written as 0.
    EXPECT_EQ(ReadBytes(settingsPath), QByteArray("0,\"\",\"R\",0\r\n"));
}

// Even when the window never had the keyboard focus (no focus-leave events), the exit command
// stores the edited box and applies the clicked rate factor before saving.
TEST_F(PersonalizeDialogTest, ExitCompletesWhatLeavingWouldDoWithoutFocusEvents)
{
    // The dialog is never shown, so it gets no focus events, and its measuring callback reports
    // failure.
    PersonalizeDialog s(state, messages, settingsPath, [] { return false; });
    // setChecked and setText change the controls without the focus changes that normally store
    // their values.
    RateFactorOption(s, 5)->setChecked(true);
    NameField(s)->setText("Ann");
    ExitButton(s)->click();
    EXPECT_EQ(state.rateFactor, RateFactor::Days361);
    EXPECT_EQ(state.DaysInYear, 361.0f);
    EXPECT_EQ(state.UserName, "Ann");
    EXPECT_EQ(state.LinesPerPage, 59) << "an unmeasurable printer leaves LinesPerPage alone";
}

TEST_F(PersonalizeDialogTest, AnUneditedLongSymbolFromTheFileIsKept)
{
    // Three characters, more than the box's one-character limit.
    state.CurrencySymbol = "US$";
    PersonalizeDialog& s = open();
    click(ExitButton(s));
    // The box was never edited, so exit stores the symbol as it stands instead of cutting it to
    // the limit.
    EXPECT_EQ(state.CurrencySymbol, "US$");
}

// Types `text` as one key press each character, whatever its script.
void Type(QWidget* box, const QString& text)
{
    // Each code point is sent as text with Key_unknown, so the box sees typed text with no key
    // code. toUcs4 keeps a character beyond 16 bits, such as the emoji below, whole instead of
    // split in two.
    for (const char32_t c : text.toUcs4()) {
        const QString character = QString::fromUcs4(&c, 1);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(box, &release);
    }
}

// The file holds one byte per character in Windows-1252, and a symbol that would read back as part
// of an amount is no symbol: the boxes refuse such characters as they refuse a double quote.
TEST_F(PersonalizeDialogTest, TheBoxesRefuseCharactersTheFileCannotHold)
{
    auto& s = open();
    FilteredLineEdit* symbol = SymbolField(s);
    FilteredLineEdit* name = NameField(s);
    symbol->setFocus(Qt::TabFocusReason);
    symbol->selectAll();
    // Digits, number punctuation, signs and the space are refused, and so are U+20B9 and an emoji,
    // which Windows-1252 cannot hold.
    const QString refusedSymbols[] = {
        "1", "0", ".", ",", "-", "+", " ", QString::fromUtf8("\u20B9"), QString::fromUtf8("\U0001F600")};
    int beeps = 0;
    for (const QString& refused : refusedSymbols) {
        Type(symbol, refused);
        EXPECT_EQ(symbol->text(), "$") << refused.toStdString();
        // Each refused character adds exactly one beep, and the box keeps "$" throughout.
        EXPECT_EQ(messages.beeps, ++beeps) << refused.toStdString();
    }
    // U+20AC has a Windows-1252 byte, so it is taken without a beep and replaces the selected "$".
    Type(symbol, QString::fromUtf8("\u20AC"));
    EXPECT_EQ(symbol->text(), QString::fromUtf8("\u20AC"));
    EXPECT_EQ(messages.beeps, beeps);

    name->setFocus(Qt::TabFocusReason);
    // Digits, the comma and the full stop are allowed in the name. Only U+20B9 is dropped, with
    // one beep, which leaves two spaces side by side.
    Type(name, QString::fromUtf8("Zo\u00EB \u20B9 Lee, 1.5"));
    EXPECT_EQ(name->text(), QString::fromUtf8("Zo\u00EB  Lee, 1.5"));
    EXPECT_EQ(messages.beeps, beeps + 1);

    // A pasted text keeps what the box takes.
    QApplication::clipboard()->setText(QString::fromUtf8("\u0141\u00F3d\u017A \u20AC"));
    name->clear();
    QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
    // Of the pasted text, only the first and fourth characters, which Windows-1252 lacks, are
    // dropped; ó, d, the space and € remain.
    EXPECT_EQ(name->text(), QString::fromUtf8("\u00F3d \u20AC"));
    click(ExitButton(s));
    EXPECT_EQ(messages.asked.size(), 0u);
}

// Found from outside: a NUL or another control character could become the symbol, and a NUL
// stood inside the name. Whichever way text arrives (paste, an input method, a drop, insert), the
// boxes take no control character, and none reaches the file.
TEST_F(PersonalizeDialogTest, TheBoxesRefuseControlCharacters)
{
    auto& s = open();
    FilteredLineEdit* symbol = SymbolField(s);
    FilteredLineEdit* name = NameField(s);
    const QString nul(QChar(u'\0'));

    name->setFocus(Qt::TabFocusReason);
    name->clear();
    // The paste mixes NUL, 0x01, ESC and DEL into printable text. Only the control characters are
    // dropped, so the "[2J" that followed ESC stays.
    QApplication::clipboard()->setText(QStringLiteral("Ann") + nul + QStringLiteral("\x01Lee\x1B[2J\x7F"));
    QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(name->text(), QStringLiteral("AnnLee[2J"));
    name->clear();
    QInputMethodEvent composed;
    // A commit from an input method loses its NUL and tab in the same way.
    composed.setCommitString(QStringLiteral("Zo") + nul + QStringLiteral("\tE"));
    QApplication::sendEvent(name, &composed);
    EXPECT_EQ(name->text(), QStringLiteral("ZoE"));
    // Inserting nothing but control characters leaves the text unchanged.
    name->insert(nul + QStringLiteral("\r\n"));
    EXPECT_EQ(name->text(), QStringLiteral("ZoE"));

    symbol->setFocus(Qt::TabFocusReason);
    // For each of NUL, 0x01, DEL and tab, neither a paste nor an input method commit puts anything
    // into the symbol box.
    for (const QString& control : {nul, QStringLiteral("\x01"), QStringLiteral("\x7F"), QStringLiteral("\t")}) {
        SCOPED_TRACE(static_cast<int>(control.at(0).unicode()));
        symbol->clear();
        QApplication::clipboard()->setText(control);
        QTest::keyClick(symbol, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(symbol->text(), QString());
        QInputMethodEvent typed;
        typed.setCommitString(control);
        QApplication::sendEvent(symbol, &typed);
        EXPECT_EQ(symbol->text(), QString());
    }
    // The control character is dropped and U+00A3 kept, so a two-character paste still fills the
    // one-character box with a symbol.
    QApplication::clipboard()->setText(QStringLiteral("\x01\xA3"));
    QTest::keyClick(symbol, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(symbol->text(), QString::fromUtf8("\u00A3"));

    click(ExitButton(s));
    // The symbol is written as the single byte 0xA3, its Windows-1252 code.
    EXPECT_EQ(ReadBytes(settingsPath), QByteArray("0,\"ZoE\",\"\xA3\",0\r\n"));
}

// Text an input method commits is typed text: the boxes leave out what they refuse, with one beep
// per commit, and keep the rest; a refused commit leaves the selected text where it was.
TEST_F(PersonalizeDialogTest, InputMethodTextFollowsTheBoxesRules)
{
    auto& s = open();
    const auto commit = [](QWidget* box, const QString& text) {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(box, &event);
    };
    FilteredLineEdit* symbol = SymbolField(s);
    FilteredLineEdit* name = NameField(s);
    symbol->setFocus(Qt::TabFocusReason);
    symbol->selectAll();
    // The refused commit keeps the selected "$" and beeps once.
    commit(symbol, QStringLiteral("1"));
    EXPECT_EQ(symbol->text(), "$");
    EXPECT_EQ(messages.beeps, 1);
    symbol->selectAll();
    commit(symbol, QString::fromUtf8("\u20AC"));
    EXPECT_EQ(symbol->text(), QString::fromUtf8("\u20AC"));
    EXPECT_EQ(messages.beeps, 1);

    name->setFocus(Qt::TabFocusReason);
    // The two quotes and U+20B9 are all refused in one commit, which beeps once, so the total is
    // two.
    commit(name, QString::fromUtf8("Zo\u00EB \"\u20B9\" Lee"));
    EXPECT_EQ(name->text(), QString::fromUtf8("Zo\u00EB  Lee"));
    EXPECT_EQ(messages.beeps, 2);
    click(ExitButton(s));
    EXPECT_EQ(state.CurrencySymbol, "\u20AC");
    EXPECT_EQ(state.UserName, "Zo\u00EB  Lee");
}

// Found from outside: a save that failed went unnoticed. It is told once, on leaving.
TEST_F(PersonalizeDialogTest, AFailedSaveIsToldOnceOnLeaving)
{
    ASSERT_TRUE(QDir().mkdir(settingsPath)); // a directory stands where the file goes
    auto& s = open();
    NameField(s)->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(NameField(s), "Ann");
    click(ExitButton(s));
    // The screen closes even though the save failed.
    EXPECT_FALSE(s.isVisible());
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_TRUE(messages.asked[0].text.startsWith("Your settings could not be saved: "))
        << messages.asked[0].text.toStdString();
    // Text must follow the fixed prefix, so the message carries a reason.
    EXPECT_GT(messages.asked[0].text.size(), QStringLiteral("Your settings could not be saved: ").size());
    EXPECT_EQ(messages.asked[0].title, "Personalize");
    EXPECT_EQ(messages.asked[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(state.UserName, "Ann") << "the settings stay changed for this run";
    // Measuring still runs when the save fails.
    EXPECT_EQ(measured, 1);
    s.close();
    // A later close request raises no second message.
    EXPECT_EQ(messages.asked.size(), 1u);
}

} // namespace
