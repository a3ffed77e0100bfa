// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "toolkit/Form.h"

#include "toolkit/Application.h"

#include <QCloseEvent>
#include <QFontMetricsF>
#include <QScreen>
#include <QShowEvent>

namespace toolkit {

namespace {

// The character cell a font gives text at design scale: the average width of the Latin letters
// and the line height, as desktop toolkits measure it when they scale a window by its font.
QSizeF characterCell(const QFont &font)
{
    static const QString alphabet
        = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    const QFontMetricsF metrics(font);
    return {metrics.horizontalAdvance(alphabet) / alphabet.size(), metrics.height()};
}

} // namespace

Form::Form(QWidget *parent)
    : QMainWindow(parent)
{ }

Form::~Form()
{
    // Covers a form destroyed without having been closed; closeEvent unregisters the others.
    Application::unregister(this);
}

bool Form::queryClose(CloseReason reason)
{
    FormClosingEventArgs e;
    e.reason = reason;
    onFormClosing(e);
    return !e.cancel;
}

void Form::closeAgreed()
{
    // Set before close(), so that closeEvent does not put the question of queryClose again.
    m_closeAgreed = true;
    close();
}

// Measures the form's font as it is at this call, so the font must be set first. A design cell 6
// wide and a measured one of 7.5 give 1.25, and sx(100) is 125. A design side of zero or less
// leaves that scale at 1.
void Form::setDesignCell(QSize designCell)
{
    const QSizeF cell = characterCell(font());
    m_scaleX = designCell.width() > 0 ? cell.width() / designCell.width() : 1.0;
    m_scaleY = designCell.height() > 0 ? cell.height() / designCell.height() : 1.0;
}

int Form::sx(int designX) const
{
    return qRound(designX * m_scaleX);
}

int Form::sy(int designY) const
{
    return qRound(designY * m_scaleY);
}

QRect Form::scaled(int x, int y, int width, int height) const
{
    // Position and size are rounded separately: at 1.25, x 2 and width 2 both become 3, so the
    // right edge is 6, where sx(4) gives 5.
    return {sx(x), sy(y), sx(width), sy(height)};
}

QSize Form::scaled(QSize designSize) const
{
    return {sx(designSize.width()), sy(designSize.height())};
}

void Form::centreOnScreen()
{
    if (const QScreen *screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void Form::onFormClosing(FormClosingEventArgs &) { }

void Form::onClosed(CloseReason) { }

void Form::closeEvent(QCloseEvent *event)
{
    const CloseReason reason
        = Application::isExiting() ? CloseReason::ApplicationExitCall : CloseReason::UserClosing;
    // A refusal leaves before anything is unregistered or announced, so the form stays open and
    // registered.
    if (!m_closeAgreed && !queryClose(reason)) {
        event->ignore();
        return;
    }
    event->accept();
    m_closeAgreed = true;
    Application::unregister(this);
    onClosed(reason);
    emit closed();
    if (reason == CloseReason::UserClosing) {
        Application::closedByUser(this);
    }
}

void Form::releaseNativeWindow()
{
    // Only a hidden form gives up its native window; the widget itself lives on, and Qt creates a
    // new window when it is next shown.
    if (isHidden() && testAttribute(Qt::WA_WState_Created)) {
        destroy(true, true);
    }
}

void Form::showEvent(QShowEvent *event)
{
    // onLoad runs on the first showing only, ahead of the base class's handling; hiding and
    // showing again does not repeat it.
    if (!m_everShown) {
        m_everShown = true;
        onLoad();
        Application::registerShown(this);
    }
    QMainWindow::showEvent(event);
}

} // namespace toolkit
