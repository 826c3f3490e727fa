// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/common/text_box.h"

#include "core/calc/box_text.h"

#include <QAction>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QValidator>

#include <algorithm>

namespace tarnwick {

void textselect(QLineEdit &box)
{
    box.setSelection(0, int(box.text().size()));
}

namespace {

// Keeps every line break out of the box, since a box text is one line of the
// settings file: of a pasted or dropped text of several lines only the first
// is kept (the cursor stands just after what came in).
class SingleLineValidator final : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &pos) const override
    {
        const BoxEntry entry = pastedEntry(input, pos);
        if (entry.text.size() != input.size()) {
            input = entry.text;
            pos = int(entry.cursor);
        }
        return Acceptable;
    }
};

} // namespace

TextBox::TextBox(QWidget *parent, int typingLimit)
    : QLineEdit(parent)
    , m_typingLimit(typingLimit)
{
    setMaxLength(typingLimit);
    setValidator(new SingleLineValidator(this));
    connect(this, &QLineEdit::textEdited, this, &TextBox::shrinkLimit);
}

void TextBox::setBoxText(const QString &text)
{
    const QString clean = withoutLineBreaks(text);
    // Raise the limit first: setText cuts a text to the limit.
    setMaxLength(std::max(m_typingLimit, int(clean.size())));
    setText(clean);
}

void TextBox::followText(const QString &text)
{
    if (this->text() != text)
        setBoxText(text);
}

void TextBox::shrinkLimit(const QString &text)
{
    // A text above the typing limit came from the program; once the user
    // shortens it, the limit follows it down so that it never grows again.
    const int limit = std::max(m_typingLimit, int(text.size()));
    if (limit >= maxLength())
        return;
    const int cursor = cursorPosition();
    setMaxLength(limit); // resets the cursor
    setCursorPosition(cursor);
}

namespace {

// Whether key is the shortcut of an enabled action of window: of its menus,
// or one it shares with the main window.
bool isMenuKey(const QWidget *window, const QKeyEvent &key)
{
    if (!(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false; // typing: never a menu key, and asked of every keystroke
    const QKeySequence pressed(key.keyCombination());
    const QList<QAction *> actions = window->findChildren<QAction *>() + window->actions();
    return std::any_of(actions.begin(), actions.end(), [&](const QAction *action) {
        return action->isEnabled() && action->shortcuts().contains(pressed);
    });
}

} // namespace

bool TextBox::event(QEvent *event)
{
    // Not taking the key lets the window's shortcut have it.
    if (event->type() == QEvent::ShortcutOverride
        && isMenuKey(window(), *static_cast<QKeyEvent *>(event))) {
        event->ignore();
        return true;
    }
    return QLineEdit::event(event);
}

void TextBox::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    textselect(*this);
    m_selectOnPress = event->reason() == Qt::MouseFocusReason;
}

void TextBox::focusOutEvent(QFocusEvent *event)
{
    m_selectOnPress = false;
    QLineEdit::focusOutEvent(event);
}

void TextBox::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    if (m_selectOnPress) {
        m_selectOnPress = false;
        textselect(*this);
    }
}

} // namespace tarnwick
