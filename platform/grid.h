#pragma once

// The grid control of the calculation screens: a table view over a plain vector of texts.
// Row 0 is the fixed heading row (drawn as the column header); rows 1..rows()-1 hold data.
// Every operation the screens name is here: rows and columns, row-0 height, column widths as the
// default plus a number of twips, alignments of data and heading cells, the current cell and its
// text, one text into a block, collapsing the selection, showing and hiding (QWidget's own).

#include <QAbstractTableModel>
#include <QTableView>

#include <vector>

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
    void setText(int row, int col, const QString& text);
    void fill(int firstRow, int firstCol, int lastRow, int lastCol, const QString& text);
    void setColumnAlignment(int col, Qt::Alignment alignment);
    void setHeadingAlignment(int col, Qt::Alignment alignment);
    Qt::Alignment columnAlignment(int col) const;
    Qt::Alignment headingAlignment(int col) const;

private:
    bool inRange(int row, int col) const;

    int m_rows = 1;
    int m_cols = 0;
    std::vector<QString> m_cells;  // m_rows x m_cols, row 0 the headings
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
    // Column width = the grid's default width plus `extraTwips`.
    void setColumnExtraWidthTwips(int col, int extraTwips);
    // Column width given outright.
    void setColumnWidthTwips(int col, int twips);

    void setColumnAlignment(int col, Qt::Alignment alignment) { m_model->setColumnAlignment(col, alignment); }
    void setHeadingAlignment(int col, Qt::Alignment alignment) { m_model->setHeadingAlignment(col, alignment); }
    Qt::Alignment columnAlignment(int col) const { return m_model->columnAlignment(col); }
    Qt::Alignment headingAlignment(int col) const { return m_model->headingAlignment(col); }

    // The current cell: where a keyboard user lands and what the screens read back.
    void setCurrentCell(int row, int col);
    int currentRow() const { return m_row; }
    int currentCol() const { return m_col; }
    void setCurrentText(const QString& text) { m_model->setText(m_row, m_col, text); }
    QString currentText() const { return m_model->text(m_row, m_col); }

    // Direct cell access (tests and the screens' row writers).
    QString text(int row, int col) const { return m_model->text(row, col); }
    void setText(int row, int col, const QString& text) { m_model->setText(row, col, text); }

    // Writes one text into every cell of the block rows firstRow..lastRow, columns firstCol..lastCol.
    void fillBlock(int firstRow, int firstCol, int lastRow, int lastCol, const QString& text);
    // Empties every data cell (rows 1 and below).
    void clearData();
    // Collapses the selection to the single cell (row, col) and makes it current.
    void collapseSelection(int row = 1, int col = 0);

    GridModel* gridModel() const { return m_model; }

private:
    GridModel* m_model;
    int m_row = 0;
    int m_col = 0;
};
