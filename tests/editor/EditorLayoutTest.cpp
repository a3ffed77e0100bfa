// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The editor window's make-up: its title, its menus with their entries in order, the context
// menu shared by the window and the text area, the controls in the menu bar's row as a screen
// reader reaches them, and the menus under the mouse and the keyboard.

#include "tests/editor/EditorFixture.h"

#include "editor/RichTextArea.h"
#include "tests/support/Keyboard.h"
#include "tests/support/TextFits.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTextBlock>

#include "toolkit/DateTimePicker.h"

using namespace Qt::StringLiterals;

namespace editor_tests {
namespace {

// Entries of a menu as "name=caption", separators as "-".
QStringList entriesOf(const QMenu &menu)
{
    // A separator is written as "-" whatever name or caption it has, so the expected lists pin its
    // place and nothing else. Hidden entries are listed too, because actions() returns what was
    // added to the menu, shown or not.
    QStringList entries;
    for (const QAction *action : menu.actions()) {
        entries << (action->isSeparator() ? u"-"_s : action->objectName() + u'=' + action->text());
    }
    return entries;
}

// GoogleTest builds a fresh fixture object for each test, so a resize, a changed date or an open
// menu in one test does not reach the next.
class EditorLayout : public EditorWindow
{
protected:
    QMenu &menu(const QString &name) const
    {
        // A submenu and the action that stands for it carry the same object name, so the type
        // given to findChild decides which of the two comes back. The search is recursive, which
        // is how submenus and the context menu are found from the window by name alone.
        QMenu *found = window->findChild<QMenu *>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return *found;
    }
};

TEST_F(EditorLayout, MenusHoldTheirEntriesInOrder)
{
    EXPECT_EQ(window->windowTitle(), u"Текстовый редактор"_s);
    QStringList titles;
    // The titles come from the bar's own action list, so their order is the order on screen, and
    // the comparison fails on an extra, missing or moved title.
    for (const QAction *title : window->findChild<QMenuBar *>(u"menuStrip1"_s)->actions()) {
        titles << title->objectName() + u'=' + title->text();
    }
    EXPECT_EQ(titles,
              (QStringList{u"файлToolStripMenuItem=Файл"_s,
                           u"редактироватьToolStripMenuItem=Редактировать"_s,
                           u"ДополнительноToolStripMenuItem=Дополнительно"_s}));
    EXPECT_EQ(entriesOf(menu(u"файлToolStripMenuItem"_s)),
              (QStringList{
                  u"возвратВОсновноеМенюToolStripMenuItem=Возврат в основное меню"_s,
                  u"окрытьToolStripMenuItem=Открыть"_s, u"сохранитьToolStripMenuItem=Сохранить"_s,
                  u"закрытьToolStripMenuItem1=Закрыть"_s, u"печатьToolStripMenuItem=Печать"_s}));
    // The last two entries have an empty caption and a caption of one space; they stay in the list
    // because they still belong to the menu. The PDF entry's name is written as two adjacent
    // literals, which the compiler joins into one string before the suffix applies.
    EXPECT_EQ(entriesOf(menu(u"редактироватьToolStripMenuItem"_s)),
              (QStringList{u"шрифтToolStripMenuItem=Шрифт"_s,
                           u"выделениеТекстаToolStripMenuItem=Выделение текста цветом"_s,
                           u"цветШрифтаToolStripMenuItem=Цвет шрифта"_s, u"-"_s,
                           u"положениеАбзацаToolStripMenuItem=Положение абзаца"_s,
                           u"копироватьToolStripMenuItem=Копировать"_s,
                           u"вырезатьToolStripMenuItem=Вырезать"_s,
                           u"вставитьToolStripMenuItem=Вставить"_s,
                           u"отменитьToolStripMenuItem=Отменить"_s, u"-"_s,
                           u"выделитьВсёToolStripMenuItem=Выделить всё"_s,
                           u"просмотрPDF"
                           u"ФайловToolStripMenuItem="_s,
                           u"toolStripMenuItem2= "_s}));
    EXPECT_EQ(entriesOf(menu(u"выделениеТекстаToolStripMenuItem"_s)),
              QStringList{u"другиеЦветаВыделенияToolStripMenuItem=Другие цвета выделения"_s});
    EXPECT_EQ(entriesOf(menu(u"цветШрифтаToolStripMenuItem"_s)),
              QStringList{u"другиеЦветаШрифтаToolStripMenuItem=Другие цвета шрифта"_s});
    EXPECT_EQ(entriesOf(menu(u"положениеАбзацаToolStripMenuItem"_s)),
              (QStringList{u"абзацСлеваToolStripMenuItem=Абзац слева"_s,
                           u"абзацСправаToolStripMenuItem=Абзац справа"_s,
                           u"абзацПоЦентруToolStripMenuItem=Абзац по центру"_s}));
    EXPECT_EQ(entriesOf(menu(u"ДополнительноToolStripMenuItem"_s)),
              (QStringList{u"помощьToolStripMenuItem=Краткое описание возможностей программы"_s,
                           u"оПрограммеToolStripMenuItem1=О программе"_s}));
    EXPECT_EQ(entriesOf(menu(u"contextMenuStrip1"_s)),
              (QStringList{u"возвратВОсновноеМенюToolStripMenuItem1=Возврат в основное меню"_s,
                           u"шрифтToolStripMenuItem1=Шрифт"_s,
                           u"выделениеТнкстаToolStripMenuItem=Выделение текста"_s,
                           u"цветШрифтаToolStripMenuItem1=Цвет шрифта"_s,
                           u"копироватьToolStripMenuItem1=Копировать"_s,
                           u"выреToolStripMenuItem=Вырезать"_s, u"затьToolStripMenuItem=Вставить"_s,
                           u"отменитьToolStripMenuItem1=Отменить"_s}));
    // The search takes in actions at any depth under the window, submenus included, so a shortcut
    // added to an entry anywhere fails here with the name of that entry.
    for (const QAction *entry : window->findChildren<QAction *>()) {
        EXPECT_TRUE(entry->shortcut().isEmpty()) << entry->objectName().toStdString();
    }
}

// Every accessible object under `node`, as a screen reader walks the tree from the window down:
// "role|name|value" for each.
void walkAccessible(QAccessibleInterface *node, int depth, QStringList &found)
{
    // A null or invalid interface ends its branch, so the loop below can pass on whatever child()
    // returns without a check of its own. The depth limit ends the walk if a tree leads back into
    // itself.
    if (!node || !node->isValid() || depth > 32) {
        return;
    }
    // The three parts are joined with bars in the same form as node() builds them. Change both
    // together, or no expected control will match.
    found << QString::number(node->role()) + u'|' + node->text(QAccessible::Name) + u'|'
            + node->text(QAccessible::Value);
    for (int i = 0; i < node->childCount(); ++i) {
        walkAccessible(node->child(i), depth + 1, found);
    }
}

QStringList accessibleTree(QObject *window)
{
    QStringList found;
    walkAccessible(QAccessible::queryAccessibleInterface(window), 0, found);
    return found;
}

QString node(QAccessible::Role role, const QString &name, const QString &value = {})
{
    // With no value given the string still ends in a bar: a button named "Дата:" becomes
    // "43|Дата:|", 43 being the number of the Button role. Whole strings are compared, so such an
    // entry matches a control with an empty value and no other.
    return QString::number(role) + u'|' + name + u'|' + value;
}

TEST_F(EditorLayout, AScreenReaderReachesTheMenusTheFindBoxAndTheDatePicker)
{
    const QStringList tree = accessibleTree(window.get());
    // The find button and the find box share one name, as do the date button and the picker, so
    // the role is what tells them apart. The picker must also report its date as its value, in the
    // long format.
    const QString wanted[] = {
        node(QAccessible::MenuItem, u"Файл"_s),
        node(QAccessible::MenuItem, u"Редактировать"_s),
        node(QAccessible::MenuItem, u"Дополнительно"_s),
        node(QAccessible::Button, u"Найти:"_s),
        node(QAccessible::EditableText, u"Найти:"_s),
        node(QAccessible::Button, u"Дата:"_s),
        node(QAccessible::SpinBox, u"Дата:"_s, u"19 декабря 2024 г."_s),
    };
    // Each control is looked up on its own, so the tree may hold other objects and its order does
    // not matter here.
    for (const QString &control : wanted) {
        EXPECT_TRUE(tree.contains(control)) << control.toStdString();
    }
}

TEST_F(EditorLayout, TheFindBoxAndTheDatePickerStandInTheMenuBarsRow)
{
    const auto *bar = window->findChild<QMenuBar *>(u"menuStrip1"_s);
    EXPECT_EQ(window->findChild<QPushButton *>(u"button1"_s)->text(), u"Найти:"_s);
    EXPECT_EQ(window->findChild<QPushButton *>(u"button3"_s)->text(), u"Дата:"_s);
    const auto *picker = window->findChild<toolkit::DateTimePicker *>(u"dateTimePicker1"_s);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->text(), u"19 декабря 2024 г."_s) << "today, in the long format";
    // The bar and each control are mapped into the window's coordinates before they are compared,
    // so the check holds whichever widget is the parent of each.
    const QRect row(bar->mapTo(window.get(), QPoint(0, 0)), bar->size());
    int left = 0;
    for (const char *name : {"button1", "textBox1", "button3", "dateTimePicker1"}) {
        const QWidget *control = window->findChild<QWidget *>(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_TRUE(control->isVisible()) << name;
        const QRect place(control->mapTo(window.get(), QPoint(0, 0)), control->size());
        EXPECT_TRUE(row.contains(place)) << name;
        // QRect::right() is the last pixel inside the rectangle, not the one after it. A control
        // at x 10 that is 50 wide has right 59, so the next one passes with a left edge of 59 or
        // more.
        EXPECT_GE(place.left(), left) << name << ": left to right, none over another";
        left = place.right();
        // In front of the bar: a click on it reaches the control, not the bar.
        EXPECT_EQ(window->childAt(window->mapFromGlobal(control->mapToGlobal(QPoint(3, 3)))),
                  control->childAt(3, 3) ? control->childAt(3, 3) : control)
            << name;
    }
    // Click focus keeps the find box out of the Tab order while a mouse click can still put the
    // cursor in it.
    EXPECT_EQ(window->findChild<QLineEdit *>(u"textBox1"_s)->focusPolicy(), Qt::ClickFocus);
}

// The date picker shows the whole date, "г." included, for every month, at the fonts the window
// really uses, and stays within the window beside the date button.
void expectWholeDates(const MyForm1 &window)
{
    auto *picker = window.findChild<toolkit::DateTimePicker *>(u"dateTimePicker1"_s);
    // The picker's inner line edit is measured, since that is the widget that draws the date and
    // would cut it off.
    const QLineEdit &field = *picker->findChild<QLineEdit *>();
    for (int month = 1; month <= 12; ++month) {
        // Day 28 exists in every month and has two digits, so from one step to the next only the
        // month's name changes the width.
        picker->setDate(QDate(2026, month, 28));
        EXPECT_LE(testing_support::textWidth(field), testing_support::widthForText(field))
            << field.text().toStdString() << " in "
            << QFontInfo(field.font()).family().toStdString();
    }
    const QWidget *button = window.findChild<QPushButton *>(u"button3"_s);
    EXPECT_LE(button->geometry().right(), picker->geometry().left());
    EXPECT_LE(picker->geometry().right(), window.width());
}

TEST_F(EditorLayout, TheDatePickerShowsTheWholeDate)
{
    expectWholeDates(*window);
}

// Where the stand-in for the picker's family is missing, fontconfig gives a wider one.
TEST_F(EditorLayout, TheDatePickerShowsTheWholeDateInAWiderFont)
{
    const QString family = u"Tahoma"_s;
    // The substitution table is shared by the whole process, so the old list is kept here to be
    // put back for the tests that follow.
    const QStringList standIns = QFont::substitutes(family);
    QFont::removeSubstitutions(family);
    QFont::insertSubstitution(family, u"DejaVu Sans"_s);
    MyForm1 wide(ts.services);
    wide.show();
    // The table is restored before the first assertion that can leave the test early, so a failure
    // below cannot pass the wide font on to other tests.
    QFont::removeSubstitutions(family);
    QFont::insertSubstitutions(family, standIns);
    // This proves that the substitution took effect. Without it the width check could pass on the
    // usual font and show nothing about the wider one.
    ASSERT_EQ(
        QFontInfo(wide.findChild<toolkit::DateTimePicker *>(u"dateTimePicker1"_s)->font()).family(),
        u"DejaVu Sans"_s);
    expectWholeDates(wide);
}

TEST_F(EditorLayout, TheTextAreaFollowsTheWindowsWidth)
{
    // The fixture has already shown the window, so this is the width after layout; 200 pixels
    // added to the window must all go to the text area.
    const int before = area().width();
    window->resize(window->width() + 200, window->height());
    EXPECT_EQ(area().width(), before + 200);
    EXPECT_EQ(area().font().family(), u"Verdana"_s);
    EXPECT_DOUBLE_EQ(area().font().pointSizeF(), 12);
}

TEST_F(EditorLayout, AClickInTheSelectionMarginSelectsTheLineBesideIt)
{
    setText(u"первая строка\n"
            u"вторая строка"_s);
    // cursorRect() answers in the viewport's coordinates, while the click is sent to the text area
    // itself, so the viewport's offset is added to y. Half of the viewport's left offset falls in
    // the margin: with an offset of 10 the click lands at x 5.
    const QRect second = area().cursorRect(QTextCursor(document().findBlockByNumber(1)));
    const QPoint inMargin(area().viewport()->x() / 2, area().viewport()->y() + second.center().y());
    // With an offset of 0 or 1 the halved x would be 0 and there would be no real margin to click
    // in.
    ASSERT_GT(area().viewport()->x(), 1);
    QTest::mouseClick(&area(), Qt::LeftButton, {}, inMargin);
    EXPECT_EQ(area().textCursor().selectedText(), u"вторая строка"_s);
}

TEST_F(EditorLayout, ARightClickInTheTextOrTheWindowOpensTheContextMenu)
{
    QMenu &contextMenu = menu(u"contextMenuStrip1"_s);
    // The cast gives both list elements the type QWidget *, which the braced list needs in order
    // to have one element type.
    for (QWidget *target : {area().viewport(), static_cast<QWidget *>(window.get())}) {
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(30, 30),
                                target->mapToGlobal(QPoint(30, 30)));
        // sendEvent() delivers the event before it returns, so the menu's state can be read on the
        // next line without waiting.
        QApplication::sendEvent(target, &click);
        EXPECT_TRUE(contextMenu.isVisible());
        // Hidden again so that the second target has to open the menu itself and cannot pass on
        // what the first one left open.
        contextMenu.hide();
    }
}

// The menus as a person uses them: the menu bar's title clicked, then the entries clicked or
// reached with the arrow keys and Enter, every event going where the real one would.
class EditorMenus : public EditorLayout
{
protected:
    void SetUp() override
    {
        // The window has to be active for keys and popups to behave as they do for a user. The
        // check stands in SetUp because a fatal assertion needs a void function, and when it fails
        // GoogleTest skips the test body.
        ASSERT_TRUE(testing_support::showActive(window.get()));
        setText(u"весь текст"_s);
    }

    // Clicks the menu bar's "Редактировать" and returns the menu it opened.
    QMenu &openEdit()
    {
        auto *bar = window->findChild<QMenuBar *>(u"menuStrip1"_s);
        QMenu &edit = menu(u"редактироватьToolStripMenuItem"_s);
        // The bar is asked where the title lies, so the click follows the font and the layout and
        // holds no fixed coordinates.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(edit.menuAction()).center());
        EXPECT_TRUE(edit.isVisible());
        return edit;
    }

    static void clickEntry(QMenu &menu, const QString &name)
    {
        QAction *entry = menu.findChild<QAction *>(name);
        // An entry need not be a child of the menu that shows it, so the menu's parent is searched
        // next.
        if (!entry) {
            entry = menu.parentWidget()->findChild<QAction *>(name);
        }
        ASSERT_NE(entry, nullptr) << name.toStdString();
        const QPoint at = menu.actionGeometry(entry).center();
        // The pointer moves onto the entry first, so that it is the highlighted one when the
        // button goes down.
        QTest::mouseMove(&menu, at);
        QTest::mouseClick(&menu, Qt::LeftButton, {}, at);
    }

    // A key pressed while a menu is open goes to the open popup.
    static void press(Qt::Key key)
    {
        // The active popup is the one opened last, so once a submenu is open keys go to it and not
        // to its parent. With no popup open this fails instead of sending the key to the window.
        QWidget *popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        QTest::keyClick(popup, key);
    }

    // Moves the keyboard's highlight down the open menu to the entry with the caption.
    static void pressDownTo(const QString &caption)
    {
        // Twenty steps are more than the longest menu used here needs, as "Редактировать" has 13
        // entries with its separators. The limit turns a wrong caption into a failure instead of
        // an endless loop.
        for (int i = 0; i < 20; ++i) {
            auto *open = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            ASSERT_NE(open, nullptr);
            // The highlight is checked before a key is pressed, so an entry already highlighted
            // when a submenu opens is accepted without stepping past it.
            if (open->activeAction() && open->activeAction()->text() == caption) {
                return;
            }
            press(Qt::Key_Down);
        }
        FAIL() << "no entry " << caption.toStdString();
    }

    // The text set in SetUp is a single paragraph, so the first block speaks for the whole
    // document.
    Qt::Alignment alignment() const { return document().firstBlock().blockFormat().alignment(); }
    // Both colours are read from the first character, so a test that selects part of the text must
    // include position 0.
    QColor background() const { return formatAt(0).background().color(); }
    QColor foreground() const { return formatAt(0).foreground().color(); }
};

TEST_F(EditorMenus, AClickOnATitleWithoutACommandOpensItsSubmenu)
{
    QMenu &edit = openEdit();
    clickEntry(edit, u"положениеАбзацаToolStripMenuItem"_s);
    QMenu &paragraph = menu(u"положениеАбзацаToolStripMenuItem"_s);
    // The parent menu stays open while its submenu shows; choosing an entry in the submenu then
    // closes both.
    EXPECT_TRUE(edit.isVisible());
    ASSERT_TRUE(paragraph.isVisible());
    clickEntry(paragraph, u"абзацПоЦентруToolStripMenuItem"_s);
    // The alignment flags can also carry vertical bits, so the horizontal part is masked out
    // before it is compared.
    EXPECT_EQ(alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_FALSE(edit.isVisible());
}

TEST_F(EditorMenus, AClickOnATitleWithACommandRunsIt)
{
    QMenu &edit = openEdit();
    clickEntry(edit, u"выделениеТекстаToolStripMenuItem"_s);
    // No colour was scripted, so the title's own command has to apply its fixed colour without
    // asking.
    EXPECT_EQ(background(), QColor(0x00, 0xff, 0xff));
    EXPECT_FALSE(edit.isVisible());

    // openEdit() returns the same menu object again, so the reference taken above still serves for
    // the check that it closed.
    clickEntry(openEdit(), u"цветШрифтаToolStripMenuItem"_s);
    EXPECT_EQ(foreground(), QColor(Qt::red));
    EXPECT_FALSE(edit.isVisible());
}

TEST_F(EditorMenus, TheSubmenusEntriesAreReachedByMouse)
{
    // The answer is queued before the menus are used, because the colour dialog runs inside the
    // click on the entry. TearDown then checks that the script was used up.
    ts.dialogs.chooseColor(Qt::magenta);
    QMenu &edit = openEdit();
    QMenu &highlights = menu(u"выделениеТекстаToolStripMenuItem"_s);
    // The title is hovered, not clicked, since a click would run its own command. The submenu
    // opens after a short delay, hence the wait.
    QTest::mouseMove(&edit, edit.actionGeometry(highlights.menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return highlights.isVisible(); }));
    clickEntry(highlights, u"другиеЦветаВыделенияToolStripMenuItem"_s);
    EXPECT_EQ(background(), QColor(Qt::magenta));
    EXPECT_FALSE(edit.isVisible());
}

TEST_F(EditorMenus, EveryCommandIsReachedByKeyboard)
{
    // Enter on a title with a command runs it.
    openEdit();
    pressDownTo(u"Цвет шрифта"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(foreground(), QColor(Qt::red));
    // No active popup means that the whole chain of menus has closed, not just the last one.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    openEdit();
    pressDownTo(u"Выделение текста цветом"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(background(), QColor(0x00, 0xff, 0xff));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    // Right opens the submenu of such a title.
    ts.dialogs.chooseColor(Qt::blue);
    openEdit();
    pressDownTo(u"Выделение текста цветом"_s);
    press(Qt::Key_Right);
    pressDownTo(u"Другие цвета выделения"_s);
    press(Qt::Key_Return);
    // The steps share one document, so the blue must replace the highlight that the step before
    // left on the same character.
    EXPECT_EQ(background(), QColor(Qt::blue));

    ts.dialogs.chooseColor(Qt::darkGreen);
    // Selects "весь", the first four characters, which include the one that foreground() reads.
    select(0, 4);
    openEdit();
    pressDownTo(u"Цвет шрифта"_s);
    press(Qt::Key_Right);
    pressDownTo(u"Другие цвета шрифта"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(foreground(), QColor(Qt::darkGreen));

    // Enter on a title without a command opens its submenu.
    openEdit();
    pressDownTo(u"Положение абзаца"_s);
    press(Qt::Key_Return);
    // Enter has made the submenu the active popup, so this search runs in it and not in the
    // "Редактировать" menu.
    pressDownTo(u"Абзац справа"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

} // namespace
} // namespace editor_tests
