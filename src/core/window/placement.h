// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace tarnwick {

// Where a tool window of the given frame size opens so that it stands beside
// the main window, whose frame is mainFrame, on a screen whose free area is
// available: to its right, else to its left, top edges level; where neither
// side has room, as far right as the screen allows. Always inside available,
// as far as the window fits in it.
QPoint besideWindow(const QRect &mainFrame, const QSize &size, const QRect &available);

} // namespace tarnwick
