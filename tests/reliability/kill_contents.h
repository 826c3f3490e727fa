// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>

namespace tarnwick::test {

// The two contents the kill test's writer alternates: one the size of a
// settings file and one of about a megabyte. Every line of each is
// different, so that a mix of the two, or a cut, is seen.
inline QString smallContent()
{
    return QStringLiteral(
        "1.00\r\n11.99\r\n39.99\r\n0.5\r\n25\r\n12\r\n1\r\n1\r\n1\r\n1\r\n1\r\n0\r\n"
        "\u00A3\r\n1000\r\n5\r\n6\r\n\r\n\r\n\r\n\r\n");
}

inline QString largeContent()
{
    // Numbered lines of 30 bytes: "Result line 000042\t\xA3 0000294\r\n".
    QByteArray bytes;
    bytes.reserve(1 << 20);
    char line[40];
    for (int i = 0; bytes.size() + 30 <= (1 << 20) - 2; ++i) {
        const int n = std::snprintf(line, sizeof line, "Result line %06d\t\xA3 %07d\r\n", i, i * 7);
        bytes.append(line, n);
    }
    return QString::fromLatin1(bytes);
}

} // namespace tarnwick::test
