// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/common/form_load.h"

#include "gui/common/focus.h"

#include <QPointer>
#include <QWidget>

namespace tarnwick {

namespace {

// The control of the owner that had the keyboard focus when the dialog
// opened. Disabling the owner takes its focus away for good, so it is kept
// with the dialog and given back when the dialog closes.
class ReturnFocus final : public QObject
{
public:
    using QObject::QObject;
    QPointer<QWidget> control;
};

ReturnFocus *returnFocusOf(QWidget *dialog)
{
    for (QObject *child : dialog->children()) {
        if (auto *memo = dynamic_cast<ReturnFocus *>(child))
            return memo;
    }
    return new ReturnFocus(dialog);
}

} // namespace

void formload(QWidget *dialog, QWidget *owner)
{
    if (owner) {
        returnFocusOf(dialog)->control = owner->focusWidget();
        owner->setEnabled(false);
    }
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
        // The keys typed next must reach a control the user can see.
        QWidget *control = returnFocusOf(dialog)->control;
        if (control && control->isEnabled() && control->isVisible()
            && control->window() == owner->window())
            control->setFocus(Qt::OtherFocusReason);
        else
            focusFirstControl(owner);
    }
}

} // namespace tarnwick
