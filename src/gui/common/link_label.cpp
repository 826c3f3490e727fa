// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/common/link_label.h"

#include "gui/common/accessibility.h"

#include <QFocusEvent>

namespace tarnwick {

LinkLabel::LinkLabel(const QString &caption, const QString &link, QWidget *parent)
    : QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(link, caption), parent)
    , m_link(link)
{
    installAccessibleInterfaces();
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Read by its caption, not by its markup.
    setAccessibleName(caption);
}

void LinkLabel::activate()
{
    Q_EMIT linkActivated(m_link);
}

void LinkLabel::focusInEvent(QFocusEvent *event)
{
    QLabel::focusInEvent(event);
    const bool tab = event->reason() == Qt::TabFocusReason;
    const bool backtab = event->reason() == Qt::BacktabFocusReason;
    if (!tab && !backtab)
        return; // a click, or the window taking the keyboard back
    // The link itself takes the focus, so that Enter follows it at once.
    if (!hasSelectedText())
        focusNextPrevChild(tab);
    Q_EMIT reachedByKeyboard(m_link);
}

} // namespace tarnwick
