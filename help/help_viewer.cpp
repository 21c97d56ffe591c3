// norvane-help: shows the program's help document, maximized and with the keyboard focus.
// Usage: norvane-help [document]; without an argument, the document beside this program.

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Norvane Help"));

    const QStringList arguments = QApplication::arguments();
    const QString document = arguments.size() > 1
        ? arguments.at(1)
        : QDir(QApplication::applicationDirPath()).filePath(QStringLiteral("norvane-help.html"));

    QTextBrowser browser;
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
