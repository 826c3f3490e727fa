// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// Running a program to its end, as the tests of the installed programs and
// of tarnwick-calc do.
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

} // namespace tarnwick::test
