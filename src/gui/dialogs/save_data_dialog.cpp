// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/save_data_dialog.h"

#include "gui/common/accessibility.h"
#include "gui/common/form_load.h"
#include "gui/common/look.h"
#include "gui/common/rings.h"
#include "gui/common/text_box.h"

#include <QAbstractItemView>
#include <QComboBox>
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
    , m_model(platform)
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
    m_drives->addItems(m_model.drives());
    m_drives->setCurrentIndex(m_drives->findText(m_model.drive()));
    // A screen reader reads a combo box's choice as the item selected in
    // the list it drops down; the box selects it there only once dropped.
    const auto selectChoice = [this] {
        m_drives->view()->setCurrentIndex(m_drives->model()->index(m_drives->currentIndex(), 0));
    };
    selectChoice();
    connect(m_drives, &QComboBox::currentIndexChanged, m_drives, selectChoice);
    setFolder(m_model.folder());

    connect(m_save, &QPushButton::clicked, this, &SaveDataDialog::onSave);
    connect(m_close, &QPushButton::clicked, this, &SaveDataDialog::closeDialog);
    connect(m_drives, &QComboBox::currentIndexChanged, this, &SaveDataDialog::onDriveChange);
    connect(m_folders, &QListWidget::itemActivated, this, &SaveDataDialog::onFolderActivated);
    connect(m_files, &FileList::picked, this, &SaveDataDialog::onFileChosen);
}

void SaveDataDialog::setFolder(const QString &folder)
{
    m_model.setFolder(folder);
    fillFolders();
    refreshFiles();
}

void SaveDataDialog::fillFolders()
{
    m_folders->clear();
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const QList<FolderRow> rows = m_model.rows();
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
    m_files->addItems(m_model.files());
}

void SaveDataDialog::onSave()
{
    m_model.save(m_fileName->text());
    refreshFiles();
}

void SaveDataDialog::onDriveChange(int index)
{
    // A drive that cannot be opened has been reported; the folder and file
    // lists stay where they were.
    if (m_model.chooseDrive(m_drives->itemText(index)))
        setFolder(m_model.folder());
}

void SaveDataDialog::onFolderActivated(QListWidgetItem *item)
{
    const QString path = item->data(pathRole).toString();
    if (path != m_model.folder())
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
