#pragma once

// The file choosers of the tests: every question is recorded and answered with the next path of a
// script (cancelled when the script is empty).

#include "platform/file_dialogs.h"

#include <QString>

#include <deque>
#include <vector>

class ScriptedFileDialogs : public FileDialogs
{
public:
    struct Asked
    {
        QString caption;
        QString suggestedPath;
        QString filter;
    };

    QString saveFileName(const QString& caption, const QString& suggestedPath, const QString& filter) override;
    // Asked and answered like saveFileName, from the same script.
    QString openFileName(const QString& caption, const QString& startPath, const QString& filter) override;

    std::vector<Asked> asked;
    std::deque<QString> answers;
};
