// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/identity/program_identity.h"

#include "program_identity_config.h"

#include <QCoreApplication>

namespace tarnwick {

QString versionNumber()
{
    // Both numbers are written without padding: major 1, minor 5 gives "1.5".
    return QStringLiteral("%1.%2").arg(build::versionMajor).arg(build::versionMinor);
}

QString aboutCaption()
{
    return aboutCaption(build::versionMajor, build::versionMinor);
}

QString aboutCaption(int major, int minor)
{
    // The minor number is padded to two digits with '0': major 1, minor 5 gives "1.05". That is a
    // different form from versionNumber's "1.5".
    return QStringLiteral("Pellory Systems Presents the Tarnwick Version %1.%2")
        .arg(major)
        .arg(minor, 2, 10, QLatin1Char('0'));
}

QByteArray versionLine(const char *program)
{
    // This gives, for example, "tarnwick 1.5\n", in the unpadded form used by --version.
    return QByteArray(program) + ' ' + versionNumber().toLatin1() + '\n';
}

QString applicationId()
{
    return QLatin1String(build::applicationId);
}

void nameApplication()
{
    // Both programs share one configuration folder, so the name is fixed
    // here rather than taken from the program file's name.
    QCoreApplication::setApplicationName(QStringLiteral("tarnwick"));
    // The application version is set to the same unpadded number that versionLine prints.
    QCoreApplication::setApplicationVersion(versionNumber());
}

// The text has no final line end, because desktopFiles continues its last line.
const char settingsFileHelp[]
    = "  twConfig.txt            the settings file, in the settings folder: the\n"
      "                          program's own folder when it runs from a folder of\n"
      "                          its own (a build tree, a copied folder), or, when\n"
      "                          it is installed (in a bin folder with\n"
      "                          share/tarnwick beside it), the user's\n"
      "                          configuration folder $XDG_CONFIG_HOME/tarnwick, by\n"
      "                          default ~/.config/tarnwick.";

} // namespace tarnwick
