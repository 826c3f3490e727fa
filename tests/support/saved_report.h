// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace tarnwick::test {

// A short file form of a report, with the "£" that must reach the file as
// the single byte 0xA3.
inline const QString report = QStringLiteral("Data saved:\t\t13/12/2026 07:35:12\r\n"
                                             "Amount risked\t\t£5065\r\n"
                                             "Net profit on sale\t£895\r\n");

// What one save of that report leaves: the file form, the CR LF CR LF the
// save command adds, and the writer's CR LF.
inline const QByteArray savedCopy = QByteArray("Data saved:\t\t13/12/2026 07:35:12\r\n"
                                               "Amount risked\t\t\xA3"
                                               "5065\r\n"
                                               "Net profit on sale\t\xA3"
                                               "895\r\n"
                                               "\r\n"
                                               "\r\n"
                                               "\r\n");

} // namespace tarnwick::test
