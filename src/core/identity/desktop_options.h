// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QStringList>

#include <optional>

namespace tarnwick {

// The desktop program's own command line. It answers --version and --help
// (-h) on standard output before any window or display is needed; every
// other argument is left to Qt (-platform, -display, -style and the like).
// arguments come without the program's name. nullopt: start the program.
std::optional<QByteArray> desktopAnswer(const QStringList &arguments);

} // namespace tarnwick
