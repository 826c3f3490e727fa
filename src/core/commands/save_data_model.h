// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/commands/save_results.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tarnwick {

struct Platform;

// One row of the save dialog's folder list: a folder's native path, the
// name shown, how far in it is drawn, and whether it is open (the root, an
// ancestor or the shown folder itself) or a subfolder of the shown one.
struct FolderRow
{
    QString path;
    QString name;
    int depth = 0;
    bool open = false;
};

// The rows a classic folder list shows for folder: the root, each folder on
// the way down, the folder itself, then its subfolders one step further in.
QList<FolderRow> folderRows(const QString &folder);

// What the save dialog holds and does, without a window: the text to save,
// the drive, the folder and its files. It starts at the process's current
// drive and folder and keeps its place between openings.
class SaveDataModel
{
public:
    explicit SaveDataModel(Platform &platform);

    // The save command opens the dialog with the report's file form: the
    // text to save is that and CR LF CR LF.
    void open(const QString &pubfiletext);
    const QString &text() const { return m_text; }

    // The drives of the machine, the shown one among them.
    const QStringList &drives() const { return m_drives; }
    const QString &drive() const { return m_drive; }
    // Another drive chosen: its current folder is shown. One that cannot be
    // opened is reported with its name; the folder stays where it was.
    // True when the folder moved.
    bool chooseDrive(const QString &drive);

    // The folder shown, in native form, its rows and its files as they now
    // are.
    const QString &folder() const { return m_folder; }
    void setFolder(const QString &folder);
    QList<FolderRow> rows() const { return folderRows(m_folder); }
    QStringList files() const;

    // The Save button with the name as typed: see saveData.
    SaveOutcome save(const QString &name);

private:
    Platform &m_platform;
    QString m_text;
    QStringList m_drives;
    QString m_drive;
    QString m_folder;
};

} // namespace tarnwick
