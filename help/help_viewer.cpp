// norvane-help: shows the program's help document, maximized and with the keyboard focus.
// Usage: norvane-help [document]; without an argument, the document beside this program, or the
// installed one in ../share/norvane.
//        norvane-help --print-document-path: writes the path of the document it would open and
// exits, without a window (0 when that file can be read, 1 when not).

#include "help/help_browser.h"
#include "help/help_document.h"
#include "platform/window_icon.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QScreen>
#include <QShortcut>
#include <QUrl>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--print-document-path") == 0) {
        // Needs no display: only the program's own directory is looked at.
        QCoreApplication app(argc, argv);
        const QString document = FindHelpDocument(QCoreApplication::applicationDirPath());
        std::printf("%s\n", qPrintable(QDir::toNativeSeparators(document)));
        const QFileInfo info(document);
        return info.isFile() && info.isReadable() ? 0 : 1;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Norvane Help"));
    QApplication::setWindowIcon(ProgramWindowIcon());

    const QStringList arguments = QApplication::arguments();
    const QString document =
        arguments.size() > 1 ? arguments.at(1) : FindHelpDocument(QApplication::applicationDirPath());

    // Only files in the document's own folder are shown: the page it loads, and its pictures.
    const QString canonicalDocument = QFileInfo(document).canonicalFilePath();
    HelpBrowser browser(QFileInfo(canonicalDocument.isEmpty() ? document : canonicalDocument).absolutePath());
    browser.setObjectName(QStringLiteral("HelpText"));
    browser.setWindowTitle(QStringLiteral("Norvane Help"));
    browser.setAccessibleName(QStringLiteral("Norvane Help"));
    // Only the document's own pages and anchors are followed; nothing is handed to other programs.
    browser.setOpenExternalLinks(false);
    browser.setOpenLinks(true);

    const QFileInfo info(document);
    if (info.isFile() && info.isReadable()) {
        browser.setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
    } else {
        browser.setPlainText(QStringLiteral("The help document could not be found:\n%1").arg(document));
    }

    auto* back = new QShortcut(QKeySequence::Back, &browser);
    QObject::connect(back, &QShortcut::activated, &browser, &QTextBrowser::backward);
    auto* close = new QShortcut(QKeySequence::Close, &browser);
    QObject::connect(close, &QShortcut::activated, &browser, &QWidget::close);

    // Maximized; the geometry is set as well for desktops without a window manager to do it.
    if (const QScreen* screen = browser.screen())
        browser.setGeometry(screen->availableGeometry());
    browser.showMaximized();
    browser.raise();
    browser.activateWindow();
    browser.setFocus();
    return app.exec();
}
