#pragma once

// "Save as CSV..." of the grids: the file chooser, the whole-or-nothing write, and the report of
// a file that could not be written. The rows themselves come from the core (core/csv.h).

#include "core/csv.h"

#include <QDate>
#include <QString>

#include <functional>

class FileDialogs;
class Grid;
class MessageBoxes;
class QByteArray;

struct FileWriteResult
{
    bool written = false;
    QString reason; // why not, when not written
};

// Writes `bytes` as the whole file at `path`. The file is written beside its place and put there
// only once complete, so a failed or cut-off write leaves an existing file as it was; the reason
// of a failure is the system's ("No space left on device").
FileWriteResult WriteWholeFile(const QString& path, const QByteArray& bytes);

// "Mortgage table 2026-03-01.csv" for the base name "Mortgage table".
QString CsvFileName(const QString& baseName, const QDate& date);

// Asks for a file name (the dated default name in the documents folder), writes `rows` there as
// CSV and reports a failed write with its reason. Nothing is written when the user cancels.
// Returns whether the file was written.
bool SaveCsvAs(FileDialogs& files, MessageBoxes& messages, const QString& baseName, const CsvRows& rows);

// Puts "Save as CSV..." into `grid`'s context menu. `shown` tells whether the grid shows a table
// (the command is greyed out while it does not); `rows` gives that table as CSV rows.
void OfferSaveAsCsv(Grid& grid, FileDialogs& files, MessageBoxes& messages, const QString& baseName,
                    std::function<bool()> shown, std::function<CsvRows()> rows);
