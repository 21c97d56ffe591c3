// The window rules: the Motif hints computed for each kind of window, the Qt flags every window
// gets, and Alt+F4 reaching a window's own close handling.
#include "platform/window_rules.h"

#include "platform/message_boxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using namespace Motif;

// Flags that ask for a title bar and nothing else.
constexpr Qt::WindowFlags TitleOnly = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
// Marks both the functions field and the decorations field of the hints as in use.
constexpr std::uint32_t Both = FlagFunctions | FlagDecorations;
// Function bits that a window under the rules must not carry: all, minimize, maximize and close.
constexpr std::uint32_t Forbidden = FunctionAll | FunctionMinimize | FunctionMaximize | FunctionClose;

TEST(WindowRules, MotifHintsForEachKindOfWindow)
{
    struct Case
    {
        const char* what;
        Qt::WindowFlags flags;
        bool fixedSize;
        TitleBar titleBar;
        MotifWmHints expected;
    };
    // A fixed size leaves only Move, and a resizable window adds Resize and a resize handle.
    // TitleBar::Hidden drops the title decoration, frameless keeps Move with no decorations, and
    // stays-on-bottom or no-focus flags change nothing. A plain Qt::Window without
    // CustomizeWindowHint gets every function and decoration, and a close hint adds FunctionClose
    // with no matching decoration.
    const Case cases[] = {
        {"screen",
         Qt::Window | TitleOnly,
         true,
         TitleBar::Shown,
         {Both, FunctionMove, DecorationBorder | DecorationTitle}},
        {"dialog",
         Qt::Dialog | TitleOnly,
         true,
         TitleBar::Shown,
         {Both, FunctionMove, DecorationBorder | DecorationTitle}},
        {"backdrop",
         Qt::Window | TitleOnly | Qt::WindowStaysOnBottomHint | Qt::WindowDoesNotAcceptFocus,
         true,
         TitleBar::Shown,
         {Both, FunctionMove, DecorationBorder | DecorationTitle}},
        {"screen, manager that keeps its buttons",
         Qt::Window | TitleOnly,
         true,
         TitleBar::Hidden,
         {Both, FunctionMove, DecorationBorder}},
        {"resizable",
         Qt::Window | TitleOnly,
         false,
         TitleBar::Shown,
         {Both, FunctionMove | FunctionResize, DecorationBorder | DecorationResizeHandle | DecorationTitle}},
        {"no title asked",
         Qt::Window | Qt::CustomizeWindowHint,
         true,
         TitleBar::Shown,
         {Both, FunctionMove, DecorationBorder}},
        {"frameless", Qt::Window | TitleOnly | Qt::FramelessWindowHint, true, TitleBar::Shown, {Both, FunctionMove, 0}},
        {"plain window gets every button",
         Qt::Window,
         false,
         TitleBar::Shown,
         {Both, FunctionMove | FunctionResize | FunctionMinimize | FunctionMaximize | FunctionClose,
          DecorationBorder | DecorationResizeHandle | DecorationTitle | DecorationMenu | DecorationMinimize |
              DecorationMaximize}},
        {"close button only",
         Qt::Window | TitleOnly | Qt::WindowCloseButtonHint,
         true,
         TitleBar::Shown,
         {Both, FunctionMove | FunctionClose, DecorationBorder | DecorationTitle}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MotifWmHints hints = WindowRuleHints(c.flags, c.fixedSize, c.titleBar);
        EXPECT_EQ(hints.flags, c.expected.flags);
        EXPECT_EQ(hints.functions, c.expected.functions);
        EXPECT_EQ(hints.decorations, c.expected.decorations);
        // Input mode and status are zero in every case.
        EXPECT_EQ(hints.inputMode, 0);
        EXPECT_EQ(hints.status, 0u);
    }
}

TEST(WindowRules, TitleBarAndTaskBarChoices)
{
    // The Openbox match ignores case; every other name, including an empty one, keeps the title
    // bar shown.
    EXPECT_EQ(TitleBarFor(QStringLiteral("Openbox")), TitleBar::Hidden);
    EXPECT_EQ(TitleBarFor(QStringLiteral("openbox")), TitleBar::Hidden);
    for (const char* name : {"Metacity", "Xfwm4", "KWin", "Mutter (Muffin)", ""})
        EXPECT_EQ(TitleBarFor(QString::fromLatin1(name)), TitleBar::Shown) << name;

    // A window skips the task bar when it is a tool window or stays on the bottom; a plain window
    // or dialog does not.
    EXPECT_TRUE(SkipsTaskbar(Qt::Tool | Qt::WindowStaysOnBottomHint));
    EXPECT_TRUE(SkipsTaskbar(Qt::Window | TitleOnly | Qt::WindowStaysOnBottomHint));
    EXPECT_TRUE(SkipsTaskbar(Qt::Tool | TitleOnly));
    EXPECT_FALSE(SkipsTaskbar(Qt::Window | TitleOnly));
    EXPECT_FALSE(SkipsTaskbar(Qt::Dialog | TitleOnly));
}

// Counts each close request and ignores it, so the window stays open and the count shows how many
// close events arrived.
class ClosingWindow : public QWidget
{
public:
    int closeRequests = 0;

protected:
    // Ignoring the event keeps the window open, so a later check can still see it visible.
    void closeEvent(QCloseEvent* event) override
    {
        ++closeRequests;
        event->ignore();
    }
};

TEST(WindowRules, EveryWindowLosesItsButtonsAndKeepsItsKind)
{
    ClosingWindow screen;
    // The screen starts with minimize, maximize and close hints, which the rules must strip.
    screen.setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    QDialog dialog;
    QWidget tool;
    tool.setWindowFlags(Qt::Tool);
    ApplyWindowRules(&screen);
    ApplyWindowRules(&dialog);
    ApplyWindowRules(&tool);
    // A second call must leave the same flags as the first.
    ApplyWindowRules(&tool); // twice is harmless

    const std::pair<QWidget*, Qt::WindowType> windows[] = {
        {&screen, Qt::Window}, {&dialog, Qt::Dialog}, {&tool, Qt::Tool}};
    for (const auto& [window, type] : windows) {
        const Qt::WindowFlags flags = window->windowFlags();
        // The rules keep each window's type: window, dialog or tool.
        EXPECT_EQ(window->windowType(), type);
        EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
        EXPECT_TRUE(flags & Qt::WindowTitleHint);
        for (Qt::WindowType button : {Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
                                      Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint})
            EXPECT_FALSE(flags & button) << type;
        // The cleared flags, run through the hint computation, must give no forbidden function.
        const MotifWmHints hints = WindowRuleHints(flags, true, TitleBar::Shown);
        EXPECT_EQ(hints.functions & Forbidden, 0u);
    }
}

TEST(WindowRules, AltF4AsksTheWindowToClose)
{
    ClosingWindow window;
    ApplyWindowRules(&window);
    window.show();
    window.activateWindow();
    // The key click is only tested once the window is active; the ASSERT ends the test if it never
    // becomes active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F4, Qt::AltModifier);
    // Alt+F4 delivers exactly one close event; because that event is ignored, the window stays
    // visible.
    EXPECT_EQ(window.closeRequests, 1);
    EXPECT_TRUE(window.isVisible());
}

// Found from outside: under Openbox a message box had a full title bar, and minimizing it left
// only the backdrop. A message box gets the rules of every other window, and is named by its title.
TEST(WindowRules, MessageBoxesFollowTheRulesAndAreNamedByTheirTitle)
{
    QtMessageBoxes boxes;
    for (const MessageButtons buttons : {MessageButtons::Ok, MessageButtons::YesNo}) {
        bool seen = false;
        // show() blocks in the box's own event loop, so a zero timer runs only after the box is up
        // and is the active modal widget.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seen = true;
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Advisory"));
            EXPECT_EQ(box->accessibleName(), QStringLiteral("Advisory"));
            const Qt::WindowFlags flags = box->windowFlags();
            EXPECT_EQ(box->windowType(), Qt::Dialog);
            EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
            EXPECT_TRUE(flags & Qt::WindowTitleHint);
            for (Qt::WindowType button : {Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
                                          Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint})
                EXPECT_FALSE(flags & button) << button;
            // Even the resizable case, the one with the most functions, gives no forbidden
            // function.
            EXPECT_EQ(WindowRuleHints(flags, false, TitleBar::Shown).functions & Forbidden, 0u);
            // Escape still answers the box as before.
            QTest::keyClick(box, Qt::Key_Escape);
        });
        const MessageAnswer answer =
            boxes.show(QStringLiteral("No Data to work with. Calculate."), QStringLiteral("Advisory"), buttons);
        EXPECT_TRUE(seen);
        // Escape answers Ok on an Ok-only box and No on a Yes/No box.
        EXPECT_EQ(answer, buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::No);
    }
}

TEST(WindowRules, RestoringBringsBackMinimizedWindowsOnly)
{
    QWidget minimized;
    QWidget normal;
    ApplyWindowRules(&minimized);
    ApplyWindowRules(&normal);
    minimized.show();
    normal.show();
    // The window is minimized after show, so there is a mapped window to restore.
    minimized.setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(minimized.isMinimized());

    // Afterwards the minimized window must be back and visible, and the window that was never
    // minimized must stay as it was.
    RestoreMinimizedWindows();
    EXPECT_FALSE(minimized.isMinimized());
    EXPECT_TRUE(minimized.isVisible());
    EXPECT_FALSE(normal.isMinimized());
}

} // namespace
