// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/commands/save_data_model.h"

#include "core/files/drives.h"
#include "core/files/paths.h"
#include "core/platform.h"

#include <QDir>
#include <QFileInfo>

namespace tarnwick {

// For C:/Data/Trades the rows are C:/ at depth 0 (named by its full path), Data at 1 and Trades at
// 2, all open, then each subfolder of Trades at depth 3, closed, sorted by name without regard to
// case.
QList<FolderRow> folderRows(const QString &folder)
{
    const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    const QString root = QDir(clean).isRoot() ? clean : QFileInfo(clean).absoluteDir().rootPath();
    QList<FolderRow> rows;
    rows.append({ QDir::toNativeSeparators(root), QDir::toNativeSeparators(root), 0, true });
    const QStringList parts = clean.mid(root.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString path = root;
    int depth = 0;
    for (const QString &part : parts) {
        path = evalpath(path, QStringLiteral("/")) + part;
        rows.append({ QDir::toNativeSeparators(path), part, ++depth, true });
    }
    const QStringList subfolders
        = QDir(clean).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : subfolders) {
        const QString sub = evalpath(path, QStringLiteral("/")) + name;
        rows.append({ QDir::toNativeSeparators(sub), name, depth + 1, false });
    }
    return rows;
}

SaveDataModel::SaveDataModel(Platform &platform)
    : m_platform(platform)
    , m_drives(mountedDrives())
{
    const QString current = m_platform.folders.currentFolder();
    m_drive = driveOf(current);
    // The current drive is added when mountedDrives does not report it, so the starting drive is
    // among drives().
    if (!m_drives.contains(m_drive))
        m_drives.append(m_drive);
    m_folder = current;
}

void SaveDataModel::open(const QString &pubfiletext)
{
    m_text = saveText(pubfiletext);
}

bool SaveDataModel::chooseDrive(const QString &drive)
{
    // The drive list keeps the new drive whatever comes of it.
    m_drive = drive;
    // openDrive gives the chosen drive's own current folder. On failure, the error names the drive
    // and the folder still shown, and m_folder is left as it was.
    const DriveFolder opened = openDrive(drive, m_platform.folders.currentFolder());
    if (opened.error.failed()) {
        showerror(m_platform.boxes, opened.error, QString(), drive, m_folder, QString());
        return false;
    }
    m_folder = opened.folder;
    return true;
}

void SaveDataModel::setFolder(const QString &folder)
{
    m_folder = folder;
}

QStringList SaveDataModel::files() const
{
    // Read afresh on each call and sorted by name without regard to case.
    return QDir(m_folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
}

SaveOutcome SaveDataModel::save(const QString &name)
{
    return saveData(m_folder, name, m_text, m_platform.boxes);
}

} // namespace tarnwick
