#pragma once

// What the shell needs to know about its surroundings, gathered in main() so tests can give their
// own: where the settings file is, where the help viewer and its document are, and how to measure
// the printable lines per page.

#include <QString>

#include <functional>

struct ShellConfig
{
    // Full path of Personal.Mtg (PersonalSettingsPath()).
    QString settingsPath;
    // The help viewer norvane-help, beside the program, and the document it is started with.
    QString helpProgram;
    QString helpDocument;
    // MeasureLinesPerPage through the printer: sets LinesPerPage, or returns false and leaves it.
    std::function<bool()> measureLinesPerPage;
};

// The help viewer beside the running program, and the help document: beside the program in the
// build tree, in ../share/norvane when installed (FindHelpDocument()).
QString HelpProgramPath();
QString HelpDocumentPath();
