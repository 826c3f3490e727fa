// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/identity/desktop_options.h"

#include "core/identity/program_identity.h"

namespace tarnwick {

namespace {

// The man page is made from this text by help2man: "  or:" continues the
// usage, "Options:" and "Files:" open its sections.
const char desktopHelp[]
    = "Usage: tarnwick [QT-OPTION]...\n"
      "  or:  tarnwick --help | --version\n"
      "\n"
      "Starts Tarnwick, the share dealing calculator, in a window: the fee schedule\n"
      "on the Variables tab, one trade on the Calculate tab, its figures on the\n"
      "Results tab.\n"
      "\n"
      "Options:\n"
      "  -h, --help              print this text.\n"
      "  --version               print the version.\n"
      "Any other option goes to Qt, for example \"-platform offscreen\" or\n"
      "\"-display :1\".\n"
      "\n"
      "Files:\n";

// What follows the settings file's place.
const char desktopFiles[]
    = " The first start writes\n"
      "                          the default fee schedule there.\n"
      "  twSchedules.txt         the compare window's list of schedule files, in\n"
      "                          the settings folder beside twConfig.txt.\n"
      "  twLedger.sqlite         the ledger of your deals that the Holdings and\n"
      "                          gains window opens at first, in the settings folder.\n"
      "  twLedger.txt            the ledger the window opened last (File, Open\n"
      "                          ledger...), which it opens again, in the settings\n"
      "                          folder.\n"
      "  Tarnwick.hlp            the help file: beside the program, or in\n"
      "                          share/tarnwick when it is installed.\n";

} // namespace

std::optional<QByteArray> desktopAnswer(const QStringList &arguments)
{
    // Arguments are checked in order and the first match decides: "--help --version" prints the
    // help. Every other argument is passed over, so Qt options pass through untouched.
    for (const QString &argument : arguments) {
        if (argument == QLatin1String("--version"))
            return versionLine("tarnwick");
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
            return QByteArray(desktopHelp) + settingsFileHelp + desktopFiles;
    }
    // With neither option present, the caller goes on to start the window.
    return std::nullopt;
}

} // namespace tarnwick
