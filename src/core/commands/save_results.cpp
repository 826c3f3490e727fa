// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/commands/save_results.h"

#include "core/files/paths.h"
#include "core/files/text_writer.h"
#include "core/platform.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

namespace tarnwick {

namespace {

constexpr int permissionDenied = 70;

QString successTitle()
{
    return QStringLiteral("Success!");
}

} // namespace

bool checkResults(const QString &pubfiletext, MessageBoxes &boxes)
{
    if (!pubfiletext.isEmpty())
        return true;
    boxes.show(QStringLiteral("No Results to save, Press the Calculate Statistics button to "
                              "generate results."),
        QStringLiteral("No Results!"), BoxButtons::Ok);
    return false;
}

QString saveText(const QString &pubfiletext)
{
    return pubfiletext + QStringLiteral("\r\n\r\n");
}

QString proposedFileName()
{
    return QStringLiteral("Statistics.txt");
}

SaveOutcome saveData(
    const QString &folder, const QString &name, const QString &text, MessageBoxes &boxes)
{
    const QString path = evalpath(folder) + name;

    bool exists = false;
    try {
        exists = fileexist(path);
    } catch (const FileException &e) {
        // Not knowing whether the file is there, writing could replace it
        // without the question: report the failure and leave the file alone.
        // The path stands in all four places so that every message names it.
        showerror(boxes, e.error(), path, path, path, path);
        return SaveOutcome::Failed;
    }

    if (!exists) {
        if (!outputfile(path, text, boxes))
            return SaveOutcome::Failed;
        boxes.show(QStringLiteral("File Saved"), successTitle(), BoxButtons::Ok);
        return SaveOutcome::Saved;
    }

    const Answer reply
        = boxes.show(QStringLiteral("The file already exists,\r\nadd data to the end of the file?"),
            QStringLiteral("Append?"), BoxButtons::YesNoCancel);
    if (reply == Answer::Yes) {
        if (!appendfile(path, text, boxes))
            return SaveOutcome::Failed;
        boxes.show(QStringLiteral("Data Successfully Added To End Of File"), successTitle(),
            BoxButtons::Ok);
        return SaveOutcome::Appended;
    }
    if (reply == Answer::No) {
        if (!outputfile(path, text, boxes))
            return SaveOutcome::Failed;
        boxes.show(
            QStringLiteral("File Over-Written And Data Saved"), successTitle(), BoxButtons::Ok);
        return SaveOutcome::Overwritten;
    }
    boxes.show(QStringLiteral("No Data Saved"), QStringLiteral("No Action taken"), BoxButtons::Ok);
    return SaveOutcome::NotSaved;
}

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
        return { {}, fileErrorOf(permissionDenied) };
    return { folder, {} };
}

} // namespace tarnwick
