// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/window/placement.h"

#include <algorithm>

namespace tarnwick {

QPoint besideWindow(const QRect &mainFrame, const QSize &size, const QRect &available)
{
    int x = 0;
    if (mainFrame.right() + 1 + size.width() <= available.right() + 1)
        x = mainFrame.right() + 1;
    else if (mainFrame.left() - size.width() >= available.left())
        x = mainFrame.left() - size.width();
    else
        x = available.right() + 1 - size.width();
    // A window larger than the screen keeps its title bar in sight.
    x = std::max(x, available.left());
    const int y = std::max(
        std::min(mainFrame.top(), available.bottom() + 1 - size.height()), available.top());
    return { x, y };
}

} // namespace tarnwick
