// Results out of the grids: Ctrl+C and the context menu's copy commands put the shown texts on the
// clipboard, "Save as CSV..." asks for a file through the file-chooser adapter and writes it whole
// or not at all.
#include "platform/csv_file.h"
#include "platform/file_dialogs.h"
#include "platform/grid.h"
#include "platform/message_boxes.h"
#include "test_support/scripted_file_dialogs.h"
#include "test_support/scripted_message_boxes.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>

namespace {

// A 4 x 3 grid (heading row included) with one empty row at the end.
std::unique_ptr<Grid> FilledGrid()
{
    auto grid = std::make_unique<Grid>();
    grid->setCols(3);
    grid->setRows(5);
    const char* const texts[4][3] = {{" Year", "Interest", "Balance"},
                                     {"    1", "9,916.84", "$98,999.04"},
                                     {"    2", "9,810.40", "$97,899.87"},
                                     {"Total:", "", "$.00"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            grid->setText(r, c, QString::fromLatin1(texts[r][c]));
    grid->show();
    return grid;
}

QAction* MenuAction(QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

void Select(Grid& grid, int firstRow, int firstCol, int lastRow, int lastCol)
{
    const QItemSelection block(grid.model()->index(firstRow - 1, firstCol), grid.model()->index(lastRow - 1, lastCol));
    grid.selectionModel()->select(block, QItemSelectionModel::ClearAndSelect);
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

TEST(GridCopy, CtrlCCopiesTheSelectedCellsAsTabSeparatedText)
{
    const auto grid = FilledGrid();
    struct Case
    {
        int firstRow, firstCol, lastRow, lastCol;
        const char* expected;
    };
    const Case cases[] = {
        {1, 1, 1, 1, "9,916.84"},
        {1, 0, 2, 2, "    1\t9,916.84\t$98,999.04\n    2\t9,810.40\t$97,899.87"},
        {2, 1, 3, 2, "9,810.40\t$97,899.87\n\t$.00"},
    };
    for (const Case& c : cases) {
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        Select(*grid, c.firstRow, c.firstCol, c.lastRow, c.lastCol);
        grid->setFocus();
        QTest::keyClick(grid.get(), Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromLatin1(c.expected))
            << c.firstRow << "," << c.firstCol;
    }
    // Nothing selected: the clipboard keeps what it had.
    grid->clearSelection();
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    QTest::keyClick(grid.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
}

TEST(GridCopy, ContextMenuCopiesTheSelectionOrTheWholeTable)
{
    const auto grid = FilledGrid();
    Select(*grid, 2, 0, 2, 1);
    std::unique_ptr<QMenu> menu(grid->makeContextMenu(nullptr));
    ASSERT_EQ(menu->actions().size(), 2); // no "Save as CSV..." until a screen offers it
    ASSERT_NE(MenuAction(*menu, QStringLiteral("Copy")), nullptr);
    ASSERT_NE(MenuAction(*menu, QStringLiteral("Copy All")), nullptr);

    MenuAction(*menu, QStringLiteral("Copy"))->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("    2\t9,810.40"));
    // Copy All: the heading row and every row up to the last with a text; the empty row 4 is left out.
    MenuAction(*menu, QStringLiteral("Copy All"))->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral(" Year\tInterest\tBalance\n    1\t9,916.84\t$98,999.04\n    2\t9,810.40\t$97,899.87\n"
                             "Total:\t\t$.00"));

    grid->clearSelection();
    menu.reset(grid->makeContextMenu(nullptr));
    EXPECT_FALSE(MenuAction(*menu, QStringLiteral("Copy"))->isEnabled());
}

TEST(GridCsv, SaveAsCsvAsksInTheDocumentsFolderAndWritesTheRows)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto grid = FilledGrid();
    ScriptedFileDialogs files;
    ScriptedMessageBoxes messages;
    bool shown = false;
    OfferSaveAsCsv(
        *grid, files, messages, QStringLiteral("Mortgage table"), [&] { return shown; },
        [] {
            return CsvRows{{"Year", "Note"}, {"1", "a, \"b\""}, {"2", "caf\xc3\xa9"}};
        });

    std::unique_ptr<QMenu> menu(grid->makeContextMenu(nullptr));
    QAction* save = MenuAction(*menu, QStringLiteral("Save as CSV..."));
    ASSERT_NE(save, nullptr);
    EXPECT_FALSE(save->isEnabled()); // nothing calculated yet

    shown = true;
    menu.reset(grid->makeContextMenu(nullptr));
    save = MenuAction(*menu, QStringLiteral("Save as CSV..."));
    ASSERT_TRUE(save->isEnabled());

    // Cancelled: nothing written, nothing reported.
    save->trigger();
    ASSERT_EQ(files.asked.size(), 1u);
    const QString expectedName = QStringLiteral("Mortgage table ") +
                                 QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".csv");
    EXPECT_EQ(files.asked[0].suggestedPath,
              QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(expectedName));
    EXPECT_EQ(files.asked[0].caption, QStringLiteral("Save as CSV"));
    EXPECT_TRUE(files.asked[0].filter.contains(QStringLiteral("*.csv")));
    EXPECT_TRUE(messages.asked.empty());

    const QString path = folder.filePath(QStringLiteral("table.csv"));
    files.answers.push_back(path);
    save->trigger();
    EXPECT_TRUE(messages.asked.empty());
    EXPECT_EQ(FileBytes(path), QByteArray("Year,Note\r\n1,\"a, \"\"b\"\"\"\r\n2,caf\xc3\xa9\r\n"));
}

TEST(GridCsv, CsvFileNameCarriesTheDate)
{
    EXPECT_EQ(CsvFileName(QStringLiteral("Mortgage comparison"), QDate(2026, 3, 1)),
              QStringLiteral("Mortgage comparison 2026-03-01.csv"));
}

// A write that fails part way (here: the file size limit, as a full disk would) is reported with
// its reason, and the file that was there stays as it was, with no half-written file beside it.
TEST(GridCsv, FailedWriteIsReportedAndTheOldFileKept)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("table.csv"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old table\r\n");
    }
    CsvRows rows(2000, CsvRow{"1", "98,999.04", "a longer text to pass the limit"});

    ScriptedFileDialogs files;
    ScriptedMessageBoxes messages;
    files.answers.push_back(path);

    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = SaveCsvAs(files, messages, QStringLiteral("Mortgage table"), rows);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    ASSERT_EQ(messages.asked.size(), 1u);
    const QString text = messages.asked[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("The file ") + QDir::toNativeSeparators(path) +
                                QStringLiteral(" could not be saved: ")))
        << text.toStdString();
    // The reason follows: the system's own words, not an empty text and not "Unknown error"
    // (found from outside: a write cut short part way set no error of its own).
    EXPECT_GT(text.size(), (QStringLiteral("The file ") + path + QStringLiteral(" could not be saved: ")).size());
    EXPECT_TRUE(text.endsWith(QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(EFBIG))))
        << text.toStdString();
    EXPECT_EQ(messages.asked[0].title, QStringLiteral("Save as CSV"));
    EXPECT_EQ(messages.asked[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(FileBytes(path), QByteArray("old table\r\n"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("table.csv")});

    // A folder that does not exist: reported the same way, nothing created.
    const QString missing = folder.filePath(QStringLiteral("no such folder/table.csv"));
    files.answers.push_back(missing);
    EXPECT_FALSE(SaveCsvAs(files, messages, QStringLiteral("Mortgage table"), rows));
    ASSERT_EQ(messages.asked.size(), 2u);
    EXPECT_TRUE(messages.asked[1].text.startsWith(QStringLiteral("The file ") + QDir::toNativeSeparators(missing)));
    EXPECT_FALSE(QFile::exists(missing));
}
