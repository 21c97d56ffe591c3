#include "app/settings_file.h"

#include "core/shared_state.h"
#include "help/help_document.h"
#include "platform/csv_file.h"
#include "platform/regular_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>

#include <optional>
#include <string_view>

namespace {

// More than any line this program writes (its texts are at most a name box and one character);
// a larger file is damaged and only its start matters. Only a regular file is read: a named pipe
// or a device under the file's name reads as a damaged file, with nothing in it.
constexpr qint64 MaxBytesRead = 64 * 1024;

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

bool IsInstalledProgramDirectory(const QString& programDirectory)
{
    return !QFileInfo(QDir(programDirectory).filePath(QLatin1String(HelpDocumentFileName))).isFile() &&
           QFileInfo(InstalledHelpDocumentPath(programDirectory)).isFile();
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
    const std::optional<QByteArray> read = ReadRegularFileStart(path, MaxBytesRead);
    if (!read)
        return SettingsField::None;
    const QByteArray& bytes = *read;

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
    const std::string bytes = PersonalSettingsFileBytes(PersonalSettingsOf(state));
    // Written whole or not at all. A temporary file a killed save left beside the settings stays:
    // its name cannot be told from a user's own file, and another instance saving at this moment
    // may be about to rename it into place.
    const FileWriteResult written =
        WriteWholeFile(path, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!written.written)
        return NotSaved(written.reason);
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
