#include "app/navigation.h"
#include "app/settings_file.h"
#include "app/shell.h"
#include "core/shared_state.h"
#include "platform/enter_clicks_button.h"
#include "platform/file_dialogs.h"
#include "platform/launcher.h"
#include "platform/message_boxes.h"
#include "platform/qt_printer.h"
#include "platform/services.h"
#include "platform/window_icon.h"
#include "reports/reports.h"

#include <QApplication>
#include <QFileInfo>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Norvane"));
    // Every window shows the program's icon, compiled in so the build tree has it too; the desktop
    // file name ties the windows to the menu entry.
    QApplication::setWindowIcon(ProgramWindowIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("org.norvane.Norvane"));
    // The program ends only through "E&xit Program"; the backdrop never closes.
    QApplication::setQuitOnLastWindowClosed(false);
    InstallEnterClicksButton(app);

    SharedState state;
    QtMessageBoxes messages;
    QtPrinter printer;
    QtLauncher launcher;
    QtFileDialogs files;
    Services services{state, messages, printer, launcher, &files};

    ShellConfig config;
    config.settingsPath = PersonalSettingsPath();
    config.helpProgram = HelpProgramPath();
    config.helpDocument = HelpDocumentPath();
    // The printer is looked at only when a job first uses it: creating it loads the print system,
    // a good part of start-up. Until then its answer is the one it would give now, so a request
    // to measure is left to that first use (LinesPerPage stays 0 meanwhile, which the reports
    // read as 59, as they do when the measurement fails).
    printer.setBeforeFirstUse([&state, &printer] { MeasureLinesPerPage(state, printer); });
    config.measureLinesPerPage = [&state, &printer] { return !printer.used() || MeasureLinesPerPage(state, printer); };

    // A scenario file given on the command line (the desktop's "open with"): a relative name is
    // taken from the user's folder.
    const QStringList arguments = QApplication::arguments();
    const QString scenarioFile = arguments.size() > 1 ? QFileInfo(arguments.at(1)).absoluteFilePath() : QString();

    Shell shell(services, config);
    ConnectCalculationScreens(shell.menu(), services);
    QObject::connect(&shell.menu(), &MainMenu::exitRequested, EndProgram);

    shell.start();
    if (!scenarioFile.isEmpty() && OpenSavedFile(shell.menu(), services, scenarioFile))
        shell.menu().hide();
    return app.exec();
}
