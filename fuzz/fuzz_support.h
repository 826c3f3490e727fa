// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/files/code_page.h"
#include "core/platform.h"

#include <QByteArray>
#include <QString>

#include <algorithm>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <sys/types.h>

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

// A stream reading bytes in memory, as a file is read: through a stdio
// buffer, here one of its own, so that a run allocates no buffer for it
// (fmemopen's stream would allocate 8 KiB on its first read, and
// AddressSanitizer's allocator makes every allocation dear).
class MemoryInput
{
public:
    explicit MemoryInput(const std::string &bytes)
        : m_bytes(bytes)
    {
        file = fopencookie(this, "rb", { &MemoryInput::read, nullptr, nullptr, nullptr });
        check(file != nullptr, "cannot open the input stream");
        std::setvbuf(file, m_buffer, _IOFBF, sizeof m_buffer);
    }
    ~MemoryInput() { std::fclose(file); }
    MemoryInput(const MemoryInput &) = delete;
    MemoryInput &operator=(const MemoryInput &) = delete;

    std::FILE *file = nullptr;

private:
    static ssize_t read(void *cookie, char *into, std::size_t size)
    {
        auto *self = static_cast<MemoryInput *>(cookie);
        const std::size_t n = std::min(size, self->m_bytes.size() - self->m_at);
        std::memcpy(into, self->m_bytes.data() + self->m_at, n);
        self->m_at += n;
        return ssize_t(n);
    }

    const std::string &m_bytes;
    std::size_t m_at = 0;
    char m_buffer[BUFSIZ];
};

// A stream writing into a text in memory, through a stdio buffer of its own
// (open_memstream would allocate and clear two of 8 KiB each run). The text
// is cleared, its storage kept from run to run.
class MemoryOutput
{
public:
    explicit MemoryOutput(std::string &text)
        : m_text(text)
    {
        m_text.clear();
        file = fopencookie(this, "wb", { nullptr, &MemoryOutput::write, nullptr, nullptr });
        check(file != nullptr, "cannot open the output stream");
        std::setvbuf(file, m_buffer, _IOFBF, sizeof m_buffer);
    }
    ~MemoryOutput() { close(); }
    MemoryOutput(const MemoryOutput &) = delete;
    MemoryOutput &operator=(const MemoryOutput &) = delete;

    // Writes out what the buffer holds; the text is whole after this.
    void close()
    {
        if (file)
            std::fclose(file);
        file = nullptr;
    }

    std::FILE *file = nullptr;

private:
    static ssize_t write(void *cookie, const char *from, std::size_t size)
    {
        static_cast<MemoryOutput *>(cookie)->m_text.append(from, size);
        return ssize_t(size);
    }

    std::string &m_text;
    char m_buffer[BUFSIZ];
};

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
