// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/commands/help_command.h"

#include "core/files/file_error.h"
#include "core/files/locations.h"
#include "core/files/paths.h"
#include "core/platform.h"

namespace tarnwick {

QString helpFileName()
{
    return QStringLiteral("Tarnwick.hlp");
}

QString helpFilePath(Folders &folders)
{
    return evalpath(locations(folders).helpFolder) + helpFileName();
}

QString helpMissingText()
{
    return QStringLiteral("Cannot find helpfile: Tarnwick.hlp, \r\n"
                          " this will not effect the\r\n"
                          "running of this program but\r\n"
                          "no help will be available.\r\n"
                          "For online help, goto\r\n"
                          "help/about and click on the\r\n"
                          "online support link.");
}

QString helpMissingTitle()
{
    return QStringLiteral("Cannot Find File!");
}

QString helpUnreadableText(const QString &path)
{
    return QStringLiteral("The help file could not be read: %1").arg(path);
}

void helpCommand(Platform &platform)
{
    // The file looked for is the very file the viewer will open, in the
    // program's folder, wherever the program was started from.
    const QString path = helpFilePath(platform.folders);
    bool present = false;
    try {
        present = fileexist(path);
    } catch (const FileException &) {
        // A folder that cannot be read holds no help file the viewer could
        // open either: the message tells the user what to do instead.
        present = false;
    }
    if (present)
        platform.desktop.showHelp(path);
    else
        platform.boxes.show(helpMissingText(), helpMissingTitle(), BoxButtons::Ok);
}

} // namespace tarnwick
