// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "toolkit/grid/RowStore.h"

#include "toolkit/Blocks.h"
#include "toolkit/Culture.h"
#include "toolkit/grid/GridText.h"

#include <algorithm>
#include <cstring>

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

struct RowStore::CellExtra
{
    QString tag;
    CellStyle style;
};

// A row's rare parts: the wide form, the numbers of the narrow form beyond its first, and the
// cells' tags and own styles.
struct RowStore::RowDetail
{
    bool wide = false;
    std::vector<CellValue> values; // the wide form; cells beyond have no value
    std::vector<NarrowNumber> numbers;
    std::vector<CellExtra> extras; // by column; cells beyond have none
};

// A row's rare parts, allocated when it first has one; the line's address moves here with them.
struct RowStore::RowMore
{
    char *bytes = nullptr;
    std::unique_ptr<RowDetail> detail;
};

// The narrow form is the line at bytes(): each present cell's UTF-8 text followed by a tab, no
// tab or line break inside; cells beyond the pieces have no value; a cell listed among the
// numbers holds that number, its text in the line. A wide row keeps its values in detail.
// Sixteen bytes: a table of a million rows keeps a million of them, so what most rows never
// have (a detail) lies behind the line's pointer, and the first number of each row (`first`
// below: a budget row holds one, its sum) in an array beside the rows, made when a row first
// needs one; the model keeps its row flags beside them in the same way.
struct RowStore::Row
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
    // The line's bytes in the store's blocks (null for no piece), or, with hasMore, the
    // RowMore that holds their address.
    void *where = nullptr;

public:
    qint32 size = 0;
    quint16 cells : 15 = 0; // narrow: the pieces in the line (at most Grid::maxColumns)
private:
    quint16 hasMore : 1 = 0;

public:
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
        other.where = nullptr;
        other.hasMore = 0;
    }
};

RowStore::RowStore()
{
    static_assert(sizeof(void *) != 8 || sizeof(Row) == 16);
}

RowStore::~RowStore() = default;

int RowStore::rowCount() const
{
    return int(m_rows.size());
}

inline RowStore::Row &RowStore::row(int index)
{
    return m_rows[size_t(index)];
}

inline const RowStore::Row &RowStore::row(int index) const
{
    return m_rows[size_t(index)];
}

void RowStore::rowsStored(size_t at, size_t count)
{
    if (!m_numbers.empty()) {
        m_numbers.insert(m_numbers.begin() + qsizetype(at), count, NarrowNumber());
    }
}

RowStore::NarrowNumber *RowStore::firstNumber(int index)
{
    return m_numbers.empty() ? nullptr : &m_numbers[size_t(index)];
}

const RowStore::NarrowNumber *RowStore::firstNumber(int index) const
{
    return m_numbers.empty() ? nullptr : &m_numbers[size_t(index)];
}

RowStore::NarrowNumber &RowStore::firstNumberToSet(int index)
{
    if (m_numbers.empty()) {
        m_numbers.assign(m_rows.size(), NarrowNumber());
    }
    return m_numbers[size_t(index)];
}

RowStore::Piece RowStore::pieceOf(QByteArrayView line, int column)
{
    const char *begin = line.data();
    const gridtext::CellBytes cell = gridtext::cellAt(begin, begin + line.size(), column);
    return {int(cell.start - begin), int(cell.end - begin)};
}

RowStore::Piece RowStore::locate(int index, int column) const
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

void RowStore::setLine(Row &r, QByteArrayView line)
{
    m_lines.release(r.bytes(), r.size);
    r.setBytes(nullptr);
    r.size = qint32(line.size());
    if (!line.isEmpty()) {
        r.setBytes(m_lines.allocate(line.size()));
        std::memcpy(r.bytes(), line.data(), size_t(line.size()));
    }
}

void RowStore::cutLine(Row &r, int from, int to)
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

void RowStore::replacePiece(Row &r, Piece piece, QByteArrayView bytes)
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

void RowStore::settleLines()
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

CellValue RowStore::wideValue(const Row &r, int column)
{
    const auto &values = r.detail()->values;
    return size_t(column) < values.size() ? values[size_t(column)] : CellValue();
}

// Columns.

void RowStore::setColumnCount(int count)
{
    if (count >= m_columns) {
        m_columns = count;
        return;
    }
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
    m_columns = count;
    settleLines();
}

void RowStore::removeColumn(int column)
{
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
    --m_columns;
    settleLines();
}

// Rows.

RowStore::NewRows::NewRows(RowStore &store)
    : m_store(&store)
{ }

RowStore::NewRows::NewRows(NewRows &&other) noexcept
    : m_store(other.m_store)
    , m_rows(std::move(other.m_rows))
    , m_columns(other.m_columns)
{
    other.m_rows.clear();
}

RowStore::NewRows::~NewRows()
{
    for (Row &made : m_rows) {
        m_store->m_lines.release(made.bytes(), made.size);
    }
}

qsizetype RowStore::NewRows::size() const
{
    return qsizetype(m_rows.size());
}

RowStore::Row RowStore::makeTextRow(const std::vector<QString> &texts)
{
    Row result;
    // As storeNarrow(): a lone surrogate would not survive the UTF-8 of a line.
    const bool narrow = std::all_of(texts.begin(), texts.end(), [](const QString &text) {
        return gridtext::lineCanHold(text);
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

void RowStore::makeWide(int index)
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

RowStore::NewRows RowStore::valueRow(const std::vector<CellValue> &values)
{
    NewRows made(*this);
    made.m_columns = int(std::min(values.size(), size_t(Grid::maxColumns) + 1));
    const bool texts = std::all_of(values.begin(), values.end(), [](const CellValue &value) {
        return std::holds_alternative<QString>(value);
    });
    if (texts) {
        std::vector<QString> strings;
        strings.reserve(values.size());
        for (const CellValue &value : values) {
            strings.push_back(std::get<QString>(value));
        }
        made.m_rows.push_back(makeTextRow(strings));
    } else {
        RowDetail &detail = made.m_rows.emplace_back().detailToSet();
        detail.wide = true;
        detail.values = values;
    }
    return made;
}

RowStore::NewRows RowStore::textRows(const std::vector<std::vector<QString>> &rows)
{
    NewRows made(*this);
    size_t widest = 0;
    for (const auto &texts : rows) {
        widest = std::max(widest, texts.size());
    }
    made.m_columns = int(std::min(widest, size_t(Grid::maxColumns) + 1));
    if (made.m_columns > Grid::maxColumns) {
        return made; // refused by the caller: no line is worth making
    }
    made.m_rows.reserve(rows.size() + 1); // and the row that follows them
    for (const auto &texts : rows) {
        made.m_rows.push_back(makeTextRow(texts));
    }
    return made;
}

RowStore::NewRows RowStore::utf8Rows(std::span<const QByteArrayView> lines, linerows::Utf8 bytes)
{
    std::vector<linerows::ScannedLine> scanned;
    scanned.reserve(lines.size());
    for (const QByteArrayView line : lines) {
        const gridtext::LineScan scan
            = gridtext::scanLine(line, bytes == linerows::Utf8::Unchecked);
        // A line with a line break is checked again below and kept as decoded text.
        scanned.push_back(
            {line, int(std::min(scan.tabs + 1, qsizetype(Grid::maxColumns) + 1)), scan.storable});
    }
    return scannedRows(scanned);
}

RowStore::NewRows RowStore::scannedRows(std::span<const linerows::ScannedLine> lines)
{
    NewRows result(*this);
    // The lines that cannot be kept as they are (invalid UTF-8, a line break) are decoded first,
    // so that the columns needed are known before any line is copied.
    std::vector<Row> &made = result.m_rows;
    made.reserve(lines.size() + 1); // and the row that follows them
    made.resize(lines.size());
    std::vector<char> storable(lines.size());
    qsizetype widest = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const linerows::ScannedLine &line = lines[i];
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
    result.m_columns = int(std::min(widest, qsizetype(Grid::maxColumns) + 1));
    if (result.m_columns > Grid::maxColumns) {
        return result; // refused by the caller
    }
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
    return result;
}

struct RowStore::Reading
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

RowStore::ReadingHandle RowStore::startReading(qsizetype size, qsizetype rows)
{
    ReadingHandle reading(new Reading, DropReading{this});
    // A block of its own, freed once every line in it is rewritten or gone.
    m_lines.closeBlock();
    m_lines.reserve(size);
    reading->text = m_lines.allocate(size);
    m_lines.closeBlock();
    reading->size = size;
    reading->made.reserve(size_t(rows) + 1); // and the row that follows them
    return reading;
}

char *RowStore::readingText(const Reading &reading)
{
    return reading.text;
}

void RowStore::readRow(Reading &reading, qsizetype begin, qint32 length, int pieces, bool validUtf8)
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

int RowStore::readingColumns(const Reading &reading)
{
    return int(std::min(reading.widest, qsizetype(Grid::maxColumns) + 1));
}

RowStore::NewRows RowStore::commitReading(Reading &reading)
{
    for (Row &made : reading.made) {
        if (reading.inText(made)) {
            made.bytes()[made.size - 1] = '\t';
        }
    }
    // The line ends and the lines that are no rows.
    m_lines.release(reading.text, reading.size - reading.kept);
    reading.committed = true;
    NewRows result(*this);
    result.m_rows = std::move(reading.made);
    result.m_columns = readingColumns(reading);
    reading.made = std::vector<Row>();
    return result;
}

void RowStore::DropReading::operator()(Reading *reading) const
{
    if (!reading->committed) {
        for (Row &made : reading->made) {
            if (!reading->inText(made)) {
                store->m_lines.release(made.bytes(), made.size);
            }
        }
        store->m_lines.release(reading->text, reading->size);
    }
    delete reading;
}

void RowStore::insertRows(int at, NewRows rows)
{
    std::vector<Row> &made = rows.m_rows;
    forgetCursor();
    rowsStored(size_t(at), made.size());
    if (at == 0 && m_rows.size() <= made.capacity() - made.size()) {
        // Into an empty table the made rows become the rows: a long table is not moved again.
        made.insert(made.end(), std::make_move_iterator(m_rows.begin()),
                    std::make_move_iterator(m_rows.end()));
        m_rows.swap(made);
    } else {
        m_rows.insert(m_rows.begin() + at, std::make_move_iterator(made.begin()),
                      std::make_move_iterator(made.end()));
    }
    made.clear(); // moved from: no lines of their own
    settleLines();
}

void RowStore::insertEmptyRows(int at, int count)
{
    std::vector<Row> made(static_cast<size_t>(count));
    forgetCursor();
    m_rows.insert(m_rows.begin() + at, std::make_move_iterator(made.begin()),
                  std::make_move_iterator(made.end()));
    rowsStored(size_t(at), size_t(count));
}

void RowStore::removeRuns(std::span<const std::pair<int, int>> runs)
{
    if (runs.empty()) {
        return;
    }
    forgetCursor();
    for (const auto &[first, count] : runs) {
        for (int i = first; i < first + count; ++i) {
            setLine(row(i), {});
        }
    }
    eraseRuns(m_rows, runs);
    if (!m_numbers.empty()) {
        eraseRuns(m_numbers, runs);
    }
    settleLines();
}

void RowStore::clearRow(int index)
{
    Row &fresh = row(index);
    setLine(fresh, {});
    fresh = Row();
    if (NarrowNumber *number = firstNumber(index)) {
        *number = {};
    }
    forgetCursor();
}

// Cells.

CellValue RowStore::value(CellRef cell) const
{
    const Row &r = row(cell.row);
    if (r.isWide()) {
        return wideValue(r, cell.column);
    }
    if (cell.column >= r.cells) {
        return {};
    }
    if (const double *number = r.numberAt(cell.column, firstNumber(cell.row))) {
        return *number;
    }
    return narrowText(cell);
}

QString RowStore::narrowText(CellRef cell) const
{
    return gridtext::decodeUtf8(narrowBytes(cell));
}

QByteArrayView RowStore::narrowBytes(CellRef cell) const
{
    const Row &r = row(cell.row);
    if (cell.column >= r.cells) {
        return {};
    }
    const Piece piece = locate(cell.row, cell.column);
    return {r.bytes() + piece.start, piece.end - piece.start};
}

std::optional<QByteArrayView> RowStore::narrowCell(CellRef cell) const
{
    return shared().narrowCell(cell);
}

bool RowStore::hasValue(CellRef cell) const
{
    const Row &r = row(cell.row);
    if (r.isWide()) {
        return !std::holds_alternative<std::monostate>(wideValue(r, cell.column));
    }
    return cell.column < r.cells;
}

QString RowStore::text(CellRef cell) const
{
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

namespace {

std::optional<double> numberOfValue(const CellValue &v)
{
    if (const double *number = std::get_if<double>(&v)) {
        return *number;
    }
    if (const QString *text = std::get_if<QString>(&v)) {
        return gridtext::readNumber(*text);
    }
    return 0.0;
}

} // namespace

std::optional<double> RowStore::number(CellRef cell) const
{
    const Row &r = row(cell.row);
    if (r.isWide()) {
        return numberOfValue(wideValue(r, cell.column));
    }
    if (cell.column >= r.cells) {
        return 0.0;
    }
    if (const double *number = r.numberAt(cell.column, firstNumber(cell.row))) {
        return *number;
    }
    const Piece piece = locate(cell.row, cell.column);
    return gridtext::readNumberUtf8(
        QByteArrayView(r.bytes() + piece.start, piece.end - piece.start));
}

std::vector<std::optional<double>> RowStore::columnNumbers(int column) const
{
    const int count = rowCount();
    std::vector<std::optional<double>> numbers(static_cast<size_t>(count));
    // The numbers of the common shape by several threads; the others (no value inside a wide
    // row, a text only the culture reads) here.
    const char16_t separator = Culture::current().decimalSeparator().unicode();
    const auto readPlain = [separator](QByteArrayView bytes) {
        return gridtext::readPlainNumberUtf8(bytes, separator);
    };
    const SharedRows rows = shared();
    forEachShared(
        count,
        [&numbers, &rows, column, &readPlain](int index) {
            if (rows.isWide(index)) {
                return false;
            }
            numbers[size_t(index)] = rows.narrowNumber(index, column, readPlain);
            return numbers[size_t(index)].has_value();
        },
        [&numbers, &rows, column](int index) {
            numbers[size_t(index)] = rows.isWide(index)
                ? numberOfValue(wideValue(rows.row(index), column))
                : rows.narrowNumber(index, column, gridtext::readNumberUtf8);
        });
    return numbers;
}

void RowStore::rowNumbers(std::span<const int> rows, int left, int right,
                          std::span<double> out) const
{
    const int width = right - left + 1;
    if (rows.empty() || width <= 0) {
        return;
    }
    // A narrow row is read in one pass over its line by several threads: its numbers of the
    // common shape, and the texts that surely are none. The cells only the culture can read, and
    // wide rows, are then read here, as number() would.
    const char16_t separator = Culture::current().decimalSeparator().unicode();
    const gridtext::NumberShape shape;
    std::vector<char> forCulture(out.size());
    const SharedRows shared = this->shared();
    forEachShared(
        int(rows.size()),
        [&shared, &rows, &out, &forCulture, &shape, left, right, width, separator](int i) {
            const Row &r = shared.row(rows[size_t(i)]);
            const NarrowNumber *firstOfRow = shared.firstNumber(rows[size_t(i)]);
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
        [&forCulture, left, right, width](int i) {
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

std::vector<int> RowStore::setColumnValues(int column, std::span<const int> rows,
                                           std::span<const CellValue> values)
{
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
            [&texts, &lengths, values, separator](int i) {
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
    std::vector<int> changed;
    changed.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const QByteArrayView text = lengths.empty() || lengths[i] == 0
            ? QByteArrayView()
            : QByteArrayView(&texts[i * longest], lengths[i]);
        if (store({rows[i], column}, values[i], text)) {
            changed.push_back(rows[i]);
        }
    }
    settleLines();
    return changed;
}

bool RowStore::setValue(CellRef cell, const CellValue &value)
{
    const bool changed = store(cell, value);
    settleLines();
    return changed;
}

bool RowStore::store(CellRef cell, const CellValue &value, QByteArrayView numberText)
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

RowStore::Write RowStore::storeNarrow(CellRef cell, const CellValue &value,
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
               text && gridtext::lineCanHold(*text)) {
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

const RowStore::CellExtra *RowStore::extra(CellRef cell) const
{
    const RowDetail *detail = row(cell.row).detail();
    if (!detail || detail->extras.size() <= size_t(cell.column)) {
        return nullptr;
    }
    return &detail->extras[size_t(cell.column)];
}

RowStore::CellExtra &RowStore::extraToSet(CellRef cell)
{
    auto &extras = row(cell.row).detailToSet().extras;
    if (extras.size() <= size_t(cell.column)) {
        extras.resize(size_t(cell.column) + 1);
    }
    return extras[size_t(cell.column)];
}

QString RowStore::tag(CellRef cell) const
{
    const CellExtra *found = extra(cell);
    return found ? found->tag : QString();
}

void RowStore::setTag(CellRef cell, const QString &tag)
{
    extraToSet(cell).tag = tag;
}

const CellStyle &RowStore::ownStyle(CellRef cell) const
{
    const CellExtra *found = extra(cell);
    return found ? found->style : noStyle;
}

void RowStore::setOwnStyle(CellRef cell, const CellStyle &style)
{
    extraToSet(cell).style = style;
}

bool RowStore::rowHasOwnStyles(int index) const
{
    return shared().hasOwnStyles(index);
}

std::optional<QByteArrayView> RowStore::narrowLine(int index) const
{
    return shared().narrowLine(index);
}

void RowStore::appendFileForm(int index, QByteArray &out) const
{
    const Row &r = row(index);
    if (!r.isWide()) {
        out.append(r.line());
        out.append(m_columns - r.cells, '\t');
        return;
    }
    const auto &values = r.detail()->values;
    for (int c = 0; c < m_columns; ++c) {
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
struct RowStore::Term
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

int RowStore::findInRow(int index, QStringView term) const
{
    return shared().find(index, Term(term));
}

std::vector<char> RowStore::rowsContaining(QStringView term) const
{
    const SharedRows shared = this->shared();
    // How often each byte occurs, from a few hundred rows: the search sifts by the term's
    // rarest bytes (in dates and numbers a digit or a point is anything but rare).
    gridtext::ByteCounts counts{};
    const int count = rowCount();
    const int step = std::max(1, count / 256);
    for (int r = 0; r < count; r += step) {
        if (const std::optional<QByteArrayView> line = shared.narrowLine(r)) {
            for (const char byte : *line) {
                ++counts[uchar(byte)];
            }
        }
    }
    const Term prepared(term, &counts);
    std::vector<char> found(static_cast<size_t>(count));
    // A long table by several threads; the wide rows, whose numbers only the culture writes,
    // here.
    const auto search = [&found, &shared, &prepared](int r) {
        found[size_t(r)] = shared.find(r, prepared) >= 0;
    };
    forEachShared(
        count,
        [&shared, &search](int r) {
            if (shared.isWide(r)) {
                return false;
            }
            search(r);
            return true;
        },
        search);
    return found;
}

// The rows without the cursor.

RowStore::SharedRows::SharedRows(const RowStore &store,
                                 std::span<const std::pair<int, int>> skipped)
    : m_rows(store.m_rows.data())
    , m_numbers(store.m_numbers.empty() ? nullptr : store.m_numbers.data())
    , m_skipped(skipped)
    , m_count(store.rowCount())
{
    for (const auto &run : skipped) {
        m_count -= run.second;
    }
}

const RowStore::Row &RowStore::SharedRows::row(int index) const
{
    return m_rows[size_t(skipRuns(index, m_skipped))];
}

const RowStore::NarrowNumber *RowStore::SharedRows::firstNumber(int index) const
{
    return m_numbers ? &m_numbers[size_t(skipRuns(index, m_skipped))] : nullptr;
}

bool RowStore::SharedRows::isWide(int index) const
{
    return row(index).isWide();
}

std::optional<QByteArrayView> RowStore::SharedRows::narrowLine(int index) const
{
    const Row &r = row(index);
    if (r.isWide()) {
        return std::nullopt;
    }
    return r.line();
}

std::optional<QByteArrayView> RowStore::SharedRows::narrowCell(CellRef cell) const
{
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

bool RowStore::SharedRows::hasOwnStyles(int index) const
{
    const RowDetail *detail = row(index).detail();
    return detail
        && std::any_of(detail->extras.begin(), detail->extras.end(),
                       [](const CellExtra &extra) { return extra.style != noStyle; });
}

std::optional<double> RowStore::SharedRows::narrowNumber(int index, int column,
                                                         const auto &read) const
{
    const Row &r = row(index);
    if (column >= r.cells) {
        return 0.0;
    }
    if (const double *number = r.numberAt(column, firstNumber(index))) {
        return *number;
    }
    const Piece piece = pieceOf(r.line(), column);
    return read(QByteArrayView(r.bytes() + piece.start, piece.end - piece.start));
}

int RowStore::SharedRows::find(int index, const Term &term) const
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

} // namespace toolkit
