#include "app/settings_file.h"
#include "app/shell.h"
#include "core/shared_state.h"
#include "platform/launcher.h"
#include "platform/message_boxes.h"
#include "platform/printer.h"
#include "platform/services.h"

#include <QApplication>

namespace {

// TEMPORARY SEAM until the QPrinter-based printer is on main: a printer that cannot measure or
// print, so LinesPerPage stays 59.
class UnavailablePrinter : public Printer
{
public:
    void printAtColumn(int) override {}
    void printText(std::string_view) override {}
    void endLine() override {}
    void newPage() override {}
    bool endDoc() override { return false; }
    int page() const override { return 1; }
    double textHeightTwips(std::string_view) override { return 0.0; }
    bool setFont(const std::string&, double, bool) override { return false; }
    void printImage(const QImage&) override {}
    std::string errorText() const override { return "No printer is available."; }
    std::string outputLocation() const override { return {}; }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Norvane"));
    // The program ends only through "E&xit Program"; the backdrop never closes.
    QApplication::setQuitOnLastWindowClosed(false);

    SharedState state;
    QtMessageBoxes messages;
    UnavailablePrinter printer;
    QtLauncher launcher;
    Services services{state, messages, printer, launcher, {}, {}};

    ShellConfig config;
    config.settingsPath = PersonalSettingsPath();
    config.helpProgram = HelpProgramPath();
    config.helpDocument = HelpDocumentPath();
    // TEMPORARY SEAM: MeasureLinesPerPage(state, printer) once the printer is on main.
    config.measureLinesPerPage = [] { return false; };

    Shell* shellPointer = nullptr;
    MainMenu::Commands commands;
    // TEMPORARY SEAM until the calculation screens are on main: the menu comes straight back.
    commands.openTables = [&shellPointer] { shellPointer->menu().show(); };
    commands.openComparisons = [&shellPointer] { shellPointer->menu().show(); };
    commands.exitProgram = [] { QCoreApplication::quit(); };

    Shell shell(services, config, commands, MakeProgramDirectoryCurrent);
    shellPointer = &shell;
    services.showMenu = [&shell] { shell.menu().show(); };

    shell.start();
    return app.exec();
}
