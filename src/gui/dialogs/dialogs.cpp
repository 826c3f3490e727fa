// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/dialogs.h"

#include "core/commands/help_command.h"
#include "core/commands/save_results.h"
#include "core/platform.h"
#include "gui/common/form_load.h"
#include "gui/dialogs/about_dialog.h"
#include "gui/dialogs/currency_dialog.h"
#include "gui/dialogs/save_data_dialog.h"

namespace tarnwick {

namespace {

// Forgets a dialog as soon as it is closed through its frame, although its
// deletion waits for the event loop: the next opening must create it afresh.
template <typename T> void forgetOnDiscard(QPointer<T> &pointer, QObject *context)
{
    // The lambda holds a reference to a Dialogs member and context is the Dialogs object, so Qt
    // drops the connection when Dialogs is destroyed and the reference cannot outlive its pointer.
    QObject::connect(
        pointer.data(), &FixedDialog::discarded, context, [&pointer] { pointer = nullptr; });
}

} // namespace

Dialogs::Dialogs(QWidget *owner, Platform &platform)
    : QObject(owner)
    , m_owner(owner)
    , m_platform(platform)
{ }

// The dialogs are parented to the owner, not to this object, so they are deleted here; a pointer
// already cleared by a frame close deletes nothing.
Dialogs::~Dialogs()
{
    delete m_currencyDialog.data();
    delete m_aboutDialog.data();
    delete m_saveDataDialog.data();
}

// Null before the first opening and after a frame close, since forgetOnDiscard clears the pointer.
CurrencyDialog *Dialogs::currencyDialog() const
{
    return m_currencyDialog;
}

AboutDialog *Dialogs::aboutDialog() const
{
    return m_aboutDialog;
}

SaveDataDialog *Dialogs::saveDataDialog() const
{
    return m_saveDataDialog;
}

void Dialogs::currency(Currency inForce)
{
    // The currencyChosen forwarding is connected only when the dialog is created, so reopening it
    // never delivers one choice twice.
    if (!m_currencyDialog) {
        m_currencyDialog = new CurrencyDialog(m_owner);
        forgetOnDiscard(m_currencyDialog, this);
        connect(m_currencyDialog, &CurrencyDialog::currencyChosen, this, &Dialogs::currencyChosen);
    }
    // The currency in force is set before formload, so the dialog shows that currency as it
    // appears.
    m_currencyDialog->setCurrencyInForce(inForce);
    formload(m_currencyDialog, m_owner);
}

void Dialogs::about()
{
    if (!m_aboutDialog) {
        m_aboutDialog = new AboutDialog(m_owner, m_platform.desktop);
        forgetOnDiscard(m_aboutDialog, this);
    }
    formload(m_aboutDialog, m_owner);
    m_aboutDialog->setCursor(Qt::ArrowCursor);
}

void Dialogs::help()
{
    helpCommand(m_platform);
}

void Dialogs::saveResults(const QString &pubfiletext)
{
    if (!m_saveDataDialog) {
        m_saveDataDialog = new SaveDataDialog(m_platform, m_owner);
        forgetOnDiscard(m_saveDataDialog, this);
    }
    // The dialog is shown first and then given its text and referrer. The proposed name overwrites
    // the name box at every opening, replacing any name typed earlier.
    formload(m_saveDataDialog, m_owner);
    m_saveDataDialog->model().open(pubfiletext);
    m_saveDataDialog->setReferrer(m_owner);
    m_saveDataDialog->fileNameBox()->setBoxText(proposedFileName());
}

} // namespace tarnwick
