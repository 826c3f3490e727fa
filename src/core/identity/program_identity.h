// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace tarnwick {

// The version as the command line prints it: "1.0".
QString versionNumber();

// The About dialog's caption for this version: the minor number has two
// digits, so that version 1.0 reads "... Tarnwick Version 1.00".
QString aboutCaption();
QString aboutCaption(int major, int minor);

// The line --version prints: the program's name, a space, the version and a
// line end.
QByteArray versionLine(const char *program);

// The reverse-DNS application id that names the launcher entry, the icon
// and the metainfo file.
QString applicationId();

// The "Files:" entry of both programs' help for the settings file, where
// the settings folder is, up to the sentence each program adds (no line end
// after its last word).
extern const char settingsFileHelp[];

// Gives the running application the name its configuration folder is
// called after ("tarnwick", whatever the program file is called) and the
// version. Call once the QCoreApplication exists.
void nameApplication();

} // namespace tarnwick
