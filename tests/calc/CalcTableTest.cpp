// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The calculation window's table commands: merging through the menu and the grid's painting
// hook, merge marks lost through a file, deleting columns down to none, adding a row without
// columns, the save dialog's settings, and the return and closing questions.

#include "tests/calc/CalcTestWindow.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QImage>
#include <QTableView>

using namespace Qt::StringLiterals;
using toolkit::Answer;
using toolkit::BorderStyle;
using toolkit::CellRef;
using toolkit::ShownDialog;

namespace {

// Drives the table commands by triggering menu items, then checks the grid, the saved bytes, the
// painted pixels and the transcript of dialogs. Answers and file choices are scripted before the
// command that asks for them, because the dialogs come up while it runs. The transcript and the
// messages add up over a test, so expected counts include earlier steps unless the transcript is
// cleared. Both texts here are compared whole, down to the punctuation.
const QString question = u"Сохранить изменения в файле в \"Таблице для расчётов\"?"_s;
const QString saveFilter
    = u"Текстовые файлы(*.txt)|*.txt|RTF файлы(*.rtf)|*.rtf|CSV(*.*)|*.csv|Все файлы(*.*)|*.*"_s;

class CalcTableTest : public CalcTest
{
protected:
    // The borders the window's cell painting leaves out: "R" right, "B" bottom.
    QString dropped(CellRef cell) const
    {
        toolkit::CellPaintingArgs args{cell.row, cell.column};
        grid().onCellPainting(args);
        return QString(args.right == BorderStyle::None ? u"R"_s : u""_s)
            + QString(args.bottom == BorderStyle::None ? u"B"_s : u""_s);
    }

    // The grid lines a person sees at a cell's right ("R") and bottom ("B") edges.
    QString paintedLines(const QImage &shot, CellRef cell, const QColor &line) const
    {
        const QRect rect
            = grid().view()->visualRect(grid().view()->model()->index(cell.row, cell.column));
        // QRect's right() and bottom() are the last pixels inside the rectangle. Sampling halfway
        // along each edge keeps clear of the corners, where a crossing line could be mistaken for
        // this one.
        const QPoint right(rect.right(), rect.center().y());
        const QPoint bottom(rect.center().x(), rect.bottom());
        // The rectangle is in logical pixels and the image in device pixels: at a ratio of 2 the
        // point (10, 5) is read at (20, 10).
        const qreal ratio = shot.devicePixelRatio();
        const auto isLine = [&](QPoint at) {
            return shot.pixelColor(at * ratio) == line;
        };
        return QString(isLine(right) ? u"R"_s : u""_s) + QString(isLine(bottom) ? u"B"_s : u""_s);
    }

    // A file that cannot be opened reads as empty, so the caller's comparison fails instead of the
    // helper.
    QByteArray fileBytes(const QString &file) const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The message boxes and dialogs shown, as kinds, in order.
    std::vector<ShownDialog::Kind> shownKinds() const
    {
        std::vector<ShownDialog::Kind> kinds;
        for (const ShownDialog &shown : t.dialogs.transcript()) {
            kinds.push_back(shown.kind);
        }
        return kinds;
    }

    void expectQuestion(const ShownDialog &shown) const
    {
        EXPECT_EQ(shown.kind, ShownDialog::MessageBox);
        EXPECT_EQ(shown.message.text, question);
        EXPECT_EQ(shown.message.caption, u"Внимательно!"_s);
        EXPECT_EQ(shown.message.buttons, toolkit::Buttons::YesNoCancel);
        EXPECT_EQ(shown.message.icon, toolkit::Icon::Exclamation);
    }
};

TEST_F(CalcTableTest, theMergeItemDrawsABlockAsOneBoxWithItsWholeText)
{
    fill({{u"a"_s, u"b"_s}, {u"c"_s, u"d"_s}});
    drag({0, 0}, {1, 1});
    click("объединитToolStripMenuItem");
    // The texts are joined row by row with single spaces into the top left cell, and the other
    // three cells end up empty.
    EXPECT_EQ(grid().text({0, 0}), u"a b c d"_s);
    EXPECT_EQ(grid().text({0, 1}) + grid().text({1, 0}) + grid().text({1, 1}), u""_s);

    // As painted: the saddle-brown lines run around the block only, the cells beside it keep
    // theirs.
    const QColor line(u"saddlebrown"_s);
    const QImage shot = grid().view()->viewport()->grab().toImage();
    // A cell of the block keeps a line only where its edge is the block's edge: {0, 1} has the
    // outside on its right and {1, 0} below it, {1, 1} has both and {0, 0} neither. {0, 2} and {2,
    // 0} are neighbours outside the block.
    const std::pair<CellRef, QString> cells[] = {
        {{0, 0}, u""_s},   {{0, 1}, u"R"_s},  {{1, 0}, u"B"_s},
        {{1, 1}, u"RB"_s}, {{0, 2}, u"RB"_s}, {{2, 0}, u"RB"_s},
    };
    for (const auto &[cell, lines] : cells) {
        EXPECT_EQ(paintedLines(shot, cell, line), lines) << cell.row << ", " << cell.column;
    }
}

TEST_F(CalcTableTest, aSavedAndReopenedTableShowsEveryGridLineAgain)
{
    fill({{u"a"_s, u"b"_s}, {u"c"_s, u"d"_s}});
    drag({0, 0}, {1, 1});
    click("объединитToolStripMenuItem");

    const QString file = path(u"таблица.txt"_s);
    t.dialogs.chooseFile(file);
    click("сохранитьToolStripMenuItem");
    const std::vector<ShownDialog> &shown = t.dialogs.transcript();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, ShownDialog::SaveFile);
    EXPECT_EQ(shown[0].file.filter, saveFilter);
    EXPECT_EQ(shown[0].file.filterIndex, 1); // "Текстовые файлы(*.txt)"
    EXPECT_TRUE(shown[0].file.restoreDirectory);

    // Each of the 18 cells is followed by a tab, the last one too, so an empty row is 18 tabs. The
    // third line is the row for new entries, which is written as well.
    const QByteArray tabs(18, '\t');
    EXPECT_EQ(fileBytes(file), "a b c d" + tabs + "\r\n" + tabs + "\r\n" + tabs + "\r\n");

    MyForm3 reopened(t.services);
    reopened.show();
    auto &other = *reopened.findChild<toolkit::Grid *>(u"dataGridView1"_s);
    t.dialogs.chooseFile(file);
    reopened.findChild<QAction *>(u"открытьToolStripMenuItem"_s)->trigger();
    ASSERT_EQ(other.rowCount(), 3);
    // Splitting a line at its 18 tabs gives 19 pieces; the empty one after the last tab must not
    // become a column.
    EXPECT_EQ(other.columnCount(), 18);
    EXPECT_EQ(other.text({0, 0}), u"a b c d"_s);
    // Goes over the four cells that were merged. The painting hook is called directly, and both
    // borders staying single together with an empty tag show that the merge did not come back with
    // the text.
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            toolkit::CellPaintingArgs args{row, column};
            other.onCellPainting(args);
            EXPECT_EQ(args.right, BorderStyle::Single);
            EXPECT_EQ(args.bottom, BorderStyle::Single);
            EXPECT_EQ(other.tag({row, column}), u""_s);
        }
    }
}

TEST_F(CalcTableTest, withoutColumnsARowCannotBeAddedUntilAColumnIs)
{
    // With no current cell the command has no column to delete: it leaves all 18 and gives the
    // first of the messages checked below.
    grid().setCurrentCell(std::nullopt);
    click("удалитьКолонкуToolStripMenuItem");
    EXPECT_EQ(grid().columnCount(), 18);

    fill({{u"a"_s}});
    // The current cell is set anew in each round so that the command has a column to work on. The
    // loop ends only because every click takes one away.
    while (grid().columnCount() > 0) {
        grid().setCurrentCell(CellRef{0, 0});
        click("удалитьКолонкуToolStripMenuItem");
    }
    click("удалитьКолонкуToolStripMenuItem");
    // Without columns there is no cell to make current, so the row itself is selected.
    grid().setRowSelected(0, true);
    click("добавитьРядToolStripMenuItem1");
    // The filled row and the row for new entries both outlive their columns.
    EXPECT_EQ(grid().rowCount(), 2);
    // One message for each refused command, in order; the deletions that succeeded add none.
    EXPECT_EQ(t.dialogs.plainMessages(),
              (QStringList{u"Выберите столбцы для удаления"_s, u"В таблице нет столбцов!"_s,
                           u"Сначала добавьте столбцы!"_s}));

    // A single column is enough to lift the refusal, and the row count goes from 2 to 3.
    click("добавитьКолонкуToolStripMenuItem");
    EXPECT_EQ(grid().columnCount(), 1);
    click("добавитьРядToolStripMenuItem");
    EXPECT_EQ(grid().rowCount(), 3);
}

TEST_F(CalcTableTest, deletingNoRowOrTheRowForNewEntriesSaysWhy)
{
    grid().setCurrentCell(std::nullopt);
    click("удалитьРядToolStripMenuItem");
    grid().setCurrentCell(CellRef{0, 0}); // the row for new entries
    click("удалитьРядToolStripMenuItem");
    EXPECT_EQ(t.dialogs.plainMessages(),
              (QStringList{u"Выберите строки для удаления"_s,
                           u"Не могу удалить строку с этим номером"_s}));
    click("очиститьВсёToolStripMenuItem");
    // Clearing leaves the row for new entries, so an empty table counts 1 row, not 0.
    EXPECT_EQ(grid().rowCount(), 1);
}

TEST_F(CalcTableTest, aMissingFileKeepsTheTableAndAFailedPrintSaysSo)
{
    fill({{u"a"_s}});
    t.dialogs.chooseFile(path(u"нет такого.txt"_s));
    click("открытьToolStripMenuItem");
    ASSERT_EQ(t.dialogs.plainMessages().size(), 1);
    EXPECT_TRUE(t.dialogs.plainMessages()[0].contains(u"нет такого.txt"_s));
    // The filled row and the row for new entries, as before the failed opening.
    EXPECT_EQ(grid().rowCount(), 2);

    click("печатьToolStripMenuItem");
    EXPECT_EQ(t.printing.printDialogs, 1);
    ASSERT_FALSE(t.printing.pages.empty());
    // The first print succeeded without a message, so the total of 2 below is the missing file
    // plus this failure.
    t.printing.nextAnswer = toolkit::PrintResult::Failed;
    click("печатьToolStripMenuItem");
    EXPECT_EQ(t.dialogs.plainMessages().size(), 2); // no printer: said, not hidden
}

TEST_F(CalcTableTest, closingTheProgramAndCancellingKeepsTheWindow)
{
    t.dialogs.answer(Answer::Cancel);
    click("закрытьToolStripMenuItem");
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(t.dialogs.transcript().size(), 1u);
    expectQuestion(t.dialogs.transcript()[0]);
}

TEST_F(CalcTableTest, returningToTheMenuWithNoHidesAWindowThatStillAsksAtExit)
{
    t.dialogs.answer(Answer::No);
    click("вернутьсяВМенюToolStripMenuItem");
    // The return to the menu opens a menu window and hides this one instead of closing it.
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_TRUE(menus[0]->isVisible());
    EXPECT_FALSE(window->isVisible());
    ASSERT_EQ(t.dialogs.transcript().size(), 1u);
    expectQuestion(t.dialogs.transcript()[0]);

    // Hidden, the window still asks when the program ends.
    t.dialogs.answer(Answer::Cancel);
    // False means the window refuses to close. The earlier No does not carry over: the question is
    // asked again and gets its own answer.
    EXPECT_FALSE(window->queryClose(toolkit::CloseReason::ApplicationExitCall));
    ASSERT_EQ(t.dialogs.transcript().size(), 2u);
    expectQuestion(t.dialogs.transcript()[1]);
}

TEST_F(CalcTableTest, returningToTheMenuWithYesSavesFirst)
{
    fill({{u"x"_s}});
    const QString file = path(u"возврат.txt"_s);
    // The order follows the command: first the question, then the save dialog, as the transcript
    // confirms.
    t.dialogs.answer(Answer::Yes).chooseFile(file);
    click("вернутьсяВМенюToolStripMenuItem");
    EXPECT_FALSE(window->isVisible());
    const std::vector<ShownDialog> &shown = t.dialogs.transcript();
    ASSERT_EQ(shown.size(), 2u);
    expectQuestion(shown[0]);
    EXPECT_EQ(shown[1].kind, ShownDialog::SaveFile);
    EXPECT_EQ(shown[1].file.fileName, u" Таблица"_s);
    EXPECT_EQ(shown[1].file.filter, u""_s); // "Сохранить" has set no filter yet
    EXPECT_TRUE(fileBytes(file).startsWith("x\t"));

    // Yes and a cancelled dialog: nothing more, the window stays hidden.
    t.dialogs.answer(Answer::Yes).cancelFile();
    click("вернутьсяВМенюToolStripMenuItem");
    // Each return adds another menu window, even when the save dialog was cancelled.
    EXPECT_EQ(menus.size(), 2u);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(CalcTableTest, closingAsksAndEachAnswerKeepsOrClosesTheWindow)
{
    struct Case
    {
        const char *name;
        std::vector<Answer> answers;
        int dialog; // 0 none, 1 choose the file, 2 cancel, 3 a folder that cannot be written
        bool closes;
        bool clipboardKept;
        QStringList messages;
    };
    // Only a completed save empties the clipboard. No closes the window and keeps the clipboard; a
    // cancelled or failed save keeps both, and only the failure brings a message.
    const Case cases[] = {
        {"No", {Answer::No}, 0, true, true, {}},
        {"Cancel", {Answer::Cancel}, 0, false, false, {}},
        {"YesCancelled", {Answer::Yes}, 2, false, false, {}},
        {"YesSaved", {Answer::Yes}, 1, true, false, {}},
        {"YesFailed", {Answer::Yes}, 3, false, false, {u"Ошибка сохранения файла"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a window of its own, since some of them close it. The services are
        // shared, which is why the clipboard is refilled and the transcript cleared every time.
        MyForm3 closing(t.services);
        closing.show();
        closing.findChild<toolkit::Grid *>(u"dataGridView1"_s)->appendRow({u"строка"_s});
        t.clipboard.setText(u"из другой программы"_s);
        t.dialogs.clearTranscript();
        for (Answer answer : c.answers) {
            t.dialogs.answer(answer);
        }
        // Named after the case, so a file saved by one case cannot affect the existence check of
        // another.
        const QString file = path(QString::fromUtf8(c.name) + u".txt"_s);
        if (c.dialog == 1) {
            t.dialogs.chooseFile(file);
        } else if (c.dialog == 2) {
            t.dialogs.cancelFile();
        } else if (c.dialog == 3) {
            // A folder given as the file cannot be opened for writing, which makes the save fail.
            t.dialogs.chooseFile(dir.path());
        }

        closing.close();
        EXPECT_EQ(closing.isVisible(), !c.closes);
        EXPECT_EQ(t.clipboard.isEmpty(), !c.clipboardKept);
        EXPECT_EQ(t.dialogs.plainMessages(), c.messages);
        expectQuestion(t.dialogs.transcript().front());
        // Only the cases that answer Yes reach the save dialog; for the others the transcript has
        // no second entry to read.
        if (c.dialog != 0) {
            EXPECT_EQ(t.dialogs.transcript()[1].file.fileName, u" Таблица"_s);
        }
        EXPECT_EQ(QFile::exists(file), c.dialog == 1);
        // An answer left unused would otherwise be waiting for the next case.
        testing_support::expectScriptDone(t.dialogs);
    }
}

} // namespace
