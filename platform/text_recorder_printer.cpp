/*
 * Records what a print job would put on paper as plain text, so the printing can be checked
 * without a printer. Each output call adds to the last Job: text builds m_line, finishLine() moves
 * the line onto the current Page and into m_transcript, and newPage() and endDoc() add their marks
 * to the transcript. A job opens with the first output call and closes with endDoc(); setFont()
 * never opens one. lines() gives only the last job's lines, across its pages.
 */
#include "platform/text_recorder_printer.h"

#include <algorithm>
#include <cstdio>

namespace {

// Columns are characters, not bytes: a currency symbol such as the euro sign takes one column.
int Columns(const std::string& text)
{
    int count = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

} // namespace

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

TextRecorderPrinter::Page& TextRecorderPrinter::currentPage()
{
    return m_jobs.back().pages.back();
}

void TextRecorderPrinter::finishLine()
{
    currentPage().lines.push_back(m_line);
    m_transcript.push_back(m_line);
    m_line.clear();
    m_pendingColumn = 1;
}

void TextRecorderPrinter::printAtColumn(int column)
{
    startJobIfNeeded();
    column = std::max(column, 1);
    // Columns start at 1: the next character goes at the line's width plus one, or further right
    // if a column is already pending. With "abc" and column 10, current is 4, so the next text
    // starts after six blanks; with a 12-character line, current is 13 and the line is ended
    // first.
    const int current = std::max(Columns(m_line) + 1, m_pendingColumn);
    if (current > column)
        finishLine();
    m_pendingColumn = column;
}

void TextRecorderPrinter::printText(std::string_view text)
{
    startJobIfNeeded();
    std::size_t start = 0;
    // The test is <= so that text ending in a line break runs once more with an empty segment,
    // which finds no break and stops; empty text adds nothing.
    while (start <= text.size()) {
        const std::size_t lf = text.find('\n', start);
        std::size_t end = lf == std::string_view::npos ? text.size() : lf;
        // CR LF is the line break; a bare LF is taken as one too.
        std::size_t segmentEnd = end;
        if (lf != std::string_view::npos && segmentEnd > start && text[segmentEnd - 1] == '\r')
            --segmentEnd;
        const std::string_view segment = text.substr(start, segmentEnd - start);
        if (!segment.empty()) {
            const int columns = Columns(m_line);
            if (columns < m_pendingColumn - 1)
                m_line.append(static_cast<std::size_t>(m_pendingColumn - 1 - columns), ' ');
            m_line.append(segment);
            m_pendingColumn = 1;
        }
        if (lf == std::string_view::npos)
            break;
        finishLine();
        start = end + 1;
    }
}

void TextRecorderPrinter::endLine()
{
    startJobIfNeeded();
    finishLine();
}

void TextRecorderPrinter::newPage()
{
    startJobIfNeeded();
    if (!m_line.empty())
        finishLine();
    m_line.clear();
    m_pendingColumn = 1;
    m_transcript.push_back(NewPageMark);
    m_jobs.back().pages.push_back(Page{});
    ++m_page;
}

bool TextRecorderPrinter::endDoc()
{
    if (!m_jobOpen)
        return true;
    if (!m_line.empty())
        finishLine();
    m_line.clear();
    m_pendingColumn = 1;
    Job& job = m_jobs.back();
    // A last page left empty, such as the one a closing newPage() opens, is dropped; a job's first
    // page stays even when empty.
    if (job.pages.size() > 1 && job.pages.back().lines.empty() && job.pages.back().images.empty())
        job.pages.pop_back();
    job.ended = true;
    m_transcript.push_back(EndDocMark);
    m_jobOpen = false;
    m_page = 1;
    // A non-empty endDocError makes the job fail with that text and no location; otherwise
    // location becomes what outputLocation() reports.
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
    // The text is not measured: the height is the one set for the current font's family, or
    // textHeight when none is.
    const auto it = fontHeights.find(m_font.family);
    return it != fontHeights.end() ? it->second : textHeight;
}

bool TextRecorderPrinter::setFont(const std::string& family, double pointSize, bool bold)
{
    if (failSetFont)
        return false;
    m_font = Font{family, pointSize, bold};
    char size[32];
    std::snprintf(size, sizeof size, "%g", pointSize);
    m_transcript.push_back("<font " + family + " " + size + (bold ? " bold>" : ">"));
    return true;
}

void TextRecorderPrinter::printImage(const QImage& image)
{
    startJobIfNeeded();
    if (!m_line.empty())
        finishLine();
    currentPage().images.push_back(Image{image.width(), image.height()});
    m_transcript.push_back("<image " + std::to_string(image.width()) + "x" +
                           std::to_string(image.height()) + ">");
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
    if (m_jobs.empty())
        return result;
    for (const Page& page : m_jobs.back().pages)
        result.insert(result.end(), page.lines.begin(), page.lines.end());
    return result;
}
