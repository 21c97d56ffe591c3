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
#include <QUtf8StringView>

namespace {

// More than any line this program writes; a larger file is damaged and only its start matters.
constexpr qint64 MaxBytesRead = 64 * 1024;

// The file's bytes as the shared store's UTF-8 text. A file that is not UTF-8 was written one byte
// per character and is read as Latin-1.
std::string FileTextAsUtf8(QByteArray bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    if (QUtf8StringView(bytes).isValidUtf8())
        return bytes.toStdString();
    return QString::fromLatin1(bytes).toStdString();
}

} // namespace

QString SettingsDirectory(const QString& programDirectory, bool programDirectoryUsable,
                          const QString& configDirectory)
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
    const QString directory =
        SettingsDirectory(programDirectory, ProgramDirectoryHoldsSettings(programDirectory),
                          QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
    return QDir(directory).filePath(QString::fromLatin1(SettingsFileName));
}

SettingsField ReadPersonalSettingsFile(const QString& path, SharedState& state)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return SettingsField::None;
    const std::string text = FileTextAsUtf8(file.read(MaxBytesRead));
    file.close();

    PersonalSettings settings = PersonalSettingsOf(state);
    const SettingsField last = DecodePersonalSettings(text, settings);
    StorePersonalSettings(state, settings);
    return last;
}

bool WritePersonalSettingsFile(const QString& path, const SharedState& state)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const std::string line = EncodePersonalSettings(PersonalSettingsOf(state));
    if (file.write(line.data(), static_cast<qint64>(line.size())) != static_cast<qint64>(line.size())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void LoadPersonalSettings(SharedState& state, const QString& path,
                          const std::function<bool()>& measureLinesPerPage)
{
    if (ReadPersonalSettingsFile(path, state) == SettingsField::DefaultCompoundIndex && measureLinesPerPage)
        measureLinesPerPage();
    if (state.CurrencySymbol.empty())
        state.CurrencySymbol.assign(1, '$');  // (assigning "$" trips a false -Wrestrict in g++ 12)
}
