// The help viewer's page loads only the help's own files. Found from outside: a page with
// <img src="/dev/zero"> made norvane-help grow to 1.2 GB.
#include "help/help_browser.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(HelpBrowser, LoadsOnlyBoundedRegularFilesInsideTheHelpFolder)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString help = root.filePath("help");
    ASSERT_TRUE(QDir().mkpath(help + "/pictures"));
    const QByteArray page("<html><body><p>Help</p><img src=\"pictures/a.png\"></body></html>");
    WriteBytes(help + "/norvane-help.html", page);
    WriteBytes(help + "/pictures/a.png", "picture");
    WriteBytes(root.filePath("outside.html"), "secret");
    // Larger than any help file: its size is set, not written.
    {
        QFile huge(help + "/huge.png");
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        ASSERT_TRUE(huge.resize(HelpBrowser::MaxResourceBytes + 1));
    }
    ASSERT_TRUE(QFile::link(root.filePath("outside.html"), help + "/link-out.html"));
    ASSERT_EQ(mkfifo(QFile::encodeName(help + "/pipe.png").constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", help + "/zero.png"));

    HelpBrowser browser(help);
    browser.setSource(QUrl::fromLocalFile(help + "/norvane-help.html"));
    EXPECT_TRUE(browser.toPlainText().contains("Help"));

    // Both ways in: the browser's loader, and the document's, which reads a file itself when the
    // browser's loader gives nothing.
    const auto load = [&](const QUrl& url) { return browser.loadResource(QTextDocument::ImageResource, url); };
    const auto refuses = [&](const QUrl& url) {
        const QVariant loaded = browser.loadResource(QTextDocument::ImageResource, url);
        const QVariant resource = browser.document()->resource(QTextDocument::ImageResource, url);
        return loaded.isValid() && loaded.toByteArray().isEmpty() && resource.isValid() &&
               resource.toByteArray().isEmpty();
    };
    // The help's own files, by full and by relative name.
    EXPECT_EQ(load(QUrl::fromLocalFile(help + "/pictures/a.png")).toByteArray(), QByteArray("picture"));
    EXPECT_EQ(load(QUrl("pictures/a.png")).toByteArray(), QByteArray("picture"));
    EXPECT_EQ(browser.loadResource(QTextDocument::HtmlResource, QUrl::fromLocalFile(help + "/norvane-help.html"))
                  .toByteArray(),
              page);

    // Refused while nothing endless is tried, so a regression fails here and not by filling the memory.
    const QUrl refused[] = {
        QUrl::fromLocalFile(root.filePath("outside.html")),
        QUrl("../outside.html"),
        QUrl::fromLocalFile(help + "/link-out.html"),
        QUrl::fromLocalFile(help + "/huge.png"),
        QUrl::fromLocalFile(help + "/pictures"),
        QUrl::fromLocalFile(help + "/missing.png"),
        QUrl("http://example.invalid/a.png"),
    };
    for (const QUrl& url : refused) {
        SCOPED_TRACE(url.toString().toStdString());
        ASSERT_TRUE(refuses(url));
    }
    // Nothing that never ends or waits for a writer.
    for (const QUrl& url : {QUrl::fromLocalFile("/dev/zero"), QUrl::fromLocalFile(help + "/zero.png"),
                            QUrl::fromLocalFile(help + "/pipe.png"), QUrl("zero.png")}) {
        SCOPED_TRACE(url.toString().toStdString());
        EXPECT_TRUE(refuses(url));
    }

    // A whole page naming them shows, with the missing pictures left out.
    WriteBytes(help + "/hostile.html", "<html><body><p>Still here</p><img src=\"/dev/zero\"><img src=\"zero.png\">"
                                       "<img src=\"pipe.png\"><img src=\"../outside.html\"></body></html>");
    browser.setSource(QUrl::fromLocalFile(help + "/hostile.html"));
    EXPECT_TRUE(browser.toPlainText().contains("Still here"));
    // Drawing the page loads its pictures.
    browser.resize(600, 400);
    EXPECT_FALSE(browser.grab().isNull());
    EXPECT_TRUE(browser.document()->resource(QTextDocument::ImageResource, QUrl("zero.png")).toByteArray().isEmpty());
}

} // namespace
