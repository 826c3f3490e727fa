#include "cli/cli.h"
#include "util/locations.h"
#include "util/program_identity.h"
#include "util/system_services.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    tarnwick::nameApplication();
    tarnwick::SystemClock clock;
    tarnwick::SystemFolders folders;
    return tarnwick::cli::run(app.arguments().mid(1), tarnwick::locations(folders).settingsFolder,
        clock, stdin, stdout, stderr);
}
