// The grid adapter: row 0 is the heading row, data rows follow; sizes, blocks and the current cell.
#include "platform/grid.h"

#include <QApplication>
#include <QHeaderView>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

// Grid row 0 goes to the horizontal header and grid row r goes to model row r - 1, so five grid
// rows leave four model rows and the text at grid (2, 1) is read back at model index (1, 1).
TEST(Grid, HeadingRowIsTheHeaderAndDataRowsAreTheModelRows)
{
    Grid grid;
    grid.setCols(3);
    grid.setRows(5);
    grid.setText(0, 1, QStringLiteral("Interest Payment"));
    grid.setText(2, 1, QStringLiteral("832.70"));

    EXPECT_EQ(grid.model()->rowCount(), 4);
    EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Interest Payment"));
    EXPECT_EQ(grid.model()->index(1, 1).data().toString(), QStringLiteral("832.70"));
    EXPECT_EQ(grid.text(2, 1), QStringLiteral("832.70"));
}

TEST(Grid, ResizingKeepsWhatStillFitsAndDropsTheRest)
{
    Grid grid;
    grid.setCols(2);
    grid.setRows(4);
    grid.setText(1, 0, QStringLiteral("a"));
    grid.setText(3, 1, QStringLiteral("b"));

    // Shrinking to three rows puts row 3 outside the grid, so reading it gives an empty string
    // instead of failing.
    grid.setRows(3);
    EXPECT_EQ(grid.text(1, 0), QStringLiteral("a"));
    EXPECT_EQ(grid.text(3, 1), QString()); // outside the grid now

    // Growing back does not bring "b" back, which shows that shrinking dropped the text rather
    // than hiding it.
    grid.setRows(4);
    EXPECT_EQ(grid.text(3, 1), QString()); // a new row starts empty
    // Adding a column keeps the text in the existing columns where it was.
    grid.setCols(3);
    EXPECT_EQ(grid.text(1, 0), QStringLiteral("a"));
    EXPECT_EQ(grid.cols(), 3);
}

TEST(Grid, BlocksAreClampedToTheGridAndClearDataKeepsTheHeadings)
{
    Grid grid;
    grid.setCols(3);
    grid.setRows(4);
    grid.setText(0, 0, QStringLiteral("Year"));

    // The end corner (99, 99) lies far outside a 4 by 3 grid, so the block is clamped to rows 2..3
    // and columns 1..2 and never reaches the heading row.
    grid.fillBlock(2, 1, 99, 99, QStringLiteral("x"));
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 3; ++col) {
            QString expected;
            // Only the clamped block holds "x"; the one heading that was set keeps its text, and
            // every other cell stays empty.
            if (row >= 2 && col >= 1)
                expected = QStringLiteral("x");
            else if (row == 0 && col == 0)
                expected = QStringLiteral("Year");
            EXPECT_EQ(grid.text(row, col), expected) << row << "," << col;
        }
    }

    // clearData empties the data rows only, so "Year" in row 0 survives while (3, 2), which held
    // "x", becomes empty.
    grid.clearData();
    EXPECT_EQ(grid.text(0, 0), QStringLiteral("Year"));
    EXPECT_EQ(grid.text(3, 2), QString());

    // Writing outside the grid changes nothing and does not fail.
    grid.setText(4, 0, QStringLiteral("y"));
    // A negative row is ignored the same way as a row past the end.
    grid.setText(-1, 0, QStringLiteral("y"));
    EXPECT_EQ(grid.text(4, 0), QString());
}

TEST(Grid, CurrentCellAndCollapsedSelection)
{
    Grid grid;
    grid.setCols(2);
    grid.setRows(3);
    // setCurrentCell takes grid coordinates, so (2, 1) is a data cell and setCurrentText writes
    // the same cell that text(2, 1) reads.
    grid.setCurrentCell(2, 1);
    grid.setCurrentText(QStringLiteral("z"));
    EXPECT_EQ(grid.text(2, 1), QStringLiteral("z"));
    EXPECT_EQ(grid.currentText(), QStringLiteral("z"));

    // Collapsing moves the current cell to grid (1, 0), the first data cell, and leaves model
    // index (0, 0) as the only selected index.
    grid.collapseSelection();
    EXPECT_EQ(grid.currentRow(), 1);
    EXPECT_EQ(grid.currentCol(), 0);
    const QModelIndexList selected = grid.selectionModel()->selectedIndexes();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.front(), grid.model()->index(0, 0));
}

TEST(Grid, AlignmentsReachTheDrawnCellsAndHeadings)
{
    Grid grid;
    grid.setCols(2);
    grid.setRows(2);
    grid.setColumnAlignment(1, Qt::AlignRight);
    grid.setHeadingAlignment(1, Qt::AlignHCenter);
    // Model row 0 is grid row 1, the first data row, so this reads the alignment a drawn data cell
    // in column 1 gets.
    const auto cell = grid.model()->index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
    const auto heading = grid.model()->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>();
    EXPECT_TRUE(cell & Qt::AlignRight);
    EXPECT_TRUE(heading & Qt::AlignHCenter);
    // A heading gets word wrap on top of the alignment it was given.
    EXPECT_TRUE(heading & Qt::TextWordWrap);
}

TEST(Grid, ColumnsWidenToTheirWidestTextAfterAFillAndNeverShrinkBelowTheirWidth)
{
    Grid grid;
    grid.setCols(3);
    grid.setRows(30);
    // All three columns start at the same 600 twips, and that width in pixels is kept as `given`
    // to compare against.
    for (int c = 0; c < 3; ++c)
        grid.setColumnWidthTwips(c, 600);
    const int given = grid.columnWidth(0);
    const QString wide = QStringLiteral("$2,453,490,209,567.94");
    for (int r = 1; r < 30; ++r)
        grid.setText(r, 1, QStringLiteral("1.00"));
    grid.setText(17, 1, wide);
    grid.setText(3, 2, QStringLiteral("7"));
    // The widths follow once the fill is over and control is back in the event loop.
    QApplication::processEvents();
    // Column 1 must be at least the wide text's advance plus 4 pixels, while column 0 (empty) and
    // column 2 (only "7") keep the width they were given.
    EXPECT_GE(grid.columnWidth(1), grid.fontMetrics().horizontalAdvance(wide) + 4);
    EXPECT_EQ(grid.columnWidth(0), given);
    EXPECT_EQ(grid.columnWidth(2), given);
    EXPECT_EQ(grid.textElideMode(), Qt::ElideNone);

    // A new size keeps the texts that still fit, and the widths follow them.
    grid.setRows(10);
    QApplication::processEvents();
    // Row 17 fell away with the shrink, and the "1.00" texts that are left fit, so column 1 goes
    // back to the given width but never below it.
    EXPECT_EQ(grid.columnWidth(1), given);
    grid.setText(5, 1, wide);
    grid.clearData();
    // An explicit fit gives the same result right away: the wide text is cleared, so the column
    // returns to its given width.
    grid.fitColumnsToText();
    EXPECT_EQ(grid.columnWidth(1), given);
}

// A column widens to exactly its widest text however the fit spares itself measuring: amounts
// with runs of "1" (which some faces kern), currency signs, texts with letters and a non-ASCII
// sign, in faces with and without such kerning, against every column width from narrow to wide.
TEST(Grid, FitMatchesMeasuringEveryTextInEveryFace)
{
    // The fixed seed makes the random amounts the same on every run, so a failure can be repeated.
    std::mt19937 generator(7);
    std::vector<std::string> texts = {"111,111.11",    "$1,111,111.11", "Total:",     "\u20ac1.234,56",
                                      "  2080     40", "-0.50",         "(1,000.00)", "12%"};
    for (int i = 0; i < 400; ++i) {
        std::string digits;
        const int length = 1 + static_cast<int>(generator() % 9);
        for (int d = 0; d < length; ++d)
            digits += generator() % 3 == 0 ? '1' : static_cast<char>('0' + generator() % 10);
        std::string grouped;
        for (std::size_t d = 0; d < digits.size(); ++d) {
            // A comma goes before the digit whose remaining count is a multiple of three, so
            // "1234567" becomes "1,234,567".
            if (d > 0 && (digits.size() - d) % 3 == 0)
                grouped += ',';
            grouped += digits[d];
        }
        // One text in five gets a "$" sign, and each ends in ".1" plus one digit, for example
        // "$1,234.17".
        texts.push_back((generator() % 5 == 0 ? "$" : "") + grouped + ".1" + std::to_string(generator() % 10));
    }
    struct Face
    {
        const char* family;
        double points;
        bool bold;
    };
    const Face faces[] = {{"Liberation Sans", 8.25, true}, {"Liberation Sans", 12, false}, {"DejaVu Sans", 9, false}};
    for (const Face& face : faces) {
        Grid grid;
        QFont font(QString::fromLatin1(face.family));
        font.setPointSizeF(face.points);
        font.setBold(face.bold);
        grid.setFont(font);
        grid.setCols(1);
        // "Amount" becomes heading row 0 and the texts follow as data rows, so texts[1],
        // "$1,111,111.11", lands in grid row 2.
        std::vector<std::string> cells = {"Amount"};
        cells.insert(cells.end(), texts.begin(), texts.end());
        grid.swapAllTexts(static_cast<int>(cells.size()), cells);
        ASSERT_EQ(grid.text(2, 0), QStringLiteral("$1,111,111.11"));
        int widestText = 0;
        // Each text is measured on its own with the grid's own measure, which gives the reference
        // width the fit must match.
        for (const std::string& text : texts)
            widestText = std::max(widestText, grid.widthNeededFor(QString::fromStdString(text)));
        // Thirty-one widths from 150 to 2400 twips cover columns both narrower and wider than the
        // widest text.
        for (int twips = 150; twips <= 2400; twips += 75) {
            grid.setColumnWidthTwips(0, twips);
            grid.fitColumnsToText();
            // The heading "Amount" is not part of widestText, so the fit must give exactly the
            // larger of the given width and the widest data text.
            EXPECT_EQ(grid.columnWidth(0), std::max(grid.givenColumnWidth(0), widestText))
                << face.family << " " << face.points << " at " << twips << " twips";
        }
    }
}
