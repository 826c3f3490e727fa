/*
 * Builds fixed-size, non-modal dialogs that delete themselves once closed, with their sizes and
 * control places given in twips. Escape and the close box both lead to the subclass's closeDialog.
 */
#include "dialogs/fixed_dialog.h"

#include <QCloseEvent>

namespace tarnwick {

QFont dialogfont(qreal pointSize)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(pointSize);
    font.setBold(true);
    font.setItalic(true);
    return font;
}

FixedDialog::FixedDialog(QWidget *owner, int widthTwips, int heightTwips)
    : QDialog(owner,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
            | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setFont(dialogfont(8.25));
    setFixedSize(twips(widthTwips), twips(heightTwips));
}

void FixedDialog::reject()
{
    closeDialog();
}

// Only a close event emits discarded; Escape goes through reject, which calls closeDialog without
// emitting it.
void FixedDialog::closeEvent(QCloseEvent *event)
{
    closeDialog();
    event->accept();
    Q_EMIT discarded();
}

void FixedDialog::place(QWidget *control, int left, int top, int width, int height)
{
    control->setGeometry(twips(left), twips(top), twips(width), twips(height));
}

} // namespace tarnwick
