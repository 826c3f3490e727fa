// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QSize>

namespace tarnwick {

// A window's frame moved and sized to lie wholly within available, the free
// area of its screen: no larger than that area, but never below minimum; a
// frame that is larger still keeps its top left corner, and so its title
// bar, in sight.
QRect fittedToScreen(const QRect &frame, const QSize &minimum, const QRect &available);

// The frame of a tool window (the explorer, the compare window, the help)
// as it first opens, given the main window's frame, the tool window's frame
// size and its least size: fitted to the screen, beside the main window where
// the screen has room, to its right, else to its left (top edges level), else
// below or above it (left edges level); where none has room, where it covers
// the least of the main window, and of places that cover as much, the one
// nearest its place on the right.
QRect besideWindow(
    const QRect &mainFrame, const QSize &size, const QSize &minimum, const QRect &available);

} // namespace tarnwick
