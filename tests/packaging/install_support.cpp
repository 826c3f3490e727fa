// SPDX-License-Identifier: GPL-3.0-or-later
#include "install_support.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace tarnwick::test {

namespace {

// Walks every entry below root, including folders, hidden and system entries, and names each one
// relative to root. With withFileState, a non-folder also gets its size in bytes and its
// modification time in milliseconds since the epoch, so a rewrite of the same size still changes
// the entry.
QStringList entriesBelow(const QString &root, bool withFileState)
{
    QStringList entries;
    const QDir base(root);
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        QString entry = base.relativeFilePath(info.filePath());
        if (withFileState && !info.isDir())
            entry += QStringLiteral(" %1 %2")
                         .arg(info.size())
                         .arg(info.lastModified().toMSecsSinceEpoch());
        entries.append(entry);
    }
    // Sorting makes the list independent of the order the iterator visits entries, so two lists of
    // the same tree compare equal.
    entries.sort();
    return entries;
}

} // namespace

QStringList snapshot(const QString &root)
{
    return entriesBelow(root, true);
}

QStringList tree(const QString &root)
{
    return entriesBelow(root, false);
}

} // namespace tarnwick::test
