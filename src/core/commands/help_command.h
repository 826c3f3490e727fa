// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tarnwick {

class Folders;
struct Platform;

// The help file's name. The help command looks for it, and opens it, in the
// application folder.
QString helpFileName();

// The configured help-file path: the help folder of the location rule (the
// application folder, or share/tarnwick when installed) and the file name.
QString helpFilePath(Folders &folders);

// The seven lines shown when the help file is not in the application folder.
QString helpMissingText();
QString helpMissingTitle();

// What the help window shows when the file it was given cannot be read.
QString helpUnreadableText(const QString &path);

// The "&Contents..." command: when the configured help file is there, the
// help viewer opens it on its contents page; otherwise the seven-line
// message explains that no help is available. A lookup that fails (an
// unreadable folder) counts as a missing file. The current folder plays no
// part: the program may be started from anywhere.
void helpCommand(Platform &platform);

} // namespace tarnwick
