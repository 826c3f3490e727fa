// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

namespace tarnwick {

// Selects the box's whole text, from position 0, so that typing replaces it.
// For an empty box the selection is empty.
void textselect(QLineEdit &box);

// The program's single-line text box, for the panels' boxes and the save
// dialog's file name alike. It selects its whole text whenever it receives
// the focus (by keyboard or by a click), takes no line break (of a pasted
// text of several lines, the first), and lets the user type at most its
// typing limit. A longer text set by the program (a hand-edited settings
// file) is shown whole; the user can shorten it but not lengthen it. A key
// of its window's menus (Ctrl+E, Ctrl+K), or of the main window's that a
// tool window shares, goes to the menu, even where the desktop's key
// bindings give it to text boxes (Ctrl+E is "end of line" on X11
// desktops).
class TextBox : public QLineEdit
{
    Q_OBJECT

public:
    // The panels' boxes take 100 characters.
    static constexpr int panelTypingLimit = 100;

    explicit TextBox(QWidget *parent = nullptr, int typingLimit = panelTypingLimit);

    // Sets the text without cutting it to the typing limit. Use this, not
    // setText, for every text the program puts into a box.
    void setBoxText(const QString &text);
    // setBoxText for a view that follows its model: only when the text
    // differs, since setting the same text again would move the cursor of
    // a box the user is typing in.
    void followText(const QString &text);

protected:
    bool event(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void shrinkLimit(const QString &text);

    int m_typingLimit;
    // A click that gives the box the focus would otherwise undo the
    // selection at once by placing the cursor.
    bool m_selectOnPress = false;
};

} // namespace tarnwick
