#include "platform/grid.h"

#include "platform/twips.h"

#include <QHeaderView>

#include <algorithm>

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : std::max(0, m_rows - 1);
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_cols;
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row() + 1;
    const int col = index.column();
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return text(row, col);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(columnAlignment(col) | Qt::AlignVCenter);
    return {};
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole)
        return text(0, section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(headingAlignment(section) | Qt::AlignVCenter | Qt::TextWordWrap);
    return {};
}

void GridModel::setGridSize(int rows, int cols)
{
    rows = std::max(rows, 1);
    cols = std::max(cols, 0);
    if (rows == m_rows && cols == m_cols)
        return;
    beginResetModel();
    std::vector<QString> cells(static_cast<std::size_t>(rows * cols));
    for (int r = 0; r < std::min(rows, m_rows); ++r)
        for (int c = 0; c < std::min(cols, m_cols); ++c)
            cells[static_cast<std::size_t>(r * cols + c)] = std::move(m_cells[static_cast<std::size_t>(r * m_cols + c)]);
    m_cells = std::move(cells);
    m_columnAlignment.resize(static_cast<std::size_t>(cols), Qt::AlignLeft);
    m_headingAlignment.resize(static_cast<std::size_t>(cols), Qt::AlignHCenter);
    m_rows = rows;
    m_cols = cols;
    endResetModel();
}

bool GridModel::inRange(int row, int col) const
{
    return row >= 0 && row < m_rows && col >= 0 && col < m_cols;
}

QString GridModel::text(int row, int col) const
{
    return inRange(row, col) ? m_cells[static_cast<std::size_t>(row * m_cols + col)] : QString();
}

void GridModel::setText(int row, int col, const QString& text)
{
    if (!inRange(row, col))
        return;
    m_cells[static_cast<std::size_t>(row * m_cols + col)] = text;
    if (row == 0) {
        emit headerDataChanged(Qt::Horizontal, col, col);
    } else {
        const QModelIndex i = index(row - 1, col);
        emit dataChanged(i, i, {Qt::DisplayRole});
    }
}

void GridModel::fill(int firstRow, int firstCol, int lastRow, int lastCol, const QString& text)
{
    firstRow = std::max(firstRow, 0);
    firstCol = std::max(firstCol, 0);
    lastRow = std::min(lastRow, m_rows - 1);
    lastCol = std::min(lastCol, m_cols - 1);
    if (firstRow > lastRow || firstCol > lastCol)
        return;
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = firstCol; c <= lastCol; ++c)
            m_cells[static_cast<std::size_t>(r * m_cols + c)] = text;
    if (firstRow == 0)
        emit headerDataChanged(Qt::Horizontal, firstCol, lastCol);
    const int first = std::max(firstRow, 1);
    if (first <= lastRow)
        emit dataChanged(index(first - 1, firstCol), index(lastRow - 1, lastCol), {Qt::DisplayRole});
}

void GridModel::setColumnAlignment(int col, Qt::Alignment alignment)
{
    if (col < 0 || col >= m_cols)
        return;
    m_columnAlignment[static_cast<std::size_t>(col)] = alignment;
    if (m_rows > 1)
        emit dataChanged(index(0, col), index(m_rows - 2, col), {Qt::TextAlignmentRole});
}

void GridModel::setHeadingAlignment(int col, Qt::Alignment alignment)
{
    if (col < 0 || col >= m_cols)
        return;
    m_headingAlignment[static_cast<std::size_t>(col)] = alignment;
    emit headerDataChanged(Qt::Horizontal, col, col);
}

Qt::Alignment GridModel::columnAlignment(int col) const
{
    return (col >= 0 && col < m_cols) ? m_columnAlignment[static_cast<std::size_t>(col)] : Qt::AlignLeft;
}

Qt::Alignment GridModel::headingAlignment(int col) const
{
    return (col >= 0 && col < m_cols) ? m_headingAlignment[static_cast<std::size_t>(col)] : Qt::AlignHCenter;
}

Grid::Grid(QWidget* parent) : QTableView(parent), m_model(new GridModel(this))
{
    setModel(m_model);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setWordWrap(false);
    setTabKeyNavigation(false);
}

void Grid::setRows(int rows)
{
    const int cols = m_model->gridCols();
    std::vector<int> widths;
    for (int c = 0; c < cols; ++c)
        widths.push_back(columnWidth(c));
    m_model->setGridSize(rows, cols);
    for (int c = 0; c < cols; ++c)
        setColumnWidth(c, widths[static_cast<std::size_t>(c)]);
    m_row = std::min(m_row, m_model->gridRows() - 1);
}

void Grid::setCols(int cols)
{
    const int oldCols = m_model->gridCols();
    std::vector<int> widths;
    for (int c = 0; c < oldCols; ++c)
        widths.push_back(columnWidth(c));
    m_model->setGridSize(m_model->gridRows(), cols);
    for (int c = 0; c < cols; ++c)
        setColumnWidth(c, c < oldCols ? widths[static_cast<std::size_t>(c)] : TwipsToPixels(DefaultColumnWidthTwips));
    m_col = std::min(m_col, std::max(0, cols - 1));
}

void Grid::setHeadingRowHeightTwips(int twips)
{
    horizontalHeader()->setFixedHeight(TwipsToPixels(twips));
}

void Grid::setColumnExtraWidthTwips(int col, int extraTwips)
{
    setColumnWidth(col, TwipsToPixels(DefaultColumnWidthTwips + extraTwips));
}

void Grid::setColumnWidthTwips(int col, int twips)
{
    setColumnWidth(col, TwipsToPixels(twips));
}

void Grid::setCurrentCell(int row, int col)
{
    m_row = row;
    m_col = col;
}

void Grid::fillBlock(int firstRow, int firstCol, int lastRow, int lastCol, const QString& text)
{
    m_model->fill(firstRow, firstCol, lastRow, lastCol, text);
}

void Grid::clearData()
{
    m_model->fill(1, 0, m_model->gridRows() - 1, m_model->gridCols() - 1, QString());
}

void Grid::collapseSelection(int row, int col)
{
    setCurrentCell(row, col);
    if (row >= 1 && row < m_model->gridRows() && col >= 0 && col < m_model->gridCols()) {
        const QModelIndex i = m_model->index(row - 1, col);
        selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    } else {
        clearSelection();
    }
}
