#include "util/help_command.h"

#include "util/file_error.h"
#include "util/locations.h"
#include "util/paths.h"
#include "util/platform.h"

namespace tarnwick {

QString helpfilename()
{
    return QStringLiteral("Tarnwick.hlp");
}

QString helpfilepath(Folders &folders)
{
    return evalpath(locations(folders).helpFolder) + helpfilename();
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

void helpcommand(Platform &platform)
{
    // The bare name is looked up in the process's current folder; the
    // folder comes from the platform so that the lookup is the same one the
    // running program makes.
    bool present = false;
    try {
        present = fileexist(evalpath(platform.folders.currentFolder()) + helpfilename()) != 0;
    } catch (const FileException &) {
        // A folder that cannot be read holds no help file the viewer could
        // open either: the message tells the user what to do instead.
        present = false;
    }
    if (present)
        platform.desktop.showHelp(helpfilepath(platform.folders));
    else
        platform.boxes.show(helpmissingtext(), helpmissingtitle(), BoxButtons::Ok);
}

} // namespace tarnwick
