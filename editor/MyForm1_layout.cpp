// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The editor window's layout: every control, menu and connection, at design scale (a character
// cell of 10 × 24 pixels).

#include "editor/MyForm1.h"

#include "editor/DocumentCommands.h"
#include "editor/RichTextArea.h"
#include "resources/Resources.h"
#include "toolkit/DateTimePicker.h"
#include "toolkit/Fonts.h"
#include "toolkit/Guard.h"
#include "toolkit/MenuTable.h"
#include "toolkit/Services.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QShortcut>

using namespace Qt::StringLiterals;

namespace {

using toolkit::makeFont;

// Menu titles that open a submenu and are commands of their own as well: a click on one, or
// Enter or Space while it is highlighted, runs its command, while hovering over it or the Right
// key opens its submenu. Qt menus would only open the submenu. Other titles keep Qt's way.
class SubmenuTitleCommands : public QObject
{
public:
    // Each title passed in must be an entry of this menu with a submenu of its own, since
    // eventFilter uses title->menu() without a check. The menu is the parent and deletes this
    // object with itself, so the caller keeps no pointer. The list holds plain QAction pointers
    // and owns none of them.
    SubmenuTitleCommands(QMenu *menu, std::initializer_list<QAction *> titles)
        : QObject(menu)
        , m_titles(titles)
    {
        menu->installEventFilter(this);
    }

    // Sees the menu's events before QMenu does. title stays null unless the event is a mouse
    // release over an entry or one of the three keys with an entry highlighted; every other event
    // goes on untouched, so hovering, arrow keys and ordinary entries behave as in a plain menu.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *menu = qobject_cast<QMenu *>(watched);
        QAction *title = nullptr;
        if (menu && event->type() == QEvent::MouseButtonRelease) {
            // The event's position is relative to the menu, as actionAt expects. A release outside
            // the entries gives null and falls through to QMenu.
            title = menu->actionAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        } else if (menu && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Return and Enter are two keys to Qt: the main one and the one on the numeric keypad.
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                title = menu->activeAction();
            }
        }
        // A disabled title is left to QMenu, so its command cannot be run from here.
        if (title && m_titles.contains(title) && title->isEnabled()) {
            // The submenu goes first, then the menu, and only then does the command run: open
            // popups take the mouse and keyboard input, which a command that opens a dialog needs
            // for itself.
            title->menu()->hide();
            menu->close();
            title->trigger();
            // Returning true keeps the event from QMenu, which would otherwise act on the same
            // click or key once more.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QList<QAction *> m_titles;
};

// Shared by button1 and button3. The text colour is fixed along with the background, so that a
// dark system theme cannot put light text on the light blue.
QString buttonColours()
{
    return u"QPushButton { background-color: #87cefa; color: black; border: 1px solid #5a9ec8; }"
           u"QPushButton:pressed { background-color: #5cb6f0; }"_s;
}

} // namespace

// The order of the builders matters: each uses controls that earlier ones created, and the
// pointers are null until then. The bar must exist before its menus, the text area and the context
// menu before they are joined, and the buttons and the picker before the tab order names them.
void MyForm1::InitializeComponent()
{
    setObjectName(u"MyForm1"_s);
    setWindowTitle(u"Текстовый редактор"_s);
    setWindowIcon(resources::editorIcon());
    // Children that set no font of their own inherit this one; button3 is such a child.
    setFont(makeFont(u"Arial Narrow"_s, 11.89565, true));
    setDesignCell({10, 24});
    setContentsMargins(0, 0, 0, 0);

    buildMenuBar();
    buildTextArea();
    buildMainMenu();
    buildContextMenu();
    buildMenuBarRow();
    richTextBox1->setContextMenu(contextMenuStrip1);
    buildKeyboardPaths();
    buildDialogs();
    // Connected after everything is built and placed, so nothing done to the controls during the
    // build reaches the handlers.
    wire();
    // Comes last because resizeEvent uses menuStrip1, richTextBox1 and the central widget
    // unchecked. The width of 1332 is the same number that resizeEvent works out its right margin
    // from.
    resize(scaled(QSize(1332, 783)));
}

void MyForm1::buildMenuBar()
{
    menuStrip1 = new QMenuBar(this);
    menuStrip1->setObjectName(u"menuStrip1"_s);
    // resizeEvent subtracts this height to turn a position in the window into one in the central
    // widget.
    menuStrip1->setFixedHeight(sy(40));
    // A Qt menu bar draws every title in its own font: that of two of the three titles.
    menuStrip1->setFont(makeFont(u"Verdana"_s, 10.8, true));
    // The adjacent literals join into one string before arg runs. The first arg fills both places
    // of %1, the top and bottom padding, and the second fills %2, the left padding; the right
    // padding is 0.
    menuStrip1->setStyleSheet(u"QMenuBar { background-color: aqua; padding: %1px 0px %1px %2px; }"
                              u"QMenuBar::item { color: black; background: transparent; "
                              u"padding: 4px 8px; }"
                              u"QMenuBar::item:selected { background-color: #b0f0ff; }"_s.arg(sy(3))
                                  .arg(sx(12)));
    setMenuBar(menuStrip1);
}

void MyForm1::buildTextArea()
{
    // The client widget has no layout, so the text area gets its position and size from
    // resizeEvent alone.
    auto *client = new QWidget(this);
    client->setObjectName(u"client"_s);
    setCentralWidget(client);

    richTextBox1 = new editor::RichTextArea(m_services.clipboard, client);
    richTextBox1->setObjectName(u"richTextBox1"_s);
    richTextBox1->setFont(makeFont(u"Verdana"_s, 12));
    richTextBox1->setSelectionMargin(sx(8));
    richTextBox1->setAcceptDrops(true);
    // With this policy Qt reports a request for the context menu through the widget's
    // contextMenuEvent, not through a signal.
    richTextBox1->setContextMenuPolicy(Qt::DefaultContextMenu);
}

void MyForm1::buildKeyboardPaths()
{
    // Tab goes from the text to the find button, the date picker and the date button. The find box
    // is not in the chain because its focus policy takes clicks only.
    setTabOrder(richTextBox1, button1);
    setTabOrder(button1, dateTimePicker1);
    setTabOrder(dateTimePicker1, button3);
    // What a screen reader announces: the text area the window's title, the find box and the
    // date picker the caption of the button beside them.
    richTextBox1->setAccessibleName(windowTitle());
    // Tab leaves the text for the next control, as the tab order has it, so that the keyboard
    // reaches every control; Ctrl+Tab types a tab character instead.
    richTextBox1->setTabChangesFocus(true);
    auto *typeTab = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), richTextBox1);
    // The shortcut works only while the text area itself has the focus. With Qt's default, the
    // whole window, Ctrl+Tab in another control would put a tab into the text.
    typeTab->setContext(Qt::WidgetShortcut);
    // insertPlainText replaces the selection, if there is one, just as typing a character does.
    connect(typeTab, &QShortcut::activated, richTextBox1,
            [this] { richTextBox1->insertPlainText(u"\t"_s); });
    // The names are copies of the captions at this moment: code that changes a button's text later
    // must set the accessible name again.
    textBox1->setAccessibleName(button1->text());
    dateTimePicker1->setAccessibleName(button3->text());
}

void MyForm1::buildDialogs()
{
    fontDialog1.font = makeFont(u"Microsoft Sans Serif"_s, 10.01739);
    fontDialog1.showColor = false;
    openFileDialog1.fileName = u"openFileDialog1"_s;
    openFileDialog1.multiSelect = true;
    openFileDialog1.fileOk = [this](const QString &fileName) {
        // Starts as true, so the dialog closes unless the handler ran to its end and returned
        // false.
        bool close = true;
        toolkit::guarded(m_services.dialogs, [&] { close = openFileDialog1_FileOk(fileName); });
        return close;
    };
    printDocument1.documentName = u"document"_s;
    printDocument1.preview.clientSize = QSize(400, 300); // printPreviewDialog1
    printDocument1.preview.icon = resources::printPreviewIcon();
    // The lines are taken once, at the start of a job, so all its pages are cut from the same
    // text.
    printDocument1.beginPrint = [this] {
        takePrintLines();
    };
    // The result is passed straight on: true asks for another page, false ends the job.
    printDocument1.printPage = [this](toolkit::PageSurface &e) {
        return printDocument1_PrintPage(e);
    };
    // Needs the text area, so buildDialogs must run after buildTextArea. The header only declares
    // DocumentCommands; make_unique needs its full definition, included above.
    m_documents = std::make_unique<editor::DocumentCommands>(*richTextBox1, m_services,
                                                             openFileDialog1, saveFileDialog1);
}

void MyForm1::buildMainMenu()
{
    const QFont titleFont = makeFont(u"Verdana"_s, 10.8, true);
    // The addresses of the window's fields in the table are where the created actions and menus
    // are stored. Entries without a gap are written by position (text, name, field, handler);
    // those that skip a member name their members, which C++ requires in declaration order and
    // does not let mix with positions. An entry with both a handler and a submenu is a title that
    // is also a command, and needs the filter installed below.
    toolkit::addMenuEntries<MyForm1>(
        menuStrip1, this, m_services.dialogs,
        {
            {.text = u"Файл"_s,
             .name = u"файлToolStripMenuItem"_s,
             .font = makeFont(u"Segoe UI"_s, 13.14783, true),
             .menu = &файлToolStripMenuItem,
             .submenu =
                 {
                     {u"Возврат в основное меню"_s, u"возвратВОсновноеМенюToolStripMenuItem"_s,
                      &возвратВОсновноеМенюToolStripMenuItem,
                      &MyForm1::возвратВОсновноеМенюToolStripMenuItem_Click},
                     {u"Открыть"_s, u"окрытьToolStripMenuItem"_s, &окрытьToolStripMenuItem,
                      &MyForm1::окрытьToolStripMenuItem_Click},
                     // Ctrl+S saves, as the help message promises.
                     {.text = u"Сохранить"_s,
                      .name = u"сохранитьToolStripMenuItem"_s,
                      .item = &сохранитьToolStripMenuItem,
                      .handler = &MyForm1::сохранитьToolStripMenuItem_Click,
                      .key = QKeySequence::Save},
                     {u"Закрыть"_s, u"закрытьToolStripMenuItem1"_s, &закрытьToolStripMenuItem1,
                      &MyForm1::закрытьToolStripMenuItem1_Click},
                     {u"Печать"_s, u"печатьToolStripMenuItem"_s, &печатьToolStripMenuItem,
                      &MyForm1::печатьToolStripMenuItem_Click},
                 }},
            {.text = u"Редактировать"_s,
             .name = u"редактироватьToolStripMenuItem"_s,
             .font = titleFont,
             .menu = &редактироватьToolStripMenuItem,
             .submenu =
                 {
                     {u"Шрифт"_s, u"шрифтToolStripMenuItem"_s, &шрифтToolStripMenuItem,
                      &MyForm1::шрифтToolStripMenuItem_Click},
                     {.text = u"Выделение текста цветом"_s,
                      .name = u"выделениеТекстаToolStripMenuItem"_s,
                      .item = &выделениеТекстаToolStripMenuItem,
                      .handler = &MyForm1::выделениеТекстаToolStripMenuItem_Click,
                      .submenu = {{u"Другие цвета выделения"_s,
                                   u"другиеЦветаВыделенияToolStripMenuItem"_s,
                                   &другиеЦветаВыделенияToolStripMenuItem,
                                   &MyForm1::другиеЦветаВыделенияToolStripMenuItem_Click}}},
                     {.text = u"Цвет шрифта"_s,
                      .name = u"цветШрифтаToolStripMenuItem"_s,
                      .item = &цветШрифтаToolStripMenuItem,
                      .handler = &MyForm1::цветШрифтаToolStripMenuItem_Click,
                      .submenu = {{u"Другие цвета шрифта"_s,
                                   u"другиеЦветаШрифтаToolStripMenuItem"_s,
                                   &другиеЦветаШрифтаToolStripMenuItem,
                                   &MyForm1::другиеЦветаШрифтаToolStripMenuItem_Click}}},
                     {.name = u"toolStripSeparator1"_s,
                      .item = &toolStripSeparator1,
                      .separator = true},
                     {.text = u"Положение абзаца"_s,
                      .name = u"положениеАбзацаToolStripMenuItem"_s,
                      .menu = &положениеАбзацаToolStripMenuItem,
                      .submenu =
                          {
                              {u"Абзац слева"_s, u"абзацСлеваToolStripMenuItem"_s,
                               &абзацСлеваToolStripMenuItem,
                               &MyForm1::абзацСлеваToolStripMenuItem_Click},
                              {u"Абзац справа"_s, u"абзацСправаToolStripMenuItem"_s,
                               &абзацСправаToolStripMenuItem,
                               &MyForm1::абзацСправаToolStripMenuItem_Click},
                              {u"Абзац по центру"_s, u"абзацПоЦентруToolStripMenuItem"_s,
                               &абзацПоЦентруToolStripMenuItem,
                               &MyForm1::абзацПоЦентруToolStripMenuItem_Click},
                          }},
                     {u"Копировать"_s, u"копироватьToolStripMenuItem"_s,
                      &копироватьToolStripMenuItem, &MyForm1::копироватьToolStripMenuItem_Click},
                     {u"Вырезать"_s, u"вырезатьToolStripMenuItem"_s, &вырезатьToolStripMenuItem,
                      &MyForm1::вырезатьToolStripMenuItem_Click},
                     {u"Вставить"_s, u"вставитьToolStripMenuItem"_s, &вставитьToolStripMenuItem,
                      &MyForm1::вставитьToolStripMenuItem_Click},
                     {u"Отменить"_s, u"отменитьToolStripMenuItem"_s, &отменитьToolStripMenuItem,
                      &MyForm1::отменитьToolStripMenuItem_Click},
                     {.name = u"toolStripSeparator2"_s,
                      .item = &toolStripSeparator2,
                      .separator = true},
                     {u"Выделить всё"_s, u"выделитьВсёToolStripMenuItem"_s,
                      &выделитьВсёToolStripMenuItem, &MyForm1::выделитьВсёToolStripMenuItem_Click},
                     {{}, u"просмотрPDFФайловToolStripMenuItem"_s,
                      &просмотрPDFФайловToolStripMenuItem},
                     {u" "_s, u"toolStripMenuItem2"_s, &toolStripMenuItem2},
                 }},
            {.text = u"Дополнительно"_s,
             .name = u"ДополнительноToolStripMenuItem"_s,
             .font = titleFont,
             .menu = &ДополнительноToolStripMenuItem,
             .submenu =
                 {
                     {u"Краткое описание возможностей программы"_s, u"помощьToolStripMenuItem"_s,
                      &помощьToolStripMenuItem, &MyForm1::помощьToolStripMenuItem_Click},
                     {u"О программе"_s, u"оПрограммеToolStripMenuItem1"_s,
                      &оПрограммеToolStripMenuItem1, &MyForm1::оПрограммеToolStripMenuItem1_Click},
                 }},
        });
    // Must follow addMenuEntries: the two fields are copied into the list here and are null before
    // the menu is built. The menu owns the new object.
    new SubmenuTitleCommands(редактироватьToolStripMenuItem,
                             {выделениеТекстаToolStripMenuItem, цветШрифтаToolStripMenuItem});
}

void MyForm1::buildContextMenu()
{
    contextMenuStrip1 = new QMenu(this);
    contextMenuStrip1->setObjectName(u"contextMenuStrip1"_s);
    contextMenuStrip1->setFont(makeFont(u"Verdana"_s, 11.26957));
    // This is a copy, so the colours take effect only with the setPalette call below.
    QPalette colours = contextMenuStrip1->palette();
    colours.setColor(QPalette::Window, QColor(0xd7, 0xe4, 0xf2)); // GradientInactiveCaption
    colours.setColor(QPalette::Base, QColor(0xd7, 0xe4, 0xf2));
    for (const QPalette::ColorRole role :
         {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
        colours.setColor(role, Qt::black); // the pinned background's own text colour
    }
    contextMenuStrip1->setPalette(colours);

    // These are actions of their own, not the main menu's, each with its own handler. Enabling or
    // disabling one here leaves its counterpart in the main menu as it was.
    toolkit::addMenuEntries<MyForm1>(
        contextMenuStrip1, this, m_services.dialogs,
        {
            {u"Возврат в основное меню"_s, u"возвратВОсновноеМенюToolStripMenuItem1"_s,
             &возвратВОсновноеМенюToolStripMenuItem1,
             &MyForm1::возвратВОсновноеМенюToolStripMenuItem1_Click},
            {u"Шрифт"_s, u"шрифтToolStripMenuItem1"_s, &шрифтToolStripMenuItem1,
             &MyForm1::шрифтToolStripMenuItem1_Click},
            {u"Выделение текста"_s, u"выделениеТнкстаToolStripMenuItem"_s,
             &выделениеТнкстаToolStripMenuItem, &MyForm1::выделениеТнкстаToolStripMenuItem_Click},
            {u"Цвет шрифта"_s, u"цветШрифтаToolStripMenuItem1"_s, &цветШрифтаToolStripMenuItem1,
             &MyForm1::цветШрифтаToolStripMenuItem1_Click_1},
            {u"Копировать"_s, u"копироватьToolStripMenuItem1"_s, &копироватьToolStripMenuItem1,
             &MyForm1::копироватьToolStripMenuItem1_Click},
            {u"Вырезать"_s, u"выреToolStripMenuItem"_s, &выреToolStripMenuItem,
             &MyForm1::выреToolStripMenuItem_Click},
            {u"Вставить"_s, u"затьToolStripMenuItem"_s, &затьToolStripMenuItem,
             &MyForm1::затьToolStripMenuItem_Click},
            {u"Отменить"_s, u"отменитьToolStripMenuItem1"_s, &отменитьToolStripMenuItem1,
             &MyForm1::отменитьToolStripMenuItem1_Click},
        });
}

void MyForm1::buildMenuBarRow()
{
    // The find box, the date picker and their buttons stand in the menu bar's row, in front of
    // it, right of the menu titles. They belong to the window, not to the bar, which lays them
    // over (at 0, 0 of the window): a screen reader finds nothing but menu titles inside a
    // menu bar.
    button1 = new QPushButton(u"Найти:"_s, this);
    button1->setObjectName(u"button1"_s);
    button1->setFont(makeFont(u"Microsoft Sans Serif"_s, 10.8, true));
    button1->setStyleSheet(buttonColours());
    button1->setGeometry(scaled(591, 0, 86, 38));

    textBox1 = new QLineEdit(this);
    textBox1->setObjectName(u"textBox1"_s);
    textBox1->setFont(makeFont(u"Microsoft Sans Serif"_s, 11.26957));
    textBox1->setGeometry(scaled(684, 6, 247, 29));
    // Tab passes over the box; a click gives it the focus.
    textBox1->setFocusPolicy(Qt::ClickFocus);

    button3 = new QPushButton(u"Дата:"_s, this);
    button3->setObjectName(u"button3"_s);
    button3->setStyleSheet(buttonColours());
    button3->setGeometry(scaled(994, 5, 75, 33));

    dateTimePicker1
        = new toolkit::DateTimePicker(m_services.clock, toolkit::DateFormat::Long, this);
    dateTimePicker1->setObjectName(u"dateTimePicker1"_s);
    dateTimePicker1->setFont(makeFont(u"Tahoma"_s, 11.89565, true));
    dateTimePicker1->setCalendarPopup(true);
    // Qt gives a calendar widget only while the calendar popup is on, so setCalendarPopup has to
    // come first; before it this pointer would be null.
    dateTimePicker1->calendarWidget()->setFont(makeFont(u"Times New Roman"_s, 11.89565, true));
    // The whole date shows whatever font the machine gives for Tahoma: the picker grows to its
    // text leftwards from its right edge, and the date button keeps its distance from it.
    const QRect picker = scaled(1075, 6, 245, 31);
    // The size hint depends on the font and the date format, so both must be set by now.
    const int pickerWidth = qMax(picker.width(), dateTimePicker1->sizeHint().width());
    // QRect::right() is left + width - 1, hence the + 1. At a scale of 1 the right edge is 1075 +
    // 245 = 1320: a hint of 300 puts the picker at x = 1020, while one of 245 or less leaves it at
    // 1075.
    dateTimePicker1->setGeometry(picker.right() + 1 - pickerWidth, picker.y(), pickerWidth,
                                 picker.height());
    // The designed distance, taken from the picker's planned place and not from where it ended up:
    // 1075 - 1068 - 1 = 6 at a scale of 1.
    const int gap = picker.left() - button3->geometry().right() - 1;
    // The button moves left or stays, never right. With the picker at 1020 it goes to 1020 - 6 -
    // 75 = 939; with the picker at 1075 the sum gives 994, where it already stands.
    button3->move(qMin(button3->x(), dateTimePicker1->x() - gap - button3->width()), button3->y());

    // The casts give the list one element type, without which the loop would not compile. Raising
    // puts each control above its siblings, the menu bar among them, which would otherwise cover
    // it and take its clicks.
    for (QWidget *control :
         {static_cast<QWidget *>(button1), static_cast<QWidget *>(textBox1),
          static_cast<QWidget *>(button3), static_cast<QWidget *>(dateTimePicker1)}) {
        control->raise();
    }
}

// The menus wire their entries as they are built; here the buttons and the other events.
void MyForm1::wire()
{
    toolkit::onClick(button1, this, m_services.dialogs, &MyForm1::button1_Click);
    toolkit::onClick(button3, this, m_services.dialogs, &MyForm1::button3_Click);

    // The lambdas drop the signals' arguments, so handlers read the current state from the
    // controls. Passing this as the context ends each connection when the window is destroyed.
    connect(richTextBox1, &editor::RichTextArea::mouseReleased, this,
            [this] { richTextBox1_MouseUp(); });
    connect(richTextBox1, &QTextEdit::textChanged, this, [this] { richTextBox1_TextChanged(); });
    connect(textBox1, &QLineEdit::textChanged, this, [this] { textBox1_TextChanged(); });
    // dateChanged comes only when the date becomes a different one: picking the date already shown
    // runs nothing.
    connect(dateTimePicker1, &QDateEdit::dateChanged, this,
            [this] { dateTimePicker1_ValueChanged(); });
    // Emitted just before the menu appears, so what the handler changes in it shows at once.
    connect(contextMenuStrip1, &QMenu::aboutToShow, this, [this] { contextMenuStrip1_Opening(); });
}

void MyForm1::resizeEvent(QResizeEvent *event)
{
    Form::resizeEvent(event);
    // The text area follows the window's width, not its height; its lower part lies below the
    // client area at design size.
    const int right = sx(1332 - 24 - 1282);
    // The top is 78 in the window and the central widget starts below the bar, so 78 - 40 = 38 at
    // a scale of 1. The area then ends at 38 + 869 = 907, while the client area is 783 - 40 = 743
    // high. qMax keeps the width from going negative in a window narrower than both margins.
    richTextBox1->setGeometry(sx(24), sy(78) - menuStrip1->height(),
                              qMax(0, centralWidget()->width() - sx(24) - right), sy(869));
}
