#pragma once

// The help viewer's page: a text browser that loads only the help's own files. A page may name
// any file or device (<img src="/dev/zero">, a named pipe, a huge file); only regular files of a
// bounded size inside the folder of the help document are read, anything else loads as empty
// (a picture shows as missing, a page as blank).

#include <QString>
#include <QTextBrowser>

class HelpBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    // The largest page or picture read, in bytes.
    static constexpr qint64 MaxResourceBytes = 16 * 1024 * 1024;

    // `helpFolder`: the folder whose files (and subfolders' files) may be shown.
    explicit HelpBrowser(const QString& helpFolder, QWidget* parent = nullptr);

    QVariant loadResource(int type, const QUrl& name) override;

private:
    QString m_helpFolder; // canonical, without a trailing separator
};
