// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/common/focus.h"

#include <QWidget>

namespace tarnwick {

bool focusFirstControl(QWidget *container)
{
    // The focus chain runs through the whole window; the container's own
    // controls follow it in their focus order.
    for (QWidget *w = container->nextInFocusChain(); w && w != container;
         w = w->nextInFocusChain()) {
        if (container->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled()
            && w->isVisibleTo(container->window())) {
            w->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return false;
}

} // namespace tarnwick
