// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLatin1String>

namespace tarnwick {

// Line breaks are CR LF everywhere: reports, the settings file, messages.
inline constexpr QLatin1String crlf("\r\n");

} // namespace tarnwick
