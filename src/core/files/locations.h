// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tarnwick {

class Folders;

// Where the program keeps the files it finds by itself: the settings file
// twConfig.txt, the compare list twSchedules.txt and the help file. Folders
// come without a trailing separator.
struct FilePlaces
{
    // The program runs from an installed system layout rather than from a
    // folder of its own.
    bool installed = false;
    QString settingsFolder;
    QString helpFolder;

    bool operator==(const FilePlaces &) const = default;
};

// The one rule. A program in a folder named "bin" with "share/tarnwick"
// (a folder) beside it, the layout `cmake --install` and the package
// make, is installed: the program folder is a system folder, so the
// settings go to the user's configurationFolder and the help file is read
// from share/tarnwick. Anywhere else (a build tree, a copied folder) the
// program's own folder holds both. An installed program without a
// configuration folder (no home to be found) keeps its settings in its own
// folder, so that they never land at the file system's root.
FilePlaces locations(const QString &programFolder, const QString &configurationFolder);

// The rule for the running program, from the platform's folders.
FilePlaces locations(Folders &folders);

// The settings folder of the running program, made (with its parents) when
// it is the configuration folder and does not exist yet, so that the
// settings start-up can write the default file in it. A folder that cannot
// be made is left to the writer, whose message reports the failure.
QString preparedSettingsFolder(Folders &folders);

} // namespace tarnwick
