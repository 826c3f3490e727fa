#pragma once

#include "dialogs/fixed_dialog.h"

#include <QLineEdit>
#include <QPointer>

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace tarnwick {

struct Platform;

// The file name box: at most 255 characters, and its whole text selected
// whenever it gets the focus, by keyboard or by a click, so that typing
// replaces it.
class FileNameBox final : public QLineEdit
{
    Q_OBJECT

public:
    FileNameBox(const QString &text, QWidget *parent);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool m_selectOnPress = false;
};

// frmSaveData: the user picks a drive, a folder and a file name, and the
// dialog creates, replaces or appends to the file with the text it was
// given. It stays open after a save; Close hides it with its state kept.
class SaveDataDialog final : public FixedDialog
{
    Q_OBJECT

public:
    SaveDataDialog(Platform &platform, QWidget *owner);

    // The text to save (the report and CR LF CR LF), kept with the dialog.
    void setTag(const QString &text) { m_tag = text; }
    const QString &tag() const { return m_tag; }

    // The window to return to when the dialog closes.
    void setReferrer(QWidget *window) { m_referrer = window; }
    QWidget *referrer() const { return m_referrer; }

    // The folder the folder list shows, in native form. Setting it is a
    // change of the folder list: the file list follows.
    QString folder() const { return m_folder; }
    void setFolder(const QString &folder);

    // Lists the shown folder's files as they now are.
    void refreshFiles();

    QPushButton *saveButton() const { return m_save; }
    QPushButton *closeButton() const { return m_close; }
    QComboBox *driveList() const { return m_drives; }
    QListWidget *folderList() const { return m_folders; }
    QListWidget *fileList() const { return m_files; }
    FileNameBox *fileNameBox() const { return m_fileName; }

protected:
    void closeDialog() override;

private:
    void onSave();
    void onDriveChange(int index);
    void onFolderActivated(QListWidgetItem *item);
    void onFileChosen(QListWidgetItem *item);
    void fillFolders();

    Platform &m_platform;
    QString m_tag;
    QPointer<QWidget> m_referrer;
    QString m_folder;
    bool m_fillingFiles = false;

    QPushButton *m_save;
    QPushButton *m_close;
    QComboBox *m_drives;
    QListWidget *m_folders;
    QListWidget *m_files;
    FileNameBox *m_fileName;
    QLabel *m_saveAs;
};

} // namespace tarnwick
