// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli.h"
#include "core/files/locations.h"
#include "core/identity/program_identity.h"
#include "core/system_services.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    tarnwick::nameApplication();
    tarnwick::SystemClock clock;
    tarnwick::SystemFolders folders;
    // mid(1) drops the program's name, as run takes only the arguments; the settings folder comes
    // from the system's folders, and the standard streams become run's input, output and message
    // streams.
    return tarnwick::cli::run(app.arguments().mid(1), tarnwick::locations(folders).settingsFolder,
        clock, stdin, stdout, stderr);
}
