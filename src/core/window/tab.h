// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tarnwick {

// The main window's three tabs; None before a start-up has chosen one.
enum class Tab { None, Variables, Calculate, Results };

} // namespace tarnwick
