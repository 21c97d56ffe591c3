#include "app/settings_file.h"

#include "core/shared_state.h"
#include "help/help_document.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QString>

#include <algorithm>
#include <string_view>

namespace {

// More than any line this program writes (its texts are at most a name box and one character);
// a larger file is damaged and only its start matters.
constexpr qint64 MaxBytesRead = 64 * 1024;

// Removes what a killed save of `path` left: QSaveFile writes to an unnamed file where the file
// system has them, else to "<name>.XXXXXX" beside the file (six letters or digits), and names or
// renames it over the file only when it is complete.
void RemoveLeftTemporaryFiles(const QString& path)
{
    const QFileInfo target(path);
    QDir directory = target.absoluteDir();
    const QString prefix = target.fileName() + QLatin1Char('.');
    const QStringList left =
        directory.entryList({prefix + QStringLiteral("??????")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : left) {
        const QStringView suffix = QStringView(name).mid(prefix.size());
        const bool temporaryName = std::all_of(suffix.begin(), suffix.end(),
                                               [](QChar c) { return c.unicode() < 0x80 && c.isLetterOrNumber(); });
        // A leftover holds at most one line; anything larger is not one.
        if (temporaryName && QFileInfo(directory.filePath(name)).size() <= 4096)
            directory.remove(name);
    }
}

SettingsSaveResult NotSaved(const QString& reason)
{
    return {false, reason.isEmpty() ? QStringLiteral("the file could not be written") : reason};
}

} // namespace

QString SettingsDirectory(const QString& programDirectory, bool programDirectoryUsable, const QString& configDirectory)
{
    return programDirectoryUsable ? programDirectory : configDirectory;
}

bool IsWritableDirectory(const QString& directory)
{
    const QFileInfo info(directory);
    return info.isDir() && info.isWritable();
}

bool ProgramDirectoryHoldsSettings(const QString& programDirectory)
{
    return IsWritableDirectory(programDirectory) && !IsInstalledProgramDirectory(programDirectory);
}

QString PersonalSettingsPath()
{
    const QString programDirectory = QCoreApplication::applicationDirPath();
    const QString directory = SettingsDirectory(programDirectory, ProgramDirectoryHoldsSettings(programDirectory),
                                                QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
    return QDir(directory).filePath(QString::fromLatin1(SettingsFileName));
}

SettingsField ReadPersonalSettingsFile(const QString& path, SharedState& state)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return SettingsField::None;
    const QByteArray bytes = file.read(MaxBytesRead);
    file.close();

    PersonalSettings settings = PersonalSettingsOf(state);
    const SettingsField last = DecodePersonalSettingsFileBytes(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), settings);
    StorePersonalSettings(state, settings);
    return last;
}

SettingsSaveResult WritePersonalSettingsFile(const QString& path, const SharedState& state)
{
    const QString directory = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(directory))
        return NotSaved(QStringLiteral("the folder %1 could not be created").arg(QDir::toNativeSeparators(directory)));
    QSaveFile file(path);
    // Unbuffered: a full disk fails the write itself, not a flush inside commit() that would still
    // put the short file in place of the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return NotSaved(file.errorString());
    const std::string bytes = PersonalSettingsFileBytes(PersonalSettingsOf(state));
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(bytes.data(), size) != size || !file.flush() || file.error() != QFileDevice::NoError) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return NotSaved(reason);
    }
    if (!file.commit())
        return NotSaved(file.errorString());
    RemoveLeftTemporaryFiles(path);
    return {true, {}};
}

QString SettingsNotSavedMessage(const SettingsSaveResult& result)
{
    return QStringLiteral("Your settings could not be saved: ") + result.reason;
}

void LoadPersonalSettings(SharedState& state, const QString& path, const std::function<bool()>& measureLinesPerPage)
{
    if (ReadPersonalSettingsFile(path, state) == SettingsField::DefaultCompoundIndex && measureLinesPerPage)
        measureLinesPerPage();
    if (state.CurrencySymbol.empty())
        state.CurrencySymbol.assign(1, '$'); // (assigning "$" trips a false -Wrestrict in g++ 12)
}
