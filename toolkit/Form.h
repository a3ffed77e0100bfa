// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// The program's top-level window. Form owns the closing protocol: every close, by the title bar
// or by an exit request, goes through one virtual closing handler that may refuse it. The first
// time a form is shown it registers with Application, which keeps the order in which windows were
// first shown for the exit request. Positions and sizes given at design scale are turned into
// pixels through one scale factor per window, from the window font's character cell against the
// design cell.

#include <QMainWindow>
#include <QSize>

namespace toolkit {

enum class CloseReason { UserClosing, ApplicationExitCall };

struct FormClosingEventArgs
{
    bool cancel = false;
    CloseReason reason = CloseReason::UserClosing;
};

class Form : public QMainWindow
{
    Q_OBJECT
public:
    explicit Form(QWidget *parent = nullptr);
    ~Form() override;

    // Asks the closing handler; true when the window may close. Used by close events and by
    // Application::Exit.
    bool queryClose(CloseReason reason);
    // Closes without asking again (after queryClose agreed).
    void closeAgreed();

    // Design-scale geometry: the window's scale is its font's average character cell divided
    // by designCell. Call setDesignCell once the window font is set, then scaled() for every
    // design value.
    void setDesignCell(QSize designCell);
    double scaleX() const { return m_scaleX; }
    double scaleY() const { return m_scaleY; }
    int sx(int designX) const;
    int sy(int designY) const;
    QRect scaled(int x, int y, int width, int height) const;
    QSize scaled(QSize designSize) const;
    // Moves the window, frame included, to the centre of its screen's available area (the
    // start position "centre of the screen").
    void centreOnScreen();

    // Lets a hidden window give up what the window system holds for it: its native window and
    // the backing store it was painted into (a few MB under X, kept while hidden). The widgets
    // and everything they hold stay; a show() would create the native window anew.
    void releaseNativeWindow();

signals:
    // The window has closed (its closing handler agreed, or the exit request closed it).
    void closed();

protected:
    // The window's closing handler (MyForm_FormClosing and its kin). Default: allow.
    virtual void onFormClosing(FormClosingEventArgs &e);
    // Runs once, before the window is first shown (the Load event).
    virtual void onLoad() { }
    // After a user close was agreed and the window has gone.
    virtual void onClosed(CloseReason reason);

    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool m_everShown = false;
    bool m_closeAgreed = false;
    double m_scaleX = 1.0;
    double m_scaleY = 1.0;
};

} // namespace toolkit
