#pragma once

// Reports set in fixed pitch, one column a character: the lines a Courier printout holds, for
// the command-line calculator and for tests.

#include "core/report_writer.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Number of characters (not bytes) of a UTF-8 text: a currency symbol such as the euro sign takes
// one column.
int TextColumns(std::string_view text);

// Splits `text` at its line breaks (CR LF, or a bare LF) and hands each piece to `segment`, with
// `lineBreak` true when a line break follows that piece.
void ForEachTextSegment(std::string_view text,
                        const std::function<void(std::string_view piece, bool lineBreak)>& segment);

// One line being composed in fixed pitch, with the placement rules of ReportWriter. Moving to a
// column pads with blanks only when text follows, so a line never ends in blanks that a column
// move alone put there.
class PlainTextLine
{
public:
    void moveToColumn(int column);
    // Appends a piece of text without line breaks at the position.
    void append(std::string_view piece);
    void appendField(int column, std::string_view text, int width);

    bool empty() const { return m_line.empty(); }
    const std::string& text() const { return m_line; }
    // Hands back the finished line and starts an empty one at column 1.
    std::string finish();

private:
    // The column the next character goes to when the line's own end decides it.
    int nextColumn() const;
    // The first column a new item may take: one blank after the line's last character.
    int firstFreeColumn() const;
    void padTo(int column);

    std::string m_line;
    int m_pendingColumn = 0; // the column of the next text; 0 right after the line's text
};

class PlainTextReport : public ReportWriter
{
public:
    PlainTextReport();

    void printAtColumn(int column) override;
    void printText(std::string_view text) override;
    void printField(int column, std::string_view text, int width) override;
    void endLine() override;
    // Finishes a started line and opens the next page.
    void newPage() override;
    int page() const override;

    // The pages of finished lines; a started line is not in them until it ends. A page opened
    // by the last newPage() and left empty is kept (text() leaves it out).
    const std::vector<std::vector<std::string>>& pages() const { return m_pages; }
    // The finished lines joined with "\n", with a form feed "\f" on a line of its own between
    // pages; an empty last page is left out, a started line is included.
    std::string text() const;
    // The number of columns of the widest finished line.
    int widestLine() const;

private:
    std::vector<std::vector<std::string>> m_pages;
    PlainTextLine m_line;
};
