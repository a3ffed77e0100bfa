// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "toolkit/grid/GridModel.h"

#include "toolkit/Blocks.h"
#include "toolkit/Culture.h"
#include "toolkit/grid/GridText.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace toolkit {

namespace {

const CellStyle noStyle;

// memcpy's pointers must not be null even for no bytes, and an empty view or a row without a
// line has a null one.
void copyBytes(char *to, const char *from, qsizetype count)
{
    if (count > 0) {
        std::memcpy(to, from, size_t(count));
    }
}

} // namespace

struct GridModel::CellExtra
{
    QString tag;
    CellStyle style;
};

// A row's rare parts: the wide form, the numbers of the narrow form beyond its first, and the
// cells' tags and own styles.
struct GridModel::RowDetail
{
    bool wide = false;
    std::vector<CellValue> values; // the wide form; cells beyond have no value
    std::vector<NarrowNumber> numbers;
    std::vector<CellExtra> extras; // by column; cells beyond have none
};

// A row's rare parts, allocated when it first has one; the line's address moves here with them.
struct GridModel::RowMore
{
    char *bytes = nullptr;
    std::unique_ptr<RowDetail> detail;
};

// The narrow form is the line at bytes(): each present cell's UTF-8 text followed by a tab, no
// tab or line break inside; cells beyond the pieces have no value; a cell listed among the
// numbers holds that number, its text in the line. A wide row keeps its values in detail.
// Sixteen bytes: a table of a million rows keeps a million of them, so what most rows never
// have (a detail) lies behind the line's pointer, and the selection serials and the first
// number of each row (`first` below: a budget row holds one, its sum) in arrays beside the rows,
// made when a row first needs one.
struct GridModel::Row
{
    Row() = default;
    Row(Row &&other) noexcept { take(other); }
    Row &operator=(Row &&other) noexcept
    {
        if (this != &other) {
            dropMore();
            take(other);
        }
        return *this;
    }
    ~Row() { dropMore(); }

private:
    // The line's bytes in the model's line store (null for no piece), or, with hasMore, the
    // RowMore that holds their address.
    void *where = nullptr;

public:
    qint32 size = 0;
    quint16 cells : 15 = 0; // narrow: the pieces in the line (at most Grid::maxColumns)
private:
    quint16 hasMore : 1 = 0;

public:
    bool hidden = false;
    bool heightStale = false; // see GridModel::isHeightStale

    char *bytes() const { return hasMore ? more()->bytes : static_cast<char *>(where); }
    void setBytes(char *bytes)
    {
        if (hasMore) {
            more()->bytes = bytes;
        } else {
            where = bytes;
        }
    }
    QByteArrayView line() const { return {bytes(), size}; }
    RowDetail *detail() const { return hasMore ? more()->detail.get() : nullptr; }
    RowDetail &detailToSet()
    {
        std::unique_ptr<RowDetail> &detail = moreToSet().detail;
        if (!detail) {
            detail = std::make_unique<RowDetail>();
        }
        return *detail;
    }
    bool isWide() const
    {
        const RowDetail *d = detail();
        return d && d->wide;
    }

    // Narrow: the number the cell holds; null for a text or no value.
    const double *numberAt(int column, const NarrowNumber *first) const
    {
        if (first && first->column == column) {
            return &first->value;
        }
        if (const RowDetail *d = detail()) {
            for (const NarrowNumber &further : d->numbers) {
                if (further.column == column) {
                    return &further.value;
                }
            }
        }
        return nullptr;
    }
    void setNumber(int column, double value, NarrowNumber &first)
    {
        if (first.column == column || first.column < 0) {
            first = {column, value};
            return;
        }
        RowDetail &d = detailToSet();
        for (NarrowNumber &further : d.numbers) {
            if (further.column == column) {
                further.value = value;
                return;
            }
        }
        d.numbers.push_back({column, value});
    }
    void clearNumber(int column, NarrowNumber *first)
    {
        if (first && first->column == column) {
            *first = {};
        } else if (RowDetail *d = detail()) {
            erase_if(d->numbers,
                     [&](const NarrowNumber &further) { return further.column == column; });
        }
    }
    // The numbers moved into the wide form's values: none is kept beside the line any more.
    void takeNumbersInto(std::vector<CellValue> &values, NarrowNumber *first)
    {
        if (first && first->column >= 0) {
            values[size_t(first->column)] = first->value;
            *first = {};
        }
        if (RowDetail *d = detail()) {
            for (const NarrowNumber &further : d->numbers) {
                values[size_t(further.column)] = further.value;
            }
            d->numbers.clear();
        }
    }
    // Narrow: the numbers after the columns from `from` on lost `removed` of them.
    void dropNumberColumns(int from, int removed, NarrowNumber *first)
    {
        const auto shift = [&](NarrowNumber &kept) {
            if (kept.column >= from + removed) {
                kept.column -= removed;
            } else if (kept.column >= from) {
                kept = {};
            }
        };
        if (first) {
            shift(*first);
        }
        if (RowDetail *d = detail()) {
            for (NarrowNumber &further : d->numbers) {
                shift(further);
            }
            erase_if(d->numbers, [](const NarrowNumber &further) { return further.column < 0; });
        }
    }

private:
    RowMore *more() const { return static_cast<RowMore *>(where); }
    RowMore &moreToSet()
    {
        if (!hasMore) {
            auto *made = new RowMore;
            made->bytes = static_cast<char *>(where);
            where = made;
            hasMore = 1;
        }
        return *more();
    }
    void dropMore()
    {
        if (hasMore) {
            delete more();
        }
    }
    void take(Row &other)
    {
        where = other.where;
        size = other.size;
        cells = other.cells;
        hasMore = other.hasMore;
        hidden = other.hidden;
        heightStale = other.heightStale;
        other.where = nullptr;
        other.hasMore = 0;
    }
};
GridModel::GridModel(QObject *parent)
    : QAbstractTableModel(parent)
{
    static_assert(sizeof(void *) != 8 || sizeof(Row) == 16);
    m_rows.emplace_back(); // the row for new entries
}

GridModel::~GridModel() = default;

int GridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size()) - m_pendingCount;
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

GridModel::Row &GridModel::row(int index)
{
    return const_cast<Row &>(std::as_const(*this).row(index));
}

const GridModel::Row &GridModel::row(int index) const
{
    return m_rows[stored(index)];
}

size_t GridModel::stored(int index) const
{
    // While runs are being removed from the bottom up they stay stored until the last one is
    // announced; a logical index skips those below it.
    for (const auto &[first, count] : m_pendingRuns) {
        if (index < first) {
            break;
        }
        index += count;
    }
    return size_t(index);
}

quint32 &GridModel::serialToSet(int index)
{
    if (m_serials.empty()) {
        m_serials.assign(m_rows.size(), 0);
    }
    return m_serials[stored(index)];
}

void GridModel::rowsStored(size_t at, size_t count)
{
    if (!m_serials.empty()) {
        m_serials.insert(m_serials.begin() + qsizetype(at), count, 0);
    }
    if (!m_numbers.empty()) {
        m_numbers.insert(m_numbers.begin() + qsizetype(at), count, NarrowNumber());
    }
}

GridModel::NarrowNumber *GridModel::firstNumber(int index)
{
    return m_numbers.empty() ? nullptr : &m_numbers[stored(index)];
}

const GridModel::NarrowNumber *GridModel::firstNumber(int index) const
{
    return m_numbers.empty() ? nullptr : &m_numbers[stored(index)];
}

GridModel::NarrowNumber &GridModel::firstNumberToSet(int index)
{
    if (m_numbers.empty()) {
        m_numbers.assign(m_rows.size(), NarrowNumber());
    }
    return m_numbers[stored(index)];
}

void GridModel::checkRow(int row) const
{
    if (row < 0 || row >= int(m_rows.size()) - m_pendingCount) { // rowCount() without a call
        throw GridError("в таблице нет такой строки");
    }
}

void GridModel::checkCell(CellRef cell) const
{
    checkRow(cell.row);
    if (cell.column < 0 || cell.column >= columnCount()) {
        throw GridError("в таблице нет такого столбца");
    }
}

GridModel::Piece GridModel::pieceOf(QByteArrayView line, int column)
{
    const char *begin = line.data();
    const gridtext::CellBytes cell = gridtext::cellAt(begin, begin + line.size(), column);
    return {int(cell.start - begin), int(cell.end - begin)};
}

GridModel::Piece GridModel::locate(int index, int column) const
{
    const Row &r = row(index);
    const QByteArrayView line = r.line();
    const char *begin = line.data();
    // Cells of a row are mostly read left to right: go on from the last one located, unless
    // the line is long enough to hold a huge cell in between.
    if (m_cursor.row == index && m_cursor.column <= column && line.size() <= 1 << 16) {
        const gridtext::CellBytes cell = gridtext::cellAt(
            begin + m_cursor.start, begin + line.size(), column - m_cursor.column);
        m_cursor = {index, column, int(cell.start - begin)};
        return {m_cursor.start, int(cell.end - begin)};
    }
    const gridtext::CellBytes cell = gridtext::cellAt(begin, begin + line.size(), column, r.cells);
    m_cursor = {index, column, int(cell.start - begin)};
    return {m_cursor.start, int(cell.end - begin)};
}

void GridModel::setLine(Row &r, QByteArrayView line)
{
    m_lines.release(r.bytes(), r.size);
    r.setBytes(nullptr);
    r.size = qint32(line.size());
    if (!line.isEmpty()) {
        r.setBytes(m_lines.allocate(line.size()));
        std::memcpy(r.bytes(), line.data(), size_t(line.size()));
    }
}

void GridModel::cutLine(Row &r, int from, int to)
{
    if (from == to) {
        return;
    }
    char *bytes = r.bytes();
    std::memmove(bytes + from, bytes + to, size_t(r.size - to));
    r.size -= to - from;
    m_lines.release(bytes + r.size, to - from);
    if (r.size == 0) {
        r.setBytes(nullptr);
    }
}

void GridModel::replacePiece(Row &r, Piece piece, QByteArrayView bytes)
{
    const int grows = int(bytes.size()) - (piece.end - piece.start);
    if (grows <= 0) { // in place
        if (!bytes.isEmpty()) {
            copyBytes(r.bytes() + piece.start, bytes.data(), bytes.size());
        }
        cutLine(r, piece.start + int(bytes.size()), piece.end);
        return;
    }
    char *line = m_lines.allocate(r.size + grows);
    copyBytes(line, r.bytes(), piece.start);
    copyBytes(line + piece.start, bytes.data(), bytes.size());
    if (r.size > piece.end) {
        copyBytes(line + piece.start + bytes.size(), r.bytes() + piece.end, r.size - piece.end);
    }
    m_lines.release(r.bytes(), r.size);
    r.setBytes(line);
    r.size += grows;
}

void GridModel::settleLines()
{
    if (!m_lines.wantsCompaction()) {
        return;
    }
    // Copied together in row order: also what a walk over the rows reads fastest.
    LineStore fresh;
    fresh.reserve(m_lines.usedBytes());
    for (Row &r : m_rows) {
        if (r.size > 0) {
            char *line = fresh.allocate(r.size);
            std::memcpy(line, r.bytes(), size_t(r.size));
            r.setBytes(line);
        }
    }
    m_lines = std::move(fresh);
}

CellValue GridModel::valueOf(const Row &r, int column) const
{
    if (r.isWide()) {
        const auto &values = r.detail()->values;
        return size_t(column) < values.size() ? values[size_t(column)] : CellValue();
    }
    return {}; // narrow rows are read through locate()
}

// Qt's side.

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::EditRole) {
        return {};
    }
    return text({index.row(), index.column()});
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid()) {
        return false;
    }
    const QString text = value.toString();
    setValue({index.row(), index.column()}, text.isEmpty() ? CellValue() : CellValue(text));
    return true;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        return role == Qt::DisplayRole ? QVariant(QString::number(section + 1)) : QVariant();
    }
    if (section < 0 || section >= columnCount()) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return m_columns[size_t(section)].header;
    case Qt::ToolTipRole:
        return m_columns[size_t(section)].headerToolTip.isEmpty()
            ? QVariant()
            : QVariant(m_columns[size_t(section)].headerToolTip);
    default:
        return {};
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

// Columns.

const GridColumn &GridModel::column(int column) const
{
    if (column < 0 || column >= columnCount()) {
        throw GridError("в таблице нет такого столбца");
    }
    return m_columns[size_t(column)];
}

void GridModel::setColumn(int column, const GridColumn &settings)
{
    (void)this->column(column);
    m_columns[size_t(column)] = settings;
    emit headerDataChanged(Qt::Horizontal, column, column);
    emit columnsChanged();
}

void GridModel::prepareColumns(int needed, const GridColumn &settings)
{
    if (needed > Grid::maxColumns) {
        throw GridError("в таблице не может быть больше 16384 столбцов");
    }
    const int count = columnCount();
    if (needed <= count) {
        return;
    }
    beginInsertColumns({}, count, needed - 1);
    // The settings are in place before anyone hears of the columns: the view sizes them then.
    m_columns.resize(size_t(needed), settings);
    endInsertColumns();
    emit columnsChanged();
}

void GridModel::appendColumn(const GridColumn &column)
{
    prepareColumns(columnCount() + 1, column);
}

void GridModel::setColumnCount(int count)
{
    if (count < 0) {
        throw GridError("число столбцов не может быть меньше нуля");
    }
    if (count >= columnCount()) {
        prepareColumns(count);
        return;
    }
    beginRemoveColumns({}, count, columnCount() - 1);
    forgetCursor();
    for (int r = 0; r < rowCount(); ++r) {
        Row &current = row(r);
        if (current.isWide()) {
            auto &values = current.detail()->values;
            values.resize(std::min(values.size(), size_t(count)));
        } else if (current.cells > count) {
            cutLine(current, pieceOf(current.line(), count).start, current.size);
            current.dropNumberColumns(count, current.cells - count, firstNumber(r));
            current.cells = quint16(count);
        }
        if (RowDetail *detail = current.detail(); detail && detail->extras.size() > size_t(count)) {
            detail->extras.resize(size_t(count));
        }
    }
    m_columns.resize(size_t(count));
    settleLines();
    endRemoveColumns();
    emit columnsChanged();
}

void GridModel::removeColumn(int column)
{
    (void)this->column(column);
    beginRemoveColumns({}, column, column);
    forgetCursor();
    for (int r = 0; r < rowCount(); ++r) {
        Row &current = row(r);
        if (current.isWide()) {
            auto &values = current.detail()->values;
            if (values.size() > size_t(column)) {
                values.erase(values.begin() + column);
            }
        } else if (current.cells > column) {
            const Piece piece = pieceOf(current.line(), column);
            cutLine(current, piece.start, piece.end + 1);
            current.dropNumberColumns(column, 1, firstNumber(r));
            --current.cells;
        }
        if (RowDetail *detail = current.detail();
            detail && detail->extras.size() > size_t(column)) {
            detail->extras.erase(detail->extras.begin() + column);
        }
    }
    m_columns.erase(m_columns.begin() + column);
    settleLines();
    endRemoveColumns();
    emit columnsChanged();
}

// Rows.

GridModel::Row GridModel::makeTextRow(const std::vector<QString> &texts)
{
    Row result;
    const bool narrow = std::none_of(texts.begin(), texts.end(), [](const QString &text) {
        return gridtext::hasTabOrLineBreak(text);
    });
    if (narrow) {
        QByteArray line;
        for (const QString &text : texts) {
            line.append(text.toUtf8());
            line.append('\t');
        }
        setLine(result, line);
        result.cells = quint16(texts.size());
        return result;
    }
    RowDetail &detail = result.detailToSet();
    detail.wide = true;
    detail.values.assign(texts.begin(), texts.end());
    return result;
}

void GridModel::makeWide(int index)
{
    Row &r = row(index);
    if (r.isWide()) {
        return;
    }
    RowDetail &detail = r.detailToSet();
    auto &values = detail.values;
    values.clear();
    values.reserve(r.cells);
    const char *begin = r.bytes();
    const char *end = begin + r.size;
    for (const char *p = begin; p < end;) {
        const char *tab = static_cast<const char *>(std::memchr(p, '\t', size_t(end - p)));
        values.emplace_back(gridtext::decodeUtf8(QByteArrayView(p, tab - p)));
        p = tab + 1;
    }
    r.takeNumbersInto(values, firstNumber(index));
    setLine(r, {});
    r.cells = 0;
    forgetCursor();
    detail.wide = true;
}

void GridModel::appendRow(const std::vector<CellValue> &values)
{
    prepareColumns(int(values.size()));
    Row r;
    const bool texts = std::all_of(values.begin(), values.end(), [](const CellValue &value) {
        return std::holds_alternative<QString>(value);
    });
    if (texts) {
        std::vector<QString> strings;
        strings.reserve(values.size());
        for (const CellValue &value : values) {
            strings.push_back(std::get<QString>(value));
        }
        r = makeTextRow(strings);
    } else {
        RowDetail &detail = r.detailToSet();
        detail.wide = true;
        detail.values = values;
    }
    const int at = newRowIndex();
    beginInsertRows({}, at, at);
    forgetCursor();
    m_rows.insert(m_rows.begin() + at, std::move(r));
    rowsStored(size_t(at), 1);
    endInsertRows();
}

void GridModel::appendTextRows(std::vector<std::vector<QString>> rows)
{
    if (rows.empty()) {
        return;
    }
    size_t widest = 0;
    for (const auto &texts : rows) {
        widest = std::max(widest, texts.size());
    }
    prepareColumns(int(std::min(widest, size_t(Grid::maxColumns) + 1)));
    std::vector<Row> made;
    made.reserve(rows.size() + 1); // and the row for new entries
    for (const auto &texts : rows) {
        made.push_back(makeTextRow(texts));
    }
    insertBeforeNewRow(std::move(made));
}

void GridModel::insertBeforeNewRow(std::vector<Row> made)
{
    const int at = newRowIndex();
    beginInsertRows({}, at, at + int(made.size()) - 1);
    forgetCursor();
    rowsStored(size_t(at), made.size());
    if (m_rows.size() == 1 && made.capacity() > made.size()) {
        // Into an empty table the made rows become the rows: a long table is not moved again.
        made.push_back(std::move(m_rows.back()));
        m_rows.swap(made);
    } else {
        m_rows.insert(m_rows.begin() + at, std::make_move_iterator(made.begin()),
                      std::make_move_iterator(made.end()));
    }
    endInsertRows();
}

void GridModel::appendUtf8Rows(std::span<const QByteArrayView> lines, Grid::Utf8 bytes)
{
    std::vector<Grid::ScannedLine> scanned;
    scanned.reserve(lines.size());
    for (const QByteArrayView line : lines) {
        const gridtext::LineScan scan = gridtext::scanLine(line, bytes == Grid::Utf8::Unchecked);
        // A line with a line break is checked again below and kept as decoded text.
        scanned.push_back(
            {line, int(std::min(scan.tabs + 1, qsizetype(Grid::maxColumns) + 1)), scan.storable});
    }
    appendScannedRows(scanned);
}

void GridModel::appendScannedRows(std::span<const Grid::ScannedLine> lines)
{
    if (lines.empty()) {
        return;
    }
    // The lines that cannot be kept as they are (invalid UTF-8, a line break) are decoded first,
    // so that the columns needed are known before anything changes.
    std::vector<Row> made;
    made.reserve(lines.size() + 1); // and the row for new entries
    made.resize(lines.size());
    std::vector<char> storable(lines.size());
    qsizetype widest = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Grid::ScannedLine &line = lines[i];
        storable[i] = line.validUtf8 || gridtext::scanLine(line.bytes).storable;
        if (storable[i]) {
            widest = std::max(widest, qsizetype(line.pieces));
            made[i].cells = quint16(std::min(line.pieces, Grid::maxColumns));
            continue;
        }
        const QStringList texts = gridtext::decodeUtf8(line.bytes).split(u'\t');
        widest = std::max(widest, texts.size());
        if (widest <= Grid::maxColumns) {
            made[i] = makeTextRow(std::vector<QString>(texts.begin(), texts.end()));
        }
    }
    prepareColumns(int(std::min(widest, qsizetype(Grid::maxColumns) + 1)));
    // The lines go into one block, in their order.
    qsizetype total = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        total += storable[i] ? lines[i].bytes.size() + 1 : 0;
    }
    m_lines.reserve(total);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (storable[i]) {
            const QByteArrayView line = lines[i].bytes;
            Row &stored = made[i];
            stored.size = qint32(line.size() + 1);
            stored.setBytes(m_lines.allocate(stored.size));
            copyBytes(stored.bytes(), line.data(), line.size()); // an empty line has no data
            stored.bytes()[line.size()] = '\t';
        }
    }
    m_lines.closeBlock();
    insertBeforeNewRow(std::move(made));
}

struct GridModel::Reading
{
    char *text = nullptr; // the block
    qsizetype size = 0;
    qsizetype kept = 0; // its bytes that rows keep
    qsizetype widest = 0;
    std::vector<Row> made;
    bool committed = false;

    bool inText(const Row &row) const
    {
        const char *bytes = row.bytes();
        return bytes >= text && bytes < text + size;
    }
};

GridModel::ReadingHandle GridModel::startReading(qsizetype size, qsizetype rows)
{
    ReadingHandle reading(new Reading, DropReading{this});
    // A block of its own, freed once every line in it is rewritten or gone.
    m_lines.closeBlock();
    m_lines.reserve(size);
    reading->text = m_lines.allocate(size);
    m_lines.closeBlock();
    reading->size = size;
    reading->made.reserve(size_t(rows) + 1); // and the row for new entries
    return reading;
}

char *GridModel::readingText(const Reading &reading)
{
    return reading.text;
}

void GridModel::readRow(Reading &reading, qsizetype begin, qint32 length, int pieces,
                        bool validUtf8)
{
    Row &made = reading.made.emplace_back();
    const QByteArrayView line(reading.text + begin, length);
    reading.widest = std::max(reading.widest, qsizetype(pieces));
    if (validUtf8 || gridtext::scanLine(line).storable) {
        made.setBytes(reading.text + begin);
        made.size = length + 1;
        made.cells = quint16(std::min(pieces, Grid::maxColumns));
        reading.kept += made.size;
        return;
    }
    // Invalid UTF-8 is kept as the text it decodes to (U+FFFD), in a line of its own.
    const QStringList texts = gridtext::decodeUtf8(line).split(u'\t');
    if (texts.size() <= Grid::maxColumns) {
        made = makeTextRow(std::vector<QString>(texts.begin(), texts.end()));
    }
}

void GridModel::commitReading(Reading &reading)
{
    prepareColumns(int(std::min(reading.widest, qsizetype(Grid::maxColumns) + 1)));
    for (Row &made : reading.made) {
        if (reading.inText(made)) {
            made.bytes()[made.size - 1] = '\t';
        }
    }
    // The line ends and the lines that are no rows.
    m_lines.release(reading.text, reading.size - reading.kept);
    reading.committed = true;
    if (!reading.made.empty()) {
        insertBeforeNewRow(std::move(reading.made));
    }
    reading.made = std::vector<Row>();
    settleLines();
}

void GridModel::DropReading::operator()(Reading *reading) const
{
    if (!reading->committed) {
        for (Row &made : reading->made) {
            if (!reading->inText(made)) {
                model->m_lines.release(made.bytes(), made.size);
            }
        }
        model->m_lines.release(reading->text, reading->size);
    }
    delete reading;
}

void GridModel::insertEmptyRows(int at, int count)
{
    if (at < 0 || at > newRowIndex()) {
        throw GridError("строки вставляются только выше строки для новых записей");
    }
    if (count <= 0) {
        return;
    }
    beginInsertRows({}, at, at + count - 1);
    std::vector<Row> made(static_cast<size_t>(count));
    forgetCursor();
    m_rows.insert(m_rows.begin() + at, std::make_move_iterator(made.begin()),
                  std::make_move_iterator(made.end()));
    rowsStored(size_t(at), size_t(count));
    endInsertRows();
}

void GridModel::removeRowRange(int first, int count)
{
    if (count <= 0) {
        return;
    }
    checkRow(first);
    checkRow(first + count - 1);
    if (first + count - 1 == newRowIndex()) {
        throw GridError("строку для новых записей удалить нельзя");
    }
    removeRunsBottomUp({{first, count}});
}

void GridModel::removeRowSet(std::vector<int> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.empty()) {
        return;
    }
    checkRow(rows.front());
    checkRow(rows.back());
    if (rows.back() == newRowIndex()) {
        rows.pop_back();
    }
    std::vector<std::pair<int, int>> runs; // bottom-up
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (!runs.empty() && runs.back().first == *it + 1) {
            --runs.back().first;
            ++runs.back().second;
        } else {
            runs.emplace_back(*it, 1);
        }
    }
    removeRunsBottomUp(runs);
}

void GridModel::removeRunsBottomUp(const std::vector<std::pair<int, int>> &runs)
{
    if (runs.empty()) {
        return;
    }
    bool selectionChanged = false;
    forgetCursor();
    for (const auto &[first, count] : runs) {
        beginRemoveRows({}, first, first + count - 1);
        // Every run announced so far lies below this one, so its stored position is its
        // position; the rows stay stored until the last run is announced.
        for (int i = first; i < first + count; ++i) {
            Row &gone = m_rows[size_t(i)];
            if (!m_serials.empty() && m_serials[size_t(i)]) {
                --m_selectedRowCount;
                selectionChanged = true;
            }
            setLine(gone, {});
        }
        m_pendingRuns.insert(m_pendingRuns.begin(), {first, count});
        m_pendingCount += count;
        forgetCursor(); // the rows below moved up
        endRemoveRows();
    }
    // One pass moves the kept rows (and their selection serials) down over the removed ones.
    const auto compact = [this](auto &stored) {
        auto write = stored.begin() + m_pendingRuns.front().first;
        for (size_t i = 0; i < m_pendingRuns.size(); ++i) {
            const auto keptFrom = stored.begin() + m_pendingRuns[i].first + m_pendingRuns[i].second;
            const auto keptTo = i + 1 < m_pendingRuns.size()
                ? stored.begin() + m_pendingRuns[i + 1].first
                : stored.end();
            write = std::move(keptFrom, keptTo, write);
        }
        stored.erase(write, stored.end());
    };
    compact(m_rows);
    if (!m_serials.empty()) {
        compact(m_serials);
    }
    if (!m_numbers.empty()) {
        compact(m_numbers);
    }
    m_pendingRuns.clear();
    m_pendingCount = 0;
    forgetCursor();
    settleLines();
    if (selectionChanged) {
        emit rowSelectionChanged();
    }
}

void GridModel::setRowCount(int count)
{
    if (count < 1) {
        throw GridError("строка для новых записей остаётся всегда");
    }
    const int current = rowCount();
    if (count > current) {
        insertEmptyRows(newRowIndex(), count - current);
        return;
    }
    if (count < current) {
        removeRowRange(count - 1, current - count);
    }
    if (count == 1) {
        Row &fresh = row(0);
        if (selectionSerial(0)) {
            m_serials[0] = 0;
            --m_selectedRowCount;
            emit rowSelectionChanged();
        }
        setLine(fresh, {});
        fresh = Row();
        if (NarrowNumber *number = firstNumber(0)) {
            *number = {};
        }
        forgetCursor();
        if (columnCount() > 0) {
            emit dataChanged(index(0, 0), index(0, columnCount() - 1));
        }
    }
}

// Cells.

CellValue GridModel::value(CellRef cell) const
{
    checkCell(cell);
    const Row &r = row(cell.row);
    if (r.isWide()) {
        return valueOf(r, cell.column);
    }
    if (cell.column >= r.cells) {
        return {};
    }
    if (const double *number = r.numberAt(cell.column, firstNumber(cell.row))) {
        return *number;
    }
    return narrowText(cell);
}

QString GridModel::narrowText(CellRef cell) const
{
    return gridtext::decodeUtf8(narrowBytes(cell));
}

QByteArrayView GridModel::narrowBytes(CellRef cell) const
{
    const Row &r = row(cell.row);
    if (cell.column >= r.cells) {
        return {};
    }
    const Piece piece = locate(cell.row, cell.column);
    return {r.bytes() + piece.start, piece.end - piece.start};
}

std::optional<QByteArrayView> GridModel::narrowCell(CellRef cell) const
{
    checkCell(cell);
    const Row &r = row(cell.row);
    if (r.isWide()) {
        return std::nullopt;
    }
    if (cell.column >= r.cells) {
        return QByteArrayView();
    }
    // From both ends: a huge cell elsewhere in the row is not passed.
    const char *begin = r.bytes();
    const gridtext::CellBytes piece = gridtext::cellAt(begin, begin + r.size, cell.column, r.cells);
    return QByteArrayView(piece.start, piece.end);
}

bool GridModel::hasValue(CellRef cell) const
{
    checkCell(cell);
    const Row &r = row(cell.row);
    if (r.isWide()) {
        return !std::holds_alternative<std::monostate>(valueOf(r, cell.column));
    }
    return cell.column < r.cells;
}

QString GridModel::text(CellRef cell) const
{
    checkCell(cell);
    const Row &r = row(cell.row);
    if (!r.isWide()) {
        return cell.column < r.cells ? narrowText(cell) : QString();
    }
    const auto &values = r.detail()->values;
    if (size_t(cell.column) >= values.size()) {
        return {};
    }
    const CellValue &v = values[size_t(cell.column)];
    if (const QString *text = std::get_if<QString>(&v)) {
        return *text;
    }
    if (const double *number = std::get_if<double>(&v)) {
        return gridtext::numberText(*number);
    }
    return {};
}

std::optional<double> GridModel::number(CellRef cell) const
{
    checkCell(cell);
    return numberIn(
        cell.row, cell.column, [&] { return locate(cell.row, cell.column); },
        gridtext::readNumberUtf8);
}

std::vector<std::optional<double>> GridModel::columnNumbers(int column) const
{
    (void)this->column(column);
    const int rows = rowCount();
    std::vector<std::optional<double>> numbers(static_cast<size_t>(rows));
    // The numbers of the common shape by several threads; the others (no value inside a wide
    // row, a text only the culture reads) here.
    const char16_t separator = Culture::current().decimalSeparator().unicode();
    const auto readPlain = [separator](QByteArrayView bytes) {
        return gridtext::readPlainNumberUtf8(bytes, separator);
    };
    forEachShared(
        rows,
        [&](int index) {
            const Row &r = row(index);
            if (r.isWide()) {
                return false;
            }
            numbers[size_t(index)] = numberIn(
                index, column, [&] { return pieceOf(r.line(), column); }, readPlain);
            return numbers[size_t(index)].has_value();
        },
        [&](int index) {
            const Row &r = row(index);
            numbers[size_t(index)] = numberIn(
                index, column, [&] { return pieceOf(r.line(), column); }, gridtext::readNumberUtf8);
        });
    return numbers;
}

void GridModel::rowNumbers(std::span<const int> rows, int left, int right,
                           std::span<double> out) const
{
    const int width = right - left + 1;
    if (rows.empty() || width <= 0) {
        return;
    }
    checkCell({rows.front(), left});
    checkCell({rows.front(), right});
    // A narrow row is read in one pass over its line by several threads: its numbers of the
    // common shape, and the texts that surely are none. The cells only the culture can read, and
    // wide rows, are then read here, as number() would.
    const char16_t separator = Culture::current().decimalSeparator().unicode();
    const gridtext::NumberShape shape;
    std::vector<char> forCulture(out.size());
    forEachShared(
        int(rows.size()),
        [&](int i) {
            const Row &r = row(rows[size_t(i)]);
            const NarrowNumber *firstOfRow = firstNumber(rows[size_t(i)]);
            if (r.isWide()) {
                return false;
            }
            const size_t first = size_t(i) * size_t(width);
            gridtext::readPlainNumbersUtf8(r.line(), r.cells, left, right, separator, shape,
                                           &out[first], &forCulture[first]);
            // The numbers the row holds stand for their texts.
            for (int column = left; column <= std::min(right, r.cells - 1); ++column) {
                if (const double *number = r.numberAt(column, firstOfRow)) {
                    out[first + size_t(right - column)] = *number;
                    forCulture[first + size_t(right - column)] = 0;
                }
            }
            return true;
        },
        [&](int i) {
            const size_t first = size_t(i) * size_t(width);
            for (int column = right; column >= left; --column) {
                forCulture[first + size_t(right - column)] = 1;
            }
        });
    const auto flagged = [&](size_t from) {
        return size_t(std::find(forCulture.begin() + qsizetype(from), forCulture.end(), 1)
                      - forCulture.begin());
    };
    for (size_t at = flagged(0); at < out.size(); at = flagged(at + 1)) {
        const int index = rows[at / size_t(width)];
        out[at] = number({index, right - int(at % size_t(width))}).value_or(0.0);
    }
}

std::optional<double> GridModel::numberIn(int index, int column, const auto &where,
                                          const auto &read) const
{
    const Row &r = row(index);
    if (!r.isWide()) {
        if (column >= r.cells) {
            return 0.0;
        }
        if (const double *number = r.numberAt(column, firstNumber(index))) {
            return *number;
        }
        const Piece piece = where();
        return read(QByteArrayView(r.bytes() + piece.start, piece.end - piece.start));
    }
    const CellValue v = valueOf(r, column);
    if (const double *number = std::get_if<double>(&v)) {
        return *number;
    }
    if (const QString *text = std::get_if<QString>(&v)) {
        return gridtext::readNumber(*text);
    }
    return 0.0;
}

void GridModel::setValue(CellRef cell, const CellValue &value)
{
    checkCell(cell);
    if (cell.row == newRowIndex()) {
        if (std::holds_alternative<std::monostate>(value)) {
            return;
        }
        const int fresh = rowCount();
        beginInsertRows({}, fresh, fresh);
        forgetCursor();
        m_rows.emplace_back();
        rowsStored(m_rows.size() - 1, 1);
        endInsertRows();
    }
    const bool changed = store(cell, value);
    settleLines();
    if (changed) {
        const QModelIndex at = index(cell.row, cell.column);
        emit dataChanged(at, at, {Qt::DisplayRole, Qt::EditRole});
    }
}

void GridModel::setColumnValues(int column, std::span<const int> rows,
                                std::span<const CellValue> values,
                                const std::function<void(std::span<const int> rows)> &stored)
{
    if (rows.size() != values.size()) {
        throw GridError("число строк не совпадает с числом значений");
    }
    for (const int r : rows) {
        checkCell({r, column});
        if (r == newRowIndex()) {
            throw GridError("нельзя записать значения в строку для новых записей");
        }
    }
    // The numbers' texts of a long column are written by several threads first.
    constexpr int longest = 32;
    const int count = int(rows.size());
    std::vector<char> texts;
    std::vector<qint8> lengths;
    if (count >= parallelRows) {
        texts.resize(size_t(count) * longest);
        lengths.assign(size_t(count), 0);
        const char16_t separator = Culture::current().decimalSeparator().unicode();
        // A text only the culture writes is left to store().
        forEachShared(
            count,
            [&](int i) {
                if (const double *number = std::get_if<double>(&values[size_t(i)])) {
                    char buffer[64];
                    const int length = gridtext::plainNumberUtf8(*number, separator, buffer);
                    if (length <= longest) {
                        std::memcpy(&texts[size_t(i) * longest], buffer, size_t(length));
                        lengths[size_t(i)] = qint8(length);
                    }
                }
                return true;
            },
            [](int) {});
    }
    std::vector<int> sorted; // the rows whose text changed
    sorted.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const QByteArrayView text = lengths.empty() || lengths[i] == 0
            ? QByteArrayView()
            : QByteArrayView(&texts[i * longest], lengths[i]);
        if (store({rows[i], column}, values[i], text)) {
            sorted.push_back(rows[i]);
        }
    }
    settleLines();
    if (!std::is_sorted(sorted.begin(), sorted.end())) {
        std::sort(sorted.begin(), sorted.end());
    }
    if (stored) {
        stored(sorted);
    }
    for (size_t first = 0; first < sorted.size();) {
        size_t last = first;
        while (last + 1 < sorted.size() && sorted[last + 1] <= sorted[last] + 1) {
            ++last;
        }
        emit dataChanged(index(sorted[first], column), index(sorted[last], column),
                         {Qt::DisplayRole, Qt::EditRole});
        first = last + 1;
    }
}

bool GridModel::store(CellRef cell, const CellValue &value, QByteArrayView numberText)
{
    if (const Write write = storeNarrow(cell, value, numberText); write != Write::NotNarrow) {
        return write == Write::Changed;
    }
    makeWide(cell.row);
    Row &r = row(cell.row);
    auto &values = r.detail()->values;
    if (values.size() <= size_t(cell.column)) {
        if (std::holds_alternative<std::monostate>(value)) {
            return false;
        }
        values.resize(size_t(cell.column) + 1);
    }
    CellValue &stored = values[size_t(cell.column)];
    const bool changed = stored != value;
    stored = value;
    return changed;
}

GridModel::Write GridModel::storeNarrow(CellRef cell, const CellValue &value,
                                        QByteArrayView numberText)
{
    Row &r = row(cell.row);
    if (r.isWide() || cell.column >= r.cells) {
        return Write::NotNarrow; // a cell without a value has no piece to write into
    }
    char numberBytes[64];
    QByteArray textBytes;
    QByteArrayView bytes;
    const double *number = std::get_if<double>(&value);
    if (number && !numberText.isEmpty()) {
        bytes = numberText;
    } else if (number) {
        bytes = QByteArrayView(numberBytes, gridtext::numberUtf8(*number, numberBytes));
    } else if (const QString *text = std::get_if<QString>(&value);
               text && text->isValidUtf16() && !gridtext::hasTabOrLineBreak(*text)) {
        textBytes = text->toUtf8();
        bytes = textBytes;
    } else {
        return Write::NotNarrow;
    }
    const Piece piece = locate(cell.row, cell.column);
    const bool changed = QByteArrayView(r.bytes() + piece.start, piece.end - piece.start) != bytes;
    if (changed) {
        replacePiece(r, piece, bytes); // the cursor's start stays
    }
    if (number) {
        r.setNumber(cell.column, *number, firstNumberToSet(cell.row));
    } else {
        r.clearNumber(cell.column, firstNumber(cell.row));
    }
    return changed ? Write::Changed : Write::Unchanged;
}

const GridModel::CellExtra *GridModel::extra(CellRef cell) const
{
    checkCell(cell);
    const Row &r = row(cell.row);
    const RowDetail *detail = r.detail();
    if (!detail || detail->extras.size() <= size_t(cell.column)) {
        return nullptr;
    }
    return &detail->extras[size_t(cell.column)];
}

GridModel::CellExtra &GridModel::extraToSet(CellRef cell)
{
    checkCell(cell);
    Row &r = row(cell.row);
    auto &extras = r.detailToSet().extras;
    if (extras.size() <= size_t(cell.column)) {
        extras.resize(size_t(cell.column) + 1);
    }
    return extras[size_t(cell.column)];
}

QString GridModel::tag(CellRef cell) const
{
    const CellExtra *found = extra(cell);
    return found ? found->tag : QString();
}

void GridModel::setTag(CellRef cell, const QString &tag)
{
    extraToSet(cell).tag = tag;
    const QModelIndex changed = index(cell.row, cell.column);
    emit dataChanged(changed, changed, {Qt::UserRole});
}

const CellStyle &GridModel::ownStyle(CellRef cell) const
{
    const CellExtra *found = extra(cell);
    return found ? found->style : noStyle;
}

void GridModel::setOwnStyle(CellRef cell, const CellStyle &style)
{
    extraToSet(cell).style = style;
    const QModelIndex changed = index(cell.row, cell.column);
    emit dataChanged(changed, changed, {Qt::FontRole, Qt::BackgroundRole, Qt::ForegroundRole});
}

bool GridModel::rowHasOwnStyles(int index) const
{
    const Row &r = row(index);
    const RowDetail *detail = r.detail();
    return detail
        && std::any_of(detail->extras.begin(), detail->extras.end(),
                       [](const CellExtra &extra) { return extra.style != noStyle; });
}

std::optional<QByteArrayView> GridModel::narrowLine(int index) const
{
    const Row &r = row(index);
    if (r.isWide()) {
        return std::nullopt;
    }
    return r.line();
}

void GridModel::appendFileForm(int index, QByteArray &out) const
{
    checkRow(index);
    const Row &r = row(index);
    const int columns = columnCount();
    if (!r.isWide()) {
        out.append(r.line());
        out.append(columns - r.cells, '\t');
        return;
    }
    const auto &values = r.detail()->values;
    for (int c = 0; c < columns; ++c) {
        if (size_t(c) < values.size()) {
            const CellValue &v = values[size_t(c)];
            if (const QString *text = std::get_if<QString>(&v)) {
                gridtext::appendFlattenedUtf8(*text, out);
            } else if (const double *number = std::get_if<double>(&v)) {
                gridtext::appendNumberUtf8(*number, out);
            }
        }
        out.append('\t');
    }
}

// The term as UTF-8 for a byte search in narrow rows, when such a search finds exactly what a
// search of the decoded texts would (a lone surrogate does not survive the encoding).
struct GridModel::Term
{
    explicit Term(QStringView term, const gridtext::ByteCounts *counts = nullptr)
        : text(term)
        , bytesExact(term.isValidUtf16())
        , crossesCells(gridtext::hasTabOrLineBreak(term))
        , bytes(term.toUtf8(), counts)
    { }
    QStringView text;
    bool bytesExact;
    bool crossesCells;
    gridtext::ByteSearch bytes;
};

int GridModel::findInRow(int index, QStringView term) const
{
    checkRow(index);
    return find(index, Term(term));
}

std::vector<char> GridModel::rowsContaining(QStringView term) const
{
    // How often each byte occurs, from a few hundred rows: the search sifts by the term's
    // rarest bytes (in dates and numbers a digit or a point is anything but rare).
    gridtext::ByteCounts counts{};
    const int step = std::max(1, rowCount() / 256);
    for (int r = 0; r < rowCount(); r += step) {
        if (const std::optional<QByteArrayView> line = narrowLine(r)) {
            for (const char byte : *line) {
                ++counts[uchar(byte)];
            }
        }
    }
    const Term prepared(term, &counts);
    const int rows = rowCount();
    std::vector<char> found(static_cast<size_t>(rows));
    // A long table by several threads; the wide rows, whose numbers only the culture writes,
    // here.
    const auto search = [&](int r) {
        found[size_t(r)] = find(r, prepared) >= 0;
    };
    forEachShared(
        rows,
        [&](int r) {
            if (row(r).isWide()) {
                return false;
            }
            search(r);
            return true;
        },
        search);
    return found;
}

int GridModel::find(int index, const Term &term) const
{
    const Row &r = row(index);
    if (r.isWide()) {
        const auto &values = r.detail()->values;
        for (size_t c = 0; c < values.size(); ++c) {
            const CellValue &v = values[c];
            if (const QString *text = std::get_if<QString>(&v)) {
                if (text->contains(term.text)) {
                    return int(c);
                }
            } else if (const double *number = std::get_if<double>(&v)) {
                if (gridtext::numberText(*number).contains(term.text)) {
                    return int(c);
                }
            }
        }
        return -1;
    }
    if (r.size == 0 || term.crossesCells) {
        return -1; // no cell, or no narrow cell holds a tab or a line break
    }
    if (term.text.isEmpty()) {
        return 0;
    }
    const char *begin = r.bytes();
    if (term.bytesExact) {
        const qsizetype hit = term.bytes.indexIn(r.line());
        return hit < 0 ? -1 : int(std::count(begin, begin + hit, '\t'));
    }
    const char *end = begin + r.size;
    int column = 0;
    for (const char *p = begin; p < end; ++column) {
        const char *tab = static_cast<const char *>(std::memchr(p, '\t', size_t(end - p)));
        if (gridtext::decodeUtf8(QByteArrayView(p, tab - p)).contains(term.text)) {
            return column;
        }
        p = tab + 1;
    }
    return -1;
}

// Row flags.

bool GridModel::isHidden(int index) const
{
    return row(index).hidden;
}

void GridModel::setHidden(int index, bool hidden)
{
    checkRow(index);
    row(index).hidden = hidden && index != newRowIndex();
}

bool GridModel::isHeightStale(int index) const
{
    return row(index).heightStale;
}

void GridModel::setHeightStale(int index, bool stale)
{
    row(index).heightStale = stale;
}

std::vector<int> GridModel::hiddenRows() const
{
    std::vector<int> hidden;
    for (int r = 0; r < rowCount(); ++r) {
        if (row(r).hidden) {
            hidden.push_back(r);
        }
    }
    return hidden;
}

quint32 GridModel::selectionSerial(int index) const
{
    return m_serials.empty() ? 0 : m_serials[stored(index)];
}

quint32 GridModel::nextSerial()
{
    if (m_selectionSerial == std::numeric_limits<quint32>::max()) {
        // Renumber in the same order; four billion selections would take a long session.
        std::vector<std::pair<quint32, int>> order;
        for (int r = 0; r < rowCount(); ++r) {
            if (const quint32 serial = selectionSerial(r)) {
                order.emplace_back(serial, r);
            }
        }
        std::sort(order.begin(), order.end());
        m_selectionSerial = 0;
        for (const auto &[serial, r] : order) {
            serialToSet(r) = ++m_selectionSerial;
        }
    }
    return ++m_selectionSerial;
}

void GridModel::setRowSelected(int index, bool selected)
{
    checkRow(index);
    if (bool(selectionSerial(index)) == selected) {
        if (selected) {
            const quint32 serial = nextSerial(); // selected again: now the most recent
            serialToSet(index) = serial;
            emit rowSelectionChanged();
        }
        return;
    }
    const quint32 serial = selected ? nextSerial() : 0;
    serialToSet(index) = serial;
    m_selectedRowCount += selected ? 1 : -1;
    emit rowSelectionChanged();
}

void GridModel::setRowSelection(const std::vector<char> &selected)
{
    const int count = std::min(rowCount(), int(selected.size()));
    for (int i = 0; i < count; ++i) {
        if (selected[size_t(i)]) {
            if (!selectionSerial(i)) {
                ++m_selectedRowCount;
            }
            const quint32 serial = nextSerial();
            serialToSet(i) = serial;
        } else if (selectionSerial(i)) {
            serialToSet(i) = 0;
            --m_selectedRowCount;
        }
    }
    emit rowSelectionChanged();
}

void GridModel::selectAllRows()
{
    setRowSelection(std::vector<char>(size_t(rowCount()), 1));
}

void GridModel::clearRowSelection()
{
    if (m_selectedRowCount == 0) {
        return;
    }
    m_serials = {};
    m_selectedRowCount = 0;
    emit rowSelectionChanged();
}

std::vector<int> GridModel::selectedRows() const
{
    std::vector<std::pair<quint32, int>> order;
    order.reserve(size_t(m_selectedRowCount));
    for (int r = 0; r < rowCount() && int(order.size()) < m_selectedRowCount; ++r) {
        if (const quint32 serial = selectionSerial(r)) {
            order.emplace_back(serial, r);
        }
    }
    // Rows selected together (select all, a find) have rising serials: reversing is sorting.
    if (std::is_sorted(order.begin(), order.end())) {
        std::reverse(order.begin(), order.end());
    } else {
        std::sort(order.begin(), order.end(), std::greater<>());
    }
    std::vector<int> rows;
    rows.reserve(order.size());
    for (const auto &entry : order) {
        rows.push_back(entry.second);
    }
    return rows;
}

} // namespace toolkit
