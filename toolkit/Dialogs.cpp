// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "toolkit/Dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace toolkit {

namespace {

struct FilterEntry
{
    QString caption;
    QStringList patterns;
};

// "A|*.a|B|*.b;*.c" → {A, [*.a]}, {B, [*.b, *.c]}. Blanks around captions and patterns are
// dropped; a caption without its pattern list is ignored.
std::vector<FilterEntry> filterEntries(const QString &filter)
{
    std::vector<FilterEntry> entries;
    if (filter.isEmpty()) {
        return entries;
    }
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        FilterEntry entry{parts[i].trimmed(), {}};
        for (const QString &pattern : parts[i + 1].split(QLatin1Char(';'))) {
            if (!pattern.trimmed().isEmpty()) {
                entry.patterns << pattern.trimmed();
            }
        }
        if (!entry.patterns.isEmpty()) {
            entries.push_back(entry);
        }
    }
    return entries;
}

// An index outside the list selects the first entry, as the system dialogs do.
qsizetype entryIndex(qsizetype count, int filterIndex)
{
    return filterIndex >= 1 && filterIndex <= count ? filterIndex - 1 : 0;
}

QMessageBox::Icon qtIcon(Icon icon)
{
    switch (icon) {
    case Icon::None:
        return QMessageBox::NoIcon;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Exclamation:
        return QMessageBox::Warning;
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Error:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons qtButtons(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok:
        return QMessageBox::Ok;
    case Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// A box closed by its title bar answers like its escape button.
Answer answerOf(QMessageBox::StandardButton button, Buttons buttons)
{
    switch (button) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    case QMessageBox::Ok:
        return Answer::Ok;
    default:
        break;
    }
    switch (buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::YesNo:
        return Answer::No;
    case Buttons::YesNoCancel:
        return Answer::Cancel;
    }
    return Answer::Cancel;
}

// Qt's file dialog with the two checks of the system dialogs that Qt does not make as they are
// needed here: the caller's file-OK check, which keeps the dialog open when it refuses, and, when
// saving, the chosen type's extension and the question before an existing file is replaced.
class FileDialog final : public QFileDialog
{
public:
    FileDialog(QWidget *parent, const FileRequest &request, bool save)
        : QFileDialog(parent)
        , m_request(request)
        , m_save(save)
        , m_filters(qtNameFilters(request.filter))
    {
        setOption(QFileDialog::DontUseNativeDialog);
        // The replacement question is asked below, about the name with its extension.
        setOption(QFileDialog::DontConfirmOverwrite);
        setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        setFileMode(save                      ? QFileDialog::AnyFile
                        : request.multiSelect ? QFileDialog::ExistingFiles
                                              : QFileDialog::ExistingFile);
        if (!m_filters.isEmpty()) {
            setNameFilters(m_filters);
            selectNameFilter(m_filters[entryIndex(m_filters.size(), request.filterIndex)]);
        }
    }

    QString chosenPath() const { return m_chosen; }

    int chosenFilterIndex() const
    {
        const qsizetype at = m_filters.indexOf(selectedNameFilter());
        return at >= 0 ? int(at) + 1 : m_request.filterIndex;
    }

    void done(int result) override
    {
        if (result == QDialog::Accepted) {
            const QStringList files = selectedFiles();
            if (files.isEmpty()) {
                return;
            }
            QString path = files.first();
            if (m_save) {
                path = withDefaultExtension(path, m_request.filter, chosenFilterIndex());
                if (QFileInfo(path).isDir() || (QFileInfo::exists(path) && !replaceAllowed(path))) {
                    return;
                }
            }
            if (m_request.fileOk && !m_request.fileOk(path)) {
                return;
            }
            m_chosen = path;
        }
        QFileDialog::done(result);
    }

private:
    bool replaceAllowed(const QString &path)
    {
        QMessageBox box(QMessageBox::Warning, u"Подтвердить сохранение в виде"_s,
                        (u"%1 уже существует.\n"
                         u"Вы хотите заменить его?"_s)
                            .arg(QDir::toNativeSeparators(QFileInfo(path).fileName())),
                        QMessageBox::Yes | QMessageBox::No, this);
        box.setTextFormat(Qt::PlainText);
        box.setDefaultButton(QMessageBox::No);
        QtDialogs::placeAbove(&box, this);
        return box.exec() == QMessageBox::Yes;
    }

    const FileRequest &m_request;
    bool m_save;
    QStringList m_filters;
    QString m_chosen;
};

// Qt's font dialog looks the preset's style up by a name it translates ("Полужирный" under the
// Russian texts), which no installed face carries: it then falls on the family's first style
// (DejaVu Sans bold came back as Oblique), and OK would change the text's style. The preset names
// the installed face instead: the same slant, the nearest weight, the plainest name. A slant the
// family has no face for is left to Qt.
QFont withInstalledStyleName(QFont font)
{
    const QString family = font.family();
    QString best;
    int bestDistance = 0;
    for (const QString &style : QFontDatabase::styles(family)) {
        // Oblique faces (DejaVu's) stand for italic ones.
        const QFont face = QFontDatabase::font(family, style, 12);
        if ((face.style() != QFont::StyleNormal) != (font.style() != QFont::StyleNormal)) {
            continue;
        }
        const int distance = std::abs(face.weight() - font.weight());
        if (best.isEmpty() || distance < bestDistance
            || (distance == bestDistance && style.size() < best.size())) {
            best = style;
            bestDistance = distance;
        }
    }
    if (!best.isEmpty()) {
        font.setStyleName(best);
    }
    return font;
}

// Qt's font dialog has no colour choice: this one embeds it and adds one, plus the optional Apply
// button that the windows show without giving it an effect.
class FontColorDialog final : public QDialog
{
public:
    FontColorDialog(const FontRequest &request, QWidget *parent)
        : QDialog(parent)
        , m_color(request.color.isValid() ? request.color : QColor(Qt::black))
    {
        setObjectName(u"fontDialog"_s);
        setWindowTitle(u"Шрифт"_s);
        m_fonts = new QFontDialog(withInstalledStyleName(request.font), this);
        m_fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
        m_fonts->setWindowFlags(Qt::Widget);
        m_fonts->setVisible(true);
        // Escape inside the embedded dialog would hide it alone: it ends this dialog instead.
        connect(m_fonts, &QDialog::finished, this, &QDialog::done);

        auto *layout = new QVBoxLayout(this);
        layout->addWidget(m_fonts);
        if (request.showColor) {
            auto *row = new QHBoxLayout;
            auto *label = new QLabel(u"Цвет:"_s, this);
            m_colorButton = new QPushButton(this);
            m_colorButton->setObjectName(u"colorButton"_s);
            label->setBuddy(m_colorButton);
            connect(m_colorButton, &QPushButton::clicked, this, [this] { chooseColor(); });
            row->addWidget(label);
            row->addWidget(m_colorButton);
            row->addStretch();
            layout->addLayout(row);
            showColor();
        }
        QDialogButtonBox::StandardButtons buttons = QDialogButtonBox::Ok | QDialogButtonBox::Cancel;
        if (request.showApply) {
            buttons |= QDialogButtonBox::Apply;
        }
        auto *box = new QDialogButtonBox(buttons, this);
        connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(box);
    }

    QFont font() const { return m_fonts->currentFont(); }
    QColor color() const { return m_color; }

private:
    void chooseColor()
    {
        QColorDialog dialog(m_color, this);
        dialog.setOption(QColorDialog::DontUseNativeDialog);
        QtDialogs::placeAbove(&dialog, this);
        if (dialog.exec() == QDialog::Accepted) {
            m_color = dialog.currentColor();
            showColor();
        }
    }

    void showColor()
    {
        QPixmap swatch(32, 14);
        swatch.fill(m_color);
        m_colorButton->setIcon(QIcon(swatch));
        m_colorButton->setIconSize(swatch.size());
        m_colorButton->setText(m_color.name());
        m_colorButton->setToolTip(u"Выбрать цвет"_s);
    }

    QFontDialog *m_fonts = nullptr;
    QPushButton *m_colorButton = nullptr;
    QColor m_color;
};

} // namespace

QStringList qtNameFilters(const QString &filter)
{
    QStringList filters;
    for (const FilterEntry &entry : filterEntries(filter)) {
        const QString patterns = entry.patterns.join(QLatin1Char(' '));
        // A caption that already ends in its patterns ("Текстовые файлы(*.txt)") is shown as it
        // is; Qt reads the patterns from the last parentheses either way.
        if (entry.caption.endsWith(u'(' + patterns + u')')) {
            filters << entry.caption;
        } else if (entry.caption.isEmpty()) {
            filters << u'(' + patterns + u')';
        } else {
            filters << entry.caption + u" ("_s + patterns + u')';
        }
    }
    return filters;
}

QString extensionForFilter(const QString &filter, int filterIndex)
{
    const std::vector<FilterEntry> entries = filterEntries(filter);
    if (entries.empty()) {
        return {};
    }
    const QString pattern
        = entries[size_t(entryIndex(qsizetype(entries.size()), filterIndex))].patterns.first();
    if (!pattern.startsWith(u"*."_s)) {
        return {};
    }
    const QString extension = pattern.mid(1);
    if (extension.size() < 2 || extension.contains(u'*') || extension.contains(u'?')) {
        return {};
    }
    return extension;
}

QString withDefaultExtension(const QString &name, const QString &filter, int filterIndex)
{
    const qsizetype slash = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    const QStringView fileName = QStringView(name).sliced(slash + 1);
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (fileName.isEmpty() || (dot >= 0 && dot < fileName.size() - 1)) {
        return name; // it has an extension of its own
    }
    const QString extension = extensionForFilter(filter, filterIndex);
    if (extension.isEmpty()) {
        return name;
    }
    QString result = name;
    while (result.endsWith(u'.')) {
        result.chop(1);
    }
    return result + extension;
}

QWidget *QtDialogs::owner()
{
    if (QWidget *modal = QApplication::activeModalWidget()) {
        return modal;
    }
    if (QWidget *active = QApplication::activeWindow()) {
        return active;
    }
    // No window is active (a window manager that gave focus elsewhere, or none at all): take the
    // visible window most likely on top, an always-on-top one first, else the one made last.
    const QWindowList windows = QGuiApplication::topLevelWindows();
    QWidget *best = nullptr;
    auto rank = [&](QWidget *widget) {
        const bool onTop = widget->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        return std::pair(onTop, windows.indexOf(widget->windowHandle()));
    };
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = widget->windowType();
        if (!widget->isVisible() || type == Qt::Popup || type == Qt::ToolTip
            || type == Qt::SplashScreen || type == Qt::Desktop) {
            continue;
        }
        if (!best || rank(widget) > rank(best)) {
            best = widget;
        }
    }
    return best;
}

void QtDialogs::placeAbove(QWidget *dialog, QWidget *owner)
{
    if (owner && owner->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        dialog->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
}

Answer QtDialogs::show(const Message &message)
{
    QWidget *parent = owner();
    // A box without a caption would be titled by the desktop with the executable's name; it shows
    // the program's name instead.
    const QString title = message.caption.isEmpty() ? u"Зоремка"_s : message.caption;
    QMessageBox box(qtIcon(message.icon), title, message.text, qtButtons(message.buttons), parent);
    box.setTextFormat(Qt::PlainText);
    if (message.buttons != Buttons::Ok) {
        box.setDefaultButton(QMessageBox::Yes);
    }
    placeAbove(&box, parent);
    box.exec();
    return answerOf(box.standardButton(box.clickedButton()), message.buttons);
}

std::optional<QString> QtDialogs::openFile(FileRequest &request)
{
    return runFileDialog(request, false);
}

std::optional<QString> QtDialogs::saveFile(FileRequest &request)
{
    return runFileDialog(request, true);
}

std::optional<QString> QtDialogs::runFileDialog(FileRequest &request, bool save)
{
    QWidget *parent = owner();
    FileDialog dialog(parent, request, save);
    const QFileInfo proposed(request.fileName);
    if (!request.fileName.isEmpty() && proposed.isAbsolute()) {
        dialog.setDirectory(proposed.absolutePath());
        dialog.selectFile(proposed.fileName());
    } else {
        dialog.setDirectory(m_lastDirectory.isEmpty() ? QDir::currentPath() : m_lastDirectory);
        if (!request.fileName.isEmpty()) {
            dialog.selectFile(request.fileName);
        }
    }
    placeAbove(&dialog, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    const QString path = dialog.chosenPath();
    request.fileName = path;
    request.filterIndex = dialog.chosenFilterIndex();
    m_lastDirectory = QFileInfo(path).absolutePath();
    if (!request.restoreDirectory) {
        QDir::setCurrent(m_lastDirectory);
    }
    return path;
}

std::optional<FontChoice> QtDialogs::pickFont(const FontRequest &request)
{
    QWidget *parent = owner();
    FontColorDialog dialog(request, parent);
    placeAbove(&dialog, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return FontChoice{dialog.font(), request.showColor ? dialog.color() : request.color};
}

std::optional<QColor> QtDialogs::pickColor()
{
    QWidget *parent = owner();
    QColorDialog dialog(QColor(Qt::black), parent); // a new dialog each time, starting at black
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    placeAbove(&dialog, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.currentColor();
}

} // namespace toolkit
