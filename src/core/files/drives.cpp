// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/drives.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

namespace tarnwick {

QStringList mountedDrives()
{
    QStringList drives;
    const QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    for (const QStorageInfo &volume : volumes) {
        if (volume.isValid())
            drives.append(QDir::toNativeSeparators(volume.rootPath()));
    }
    std::sort(drives.begin(), drives.end(),
        [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    drives.erase(std::unique(drives.begin(), drives.end()), drives.end());
    return drives;
}

QString driveOf(const QString &folder)
{
    const QStorageInfo volume(folder);
    if (volume.isValid())
        return QDir::toNativeSeparators(volume.rootPath());
    // A folder on no known volume still belongs to its file-system root.
    return QDir::toNativeSeparators(QFileInfo(folder).absoluteDir().rootPath());
}

DriveFolder openDrive(const QString &drive, const QString &currentFolder)
{
    const QFileInfo root(drive);
    const QStorageInfo volume(drive);
    if (!root.isDir() || !volume.isValid())
        return { {}, fileErrorOf(errnum::deviceUnavailable) };
    if (!volume.isReady())
        return { {}, fileErrorOf(errnum::diskNotReady) };

    // A drive's current folder: the process's own where it lies on this
    // drive, the drive's root elsewhere.
    QString folder = QDir::toNativeSeparators(volume.rootPath());
    if (!currentFolder.isEmpty() && QFileInfo(currentFolder).isDir()
        && driveOf(currentFolder) == folder)
        folder = currentFolder;
    if (!QDir(folder).isReadable())
        return { {}, fileErrorOf(errnum::permissionDenied) };
    return { folder, {} };
}

} // namespace tarnwick
