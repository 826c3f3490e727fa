// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/files/code_page.h"
#include "core/platform.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>

namespace tarnwick::fuzz {

// A broken property is a crash, so that libFuzzer keeps the input.
// Control characters in the detail are shown as \uXXXX.
[[noreturn]] inline void fail(const char *what, const QString &detail = QString())
{
    QString shown;
    for (const QChar c : detail) {
        if (c.unicode() < 0x20 && c != u'\n')
            shown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    std::fprintf(stderr, "property broken: %s\n%s\n", what, shown.toUtf8().constData());
    std::fflush(stderr);
    std::abort();
}

inline void check(bool holds, const char *what, const QString &detail = QString())
{
    if (!holds)
        fail(what, detail);
}

// A text from fuzz bytes, as either way text reaches the program: bytes of a
// Windows-1252 file, or UTF-16 as typed or pasted (any code unit, lone
// surrogates included).
inline QString textFrom(const std::string &bytes, bool utf16)
{
    if (!utf16)
        return fromCp1252(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    return QString(reinterpret_cast<const QChar *>(bytes.data()), qsizetype(bytes.size() / 2));
}

class FixedClock final : public Clock
{
public:
    QString now() override { return QStringLiteral("13/12/2026 07:35:12"); }
    QDate today() override { return QDate(2026, 12, 13); }
};

// Message boxes are counted, never shown; a question box would need an
// answer the fuzz input does not give, so it is a broken property.
class CountingBoxes final : public MessageBoxes
{
public:
    int shown = 0;
    Answer show(const QString &text, const QString &, BoxButtons buttons) override
    {
        check(buttons == BoxButtons::Ok, "a question box during a fuzz run", text);
        ++shown;
        return Answer::Ok;
    }
};

} // namespace tarnwick::fuzz
