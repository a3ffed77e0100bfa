// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// Saving and opening budget tables: the file byte for byte, the limit's trip through a file, the
// stable round trip, and files that cannot be read or written.

#include "tests/budget/BudgetTestWindow.h"

#include "tests/support/SmallDisk.h"

#include <QDir>
#include <QFile>

#include <csignal>

#include <sys/resource.h>

using namespace Qt::StringLiterals;
using toolkit::CellValue;

namespace {

// Saves and opens budget tables through the menu actions and compares the bytes on disk, the grid
// and the messages. A row becomes one line with a tab after each cell and CR LF at the end, and
// the row for new entries is saved as an empty last line. Answers for the file dialogs are queued
// in t.dialogs before an action is triggered. The helpers read and write raw bytes, so
// expectations do not depend on the window's own reader and writer. An unreadable file is recorded
// as a failure, but the test goes on with whatever was read.
QByteArray contents(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A failed assertion leaves only this helper, not the calling test. WriteOnly truncates an
    // existing file, and the QFile destructor closes it, so the bytes are in place when the helper
    // returns.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Seven tabs per line, one for each column. The first line has the sum 378,65 * 2 = 757,3 in the
// fifth column and the limit in the seventh; the other lines leave the limit empty.
const QByteArray twoRowFile = "19.12.2024\tхлеб\t378,65\t2\t757,3\t\t1000\t\r\n"
                              "20.12.2024\tмолоко\t80\t1\t80\tпо акции\t\t\r\n"
                              "\t\t\t\t\t\t\t\r\n"_ba;

} // namespace

class BudgetFilesTest : public BudgetTest
{
protected:
    // Two purchases computed, the limit typed: the table of twoRowFile.
    void fillTwoRows() const
    {
        fill({{u"19.12.2024"_s, u"хлеб"_s, u"378,65"_s, u"2"_s},
              {u"20.12.2024"_s, u"молоко"_s, u"80"_s, u"1"_s, {}, u"по акции"_s}});
        field("textBox3")->setText(u"1000"_s);
        // The press must follow the filling, because it produces the sums 757,3 and 80 that the
        // file holds. The limit gets into the first row through the mirror of textBox3.
        press("button2");
    }
    void save(const QString &file)
    {
        // The answer is queued before the click, since the action asks for the file while it runs.
        t.dialogs.chooseFile(file);
        click("сохранитьToolStripMenuItem");
    }
};

TEST_F(BudgetFilesTest, SavedFileIsUtf8WithTabsAndCrLfAndTheNewRowLast)
{
    fillTwoRows();
    grid().setRowsVisible({1}, false); // hidden rows are saved too
    save(path(u"budget.txt"_s));
    EXPECT_EQ(contents(path(u"budget.txt"_s)), twoRowFile);
}

TEST_F(BudgetFilesTest, OpeningGivesTheSameTableAndSavingItAgainTheSameFile)
{
    write(path(u"in.txt"_s), twoRowFile);
    t.dialogs.chooseFile(path(u"in.txt"_s));
    click("открытьToolStripMenuItem");
    // Neither the closing tab of a line nor the empty last line may add anything: seven columns,
    // and two rows plus the one for new entries.
    ASSERT_EQ(grid().columnCount(), 7);
    ASSERT_EQ(grid().rowCount(), 3);
    EXPECT_EQ(field("textBox3")->text(), u"1000"_s);
    EXPECT_EQ(grid().value({0, 4}), CellValue(u"757,3"_s)); // back as a text
    EXPECT_EQ(grid().value({1, 5}), CellValue(u"по акции"_s));
    // An empty piece between tabs comes back as an empty text, not as a cell without a value.
    EXPECT_EQ(grid().value({1, 6}), CellValue(QString()));

    // Open and save through new windows, again and again: the file stays the same.
    QString previous = path(u"in.txt"_s);
    for (int cycle = 0; cycle < 3; ++cycle) {
        const QString out = path(u"out%1.txt"_s.arg(cycle));
        // Each cycle needs a new window, because opening appends to the rows already there and
        // would double the table.
        MyForm2 next(t.services);
        next.show();
        // Two answers are queued and used in order: the open takes the previous file, the save the
        // new one.
        t.dialogs.chooseFile(previous).chooseFile(out);
        next.findChild<QAction *>(u"открытьToolStripMenuItem"_s)->trigger();
        next.findChild<QAction *>(u"сохранитьToolStripMenuItem"_s)->trigger();
        EXPECT_EQ(next.findChild<toolkit::Grid *>(u"dataGridView1"_s)->columnCount(), 7);
        // Asserted, because the next cycle opens this file and would only repeat the difference.
        ASSERT_EQ(contents(out), twoRowFile) << cycle;
        previous = out;
    }
}

TEST_F(BudgetFilesTest, OpeningAppendsToTheRowsThereAndTheOldFirstRowKeepsTheLimit)
{
    write(path(u"in.txt"_s), twoRowFile);
    fill({{u"1.1"_s, u"старое"_s, {}, {}, {}, {}, u"300"_s}});
    t.dialogs.chooseFile(path(u"in.txt"_s));
    click("открытьToolStripMenuItem");
    ASSERT_EQ(grid().rowCount(), 4);
    EXPECT_EQ(grid().text({0, 1}), u"старое"_s);
    EXPECT_EQ(grid().text({1, 1}), u"хлеб"_s);
    // The field follows row 0, which is still the old row with 300; the limit of 1000 from the
    // file now belongs to row 1.
    EXPECT_EQ(field("textBox3")->text(), u"300"_s);
}

TEST_F(BudgetFilesTest, TabsAndLineBreaksInACellAreSavedAsBlanks)
{
    fill({{u"a\tb"_s, u"c\r\nd"_s, u"e\nf\rg"_s}});
    save(path(u"t.txt"_s));
    // CR LF counts as one break and gives one blank, as does a lone CR or LF, so no cell can split
    // its line.
    EXPECT_EQ(contents(path(u"t.txt"_s)), "a b\tc d\te f g\t\t\t\t\t\r\n\t\t\t\t\t\t\t\r\n"_ba);
}

TEST_F(BudgetFilesTest, SaveFillsTheFirstRowsLimitAndZeroesAfterTheWritingOrACancel)
{
    fill({{u"1.1"_s, u"a"_s, u"5"_s, QString(), QString(), QString(), QString()}});
    field("textBox3")->setText(u"900"_s);
    // The cell changes without the field following, so the file and the later state of the row can
    // be told apart.
    grid().setValue({0, 6}, u"старый лимит"_s); // changed apart from the field
    save(path(u"s.txt"_s));
    // The file holds the table as it was; the first row changes afterwards.
    EXPECT_EQ(contents(path(u"s.txt"_s)),
              "1.1\ta\t5\t\t\t\tстарый лимит\t\r\n\t\t\t\t\t\t\t\r\n"_ba);
    EXPECT_EQ(grid().value({0, 6}), CellValue(u"900"_s));
    EXPECT_EQ(grid().value({0, 3}), CellValue(u"0"_s));
    EXPECT_EQ(grid().value({0, 4}), CellValue(u"0"_s));
    EXPECT_EQ(grid().value({0, 5}), CellValue(QString())); // only quantity and sum

    // Changed once more, so that the 900 below can only come from the cancelled save.
    grid().setValue({0, 6}, u"x"_s);
    t.dialogs.cancelFile();
    click("сохранитьToolStripMenuItem");
    EXPECT_EQ(grid().value({0, 6}), CellValue(u"900"_s));
}

// U+FEFF is a character a cell can hold (pasted from another program); at the start of the file
// it looks like a byte-order mark.
TEST_F(BudgetFilesTest, AnInitialU_FEFFSurvivesSavingAndOpening)
{
    // The character stands at the start of the file, at the start of later cells, alone, doubled
    // and at the end of a text.
    const std::vector<QString> texts{u"\uFEFF19.12.2024"_s, u"\uFEFFхлеб"_s, u"\uFEFF"_s,
                                     u"\uFEFF\uFEFFx"_s, u"a\uFEFF"_s};
    fill({texts});
    save(path(u"first.txt"_s));
    // EF BB BF appears twice: a byte-order mark written in front, which twoRowFile does without,
    // and the cell's own character. Opening drops only the first. The literal is split because the
    // hex escape would otherwise run on into the digits of 19.
    EXPECT_TRUE(contents(path(u"first.txt"_s))
                    .startsWith("\xEF\xBB\xBF\xEF\xBB\xBF"
                                "19.12"));

    // Opened in a new window, the cells are the same, and saving gives the same file.
    MyForm2 next(t.services);
    next.show();
    t.dialogs.chooseFile(path(u"first.txt"_s)).chooseFile(path(u"second.txt"_s));
    next.findChild<QAction *>(u"открытьToolStripMenuItem"_s)->trigger();
    next.findChild<QAction *>(u"сохранитьToolStripMenuItem"_s)->trigger();
    const toolkit::Grid &opened = *next.findChild<toolkit::Grid *>(u"dataGridView1"_s);
    for (int column = 0; column < int(texts.size()); ++column) {
        EXPECT_EQ(opened.text({0, column}), texts[size_t(column)]) << column;
    }
    EXPECT_EQ(contents(path(u"second.txt"_s)), contents(path(u"first.txt"_s)));
}

TEST_F(BudgetFilesTest, TheSaveDialogKeepsItsLastName)
{
    save(path(u"first.txt"_s));
    t.dialogs.cancelFile();
    click("сохранитьToolStripMenuItem");
    // The last entry is the cancelled dialog, and it holds the name that was proposed when the
    // dialog opened.
    const toolkit::ShownDialog &shown = t.dialogs.transcript().back();
    EXPECT_EQ(shown.kind, toolkit::ShownDialog::SaveFile);
    EXPECT_EQ(shown.file.fileName, path(u"first.txt"_s));
    EXPECT_TRUE(shown.file.filter.isEmpty());
}

TEST_F(BudgetFilesTest, AFailedSaveNamesTheFileAndLeavesTheOldOneIntact)
{
    fillTwoRows();
    QDir(dir.path()).mkdir(u"folder"_s);
    save(path(u"folder"_s));
    save(path(u"missing/x.txt"_s));

    // A full disk: the process may write no more than 64 bytes into a file.
    write(path(u"keep.txt"_s), "old"_ba);
    // Writing past the file size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write fails with an error that the save can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit small = previous;
    // Only the soft limit is lowered, so the process may raise it again afterwards. The two-row
    // table takes more than 64 bytes, so its save cannot fit.
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    save(path(u"keep.txt"_s));
    // The limit applies to the whole process, so it is lifted before the checks write any output.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(t.dialogs.plainMessages(),
              (QStringList{u"Не удалось сохранить файл «%1»: это папка, а не файл. Таблица не "
                           "сохранена."_s.arg(path(u"folder"_s)),
                           u"Не удалось сохранить файл «%1»: папка «%2» не найдена. Таблица не "
                           "сохранена."_s.arg(path(u"missing/x.txt"_s), path(u"missing"_s)),
                           u"Не удалось сохранить файл «%1»: данные не записаны (возможно, диск "
                           "переполнен). Таблица не сохранена."_s.arg(path(u"keep.txt"_s))}));
    EXPECT_EQ(contents(path(u"keep.txt"_s)), "old"_ba);
    // The failed saves must leave no temporary file beside the old one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"keep.txt"_s});
    EXPECT_FALSE(QFile::exists(path(u"missing"_s)));
}

TEST_F(BudgetFilesTest, ASaveOntoARealFullDiskSaysSoAndLeavesTheOldFile)
{
    testing_support::SmallDisk disk;
    if (!disk.mounted()) {
        // Without a mounted disk there is nothing to fill, so the test is skipped with the reason
        // and does not fail.
        GTEST_SKIP() << disk.whyNot().toStdString();
    }
    const QString file = disk.path(u"бюджет.txt"_s);
    write(file, twoRowFile);
    fillTwoRows();
    // The third purchase makes the table differ from twoRowFile, so unchanged contents prove that
    // the old file was kept.
    fill({{u"21.12.2024"_s, u"сыр"_s, u"500"_s, u"1"_s}});
    // The space is taken away only now, because the old file had to be written first.
    ASSERT_TRUE(disk.leaveFree(0));

    save(file);

    EXPECT_EQ(t.dialogs.plainMessages(),
              QStringList{u"Не удалось сохранить файл «%1»: данные не записаны (возможно, диск "
                          "переполнен). Таблица не сохранена."_s.arg(file)});
    EXPECT_EQ(contents(file), twoRowFile);
    EXPECT_EQ(disk.files(), QStringList{u"бюджет.txt"_s});
}

TEST_F(BudgetFilesTest, FilesThatCannotBeReadChangeNothing)
{
    fill({{u"1.1"_s, u"a"_s}});
    QByteArray wide("a");
    // One character and 5000 tabs make 5001 cells in a single line, far above the 1024 that the
    // message names.
    wide.append(QByteArray(5000, '\t'));
    write(path(u"wide.txt"_s), wide);
    QDir(dir.path()).mkdir(u"folder"_s);
    for (const QString &name : {u"absent.txt"_s, u"folder"_s, u"wide.txt"_s}) {
        t.dialogs.chooseFile(path(name));
        click("открытьToolStripMenuItem");
    }
    EXPECT_EQ(
        t.dialogs.plainMessages(),
        (QStringList{
            u"Не удалось открыть файл «%1»: файл не найден."_s.arg(path(u"absent.txt"_s)),
            u"Не удалось открыть файл «%1»: это папка, а не файл."_s.arg(path(u"folder"_s)),
            u"Не удалось открыть файл «%1»: в строке 1 больше 1024 ячеек, это не таблица."_s.arg(
                path(u"wide.txt"_s))}));
    EXPECT_EQ(grid().rowCount(), 2);
    // The refused wide file must not have added columns before it was given up.
    EXPECT_EQ(grid().columnCount(), 7);
}

TEST_F(BudgetFilesTest, BinaryAndForeignFilesOpenWithoutHarm)
{
    QByteArray binary;
    for (int i = 0; i < 4096; ++i) {
        // 37 is odd, so the steps run through all 256 byte values, 16 times in 4096 bytes; NUL,
        // tab, CR and LF are among them.
        binary.append(char((i * 37) % 256));
    }
    write(path(u"bin.dat"_s), binary);
    QByteArray utf16("\xFF\xFE", 2);
    const QString line = u"Ёлка\t\t\t\t\t\t\t\r\n"_s;
    // The UTF-16 units are copied in the machine's byte order, two bytes each, which matches the
    // FF FE mark on a little-endian machine.
    utf16.append(reinterpret_cast<const char *>(line.utf16()), line.size() * 2);
    write(path(u"utf16.txt"_s), utf16);
    for (const QString &name : {u"bin.dat"_s, u"utf16.txt"_s}) {
        t.dialogs.chooseFile(path(name));
        click("открытьToolStripMenuItem");
    }
    // The binary file's short lines are left out, and the open says so once.
    ASSERT_EQ(t.dialogs.plainMessages().size(), 1);
    EXPECT_TRUE(t.dialogs.plainMessages()[0].startsWith(u"Не прочитано строк файла: "_s));
    // This file was opened last, so its row is directly above the row for new entries.
    EXPECT_EQ(grid().text({grid().rowCount() - 2, 0}), u"Ёлка"_s);
}

TEST_F(BudgetFilesTest, CancellingTheOpenDialogChangesNothing)
{
    t.dialogs.cancelFile();
    click("открытьToolStripMenuItem");
    // The single row is the one for new entries, so nothing was appended.
    EXPECT_EQ(grid().rowCount(), 1);
    EXPECT_TRUE(t.dialogs.transcript().front().file.filter.isEmpty());
}
