#include "dialogs/form_load.h"

#include <QWidget>

namespace tarnwick {

void formload(QWidget *dialog, QWidget *owner)
{
    if (owner)
        owner->setEnabled(false);
    // Disabling a window disables the windows it owns as well; the dialog
    // itself has to take input.
    dialog->setEnabled(true);
    dialog->show();
    dialog->activateWindow();
}

void unloadform(QWidget *dialog, QWidget *owner)
{
    dialog->hide();
    if (owner) {
        owner->setEnabled(true);
        owner->activateWindow();
    }
}

} // namespace tarnwick
