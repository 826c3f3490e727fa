// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// For tests only: the hook lets a test break the writers of text_writer.h
// the way a full or failing device would. Tests, their drivers (kill_writer,
// the fuzz targets) and text_writer.cpp, which holds the hook, include this
// header; no header of the program does.

#include <QtGlobal>

#include <optional>

namespace tarnwick::testing {

// Makes every write of the two writers fail with error (an errno value)
// once afterBytes bytes of it have gone out, as a device that fills up or
// breaks would; std::nullopt ends it.
struct WriteFault
{
    qint64 afterBytes = 0;
    int error = 0;
};
void injectWriteFault(std::optional<WriteFault> fault);

// The fault for one scope, ended however the scope is left.
class ScopedWriteFault
{
public:
    explicit ScopedWriteFault(WriteFault fault) { injectWriteFault(fault); }
    ~ScopedWriteFault() { injectWriteFault(std::nullopt); }
    ScopedWriteFault(const ScopedWriteFault &) = delete;
    ScopedWriteFault &operator=(const ScopedWriteFault &) = delete;
};

} // namespace tarnwick::testing
