#pragma once

// The printer as the reports see it: a persistent device with a current font, a current line and
// column, and a page number. A job begins with the first output and ends with endDoc().
// Columns are counted from 1 at the left margin in the current font's average character width.
// Reports are written only against this interface; TextRecorderPrinter records their lines.

#include <QImage>

#include <string>
#include <string_view>
#include <vector>

class Printer
{
public:
    virtual ~Printer() = default;

    // Moves to column n of the current line; when the position is already past n, to column n of
    // the next line.
    virtual void printAtColumn(int column) = 0;
    // Prints text at the position; CR LF inside the text starts a new line at the left margin.
    virtual void printText(std::string_view text) = 0;
    // Finishes the current line (an empty line when nothing was printed on it).
    virtual void endLine() = 0;
    virtual void newPage() = 0;
    // Finishes the job and hands it over. Returns false when the output failed; errorText() says why.
    virtual bool endDoc() = 0;
    // The page being printed, from 1.
    virtual int page() const = 0;
    // Height of `text` in the current font, in twips; a value <= 0 when it cannot be measured.
    virtual double textHeightTwips(std::string_view text) = 0;
    // Gives the printer a font; false when that fails.
    virtual bool setFont(const std::string& family, double pointSize, bool bold) = 0;
    // Prints an image (a window's picture) scaled to the page width.
    virtual void printImage(const QImage& image) = 0;
    // What went wrong with the last job, for the message to the user; empty when nothing did.
    virtual std::string errorText() const = 0;
    // Where the last finished job went, for the message to the user (a PDF path), or empty when it
    // went to a real printer.
    virtual std::string outputLocation() const = 0;
    // Names the next job after the document being printed (a PDF file takes this name with the
    // date and time). Takes effect when the job starts; printers that keep no names ignore it.
    virtual void setDocumentName(const std::string& name) { (void)name; }
};
