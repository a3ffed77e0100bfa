// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The shared table commands built with the calculation window's settings, on a small stand-in
// window: what differs from the budget window (messages, the copy buffer and clipboard rules, the
// save dialog's settings, the long date, portrait pages, clearing the whole table) and the key
// preview's routing.

#include "tables/TableCommands.h"
#include "tables/KeyPreview.h"
#include "tables/TableFile.h"
#include "tests/support/Keys.h"
#include "tests/support/TestServices.h"
#include "toolkit/DateTimePicker.h"
#include "toolkit/Form.h"
#include "toolkit/grid/Grid.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringEncoder>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using toolkit::CellValue;

namespace {

// Four pairs of label and pattern, split by '|'. The save dialog test compares this exact string
// with what each showing received.
const QString calcFilter = u"Текстовые файлы(*.txt)|*.txt|RTF файлы(*.rtf)|*.rtf|CSV(*.*)|*.csv|"
                           "Все файлы(*.*)|*.*"_s;

} // namespace

// The settings carry pointers to members of this fixture, so the table commands and the tests
// share state: a test changes a field or a widget, runs a command and reads the result from the
// same place. Keys take a longer way: key preview, routeKey(), one of the four actions, and from
// its slot back into the table.
class CalcLikeTable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The widgets are children of client and client is a child of window, so window deletes
        // them; the fixture's raw pointers own nothing.
        auto *client = new QWidget(&window);
        window.setCentralWidget(client);
        auto *layout = new QVBoxLayout(client);
        grid = new toolkit::Grid(client);
        findField = new QPlainTextEdit(client);
        display = new QPlainTextEdit(client);
        firstOperand = new QPlainTextEdit(client);
        picker = new toolkit::DateTimePicker(t.clock, toolkit::DateFormat::Long, client);
        button = new QPushButton(u"button"_s, client);
        for (QWidget *widget : std::initializer_list<QWidget *>{grid, findField, display,
                                                                firstOperand, picker, button}) {
            layout->addWidget(widget);
        }
        // Connected before the commands below. Qt calls slots in the order of connection, so an
        // action is recorded before its command runs.
        for (QAction *item : {&copyRow, &copyCell, &pasteRow, &pasteCell}) {
            QObject::connect(item, &QAction::triggered,
                             [this, item] { triggered.push_back(item); });
        }
        // These slots read table when the action fires, which is why they can be connected before
        // the table is made.
        QObject::connect(&copyRow, &QAction::triggered, [this] { table->copyRow(); });
        QObject::connect(&copyCell, &QAction::triggered, [this] { table->copyCell(); });
        QObject::connect(&pasteRow, &QAction::triggered, [this] { table->pasteRow(); });
        QObject::connect(&pasteCell, &QAction::triggered, [this] {
            table->pasteCell(tables::CellPaste::FromCopyBufferClearingClipboard);
        });

        tables::TableSettings settings;
        settings.grid = grid;
        settings.findField = findField;
        settings.datePicker = picker;
        // Pasting a cell reads this widget and not the clipboard, so text a test puts into the
        // display is what lands in the grid.
        settings.copyBuffer = display;
        settings.cellCopyTarget = firstOperand;
        // The table keeps its cut flag and its print position outside itself, here in the fixture,
        // where the tests can check them after a command.
        settings.cutted = &cutted;
        settings.currentPrintRow = &currentPrintRow;
        settings.printDocument = &printDocument;
        settings.printDialog = &printDialog;
        settings.saveFileDialog = &saveDialog;
        settings.fontDialog = &fontDialog;
        settings.keyRoutes = {&copyRow, &copyCell, &pasteRow, &pasteCell};
        settings.deleteSelectMessage = u"Выберите строки для удаления"_s;
        settings.deleteRefusedMessage = u"Не могу удалить строку с этим номером"_s;
        settings.returnQuestion = u"Сохранить изменения в файле в \"Таблице для расчётов\"?"_s;
        settings.closingQuestion = settings.returnQuestion;
        settings.addRowNeedsColumns = true;
        settings.saveDialogPreset = tables::SaveDialogPreset{calcFilter, 2, true};
        // Called while a document prints, through the print command or printToPdf(); table is
        // looked up only then, so it may still be null here.
        printDocument.printPage = [this](toolkit::PageSurface &page) {
            return table->printPage(page);
        };
        table = std::make_unique<tables::TableCommands>(settings, t.services);
        keyPreview = new tables::KeyPreview(&window, [this](QKeyEvent &e) { table->routeKey(e); });
        table->loadStartState(18);
        // A widget has the application's keyboard focus only in an active window. Without these
        // two calls the key tests could not rely on setFocus(), and the routing goes by the focus
        // widget.
        window.show();
        QApplication::setActiveWindow(&window);
    }

    // Runs after each test, so a script step left unused, or a dialog error recorded by the
    // script, fails tests that never look at the dialogs themselves.
    void TearDown() override { testing_support::expectScriptDone(t.dialogs); }

    testing_support::TestServices t;
    toolkit::Form window;
    toolkit::Grid *grid = nullptr;
    QPlainTextEdit *findField = nullptr;
    QPlainTextEdit *display = nullptr;
    QPlainTextEdit *firstOperand = nullptr;
    toolkit::DateTimePicker *picker = nullptr;
    QPushButton *button = nullptr;
    QAction copyRow, copyCell, pasteRow, pasteCell;
    std::vector<QAction *> triggered;
    bool cutted = false;
    int currentPrintRow = 0;
    toolkit::PrintDocument printDocument;
    toolkit::PrintDialogOptions printDialog;
    toolkit::FileRequest saveDialog;
    toolkit::FontRequest fontDialog;
    // Declared after t and window, and so destroyed before them: the table goes while the services
    // and widgets it was given still exist.
    std::unique_ptr<tables::TableCommands> table;
    tables::KeyPreview *keyPreview = nullptr;
    QTemporaryDir dir;
};

TEST_F(CalcLikeTable, StartsWithEighteenEmptyColumnsAndPortraitPages)
{
    EXPECT_EQ(grid->columnCount(), 18);
    EXPECT_EQ(grid->column(0).header, QString());
    // The one row is the row for new entries, which is there without any data. The row counts in
    // the tests below include it.
    EXPECT_EQ(grid->rowCount(), 1);
    EXPECT_FALSE(printDocument.landscape);
}

TEST_F(CalcLikeTable, MessagesOfTheCalculationWindow)
{
    grid->appendRow({u"a"_s});
    // The appended row is row 0, so row 1 is the row for new entries, and deleteRow() refuses it.
    grid->setCurrentCell(toolkit::CellRef{1, 0});
    table->deleteRow();
    // Both the current cell and the selection are cleared, so that deleteRow() has no row to work
    // on and asks for one.
    grid->setCurrentCell(std::nullopt);
    grid->clearSelection();
    table->deleteRow();
    // Column 0 each time: the remaining columns move down by one after a removal.
    while (grid->columnCount() > 0) {
        grid->removeColumn(0);
    }
    // addRowNeedsColumns makes this a message instead of a new row. addColumn() below has to work
    // from the same state without columns.
    table->addRow();
    EXPECT_EQ(t.dialogs.plainMessages(),
              (QStringList{u"Не могу удалить строку с этим номером"_s,
                           u"Выберите строки для удаления"_s, u"Сначала добавьте столбцы!"_s}));
    table->addColumn();
    EXPECT_EQ(grid->columnCount(), 1);
    EXPECT_EQ(grid->column(0).name, QString());
}

TEST_F(CalcLikeTable, ClearWholeTableLeavesOnlyTheRowForNewEntries)
{
    grid->appendRow({u"a"_s});
    grid->appendRow({u"b"_s});
    table->clearWholeTable();
    // Two appended rows and the row for new entries make three; the last one has to survive.
    EXPECT_EQ(grid->rowCount(), 1);
}

TEST_F(CalcLikeTable, CellCopyLeavesTheRenderingAndTheMainMenuPasteEmptiesTheClipboard)
{
    grid->appendRow({u"7"_s, u"8"_s});
    grid->setCurrentCell(toolkit::CellRef{0, 1});
    // One copy goes to three places: the copy buffer, the cell copy target and the clipboard.
    table->copyCell();
    EXPECT_EQ(display->toPlainText(), u"8"_s);
    EXPECT_EQ(firstOperand->toPlainText(), u"8"_s);
    EXPECT_EQ(t.clipboard.text(), u"8"_s);

    display->setPlainText(u"Результат: 15"_s); // the calculator writes its display
    grid->setCurrentCell(toolkit::CellRef{0, 0});
    table->pasteCell(); // the context menu's paste keeps the clipboard
    EXPECT_EQ(t.clipboard.text(), u"8"_s);
    table->pasteCell(tables::CellPaste::FromCopyBufferClearingClipboard);
    EXPECT_TRUE(t.clipboard.isEmpty());
    // The clipboard held "8" until this paste, yet the cell has the display's text: the clipboard
    // is emptied but not read.
    EXPECT_EQ(grid->value({0, 0}), CellValue(u"Результат: 15"_s));
}

TEST_F(CalcLikeTable, TheSaveDialogIsSetBeforeEveryShowing)
{
    // Two steps for the two saves below. The second is cancelled, so the file read at the end
    // comes from the first.
    t.dialogs.chooseFile(dir.filePath(u"t.rtf"_s)).cancelFile();
    table->save();
    // Spoils the request that both showings share. The second save passes only if the preset is
    // put back before the dialog appears.
    saveDialog.filterIndex = 4; // the user picked another type last time
    saveDialog.filter.clear();
    table->save();
    // The loop alone would pass on an empty transcript; the check for unused steps in TearDown()
    // makes sure both dialogs were shown.
    for (const toolkit::ShownDialog &shown : t.dialogs.transcript()) {
        EXPECT_EQ(shown.file.filter, calcFilter);
        EXPECT_EQ(shown.file.filterIndex, 2);
        EXPECT_TRUE(shown.file.restoreDirectory);
    }
    QFile saved(dir.filePath(u"t.rtf"_s));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The table has just its row for new entries, and that row is written too: a tab after each of
    // the 18 empty cells, then the line end.
    EXPECT_EQ(saved.readAll(), QByteArray(18, '\t') + "\r\n");
}

TEST_F(CalcLikeTable, DateStampUsesTheLongDate)
{
    grid->appendRow({u"a"_s});
    grid->setCurrentCell(toolkit::CellRef{0, 2});
    table->stampDate();
    // The day comes from the fixed clock in t, not from the system, so the text is the same on any
    // date.
    EXPECT_EQ(grid->value({0, 2}), CellValue(u"19 декабря 2024 г."_s));
}

TEST_F(CalcLikeTable, FindReadsAMultiLineFindField)
{
    grid->appendRow({u"альфа"_s});
    grid->appendRow({u"бета"_s});
    // A part from the middle of a word: it occurs in row 1 and not in row 0, so a match on the
    // whole cell or its beginning would find nothing.
    findField->setPlainText(u"ета"_s);
    table->findRows();
    EXPECT_EQ(grid->selectedRows(), std::vector<int>{1});
}

TEST_F(CalcLikeTable, PrintingPortraitPagesAndItsFailures)
{
    for (int row = 0; row < 40; ++row) {
        grid->appendRow({u"%1"_s.arg(row)});
    }
    // Columns go from the end, which keeps column 0 with the row numbers.
    while (grid->columnCount() > 3) {
        grid->removeColumn(grid->columnCount() - 1);
    }
    table->print();
    EXPECT_EQ(t.printing.pages.size(), 2u); // 41 rows: 40 and 1
    EXPECT_EQ(currentPrintRow, 0);

    t.printing.nextAnswer = toolkit::PrintResult::Cancelled;
    table->print();
    t.printing.nextAnswer = toolkit::PrintResult::Failed;
    table->print();
    // Each of the three attempts showed the print dialog, but only the first got as far as a run.
    // The cancelled one is silent; the failed one gives the message checked below.
    EXPECT_EQ(t.printing.printDialogs, 3);
    EXPECT_EQ(t.printing.runs, 1);
    EXPECT_EQ(currentPrintRow, 0);
    EXPECT_EQ(t.dialogs.plainMessages(),
              QStringList{u"Не удалось напечатать таблицу: принтер не найден или не отвечает."_s});
}

TEST_F(CalcLikeTable, ASecondPrintStartsAgainAtTheFirstRow)
{
    for (int row = 0; row < 30; ++row) {
        grid->appendRow({u"%1"_s.arg(row)});
    }
    grid->setColumnCount(2);
    table->print();
    // Reads the recorded pages afresh at each call, so it serves for both prints. The text
    // compared is that of cell (0, 0); a print position left over from the first run would put
    // another row there.
    const auto firstText = [&] {
        return t.printing.pages.at(0).ops.at(1).text;
    };
    EXPECT_EQ(firstText(), u"0"_s);
    table->print();
    EXPECT_EQ(firstText(), u"0"_s);
}

TEST_F(CalcLikeTable, TextPreviewShowsEveryRowWithTabsAndLineFeeds)
{
    grid->setColumnCount(3);
    grid->appendRow({u"a"_s, std::monostate(), 1.5});
    // The hidden row still has to appear in the preview.
    grid->setRowsVisible({0}, false);
    table->textPreview();
    // Each cell is followed by a tab, the empty one too, and each row by a line feed. 1.5 takes
    // the decimal comma of the Russian culture set in the tests' main; the three tabs at the end
    // are the row for new entries.
    EXPECT_EQ(t.dialogs.plainMessages(), QStringList{u"a\t\t1,5\t\n\t\t\t\n"_s});
}

TEST_F(CalcLikeTable, KeysReachTheRoutingOnceWhateverHasTheFocus)
{
    grid->appendRow({u"a"_s, u"b"_s});
    grid->setCurrentCell(toolkit::CellRef{0, 0});
    // A push button ignores Ctrl+V, so the press travels on to its parents: still one paste.
    button->setFocus();
    ASSERT_EQ(window.focusWidget(), button);
    testing_support::pressKey(button, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(triggered, std::vector<QAction *>{&pasteCell});

    // Only the focus widget's press counts: one sent past it is not the keyboard's.
    triggered.clear();
    // The focus is still on the button, so this press goes to a widget without it.
    testing_support::pressKey(grid->view(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(triggered.empty());

    grid->view()->setFocus();
    grid->setRowSelected(0, true);
    testing_support::pressKey(grid->view(), Qt::Key_X, Qt::ControlModifier);
    // With a row selected, Ctrl+X goes to the row's action and not the cell's. The copy is taken
    // before the cells are emptied: the buffer has 18 tabs, one for each column, and cell (0, 1)
    // reads as an empty string.
    EXPECT_EQ(triggered, std::vector<QAction *>{&copyRow});
    EXPECT_FALSE(cutted);
    EXPECT_EQ(grid->value({0, 1}), CellValue(QString()));
    EXPECT_EQ(display->toPlainText().count(u'\t'), 18);

    // The same places on a Russian layout: Ctrl+С.
    triggered.clear();
    // Qt gives a Cyrillic letter its Unicode value as key code, so this press is 0x0421 and not
    // Qt::Key_C; the routing has to know both. Row 0 is still selected, hence the row's action
    // again.
    QKeyEvent russian(QEvent::KeyPress, 0x0421, Qt::ControlModifier, u"с"_s);
    QApplication::sendEvent(grid->view(), &russian);
    EXPECT_EQ(triggered, std::vector<QAction *>{&copyRow});
}

TEST_F(CalcLikeTable, PrintsIntoARealPdf)
{
    grid->setColumnCount(3);
    for (int row = 0; row < 40; ++row) {
        grid->appendRow({u"строка %1"_s.arg(row), 1.5 * row});
    }
    const QString pdf = dir.filePath(u"table.pdf"_s);
    // Goes straight to the document's printPage callback, with no print dialog and no printing
    // service in between.
    ASSERT_TRUE(toolkit::printToPdf(printDocument, pdf));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The page tree of a PDF states its number of pages as /Count.
    EXPECT_TRUE(bytes.contains("/Count 2")); // 41 rows on portrait A4: 40 and 1
    EXPECT_EQ(currentPrintRow, 0);
}

namespace {

// The bytes this process has read from files so far, as the system counts them.
qint64 bytesReadSoFar()
{
    // rchar grows over the life of the process and also counts reads served from the page cache,
    // so only the difference between two calls means something. -1 stands for no answer.
    QFile io(u"/proc/self/io"_s);
    if (!io.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:")) {
            // Skips the six characters of "rchar:"; the blank after it goes with trimmed().
            return line.mid(6).trimmed().toLongLong();
        }
    }
    return -1;
}

// `count` rows of seven cells in the program's own form, in UTF-8 or in another encoding.
void writeRows(QFile &file, qsizetype count, const QByteArray &(*encoded)(const QByteArray &))
{
    // Copied into a value of its own: asItIs() returns a reference to the temporary passed in
    // here, which is gone after this statement.
    const QByteArray block = encoded("1\t2\t3\t4\t5\t6\t7\t\r\n"_ba.repeated(100'000));
    const qsizetype perRow = block.size() / 100'000;
    for (qsizetype written = 0; written < count; written += 100'000) {
        // The last block may be shorter: 2000001 rows are twenty blocks of 100000 and one row.
        const qsizetype rows = std::min<qsizetype>(100'000, count - written);
        ASSERT_EQ(file.write(block.constData(), rows * perRow), rows * perRow);
    }
}

const QByteArray &asItIs(const QByteArray &utf8)
{
    return utf8;
}

const QByteArray &asUtf16(const QByteArray &utf8)
{
    // Static because the signature returns a reference. The next call overwrites it, so a caller
    // copies or writes the bytes at once. The encoder adds no byte order mark by default; the test
    // writes that itself.
    static QByteArray encoded;
    encoded = QStringEncoder(QStringConverter::Utf16LE).encode(QString::fromUtf8(utf8));
    return encoded;
}

} // namespace

// A file over the row limit is refused as soon as the limit is passed: what follows is never
// read (here a line too wide for a table, which would be refused for a reason of its own, and a
// gap up to the largest file a table opens, which the system would count as read), and the
// table stays as it was. A full table the program saved, with its row for new entries after the
// last row, opens.
TEST_F(CalcLikeTable, AFileOverTheRowLimitIsRefusedAsSoonAsTheLimitIsPassed)
{
    grid->appendRow({u"было"_s});
    const QString over = dir.filePath(u"больше.txt"_s);
    const QString full = dir.filePath(u"полная.txt"_s);
    // UTF-16 is decoded whole once read, but its rows are counted on the way too.
    const struct
    {
        const char *name;
        const QByteArray &(*encoded)(const QByteArray &);
        QByteArray mark;
        // Seven digits, seven tabs and the two characters of the line end: 16 bytes in UTF-8,
        // twice that in UTF-16.
        qint64 perRow;
    } encodings[] = {{"UTF-8", asItIs, {}, 16}, {"UTF-16", asUtf16, "\xFF\xFE"_ba, 32}};
    for (const auto &encoding : encodings) {
        {
            QFile file(over);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(encoding.mark);
            writeRows(file, tables::maximumRows + 1, encoding.encoded);
            file.write(encoding.encoded(QByteArray(tables::maximumColumns + 1, '\t') + "x\r\n"));
            ASSERT_TRUE(file.resize(tables::maximumFileSize)); // a gap: no disk is used
        }
        // Taken after the file is written and right before it is opened, so the difference covers
        // little besides the table's own reading.
        const qint64 before = bytesReadSoFar();
        ASSERT_GE(before, 0);
        t.dialogs.chooseFile(over);
        table->open();
        const qint64 read = bytesReadSoFar() - before;
        // value(0) gives an empty string when there was no message, so the comparison fails
        // instead of reading past the end.
        EXPECT_EQ(t.dialogs.plainMessages().value(0),
                  u"Не удалось открыть файл «%1»: в нём больше 2000000 строк."_s.arg(
                      QDir::toNativeSeparators(over)))
            << encoding.name;
        // Otherwise the next encoding would be checked against this message, and the full table at
        // the end would not find the list empty.
        t.dialogs.clearTranscript();
        // The rows up to the limit and a piece, not the gigabyte after them.
        EXPECT_GT(read, qint64(tables::maximumRows) * encoding.perRow) << encoding.name;
        // For a limit of 2000000 rows in UTF-8 the reading must lie between 32000000 bytes and 16
        // MiB more, 48777216. The lower bound shows that the rows really were read up to the
        // limit.
        EXPECT_LT(read, qint64(tables::maximumRows) * encoding.perRow + (qint64(16) << 20))
            << encoding.name;
        // The row appended at the start and the row for new entries: the refused file left no rows
        // behind.
        ASSERT_EQ(grid->rowCount(), 2);
        EXPECT_EQ(grid->text({0, 0}), u"было"_s);
        QFile::remove(over);
    }

    {
        QFile file(full);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        writeRows(file, tables::maximumRows, asItIs);
        // The empty row for new entries, as a saved table has it. It comes on top of the limit and
        // must not count against it.
        file.write("\t\t\t\t\t\t\t\r\n");
    }
    t.dialogs.chooseFile(full);
    table->open();
    EXPECT_TRUE(t.dialogs.plainMessages().isEmpty());
    // The file's rows are at 1 to maximumRows, as the two texts below show; row 0 above them and
    // the row for new entries below make two more.
    ASSERT_EQ(grid->rowCount(), tables::maximumRows + 2);
    EXPECT_EQ(grid->text({1, 0}), u"1"_s);
    EXPECT_EQ(grid->text({int(tables::maximumRows), 6}), u"7"_s);
}
