// SPDX-License-Identifier: GPL-3.0-or-later
#include "run_program.h"

namespace tarnwick::test {

Ran runProgram(const QString &program, const QStringList &arguments,
    const QProcessEnvironment &environment, const QString &workingFolder, int timeoutMs)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);
    Ran ran;
    // A program that cannot start keeps exitCode -1, with Qt's error text in err.
    if (!process.waitForStarted()) {
        ran.err = process.errorString().toUtf8();
        return ran;
    }
    // With stdin closed, a program that reads input sees end of file instead of waiting out the
    // timeout.
    process.closeWriteChannel();
    const bool finished = process.waitForFinished(timeoutMs);
    ran.out = process.readAllStandardOutput();
    ran.err = process.readAllStandardError();
    // A crash or a timeout leaves exitCode at -1; the output read so far is still returned.
    if (finished && process.exitStatus() == QProcess::NormalExit)
        ran.exitCode = process.exitCode();
    else
        process.kill();
    return ran;
}

} // namespace tarnwick::test
