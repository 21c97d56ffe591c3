#include "app/settings_file.h"
#include "core/shared_state.h"
#include "help/help_document.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t NobodyId = 65534;

// Runs `check` in a child process and returns its answer. As the superuser, the child first gives
// up its rights (to the user and group "nobody"), so permissions bind it as they bind any user.
// `largestFile` limits the size of the files it writes, as a full file system would; writing past
// it fails with EFBIG instead of ending the child.
bool InChild(const std::function<bool()>& check, rlim_t largestFile = RLIM_INFINITY)
{
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setresgid(NobodyId, NobodyId, NobodyId) != 0 ||
                               setresuid(NobodyId, NobodyId, NobodyId) != 0))
            _exit(3);
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{largestFile, largestFile};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(4);
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A temporary directory the unprivileged child can enter and read.
void OpenToOthers(const QString& path)
{
    ::chmod(QFile::encodeName(path).constData(), 0755);
}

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
    EXPECT_EQ(SettingsDirectory("/opt/norvane/bin", false, "/home/ann/.config/Norvane"), "/home/ann/.config/Norvane");
}

TEST(SettingsLocation, TellsWritableDirectoriesApart)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_TRUE(IsWritableDirectory(dir.path()));
    EXPECT_FALSE(IsWritableDirectory(dir.filePath("missing")));
    WriteBytes(dir.filePath("plain-file"), "x");
    EXPECT_FALSE(IsWritableDirectory(dir.filePath("plain-file")));

    // A read-only directory, as a user other than the superuser sees it (permissions do not bind
    // the superuser: the check runs as an ordinary user then).
    OpenToOthers(dir.path());
    const QString readOnly = dir.filePath("read-only");
    ASSERT_TRUE(QDir().mkdir(readOnly));
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    EXPECT_TRUE(InChild([&] { return !IsWritableDirectory(readOnly) && IsWritableDirectory("/tmp"); }));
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
        {"byte order mark",
         "\xEF\xBB\xBF"
         "1,\"Ann\",\"$\",1\r\n",
         1, "Ann", "$", 1, true},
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
        EXPECT_EQ(state.defaultCompounding.storedNumber(), c.compound);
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
    state.defaultCompounding = Compounding::Quarterly;
    ASSERT_TRUE(WritePersonalSettingsFile(path, state));
    EXPECT_EQ(ReadBytes(path), QByteArray("1,\"Lee, Ann\",\"$\",2\r\n"));

    SharedState next;
    EXPECT_EQ(ReadPersonalSettingsFile(path, next), SettingsField::DefaultCompoundIndex);
    EXPECT_EQ(next.UserName, "Lee, Ann");
    EXPECT_EQ(next.PrinterFontChoice, 1);
    EXPECT_EQ(next.defaultCompounding.storedNumber(), 2);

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

// A save that cannot write every byte leaves the old file whole and says why it failed.
TEST(WritePersonalSettingsFile, SaveFaultLeavesTheOldFileWholeAndReportsFailure)
{
    const QByteArray old("1,\"Ann\",\"$\",2\r\n");
    SharedState state;
    state.UserName = "Lee, Ann, and a name long enough to fill more than the space left";
    state.CurrencySymbol = "$";
    state.defaultCompounding = Compounding::Semiannual;

    struct Case
    {
        const char* name;
        bool readOnlyDirectory;
        rlim_t largestFile;
    };
    // Found from outside: on a full disk the buffered write succeeded, the flush inside commit()
    // failed, and the empty temporary file still replaced the old one with success reported.
    const Case cases[] = {
        {"full file system", false, 8},
        {"read-only directory", true, RLIM_INFINITY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        OpenToOthers(dir.path());
        const QString folder = dir.filePath("settings");
        ASSERT_TRUE(QDir().mkdir(folder));
        const QString path = QDir(folder).filePath("Personal.Mtg");
        WriteBytes(path, old);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther);
        // The child writes as an ordinary user: the folder is its own unless it is the read-only one.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                          QFile::ExeOther |
                                          (c.readOnlyDirectory ? QFile::Permissions() : QFile::WriteOther));
        EXPECT_TRUE(InChild(
            [&] {
                const SettingsSaveResult result = WritePersonalSettingsFile(path, state);
                // A write cut short by the full file system gives the system's reason, not
                // "Unknown error".
                if (c.largestFile != RLIM_INFINITY && result.reason != QString::fromLocal8Bit(std::strerror(EFBIG)))
                    return false;
                return !result && !result.reason.isEmpty();
            },
            c.largestFile));
        EXPECT_EQ(ReadBytes(path), old);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"Personal.Mtg"});
    }

    // The path names a directory: nothing can be written there.
    QTemporaryDir dir;
    const QString blocked = dir.filePath("Personal.Mtg");
    ASSERT_TRUE(QDir().mkdir(blocked));
    const SettingsSaveResult result = WritePersonalSettingsFile(blocked, state);
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.reason.isEmpty());
    EXPECT_EQ(SettingsNotSavedMessage(result), "Your settings could not be saved: " + result.reason);
    EXPECT_TRUE(QFileInfo(blocked).isDir());

    // A parent that is a file cannot hold the settings either.
    WriteBytes(dir.filePath("parent"), "old");
    EXPECT_FALSE(WritePersonalSettingsFile(dir.filePath("parent/Personal.Mtg"), state));
    EXPECT_EQ(ReadBytes(dir.filePath("parent")), QByteArray("old"));
}

// Found from outside: every save removed small files beside the settings whose names began with
// the settings file's name, "Personal.Mtg.backup" and "personal.mtg.backup" among them. A save
// touches no file but its own, not even one named like a temporary file a killed save left.
TEST(WritePersonalSettingsFile, SaveKeepsEveryOtherFileBesideIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Personal.Mtg");
    const QStringList others = {"Personal.Mtg.backup",    "Personal.Mtg.old123", "Personal.Mtg.2024v1",
                                "personal.mtg.backup",    "PERSONAL.MTG.BACKUP", "Personal.Mtg.aBcDeF",
                                "Personal.Mtg.notes.txt", "Other.Mtg.aBcDeF"};
    for (const QString& name : others) {
        WriteBytes(dir.filePath(name), "1,\"Ann\",\"$\",2\r\n");
        // Old enough that no running save could still be writing it.
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addDays(-30), QFileDevice::FileModificationTime));
    }
    SharedState state;
    for (int save = 0; save < 2; ++save)
        ASSERT_TRUE(WritePersonalSettingsFile(path, state));
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    QStringList expected = others;
    expected << "Personal.Mtg";
    left.sort();
    expected.sort();
    EXPECT_EQ(left, expected);
    for (const QString& name : others)
        EXPECT_EQ(ReadBytes(dir.filePath(name)), QByteArray("1,\"Ann\",\"$\",2\r\n")) << name.toStdString();
}

// Found from outside: two instances saving at once reported false failures ("No such file or
// directory"), one's clean-up removing the other's temporary file just before its rename. Several
// processes save the same file at once, a bounded number of times each: every save succeeds and
// the file ends as one whole line one of them wrote.
TEST(WritePersonalSettingsFile, InstancesSavingAtOnceAllSucceed)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Personal.Mtg");
    constexpr int Instances = 4;
    constexpr int SavesEach = 250;
    std::vector<pid_t> children;
    for (int instance = 0; instance < Instances; ++instance) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            alarm(60); // a save that hangs ends the child, and the test fails
            SharedState state;
            state.UserName = "Instance " + std::to_string(instance);
            state.CurrencySymbol = "$";
            int failures = 0;
            for (int save = 0; save < SavesEach; ++save) {
                state.defaultCompounding = StoredCompounding::fromStoredNumber(save % 5);
                if (!WritePersonalSettingsFile(path, state))
                    ++failures;
            }
            _exit(failures == 0 ? 0 : 1);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    const QByteArray last = ReadBytes(path);
    EXPECT_TRUE(last.startsWith("0,\"Instance ") && last.endsWith(",4\r\n")) << last.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Personal.Mtg"});
}

// Found from outside: start-up hung when Personal.Mtg was a named pipe. Only a regular file is
// read; anything else reads as a damaged file with nothing in it. Each reading runs in a child
// with an alarm, so a reading that would wait ends the child and fails the test.
TEST(ReadPersonalSettingsFile, ReadsOnlyARegularFile)
{
    QTemporaryDir dir;
    const QString settings = dir.filePath("settings.txt");
    WriteBytes(settings, "1,\"Ann\",\"\xA3\",2\r\n");
    const QString pipe = dir.filePath("pipe");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkdir(dir.filePath("folder")));

    struct Case
    {
        const char* name;
        QString target; // what Personal.Mtg links to
        bool read;
    };
    const Case cases[] = {
        {"named pipe", pipe, false},
        {"device that never ends", "/dev/zero", false},
        {"directory", dir.filePath("folder"), false},
        {"link to a regular file", settings, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath("Personal.Mtg");
        QFile::remove(path);
        ASSERT_TRUE(QFile::link(c.target, path));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            alarm(10);
            SharedState state;
            const SettingsField last = ReadPersonalSettingsFile(path, state);
            SharedState loaded;
            LoadPersonalSettings(loaded, path, [] { return true; });
            const bool asExpected = c.read ? last == SettingsField::DefaultCompoundIndex && loaded.UserName == "Ann" &&
                                                 loaded.CurrencySymbol == "\xC2\xA3"
                                           : last == SettingsField::None && loaded.UserName.empty() &&
                                                 loaded.CurrencySymbol == "$" &&
                                                 loaded.defaultCompounding.storedNumber() == 0;
            _exit(asExpected ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << (WIFSIGNALED(status) ? "ended by signal " + std::to_string(WTERMSIG(status)) : "wrong reading");
    }
    // A named pipe in its own place, not through a link.
    const QString fifoSettings = dir.filePath("fifo/Personal.Mtg");
    ASSERT_TRUE(QDir().mkdir(dir.filePath("fifo")));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifoSettings).constData(), 0600), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(10);
        SharedState state;
        _exit(ReadPersonalSettingsFile(fifoSettings, state) == SettingsField::None ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(WritePersonalSettingsFile, WritesWindows1252AndCutsWhatTheReaderWouldCut)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Personal.Mtg");
    SharedState state;
    state.UserName = "Zo\xC3\xAB " + std::string(200000, 'n');
    state.CurrencySymbol = "\xE2\x82\xAC";
    state.defaultCompounding = Compounding::Semiannual;
    ASSERT_TRUE(WritePersonalSettingsFile(path, state));
    EXPECT_EQ(ReadBytes(path), QByteArray("0,\"Zo\xEB " + QByteArray(78, 'n') + "\",\"\x80\",3\r\n"));

    // Found from outside: a long name from a hand-edited file lost the name, the symbol and the
    // compounding at the next reading. Read, it is cut to the name box's 82 characters.
    WriteBytes(path, "1,\"" + QByteArray(65000, 'n') + "\",\"\xA3\",2\r\n");
    for (int reading = 1; reading <= 2; ++reading) {
        SCOPED_TRACE(reading);
        SharedState next;
        EXPECT_EQ(ReadPersonalSettingsFile(path, next), SettingsField::DefaultCompoundIndex);
        EXPECT_EQ(next.UserName, std::string(82, 'n'));
        EXPECT_EQ(next.CurrencySymbol, "\xC2\xA3");
        EXPECT_EQ(next.defaultCompounding.storedNumber(), 2);
        next.UserName += std::string(65000, 'n'); // whatever the store holds, the file stays readable
        ASSERT_TRUE(WritePersonalSettingsFile(path, next));
    }
}

// Random settings through the file writer and reader, with a fixed generator start.
TEST(SettingsFileFuzz, WhatIsSavedLoadsBackTheSame)
{
    std::mt19937_64 generator(0x50657273ULL);
    const std::string pieces[] = {"a",
                                  "Z",
                                  " ",
                                  ",",
                                  "\"",
                                  "\t",
                                  "1",
                                  "$",
                                  "\xC2\xA3",
                                  "\xE2\x82\xAC",
                                  "\xC3\xAB",
                                  "\xE2\x82\xB9",
                                  "\xF0\x9F\x98\x80"};
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> number(-40000, 40000);
    const auto text = [&](int most) {
        std::string out;
        for (int n = std::uniform_int_distribution<int>(0, most)(generator); n > 0; --n)
            out += pieces[pick(generator)];
        return out;
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("Personal.Mtg");
    for (int i = 0; i < 150; ++i) {
        SharedState state;
        StorePersonalSettings(state, {number(generator), text(100), text(2), number(generator)});
        const PersonalSettings expected = StorablePersonalSettings(PersonalSettingsOf(state));
        ASSERT_TRUE(WritePersonalSettingsFile(path, state));
        SharedState read;
        EXPECT_EQ(ReadPersonalSettingsFile(path, read), SettingsField::DefaultCompoundIndex);
        EXPECT_EQ(read.PrinterFontChoice, expected.PrinterFontChoice);
        EXPECT_EQ(read.UserName, expected.UserName);
        EXPECT_EQ(read.CurrencySymbol, expected.CurrencySymbol);
        EXPECT_EQ(read.defaultCompounding.storedNumber(), expected.DefaultCompoundIndex);
        if (::testing::Test::HasFailure())
            return;
    }
}

} // namespace
