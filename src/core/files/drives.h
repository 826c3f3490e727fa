// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/files/file_error.h"

#include <QString>
#include <QStringList>

namespace tarnwick {

// The drives of the machine as the drive list shows them: the root paths of
// the mounted volumes (drive letters on Windows), in native form, sorted.
QStringList mountedDrives();

// The drive (volume root, native form) that holds folder.
QString driveOf(const QString &folder);

// The folder the folder list shows when drive is chosen: the current folder
// when it lies on that drive, else the drive's root. When the drive cannot
// be opened, error says why (68 device unavailable, 71 disk not ready, 70
// permission denied) and folder is empty.
struct DriveFolder
{
    QString folder;
    FileError error;
};
DriveFolder openDrive(const QString &drive, const QString &currentFolder);

} // namespace tarnwick
