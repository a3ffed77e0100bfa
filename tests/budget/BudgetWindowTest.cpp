// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The budget window as a whole: every item and button runs its command, the layout's settings,
// printing through the window, the text preview and a screenshot.

#include "tables/TablePrinting.h"
#include "tests/budget/BudgetTestWindow.h"
#include "tests/support/Pictures.h"
#include "toolkit/DateTimePicker.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTableView>

#include <functional>
#include <set>

using namespace Qt::StringLiterals;
using toolkit::CellValue;
using toolkit::ShownDialog;

// Drives a real budget window through its menu items and buttons, found by object name, and checks
// the result in the grid, the text fields, the dialog transcript and the recorded print pages. The
// fixture's using-declarations make inherited helpers public, because the table of cases holds
// lambdas that reach the fixture through a plain reference, where protected members would be out
// of bounds. The base SetUp gives each test a shown window, and the test services outlive that
// window when a test replaces it. Row counts include the row for new entries, so two filled rows
// make three.
class BudgetWindowTest : public BudgetTest
{
public:
    using BudgetTest::click;
    using BudgetTest::copyBuffer;
    using BudgetTest::field;
    using BudgetTest::grid;
    using BudgetTest::t;

    // Leaves the row both current, at its first column, and selected. The selection is set last,
    // after the move of the current cell.
    void selectRow(int row) const
    {
        grid().setCurrentCell(toolkit::CellRef{row, 0});
        grid().setRowSelected(row, true);
    }
    // The copy buffer is a text box that the window keeps invisible, so a test writes into it
    // directly. Tabs separate the cells of a copied row.
    void setCopyBuffer(const QString &text) const
    {
        control<QPlainTextEdit>("textBox4")->setPlainText(text);
    }
    // Needs at least one dialog in the transcript: back() on an empty one is undefined behaviour.
    ShownDialog::Kind lastDialog() const { return t.dialogs.transcript().back().kind; }
};

namespace {

// One case of the table: what to trigger, how to prepare the window, and what must hold
// afterwards.
struct Wiring
{
    const char *item; // an action, or a button's name
    // May be empty when the fresh window needs no preparation; the loop tests it before calling.
    std::function<void(BudgetWindowTest &)> arrange;
    // Must be set in every entry, since the loop calls it without a test and an empty
    // std::function throws.
    std::function<void(BudgetWindowTest &)> check;
};

} // namespace

// Runs each entry on a window of its own, so no case sees the rows, styles or selection left by
// the one before. Before the runs, the window's named actions are compared with the table, so a
// new menu item without an entry fails the test.
TEST_F(BudgetWindowTest, EveryItemAndButtonRunsItsCommand)
{
    using W = BudgetWindowTest;
    // The helpers that take arguments return a second lambda that captures by value: it runs long
    // after the helper's own parameters are gone.
    const auto current = [](int row, int column) {
        return [=](W &f) {
            f.grid().setCurrentCell(toolkit::CellRef{row, column});
        };
    };
    const auto selected = [](int row) {
        return [=](W &f) {
            f.selectRow(row);
        };
    };
    // The expected count includes the row for new entries. From the starting 3, adding or pasting
    // a row gives 4 and deleting one gives 2.
    const auto rows = [](int count) {
        return [=](W &f) {
            EXPECT_EQ(f.grid().rowCount(), count);
        };
    };
    const auto dialog = [](ShownDialog::Kind kind) {
        return [=](W &f) {
            EXPECT_EQ(f.lastDialog(), kind);
        };
    };
    const auto cell = [](int row, int column, const QString &text) {
        return [=](W &f) {
            EXPECT_EQ(f.grid().value({row, column}), CellValue(text));
        };
    };
    const auto plainMessage = [](W &f) {
        EXPECT_EQ(f.t.dialogs.plainMessages().size(), 1);
    };
    // For items that must have no visible effect: no dialog appears and the three starting rows
    // remain.
    const auto nothing = [](W &f) {
        EXPECT_TRUE(f.t.dialogs.transcript().empty());
        EXPECT_EQ(f.grid().rowCount(), 3);
    };
    const auto bufferFilled = [](W &f) {
        EXPECT_TRUE(f.copyBuffer().startsWith(u"a\t"_s));
    };
    const auto hidden = [](W &f) {
        EXPECT_FALSE(f.grid().isRowVisible(0));
    };
    // Hides the row through the grid itself, so the items that show the whole table are tested
    // without relying on the hiding command.
    const auto hide = [](W &f) {
        f.grid().setRowsVisible({0}, false);
    };
    const auto shown = [](W &f) {
        EXPECT_TRUE(f.grid().isRowVisible(0));
    };
    // The first field of the style is the background, the one the matching check expects to be
    // unset again.
    const auto highlighted = [](W &f) {
        f.grid().setCurrentCell(toolkit::CellRef{0, 0});
        f.grid().setOwnStyle({0, 0}, {QColor(Qt::red), {}, {}, {}, {}, {}, {}});
    };
    const auto unhighlighted = [](W &f) {
        EXPECT_FALSE(f.grid().ownStyle({0, 0}).back.has_value());
    };
    // Serves both kinds of paste: "z" lands in the current cell (0, 5), while "p\tq" is pasted as
    // a new row and raises the count to 4.
    const auto buffer = [](const QString &text) {
        return [=](W &f) {
            f.setCopyBuffer(text);
            f.grid().setCurrentCell(toolkit::CellRef{0, 5});
        };
    };

    // Several commands appear twice under different item names, and each name gets its own entry
    // because each has its own connection to test.
    const Wiring wiring[] = {
        {"открытьToolStripMenuItem", [](W &f) { f.t.dialogs.cancelFile(); },
         dialog(ShownDialog::OpenFile)},
        {"сохранитьToolStripMenuItem", [](W &f) { f.t.dialogs.cancelFile(); },
         dialog(ShownDialog::SaveFile)},
        {"закрытьПрограммуToolStripMenuItem",
         [](W &f) { f.t.dialogs.answer(toolkit::Answer::Cancel); },
         dialog(ShownDialog::MessageBox)},
        {"печатьЭкраннойЧастиТаблицыToolStripMenuItem",
         {},
         [](W &f) {
             EXPECT_EQ(f.t.printing.printDialogs, 1);
         }},
        {"копироватьЯчейкуToolStripMenuItem", current(0, 0),
         [](W &f) {
             EXPECT_EQ(f.field("textBox1")->text(), u"a"_s);
         }},
        {"копироватьЯчейкуToolStripMenuItem1", current(1, 0),
         [](W &f) {
             // Uses row 1, where the other copying item uses row 0, so the expected text is "b"
             // and not "a".
             EXPECT_EQ(f.field("textBox1")->text(), u"b"_s);
         }},
        {"вставитьДанныеИзСкопированнойЯчейкиToolStripMenuItem", buffer(u"z"_s),
         cell(0, 5, u"z"_s)},
        {"вставитьИзСкопированнойЯчейкиToolStripMenuItem",
         [](W &f) {
             f.field("textBox1")->setText(u"итог"_s);
             f.grid().setCurrentCell(toolkit::CellRef{0, 5});
         },
         cell(0, 5, u"итог"_s)},
        {"копироватьToolStripMenuItem", selected(0), bufferFilled},
        {"копироватьРядToolStripMenuItem", selected(0), bufferFilled},
        {"вставитьToolStripMenuItem", buffer(u"p\tq"_s), rows(4)},
        {"вставитьСкопированныйРядВТаблицуToolStripMenuItem", buffer(u"p\tq"_s), rows(4)},
        {"добавитьРядToolStripMenuItem", selected(0), rows(4)},
        {"скрытьРядToolStripMenuItem", selected(0), hidden},
        {"скрытьРядToolStripMenuItem1", selected(0), hidden},
        {"показатьВсюТаблицуToolStripMenuItem", hide, shown},
        {"показатьВсюТаблицуToolStripMenuItem1", hide, shown},
        {"шрифтToolStripMenuItem",
         [](W &f) {
             f.grid().setCurrentCell(toolkit::CellRef{0, 0});
             f.t.dialogs.cancelFont();
         },
         dialog(ShownDialog::Font)},
        {"шрифтToolStripMenuItem1",
         [](W &f) {
             f.grid().setCurrentCell(toolkit::CellRef{0, 0});
             f.t.dialogs.cancelFont();
         },
         dialog(ShownDialog::Font)},
        {"выделитьЯчейкуToolStripMenuItem", [](W &f) { f.t.dialogs.cancelColor(); },
         dialog(ShownDialog::Color)},
        {"выделитьЯчейкуToolStripMenuItem1", [](W &f) { f.t.dialogs.cancelColor(); },
         dialog(ShownDialog::Color)},
        {"toolStripMenuItem2", highlighted, unhighlighted},
        {"отменаВыделенияЯчейкиToolStripMenuItem", highlighted, unhighlighted},
        {"предварительныйПросмотрТаблицыToolStripMenuItem", {}, plainMessage},
        {"toolStripMenuItem4", {}, nothing},
        {"toolStripMenuItem3", {}, nothing},
        {"очиститьОдинРядToolStripMenuItem1", selected(0),
         [](W &f) {
             EXPECT_FALSE(f.grid().hasValue({0, 0}));
         }},
        {"удалитьРядToolStripMenuItem", selected(0), rows(2)},
        {"очиститьВСЮТаблицуToolStripMenuItem",
         {},
         [](W &f) {
             // Clearing the whole table leaves two rows, not just one, and the first of them is
             // empty.
             EXPECT_EQ(f.grid().rowCount(), 2);
             EXPECT_FALSE(f.grid().hasValue({0, 0}));
         }},
        {"помощьToolStripMenuItem", {}, plainMessage},
        {"оПрограммеToolStripMenuItem1", {}, plainMessage},
        {"button1", [](W &f) { f.field("textBox12")->setText(u"b"_s); },
         [](W &f) {
             EXPECT_EQ(f.grid().selectedRows(), std::vector<int>{1});
         }},
        {"button2", [](W &f) { f.field("textBox3")->setText(u"10"_s); },
         [](W &f) {
             // Each of the two rows costs 1 × 1, so the total is 2 and 10 − 2 leaves 8.
             EXPECT_EQ(f.field("textBox2")->text(), u"8"_s);
         }},
        {"button3", {}, hidden},
        {"button4", current(0, 5), cell(0, 5, u"19.12.2024"_s)},
    };

    // Every action of the two menus is in the table above (the return is tested on its own).
    std::set<QString> listed{u"вернутьсяВМенюToolStripMenuItem"_s};
    for (const Wiring &entry : wiring) {
        listed.insert(QString::fromUtf8(entry.item));
    }
    std::set<QString> actions;
    // The search covers all descendants of the window. Actions that only open a submenu run no
    // command, and nameless ones cannot be listed by name, so both are left out.
    for (const QAction *action : window->findChildren<QAction *>()) {
        if (!action->menu() && !action->objectName().isEmpty()) {
            actions.insert(action->objectName());
        }
    }
    // The comparison goes one way only: button names are in the listed set too, but never among
    // the actions.
    for (const QString &name : actions) {
        EXPECT_TRUE(listed.count(name)) << name.toStdString();
    }

    for (const Wiring &entry : wiring) {
        SCOPED_TRACE(entry.item);
        // The new window is built before the assignment destroys the old one. Clearing the
        // transcript comes after both, so nothing shown while they change places counts for this
        // entry.
        window = std::make_unique<MyForm2>(t.services);
        window->show();
        t.dialogs.clearTranscript();
        // The services are shared by all entries, and the printing entry expects exactly one
        // dialog.
        t.printing.printDialogs = 0;
        fill({{u"a"_s, u"x"_s, u"1"_s, u"1"_s}, {u"b"_s, u"y"_s, u"1"_s, u"1"_s}});
        if (entry.arrange) {
            entry.arrange(*this);
        }
        // Buttons are tried first; a name that matches none is taken for an action.
        if (auto *button = window->findChild<QPushButton *>(QString::fromUtf8(entry.item))) {
            button->click();
        } else {
            click(entry.item);
        }
        entry.check(*this);
        // Repeated here, besides TearDown, so that a failure is reported under the entry that
        // caused it.
        testing_support::expectScriptDone(t.dialogs);
    }
}

TEST_F(BudgetWindowTest, LayoutSettings)
{
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(window->minimumSize(), window->maximumSize()); // no resizing by the frame
    EXPECT_EQ(window->font().family(), u"Times New Roman"_s);
    EXPECT_FALSE(control<QPlainTextEdit>("textBox4")->isVisible());
    EXPECT_TRUE(control<toolkit::DateTimePicker>("dateTimePicker1")->isVisible());
    EXPECT_EQ(control<toolkit::DateTimePicker>("dateTimePicker1")->text(), u"19.12.2024"_s);
    EXPECT_EQ(control<QPushButton>("button2")->text(), u"Итоговая сумма:"_s);
    EXPECT_EQ(control<QLabel>("label2")->text(), u"Лимит средств:"_s);
    EXPECT_EQ(grid().column(2).headerToolTip, u"Цена за единицу товара"_s);
    fill({{u"a"_s}, {u"b"_s}});
    // No cell here has a style of its own, so these colours come from the grid's general settings.
    EXPECT_EQ(grid().effectiveStyle({1, 0}).back, QColor(u"OldLace"_s));
    EXPECT_EQ(grid().effectiveStyle({0, 0}).fore, QColor(Qt::black));
    EXPECT_EQ(grid().effectiveStyle({0, 0}).selectionBack, QColor(192, 255, 255));
    EXPECT_NE(window->findChild<QStatusBar *>(u"statusStrip1"_s), nullptr);

    const QMenuBar *bar = control<QMenuBar>("menuStrip1");
    QStringList top;
    for (const QAction *action : bar->actions()) {
        top.append(action->text());
    }
    // Compares the order of the menus as well as their titles.
    EXPECT_EQ(
        top,
        (QStringList{u"Файл"_s, u"Редактировать"_s, u"Действия с таблицей"_s, u"Дополнительно"_s}));
    QStringList context;
    for (const QAction *action : control<QMenu>("contextMenuStrip1")->actions()) {
        context.append(action->text());
    }
    EXPECT_EQ(context,
              (QStringList{u"Копировать данные из  ячейки"_s,
                           u"Вставить данные из скопированной ячейки"_s, u"Копировать ряд"_s,
                           u"Вставить скопированный ряд в таблицу"_s, u"Скрыть ряд"_s,
                           u"Показать всю таблицу"_s, u"Шрифт"_s, u"Выделить ячейку"_s,
                           u"Отмена выделения ячейки"_s}));
    EXPECT_EQ(control<QMenu>("необратимыеИзмененияТаблицыToolStripMenuItem")->actions().size(), 3);
}

TEST_F(BudgetWindowTest, PrintsEveryRowOnALandscapePageScaledToItsWidth)
{
    fill({{u"19.12.2024"_s, u"хлеб"_s, u"50"_s}, {u"20.12.2024"_s, u"сыр"_s, u"300"_s}});
    grid().setOwnStyle({1, 1}, {QColor(Qt::yellow), QColor(Qt::blue), {}, {}, {}, {}, {}});
    click("печатьЭкраннойЧастиТаблицыToolStripMenuItem");

    // The seven columns are a little wider than a landscape page: they print smaller, not in
    // bands with a page for the last column alone.
    const double pageWidth = 969; // the recording surface's landscape margin area
    // Every expected size below is a multiple of this scale, while the check of the right edge
    // against the page width tests the scale itself.
    const double scale = tables::printScale(grid(), pageWidth);
    ASSERT_LT(scale, 1);
    const std::vector<toolkit::RecordedPage> &pages = t.printing.pages;
    ASSERT_EQ(pages.size(), 1u);
    double right = 0;
    std::set<double> tops;
    int fills = 0;
    bool yellowSeen = false;
    for (const toolkit::PageOp &op : pages.front().ops) {
        right = std::max(right, op.rect.right());
        if (op.kind == toolkit::PageOp::Fill) {
            ++fills;
            tops.insert(op.rect.top());
            yellowSeen = yellowSeen || op.color == QColor(Qt::yellow);
        } else {
            // Whatever is not a fill is treated as text, at the 10 point font reduced by the
            // scale.
            EXPECT_NEAR(op.font.pointSizeF(), 10 * scale, 0.01);
            if (op.text == u"сыр"_s) {
                EXPECT_EQ(op.color, QColor(Qt::blue));
            }
        }
    }
    EXPECT_NEAR(right, pageWidth, 0.01);
    // The set compares doubles exactly. Its three tops are those of rows 24 high before scaling.
    EXPECT_EQ(tops, (std::set<double>{0, 24 * scale, 48 * scale})); // the row for new entries too
    EXPECT_EQ(fills, 3 * 7);
    EXPECT_TRUE(yellowSeen);
}

TEST_F(BudgetWindowTest, TwentySixRowsFillALandscapePage)
{
    // Narrow columns, so that the table fits the page's width.
    for (int column = 0; column < grid().columnCount(); ++column) {
        // Seven columns of 100 make 700, inside the 969 of the landscape page. Sizing to the cells
        // is turned off so that the texts cannot change the widths.
        toolkit::GridColumn settings = grid().column(column);
        settings.width = 100;
        settings.minimumWidth = 6;
        settings.sizeToCells = false;
        grid().setColumn(column, settings);
    }
    // With the row for new entries these 25 make 26, which still fit one page; one more pushes the
    // last row onto a second.
    for (int row = 0; row < 25; ++row) {
        fill({purchase(u"1"_s, u"1"_s)});
    }
    click("печатьЭкраннойЧастиТаблицыToolStripMenuItem");
    EXPECT_EQ(t.printing.pages.size(), 1u);
    fill({purchase(u"1"_s, u"1"_s)});
    click("печатьЭкраннойЧастиТаблицыToolStripMenuItem");
    // Two pages, not three: the recorder is expected to hold the latest print job alone.
    ASSERT_EQ(t.printing.pages.size(), 2u);
    EXPECT_EQ(t.printing.pages[1].ops.size(), 7u); // one row, the row for new entries
}

TEST_F(BudgetWindowTest, TextPreviewShowsEveryRowAndTheNewOneAsTabs)
{
    fill({{u"a"_s, u"b"_s}, {u"c"_s}});
    grid().setRowsVisible({0}, false);
    click("предварительныйПросмотрТаблицыToolStripMenuItem");
    // Each cell is followed by a tab, the last one too, so a row of seven columns has seven tabs.
    // Row 0 is hidden, yet it must still appear.
    EXPECT_EQ(t.dialogs.plainMessages(),
              QStringList{u"a\tb\t\t\t\t\t\t\nc\t\t\t\t\t\t\t\n\t\t\t\t\t\t\t\n"_s});
}

TEST_F(BudgetWindowTest, APictureShowsTheTotalButtonAndACellInTheirColours)
{
    fill({{u"19.12.2024"_s, u"хлеб ржаной"_s, u"45,5"_s, u"2"_s, {}, u"по акции"_s},
          {u"19.12.2024"_s, u"молоко"_s, u"89,9"_s, u"1"_s},
          {u"20.12.2024"_s, u"проезд"_s, u"60"_s, u"2"_s, {}, u"картой"_s}});
    field("textBox3")->setText(u"5000"_s);
    press("button2");
    grid().setOwnStyle({1, 1}, {QColor(u"Khaki"_s), {}, {}, {}, {}, {}, {}});
    const QImage image = window->grab().toImage();
    ASSERT_FALSE(image.isNull());
    // Where a person looks: "Итоговая сумма:" on MediumBlue, the cell given its own colour in
    // Khaki where it stands, its neighbour below on the rows' colour.
    using testing_support::mainColourOf;
    EXPECT_EQ(mainColourOf(image, *window, *control<QWidget>("button2")), QColor(u"MediumBlue"_s));
    QTableView &view = *grid().view();
    // Gives the cell's rectangle in viewport coordinates, which is why the viewport is passed with
    // it. The inset keeps the edges out of the colour count: a cell of 100 × 24 is judged on 97 ×
    // 21.
    const auto cell = [&](int row, int column) {
        return view.visualRect(view.model()->index(row, column)).adjusted(1, 1, -2, -2);
    };
    EXPECT_EQ(mainColourOf(image, *window, *view.viewport(), cell(1, 1)), QColor(u"Khaki"_s));
    EXPECT_NE(mainColourOf(image, *window, *view.viewport(), cell(2, 1)), QColor(u"Khaki"_s));
    // QImage::save does not create folders, so the path is made first; if that fails, the check on
    // save reports it.
    QDir().mkpath(QStringLiteral(ZOREMKA_ARTIFACTS_DIR));
    EXPECT_TRUE(image.save(QStringLiteral(ZOREMKA_ARTIFACTS_DIR "/budget.png")));
}
