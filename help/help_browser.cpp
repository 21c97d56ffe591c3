#include "help/help_browser.h"

#include "platform/regular_file.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <optional>

HelpBrowser::HelpBrowser(const QString& helpFolder, QWidget* parent)
    : QTextBrowser(parent), m_helpFolder(QFileInfo(helpFolder).canonicalFilePath())
{}

QVariant HelpBrowser::loadResource(int type, const QUrl& name)
{
    Q_UNUSED(type);
    // A refused resource is loaded as empty, not left unloaded: the document would otherwise read
    // the file itself.
    const QVariant refused = QByteArray();
    if (m_helpFolder.isEmpty())
        return refused;
    // A relative name is read from the page that names it.
    const QUrl url = name.isRelative() ? source().resolved(name) : name;
    if (!url.isLocalFile())
        return refused;
    // Links are followed before the check, so a link inside the folder cannot lead out of it.
    const QString path = QFileInfo(url.toLocalFile()).canonicalFilePath();
    if (path.isEmpty() || !path.startsWith(m_helpFolder + QLatin1Char('/')))
        return refused;
    // One byte more than allowed tells an oversize file from one that just fits.
    const std::optional<QByteArray> bytes = ReadRegularFileStart(path, MaxResourceBytes + 1);
    if (!bytes || bytes->size() > MaxResourceBytes)
        return refused;
    return *bytes;
}
