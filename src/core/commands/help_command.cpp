#include "core/commands/help_command.h"

#include "core/files/file_error.h"
#include "core/files/paths.h"
#include "core/platform.h"

namespace tarnwick {

QString helpfilename()
{
    return QStringLiteral("Tarnwick.hlp");
}

QString helpfilepath(Folders &folders)
{
    return evalpath(folders.applicationFolder()) + helpfilename();
}

QString helpmissingtext()
{
    return QStringLiteral("Cannot find helpfile: Tarnwick.hlp, \r\n"
                          " this will not effect the\r\n"
                          "running of this program but\r\n"
                          "no help will be available.\r\n"
                          "For online help, goto\r\n"
                          "help/about and click on the\r\n"
                          "online support link.");
}

QString helpmissingtitle()
{
    return QStringLiteral("Cannot Find File!");
}

QString helpUnreadableText(const QString &path)
{
    return QStringLiteral("The help file could not be read: %1").arg(path);
}

void helpcommand(Platform &platform)
{
    // The file looked for is the very file the viewer will open, in the
    // program's folder, wherever the program was started from.
    const QString path = helpfilepath(platform.folders);
    bool present = false;
    try {
        present = fileexist(path) != 0;
    } catch (const FileException &) {
        // A folder that cannot be read holds no help file the viewer could
        // open either: the message tells the user what to do instead.
        present = false;
    }
    if (present)
        platform.desktop.showHelp(path);
    else
        platform.boxes.show(helpmissingtext(), helpmissingtitle(), BoxButtons::Ok);
}

} // namespace tarnwick
