/*
 * Records printer output as text. The first output call opens a job with one page. Lines composed
 * by a PlainTextLine go both onto the current page and into the transcript, and endDoc() closes
 * the job. Images and windows are stored by their size and end any pending line first. Font
 * changes and page and job ends appear in the transcript as marker lines.
 */
#include "test_support/text_recorder_printer.h"

#include <QImage>
#include <QWidget>

#include <algorithm>
#include <charconv>

// Later calls add to the open job. A new job restarts page numbering at 1 and clears the last
// endDoc() error.
void TextRecorderPrinter::startJobIfNeeded()
{
    if (m_jobOpen)
        return;
    m_jobOpen = true;
    m_page = 1;
    m_error.clear();
    m_jobs.push_back(Job{});
    m_jobs.back().pages.push_back(Page{});
}

// Valid only after startJobIfNeeded(), which guarantees that a job with at least one page exists.
TextRecorderPrinter::Page& TextRecorderPrinter::currentPage()
{
    return m_jobs.back().pages.back();
}

void TextRecorderPrinter::finishLine()
{
    // The line goes onto the page as a copy and is then moved into the transcript.
    std::string line = m_line.finish();
    currentPage().lines.push_back(line);
    m_transcript.push_back(std::move(line));
}

void TextRecorderPrinter::printAtColumn(int column)
{
    startJobIfNeeded();
    m_line.moveToColumn(column);
}

void TextRecorderPrinter::printText(std::string_view text)
{
    startJobIfNeeded();
    // Each line break in the text ends the line being composed. Text after the last break stays
    // pending for the next call.
    ForEachTextSegment(text, [this](std::string_view piece, bool lineBreak) {
        m_line.append(piece);
        if (lineBreak)
            finishLine();
    });
}

void TextRecorderPrinter::printField(int column, std::string_view text, int width)
{
    startJobIfNeeded();
    m_line.appendField(column, text, width);
}

void TextRecorderPrinter::endLine()
{
    startJobIfNeeded();
    finishLine();
}

void TextRecorderPrinter::newPage()
{
    startJobIfNeeded();
    // A pending line belongs to the page being left.
    if (!m_line.empty())
        finishLine();
    // Called even when the line is empty, with its result dropped.
    m_line.finish();
    m_transcript.push_back(NewPageMark);
    m_jobs.back().pages.push_back(Page{});
    ++m_page;
}

bool TextRecorderPrinter::endDoc()
{
    // No job was opened, so there is nothing to end: no marker is added and the call succeeds.
    if (!m_jobOpen)
        return true;
    if (!m_line.empty())
        finishLine();
    m_line.finish();
    Job& job = m_jobs.back();
    // Only a trailing page left empty by newPage() is dropped. A job's single page stays even when
    // it is blank.
    if (job.pages.size() > 1 && job.pages.back().lines.empty() && job.pages.back().images.empty() &&
        job.pages.back().windows.empty())
        job.pages.pop_back();
    job.ended = true;
    m_transcript.push_back(EndDocMark);
    m_jobOpen = false;
    m_page = 1;
    // A scripted failure: errorText() reports it and outputLocation() becomes empty.
    if (!endDocError.empty()) {
        m_error = endDocError;
        m_lastLocation.clear();
        return false;
    }
    m_error.clear();
    m_lastLocation = location;
    return true;
}

int TextRecorderPrinter::page() const
{
    return m_page;
}

double TextRecorderPrinter::textHeightTwips(std::string_view)
{
    // The text itself is not measured. The height depends only on the current font family, which
    // is empty before any setFont().
    const auto it = fontHeights.find(m_font.family);
    return it != fontHeights.end() ? it->second : textHeight;
}

bool TextRecorderPrinter::setFont(const std::string& family, double pointSize, bool bold)
{
    // A refused font leaves the previous font and the transcript unchanged.
    if (failSetFont)
        return false;
    m_font = Font{family, pointSize, bold};
    // The size as printf's "%g" writes it in the "C" locale, whatever the process's locale.
    char size[32];
    // At most six significant digits: 11.0 gives "11" and 10.5 gives "10.5".
    const auto written = std::to_chars(size, size + sizeof size, pointSize, std::chars_format::general, 6);
    // The marker is added whether or not a job is open; setFont() does not start one.
    m_transcript.push_back("<font " + family + " " + std::string(size, written.ptr) + (bold ? " bold>" : ">"));
    return true;
}

void TextRecorderPrinter::printImage(const QImage& image)
{
    startJobIfNeeded();
    // A pending line is ended first, so the transcript keeps text and image in the order they were
    // printed.
    if (!m_line.empty())
        finishLine();
    currentPage().images.push_back(Image{image.width(), image.height()});
    m_transcript.push_back("<image " + std::to_string(image.width()) + "x" + std::to_string(image.height()) + ">");
}

void TextRecorderPrinter::printWindow(QWidget& window, bool colour)
{
    startJobIfNeeded();
    if (!m_line.empty())
        finishLine();
    currentPage().windows.push_back(Window{window.width(), window.height(), colour});
    m_transcript.push_back("<window " + std::to_string(window.width()) + "x" + std::to_string(window.height()) +
                           (colour ? " colour>" : " grey>"));
}

std::string TextRecorderPrinter::errorText() const
{
    return m_error;
}

std::string TextRecorderPrinter::outputLocation() const
{
    return m_lastLocation;
}

std::vector<std::string> TextRecorderPrinter::lines() const
{
    std::vector<std::string> result;
    // Only the last job counts, whether it is open or ended. With no job at all, the result is
    // empty.
    if (m_jobs.empty())
        return result;
    for (const Page& page : m_jobs.back().pages)
        result.insert(result.end(), page.lines.begin(), page.lines.end());
    return result;
}
