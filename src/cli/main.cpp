#include "cli/cli.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    return tarnwick::cli::run(app.arguments().mid(1), stdin, stdout, stderr);
}
