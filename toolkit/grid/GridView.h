// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// What the person sees and does with the grid: Qt's table view with the grid's own delegate
// (every cell painted from the one style function, with the grid lines the painting hook
// leaves, and edited in a line editor), both headers (the row header shows position + 1 and
// selects whole rows as flags in the model), the grid's keys (Ctrl+C, Delete on whole rows,
// Enter moving on) and its mouse gestures (a plain click or a move clears the whole rows, a
// right click selects nothing, a drag over the row headers selects the rows it passes).
// It reaches the grid through its public interface and the model, styles and sizer it is given.

#include "toolkit/grid/GridTypes.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

#include <vector>

namespace toolkit {

class Grid;
class GridHeader;
class GridModel;
class GridSizer;
class GridStyles;
class GridView;

// The cell editor. It remembers the key it left unhandled (Enter after the delegate has queued
// its commit): that key goes on to the view, which must not hand it back, or the edit would be
// committed twice and Enter would move two rows down.
class CellEditor : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
    const QKeyEvent *passedOn = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// Paints every data cell from the one style function, with the grid lines the painting hook
// leaves, and edits cells in a line editor.
class GridDelegate : public QStyledItemDelegate
{
public:
    explicit GridDelegate(GridView &view);

    mutable QPointer<QWidget> openEditor;
    // While the grid goes an open editor's commit has nowhere to go.
    bool dying = false;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *,
                      const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &) const override;

private:
    GridView &m_view;
};

// The view: Qt's table view with the grid's own Ctrl+C, Delete on whole rows, row selection
// cleared by a plain click or a move, the row-painted hook, and selectAll selecting rows.
class GridView : public QTableView
{
public:
    GridView(Grid &grid, GridModel &model, const GridStyles &styles, QWidget *parent);
    // The sizer measures with this view's headers: it is made after the view.
    void setSizer(GridSizer &sizer) { m_sizer = &sizer; }

    Grid &grid;
    GridModel &gridModel;
    const GridStyles &styles;
    GridSizer &sizer() const { return *m_sizer; }
    GridHeader *columnHeader = nullptr;
    GridHeader *rowHeader = nullptr;
    GridDelegate *delegate = nullptr;
    QColor gridColor = QColor(160, 160, 160);

    bool editing() const { return state() == EditingState; }
    void commitAndClose(QWidget *editor);
    void selectAll() override;
    using QTableView::edit;
    // Clears the whole rows and the cell selection; the current cell stays.
    void clearAll();
    // Moves the current cell there without selecting.
    void setCurrent(int row, int column);
    // Runs the grid's painting hook on the args; false when none is set.
    bool paintingHook(CellPaintingArgs &args) const;
    // The part of a cell's text its painting lays out: laying out the whole of a cell of many
    // megabytes took seconds on every repaint, even of another cell, though a cell never shows
    // more than a viewport of it.
    QString shownText(int row, int column, const EffectiveStyle &style, const QRect &text) const;

    // Rows are measured when they come into view: a jump (Ctrl+End) would place the row by the
    // heights before that and then see the rows grow, the row pushed below the view. The rows a
    // view around it can hold are measured first, and the position is checked after.
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    bool isOnlySelected(const QModelIndex &index) const;

    GridSizer *m_sizer = nullptr;
    bool m_forwarding = false; // a key on its way to the open editor
};

// Both headers: painted in their own style with the painting hook's borders. The row header
// shows position + 1 and selects whole rows (flags in the model, not the view's selection):
// a click selects its row (Ctrl adds or takes out, Shift and dragging extend from the row
// clicked last) and makes the row's first cell current.
class GridHeader : public QHeaderView
{
public:
    GridHeader(Qt::Orientation orientation, GridView &view);

protected:
    void paintEvent(QPaintEvent *event) override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void rowPressed(int row, Qt::KeyboardModifiers modifiers);
    void rowDragged(int row);

    GridView &m_view;
    // A drag over the row headers: its first row and the rows it selected.
    int m_anchor = -1;
    std::vector<int> m_gestureRows;
};

} // namespace toolkit
