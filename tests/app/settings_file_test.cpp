#include "app/settings_file.h"
#include "core/shared_state.h"
#include "help/help_document.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(SettingsLocation, BesideTheProgramWhenItsDirectoryCanBeWrittenElseTheConfigDirectory)
{
    EXPECT_EQ(SettingsDirectory("/opt/norvane/bin", true, "/home/ann/.config/Norvane"), "/opt/norvane/bin");
    EXPECT_EQ(SettingsDirectory("/opt/norvane/bin", false, "/home/ann/.config/Norvane"),
              "/home/ann/.config/Norvane");
}

TEST(SettingsLocation, TellsWritableDirectoriesApart)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_TRUE(IsWritableDirectory(dir.path()));
    EXPECT_FALSE(IsWritableDirectory(dir.filePath("missing")));
    WriteBytes(dir.filePath("plain-file"), "x");
    EXPECT_FALSE(IsWritableDirectory(dir.filePath("plain-file")));

    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    const QString readOnly = dir.filePath("read-only");
    ASSERT_TRUE(QDir().mkdir(readOnly));
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_FALSE(IsWritableDirectory(readOnly));
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(SettingsLocation, AnInstalledProgramDirectoryNeverHoldsTheSettings)
{
    // Layouts under a writable temporary prefix: only the installed one (document in
    // share/norvane, none beside the program) sends the settings to the configuration directory.
    // The help document found is the one beside the program, else the installed one.
    struct Case
    {
        const char* name;
        bool documentBeside;
        bool documentInstalled;
        bool holds;
        const char* document;
    };
    const Case cases[] = {
        {"build tree", true, false, true, "bin/norvane-help.html"},
        {"installed", false, true, false, "share/norvane/norvane-help.html"},
        {"both: the one beside wins", true, true, true, "bin/norvane-help.html"},
        {"bare folder", false, false, true, "share/norvane/norvane-help.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir prefix;
        ASSERT_TRUE(prefix.isValid());
        const QString bin = prefix.filePath("bin");
        ASSERT_TRUE(QDir().mkpath(bin));
        ASSERT_TRUE(QDir().mkpath(prefix.filePath("share/norvane")));
        if (c.documentBeside)
            WriteBytes(QDir(bin).filePath("norvane-help.html"), "<html></html>");
        if (c.documentInstalled)
            WriteBytes(prefix.filePath("share/norvane/norvane-help.html"), "<html></html>");
        EXPECT_EQ(ProgramDirectoryHoldsSettings(bin), c.holds);
        EXPECT_EQ(FindHelpDocument(bin), prefix.filePath(c.document));
    }
}

TEST(SettingsLocation, ThisProgramUsesTheRule)
{
    const QString programDirectory = QCoreApplication::applicationDirPath();
    const QString expected = ProgramDirectoryHoldsSettings(programDirectory)
        ? programDirectory
        : QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    EXPECT_EQ(PersonalSettingsPath(), QDir(expected).filePath("Personal.Mtg"));
}

// LoadPersonalSettings from a file holding `bytes` (nullptr: no file), starting from a fresh store.
TEST(LoadPersonalSettings, ReadsWhatItCanAndDefaultsTheSymbol)
{
    struct Case
    {
        const char* name;
        const char* bytes;
        int font;
        const char* userName;
        const char* symbol;
        int compound;
        bool measuredAgain;
    };
    const Case cases[] = {
        {"no file", nullptr, 0, "", "$", 0, false},
        {"empty file", "", 0, "", "$", 0, false},
        {"whole line", "1,\"Ann Lee\",\"\xE2\x82\xAC\",2\r\n", 1, "Ann Lee", "\xE2\x82\xAC", 2, true},
        {"empty symbol", "0,\"\",\"\",3\r\n", 0, "", "$", 3, true},
        {"two fields", "1,\"Ann\"\r\n", 1, "Ann", "$", 0, false},
        {"garbage", "\x89PNG\r\n\x1a\n", 0, "", "$", 0, false},
        {"out of range kept", "5,\"\",\"$\",9\r\n", 5, "", "$", 9, true},
        {"one byte per character", "0,\"Zo\xEB\",\"\xA3\",0\r\n", 0, "Zo\xC3\xAB", "\xC2\xA3", 0, true},
        {"byte order mark", "\xEF\xBB\xBF" "1,\"Ann\",\"$\",1\r\n", 1, "Ann", "$", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("Personal.Mtg");
        if (c.bytes != nullptr)
            WriteBytes(path, QByteArray(c.bytes));
        SharedState state;
        state.LinesPerPage = 59;
        int measured = 0;
        LoadPersonalSettings(state, path, [&] {
            ++measured;
            state.LinesPerPage = 60;
            return true;
        });
        EXPECT_EQ(state.PrinterFontChoice, c.font);
        EXPECT_EQ(state.UserName, c.userName);
        EXPECT_EQ(state.CurrencySymbol, c.symbol);
        EXPECT_EQ(state.DefaultCompoundIndex, c.compound);
        EXPECT_EQ(measured, c.measuredAgain ? 1 : 0);
        EXPECT_EQ(state.LinesPerPage, c.measuredAgain ? 60 : 59);
    }
}

TEST(LoadPersonalSettings, KeepsLinesPerPageWhenThePrinterCannotMeasure)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Personal.Mtg");
    WriteBytes(path, "1,\"Ann\",\"$\",1\r\n");
    SharedState state;
    state.LinesPerPage = 59;
    LoadPersonalSettings(state, path, [] { return false; });
    EXPECT_EQ(state.LinesPerPage, 59);
    EXPECT_EQ(state.UserName, "Ann");
}

TEST(WritePersonalSettingsFile, WritesTheOneLineAndReadsBackTheSame)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Personal.Mtg");
    SharedState state;
    state.PrinterFontChoice = 1;
    state.UserName = "Lee, Ann";
    state.CurrencySymbol = "$";
    state.DefaultCompoundIndex = 2;
    ASSERT_TRUE(WritePersonalSettingsFile(path, state));
    EXPECT_EQ(ReadBytes(path), QByteArray("1,\"Lee, Ann\",\"$\",2\r\n"));

    SharedState next;
    EXPECT_EQ(ReadPersonalSettingsFile(path, next), SettingsField::DefaultCompoundIndex);
    EXPECT_EQ(next.UserName, "Lee, Ann");
    EXPECT_EQ(next.PrinterFontChoice, 1);
    EXPECT_EQ(next.DefaultCompoundIndex, 2);

    // An existing file is replaced whole, and nothing but the file is left in the directory.
    state.UserName = "";
    ASSERT_TRUE(WritePersonalSettingsFile(path, state));
    EXPECT_EQ(ReadBytes(path), QByteArray("1,\"\",\"$\",2\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Personal.Mtg"});
}

TEST(WritePersonalSettingsFile, CreatesTheConfigurationDirectory)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("config/Norvane/Personal.Mtg");
    SharedState state;
    ASSERT_TRUE(WritePersonalSettingsFile(path, state));
    EXPECT_EQ(ReadBytes(path), QByteArray("0,\"\",\"\",0\r\n"));
}

TEST(WritePersonalSettingsFile, AFailedWriteLeavesTheOldFileWhole)
{
    QTemporaryDir dir;
    // The path names a directory: nothing can be written there.
    const QString blocked = dir.filePath("Personal.Mtg");
    ASSERT_TRUE(QDir().mkdir(blocked));
    SharedState state;
    EXPECT_FALSE(WritePersonalSettingsFile(blocked, state));

    // A parent that is a file cannot hold the settings either.
    WriteBytes(dir.filePath("parent"), "old");
    EXPECT_FALSE(WritePersonalSettingsFile(dir.filePath("parent/Personal.Mtg"), state));
    EXPECT_EQ(ReadBytes(dir.filePath("parent")), QByteArray("old"));

    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    const QString readOnly = dir.filePath("read-only");
    ASSERT_TRUE(QDir().mkdir(readOnly));
    const QString path = QDir(readOnly).filePath("Personal.Mtg");
    WriteBytes(path, "1,\"Ann\",\"$\",2\r\n");
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_FALSE(WritePersonalSettingsFile(path, state));
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(ReadBytes(path), QByteArray("1,\"Ann\",\"$\",2\r\n"));
}

} // namespace
