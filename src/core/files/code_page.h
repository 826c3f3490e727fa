// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace tarnwick {

// Text files are single-byte Windows-1252: "£" is 0xA3, a character the
// code page cannot hold becomes "?".
QByteArray toCp1252(QStringView text);
QString fromCp1252(QByteArrayView bytes);

} // namespace tarnwick
