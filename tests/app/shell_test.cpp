/*
 * Tests the program shell: how start-up fills the shared state from the settings file and the
 * printer hook, how the menu and backdrop are laid out, where each menu command goes, and how
 * Personalize saves. ShellTest builds a Shell over scripted message boxes, a scripted launcher and
 * a printer that never prints, with a settings path in a temporary folder. makeShell routes the
 * menu's signals into the `opened` and `exits` records that the tests compare. Modal screens are
 * driven by WhenModalOpens, which must be called before the click that opens them. Tests that
 * build more than one shell reset `state` (and `measured`) first, because the fixture keeps them.
 */
#include "app/personalize_dialog.h"
#include "app/settings_file.h"
#include "app/shell.h"
#include "core/shared_state.h"
#include "platform/filtered_line_edit.h"
#include "platform/launcher.h"
#include "platform/message_boxes.h"
#include "platform/printer.h"
#include "platform/services.h"
#include "platform/twips.h"
#include "platform/window_rules.h"
#include "test_support/scripted_launcher.h"
#include "test_support/scripted_message_boxes.h"
#include "widget_lookup.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>

namespace {

// A file that cannot be opened reads as the "<missing>" marker, so tests can assert the settings
// file was never written; an existing empty file reads as empty bytes instead.
QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

// ASSERT_TRUE in a void helper records a fatal failure and returns from this helper only; the
// calling test keeps running.
void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The shell uses the printer only through the measuring hook; this one is never printed on.
class IdlePrinter : public Printer
{
public:
    void printAtColumn(int) override {}
    void printText(std::string_view) override {}
    void endLine() override {}
    void newPage() override {}
    bool endDoc() override { return true; }
    int page() const override { return 1; }
    double textHeightTwips(std::string_view) override { return 0.0; }
    bool setFont(const std::string&, double, bool) override { return true; }
    void printImage(const QImage&) override {}
    std::string errorText() const override { return {}; }
    std::string outputLocation() const override { return {}; }
};

// The main menu's commands and name label, found by their object names.
QPushButton* Command(const MainMenu& menu, const char* name)
{
    return FindControl<QPushButton>(menu, QString::fromLatin1(name));
}
QLabel* UserNameLabel(const MainMenu& menu)
{
    return FindControl<QLabel>(menu, QStringLiteral("userNameLabel"));
}

// Runs `step` on the modal screen once it is open, and closes any window left over so a failing
// test cannot hang in exec().
void WhenModalOpens(const std::function<void(QWidget*)>& step)
{
    // A zero-delay timer runs once the event loop turns. The click that follows starts the modal's
    // exec(), so the step runs inside that nested loop and sees the modal as active. If no modal
    // opened, `modal` is null, and the step must allow for that.
    QTimer::singleShot(0, [step] {
        QWidget* modal = QApplication::activeModalWidget();
        step(modal);
        // Whatever the step left open is closed, so the exec() that opened it returns instead of
        // waiting for input.
        if (QWidget* left = QApplication::activeModalWidget())
            left->close();
    });
}

class ShellTest : public ::testing::Test
{
protected:
    // The temporary folder is new for each test, so every test starts with no settings file unless
    // it writes one.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        settingsPath = m_dir.filePath("Personal.Mtg");
    }

    // Both windows are hidden before the fixture's members, the shell among them, are destroyed.
    void TearDown() override
    {
        if (shell) {
            shell->menu().hide();
            shell->backdrop().hide();
        }
    }

    // Each call replaces any earlier shell. The help paths set here are the ones the help tests
    // expect the launcher to receive.
    Shell& makeShell()
    {
        ShellConfig config;
        config.settingsPath = settingsPath;
        config.helpProgram = "/opt/norvane/norvane-help";
        config.helpDocument = "/opt/norvane/norvane-help.html";
        // The measuring hook counts every call. When the printer can measure, it sets 64 lines per
        // page and reports success; otherwise it reports failure and leaves LinesPerPage as the
        // shell set it (59 in the start-up cases).
        config.measureLinesPerPage = [this] {
            ++measured;
            if (!printerCanMeasure)
                return false;
            state.LinesPerPage = 64;
            return true;
        };
        shell = std::make_unique<Shell>(services, config);
        MainMenu* menu = &shell->menu();
        // The menu is the connections' context object, so they go away with the shell that
        // makeShell replaces.
        QObject::connect(menu, &MainMenu::tablesRequested, menu, [this] { opened.push_back("tables"); });
        QObject::connect(menu, &MainMenu::comparisonsRequested, menu, [this] { opened.push_back("comparisons"); });
        // With no `exitProgram` set, an exit only counts, so the test process keeps running.
        QObject::connect(menu, &MainMenu::exitRequested, menu,
                         exitProgram ? exitProgram : std::function<void()>([this] { ++exits; }));
        return *shell;
    }

    QTemporaryDir m_dir;
    QString settingsPath;
    SharedState state;
    ScriptedMessageBoxes messages;
    IdlePrinter printer;
    ScriptedLauncher launcher;
    // Services is built from the members declared above it, which are constructed first. The tests
    // read their results from `state`, so the shell must work on this object.
    Services services{state, messages, printer, launcher};
    std::unique_ptr<Shell> shell;
    // Read by the measuring hook each time it runs, so a test can set it before start().
    bool printerCanMeasure = true;
    int measured = 0;
    std::vector<std::string> opened;
    int exits = 0;
    std::function<void()> exitProgram; // what exitRequested runs; counts in `exits` when empty
};

// Each case traces how often start-up measures the printer. A missing file measures once, and so
// does a short file like "1,\"Ann\"". A complete four-field line measures a second time. In every
// case the rate factor starts at 365 days: 365 / 14 = 26.07142857 two-week periods and 365 / 7 =
// 52.14285714 one-week periods.
TEST_F(ShellTest, StartUpFillsTheStoreAndShowsTheMenuAboveTheBackdrop)
{
    struct Case
    {
        const char* name;
        bool printerCanMeasure;
        const char* file; // nullptr: no settings file
        int measuredTimes;
        int linesPerPage;
    };
    const Case cases[] = {
        {"no file, printer", true, nullptr, 1, 64},
        {"no printer", false, nullptr, 1, 59},
        {"whole file: measured again", true, "0,\"\",\"$\",0\r\n", 2, 64},
        {"whole file, no printer", false, "0,\"\",\"$\",0\r\n", 2, 59},
        {"short file: not measured again", true, "1,\"Ann\"\r\n", 1, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // State, the measure count and the file are reset per case; makeShell then replaces the
        // previous case's shell.
        state = SharedState{};
        measured = 0;
        printerCanMeasure = c.printerCanMeasure;
        QFile::remove(settingsPath);
        if (c.file != nullptr)
            WriteBytes(settingsPath, c.file);
        Shell& s = makeShell();
        s.start();
        EXPECT_EQ(measured, c.measuredTimes);
        EXPECT_EQ(state.LinesPerPage, c.linesPerPage);
        EXPECT_EQ(state.rateFactor, RateFactor::Days365);
        EXPECT_EQ(state.DaysInYear, 365.0f);
        EXPECT_DOUBLE_EQ(state.TwoWeekPeriodsPerYear, 26.07142857);
        EXPECT_DOUBLE_EQ(state.OneWeekPeriodsPerYear, 52.14285714);
        EXPECT_EQ(state.CurrencySymbol, "$");
        EXPECT_TRUE(s.backdrop().isVisible());
        EXPECT_TRUE(s.menu().isVisible());
        // The condition is false whenever a file was given, so only the no-file cases check that
        // start-up created none.
        EXPECT_FALSE(QFile::exists(settingsPath) && c.file == nullptr) << "start-up writes nothing";
    }
}

// The program is started from the user's folder, and a relative file name the user gives means a
// file there: start-up keeps that folder current, and the program finds its own files (settings,
// help viewer, help document) by full paths that do not depend on it.
TEST_F(ShellTest, StartUpKeepsTheUsersWorkingDirectory)
{
    // The current folder is restored at the end so later tests run from where they started.
    const QString before = QDir::currentPath();
    QTemporaryDir userFolder;
    ASSERT_TRUE(userFolder.isValid());
    ASSERT_TRUE(QDir::setCurrent(userFolder.path()));
    const QString started = QDir::currentPath();

    ShellConfig own;
    own.settingsPath = PersonalSettingsPath();
    own.helpProgram = HelpProgramPath();
    own.helpDocument = HelpDocumentPath();
    Shell& s = makeShell();
    s.start();
    EXPECT_EQ(QDir::currentPath(), started);
    // Each of the program's own paths must be absolute and outside the folder the user started
    // from, so it resolves the same whatever the current folder is.
    for (const QString& path : {own.settingsPath, own.helpProgram, own.helpDocument}) {
        EXPECT_TRUE(QFileInfo(path).isAbsolute()) << path.toStdString();
        EXPECT_FALSE(path.startsWith(started)) << path.toStdString();
    }
    QDir::setCurrent(before);
}

TEST_F(ShellTest, WithoutASettingsFileTheMenuShowsNoNameAndTheDefaults)
{
    Shell& s = makeShell();
    s.start();
    EXPECT_FALSE(UserNameLabel(s.menu())->isVisible());
    EXPECT_EQ(state.CurrencySymbol, "$");
    EXPECT_EQ(state.defaultCompounding.storedNumber(), 0);
    EXPECT_EQ(state.PrinterFontChoice, 0);
}

TEST_F(ShellTest, TheNameIsShownAsPlainText)
{
    // Markup tags and an ampersand must reach the label literally, which needs plain text format
    // rather than rich text.
    WriteBytes(settingsPath, "0,\"<b>Ann</b> & Lee\",\"$\",0\r\n");
    Shell& s = makeShell();
    s.start();
    QLabel* name = UserNameLabel(s.menu());
    EXPECT_TRUE(name->isVisible());
    EXPECT_EQ(name->text(), "<b>Ann</b> & Lee");
    EXPECT_EQ(name->textFormat(), Qt::PlainText);
    // The label sits 4650 twips across and 5940 down, converted through TwipsToPixels.
    EXPECT_EQ(name->pos(), QPoint(TwipsToPixels(4650), TwipsToPixels(5940)));
}

TEST_F(ShellTest, ALongNameStaysInsideTheMenu)
{
    // 82 'W's is a wide name. The label must stay between the menu's left and right edges, while
    // the accessible name carries all 82 characters.
    WriteBytes(settingsPath, "0,\"" + QByteArray(82, 'W') + "\",\"$\",0\r\n");
    Shell& s = makeShell();
    s.start();
    const QRect label = UserNameLabel(s.menu())->geometry();
    EXPECT_GE(label.left(), 0);
    EXPECT_LE(label.right(), s.menu().width());
    EXPECT_EQ(UserNameLabel(s.menu())->accessibleName(), QString(82, 'W'));
}

TEST_F(ShellTest, TheMenuFollowsTheWindowRules)
{
    Shell& s = makeShell();
    s.start();
    MainMenu& menu = s.menu();
    EXPECT_EQ(menu.windowTitle(), "Norvane");
    const Qt::WindowFlags flags = menu.windowFlags();
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowSystemMenuHint);
    // The menu is 9480 by 6360 twips, and the backdrop matches it.
    EXPECT_EQ(menu.size(), TwipsRect(60, 345, 9480, 6360).size());
    EXPECT_EQ(s.backdrop().size(), menu.size());
    EXPECT_EQ(menu.palette().color(QPalette::Window), Colours::Blue);
    EXPECT_EQ(s.backdrop().palette().color(QPalette::Window), Colours::Blue);
    // Found from outside: Metacity and Xfwm4 drew a "Norvane" title bar on the backdrop. It asks
    // for a border only, under every window manager, and still offers no window command.
    const Qt::WindowFlags backdrop = s.backdrop().windowFlags();
    EXPECT_FALSE(backdrop & Qt::WindowTitleHint);
    EXPECT_TRUE(backdrop & Qt::CustomizeWindowHint);
    // Whether or not a title bar is requested, the Motif hints give the backdrop a border only and
    // allow moving only.
    for (const TitleBar titleBar : {TitleBar::Shown, TitleBar::Hidden}) {
        const MotifWmHints hints = WindowRuleHints(backdrop, true, titleBar);
        EXPECT_EQ(hints.decorations, Motif::DecorationBorder);
        EXPECT_EQ(hints.functions, Motif::FunctionMove);
    }

    struct Expected
    {
        const char* name;
        const char* caption;
        QRect twips;
    };
    const Expected commands[] = {
        {"tablesButton", "Mortgage &Tables", {3495, 800, 2800, 500}},
        {"comparisonsButton", "Mortgage &Comparisons", {3500, 1600, 2800, 500}},
        {"howToUseButton", "&How to Use the Program", {3500, 2400, 2800, 495}},
        {"personalizeButton", "&Personalize Settings", {3495, 3200, 2800, 510}},
        {"plannerButton", "Mortgage P&lanner", {3500, 4000, 2800, 500}},
        {"exitButton", "E&xit Program", {3500, 4800, 2800, 500}},
        {"openSavedFileButton", "&Open Saved File...", {300, 5500, 2800, 500}},
    };
    for (const Expected& c : commands) {
        QPushButton* button = Command(menu, c.name);
        EXPECT_EQ(button->text(), c.caption);
        EXPECT_FALSE(button->accessibleName().isEmpty());
        // Each button's geometry is compared with its twips rectangle as listed, including the
        // slightly uneven x values and heights.
        EXPECT_EQ(button->geometry(), TwipsRect(c.twips.x(), c.twips.y(), c.twips.width(), c.twips.height()));
        // Every caption fits its button.
        EXPECT_LE(button->fontMetrics().horizontalAdvance(QString(c.caption).remove('&')), button->width()) << c.name;
    }
    // Any extra push button on the menu fails this count of seven.
    EXPECT_EQ(static_cast<std::size_t>(menu.findChildren<QPushButton*>().size()), std::size(commands))
        << "the six commands and Open Saved File, no more";
}

TEST_F(ShellTest, TheCalculationScreensOpenWithTheMenuHidden)
{
    Shell& s = makeShell();
    s.start();
    // Each command hides the menu and records its screen. The menu is shown again by hand before
    // the second command, since no screen is open to do it.
    Command(s.menu(), "tablesButton")->click();
    EXPECT_FALSE(s.menu().isVisible());
    EXPECT_EQ(opened, std::vector<std::string>{"tables"});
    s.menu().show();
    Command(s.menu(), "comparisonsButton")->click();
    EXPECT_FALSE(s.menu().isVisible());
    EXPECT_EQ(opened, (std::vector<std::string>{"tables", "comparisons"}));
    EXPECT_TRUE(s.backdrop().isVisible());
}

TEST_F(ShellTest, TheHelpCommandStartsTheViewerAndReturnsAtOnce)
{
    Shell& s = makeShell();
    s.start();
    QElapsedTimer timer;
    timer.start();
    // The click must return within a second: the viewer is started, not waited for.
    Command(s.menu(), "howToUseButton")->click();
    EXPECT_LT(timer.elapsed(), 1000);
    ASSERT_EQ(launcher.started.size(), 1u);
    // The program and its single argument come straight from the config set in makeShell.
    EXPECT_EQ(launcher.started[0].program, "/opt/norvane/norvane-help");
    EXPECT_EQ(launcher.started[0].arguments, QStringList{"/opt/norvane/norvane-help.html"});
    EXPECT_TRUE(messages.asked.empty());
    EXPECT_TRUE(s.menu().isVisible());
    EXPECT_TRUE(s.menu().isEnabled());
    // The menu stays usable: the next command works while the help is open.
    Command(s.menu(), "tablesButton")->click();
    EXPECT_EQ(opened, std::vector<std::string>{"tables"});
}

TEST_F(ShellTest, AHelpViewerThatCannotStartIsReported)
{
    // When the launcher reports failure, the message names the viewer by its file name, not its
    // full path.
    launcher.succeed = false;
    Shell& s = makeShell();
    s.start();
    Command(s.menu(), "howToUseButton")->click();
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].text,
              "The help could not be shown: the help viewer norvane-help could not be started.");
    EXPECT_EQ(messages.asked[0].title, "Norvane");
    EXPECT_EQ(messages.asked[0].buttons, MessageButtons::Ok);
    EXPECT_TRUE(s.menu().isVisible());
}

TEST_F(ShellTest, ExitProgramAndACloseRequestEndWithoutSaving)
{
    Shell& s = makeShell();
    s.start();
    // The name is changed after start-up, so a save on exit would create the file; the file
    // staying "<missing>" shows no save happens.
    state.UserName = "changed";
    Command(s.menu(), "exitButton")->click();
    EXPECT_EQ(exits, 1);
    // A close request on the menu also reaches exitRequested, raising the count to 2.
    s.menu().close();
    EXPECT_EQ(exits, 2);
    EXPECT_EQ(ReadBytes(settingsPath), QByteArray("<missing>"));
    // The backdrop has no command of its own: it stays.
    s.backdrop().close();
    EXPECT_TRUE(s.backdrop().isVisible());
}

// The program's own end command inside a running event loop: the backdrop, which refuses every
// close request, must not keep the program alive, by the command or by a close request on the menu.
TEST_F(ShellTest, EndProgramEndsTheRunningProgramAlthoughTheBackdropStays)
{
    // Here the exit handler is the real EndProgram, so the application's event loop must actually
    // end.
    exitProgram = EndProgram;
    Shell& s = makeShell();
    s.start();
    const std::function<void()> ways[] = {
        [&s] { Command(s.menu(), "exitButton")->click(); },
        [&s] { s.menu().close(); },
    };
    for (const auto& end : ways) {
        // The end action is queued so it runs inside the exec() below.
        QTimer::singleShot(0, end);
        // A program that did not end is stopped after a while with another code.
        QTimer guard;
        guard.setSingleShot(true);
        // The guard ends the loop with 7 after three seconds, so a hang fails the 0 check instead
        // of blocking the run. It is destroyed at the end of each pass, so it never fires during
        // the next one.
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(7); });
        guard.start(3000);
        EXPECT_EQ(QApplication::exec(), 0);
    }
    EXPECT_EQ(ReadBytes(settingsPath), QByteArray("<missing>"));
}

TEST_F(ShellTest, TheMenuIsHiddenWhilePersonalizeIsOpenAndShownAfter)
{
    Shell& s = makeShell();
    s.start();
    // It starts true, so the check below fails if the step never ran.
    bool menuVisibleDuring = true;
    bool sawPersonalize = false;
    WhenModalOpens([&](QWidget* modal) {
        auto* personalize = qobject_cast<PersonalizeDialog*>(modal);
        sawPersonalize = personalize != nullptr;
        menuVisibleDuring = s.menu().isVisible();
        if (!personalize)
            return;
        FindControl<FilteredLineEdit>(*personalize, QStringLiteral("nameField"))->setText("Ann Lee");
        // Rate factor option 6 gives a 360-day year for this run, checked below.
        FindControl<QRadioButton>(*personalize, QStringLiteral("rateFactorOption6"))->click();
        FindControl<QPushButton>(*personalize, QStringLiteral("exitButton"))->click();
    });
    Command(s.menu(), "personalizeButton")->click();
    EXPECT_TRUE(sawPersonalize);
    EXPECT_FALSE(menuVisibleDuring);
    EXPECT_TRUE(s.menu().isVisible());
    EXPECT_TRUE(UserNameLabel(s.menu())->isVisible());
    EXPECT_EQ(UserNameLabel(s.menu())->text(), "Ann Lee");
    // Exit writes the whole four-field line ending in CRLF, with the new name in the second field.
    EXPECT_EQ(ReadBytes(settingsPath), QByteArray("0,\"Ann Lee\",\"$\",0\r\n"));
    EXPECT_EQ(state.DaysInYear, 360.0f);

    // Emptying the name hides the label.
    WhenModalOpens([](QWidget* modal) {
        if (auto* personalize = qobject_cast<PersonalizeDialog*>(modal)) {
            FindControl<FilteredLineEdit>(*personalize, QStringLiteral("nameField"))->setText("");
            FindControl<QPushButton>(*personalize, QStringLiteral("exitButton"))->click();
        }
    });
    Command(s.menu(), "personalizeButton")->click();
    EXPECT_FALSE(UserNameLabel(s.menu())->isVisible());
    EXPECT_EQ(ReadBytes(settingsPath), QByteArray("0,\"\",\"$\",0\r\n"));
}

// An access key's delayed click on a menu command can land while Personalize runs, or after it
// closed but before its exec() returned: either way the command is dropped, and no screen opens
// over Personalize or beside the menu it shows again.
TEST_F(ShellTest, MenuCommandsLandingWhilePersonalizeRunsAreDropped)
{
    Shell& s = makeShell();
    s.start();
    bool sawPersonalize = false;
    WhenModalOpens([&](QWidget* modal) {
        auto* personalize = qobject_cast<PersonalizeDialog*>(modal);
        sawPersonalize = personalize != nullptr;
        if (!personalize)
            return;
        // This click lands while Personalize is open. The next two land after its exit button has
        // closed it but before exec() returns. All three must be dropped.
        Command(s.menu(), "tablesButton")->click();
        FindControl<QPushButton>(*personalize, QStringLiteral("exitButton"))->click();
        Command(s.menu(), "comparisonsButton")->click();
        Command(s.menu(), "exitButton")->click();
    });
    Command(s.menu(), "personalizeButton")->click();
    EXPECT_TRUE(sawPersonalize);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(exits, 0);
    EXPECT_TRUE(s.menu().isVisible());

    // Once Personalize has returned, the commands work as usual.
    Command(s.menu(), "tablesButton")->click();
    EXPECT_EQ(opened, std::vector<std::string>{"tables"});
}

TEST_F(ShellTest, SettingsSurviveARestartButTheRateFactorDoesNot)
{
    {
        Shell& s = makeShell();
        s.start();
        WhenModalOpens([](QWidget* modal) {
            if (auto* personalize = qobject_cast<PersonalizeDialog*>(modal)) {
                FindControl<QRadioButton>(*personalize, QStringLiteral("compoundingOption4"))->click();
                FindControl<QRadioButton>(*personalize, QStringLiteral("printerFontOption1"))->click();
                FindControl<QRadioButton>(*personalize, QStringLiteral("rateFactorOption6"))->click();
                FindControl<FilteredLineEdit>(*personalize, QStringLiteral("symbolField"))->setText("");
                FindControl<FilteredLineEdit>(*personalize, QStringLiteral("nameField"))->setText("Lee, Ann");
                FindControl<QPushButton>(*personalize, QStringLiteral("exitButton"))->click();
            }
        });
        Command(s.menu(), "personalizeButton")->click();
        EXPECT_EQ(state.DaysInYear, 360.0f);
        EXPECT_EQ(state.CurrencySymbol, "") << "empty for the rest of this run";
    }

    // A new run: a fresh store, the same file.
    shell.reset();
    state = SharedState{};
    Shell& next = makeShell();
    next.start();
    // The rate factor chosen earlier (360 days) is not restored, but compounding, printer font and
    // name are. The emptied currency symbol comes back as "$".
    EXPECT_EQ(state.rateFactor, RateFactor::Days365);
    EXPECT_EQ(state.DaysInYear, 365.0f);
    EXPECT_EQ(state.defaultCompounding.storedNumber(), 4);
    EXPECT_EQ(state.PrinterFontChoice, 1);
    EXPECT_EQ(state.UserName, "Lee, Ann");
    EXPECT_EQ(state.CurrencySymbol, "$") << "an empty symbol comes back as $";
    EXPECT_EQ(UserNameLabel(next.menu())->text(), "Lee, Ann");
}

} // namespace
