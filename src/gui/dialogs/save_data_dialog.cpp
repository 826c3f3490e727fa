// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/save_data_dialog.h"

#include "core/commands/save_results.h"
#include "core/files/file_error.h"
#include "core/files/paths.h"
#include "core/platform.h"
#include "gui/common/accessibility.h"
#include "gui/common/form_load.h"
#include "gui/common/look.h"
#include "gui/common/rings.h"
#include "gui/common/text_box.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>

namespace tarnwick {

namespace {

constexpr int pathRole = Qt::UserRole;
constexpr int depthRole = Qt::UserRole + 1;

// Draws each folder as far in as its depth, two spaces a step. The indent
// is drawn, not typed: a row's text is the folder's name alone, so that a
// screen reader reads the name and typing its first letters finds it.
class FolderIndent final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(indent(option, index), 0);
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->rect.setLeft(option->rect.left() + indent(*option, index));
    }

private:
    static int indent(const QStyleOptionViewItem &option, const QModelIndex &index)
    {
        return index.data(depthRole).toInt()
            * option.fontMetrics.horizontalAdvance(QStringLiteral("  "));
    }
};

// One row of the folder list: a folder's native path, the name shown, and
// how far it is indented.
struct FolderRow
{
    QString path;
    QString name;
    int depth;
    bool open; // the root, an ancestor or the shown folder itself
};

// The rows a classic folder list shows for folder: the root, each folder on
// the way down, the folder itself, then its subfolders one step further in.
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

} // namespace

FileList::FileList(QWidget *parent)
    : QListWidget(parent)
{
    connect(this, &QListWidget::itemClicked, this, &FileList::picked);
    // Enter and a double click.
    connect(this, &QListWidget::itemActivated, this, &FileList::picked);
}

void FileList::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && currentItem()) {
        Q_EMIT picked(currentItem());
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

SaveDataDialog::SaveDataDialog(Platform &platform, QWidget *owner)
    : FixedDialog(owner, 4680, 3075)
    , m_platform(platform)
    , m_save(new QPushButton(QStringLiteral("&Save"), this))
    , m_close(new QPushButton(QStringLiteral("&Close"), this))
    , m_drives(new QComboBox(this))
    , m_folders(new QListWidget(this))
    , m_files(new FileList(this))
    , m_fileName(new TextBox(this, 255))
    , m_saveAs(new QLabel(QStringLiteral("Save As"), this))
{
    setObjectName(QStringLiteral("frmSaveData"));
    setWindowTitle(QStringLiteral("Save Data"));

    m_save->setObjectName(QStringLiteral("cmdSave"));
    place(m_save, 3000, 2640, 735, 375);
    m_close->setObjectName(QStringLiteral("cmdClose"));
    place(m_close, 3840, 2640, 735, 375);
    m_drives->setObjectName(QStringLiteral("Drive1"));
    place(m_drives, 120, 120, 2415, 315);
    m_folders->setObjectName(QStringLiteral("Dir1"));
    m_folders->setItemDelegate(new FolderIndent(m_folders));
    place(m_folders, 120, 480, 2415, 1665);
    m_files->setObjectName(QStringLiteral("File1"));
    place(m_files, 2640, 120, 1935, 2040);
    m_fileName->setObjectName(QStringLiteral("txtFileName"));
    m_fileName->setBoxText(QStringLiteral("Data.txt"));
    place(m_fileName, 2640, 2280, 1935, 285);
    m_saveAs->setObjectName(QStringLiteral("lblSave"));
    place(m_saveAs, 1560, 2330, 975, 240);
    // What a screen reader calls the boxes and lists that have no caption
    // beside them; the name box is named by "Save As".
    m_saveAs->setBuddy(m_fileName);
    installAccessibleInterfaces();
    m_drives->setAccessibleName(QStringLiteral("Drive"));
    m_folders->setAccessibleName(QStringLiteral("Folders"));
    m_files->setAccessibleName(QStringLiteral("Files"));
    for (QWidget *control : { static_cast<QWidget *>(m_drives), static_cast<QWidget *>(m_folders),
             static_cast<QWidget *>(m_files), static_cast<QWidget *>(m_fileName) })
        fillFace(control, panelColour());
    // A box and two lists, not captions on an orange ground.
    for (QWidget *box : { static_cast<QWidget *>(m_folders), static_cast<QWidget *>(m_files),
             static_cast<QWidget *>(m_fileName) })
        outlineBox(box);

    setTabOrder(m_save, m_close);
    setTabOrder(m_close, m_drives);
    setTabOrder(m_drives, m_folders);
    setTabOrder(m_folders, m_files);
    setTabOrder(m_files, m_fileName);

    // A fresh dialog starts at the process's current drive and folder.
    const QString current = m_platform.folders.currentFolder();
    const QString drive = driveOf(current);
    QStringList drives = mountedDrives();
    if (!drives.contains(drive))
        drives.append(drive);
    m_drives->addItems(drives);
    m_drives->setCurrentIndex(m_drives->findText(drive));
    // A screen reader reads a combo box's choice as the item selected in
    // the list it drops down; the box selects it there only once dropped.
    const auto selectChoice = [this] {
        m_drives->view()->setCurrentIndex(m_drives->model()->index(m_drives->currentIndex(), 0));
    };
    selectChoice();
    connect(m_drives, &QComboBox::currentIndexChanged, m_drives, selectChoice);
    setFolder(current);

    connect(m_save, &QPushButton::clicked, this, &SaveDataDialog::onSave);
    connect(m_close, &QPushButton::clicked, this, &SaveDataDialog::closeDialog);
    connect(m_drives, &QComboBox::currentIndexChanged, this, &SaveDataDialog::onDriveChange);
    connect(m_folders, &QListWidget::itemActivated, this, &SaveDataDialog::onFolderActivated);
    connect(m_files, &FileList::picked, this, &SaveDataDialog::onFileChosen);
}

void SaveDataDialog::setFolder(const QString &folder)
{
    m_folder = folder;
    fillFolders();
    refreshFiles();
}

void SaveDataDialog::fillFolders()
{
    m_folders->clear();
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const QList<FolderRow> rows = folderRows(m_folder);
    int shown = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const FolderRow &row = rows[i];
        auto *item = new QListWidgetItem(row.open ? openIcon : closedIcon, row.name, m_folders);
        item->setData(pathRole, row.path);
        item->setData(depthRole, row.depth);
        if (row.open)
            shown = i;
    }
    m_folders->setCurrentRow(shown);
}

void SaveDataDialog::refreshFiles()
{
    m_files->clear();
    m_files->addItems(QDir(m_folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));
}

void SaveDataDialog::onSave()
{
    saveData(m_folder, m_fileName->text(), m_tag, m_platform.boxes);
    refreshFiles();
}

void SaveDataDialog::onDriveChange(int index)
{
    const QString drive = m_drives->itemText(index);
    const DriveFolder opened = openDrive(drive, m_platform.folders.currentFolder());
    if (opened.error.failed()) {
        // The drive list keeps the new drive; the folder and file lists stay
        // where they were.
        showerror(m_platform.boxes, opened.error, QString(), drive, m_folder, QString());
        return;
    }
    setFolder(opened.folder);
}

void SaveDataDialog::onFolderActivated(QListWidgetItem *item)
{
    const QString path = item->data(pathRole).toString();
    if (path != m_folder)
        setFolder(path);
}

void SaveDataDialog::onFileChosen(QListWidgetItem *item)
{
    m_fileName->setText(item->text());
}

void SaveDataDialog::closeDialog()
{
    unloadform(this, m_referrer);
}

void SaveDataDialog::keyPressEvent(QKeyEvent *event)
{
    // Enter reaches the dialog when a list or the name box has passed it on
    // (the buttons press themselves). Only the name box's Enter saves: in the
    // lists it has already opened a folder or picked a file, and a dialog's
    // usual default button would write a file nobody chose.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (focusWidget() == m_fileName)
            m_save->click();
        event->accept();
        return;
    }
    FixedDialog::keyPressEvent(event);
}

} // namespace tarnwick
