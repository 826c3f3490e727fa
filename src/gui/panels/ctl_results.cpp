// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/panels/ctl_results.h"

#include "core/line_break.h"
#include "gui/common/look.h"

#include <QPlainTextEdit>

namespace tarnwick {

CtlResults::CtlResults(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CtlResults"));
    fillBackground(this, panelColour());

    m_txtresult = new QPlainTextEdit(this);
    m_txtresult->setObjectName(QStringLiteral("txtresult"));
    m_txtresult->setGeometry(twipsRect(0, 0, 4335, 3015));
    m_txtresult->setFont(controlFont(largeFontSize));
    // The report fits the box; a long list of messages scrolls.
    m_txtresult->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_txtresult->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Only a calculation writes the box; the user may select and copy.
    m_txtresult->setReadOnly(true);
    m_txtresult->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    fillFace(m_txtresult, QColor(255, 128, 0));
    // What a screen reader says for the box; its text is the report.
    m_txtresult->setAccessibleName(QStringLiteral("Results"));
}

void CtlResults::showText(const QString &text)
{
    // The window shows its state after every change; the box is written
    // only when its text does change, so that a selection the user made in
    // it stays.
    if (text == m_shown)
        return;
    m_shown = text;
    // Each CR LF of the core's text is one line break in the box, which
    // tells a screen reader of its new text by itself.
    m_txtresult->setPlainText(withLfLines(text));
}

} // namespace tarnwick
