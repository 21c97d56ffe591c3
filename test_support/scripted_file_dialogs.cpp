/*
 * Each file question is recorded, then answered from the front of the script. Opening and saving
 * share one script and one record, so a test scripts both in the order they are asked.
 */
#include "test_support/scripted_file_dialogs.h"

QString ScriptedFileDialogs::openFileName(const QString& caption, const QString& startPath, const QString& filter)
{
    return saveFileName(caption, startPath, filter);
}

QString ScriptedFileDialogs::saveFileName(const QString& caption, const QString& suggestedPath, const QString& filter)
{
    asked.push_back({caption, suggestedPath, filter});
    if (answers.empty())
        return {};
    QString answer = answers.front();
    answers.pop_front();
    return answer;
}
