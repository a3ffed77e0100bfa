// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "toolkit/grid/GridSizer.h"

#include "toolkit/Blocks.h"
#include "toolkit/grid/GridModel.h"
#include "toolkit/grid/GridStyles.h"
#include "toolkit/grid/GridText.h"

#include <QHeaderView>
#include <QTableView>

#include <algorithm>
#include <cstring>

namespace toolkit {

using namespace textmetrics;

GridSizer::GridSizer(GridModel &model, const GridStyles &styles, QTableView &view,
                     QHeaderView &columnHeader, QHeaderView &rowHeader, int templateHeight)
    : m_model(model)
    , m_styles(styles)
    , m_view(view)
    , m_columnHeader(columnHeader)
    , m_rowHeader(rowHeader)
    , m_templateHeight(templateHeight)
{ }

void GridSizer::setAutoRowHeights(bool on)
{
    if (m_autoRowHeights == on) {
        return;
    }
    m_autoRowHeights = on;
    if (on) {
        updateRowHeights(0, m_model.rowCount() - 1);
    } else {
        m_rowHeader.setUpdatesEnabled(false);
        for (int row = 0; row < m_model.rowCount(); ++row) {
            m_rowHeader.resizeSection(row, m_templateHeight);
        }
        m_rowHeader.setUpdatesEnabled(true);
    }
}

void GridSizer::setLeastRowHeaderWidth(int width)
{
    m_leastRowHeaderWidth = std::max(width, 0);
    updateRowHeaderWidth();
}

void GridSizer::stylesChanged()
{
    refitColumns(autoSizedColumns());
    updateRowHeights(0, m_model.rowCount() - 1);
}

int GridSizer::HeightColumn::plainHeight(size_t parity, std::string_view utf8) const
{
    auto found = laidOutBytes[parity].find(utf8);
    if (found == laidOutBytes[parity].end()) {
        const QString text
            = gridtext::decodeUtf8(QByteArrayView(utf8.data(), qsizetype(utf8.size())));
        found = laidOutBytes[parity].emplace(utf8, plainHeight(parity, text)).first;
    }
    return found->second;
}

int GridSizer::HeightColumn::plainHeight(size_t parity, const QString &text) const
{
    auto found = laidOut[parity].constFind(text);
    if (found == laidOut[parity].constEnd()) {
        found = laidOut[parity].insert(
            text, cellHeight(style[parity], *widths[parity], available, text, false));
    }
    return *found;
}

void GridSizer::columnsChanged()
{
    m_autoWidths.assign(size_t(m_model.columnCount()), AutoWidth());
    for (int c = 0; c < m_model.columnCount(); ++c) {
        const GridColumn &column = m_model.column(c);
        if (m_columnHeader.sectionSize(c) != column.width) {
            m_columnHeader.resizeSection(c, column.width);
        }
    }
    refitColumns(autoSizedColumns());
    updateRowHeights(0, m_model.rowCount() - 1);
    m_view.viewport()->update();
}

std::vector<int> GridSizer::autoSizedColumns() const
{
    std::vector<int> columns;
    for (int c = 0; c < m_model.columnCount(); ++c) {
        if (m_model.column(c).sizeToCells) {
            columns.push_back(c);
        }
    }
    return columns;
}

// `sum`: the advances of a one-line text in the cell's column font.
GridSizer::CellFit GridSizer::fitOfAdvances(int sum, int row, const HeightColumn &c)
{
    // The inverse of the text width computeRowHeight() uses, so that the text stays one line.
    return {oneLineAvailable(sum) + 2 * paddingX + 1 + c.dividerWidth,
            !c.style[size_t(row % 2)].wrap || sum <= c.limit};
}

std::optional<GridSizer::CellFit> GridSizer::plainCellFit(const RowStore::SharedRows &rows, int row,
                                                          int column,
                                                          const std::vector<HeightColumn> &plain)
{
    if (rows.hasOwnStyles(row)) {
        return std::nullopt;
    }
    const std::optional<QByteArrayView> bytes = rows.narrowCell({row, column});
    if (!bytes) {
        return std::nullopt;
    }
    if (bytes->isEmpty()) {
        return CellFit{0, true};
    }
    const int sum = tableWidth(*plain[size_t(column)].widths[size_t(row % 2)], *bytes);
    if (sum < 0) {
        return std::nullopt;
    }
    return fitOfAdvances(sum, row, plain[size_t(column)]);
}

GridSizer::CellFit GridSizer::cellFit(int row, int column,
                                      const std::vector<HeightColumn> &plain) const
{
    const HeightColumn &c = plain[size_t(column)];
    const size_t parity = size_t(row % 2);
    const bool ownStyles = m_model.rowHasOwnStyles(row);
    // The stored bytes of a narrow row are measured without decoding them; they hold no line
    // break.
    if (const std::optional<QByteArrayView> bytes
        = ownStyles ? std::nullopt : m_model.narrowCell({row, column})) {
        if (bytes->isEmpty()) {
            return {0, true};
        }
        return fitOfAdvances(utf8Width(*c.widths[parity], *bytes), row, c);
    }
    const QString text = m_model.text({row, column});
    if (text.isEmpty()) {
        return {0, true};
    }
    const int sum = textWidth(m_styles.fontWidths(ownStyles ? m_styles.cellStyle(row, column).font
                                                            : c.style[parity].font),
                              text);
    return {fitOfAdvances(sum, row, c).width,
            !c.style[parity].wrap || fitsOnOneLine(*c.widths[parity], text, c.available)};
}

bool GridSizer::applyAutoWidth(int column)
{
    const GridColumn &settings = m_model.column(column);
    const QFontMetrics header(m_styles.headerStyle(Qt::Horizontal).font);
    const int width = std::max({settings.minimumWidth, m_autoWidths[size_t(column)].widest,
                                header.horizontalAdvance(settings.header) + 2 * paddingX + 2});
    if (width == settings.width && m_columnHeader.sectionSize(column) == width) {
        return false;
    }
    GridColumn changed = settings;
    changed.width = width;
    {
        const QSignalBlocker blocker(&m_model);
        m_model.setColumn(column, changed);
    }
    m_columnHeader.resizeSection(column, width);
    return true;
}

void GridSizer::widestInTable(const RowStore::SharedRows &rows, int first, int last,
                              const std::vector<int> &columns,
                              const std::vector<HeightColumn> &plain,
                              std::vector<AutoWidth> &widest, std::vector<int> &others)
{
    for (int row = first; row <= last; ++row) {
        const std::optional<QByteArrayView> line = rows.narrowLine(row);
        if (!line || rows.hasOwnStyles(row)) {
            others.push_back(row);
            continue;
        }
        // One walk over the stored bytes measures every sized column of the row.
        const char *p = line->data();
        const char *const end = p + line->size();
        size_t next = 0;
        for (int column = 0; p < end && next < columns.size(); ++column) {
            const char *tab = gridtext::nextTab(p, end);
            if (column == columns[next]) {
                if (tab > p) {
                    const FontWidths &widths = *plain[size_t(column)].widths[size_t(row % 2)];
                    const int sum = tableWidth(widths, QByteArrayView(p, tab));
                    if (sum < 0) {
                        others.push_back(row); // laid out by the caller
                        break;
                    }
                    if (sum > widest[next].widest) {
                        widest[next] = {sum, row};
                    }
                }
                ++next;
            }
            p = tab + 1;
        }
    }
}

void GridSizer::measureRows(int first, int last, const std::vector<int> &columns)
{
    // Most edits touch no column sized to its cells: then there is nothing to walk.
    if (columns.empty() || first > last) {
        return;
    }
    const std::vector<HeightColumn> plain = plainColumns();
    // The widest sum of advances per column: the cell width that follows from it is monotonic,
    // so it is worked out once at the end. A long table is measured by several threads, each
    // a block of rows: they only read the rows and the advance tables, while this one waits.
    const int rows = last - first + 1;
    const Blocks blocks = blocksFor(rows, parallelRows);
    const auto count = static_cast<size_t>(blocks.count);
    std::vector<std::vector<AutoWidth>> widest(count);
    std::vector<std::vector<int>> others(count);
    const RowStore::SharedRows shared = m_model.sharedRows();
    runBlocks(rows, blocks,
              [&shared, &columns, &plain, &widest, &others, first](int block, int from, int end) {
                  widest[size_t(block)].assign(columns.size(), {-1, -1});
                  others[size_t(block)].clear();
                  widestInTable(shared, first + from, first + end - 1, columns, plain,
                                widest[size_t(block)], others[size_t(block)]);
              });
    std::vector<AutoWidth> merged(columns.size(), {-1, -1});
    for (size_t t = 0; t < count; ++t) {
        for (size_t i = 0; i < columns.size(); ++i) {
            if (widest[t][i].widest > merged[i].widest) {
                merged[i] = widest[t][i];
            }
        }
    }
    for (size_t i = 0; i < columns.size(); ++i) {
        AutoWidth &fit = m_autoWidths[size_t(columns[i])];
        const int width = oneLineAvailable(merged[i].widest) + 2 * paddingX + 1
            + m_model.column(columns[i]).dividerWidth;
        if (merged[i].row >= 0 && width > fit.widest) {
            fit = {width, merged[i].row};
        }
    }
    // Wide rows, rows with own styles and text outside the advance tables.
    for (const std::vector<int> &rest : others) {
        for (const int row : rest) {
            for (const int column : columns) {
                AutoWidth &fit = m_autoWidths[size_t(column)];
                if (const int width = cellFit(row, column, plain).width; width > fit.widest) {
                    fit = {width, row};
                }
            }
        }
    }
}

bool GridSizer::fitColumns(int first, int last)
{
    const std::vector<int> columns = autoSizedColumns();
    measureRows(first, last, columns);
    bool changed = false;
    for (const int column : columns) {
        changed = applyAutoWidth(column) || changed;
    }
    return changed;
}

bool GridSizer::refitColumns(const std::vector<int> &columns)
{
    for (const int column : columns) {
        m_autoWidths[size_t(column)] = AutoWidth();
    }
    measureRows(0, m_model.rowCount() - 1, columns);
    bool changed = false;
    for (const int column : columns) {
        changed = applyAutoWidth(column) || changed;
    }
    return changed;
}

void GridSizer::columnResized(int column, int size)
{
    if (column >= m_model.columnCount()) {
        return;
    }
    const GridColumn &settings = m_model.column(column);
    if (settings.sizeToCells) {
        if (size != settings.width) {
            m_columnHeader.resizeSection(column, settings.width);
        }
        return;
    }
    if (size < settings.minimumWidth) {
        m_columnHeader.resizeSection(column, settings.minimumWidth);
        return;
    }
    if (settings.width != size) {
        GridColumn changed = settings;
        changed.width = size;
        const QSignalBlocker blocker(&m_model);
        m_model.setColumn(column, changed);
        updateRowHeights(0, m_model.rowCount() - 1);
    }
}

void GridSizer::cellsChanged(int firstRow, int lastRow, int firstColumn, int lastColumn)
{
    std::vector<int> sized; // the changed columns that are sized to their cells
    for (int column = firstColumn; column <= lastColumn; ++column) {
        if (size_t(column) < m_autoWidths.size() && m_model.column(column).sizeToCells) {
            sized.push_back(column);
        }
    }
    const std::vector<HeightColumn> plain
        = sized.empty() ? std::vector<HeightColumn>() : plainColumns();
    // One pass over the changed rows, each row's cells measured together while they are at hand.
    std::vector<AutoWidth> inRange(sized.size());
    std::vector<char> widestNarrower(sized.size());
    for (int row = firstRow; row <= lastRow; ++row) {
        for (size_t i = 0; i < sized.size(); ++i) {
            const int width = cellFit(row, sized[i], plain).width;
            if (width > inRange[i].widest) {
                inRange[i] = {width, row};
            }
            const AutoWidth &widest = m_autoWidths[size_t(sized[i])];
            if (row == widest.row && width < widest.widest) {
                widestNarrower[i] = 1;
            }
        }
    }
    widthsChanged(sized, inRange, widestNarrower,
                  firstRow == 0 && lastRow == m_model.rowCount() - 1,
                  [&] { updateRowHeights(firstRow, lastRow); });
}

void GridSizer::widthsChanged(const std::vector<int> &sized, const std::vector<AutoWidth> &inRange,
                              const std::vector<char> &widestNarrower, bool everyRow,
                              const std::function<void()> &updateHeights)
{
    std::vector<int> refit;
    bool grew = false;
    for (size_t i = 0; i < sized.size(); ++i) {
        AutoWidth &fit = m_autoWidths[size_t(sized[i])];
        if (everyRow) {
            fit = inRange[i]; // every cell was measured: the widest is known
        } else if (inRange[i].widest > fit.widest) {
            fit = inRange[i];
        } else if (widestNarrower[i]) {
            refit.push_back(sized[i]); // the widest cell got narrower: look at them all
            continue;
        }
        grew = applyAutoWidth(sized[i]) || grew;
    }
    if (refitColumns(refit) || grew) {
        updateRowHeights(0, m_model.rowCount() - 1);
    } else {
        updateHeights();
    }
}

GridSizer::ColumnWrite GridSizer::columnWrite(int column, std::span<const int> rows) const
{
    ColumnWrite write;
    write.column = column;
    if (!m_autoRowHeights) {
        return write;
    }
    // A calculation's numbers are one line: the rows they go into keep their heights unless
    // the cell they replace was the one that wrapped (a row of one-line height had only one-line
    // cells), or the new one wraps.
    const std::vector<HeightColumn> columns = plainColumns();
    const HeightColumn &c = columns[size_t(column)];
    const int rowCount = m_model.rowCount();
    write.kept.assign(size_t(rowCount), 0);
    std::array<int, 2> plainHeight{m_templateHeight, m_templateHeight};
    for (const HeightColumn &each : columns) {
        for (size_t parity = 0; parity < 2; ++parity) {
            plainHeight[parity]
                = std::max(plainHeight[parity], each.widths[parity]->lineHeight + 2 * paddingY);
        }
    }
    for (const int row : rows) {
        if (row < 0 || row >= rowCount || m_model.rowHasOwnStyles(row)) {
            continue;
        }
        const size_t parity = size_t(row % 2);
        // Texts are made only for a column that wraps.
        write.kept[size_t(row)] = !c.style[parity].wrap
            || m_rowHeader.sectionSize(row) <= plainHeight[parity]
            || fitsOnOneLine(*c.widths[parity], m_model.text({row, column}), c.available);
    }
    return write;
}

std::function<void(std::span<const int>)> GridSizer::measureStored(ColumnWrite &write) const
{
    const int column = write.column;
    if (write.kept.empty() && !m_model.column(column).sizeToCells) {
        return {};
    }
    // The changed cells are measured once stored, a long column by several threads; the cells
    // only the layout can measure are left to this one.
    return [this, &write, column](std::span<const int> changed) {
        const std::vector<HeightColumn> columns = plainColumns();
        write.changed.assign(changed.begin(), changed.end());
        write.fits.resize(size_t(m_model.rowCount()));
        const RowStore::SharedRows rows = m_model.sharedRows();
        std::vector<CellFit> &fits = write.fits;
        forEachShared(
            int(changed.size()),
            [&rows, &fits, &columns, changed, column](int i) {
                const int row = changed[size_t(i)];
                const std::optional<CellFit> fit = plainCellFit(rows, row, column, columns);
                if (fit) {
                    fits[size_t(row)] = *fit;
                }
                return fit.has_value();
            },
            [&](int i) {
                const int row = changed[size_t(i)];
                write.fits[size_t(row)] = cellFit(row, column, columns);
            });
    };
}

void GridSizer::columnWritten(const ColumnWrite &write)
{
    if (write.changed.empty()) {
        return;
    }
    const bool sized = m_model.column(write.column).sizeToCells;
    std::vector<AutoWidth> inRange(sized ? 1 : 0);
    std::vector<char> widestNarrower(sized ? 1 : 0);
    std::vector<int> toMeasure; // the rows whose height may change
    for (const int row : write.changed) {
        const CellFit &fit = write.fits[size_t(row)];
        if (!write.kept.empty() && !(write.kept[size_t(row)] && fit.oneLine)) {
            toMeasure.push_back(row);
        }
        if (!sized) {
            continue;
        }
        if (fit.width > inRange[0].widest) {
            inRange[0] = {fit.width, row};
        }
        const AutoWidth &widest = m_autoWidths[size_t(write.column)];
        if (row == widest.row && fit.width < widest.widest) {
            widestNarrower[0] = 1;
        }
    }
    // The row for new entries is never written: the write never covers every row.
    widthsChanged(sized ? std::vector<int>{write.column} : std::vector<int>(), inRange,
                  widestNarrower, false, [&] { updateRowHeights(toMeasure); });
}

void GridSizer::rowsRemoved()
{
    updateRowHeaderWidth();
    if (refitColumns(autoSizedColumns())) {
        updateRowHeights(0, m_model.rowCount() - 1);
    }
}

void GridSizer::rowsInserted(int first, int last)
{
    for (AutoWidth &fit : m_autoWidths) {
        if (fit.row >= first) {
            fit.row += last - first + 1;
        }
    }
    if (fitColumns(first, last)) {
        updateRowHeights(0, m_model.rowCount() - 1); // wider columns wrap other rows less
    } else {
        updateRowHeights(first, last);
    }
    updateRowHeaderWidth();
}

void GridSizer::updateRowHeaderWidth()
{
    // A set width is the least: a longer table's numbers widen the header rather than be cut.
    const int digits = int(QString::number(m_model.rowCount()).size());
    const QFontMetrics metrics(m_styles.headerStyle(Qt::Vertical).font);
    const int width = std::max(m_leastRowHeaderWidth,
                               metrics.horizontalAdvance(QString(digits, u'0')) + 2 * paddingX
                                   + rowHeaderGlyphSpace);
    if (m_rowHeader.minimumWidth() != width || m_rowHeader.maximumWidth() != width) {
        m_rowHeader.setFixedWidth(width);
    }
}

int GridSizer::computeRowHeight(int row, const std::vector<HeightColumn> &columns) const
{
    int height = m_templateHeight;
    const std::optional<QByteArrayView> line = m_model.narrowLine(row);
    if (line && !m_model.rowHasOwnStyles(row)) {
        // One pass over the stored bytes, each cell ended by its tab: the advances of Latin,
        // Greek and Cyrillic characters add up; a cell that may not fit is laid out.
        const auto *p = reinterpret_cast<const unsigned char *>(line->data());
        const auto *end = p + line->size();
        const size_t parity = size_t(row % 2);
        for (size_t column = 0; p < end && column < columns.size(); ++column, ++p) {
            const HeightColumn &c = columns[column];
            const FontWidths &widths = *c.widths[parity];
            const auto *start = p;
            const auto *tab
                = static_cast<const unsigned char *>(std::memchr(p, '\t', size_t(end - p)));
            if (tab - p <= c.shortBytes[parity]) { // no character is wider than that
                height = std::max(height, tab > p ? widths.lineHeight + 2 * paddingY : 0);
                p = tab;
                continue;
            }
            int sum = 0;
            bool unknown = false;
            for (qsizetype characters = 0; p < tab && characters < c.measured[parity];
                 ++characters) {
                unsigned ch = *p;
                if (ch < 0x80) {
                    sum += widths.advance[ch];
                    ++p;
                } else if ((ch & 0xE0) == 0xC0 && (p[1] & 0xC0) == 0x80
                           && (ch = ((ch & 0x1F) << 6) | (p[1] & 0x3F)) < 0x500) {
                    sum += widths.advance[ch];
                    p += 2;
                } else {
                    unknown = true;
                    ++p;
                }
            }
            const std::string_view utf8(reinterpret_cast<const char *>(start), size_t(p - start));
            p = tab;
            if (utf8.empty()) {
                continue;
            }
            if (!c.style[parity].wrap || (!unknown && sum <= c.limit)) {
                height = std::max(height, widths.lineHeight + 2 * paddingY);
            } else {
                height = std::max(height, c.plainHeight(parity, utf8));
            }
        }
        return height;
    }
    // A wide row: without own styles its cells have their column's plain style.
    const bool plain = !m_model.rowHasOwnStyles(row);
    const size_t parity = size_t(row % 2);
    for (size_t column = 0; column < columns.size(); ++column) {
        QString text = m_model.text({row, int(column)});
        if (text.isEmpty()) {
            continue;
        }
        if (text.size() > columns[column].measured[parity]) {
            text = text.first(columns[column].measured[parity]);
        }
        if (plain) {
            height = std::max(height, columns[column].plainHeight(parity, text));
        } else {
            const EffectiveStyle style = m_styles.cellStyle(row, int(column));
            height = std::max(height,
                              cellHeight(style, m_styles.fontWidths(style.font),
                                         columns[column].available, text, false));
        }
    }
    return height;
}

void GridSizer::updateRowHeights(int first, int last)
{
    if (!m_autoRowHeights || first > last) {
        return;
    }
    // Without a list of the rows: after an open of a million rows it would be 4 MB more at the
    // peak.
    for (int row = first; row <= last; ++row) {
        m_model.setHeightStale(row, true);
    }
    ensureVisibleRowHeights();
}

// Wrapped heights are measured lazily: measuring all 1.8 million cells of a large table on load
// took most of the open time. A changed row is marked stale and measured when it comes into view
// (or when its height is asked for); the rows in view are measured at once.
void GridSizer::updateRowHeights(const std::vector<int> &rows)
{
    if (!m_autoRowHeights || rows.empty()) {
        return;
    }
    for (const int row : rows) {
        m_model.setHeightStale(row, true);
    }
    ensureVisibleRowHeights();
}

void GridSizer::ensureRowHeights(int first, int last)
{
    if (!m_autoRowHeights) {
        return;
    }
    std::vector<int> stale;
    for (int row = std::max(first, 0); row <= last && row < m_model.rowCount(); ++row) {
        if (m_model.isHeightStale(row)) {
            stale.push_back(row);
        }
    }
    measureRowHeights(stale);
}

void GridSizer::ensureVisibleRowHeights()
{
    if (!m_autoRowHeights || m_model.rowCount() == 0) {
        return;
    }
    // Measured rows may get taller or shorter and so change which rows are in view: measure
    // again until the view's rows are all measured (a screen below is measured beforehand, so
    // that scrolling finds them done).
    for (int pass = 0; pass < 4; ++pass) {
        const int height = std::max(m_view.viewport()->height(), 1);
        const int first = std::max(m_view.rowAt(0), 0);
        int last = m_view.rowAt(height - 1);
        if (last < 0) {
            last = m_model.rowCount() - 1;
        }
        const int below = last - first + 1;
        bool staleInView = false;
        for (int row = first; row <= last && !staleInView; ++row) {
            staleInView = m_model.isHeightStale(row);
        }
        if (!staleInView) {
            return;
        }
        ensureRowHeights(first, last + below);
    }
}

void GridSizer::measureRowHeights(const std::vector<int> &rows)
{
    if (rows.empty()) {
        return;
    }
    const std::vector<HeightColumn> columns = plainColumns();
    // Each resize would otherwise repaint and recompute every section's position.
    const bool updates = m_rowHeader.updatesEnabled();
    m_rowHeader.setUpdatesEnabled(false);
    for (const int row : rows) {
        m_model.setHeightStale(row, false);
        const int height = computeRowHeight(row, columns);
        if (m_model.isHidden(row) || m_rowHeader.sectionSize(row) != height) {
            m_rowHeader.resizeSection(row, height);
        }
    }
    m_rowHeader.setUpdatesEnabled(updates);
}

std::vector<GridSizer::HeightColumn> GridSizer::plainColumns() const
{
    std::vector<HeightColumn> columns(size_t(m_model.columnCount()));
    for (int c = 0; c < m_model.columnCount(); ++c) {
        const StyleLayers &layer = m_styles.columnLayers()[size_t(c)];
        HeightColumn &column = columns[size_t(c)];
        for (int parity = 0; parity < 2; ++parity) {
            column.style[size_t(parity)] = resolveCellStyle(layer, parity, {});
            column.widths[size_t(parity)] = &m_styles.fontWidths(column.style[size_t(parity)].font);
        }
        column.dividerWidth = m_model.column(c).dividerWidth;
        column.available = m_columnHeader.sectionSize(c) - 2 * paddingX - 1 - column.dividerWidth;
        column.limit = oneLineLimit(column.available);
        const int viewportHeight = m_view.viewport()->height();
        for (size_t parity = 0; parity < 2; ++parity) {
            const int perByte = column.widths[parity]->widestPerByte;
            column.shortBytes[parity] = perByte > 0 ? column.limit / perByte : 0;
            EffectiveStyle wrapped = column.style[parity];
            wrapped.wrap = true;
            column.measured[parity]
                = shownLimit(wrapped, QRect(0, 0, column.available, viewportHeight), viewportHeight,
                             column.widths[parity]->lineHeight);
        }
    }
    return columns;
}

} // namespace toolkit
