#pragma once

// A Printer that writes plain text instead of ink, for tests. Every column is one character, so
// a report's lines come out exactly as a fixed-pitch printer would set them.
//
// What was printed is kept twice:
// - transcript(): every line in order, with marker lines for what is not text
//   ("<new page>", "<end doc>", "<font Courier New 11 bold>", "<image 640x480>", and for a
//   printed window "<window 632x901 colour>" or "<window 632x901 grey>"), so a test can
//   compare a whole print-out, page changes included, with one vector of expected lines;
// - jobs(): the same output split into jobs and pages.
// Lines are composed by PlainTextLine, the fixed-pitch line of the plain-text reports, so the
// recorder sets every line exactly as the command-line calculator prints it.

#include "core/plain_text_report.h"
#include "platform/printer.h"

#include <map>
#include <string>
#include <vector>

class TextRecorderPrinter : public Printer
{
public:
    static constexpr const char* NewPageMark = "<new page>";
    static constexpr const char* EndDocMark = "<end doc>";

    struct Image
    {
        int width = 0;
        int height = 0;
    };

    // A window printed on a page: its size in pixels when it was printed, and the colour answer.
    struct Window
    {
        int width = 0;
        int height = 0;
        bool colour = false;
    };

    struct Page
    {
        std::vector<std::string> lines;
        std::vector<Image> images;
        std::vector<Window> windows;
    };

    struct Job
    {
        // A page opened by newPage() and left empty when the job ended is not counted:
        // a real printer does not eject a blank sheet for it.
        std::vector<Page> pages;
        bool ended = false;
    };

    struct Font
    {
        std::string family;
        double pointSize = 0.0;
        bool bold = false;
    };

    // Printer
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
    void printWindow(QWidget& window, bool colour) override;
    std::string errorText() const override;
    std::string outputLocation() const override;

    const std::vector<std::string>& transcript() const { return m_transcript; }
    const std::vector<Job>& jobs() const { return m_jobs; }
    // The lines of the last job's pages, in order, without markers.
    std::vector<std::string> lines() const;
    const Font& font() const { return m_font; }
    bool jobOpen() const { return m_jobOpen; }

    // What the recorder answers; tests set these.
    // Text height in twips of the current font; an entry of fontHeights for the current family
    // takes precedence. A height <= 0 means "cannot measure".
    double textHeight = 240.0;
    std::map<std::string, double> fontHeights;
    bool failSetFont = false;
    // When not empty, endDoc() fails with this text.
    std::string endDocError;
    // What outputLocation() reports after a successful endDoc() (a PDF path, or empty).
    std::string location;

private:
    void startJobIfNeeded();
    void finishLine();
    Page& currentPage();

    std::vector<std::string> m_transcript;
    std::vector<Job> m_jobs;
    PlainTextLine m_line;
    bool m_jobOpen = false;
    int m_page = 1;
    Font m_font{"", 0.0, false};
    std::string m_error;
    std::string m_lastLocation;
};
