#pragma once

// The Printer on QPrinter. Output goes to the system's default printer when one is set up;
// otherwise to a PDF file in the user's documents folder (or the home folder), named after the
// document with the date and time. outputLocation() then gives the file's path. The PDF is
// written under a hidden name in that folder and takes its own name only once it is whole (it ends
// as a PDF ends); a job cut short, by a full disk for one, is reported as failed and its file removed.
//
// Lines are set one under the other at the current font's line spacing; columns are counted in
// the current font's average character width (exact for a fixed-pitch face). A right-aligned
// field is drawn with its right edge at the end of its last column, so in a proportional face the
// numbers end where they end in Courier and line up under their headings; left-aligned texts
// start at their column. An item that would start before the end of the text already on the line
// follows it after one blank. A line that would
// not fit on the page starts a new one by itself, as a printer does, and counts as a page.
// Page changes are made lazily: the page that newPage() opens is only started when something is
// printed on it, so the closing page change of a report ejects no blank sheet.

#include "platform/printer.h"

#include <QFont>
#include <QMarginsF>
#include <QPointF>
#include <QString>
#include <QTextLayout>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QPrinter;

class QtPrinter : public Printer
{
public:
    QtPrinter();
    ~QtPrinter() override;
    QtPrinter(const QtPrinter&) = delete;
    QtPrinter& operator=(const QtPrinter&) = delete;

    void printAtColumn(int column) override;
    void printText(std::string_view text) override;
    void printField(int column, std::string_view text, int width) override;
    void endLine() override;
    void newPage() override;
    bool endDoc() override;
    int page() const override;
    double textHeightTwips(std::string_view text) override;
    bool setFont(const std::string& family, double pointSize, bool bold) override;
    void printImage(const QImage& image) override;
    // Renders the window's widgets with the printer's painter, so that what they paint with
    // QPainter (texts, lines, filled shapes) goes to the page as such, not as a screen picture.
    // Starting a job with it sets the job's colour mode; later in a job the mode stays.
    void printWindow(QWidget& window, bool colour) override;
    std::string errorText() const override;
    std::string outputLocation() const override;
    void setDocumentName(const std::string& name) override;
    // The step-down lasts until the end of the job; the next one starts in the font as it was.
    void fitLineWidth(int columns) override;

    // Sends every later job to a PDF file in `folder`, even when a printer is set up
    // (benchmarks and throwaway checks). An empty folder restores the normal choice.
    void setPdfFolder(const QString& folder);

    // Runs `action` once, just before the printer is first used (a document name, a font or the
    // device itself). The program measures LinesPerPage there rather than at start-up, so the
    // print system (its plugin and libraries) is loaded only when something is printed.
    void setBeforeFirstUse(std::function<void()> action) { m_beforeFirstUse = std::move(action); }
    bool used() const { return m_used; }

    // One piece of text as drawn: on which sheet of the job (0 for the first), its baseline origin
    // in device pixels from the top-left of the printable area, and the font it was set in.
    struct DrawnText
    {
        int sheet = 0;
        QPointF origin;
        QString text;
        QFont font;
    };
    // Appends every piece of text the next jobs draw to `log` (null stops it). The report
    // benchmark replays a job's pieces on a bare QPrinter to see what the drawing itself costs.
    void setDrawLog(std::vector<DrawnText>* log) { m_drawLog = log; }

    // The margins every job is printed with, in points.
    static QMarginsF pageMargins();

    // The font the printer currently sets text in, as resolved.
    QFont currentFont() const { return m_font; }

    // The printer's standard font: what a job uses until setFont() is called.
    static QFont standardFont();
    // Resolves a requested face; a fixed-pitch request ("Courier New") that the system maps to a
    // proportional face falls back to a metric-compatible monospace face.
    static QFont resolveFont(const QString& family, double pointSize, bool bold);

private:
    void firstUse();
    QPrinter* device();
    bool beginJob();
    bool ready();
    void startPendingPage();
    void nextLine();
    // Shapes one piece of text (no line breaks) for drawing and returns its advance width.
    double shapePiece(const QString& piece);
    // Draws the piece shapePiece() was last given, with its left edge at x.
    void drawShapedPiece(double x, double advance);
    // The least x an item may start at: one blank after the text on the line.
    double firstFreeX();
    double columnWidth() { return metrics().column; }
    double lineSpacing() { return metrics().lineSpacing; }

    // What every line and column of the current font on the current device measures, worked out
    // once for that pair rather than for each piece of text.
    struct FontMeasures
    {
        double ascent = 0.0;
        double lineSpacing = 0.0;
        double column = 0.0; // the width columns are counted in
        double blank = 0.0;  // the width of one blank
    };
    const FontMeasures& metrics();
    // The font or the device changed: the measures and the shaping font are worked out afresh.
    void forgetMeasures() { m_measuresValid = false; }
    QString pdfPath() const;

    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPainter> m_painter;
    std::function<void()> m_beforeFirstUse;
    std::vector<DrawnText>* m_drawLog = nullptr;
    int m_sheet = 0; // sheets started in this job before the current one
    bool m_used = false;
    QFont m_font;
    FontMeasures m_measures;
    bool m_measuresValid = false;
    // Every piece is shaped once, here, and drawn from its shaped glyphs: the same glyphs at the
    // same places QPainter::drawText would set, without shaping the piece again to measure it.
    QTextLayout m_layout;
    std::optional<QFont> m_fontBeforeFit; // the size a fitted job started with, back at its end
    QString m_documentName = QStringLiteral("Norvane");
    QString m_pdfFolder;
    QString m_pdfPath;     // the name the finished PDF takes
    QString m_pdfPartPath; // the file it is written to until then
    bool m_jobOpen = false;
    bool m_failed = false;
    bool m_pagePending = false;     // newPage() was asked for, nothing printed since
    bool m_overflowPending = false; // the pending page came from a full page
    int m_page = 1;
    double m_x = 0.0;               // device pixels from the left margin
    bool m_lineHasText = false;     // something was drawn on the current line
    bool m_lineEndsInBlank = false; // ... and its last character was a blank
    double m_y = 0.0;               // top of the current line, device pixels from the top margin
    double m_pageHeight = 0.0;
    double m_pageWidth = 0.0;
    std::string m_error;
    std::string m_location;
};
