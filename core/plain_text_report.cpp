/*
 * Composes fixed-pitch report text: PlainTextReport takes ReportWriter calls and feeds column
 * moves, text and fields into one PlainTextLine, filing each finished line into the current page.
 * Columns are 1-based and count UTF-8 characters through TextColumns. A column move only records a
 * pending column, which turns into blank padding when the next piece is appended. newPage files
 * any started line before opening a page, and text() joins the pages with form-feed lines.
 */
#include "core/plain_text_report.h"

#include "core/format.h"

#include <algorithm>

int TextColumns(std::string_view text)
{
    // Counts each byte that is not a UTF-8 continuation byte (10xxxxxx), so "€5" gives 2.
    int count = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

void ForEachTextSegment(std::string_view text,
                        const std::function<void(std::string_view piece, bool lineBreak)>& segment)
{
    std::size_t start = 0;
    // Admits start == size, so "a\n" hands ("a", true) and then an empty last piece ("", false).
    while (start <= text.size()) {
        const std::size_t lf = text.find('\n', start);
        const std::size_t end = lf == std::string_view::npos ? text.size() : lf;
        std::size_t pieceEnd = end;
        // A CR is dropped only right before an LF; a CR anywhere else stays in the piece.
        if (lf != std::string_view::npos && pieceEnd > start && text[pieceEnd - 1] == '\r')
            --pieceEnd;
        segment(text.substr(start, pieceEnd - start), lf != std::string_view::npos);
        if (lf == std::string_view::npos)
            break;
        start = end + 1;
    }
}

void ReportWriter::printField(int column, std::string_view text, int width)
{
    printAtColumn(column);
    printText(RightAlignWhole(text, width));
}

// PlainTextLine

int PlainTextLine::nextColumn() const
{
    // 1-based: an empty line gives 1, a three-character line gives 4.
    return TextColumns(m_line) + 1;
}

int PlainTextLine::firstFreeColumn() const
{
    if (m_line.empty())
        return 1;
    // A line ending in a blank already has its separating blank: "ab" and "ab " both give 4.
    return nextColumn() + (m_line.back() == ' ' ? 0 : 1);
}

void PlainTextLine::padTo(int column)
{
    const int columns = TextColumns(m_line);
    // Only pads, never cuts; with the pending column 0 the target is -1 and nothing is added.
    if (columns < column - 1)
        m_line.append(static_cast<std::size_t>(column - 1 - columns), ' ');
}

void PlainTextLine::moveToColumn(int column)
{
    column = std::max(column, 1);
    // A column already passed: the item follows on this line after one blank.
    m_pendingColumn = column < nextColumn() ? firstFreeColumn() : column;
}

void PlainTextLine::append(std::string_view piece)
{
    if (piece.empty())
        return;
    // Empty pieces return above and keep a pending move for the next text; after a piece the
    // pending column is 0, so the next piece follows directly.
    padTo(m_pendingColumn);
    m_line.append(piece);
    m_pendingColumn = 0;
}

void PlainTextLine::appendField(int column, std::string_view text, int width)
{
    column = std::max(column, 1);
    const std::size_t firstInk = text.find_first_not_of(' ');
    if (firstInk == std::string_view::npos) {
        // Nothing but blanks: the blanks of the field, as a fixed-pitch printer sets them.
        moveToColumn(column);
        append(RightAlignWhole(text, width));
        return;
    }
    const std::string_view ink = text.substr(firstInk);
    const int columns = TextColumns(text);
    // The right edge: column + width - 1 when the text fits, else the text's full length. Column
    // 10, width 8, "  12.50" (7 characters) gives 17, and the 5 ink characters start at 13.
    const int lastColumn = columns <= width ? column + width - 1 : column + columns - 1;
    // A field colliding with existing text shifts right to one blank after it instead of
    // overwriting.
    const int start = std::max(lastColumn - TextColumns(ink) + 1, firstFreeColumn());
    padTo(start);
    m_line.append(ink);
    m_pendingColumn = 0;
}

std::string PlainTextLine::finish()
{
    std::string line = std::move(m_line);
    // A moved-from string is valid but unspecified, so it is cleared explicitly.
    m_line.clear();
    m_pendingColumn = 0;
    return line;
}

// PlainTextReport

PlainTextReport::PlainTextReport() : m_pages(1) {}

void PlainTextReport::printAtColumn(int column)
{
    m_line.moveToColumn(column);
}

void PlainTextReport::printText(std::string_view text)
{
    ForEachTextSegment(text, [this](std::string_view piece, bool lineBreak) {
        m_line.append(piece);
        if (lineBreak)
            endLine();
    });
}

void PlainTextReport::printField(int column, std::string_view text, int width)
{
    m_line.appendField(column, text, width);
}

void PlainTextReport::endLine()
{
    m_pages.back().push_back(m_line.finish());
}

void PlainTextReport::newPage()
{
    // A started line is filed; an empty one is only reset, which drops any pending column move.
    if (!m_line.empty())
        endLine();
    m_line.finish();
    m_pages.emplace_back();
}

int PlainTextReport::page() const
{
    // Starts at 1 and counts the page opened by the last newPage even while empty.
    return static_cast<int>(m_pages.size());
}

std::string PlainTextReport::text() const
{
    std::string all;
    bool firstLine = true;
    const auto addLine = [&](const std::string& line) {
        if (!firstLine)
            all += '\n';
        all += line;
        firstLine = false;
    };
    for (std::size_t p = 0; p < m_pages.size(); ++p) {
        const bool last = p + 1 == m_pages.size();
        // Only a trailing page after the first is left out, so a report with no text reads as the
        // empty string.
        if (last && m_pages[p].empty() && m_line.empty() && p > 0)
            break;
        if (p > 0)
            addLine("\f");
        for (const std::string& line : m_pages[p])
            addLine(line);
    }
    // The started line comes last, after a line break when anything precedes it.
    if (!m_line.empty())
        addLine(m_line.text());
    return all;
}

int PlainTextReport::widestLine() const
{
    int widest = 0;
    // Only finished lines count; a started line is not measured.
    for (const auto& page : m_pages)
        for (const std::string& line : page)
            widest = std::max(widest, TextColumns(line));
    return widest;
}
