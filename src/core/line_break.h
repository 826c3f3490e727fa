// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLatin1String>
#include <QString>

namespace tarnwick {

// Line breaks are CR LF everywhere: reports, the settings file, messages.
inline constexpr QLatin1String crlf("\r\n");

// The same text with each CR LF as one "\n", as a text box and a terminal
// break lines.
inline QString withLfLines(QString text)
{
    text.replace(crlf, QLatin1String("\n"));
    return text;
}

} // namespace tarnwick
