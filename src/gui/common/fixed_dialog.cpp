// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/common/fixed_dialog.h"

#include "gui/common/look.h"
#include "gui/common/rings.h"

#include <QCloseEvent>

namespace tarnwick {

FixedDialog::FixedDialog(QWidget *owner, int widthTwips, int heightTwips)
    : QDialog(owner,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
            | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    // A frame close deletes the dialog, so a later opening needs a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setFont(controlFont(smallFontSize));
    setFixedSize(twips(widthTwips), twips(heightTwips));
    markFocus(this);
}

void FixedDialog::reject()
{
    // Escape ends here; closeDialog takes the place of QDialog's own hiding, so the subclass
    // decides what happens.
    closeDialog();
}

void FixedDialog::closeEvent(QCloseEvent *event)
{
    closeDialog();
    // Accepting lets the close and the deletion go ahead; discarded is emitted last.
    event->accept();
    Q_EMIT discarded();
}

void FixedDialog::place(QWidget *control, int left, int top, int width, int height)
{
    control->setGeometry(twipsRect(left, top, width, height));
}

} // namespace tarnwick
