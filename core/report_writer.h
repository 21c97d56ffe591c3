#pragma once

// What a report writes to: a current line and column, page changes and the page number.
// Columns are counted from 1 at the left margin. The report bodies are written against this
// interface only, so the same lines go to a printer, to a plain-text page or to a terminal.
//
// Placement rules every writer keeps, so that a report line never breaks:
// - an item whose column the line has already passed follows on the same line after one blank;
// - a right-aligned field that is wider than its width is printed whole, and a field never
//   touches the text before it: at least one blank stays between them.

#include <string_view>

class ReportWriter
{
public:
    virtual ~ReportWriter() = default;

    // Moves to column n of the current line; when the line has already passed n, the position
    // stays on the line, one blank after its text.
    virtual void printAtColumn(int column) = 0;
    // Prints text at the position; CR LF (or a bare LF) inside the text starts a new line at the
    // left margin.
    virtual void printText(std::string_view text) = 0;
    // Prints `text` right-aligned in `width` columns ending at column + width - 1; a wider text is
    // printed whole from `column`. Either way it starts at least one blank after the text already
    // on the line. The text holds no line breaks.
    // This base version places the text as a fixed-pitch printer would, through printAtColumn and
    // printText; writers that can do better (a proportional face, the no-touch rule) override it.
    virtual void printField(int column, std::string_view text, int width);
    // Finishes the current line (an empty line when nothing was printed on it).
    virtual void endLine() = 0;
    virtual void newPage() = 0;
    // The page being written, from 1.
    virtual int page() const = 0;
};
