// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace tarnwick {

// Rings the control of window that has the keyboard focus, two pixels wide
// just outside it, in the desktop's highlight colour made to stand out
// (markContrast) from what lies around the control. The style's own focus
// mark, drawn inside a control in the desktop's colours, can all but vanish
// on a designed or a dark face. Once for each window.
void markFocus(QWidget *window);

// control draws a focus mark of its own that stands out, and gets no ring.
void keepOwnFocusMark(QWidget *control);

// Draws the edge of a box or list with a designed face, its outermost
// pixel, in edgeBetween its face and its parent's background. The style
// draws that edge in a darker shade of the window, which is lost on a dark
// desktop: the box then reads as a caption on a coloured ground.
void outlineBox(QWidget *box);

} // namespace tarnwick
