// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/commands/save_data_model.h"
#include "gui/common/fixed_dialog.h"
#include "gui/common/text_box.h"

#include <QListWidget>
#include <QPointer>

class QComboBox;
class QLabel;
class QPushButton;

namespace tarnwick {

struct Platform;

// The file list: a file is picked, and its name goes to the name box, only
// when the user picks it (a click, a double click, Enter or Space on it),
// never when the list merely gets the focus or its current row moves.
class FileList final : public QListWidget
{
    Q_OBJECT

public:
    explicit FileList(QWidget *parent);

Q_SIGNALS:
    void picked(QListWidgetItem *item);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// frmSaveData: the user picks a drive, a folder and a file name, and the
// dialog creates, replaces or appends to the file with the text it was
// given. It stays open after a save; Close hides it with its state kept.
// Saving is the Save button's alone: its click, its access key, or Enter
// while the name box or the button has the focus. Enter in the folder list
// opens a folder and in the file list picks a file, and saves nothing.
class SaveDataDialog final : public FixedDialog
{
    Q_OBJECT

public:
    SaveDataDialog(Platform &platform, QWidget *owner);

    // What the dialog holds and does (the text to save, the drive, the
    // folder and its files), shown here.
    SaveDataModel &model() { return m_model; }
    const QString &tag() const { return m_model.text(); }

    // The window to return to when the dialog closes.
    void setReferrer(QWidget *window) { m_referrer = window; }
    QWidget *referrer() const { return m_referrer; }

    // The folder the folder list shows, in native form. Setting it is a
    // change of the folder list: the file list follows.
    QString folder() const { return m_model.folder(); }
    void setFolder(const QString &folder);

    // Lists the shown folder's files as they now are.
    void refreshFiles();

    QPushButton *saveButton() const { return m_save; }
    QPushButton *closeButton() const { return m_close; }
    QComboBox *driveList() const { return m_drives; }
    QListWidget *folderList() const { return m_folders; }
    FileList *fileList() const { return m_files; }
    TextBox *fileNameBox() const { return m_fileName; }

protected:
    void closeDialog() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void onSave();
    void onDriveChange(int index);
    void onFolderActivated(QListWidgetItem *item);
    void onFileChosen(QListWidgetItem *item);
    void fillFolders();

    SaveDataModel m_model;
    QPointer<QWidget> m_referrer;

    QPushButton *m_save;
    QPushButton *m_close;
    QComboBox *m_drives;
    QListWidget *m_folders;
    FileList *m_files;
    TextBox *m_fileName;
    QLabel *m_saveAs;
};

} // namespace tarnwick
