// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace tarnwick {

// Dialogs are modal by their owner: formload disables the owner, shows the
// dialog and gives it the focus; unloadform hides the dialog (it keeps its
// state), enables the owner again and gives the owner the focus, back on the
// control that had it, or, when that one is gone from view, on the owner's
// first visible control.
void formload(QWidget *dialog, QWidget *owner);
void unloadform(QWidget *dialog, QWidget *owner);

} // namespace tarnwick
