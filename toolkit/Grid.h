#pragma once

// The table grid (DataGridView): a QTableView over the project's own GridModel with compact row
// storage, so that it stays interactive at 100 000 rows. It owns the row for new entries (always
// the last row: typing into it makes it ordinary and appends a fresh one), cell values
// (none / text / number) with their culture text form, tags and own styles, row visibility and
// whole-row selection kept as flags in the model, the selection order the table commands rely on,
// the clipboard rendering of the selection and the cell-painting hook that may drop borders.
// Row numbers in the row header come from the row's position, computed per painted row.

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

class QTableView;

namespace toolkit {

using CellValue = std::variant<std::monostate, QString, double>; // none / text / number

struct CellRef
{
    int row = -1;
    int column = -1;
    friend bool operator==(const CellRef &, const CellRef &) = default;
};

// A style layer; unset members inherit from the layer below.
struct CellStyle
{
    std::optional<QColor> back;
    std::optional<QColor> fore;
    std::optional<QFont> font;
    std::optional<QColor> selectionBack;
    std::optional<QColor> selectionFore;
    std::optional<Qt::Alignment> alignment;
    std::optional<bool> wrap;
    friend bool operator==(const CellStyle &, const CellStyle &) = default;
};

// A style with every member resolved.
struct EffectiveStyle
{
    QColor back;
    QColor fore;
    QFont font;
    QColor selectionBack;
    QColor selectionFore;
    Qt::Alignment alignment;
    bool wrap = false;
};

enum class BorderStyle { None, Single };

struct CellPaintingArgs
{
    int row = -1;    // -1 for the column headers
    int column = -1; // -1 for the row headers
    BorderStyle right = BorderStyle::Single;
    BorderStyle bottom = BorderStyle::Single;
};

struct GridColumn
{
    QString name;
    QString header;
    int width = 100;
    int minimumWidth = 6;
    QString headerToolTip;
};

// Removing the row for new entries, or a row or column that does not exist.
class GridError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class GridModel;

class Grid : public QWidget
{
    Q_OBJECT
public:
    explicit Grid(QWidget *parent = nullptr);
    ~Grid() override;

    // Columns.
    int columnCount() const;
    void setColumnCount(int count);              // n text columns with empty names and headers
    void appendColumn(const GridColumn &column); // cells of existing rows have no value
    void removeColumn(int column);               // GridError when out of range
    GridColumn column(int column) const;
    void setColumn(int column, const GridColumn &settings);
    int columnWidth(int column) const;

    // Rows. Counts and indexes include the hidden rows and the row for new entries.
    int rowCount() const;
    int newRowIndex() const { return rowCount() - 1; }
    bool isNewRow(int row) const { return row == newRowIndex(); }
    void setRowCount(int count); // only 1 is used: only the row for new entries remains
    void appendRow(const std::vector<CellValue> &values); // before the row for new entries
    // Many rows of texts at once (a file read): one insertion, row heights computed once.
    void appendTextRows(std::vector<std::vector<QString>> rows);
    void insertRows(int at, int count);   // empty rows; rows from `at` move down
    void removeRows(int first, int count); // GridError if the range holds the row for new entries
    void removeRow(int row) { removeRows(row, 1); }
    // Removes the given rows (any order), one removal per contiguous run, from the bottom up.
    // The row for new entries is skipped.
    void removeRowSet(std::vector<int> rows);
    void clearRows() { setRowCount(1); }

    // Cells.
    CellValue value(CellRef cell) const;
    void setValue(CellRef cell, const CellValue &value);
    bool hasValue(CellRef cell) const;
    QString text(CellRef cell) const; // the text form: empty, the text, or the culture number
    QString tag(CellRef cell) const;
    void setTag(CellRef cell, const QString &tag);
    CellStyle ownStyle(CellRef cell) const;
    void setOwnStyle(CellRef cell, const CellStyle &style);
    EffectiveStyle effectiveStyle(CellRef cell) const;

    // Style layers, weakest first: default, rows, alternating rows (2nd, 4th, …), own.
    void setDefaultCellStyle(const CellStyle &style);
    void setRowsDefaultCellStyle(const CellStyle &style);
    void setAlternatingRowsDefaultCellStyle(const CellStyle &style);
    void setRowHeadersDefaultCellStyle(const CellStyle &style);
    void setColumnHeadersDefaultCellStyle(const CellStyle &style);
    CellStyle defaultCellStyle() const;
    void setGridColor(const QColor &color);
    void setBackgroundColor(const QColor &color);
    void setRowHeadersWidth(int width); // 0: sized to the numbers
    void setColumnHeadersHeight(int height);
    int rowTemplateHeight() const { return 24; }
    // Rows grow to show wrapped text; heights are computed per changed row.
    void setAutoRowHeights(bool on);

    // Row state.
    bool isRowVisible(int row) const;
    void setRowVisible(int row, bool visible); // the row for new entries stays visible
    void setRowsVisible(const std::vector<int> &rows, bool visible);
    void showAllRows();
    QString rowHeaderText(int row) const; // position + 1

    // Selection, in the grid's order: whole rows first, most recently selected first; then
    // single cells, most recent range first, each range in reverse reading order.
    std::vector<int> selectedRows() const;
    std::vector<CellRef> selectedCells() const;
    bool isRowSelected(int row) const;
    bool isCellSelected(CellRef cell) const;
    void setRowSelected(int row, bool selected);
    // One pass over many rows (find): rows[i] true selects row i as a whole row, false clears it.
    void setRowSelection(const std::vector<char> &selected);
    void selectCell(CellRef cell, bool extend = false);
    void clearSelection(); // the current cell stays
    void selectAll();
    std::optional<CellRef> currentCell() const;
    void setCurrentCell(std::optional<CellRef> cell);
    bool isEditing() const;
    // Selected cells as tab-separated text, one line per row; empty with nothing selected or
    // while a cell is being edited.
    QString clipboardRendering() const;

    QFont gridFont() const;
    QColor gridTextColor() const;

    // Hooks the windows set in their layout.
    std::function<void(CellPaintingArgs &)> onCellPainting;
    std::function<void(int row)> onRowPostPaint;

    QTableView *view() const;
    GridModel *model() const;

signals:
    void selectionChanged();
    void cellEdited(int row, int column);
    void rowsAdded(int first, int count);

private:
    struct Private;
    Private *d;
};

} // namespace toolkit
