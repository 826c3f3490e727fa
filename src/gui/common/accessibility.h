// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tarnwick {

// The accessible interfaces Qt's own do not give, for screen readers:
// the tab strip as a page-tab list of page tabs with their selected state,
// the help browser as a document with its text, a link label as a link,
// a tool window as a window, and a combo box the program names by that
// name. Installed once, by the
// first widget that needs them; calling it again does nothing.
void installAccessibleInterfaces();

} // namespace tarnwick
