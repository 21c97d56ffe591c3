#pragma once

// Where the help document is, seen from the directory of a program: beside the program in the
// build tree or an unpacked folder, else where `cmake --install` puts it (<prefix>/share/norvane
// for a program in <prefix>/bin). Shared by the main program and the help viewer, so both name the
// same file.

#include <QDir>
#include <QFileInfo>
#include <QString>

inline constexpr char HelpDocumentFileName[] = "norvane-help.html";

// The installed document for a program in `programDirectory`, whether or not it exists.
inline QString InstalledHelpDocumentPath(const QString& programDirectory)
{
    return QDir::cleanPath(
        QDir(programDirectory).filePath(QStringLiteral("../share/norvane/") + QLatin1String(HelpDocumentFileName)));
}

// The document beside the program when there is one, else the installed one (which may be missing;
// the viewer then says which file it looked for).
inline QString FindHelpDocument(const QString& programDirectory)
{
    const QString beside = QDir(programDirectory).filePath(QLatin1String(HelpDocumentFileName));
    if (QFileInfo(beside).isFile())
        return beside;
    return InstalledHelpDocumentPath(programDirectory);
}
