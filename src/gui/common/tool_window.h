// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QPushButton;

namespace tarnwick {

// A window of its own beside the main window, never modal: the compare
// window, the sell price explorer and the help. It never keeps the program
// running, Escape closes it, the control with the keyboard has the focus
// ring (markFocus), and a screen reader meets it as a window.
class ToolWindow : public QWidget
{
    Q_OBJECT

public:
    explicit ToolWindow(QWidget *parent = nullptr);

    // Shows the window in front, with the keyboard. The first time it opens
    // at openingSize, beside main (besideWindow), fitted to the screen;
    // afterwards where the user left it. Without a main window it is fitted
    // to the screen where it stands.
    void bringUp(const QWidget *main);

protected:
    // The size (of the window within its frame) it first opens at, before
    // it is fitted to the screen; its size as it now is unless it says
    // otherwise.
    virtual QSize openingSize() const;
    // Moves and sizes it back within its screen when it grew out of it,
    // never below its least size.
    void keepOnScreen();

    bool event(QEvent *event) override;

private:
    // Set as the window is first placed, until the window manager has told
    // its frame: the frame was only guessed.
    bool m_frameGuessed = false;
    bool m_placed = false;
};

// A tool window's button, named for tests: Return presses it when it has
// the keyboard, as Space does.
QPushButton *toolButton(const QString &caption, const char *name, QWidget *parent);

// The window a window belongs to: its owner's owner, up to the one that has
// none (the main window for the program's dialogs and tool windows).
const QWidget *ownerOf(const QWidget *window);

} // namespace tarnwick
