// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The writer: RTF 1.x that word processors and the rich-edit control open with the same look.
// Fonts and colours go into tables as the body is written; the header is put in front at the
// end.

#include "CodePage.h"
#include "Metafile.h"
#include "Picture.h"
#include "Rtf.h"

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace rtf {

namespace {

constexpr int kTwipsPerPixel = 15;
constexpr int kMaxIndentTwips = 31680;
// The widest cell edge a reading keeps: an edge written past it would move at the next save.
constexpr int kMaxCellEdgeTwips = 4 * kMaxIndentTwips;
// The width a table takes when its columns say nothing of theirs: a page's text, in twips.
constexpr int kDefaultTableTwips = 9360;

// PNG and JPEG data are written as they are; any other picture is converted to PNG.
std::optional<detail::DecodedPicture> encodePicture(const QVariant &resource)
{
    switch (resource.userType()) {
    case QMetaType::QImage:
        return detail::pngPicture(resource.value<QImage>());
    case QMetaType::QPixmap:
        return detail::pngPicture(resource.value<QPixmap>().toImage());
    case QMetaType::QByteArray: {
        const QByteArray data = resource.toByteArray();
        if (auto picture = detail::decodePicture(data, detail::PictureLabel::Unknown)) {
            return picture;
        }
        return detail::pngPicture(QImage::fromData(data));
    }
    default:
        return std::nullopt;
    }
}

class Writer
{
public:
    explicit Writer(const QTextDocument &document)
        : m_document(document)
        , m_formats(document.allFormats())
    {
        m_defaultFont = document.defaultFont();
        fontIndex(m_defaultFont.family());
    }

    QByteArray run();

private:
    // What ends a paragraph: a paragraph mark, or the end of a table cell.
    enum class Ending { Paragraph, Cell };
    void frame(const QTextFrame &frame);
    void table(const QTextTable &table);
    // The paragraphs of a table cell, with the tables inside it read as paragraphs.
    void cellContent(QTextFrame::iterator it, QTextFrame::iterator end, bool &any);
    void block(const QTextBlock &block, Ending ending = Ending::Paragraph, bool inTable = false);
    void characterFormat(int formatIndex);
    void characterFormat(const QTextCharFormat &format);
    // Font names end at a semicolon and hold none of the body's special characters.
    enum class Context { Body, FontName };
    void text(QStringView text, Context context = Context::Body);
    void picture(const QTextImageFormat &format);
    void number(const char *word, long long value);
    int fontIndex(const QString &family);
    int colorIndex(const QColor &color);

    const QTextDocument &m_document;
    const QList<QTextFormat> m_formats;
    QFont m_defaultFont;
    QStringList m_fonts;
    QHash<QString, int> m_fontIndex;
    QList<QRgb> m_colors;
    QHash<QRgb, int> m_colorIndex;
    QList<QByteArray> m_formatWords; // by the document's format index
    QByteArray m_out;
};

QByteArray Writer::run()
{
    m_out.reserve(qsizetype(m_document.characterCount()) * 2 + 1024);
    frame(*m_document.rootFrame());
    m_out += "}\r\n";

    QByteArray header = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049\r\n{\\fonttbl";
    for (int i = 0; i < m_fonts.size(); ++i) {
        header += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset204 ";
        QByteArray name;
        std::swap(name, m_out);
        text(m_fonts[i], Context::FontName);
        std::swap(name, m_out);
        header += name + ";}";
    }
    header += "}\r\n{\\colortbl ;";
    for (const QRgb rgb : std::as_const(m_colors)) {
        header += "\\red" + QByteArray::number(qRed(rgb)) + "\\green"
            + QByteArray::number(qGreen(rgb)) + "\\blue" + QByteArray::number(qBlue(rgb)) + ';';
    }
    header += "}\r\n\\viewkind4\\uc1\r\n";
    return header + m_out;
}

void Writer::number(const char *word, long long value)
{
    // Formatted by hand: QByteArray::number allocates, and the body has a number in every
    // \uN of its Cyrillic text.
    char digits[24];
    char *end = digits + sizeof digits;
    char *p = end;
    unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                             : static_cast<unsigned long long>(value);
    do {
        *--p = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) {
        *--p = '-';
    }
    m_out += '\\';
    m_out += word;
    m_out.append(p, end - p);
}

int Writer::fontIndex(const QString &family)
{
    const auto found = m_fontIndex.constFind(family);
    if (found != m_fontIndex.constEnd()) {
        return *found;
    }
    m_fonts.append(family);
    m_fontIndex.insert(family, int(m_fonts.size()) - 1);
    return int(m_fonts.size()) - 1;
}

int Writer::colorIndex(const QColor &color)
{
    const QRgb rgb = color.rgb();
    const auto found = m_colorIndex.constFind(rgb);
    if (found != m_colorIndex.constEnd()) {
        return *found;
    }
    m_colors.append(rgb);
    m_colorIndex.insert(rgb, int(m_colors.size()));
    return int(m_colors.size());
}

void Writer::frame(const QTextFrame &frame)
{
    // A document keeps an empty paragraph before a table at its start and after one at its end;
    // they are no part of the text and are left out, so that a reopened file does not grow.
    const bool root = &frame == m_document.rootFrame();
    bool afterTable = false;
    for (auto it = frame.begin(); !it.atEnd(); ++it) {
        if (const QTextFrame *child = it.currentFrame()) {
            if (const auto *table = qobject_cast<const QTextTable *>(child)) {
                this->table(*table);
                afterTable = true;
            } else {
                this->frame(*child);
                afterTable = false;
            }
            continue;
        }
        const QTextBlock b = it.currentBlock();
        if (root && b.length() <= 1) {
            auto next = it;
            ++next;
            const bool firstBeforeTable = b == m_document.begin() && !next.atEnd()
                && qobject_cast<const QTextTable *>(next.currentFrame());
            const bool lastAfterTable = afterTable && b == m_document.lastBlock();
            if (firstBeforeTable || lastAfterTable) {
                continue;
            }
        }
        afterTable = false;
        block(b);
    }
}

void Writer::table(const QTextTable &table)
{
    const int rows = table.rows();
    const int columns = table.columns();
    if (rows <= 0 || columns <= 0) {
        return;
    }
    // Column edges in twips: fixed widths as they are, the others sharing what is left.
    const QList<QTextLength> widths = table.format().columnWidthConstraints();
    std::vector<double> twips(std::size_t(columns), 0.0);
    double fixed = 0;
    int free = 0;
    for (int c = 0; c < columns; ++c) {
        const QTextLength length = c < widths.size() ? widths[c] : QTextLength();
        if (length.type() == QTextLength::FixedLength) {
            twips[std::size_t(c)] = length.rawValue() * kTwipsPerPixel;
        } else if (length.type() == QTextLength::PercentageLength) {
            twips[std::size_t(c)] = length.rawValue() / 100.0 * kDefaultTableTwips;
        } else {
            ++free;
            continue;
        }
        fixed += twips[std::size_t(c)];
    }
    const double share = free > 0 ? std::max(360.0, (kDefaultTableTwips - fixed) / free) : 0;
    std::vector<int> edges;
    double edge = 0;
    for (int c = 0; c < columns; ++c) {
        edge += twips[std::size_t(c)] > 0 ? twips[std::size_t(c)] : share;
        edges.push_back(
            int(std::lround(std::clamp(edge, double(c + 1), double(kMaxCellEdgeTwips)))));
    }
    for (int r = 0; r < rows; ++r) {
        m_out += "\\trowd\\trgaph108";
        // A cell spanning columns ends at its last column; one spanning rows is merged down.
        for (int c = 0; c < columns;) {
            const QTextTableCell cell = table.cellAt(r, c);
            const int span = std::max(1, cell.column() + cell.columnSpan() - c);
            if (cell.rowSpan() > 1) {
                m_out += cell.row() == r ? "\\clvmgf" : "\\clvmrg";
            }
            m_out += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
                     "\\clbrdrr\\brdrs\\brdrw10";
            number("cellx", edges[std::size_t(std::min(columns, c + span) - 1)]);
            c += span;
        }
        m_out += "\r\n";
        for (int c = 0; c < columns;) {
            const QTextTableCell cell = table.cellAt(r, c);
            const int span = std::max(1, cell.column() + cell.columnSpan() - c);
            bool any = false;
            if (cell.row() == r) {
                cellContent(cell.begin(), cell.end(), any);
            }
            if (!any) {
                m_out += "\\pard\\intbl\\cell\r\n";
            }
            c += span;
        }
        m_out += "\\row\r\n";
    }
    // The paragraph after a table starts afresh.
    m_out += "\\pard";
}

void Writer::cellContent(QTextFrame::iterator it, QTextFrame::iterator end, bool &any)
{
    std::vector<QTextBlock> blocks;
    std::function<void(QTextFrame::iterator, QTextFrame::iterator)> collect
        = [&](QTextFrame::iterator from, QTextFrame::iterator to) {
              for (; from != to && !from.atEnd(); ++from) {
                  if (const QTextFrame *child = from.currentFrame()) {
                      collect(child->begin(), child->end());
                  } else if (from.currentBlock().isValid()) {
                      blocks.push_back(from.currentBlock());
                  }
              }
          };
    collect(it, end);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        block(blocks[i], i + 1 == blocks.size() ? Ending::Cell : Ending::Paragraph, true);
        any = true;
    }
}

void Writer::block(const QTextBlock &block, Ending ending, bool inTable)
{
    const QTextBlockFormat format = block.blockFormat();
    m_out += "\\pard";
    if (inTable) {
        m_out += "\\intbl";
    }
    const Qt::Alignment align = format.alignment();
    if (align & Qt::AlignJustify) {
        m_out += "\\qj";
    } else if (align & Qt::AlignHCenter) {
        m_out += "\\qc";
    } else if (align & Qt::AlignRight) {
        m_out += "\\qr";
    } else {
        m_out += "\\ql";
    }
    // The editor's indents are pixels; a level of list indentation counts as well.
    const double leftPixels = format.leftMargin() + format.indent() * m_document.indentWidth();
    const int left = std::clamp(int(std::lround(leftPixels * kTwipsPerPixel)), 0, kMaxIndentTwips);
    const int right
        = std::clamp(int(std::lround(format.rightMargin() * kTwipsPerPixel)), 0, kMaxIndentTwips);
    const int first = std::clamp(int(std::lround(format.textIndent() * kTwipsPerPixel)), -left,
                                 kMaxIndentTwips);
    if (left != 0) {
        number("li", left);
    }
    if (right != 0) {
        number("ri", right);
    }
    if (first != 0) {
        number("fi", first);
    }
    const auto twips = [](double pixels) {
        return std::clamp(int(std::lround(pixels * kTwipsPerPixel)), 0, kMaxIndentTwips);
    };
    if (const int before = twips(format.topMargin())) {
        number("sb", before);
    }
    if (const int after = twips(format.bottomMargin())) {
        number("sa", after);
    }
    for (const QTextOption::Tab &tab : format.tabPositions()) {
        const int position = twips(tab.position);
        if (position == 0) {
            continue;
        }
        switch (tab.type) {
        case QTextOption::RightTab:
            m_out += "\\tqr";
            break;
        case QTextOption::CenterTab:
            m_out += "\\tqc";
            break;
        case QTextOption::DelimiterTab:
            m_out += "\\tqdec";
            break;
        case QTextOption::LeftTab:
            break;
        }
        number("tx", position);
    }
    m_out += ' ';
    bool empty = true;
    const QString blockText = block.text();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid()) {
            continue;
        }
        empty = false;
        const int formatIndex = fragment.charFormatIndex();
        const QTextCharFormat charFormat = m_formats.value(formatIndex).toCharFormat();
        if (charFormat.isImageFormat()) {
            for (int i = 0; i < fragment.length(); ++i) {
                picture(charFormat.toImageFormat());
            }
            continue;
        }
        m_out += '{';
        characterFormat(formatIndex);
        m_out += ' ';
        text(QStringView(blockText).mid(fragment.position() - block.position(), fragment.length()));
        m_out += '}';
    }
    const char *mark = ending == Ending::Cell ? "\\cell" : "\\par";
    if (empty) {
        // An empty paragraph keeps its font size, which sets the height of its line.
        m_out += '{';
        characterFormat(block.charFormatIndex());
        m_out += mark;
        m_out += "}\r\n";
    } else {
        m_out += mark;
        m_out += "\r\n";
    }
}

void Writer::characterFormat(int formatIndex)
{
    // A document has few formats and many runs: each format's words are made once.
    if (formatIndex >= 0 && formatIndex < m_formatWords.size()
        && !m_formatWords[formatIndex].isEmpty()) {
        m_out += m_formatWords[formatIndex];
        return;
    }
    QByteArray words;
    std::swap(words, m_out);
    characterFormat(m_formats.value(formatIndex).toCharFormat());
    std::swap(words, m_out);
    if (formatIndex >= 0 && formatIndex < 1000000) {
        if (formatIndex >= m_formatWords.size()) {
            m_formatWords.resize(formatIndex + 1);
        }
        m_formatWords[formatIndex] = words;
    }
    m_out += words;
}

void Writer::characterFormat(const QTextCharFormat &format)
{
    // The family the document asked for, not the one the font system substituted for it.
    QString family;
    const QStringList families = format.property(QTextFormat::FontFamilies).toStringList();
    if (!families.isEmpty()) {
        family = families.constFirst();
    }
    if (family.isEmpty()) {
        family = m_defaultFont.family();
    }
    number("f", fontIndex(family));

    double points = m_defaultFont.pointSizeF();
    if (m_defaultFont.pointSizeF() <= 0 && m_defaultFont.pixelSize() > 0) {
        points = m_defaultFont.pixelSize() * 0.75;
    }
    if (format.hasProperty(QTextFormat::FontPointSize)) {
        points = format.fontPointSize();
    } else if (format.hasProperty(QTextFormat::FontPixelSize)) {
        points = format.intProperty(QTextFormat::FontPixelSize) * 0.75;
    }
    if (points <= 0) {
        points = 12;
    }
    number("fs", std::clamp(std::lround(points * 2), 1L, 3276L));

    const bool bold = format.hasProperty(QTextFormat::FontWeight)
        ? format.fontWeight() > QFont::Medium
        : m_defaultFont.weight() > QFont::Medium;
    const bool italic = format.hasProperty(QTextFormat::FontItalic) ? format.fontItalic()
                                                                    : m_defaultFont.italic();
    const bool underline = format.hasProperty(QTextFormat::FontUnderline)
            || format.hasProperty(QTextFormat::TextUnderlineStyle)
        ? format.fontUnderline()
        : m_defaultFont.underline();
    const bool strike = format.hasProperty(QTextFormat::FontStrikeOut) ? format.fontStrikeOut()
                                                                       : m_defaultFont.strikeOut();
    if (bold) {
        m_out += "\\b";
    }
    if (italic) {
        m_out += "\\i";
    }
    if (underline) {
        m_out += "\\ul";
    }
    if (strike) {
        m_out += "\\strike";
    }
    if (format.hasProperty(QTextFormat::ForegroundBrush)
        && format.foreground().style() != Qt::NoBrush) {
        number("cf", colorIndex(format.foreground().color()));
    }
    if (format.hasProperty(QTextFormat::BackgroundBrush)
        && format.background().style() != Qt::NoBrush && format.background().color().alpha() > 0) {
        // The rich-edit control and word processors read \highlight, some older readers only \cb.
        const int index = colorIndex(format.background().color());
        number("highlight", index);
        number("cb", index);
    }
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript) {
        m_out += "\\super";
    } else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript) {
        m_out += "\\sub";
    }
}

void Writer::text(QStringView text, Context context)
{
    // Written through a pointer into room made beforehand: no character takes more than
    // "\\u-32768\\'hh", and appending byte by byte would cost more than the escaping.
    constexpr qsizetype kLongest = 12;
    const qsizetype start = m_out.size();
    m_out.resize(start + text.size() * kLongest);
    char *out = m_out.data() + start;
    auto put = [&out](const char *chars) {
        while (*chars) {
            *out++ = *chars++;
        }
    };
    static const char hex[] = "0123456789abcdef";
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c >= 0x20 && c < 0x80) {
            if (c == '\\' || c == '{' || c == '}') {
                *out++ = '\\';
            } else if (c == ';' && context == Context::FontName) {
                put("\\'3b");
                continue;
            }
            *out++ = char(c);
            continue;
        }
        if (context == Context::FontName && (c < 0x20 || c == u'\u2028')) {
            continue;
        }
        switch (c) {
        case u'\t':
            put("\\tab ");
            continue;
        case u'\u2028':
        case u'\n':
            put("\\line ");
            continue;
        case u'\u00A0':
            put("\\~");
            continue;
        case u'\u00AD':
            put("\\-");
            continue;
        case u'\u2011':
            put("\\_");
            continue;
        case u'\uFFFC':
            continue;
        default:
            break;
        }
        if (c < 0x20) {
            continue;
        }
        // \uN for readers that know Unicode, then a windows-1251 byte (or "?") for the others.
        put("\\u");
        int value = qint16(c);
        if (value < 0) {
            *out++ = '-';
            value = -value;
        }
        char digits[8];
        int count = 0;
        do {
            digits[count++] = char('0' + value % 10);
            value /= 10;
        } while (value != 0);
        while (count > 0) {
            *out++ = digits[--count];
        }
        const unsigned char fallback = detail::toWindows1251(c);
        if (fallback != 0) {
            *out++ = '\\';
            *out++ = '\'';
            *out++ = hex[fallback >> 4];
            *out++ = hex[fallback & 0xF];
        } else {
            *out++ = '?';
        }
    }
    m_out.truncate(out - m_out.constData());
}

void Writer::picture(const QTextImageFormat &format)
{
    const QVariant resource
        = m_document.resource(QTextDocument::ImageResource, QUrl(format.name()));
    // A picture drawn from a metafile is written as that metafile: the drawing is only this
    // editor's rendering of it, and other programs draw the original better and smaller.
    const QByteArray metafile = format.property(detail::kMetafileProperty).toByteArray();
    const bool emf = detail::isEnhancedMetafile(metafile);
    const bool keepMetafile = emf || detail::isWindowsMetafile(metafile);
    std::optional<detail::DecodedPicture> encoded;
    QSize pixels;
    if (keepMetafile) {
        pixels = resource.value<QImage>().size();
    } else {
        encoded = encodePicture(resource);
        if (!encoded) {
            return;
        }
        pixels = encoded->pixels;
    }
    double width = format.width() > 0 ? format.width() : pixels.width();
    double height = format.height() > 0 ? format.height() : pixels.height();
    if (format.width() > 0 && format.height() <= 0 && pixels.width() > 0) {
        height = width * pixels.height() / pixels.width();
    } else if (format.height() > 0 && format.width() <= 0 && pixels.height() > 0) {
        width = height * pixels.width() / pixels.height();
    }
    const long goalWidth = std::lround(width * kTwipsPerPixel);
    const long goalHeight = std::lround(height * kTwipsPerPixel);
    if (keepMetafile) {
        // A metafile's size is in hundredths of a millimetre, from the twips written (so that
        // the next save gives the same).
        m_out += emf ? "{\\pict\\emfblip" : "{\\pict\\wmetafile8";
        number("picw", std::lround(goalWidth * 2540.0 / 1440));
        number("pich", std::lround(goalHeight * 2540.0 / 1440));
    } else {
        m_out += encoded->jpeg ? "{\\pict\\jpegblip" : "{\\pict\\pngblip";
        number("picw", pixels.width());
        number("pich", pixels.height());
    }
    number("picwgoal", goalWidth);
    number("pichgoal", goalHeight);
    m_out += "\r\n";
    static const char hex[] = "0123456789abcdef";
    const QByteArray &bytes = keepMetafile ? metafile : encoded->encoded;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        m_out += hex[byte >> 4];
        m_out += hex[byte & 0xF];
        if (i % 64 == 63) {
            m_out += "\r\n";
        }
    }
    m_out += '}';
}

} // namespace

QByteArray write(const QTextDocument &document)
{
    return Writer(document).run();
}

} // namespace rtf
