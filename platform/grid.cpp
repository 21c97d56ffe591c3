/*
 * GridModel keeps the grid's texts as UTF-8 in one row-major vector: row 0 holds the headings
 * shown in the horizontal header, and model row r appears as view row r-1. Grid is a read-only
 * table view over it. Every dataChanged or reset marks the columns it touches, and one zero-delay
 * timer then widens those columns to their widest data text, never below the width given in twips.
 * Size changes reset the model, so the given widths must be restored before the next fit. Copying
 * joins cells with tabs and rows with newlines, and the context menu adds an optional Save as CSV
 * supplied through setSaveAsCsv.
 */
#include "platform/grid.h"

#include "platform/twips.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <string_view>

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

int GridModel::rowCount(const QModelIndex& parent) const
{
    // The heading row is shown by the header rather than as a row, so the view sees one row fewer;
    // the max keeps a grid with no rows at zero rather than negative.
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
    // The +1 skips the heading row: view row 0 is model row 1.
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
    // Headings wrap and are centred vertically within their own horizontal alignment.
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(headingAlignment(section) | Qt::AlignVCenter | Qt::TextWordWrap);
    return {};
}

void GridModel::setGridSize(int rows, int cols)
{
    // The heading row always exists and a negative column count becomes zero, so setGridSize(0,
    // -3) gives 1 row and 0 columns.
    rows = std::max(rows, 1);
    cols = std::max(cols, 0);
    // An unchanged size returns without a reset, so the view keeps its column widths and
    // selection.
    if (rows == m_rows && cols == m_cols)
        return;
    beginResetModel();
    // Texts in the overlap move from r*oldCols+c to r*cols+c, and cells outside it are dropped.
    // Shrinking 3x4 to 3x2 keeps columns 0 and 1 of each row, and any new cells start empty.
    std::vector<std::string> cells(static_cast<std::size_t>(rows * cols));
    for (int r = 0; r < std::min(rows, m_rows); ++r)
        for (int c = 0; c < std::min(cols, m_cols); ++c)
            cells[static_cast<std::size_t>(r * cols + c)] =
                std::move(m_cells[static_cast<std::size_t>(r * m_cols + c)]);
    m_cells = std::move(cells);
    // New columns get left-aligned data and centred headings, while existing columns keep the
    // alignment they had.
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
    // An out-of-range read gives an empty string instead of failing.
    return inRange(row, col) ? QString::fromStdString(m_cells[static_cast<std::size_t>(row * m_cols + col)])
                             : QString();
}

const std::string& GridModel::cellRef(int row, int col) const
{
    // An out-of-range cell gives a shared empty string, so callers can scan texts without copying
    // them. A returned reference stays valid only while m_cells is left unchanged.
    static const std::string empty;
    return inRange(row, col) ? m_cells[static_cast<std::size_t>(row * m_cols + col)] : empty;
}

void GridModel::setText(int row, int col, const QString& text)
{
    if (!inRange(row, col))
        return;
    m_cells[static_cast<std::size_t>(row * m_cols + col)] = text.toStdString();
    // A heading change is announced to the header; a data change is announced for view row row-1.
    if (row == 0) {
        emit headerDataChanged(Qt::Horizontal, col, col);
    } else {
        const QModelIndex i = index(row - 1, col);
        emit dataChanged(i, i, {Qt::DisplayRole});
    }
}

void GridModel::fill(int firstRow, int firstCol, int lastRow, int lastCol, const QString& text)
{
    // The block is clamped to the grid, so fill(0, 0, 5, 1) on a 3x2 grid fills rows 0 to 2. An
    // inverted or empty block changes nothing.
    firstRow = std::max(firstRow, 0);
    firstCol = std::max(firstCol, 0);
    lastRow = std::min(lastRow, m_rows - 1);
    lastCol = std::min(lastCol, m_cols - 1);
    if (firstRow > lastRow || firstCol > lastCol)
        return;
    const std::string utf8 = text.toStdString();
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = firstCol; c <= lastCol; ++c)
            m_cells[static_cast<std::size_t>(r * m_cols + c)] = utf8;
    // The heading part is announced to the header, and the data part as one dataChanged starting
    // at view row first-1. Rows 0 to 2 give a header change plus view rows 0 to 1.
    if (firstRow == 0)
        emit headerDataChanged(Qt::Horizontal, firstCol, lastCol);
    const int first = std::max(firstRow, 1);
    if (first <= lastRow)
        emit dataChanged(index(first - 1, firstCol), index(lastRow - 1, lastCol), {Qt::DisplayRole});
}

void GridModel::swapAllTexts(std::vector<std::string>& cells)
{
    // The caller's vector is cut or padded to rows*cols before the swap, so the model keeps
    // exactly its cell count. Extra texts are dropped, missing ones are empty, and the caller gets
    // back the previous texts.
    cells.resize(m_cells.size());
    m_cells.swap(cells);
    // With no columns there is nothing to announce, and m_cols - 1 would be -1.
    if (m_cols == 0)
        return;
    emit headerDataChanged(Qt::Horizontal, 0, m_cols - 1);
    // View rows run from 0 to m_rows-2, and a grid of headings alone has none.
    if (m_rows > 1)
        emit dataChanged(index(0, 0), index(m_rows - 2, m_cols - 1), {Qt::DisplayRole});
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
    // Out-of-range columns report the same defaults that setGridSize gives new columns.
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
    // Row heights and column widths are fixed and come only from setColumnWidthTwips and the fit
    // below.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setTabKeyNavigation(false);
    // A change to any texts marks their columns for refitting, and a reset marks every column.
    connect(m_model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                markColumnsChanged(topLeft.column(), bottomRight.column());
            });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { markColumnsChanged(0, m_model->gridCols() - 1); });
}

void Grid::markColumnsChanged(int firstCol, int lastCol)
{
    // The flags follow the current column count, and columns added since the last call start
    // unmarked.
    m_columnChanged.resize(static_cast<std::size_t>(m_model->gridCols()), false);
    for (int c = std::max(firstCol, 0); c <= lastCol && c < m_model->gridCols(); ++c)
        m_columnChanged[static_cast<std::size_t>(c)] = true;
    // Changes made in the same pass of the event loop share one fit, because only the first change
    // starts the timer. The timer's check skips the fit if fitColumnsToText has already run and
    // cleared the flag.
    if (!m_fitPending) {
        m_fitPending = true;
        QTimer::singleShot(0, this, [this] {
            if (m_fitPending)
                fitColumnsToText();
        });
    }
}

int Grid::widthNeededFor(const QString& text) const
{
    // The item delegate keeps a focus-frame margin plus one pixel on each side of the text.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    // An empty text gives the margin alone, which fitColumnsToText adds to every measured width.
    return fontMetrics().horizontalAdvance(text) + 2 * margin + 2;
}

namespace {

// The characters amounts and payment numbers are written with.
constexpr char AmountCharacters[] = "0123456789,.-+$%() ";

} // namespace

const std::vector<int>* Grid::amountAdvances()
{
    const QFont current = font();
    // The advance table is rebuilt only when the font differs from the one it was last built for.
    if (!m_advancesKnown || current != m_advancesFont) {
        m_advancesKnown = true;
        m_advancesFont = current;
        m_advancesBound = true;
        // The table is indexed by ASCII code, and a 0 marks a character outside the amount set,
        // which the bound then refuses to sum.
        m_amountAdvances.assign(128, 0);
        // QFontMetricsF gives the shaped advance exactly, in whole 1/64 pixels.
        const QFontMetricsF metrics(current, this);
        const auto units = [&metrics](const QString& text) {
            return static_cast<int>(std::lround(metrics.horizontalAdvance(text) * 64));
        };
        const std::string_view characters(AmountCharacters);
        for (const char c : characters)
            m_amountAdvances[static_cast<std::size_t>(c)] = units(QString(QLatin1Char(c)));
        // All 361 ordered pairs of the 19 characters are measured. If any pair is wider than its
        // two advances added, the sum of advances is no upper bound, and the table is withheld.
        for (const char a : characters)
            for (const char b : characters) {
                const int pair = units(QString(QLatin1Char(a)) + QLatin1Char(b));
                if (pair >
                    m_amountAdvances[static_cast<std::size_t>(a)] + m_amountAdvances[static_cast<std::size_t>(b)])
                    m_advancesBound = false;
            }
    }
    // Null makes the caller fall back to the widest-character bound.
    return m_advancesBound ? &m_amountAdvances : nullptr;
}

void Grid::fitColumnsToText()
{
    // The flag is cleared first, so a change marked after this point schedules a fresh fit.
    m_fitPending = false;
    const int cols = m_model->gridCols();
    const int rows = m_model->gridRows();
    m_columnChanged.resize(static_cast<std::size_t>(cols), false);
    // Columns added since the last given width start at the default width.
    m_givenWidths.resize(static_cast<std::size_t>(cols), TwipsToPixels(DefaultColumnWidthTwips));
    if (std::none_of(m_columnChanged.begin(), m_columnChanged.end(), [](bool changed) { return changed; }))
        return;
    const QFontMetrics metrics = fontMetrics();
    const int margin = widthNeededFor(QString());
    // At least one pixel, so the fallback bound of a non-empty text is never zero.
    const int widestChar = std::max(metrics.maxWidth(), 1);
    const std::vector<int>* advances = amountAdvances();
    // An upper bound of a text's width, which spares measuring a text that cannot widen the
    // column: the sum of its advances, rounded as the measure rounds, for a text of amount
    // characters in a font without positive kerning among them; else the character count times
    // the widest character (a UTF-8 text has at least as many bytes as characters).
    const auto bound = [&](const std::string& text) {
        if (advances != nullptr) {
            int units = 0;
            bool amount = true;
            for (const char c : text) {
                const auto code = static_cast<unsigned char>(c);
                const int advance = code < 128 ? (*advances)[code] : 0;
                // A non-ASCII byte or any character outside the amount set ends the sum and falls
                // back to the character-count bound.
                if (advance == 0) {
                    amount = false;
                    break;
                }
                units += advance;
            }
            if (amount)
                return (units + 32) / 64;
        }
        return static_cast<int>(text.size()) * widestChar;
    };
    for (int c = 0; c < cols; ++c) {
        if (!m_columnChanged[static_cast<std::size_t>(c)])
            continue;
        m_columnChanged[static_cast<std::size_t>(c)] = false;
        // Only a text wider than the given width can widen the column.
        int widest = m_givenWidths[static_cast<std::size_t>(c)];
        // Row 1 is the first data row; headings wrap and never widen a column.
        for (int r = 1; r < rows; ++r) {
            const std::string& text = m_model->cellRef(r, c);
            // Only a text whose bound could pass the current widest is measured exactly. With
            // widest 100 and margin 6, a bound of 80 gives 86 and is skipped.
            if (text.empty() || bound(text) + margin <= widest)
                continue;
            widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(text)) + margin);
        }
        // A column is resized only when its width really differs, and it never ends below its
        // given width.
        if (columnWidth(c) != widest)
            setColumnWidth(c, widest);
    }
}

int Grid::givenColumnWidth(int col) const
{
    // An unknown column reports the default width.
    if (col < 0 || col >= static_cast<int>(m_givenWidths.size()))
        return TwipsToPixels(DefaultColumnWidthTwips);
    return m_givenWidths[static_cast<std::size_t>(col)];
}

void Grid::restoreGivenWidths()
{
    // Columns added since the last given width get the default, so every column has a width to
    // restore.
    m_givenWidths.resize(static_cast<std::size_t>(m_model->gridCols()), TwipsToPixels(DefaultColumnWidthTwips));
    for (int c = 0; c < m_model->gridCols(); ++c)
        setColumnWidth(c, m_givenWidths[static_cast<std::size_t>(c)]);
    // Every column is marked, so the coming fit widens each one again to its texts.
    markColumnsChanged(0, m_model->gridCols() - 1);
}

void Grid::setRows(int rows)
{
    // A model reset forgets the section sizes: give every column back its width, and let the
    // next fit widen it to the texts that are left.
    m_model->setGridSize(rows, m_model->gridCols());
    restoreGivenWidths();
    // The current row stays inside the grid; with headings alone it becomes row 0.
    m_row = std::min(m_row, m_model->gridRows() - 1);
}

void Grid::setCols(int cols)
{
    m_model->setGridSize(m_model->gridRows(), cols);
    restoreGivenWidths();
    // The current column stays inside the grid, and becomes 0 when there are no columns.
    m_col = std::min(m_col, std::max(0, cols - 1));
}

void Grid::setHeadingRowHeightTwips(int twips)
{
    horizontalHeader()->setFixedHeight(TwipsToPixels(twips));
}

void Grid::setColumnWidthTwips(int col, int twips)
{
    if (col < 0 || col >= m_model->gridCols())
        return;
    m_givenWidths.resize(static_cast<std::size_t>(m_model->gridCols()), TwipsToPixels(DefaultColumnWidthTwips));
    // This becomes the width the fit never goes below, and the column is marked so that wider
    // texts can widen it again.
    m_givenWidths[static_cast<std::size_t>(col)] = TwipsToPixels(twips);
    setColumnWidth(col, TwipsToPixels(twips));
    markColumnsChanged(col, col);
}

void Grid::setCurrentCell(int row, int col)
{
    // This only records the cell and leaves the view's selection alone; collapseSelection also
    // selects it.
    m_row = row;
    m_col = col;
}

void Grid::fillBlock(int firstRow, int firstCol, int lastRow, int lastCol, const QString& text)
{
    m_model->fill(firstRow, firstCol, lastRow, lastCol, text);
}

void Grid::swapAllTexts(int rows, std::vector<std::string>& cells)
{
    // setRows runs first so the model already has the new cell count that the swap resizes the
    // caller's vector to. The column count stays as it was.
    setRows(rows);
    m_model->swapAllTexts(cells);
}

void Grid::clearData()
{
    // Only rows from 1 on are cleared, so the headings stay.
    m_model->fill(1, 0, m_model->gridRows() - 1, m_model->gridCols() - 1, QString());
}

void Grid::collapseSelection(int row, int col)
{
    setCurrentCell(row, col);
    // Only a data cell can be selected; the heading row or a cell outside the grid clears the
    // selection instead.
    if (row >= 1 && row < m_model->gridRows() && col >= 0 && col < m_model->gridCols()) {
        const QModelIndex i = m_model->index(row - 1, col);
        selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    } else {
        clearSelection();
    }
}

// Rows here are model rows, so row 0 gives the headings. Cells are joined with tabs and rows with
// newlines, with no newline after the last row.
QString Grid::rowsText(int firstRow, int lastRow, int firstCol, int lastCol, bool selectedOnly) const
{
    QStringList lines;
    for (int r = firstRow; r <= lastRow; ++r) {
        QStringList cells;
        for (int c = firstCol; c <= lastCol; ++c) {
            // Within the selection's bounds, a cell left out of it stays empty.
            const bool wanted = !selectedOnly || selectionModel()->isSelected(m_model->index(r - 1, c));
            cells << (wanted ? m_model->text(r, c) : QString());
        }
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n'));
}

QString Grid::selectedText() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return {};
    // The bounds start past the grid's edges and each selected cell widens them. Cells at view (2,
    // 1) and (4, 3) give model rows 3 to 5 and columns 1 to 3, and the unselected cells inside
    // stay empty.
    int top = m_model->gridRows();
    int bottom = 0;
    int left = m_model->gridCols();
    int right = -1;
    for (const QModelIndex& index : selected) {
        top = std::min(top, index.row() + 1);
        bottom = std::max(bottom, index.row() + 1);
        left = std::min(left, index.column());
        right = std::max(right, index.column());
    }
    return rowsText(top, bottom, left, right, true);
}

QString Grid::allText() const
{
    int last = m_model->gridRows() - 1;
    const auto rowEmpty = [this](int r) {
        for (int c = 0; c < m_model->gridCols(); ++c)
            if (!m_model->cellRef(r, c).empty())
                return false;
        return true;
    };
    // Trailing rows whose cells are all empty are dropped, but the heading row is always kept:
    // with 10 rows and texts through row 4, rows 0 to 4 are copied.
    while (last > 0 && rowEmpty(last))
        --last;
    return rowsText(0, last, 0, m_model->gridCols() - 1, false);
}

void Grid::copySelection()
{
    // Nothing selected leaves the clipboard as it was.
    if (selectionModel()->hasSelection())
        QGuiApplication::clipboard()->setText(selectedText());
}

void Grid::copyAll()
{
    QGuiApplication::clipboard()->setText(allText());
}

void Grid::setSaveAsCsv(std::function<void()> save, std::function<bool()> available)
{
    m_saveAsCsv = std::move(save);
    m_saveAsCsvAvailable = std::move(available);
}

QMenu* Grid::makeContextMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("gridContextMenu"));
    fillContextMenu(menu);
    return menu;
}

void Grid::fillContextMenu(QMenu* menu)
{
    // The menu is rebuilt each time it opens, so Copy's enabled state and Save as CSV follow the
    // current selection and table.
    menu->clear();
    QAction* copy = menu->addAction(QStringLiteral("Copy"), this, &Grid::copySelection);
    // The shortcut is shown beside Copy, while keyPressEvent handles the key itself.
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(selectionModel()->hasSelection());
    menu->addAction(QStringLiteral("Copy All"), this, &Grid::copyAll);
    if (m_saveAsCsv) {
        menu->addSeparator();
        QAction* save = menu->addAction(QStringLiteral("Save as CSV..."), this, [this] {
            // The menu closes first, so the file chooser opens over the screen.
            if (m_saveAsCsv)
                m_saveAsCsv();
        });
        // With no availability test the command is always enabled.
        save->setEnabled(!m_saveAsCsvAvailable || m_saveAsCsvAvailable());
    }
}

void Grid::keyPressEvent(QKeyEvent* event)
{
    // The copy key copies the selection through copySelection instead of the view's own handling.
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void Grid::contextMenuEvent(QContextMenuEvent* event)
{
    // One menu for the grid's life, filled afresh each time it opens: a menu deleted when it
    // closes could vanish while a key it handled is still on its way to its window.
    if (m_contextMenu == nullptr)
        m_contextMenu = makeContextMenu(this);
    else
        fillContextMenu(m_contextMenu);
    QMenu* menu = m_contextMenu;
    QPoint at = event->globalPos();
    // A menu opened from the keyboard appears at the bottom-left of the current cell rather than
    // at the pointer.
    if (event->reason() == QContextMenuEvent::Keyboard && currentIndex().isValid())
        at = viewport()->mapToGlobal(visualRect(currentIndex()).bottomLeft());
    // popup returns at once, so the menu's command runs later from the event loop.
    menu->popup(at);
    event->accept();
}
