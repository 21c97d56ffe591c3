#pragma once

// Where Personal.Mtg lives, and reading and writing it.

#include "core/settings_codec.h"

#include <QString>

#include <functional>

struct SharedState;

inline constexpr char SettingsFileName[] = "Personal.Mtg";

// The directory of the settings file: the program's own directory when it can be written and the
// program is not installed, else the user's configuration directory. So the build tree or an
// unpacked folder keeps its settings beside the program, and an installed copy keeps each user's
// own settings, even when the superuser runs it (who could write into <prefix>/bin).
// Reading and writing both follow this rule.
QString SettingsDirectory(const QString& programDirectory, bool programDirectoryUsable, const QString& configDirectory);

// True when files can be created in `directory`.
bool IsWritableDirectory(const QString& directory);

// True when the program in `programDirectory` is laid out as installed: its help document is in
// <prefix>/share/norvane and not beside it.
bool IsInstalledProgramDirectory(const QString& programDirectory);

// True when the program's own directory may hold the settings: writable, and not an installed
// <prefix>/bin (IsInstalledProgramDirectory()).
bool ProgramDirectoryHoldsSettings(const QString& programDirectory);

// The settings file of this program: beside the executable, or in QStandardPaths::AppConfigLocation
// (~/.config/Norvane), which is created when the file is written.
QString PersonalSettingsPath();

// Reads the file into the personal settings of `state`, field by field in file order; stops at
// the first field that is missing or damaged. Returns the last field read (None when the file
// cannot be opened or is not a regular file: a named pipe or a device is never waited on or read
// without end). Never reports anything.
SettingsField ReadPersonalSettingsFile(const QString& path, SharedState& state);

// What became of a save: saved, or the reason it was not, in the system's words
// ("No space left on device").
struct SettingsSaveResult
{
    bool saved = false;
    QString reason;

    explicit operator bool() const { return saved; }
};

// Replaces the file with the one line of `state`'s personal settings. The line goes to a temporary
// file beside it, unbuffered, so every failed write is seen; only a temporary file that holds every
// byte replaces the old one, which otherwise stays whole. No other file beside it is touched.
SettingsSaveResult WritePersonalSettingsFile(const QString& path, const SharedState& state);

// The message that tells the user the settings could not be saved, titled "Personalize".
QString SettingsNotSavedMessage(const SettingsSaveResult& result);

// LoadPersonalSettings without the name label: reads the file; when all four fields were read,
// measures LinesPerPage again (`measureLinesPerPage` leaves it alone when it cannot measure);
// then an empty currency symbol becomes "$".
void LoadPersonalSettings(SharedState& state, const QString& path, const std::function<bool()>& measureLinesPerPage);
