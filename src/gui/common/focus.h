// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace tarnwick {

// Gives the keyboard focus to the first control of container, in focus
// order, that can take it (enabled, shown, taking the focus by the Tab key).
// The control that had the focus loses it first, so its own rules run. False
// when container holds no such control.
bool focusFirstControl(QWidget *container);

} // namespace tarnwick
