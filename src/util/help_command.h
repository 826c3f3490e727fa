#pragma once

#include <QString>

namespace tarnwick {

class Folders;
struct Platform;

// The help file's name. The help command looks for it in the current folder
// and opens it from the application folder.
QString helpfilename();

// The configured help-file path: the help folder of the location rule (the
// application folder, or share/tarnwick when installed) and the file name.
QString helpfilepath(Folders &folders);

// The seven lines shown when the help file is not in the current folder.
QString helpmissingtext();
QString helpmissingtitle();

// The "&Contents..." command: when the help file is in the process's
// current folder, the help viewer opens the configured path on its contents
// page; otherwise the seven-line message explains that no help is available.
// A lookup that fails (an unreadable folder) counts as a missing file.
void helpcommand(Platform &platform);

} // namespace tarnwick
