#include "platform/csv_file.h"

#include "platform/file_dialogs.h"
#include "platform/grid.h"
#include "platform/message_boxes.h"

#include <QByteArray>
#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

const char* const SaveCaption = "Save as CSV";

FileWriteResult NotWritten(const QString& reason)
{
    return {false, reason.isEmpty() ? QStringLiteral("the file could not be written") : reason};
}

} // namespace

FileWriteResult WriteWholeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // Unbuffered: a full disk fails the write itself, not a flush inside commit() that would still
    // put the short file in place of the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return NotWritten(file.errorString());
    // A write the disk cuts short returns the bytes that fit and sets no error; writing on from
    // there fails with the system's reason ("No space left on device"), which is what is told.
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0)
            break;
        written += n;
    }
    if (written != bytes.size() || !file.flush() || file.error() != QFileDevice::NoError) {
        const QString reason = file.error() != QFileDevice::NoError ? file.errorString() : QString();
        file.cancelWriting();
        return NotWritten(reason);
    }
    if (!file.commit())
        return NotWritten(file.errorString());
    return {true, {}};
}

QString CsvFileName(const QString& baseName, const QDate& date)
{
    return baseName + QLatin1Char(' ') + date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".csv");
}

bool SaveCsvAs(FileDialogs& files, MessageBoxes& messages, const QString& baseName, const CsvRows& rows)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString suggested = QDir(folder).filePath(CsvFileName(baseName, QDate::currentDate()));
    const QString path = files.saveFileName(QString::fromLatin1(SaveCaption), suggested,
                                            QStringLiteral("CSV files (*.csv);;All files (*)"));
    if (path.isEmpty())
        return false;
    const std::string csv = CsvFromRows(rows);
    const FileWriteResult result = WriteWholeFile(path, QByteArray(csv.data(), static_cast<qsizetype>(csv.size())));
    if (!result.written) {
        messages.show(
            QStringLiteral("The file %1 could not be saved: %2").arg(QDir::toNativeSeparators(path), result.reason),
            QString::fromLatin1(SaveCaption), MessageButtons::Ok);
        return false;
    }
    return true;
}

void OfferSaveAsCsv(Grid& grid, FileDialogs& files, MessageBoxes& messages, const QString& baseName,
                    std::function<bool()> shown, std::function<CsvRows()> rows)
{
    grid.setSaveAsCsv(
        [&files, &messages, baseName, shown, rows = std::move(rows)] {
            if (shown())
                SaveCsvAs(files, messages, baseName, rows());
        },
        shown);
}
