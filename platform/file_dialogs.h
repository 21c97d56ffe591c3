#pragma once

// The file choosers of "Save as CSV..." and of saving and opening scenario files. Screens ask
// through this interface, never through QFileDialog directly, so tests can read what was offered
// and answer with a path.

#include <QString>

class FileDialogs
{
public:
    virtual ~FileDialogs() = default;
    // The path the user chose to save to, starting from `suggestedPath`; empty when cancelled.
    virtual QString saveFileName(const QString& caption, const QString& suggestedPath, const QString& filter) = 0;
    // The existing file the user chose to open, starting from `startPath`; empty when cancelled.
    virtual QString openFileName(const QString& caption, const QString& startPath, const QString& filter) = 0;
};

// The real chooser: QFileDialog, which asks before an existing file is replaced.
class QtFileDialogs : public FileDialogs
{
public:
    QString saveFileName(const QString& caption, const QString& suggestedPath, const QString& filter) override;
    QString openFileName(const QString& caption, const QString& startPath, const QString& filter) override;
};
