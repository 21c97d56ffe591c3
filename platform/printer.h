#pragma once

// The printer as the reports see it: a persistent device with a current font, a current line and
// column, and a page number. A job begins with the first output and ends with endDoc().
// Columns are counted from 1 at the left margin in the current font's average character width.
// The line and page operations, with their placement rules, are the ReportWriter's; reports are
// written only against this interface; the tests' TextRecorderPrinter records their lines.

#include "core/report_writer.h"

#include <string>
#include <string_view>
#include <vector>

class QImage;
class QWidget;

class Printer : public ReportWriter
{
public:
    // Finishes the job and hands it over. Returns false when the output failed; errorText() says why.
    virtual bool endDoc() = 0;
    // Height of `text` in the current font, in twips; a value <= 0 when it cannot be measured.
    virtual double textHeightTwips(std::string_view text) = 0;
    // Gives the printer a font; false when that fails.
    virtual bool setFont(const std::string& family, double pointSize, bool bold) = 0;
    // Prints an image (a window's picture) scaled to the page width.
    virtual void printImage(const QImage& image) = 0;
    // Prints a window's picture, its whole client area with its controls, on a page of its own:
    // scaled to the printable width (or height, when it is too tall for that) and centred. With
    // `colour` false the page comes out in shades of grey. A printer that can paint draws the
    // widgets at its own resolution; this fallback prints a screen-resolution picture instead.
    virtual void printWindow(QWidget& window, bool colour);
    // What went wrong with the last job, for the message to the user; empty when nothing did.
    virtual std::string errorText() const = 0;
    // Where the last finished job went, for the message to the user (a PDF path), or empty when it
    // went to a real printer.
    virtual std::string outputLocation() const = 0;
    // Names the next job after the document being printed (a PDF file takes this name with the
    // date and time). Takes effect when the job starts; printers that keep no names ignore it.
    virtual void setDocumentName(const std::string& name) { (void)name; }
    // Makes the lines of the report about to be printed fit the paper: when the widest of them,
    // `columns` columns set in fixed pitch, would run past the printable width, the current font
    // steps down in size (keeping its face) until it fits. Printers without a paper width ignore it.
    virtual void fitLineWidth(int columns) { (void)columns; }
};
