#include "cli/cli.h"
#include "core/system_services.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    tarnwick::SystemClock clock;
    tarnwick::SystemFolders folders;
    return tarnwick::cli::run(
        app.arguments().mid(1), folders.applicationFolder(), clock, stdin, stdout, stderr);
}
