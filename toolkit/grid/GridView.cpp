// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "toolkit/grid/GridView.h"

#include "toolkit/KeypadDecimal.h"
#include "toolkit/grid/Grid.h"
#include "toolkit/grid/GridModel.h"
#include "toolkit/grid/GridSizer.h"
#include "toolkit/grid/GridStyles.h"
#include "toolkit/grid/GridText.h"
#include "toolkit/grid/TextMetrics.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace toolkit {

using namespace textmetrics;

// Shows the grid as a Qt table view and turns keys and mouse gestures into edits, selections and
// scrolling. Cells and headers share one painting path: they get a style and a text, run
// paintingHook() on the arguments, then draw the text and the borders the hook left. Whole-row
// selection lives as flags in the model, apart from Qt's cell selection, so the key and mouse
// handlers have to clear it themselves. Editing passes edit(), the delegate and closeEditor(),
// with the delegate's openEditor shared with the key handler. Row heights come from the sizer, so
// setSizer() must run before the first paint or scroll.
void CellEditor::keyPressEvent(QKeyEvent *event)
{
    // Cleared first, so that a mark left by an earlier key is not taken for this one.
    passedOn = nullptr;
    QLineEdit::keyPressEvent(event);
    // A key the line edit ignores travels on to its parents as the same event object, so
    // GridView::keyPressEvent() can recognise it by its address.
    if (!event->isAccepted()) {
        passedOn = event;
    }
}

GridDelegate::GridDelegate(GridView &view)
    : QStyledItemDelegate(&view)
    , m_view(view)
{ }

void GridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                         const QModelIndex &index) const
{
    const int row = index.row();
    const int column = index.column();
    const EffectiveStyle style = m_view.styles.cellStyle(row, column);
    // A cell looks selected through either of two separate states: Qt's cell selection or the row
    // flag in the model.
    const bool selected
        = (option.state & QStyle::State_Selected) || m_view.gridModel.isRowSelected(row);
    CellPaintingArgs args{row, column};
    args.text = m_view.shownText(row, column, style, textRect(option.rect));
    // The hook runs before anything is drawn, so a text or border it changes in args is what gets
    // painted below.
    m_view.paintingHook(args);

    const QRect &cell = option.rect;
    painter->fillRect(cell, selected ? style.selectionBack : style.back);
    const QString &text = args.text;
    if (!text.isEmpty()) {
        painter->setFont(style.font);
        painter->setPen(selected ? style.selectionFore : style.fore);
        painter->drawText(textRect(cell), textFlags(style), text);
    }
    // The lines come after the background, which would cover them. The right line includes the
    // column's divider: in a cell whose last pixel is 99, a divider width of 0 fills pixel 99 and
    // one of 2 fills 97 to 99.
    if (args.right == BorderStyle::Single) {
        const int divider = m_view.gridModel.column(column).dividerWidth;
        painter->fillRect(QRect(cell.right() - divider, cell.top(), divider + 1, cell.height()),
                          m_view.gridColor);
    }
    if (args.bottom == BorderStyle::Single) {
        painter->fillRect(QRect(cell.left(), cell.bottom(), cell.width(), 1), m_view.gridColor);
    }
    if (option.state & QStyle::State_HasFocus) {
        QPen pen(selected ? style.selectionFore : style.fore, 1, Qt::DotLine);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        // drawRect() with a one pixel pen covers one pixel more than the rectangle's size. In a
        // cell 100 wide the frame therefore runs from pixel 1 to 98 and leaves the border line at
        // 99 free.
        painter->drawRect(cell.adjusted(1, 1, -2, -2));
    }
}

QWidget *GridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                    const QModelIndex &index) const
{
    auto *editor = new CellEditor(parent);
    editor->setFrame(false);
    editor->setFont(m_view.styles.cellStyle(index.row(), index.column()).font);
    typeDecimalSeparatorOnKeypad(editor);
    // A QPointer, so it turns null by itself once Qt deletes the editor. Until then it can still
    // point at an editor that is closing, which is why the view also asks editing().
    openEditor = editor;
    return editor;
}

void GridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // The whole text goes in, not the shortened one that paint() shows; edit() has already turned
    // away cells longer than Grid::maxEditableLength. The cast holds because createEditor() makes
    // nothing but CellEditor.
    static_cast<QLineEdit *>(editor)->setText(m_view.gridModel.text({index.row(), index.column()}));
}

void GridDelegate::setModelData(QWidget *editor, QAbstractItemModel *,
                                const QModelIndex &index) const
{
    // While the grid is being torn down a late commit is dropped before the model is touched.
    if (dying) {
        return;
    }
    const CellRef cell{index.row(), index.column()};
    const QString text = static_cast<QLineEdit *>(editor)->text();
    if (text == m_view.gridModel.text(cell)) {
        return; // opened and closed: a number stays a number, none stays none
    }
    // What was typed is stored as text, even when it looks like a number; an emptied editor stores
    // no value instead of an empty text.
    m_view.gridModel.setValue(cell, text.isEmpty() ? CellValue() : CellValue(text));
}

void GridDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                        const QModelIndex &) const
{
    // Keeps the cell's last pixel column and row uncovered, where paint() draws the border lines.
    editor->setGeometry(option.rect.adjusted(0, 0, -1, -1));
}

GridView::GridView(Grid &grid, GridModel &model, const GridStyles &styles, QWidget *parent)
    : QTableView(parent)
    , grid(grid)
    , gridModel(model)
    , styles(styles)
{
    // Both headers are in place before setModel(), which hands the model on to them.
    columnHeader = new GridHeader(Qt::Horizontal, *this);
    rowHeader = new GridHeader(Qt::Vertical, *this);
    setHorizontalHeader(columnHeader);
    setVerticalHeader(rowHeader);
    setModel(&model);
    delegate = new GridDelegate(*this);
    setItemDelegate(delegate);
    // Qt's own grid stays off because the delegate draws the lines, and the painting hook can
    // change them cell by cell.
    setShowGrid(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                    | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    columnHeader->setMinimumSectionSize(1);
    columnHeader->setSectionResizeMode(QHeaderView::Interactive);
    rowHeader->setMinimumSectionSize(1);
    // Fixed stops the user from dragging row heights; code can still resize the rows.
    rowHeader->setSectionResizeMode(QHeaderView::Fixed);
    rowHeader->setDefaultSectionSize(grid.rowTemplateHeight());
}

void GridView::commitAndClose(QWidget *editor)
{
    // The commit has to come first, while the editor still holds its text. NoHint then keeps
    // closeEditor() from moving on to the cell below, as it does after Enter.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void GridView::selectAll()
{
    grid.selectAll();
}

void GridView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    // While rows are removed the row header is detached: nothing to measure then.
    if (!index.isValid() || !sizer().autoRowHeights() || verticalHeader()->model() != model()) {
        QTableView::scrollTo(index, hint);
        return;
    }
    // The most rows that fit in the viewport on either side of the target if each had the minimum
    // height: 400 pixels and a minimum of 20 give 21. The lower bound of 1 prevents a division by
    // zero.
    const int around
        = viewport()->height() / std::max(verticalHeader()->minimumSectionSize(), 1) + 1;
    sizer().ensureRowHeights(index.row() - around, index.row() + around);
    // Measuring the rows that came into view can push the target out again, so the scroll is
    // repeated until the cell lies fully inside the viewport. A hidden row or a cell at least as
    // tall as the viewport can never pass that test and ends the loop at once; four passes are the
    // limit in any case.
    for (int pass = 0; pass < 4; ++pass) {
        updateGeometries(); // the scroll range follows the measured heights
        QTableView::scrollTo(index, hint);
        sizer().ensureVisibleRowHeights();
        const QRect cell = visualRect(index);
        if (isRowHidden(index.row()) || cell.height() >= viewport()->height()
            || (cell.top() >= 0 && cell.bottom() < viewport()->height())) {
            return;
        }
    }
}

bool GridView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // Qt calls this for clicks and keys that open nothing as well, so the length is looked at only
    // when an editor would really open. AllEditTriggers is what a direct edit(index) call passes.
    const bool opens = index.isValid() && !editing()
        && (trigger == AllEditTriggers || (editTriggers() & trigger))
        && (gridModel.flags(index) & Qt::ItemIsEditable);
    if (opens) {
        const CellRef cell{index.row(), index.column()};
        const std::optional<QByteArrayView> bytes = gridModel.narrowCell(cell);
        // Stored bytes give a length without decoding a huge cell. They count UTF-8 bytes, so 100
        // Cyrillic letters count as 200, while the fallback counts UTF-16 units.
        const qsizetype length = bytes ? bytes->size() : gridModel.text(cell).size();
        if (length > Grid::maxEditableLength) {
            if (grid.onCellTooLongToEdit) {
                grid.onCellTooLongToEdit();
            }
            return false;
        }
    }
    return QTableView::edit(index, trigger, event);
}

void GridView::keyPressEvent(QKeyEvent *event)
{
    // Tested before the forwarding below, so a copy key that arrives here is the grid's even while
    // an editor is open without the focus.
    if (event->matches(QKeySequence::Copy)) {
        if (grid.onCopyKey) {
            grid.onCopyKey();
        } else {
            grid.copySelectionToClipboard();
        }
        event->accept();
        return;
    }
    auto *const editor = static_cast<CellEditor *>(delegate->openEditor.data());
    // Compared by address with the event the editor ignored. The mark is then reset, so it serves
    // for one key only.
    const bool fromEditor = editor && editor->passedOn == event;
    if (editor) {
        editor->passedOn = nullptr;
    }
    if (editing() && editor && !editor->hasFocus() && !m_forwarding && !fromEditor
        && !event->text().isEmpty()) {
        // The editor did not get the focus (a window that is not active): it still gets
        // the typing. A key it passes on (Enter, Escape) comes back here: handle that one
        // as the grid's, or it would go round between the two until the stack runs out.
        m_forwarding = true;
        QApplication::sendEvent(editor, event);
        m_forwarding = false;
        return;
    }
    // Applies to a bare Delete with whole rows selected; in other cases the key goes on to Qt's
    // handling.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier && !editing()
        && gridModel.selectedRowCount() > 0) {
        grid.removeRowSet(gridModel.selectedRows());
        event->accept();
        return;
    }
    static const int moves[]
        = {Qt::Key_Up,  Qt::Key_Down,   Qt::Key_Left,     Qt::Key_Right, Qt::Key_Home,
           Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Tab,   Qt::Key_Backtab};
    // Qt knows nothing of the row flags, so a move has to drop them here. Shift with a move clears
    // them too; Ctrl keeps them.
    if (!editing() && !(event->modifiers() & Qt::ControlModifier)
        && std::find(std::begin(moves), std::end(moves), event->key()) != std::end(moves)) {
        gridModel.clearRowSelection();
    }
    QTableView::keyPressEvent(event);
}

void GridView::mousePressEvent(QMouseEvent *event)
{
    // A right click opens the context menu on what is selected; it selects nothing itself.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    if (!(event->modifiers() & Qt::ControlModifier)) {
        gridModel.clearRowSelection();
    }
    // A plain click inside a block of selected cells selects the clicked cell alone; Qt
    // would keep the block and open an editor, as on a click into a selected cell.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier && index.isValid()
        && selectionModel()->isSelected(index) && !isOnlySelected(index)) {
        selectionModel()->clearSelection();
    }
    QTableView::mousePressEvent(event);
}

void GridView::mouseReleaseEvent(QMouseEvent *event)
{
    // The press was kept from Qt, so its release is kept back as well.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTableView::mouseReleaseEvent(event);
}

void GridView::paintEvent(QPaintEvent *event)
{
    // Measured before Qt paints, so the cells are drawn at their final heights.
    sizer().ensureVisibleRowHeights();
    QTableView::paintEvent(event);
    if (!grid.onRowPostPaint || gridModel.rowCount() == 0) {
        return;
    }
    int first = rowAt(event->rect().top());
    int last = rowAt(event->rect().bottom());
    // rowAt() gives -1 below the last row. At the top of the dirty area that means no row needs
    // the hook; at the bottom it means the area reaches past the rows, so the last row ends the
    // range.
    if (first < 0) {
        return;
    }
    if (last < 0) {
        last = gridModel.rowCount() - 1;
    }
    for (int row = first; row <= last; ++row) {
        if (!isRowHidden(row)) {
            try {
                grid.onRowPostPaint(row);
            } catch (const std::exception &) {
                // Painting must go on; the hook has no one to report to.
            }
        }
    }
}

void GridView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTableView::closeEditor(editor, hint);
    // Enter (the only key that submits) commits and goes on to the cell below, as in every
    // spreadsheet, so that the next typing fills a new cell.
    if (hint == QAbstractItemDelegate::SubmitModelCache) {
        // In the last row moveCursor() gives the current cell back, and nothing moves.
        const QModelIndex below = moveCursor(MoveDown, Qt::NoModifier);
        if (below.isValid() && below != currentIndex()) {
            grid.setCurrentCell(CellRef{below.row(), below.column()});
        }
    }
}

bool GridView::isOnlySelected(const QModelIndex &index) const
{
    // Exactly one range whose two corners are both this cell. Such a cell is left selected by
    // mousePressEvent(), so that a second click on it can still open the editor.
    const QItemSelection selection = selectionModel()->selection();
    return selection.size() == 1 && selection.front().topLeft() == index
        && selection.front().bottomRight() == index;
}

GridHeader::GridHeader(Qt::Orientation orientation, GridView &view)
    : QHeaderView(orientation, &view)
    , m_view(view)
{
    // Qt's own selecting by header click stays off; rowPressed() and rowDragged() select rows
    // instead.
    setSectionsClickable(false);
    setHighlightSections(false);
}

void GridHeader::paintEvent(QPaintEvent *event)
{
    if (orientation() == Qt::Vertical) {
        m_view.sizer().ensureVisibleRowHeights(); // the header may paint before the cells
    }
    QHeaderView::paintEvent(event);
}

void GridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    const EffectiveStyle style = m_view.styles.headerStyle(orientation());
    const bool vertical = orientation() == Qt::Vertical;
    const bool selected = vertical && m_view.gridModel.isRowSelected(logicalIndex);
    // Only the index along this header is set, the row for the row header and the column for the
    // column header, so the hook can tell a header from a data cell.
    CellPaintingArgs args;
    (vertical ? args.row : args.column) = logicalIndex;
    args.text = vertical ? m_view.grid.rowHeaderText(logicalIndex)
                         : m_view.gridModel.column(logicalIndex).header;
    m_view.paintingHook(args);
    painter->fillRect(rect, selected ? style.selectionBack : style.back);
    const QString &text = args.text;
    painter->setFont(style.font);
    painter->setPen(selected ? style.selectionFore : style.fore);
    painter->drawText(textRect(rect), textFlags(style), text);
    if (args.right == BorderStyle::Single) {
        painter->fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), m_view.gridColor);
    }
    if (args.bottom == BorderStyle::Single) {
        painter->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), m_view.gridColor);
    }
}

void GridHeader::mousePressEvent(QMouseEvent *event)
{
    if (orientation() == Qt::Horizontal) {
        QHeaderView::mousePressEvent(event); // column resizing
        return;
    }
    // Gives -1 past the last row, where a press does nothing.
    const int row = logicalIndexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && row >= 0) {
        rowPressed(row, event->modifiers());
    }
}

void GridHeader::mouseMoveEvent(QMouseEvent *event)
{
    if (orientation() == Qt::Horizontal) {
        QHeaderView::mouseMoveEvent(event);
        return;
    }
    const int row = logicalIndexAt(event->position().toPoint());
    if ((event->buttons() & Qt::LeftButton) && row >= 0) {
        rowDragged(row);
    }
}

void GridHeader::mouseReleaseEvent(QMouseEvent *event)
{
    if (orientation() == Qt::Horizontal) {
        QHeaderView::mouseReleaseEvent(event);
        return;
    }
    // Only the list of rows is dropped. The anchor stays, so a later Shift click extends from the
    // same row.
    m_gestureRows.clear();
}

void GridHeader::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (orientation() == Qt::Horizontal) {
        QHeaderView::mouseDoubleClickEvent(event);
    }
}

void GridView::clearAll()
{
    gridModel.clearRowSelection();
    selectionModel()->clearSelection();
}

void GridView::setCurrent(int row, int column)
{
    // Without columns there is no cell that could become current.
    if (gridModel.columnCount() == 0) {
        return;
    }
    // NoUpdate leaves the cell selection as it is; the default way of moving would change it.
    selectionModel()->setCurrentIndex(gridModel.index(row, column), QItemSelectionModel::NoUpdate);
}

QString GridView::shownText(int row, int column, const EffectiveStyle &style,
                            const QRect &text) const
{
    const qsizetype limit
        = shownLimit(style, text, viewport()->height(), styles.fontWidths(style.font).lineHeight);
    // Stored bytes are decoded only around the part that shows: a character takes at most three
    // bytes per UTF-16 unit, so more bytes than that hold a text longer than the limit.
    const std::optional<QByteArrayView> bytes
        = gridModel.rowHasOwnStyles(row) ? std::nullopt : gridModel.narrowCell({row, column});
    if (!bytes || bytes->size() <= 3 * (limit + 2)) {
        return shownPart(gridModel.text({row, column}), style, limit); // the plain way
    }
    // With a limit of 100 the window is 306 bytes, which hold at least 102 UTF-16 units, so
    // decoding this much is enough to fill the limit.
    const qsizetype window = 3 * (limit + 2);
    qsizetype start = shownStart(style, bytes->size(), window);
    // Bytes of the form 10xxxxxx continue a character. A start that falls inside one moves forward
    // to the next character, as half of one would not decode.
    while (start > 0 && (uchar(bytes->at(start)) & 0xC0) == 0x80) {
        ++start; // a whole character
    }
    return shownPart(
        gridtext::decodeUtf8(bytes->sliced(start, std::min(window, bytes->size() - start))), style,
        limit);
}

bool GridView::paintingHook(CellPaintingArgs &args) const
{
    if (!grid.onCellPainting) {
        return false;
    }
    try {
        grid.onCellPainting(args);
    } catch (const std::exception &) {
        // When the hook throws, both lines are drawn, and the text stays as the hook last left it.
        args.right = args.bottom = BorderStyle::Single; // painting must go on
    }
    // Tells that a hook is set, even if it threw.
    return true;
}

void GridHeader::rowPressed(int row, Qt::KeyboardModifiers modifiers)
{
    m_view.grid.endEdit();
    // Rows may have gone since the anchor was set, so it is checked against the row count; without
    // a usable anchor the press counts as a Ctrl or plain click.
    if (modifiers & Qt::ShiftModifier && m_anchor >= 0 && m_anchor < m_view.gridModel.rowCount()) {
        if (!(modifiers & Qt::ControlModifier)) {
            m_view.clearAll();
        }
        // Rows of an earlier gesture are forgotten, not deselected, so Ctrl+Shift adds a range to
        // what is there. The anchor does not move.
        m_gestureRows.clear();
        rowDragged(row);
    } else if (modifiers & Qt::ControlModifier) {
        const bool select = !m_view.gridModel.isRowSelected(row);
        m_view.gridModel.setRowSelected(row, select);
        m_anchor = row;
        // A row just taken out leaves the list empty, since the gesture has selected nothing yet.
        m_gestureRows.assign(select ? 1 : 0, row);
    } else {
        m_view.clearAll();
        m_view.gridModel.setRowSelected(row, true);
        m_anchor = row;
        m_gestureRows = {row};
    }
    m_view.setCurrent(row, 0);
}

void GridHeader::rowDragged(int row)
{
    if (m_anchor < 0 || m_anchor >= m_view.gridModel.rowCount()) {
        return;
    }
    const int low = std::min(m_anchor, row);
    const int high = std::max(m_anchor, row);
    // Rows this gesture selected that fall outside the new range are deselected again. With anchor
    // 3 and a drag to 6, then back to 4, the list 3, 4, 5, 6 shrinks to 3, 4, and rows 5 and 6
    // lose their flags.
    std::vector<int> kept;
    for (const int selected : m_gestureRows) {
        if (selected >= low && selected <= high) {
            kept.push_back(selected);
        } else if (selected < m_view.gridModel.rowCount()) {
            m_view.gridModel.setRowSelected(selected, false);
        }
    }
    // Rows newly reached are selected from the anchor outwards, as a drag reaches them.
    const int step = row >= m_anchor ? 1 : -1;
    for (int r = m_anchor;; r += step) {
        // A row that was selected before the gesture is not listed, so dragging back over it
        // leaves it selected.
        if (!m_view.gridModel.isRowSelected(r)) {
            m_view.gridModel.setRowSelected(r, true);
            kept.push_back(r);
        }
        if (r == row) {
            break;
        }
    }
    m_gestureRows = std::move(kept);
}

} // namespace toolkit
