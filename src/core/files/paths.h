// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>

namespace tarnwick {

// The platform's path separator: "/" here, "\" on Windows. The routines
// take it as a parameter so that they behave the same for either.
QString nativeSeparator();

// The folder path with one separator at its end (none added when it
// already ends in one; the empty text gives the separator alone).
QString evalpath(const QString &path, const QString &separator = nativeSeparator());

// The text after the last occurrence of separator in text, by the forward
// scan that never starts a search at the last character.
QString retaftlast(const QString &separator, const QString &text);

// Whether path names an existing ordinary file. Hidden
// entries and folders never match; names compare under the file system's
// own rule. A failing lookup throws FileException with the error number.
bool fileexist(const QString &path, const QString &separator = nativeSeparator());

} // namespace tarnwick
