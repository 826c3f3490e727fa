// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// Running the programs and tools that installing and packaging involve.
namespace tarnwick::test {

struct Ran
{
    int exitCode = -1; // -1: did not start, crashed or timed out
    QByteArray out;
    QByteArray err;
};

// Runs program to its end (at most timeoutMs) with the environment given.
Ran runProgram(const QString &program, const QStringList &arguments,
    const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
    const QString &workingFolder = QString(), int timeoutMs = 120000);

// Every file and folder under root, as "relative/path" for a folder and
// "relative/path size mtime" for a file, sorted: a file written, changed or
// added anywhere below root shows as a difference.
QStringList snapshot(const QString &root);

// The relative paths under root, sorted, hidden ones included.
QStringList tree(const QString &root);

} // namespace tarnwick::test
