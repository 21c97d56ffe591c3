#pragma once

// The grid control of the calculation screens: a table view over a plain vector of texts, kept
// as UTF-8 and turned into QStrings only for the cells the view asks for (a screen fills
// thousands of cells at a time and shows a few dozen).
// Row 0 is the fixed heading row (drawn as the column header); rows 1..rows()-1 hold data.
// Every operation the screens name is here: rows and columns, row-0 height, column widths as the
// default plus a number of twips, alignments of data and heading cells, the current cell and its
// text, one text into a block, collapsing the selection, showing and hiding (QWidget's own).
// An amount is never cut or elided: after the texts of a fill are written, each column that
// changed widens to its widest data text (never narrower than the width it was given), and the
// view scrolls sideways when the columns no longer fit.
// The texts go out as they are shown: Ctrl+C copies the selected cells, and the context menu
// offers "Copy", "Copy All" and, where the screen fills it in, "Save as CSV...".

#include <QAbstractTableModel>
#include <QFont>
#include <QTableView>

#include <functional>
#include <string>
#include <vector>

class QMenu;

class GridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit GridModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Grid rows counted with the heading row, as the screens count them.
    void setGridSize(int rows, int cols);
    int gridRows() const { return m_rows; }
    int gridCols() const { return m_cols; }

    QString text(int row, int col) const;
    // The stored text itself (UTF-8), for reading many cells without converting them.
    const std::string& cellRef(int row, int col) const;
    void setText(int row, int col, const QString& text);
    void fill(int firstRow, int firstCol, int lastRow, int lastCol, const QString& text);
    // Replaces every cell, the heading row included, with `cells` (UTF-8, row by row, gridRows()
    // x gridCols() texts; a shorter list leaves the rest empty), telling the view once. `cells`
    // gets the replaced texts back, so a caller that fills again can reuse its storage.
    void swapAllTexts(std::vector<std::string>& cells);
    void setColumnAlignment(int col, Qt::Alignment alignment);
    void setHeadingAlignment(int col, Qt::Alignment alignment);
    Qt::Alignment columnAlignment(int col) const;
    Qt::Alignment headingAlignment(int col) const;

private:
    bool inRange(int row, int col) const;

    int m_rows = 1;
    int m_cols = 0;
    std::vector<std::string> m_cells; // m_rows x m_cols, row 0 the headings, UTF-8
    std::vector<Qt::Alignment> m_columnAlignment;
    std::vector<Qt::Alignment> m_headingAlignment;
};

class Grid : public QTableView
{
    Q_OBJECT
public:
    // The width every column starts from, before a screen widens it.
    static constexpr int DefaultColumnWidthTwips = 700;

    explicit Grid(QWidget* parent = nullptr);

    void setRows(int rows);
    int rows() const { return m_model->gridRows(); }
    void setCols(int cols);
    int cols() const { return m_model->gridCols(); }

    void setHeadingRowHeightTwips(int twips);
    // Column width given outright.
    void setColumnWidthTwips(int col, int twips);
    // The width a column was given, in pixels, before any widening to its texts.
    int givenColumnWidth(int col) const;

    // Widens every column whose texts changed since the last fit to its widest data text, or
    // brings it back to its given width. Runs by itself once control returns to the event loop
    // after a fill, so a fill of thousands of cells measures each column once, not every write;
    // call it directly to have the widths at once.
    void fitColumnsToText();
    // The width a column needs to show `text` whole in this grid's font and cell margins.
    int widthNeededFor(const QString& text) const;

    void setColumnAlignment(int col, Qt::Alignment alignment) { m_model->setColumnAlignment(col, alignment); }
    void setHeadingAlignment(int col, Qt::Alignment alignment) { m_model->setHeadingAlignment(col, alignment); }
    Qt::Alignment columnAlignment(int col) const { return m_model->columnAlignment(col); }
    Qt::Alignment headingAlignment(int col) const { return m_model->headingAlignment(col); }

    // The current cell, which the cell-by-cell writers move and read.
    void setCurrentCell(int row, int col);
    int currentRow() const { return m_row; }
    int currentCol() const { return m_col; }
    void setCurrentText(const QString& text) { m_model->setText(m_row, m_col, text); }
    QString currentText() const { return m_model->text(m_row, m_col); }

    // Direct cell access (tests and the screens' row writers).
    QString text(int row, int col) const { return m_model->text(row, col); }
    void setText(int row, int col, const QString& text) { m_model->setText(row, col, text); }

    // Sizes the grid to `rows` and replaces every cell, the heading row included, with `cells`
    // (UTF-8, row by row, rows x cols() texts): the whole table in one step, for a screen that
    // makes all its texts at once. The replaced texts come back in `cells` for the next fill to reuse.
    void swapAllTexts(int rows, std::vector<std::string>& cells);
    // Writes one text into every cell of the block rows firstRow..lastRow, columns firstCol..lastCol.
    void fillBlock(int firstRow, int firstCol, int lastRow, int lastCol, const QString& text);
    // Empties every data cell (rows 1 and below).
    void clearData();
    // Collapses the selection to the single cell (row, col) and makes it current.
    void collapseSelection(int row = 1, int col = 0);

    // The selected cells as tab-separated text: cells of a row apart by tabs, rows by line ends,
    // every text as shown. Empty when nothing is selected.
    QString selectedText() const;
    // The heading row and every data row up to the last one with a text, as above.
    QString allText() const;
    // Put those texts on the clipboard (Ctrl+C copies the selection).
    void copySelection();
    void copyAll();

    // The "Save as CSV..." command of the context menu: `save` runs it, `available` tells whether
    // there is something to save. Without it the menu offers only the copy commands.
    void setSaveAsCsv(std::function<void()> save, std::function<bool()> available);
    // The context menu as it would open now, owned by `parent`.
    QMenu* makeContextMenu(QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QString rowsText(int firstRow, int lastRow, int firstCol, int lastCol, bool selectedOnly) const;

    void markColumnsChanged(int firstCol, int lastCol);
    // The advances (in 1/64 pixel) of the characters amounts are written with, when the grid's
    // font never widens a pair of them beyond their own two advances (no positive kerning): a
    // text of those characters is then never wider than the sum of its advances. Null when the
    // font does widen a pair.
    const std::vector<int>* amountAdvances();
    void restoreGivenWidths();
    // Puts the menu's commands into `menu`, replacing what it held.
    void fillContextMenu(QMenu* menu);

    GridModel* m_model;
    int m_row = 0;
    int m_col = 0;
    std::vector<int> m_givenWidths;    // pixels, per column
    std::vector<bool> m_columnChanged; // texts changed since the last fit
    bool m_fitPending = false;
    QFont m_advancesFont; // the font amountAdvances() last looked at
    bool m_advancesKnown = false;
    bool m_advancesBound = false;
    std::vector<int> m_amountAdvances; // by character code, 0 for a character not in amounts
    std::function<void()> m_saveAsCsv;
    QMenu* m_contextMenu = nullptr; // owned as a child of the grid
    std::function<bool()> m_saveAsCsvAvailable;
};
