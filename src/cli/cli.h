#pragma once

#include <QStringList>

#include <cstdio>

namespace tarnwick::cli {

// Runs tarnwick-calc with its arguments (without the program name) and
// gives the exit status: 0 every trade reported, 1 a trade failed or a row
// was malformed, 2 a usage or settings-file error.
int run(const QStringList &arguments, std::FILE *in, std::FILE *out, std::FILE *err);

} // namespace tarnwick::cli
