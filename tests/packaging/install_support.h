// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "run_program.h"

#include <QString>
#include <QStringList>

// The files an install or a package leaves, listed for comparing (the
// programs are run with run_program.h).
namespace tarnwick::test {

// Every file and folder under root, as "relative/path" for a folder and
// "relative/path size mtime" for a file, sorted: a file written, changed or
// added anywhere below root shows as a difference.
QStringList snapshot(const QString &root);

// The relative paths under root, sorted, hidden ones included.
QStringList tree(const QString &root);

} // namespace tarnwick::test
