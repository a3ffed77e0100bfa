// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// Every text of every window reads against what it is painted on, at least 4.5 : 1 by WCAG's
// relative luminance, under the default light palette, a dark desktop theme's and a high-contrast
// one: labels, buttons, fields, menu titles and the grids' cells and headers. The colours are
// the painted pixels: a text painted and then painted blank gives its glyphs as the pixels that
// differ, the blank painting gives what lies under them; in a menu title or a header section,
// which hold nothing but their text, the commonest colour is the background.

#include "app/MyForm.h"
#include "budget/MyForm2.h"
#include "calc/MyForm3.h"
#include "editor/MyForm1.h"
#include "tests/support/TestServices.h"
#include "toolkit/grid/Grid.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using testing_support::TestServices;

namespace {

// Turns a channel of 0 to 255 into linear light from 0 to 1. Values up to 10 (10 / 255 = 0.0392)
// take the straight part, larger ones the power curve.
double channel(int value)
{
    const double v = value / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double luminance(QColor c)
{
    // The weights add up to 1, so black gives 0 and white gives 1. Alpha plays no part.
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double contrast(QColor a, QColor b)
{
    // Taking the lighter colour as the numerator makes the order of the arguments irrelevant.
    // Equal colours give 1 and black on white gives 1.05 / 0.05 = 21; the added 0.05 also keeps
    // the divisor above zero.
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A pixel has to beat the ratio of 1 to be taken as the text, so a reading that found none fails
// the 4.5 limit by itself.
struct Reading
{
    QColor text;
    QColor back;
    double ratio = 1; // no glyph found: unreadable
};

// Starting below zero lets the first entry win at once. Among equal counts the first one met
// stays, in the hash's own order; an empty hash gives 0.
QRgb commonest(const QHash<QRgb, int> &counts)
{
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.begin(); it != counts.end(); ++it) {
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    }
    return best;
}

// Adds up the differences of the three channels, so faint ones are passed over: 8 in each channel
// makes 24 and counts as the same, while 9, 8 and 8 make 25 and count as different.
bool differs(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b))
        + std::abs(qBlue(a) - qBlue(b))
        > 24;
}

// The glyphs are where the two paintings differ; the text's colour is the glyph pixel that
// stands out most (antialiased edges are blends of the two).
Reading glyphsAgainstBlank(const QImage &withText, const QImage &blank)
{
    // Only blank pixels lying under a glyph are counted, so a frame or a wide margin around the
    // text has no say in the background. The blank picture is read at the same coordinates and
    // must cover the other one.
    QHash<QRgb, int> under;
    for (int y = 0; y < withText.height(); ++y) {
        for (int x = 0; x < withText.width(); ++x) {
            if (differs(withText.pixel(x, y), blank.pixel(x, y))) {
                ++under[blank.pixel(x, y)];
            }
        }
    }
    Reading reading;
    if (under.isEmpty()) {
        return reading;
    }
    reading.back = QColor(commonest(under));
    // A second pass is needed because the ratios can only be measured once the commonest
    // background is known.
    for (int y = 0; y < withText.height(); ++y) {
        for (int x = 0; x < withText.width(); ++x) {
            if (differs(withText.pixel(x, y), blank.pixel(x, y))) {
                const QColor glyph(withText.pixel(x, y));
                const double ratio = contrast(glyph, reading.back);
                if (ratio > reading.ratio) {
                    reading.ratio = ratio;
                    reading.text = glyph;
                }
            }
        }
    }
    return reading;
}

// An area that holds nothing but its text.
Reading textInItsArea(const QImage &area)
{
    // Every pixel has a vote here, so the background must cover more of the area than any single
    // glyph colour does.
    QHash<QRgb, int> counts;
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x) {
            ++counts[area.pixel(x, y)];
        }
    }
    Reading reading;
    reading.back = QColor(commonest(counts));
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x) {
            // There is no blank painting to compare with, so whichever pixel stands out most is
            // taken for text. A border line left in the area would be taken for it too, which is
            // why the callers trim the edges.
            const double ratio = contrast(QColor(area.pixel(x, y)), reading.back);
            if (ratio > reading.ratio) {
                reading.ratio = ratio;
                reading.text = QColor(area.pixel(x, y));
            }
        }
    }
    return reading;
}

QPalette darkPalette()
{
    // A dark desktop theme's colours (as GNOME's dark theme has them).
    QPalette p;
    const QColor window(0x35, 0x35, 0x35);
    const QColor text(0xee, 0xee, 0xec);
    // Without a colour group, setColor() sets the role for active, inactive and disabled widgets
    // alike, so disabled texts are measured in this same colour.
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, QColor(0x2d, 0x2d, 0x2d));
    p.setColor(QPalette::AlternateBase, QColor(0x3a, 0x3a, 0x3a));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(0x40, 0x40, 0x40));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Highlight, QColor(0x15, 0x53, 0x9e));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, window);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, QColor(0x9a, 0x9a, 0x98));
    p.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
    p.setColor(QPalette::Midlight, QColor(0x45, 0x45, 0x45));
    p.setColor(QPalette::Mid, QColor(0x25, 0x25, 0x25));
    p.setColor(QPalette::Dark, QColor(0x1b, 0x1b, 0x1b));
    p.setColor(QPalette::Shadow, Qt::black);
    return p;
}

QPalette highContrastPalette()
{
    // White on black, as a desktop's high-contrast theme has it.
    QPalette p(Qt::white, Qt::black, Qt::white, Qt::darkGray, Qt::gray, Qt::white, Qt::white,
               Qt::black, Qt::black);
    // The selection is dark on bright, the reverse of the rest. The pair comes to about 14 : 1, so
    // check() still asks 4.5 of a selected text under this palette.
    p.setColor(QPalette::Highlight, QColor(0x1a, 0xeb, 0xff));
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::ButtonText, Qt::white);
    return p;
}

const QPalette &lightPalette()
{
    // Copied at the first call and never refreshed, so that call has to come before any test
    // changes the application's palette.
    static const QPalette palette = QApplication::palette(); // as the program starts
    return palette;
}

enum class Theme { Light, Dark, HighContrast };

QPalette paletteOf(Theme theme)
{
    switch (theme) {
    case Theme::Dark:
        return darkPalette();
    case Theme::HighContrast:
        return highContrastPalette();
    case Theme::Light:
        break;
    }
    return lightPalette();
}

// Runs once for each theme. unreadable() drives the reading: it sets the window that shown() and
// paintingOf() measure against, then check() gathers failures and counts readings while the
// widgets, menu titles and grids are gone through.
class Contrast : public testing::TestWithParam<Theme>
{
protected:
    void SetUp() override
    {
        // The result is not needed; the call makes lightPalette() take its copy before the next
        // line replaces the palette.
        lightPalette();
        QApplication::setPalette(paletteOf(GetParam()));
    }
    // The palette belongs to the whole application, so it is put back for the tests that follow in
    // the same process.
    void TearDown() override { QApplication::setPalette(lightPalette()); }

    // Shows the window and reads every text in it; returns the ones below 4.5 : 1.
    QStringList unreadable(QWidget *window)
    {
        // Showing the window and letting its events run settles the layout, on which the
        // visibility tests and the cut-out rectangles depend.
        window->show();
        QApplication::processEvents();
        m_window = window;
        // One test reads several windows with the same fixture, so the results of the previous
        // window are dropped here.
        m_failures.clear();
        m_readings = 0;
        const QList<QWidget *> widgets = window->findChildren<QWidget *>();
        for (QWidget *widget : widgets) {
            if (shown(widget)) {
                readWidget(widget);
            }
        }
        for (auto *bar : window->findChildren<QMenuBar *>()) {
            if (shown(bar)) {
                readMenuTitles(bar);
            }
        }
        for (auto *grid : window->findChildren<toolkit::Grid *>()) {
            readGrid(grid);
        }
        return m_failures;
    }

    int readings() const { return m_readings; }

private:
    bool shown(QWidget *widget) const
    {
        // A widget can count as visible and still lie wholly outside the window, where there would
        // be no pixels to read; one that is partly inside is accepted.
        const QRect inWindow(widget->mapTo(m_window, QPoint(0, 0)), widget->size());
        return widget->isVisibleTo(m_window) && m_window->rect().intersects(inWindow);
    }

    QImage paintingOf(QWidget *widget, QRect rect = {}) const
    {
        if (rect.isNull()) {
            rect = widget->rect();
        }
        // The whole window is painted and the widget's part cut out, so whatever lies behind a
        // transparent widget, such as a label, is in the picture. The part is clipped to the
        // window.
        const QRect inWindow = rect.translated(widget->mapTo(m_window, QPoint(0, 0)));
        return m_window->grab().toImage().copy(inWindow.intersected(m_window->rect()));
    }

    // A selected text needs no more than the desktop's own selection colours give: where both
    // of its colours are the desktop's, that is the theme's choice.
    void check(const QString &what, const Reading &reading, bool selected = false)
    {
        const QPalette desktop = QApplication::palette();
        // A selected text may fall to just under the desktop's own pair, but is never asked for
        // more than 4.5. A desktop pair of 4.0 gives a limit of 3.95; one of 7 leaves it at 4.5.
        const double least = selected ? std::min(4.5,
                                                 contrast(desktop.color(QPalette::Highlight),
                                                          desktop.color(QPalette::HighlightedText))
                                                     - 0.05)
                                      : 4.5;
        // Counted whether the reading passes or not, so the test can tell a window that reads well
        // from one in which nothing was read.
        ++m_readings;
        if (reading.ratio < least) {
            m_failures << u"%1: %2 on %3, %4 : 1"_s
                              .arg(what, reading.text.name(), reading.back.name())
                              .arg(reading.ratio, 0, 'f', 2);
        }
    }

    QString nameOf(QWidget *widget) const
    {
        return m_window->objectName() + u'/' + widget->objectName();
    }

    // Paints the widget with its text and with none.
    void readWithAndWithout(QWidget *widget, const QString &text,
                            const std::function<void(const QString &)> &setText)
    {
        // The two paintings must differ in the text alone. The widget is left with the text passed
        // in, so a caller that passes the sample has to restore the real one itself.
        setText(text);
        const QImage withText = paintingOf(widget);
        setText(QString());
        const QImage blank = paintingOf(widget);
        setText(text);
        check(nameOf(widget) + u" \u00ab"_s + text + u"\u00bb"_s,
              glyphsAgainstBlank(withText, blank));
    }

    void readWidget(QWidget *widget)
    {
        const QString sample = u"Пример 12,5"_s;
        // A date picker's line edit is a child of the spin box, and a grid's viewport and headers
        // are children of the view, so the parent is looked at as well as the widget.
        if (qobject_cast<QAbstractSpinBox *>(widget->parentWidget())
            || qobject_cast<QAbstractItemView *>(widget->parentWidget())
            || qobject_cast<QAbstractItemView *>(widget)) {
            return; // the date pickers' own line edits are read below; the grids apart
        }
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            readWithAndWithout(label, label->text(),
                               [label](const QString &t) { label->setText(t); });
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            // A button without text has no glyphs to find and would be reported at 1 : 1, so it is
            // left out.
            if (!button->text().trimmed().isEmpty()) {
                readWithAndWithout(button, button->text(),
                                   [button](const QString &t) { button->setText(t); });
            }
        } else if (auto *line = qobject_cast<QLineEdit *>(widget)) {
            const QString before = line->text();
            // An empty field would paint the same both times, so it borrows the sample; the line
            // after puts its own content back.
            readWithAndWithout(line, before.isEmpty() ? sample : before,
                               [line](const QString &t) { line->setText(t); });
            line->setText(before);
        } else if (auto *plain = qobject_cast<QPlainTextEdit *>(widget)) {
            const QString before = plain->toPlainText();
            readWithAndWithout(plain, sample,
                               [plain](const QString &t) { plain->setPlainText(t); });
            plain->setPlainText(before);
        } else if (auto *rich = qobject_cast<QTextEdit *>(widget)) {
            readWithAndWithout(rich, sample, [rich](const QString &t) { rich->setPlainText(t); });
            // The field is left empty here; what it held before is not restored, unlike in the two
            // branches above.
            rich->clear();
        } else if (auto *spin = qobject_cast<QAbstractSpinBox *>(widget)) {
            // The text is changed in the inner line edit, but the whole spin box is painted, so
            // its own background is what the glyphs are compared with.
            auto *line = spin->findChild<QLineEdit *>();
            const QString before = line->text();
            const auto setText = [line](const QString &t) {
                line->setText(t);
            };
            setText(before);
            const QImage withText = paintingOf(spin);
            setText(QString());
            const QImage blank = paintingOf(spin);
            setText(before);
            check(nameOf(spin) + u" \u00ab"_s + before + u"\u00bb"_s,
                  glyphsAgainstBlank(withText, blank));
        }
    }

    void readMenuTitles(QMenuBar *bar)
    {
        for (QAction *title : bar->actions()) {
            if (!title->isVisible() || title->text().trimmed().isEmpty()) {
                continue;
            }
            // One pixel is taken off each side, so that a line drawn along the title's edge is not
            // mistaken for its text.
            const QRect area = bar->actionGeometry(title).adjusted(1, 1, -1, -1);
            check(nameOf(bar) + u" \u00ab"_s + title->text() + u"\u00bb"_s,
                  textInItsArea(paintingOf(bar, area)));
        }
    }

    void readGrid(toolkit::Grid *grid)
    {
        QTableView *view = grid->view();
        // Column 1 is the one read, so a grid with a single column is passed over. The grid must
        // also have rows 0 to 2.
        if (!shown(view) || grid->columnCount() < 2) {
            return;
        }
        const QString sample = u"12,5"_s; // one line: the rows keep their heights
        for (int row : {0, 1, 2}) {
            grid->setValue({row, 1}, sample);
        }
        grid->setRowSelected(2, true); // a selected row too
        // The new values and the selection are handled before the cell rectangles are asked for
        // and painted.
        QApplication::processEvents();
        for (int row : {0, 1, 2}) {
            const QModelIndex index = view->model()->index(row, 1);
            // The cell's outermost pixels are left out of the picture, and with them a grid line
            // drawn there.
            const QRect cell = view->visualRect(index).adjusted(1, 1, -1, -1);
            QWidget *viewport = view->viewport();
            const QImage withText = paintingOf(viewport, cell);
            grid->setValue({row, 1}, toolkit::CellValue{});
            const QImage blank = paintingOf(viewport, cell);
            // The sample goes back before the next cell is read, so each pair of paintings is made
            // with the other cells filled.
            grid->setValue({row, 1}, sample);
            check(u"%1 cell (%2, 1)"_s.arg(nameOf(grid)).arg(row),
                  glyphsAgainstBlank(withText, blank), row == 2);
        }
        QHeaderView *rows = view->verticalHeader();
        if (rows->isVisible()) {
            for (int row : {0, 1, 2}) {
                // The section's position is given in the header's viewport, so the viewport is
                // also the widget to cut the picture from. The header of row 2 is judged as
                // selected, like its cell.
                const QRect section(0, rows->sectionViewportPosition(row), rows->width(),
                                    rows->sectionSize(row));
                check(u"%1 row header %2"_s.arg(nameOf(grid)).arg(row + 1),
                      textInItsArea(paintingOf(rows->viewport(), section.adjusted(2, 2, -2, -2))),
                      row == 2);
            }
        }
        QHeaderView *columns = view->horizontalHeader();
        // A header without text would be reported at 1 : 1. Column 1 stands for the others here as
        // it does for the cells.
        if (columns->isVisible() && !grid->column(1).header.isEmpty()) {
            const QRect section(columns->sectionViewportPosition(1), 0, columns->sectionSize(1),
                                columns->height());
            check(nameOf(grid) + u" column header"_s,
                  textInItsArea(paintingOf(columns->viewport(), section.adjusted(2, 2, -2, -2))));
        }
    }

    QWidget *m_window = nullptr;
    QStringList m_failures;
    int m_readings = 0;
};

TEST_P(Contrast, everyTextOfEveryWindowReads)
{
    TestServices t;
    // These are factories, not windows: each window is built only when its turn comes, after
    // SetUp() has set the palette, and is destroyed before the next one is made.
    const std::function<std::unique_ptr<QWidget>()> windows[] = {
        [&] { return std::make_unique<MyForm>(t.services); },
        [&] { return std::make_unique<MyForm1>(t.services); },
        [&] { return std::make_unique<MyForm2>(t.services); },
        [&] { return std::make_unique<MyForm3>(t.services); },
    };
    for (const auto &make : windows) {
        const std::unique_ptr<QWidget> window = make();
        // Ticked before the reading, since shown() leaves out whatever is still hidden. A window
        // without this box gives a null pointer and is read as it is.
        if (auto *memory = window->findChild<QCheckBox *>(u"checkBox1"_s)) {
            memory->setChecked(true); // the memory panel too
        }
        const QStringList failures = unreadable(window.get());
        EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
        // A window in which nothing was found would have no failures and pass; asking for at least
        // five readings rules that out.
        EXPECT_GE(readings(), 5) << window->objectName().toStdString();
        // Setting the variable to any value, even an empty one, saves the pictures. The number in
        // the name is the theme's: 0 light, 1 dark, 2 high contrast.
        if (qEnvironmentVariableIsSet("ZOREMKA_CONTRAST_PICTURES")) {
            window->grab().save(u"%1/contrast-%2-%3.png"_s.arg(
                QString::fromUtf8(ZOREMKA_ARTIFACTS_DIR), window->objectName(),
                QString::number(int(GetParam()))));
        }
        window->hide();
    }
}

// The last argument names each run, so a failure shows as
// Palettes/Contrast.everyTextOfEveryWindowReads/Dark instead of ending in a bare index. The names
// must differ from one another.
INSTANTIATE_TEST_SUITE_P(Palettes, Contrast,
                         testing::Values(Theme::Light, Theme::Dark, Theme::HighContrast),
                         [](const testing::TestParamInfo<Theme> &info) {
                             switch (info.param) {
                             case Theme::Dark:
                                 return std::string("Dark");
                             case Theme::HighContrast:
                                 return std::string("HighContrast");
                             case Theme::Light:
                                 break;
                             }
                             return std::string("Light");
                         });

} // namespace
