// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

namespace tarnwick {

// A dialog as the program shows them: fixed border, no minimise or maximise
// button, a client area of the given twips, the 8.25 pt dialog font, centred
// on its owner when shown. It is shown and hidden by formload/unloadform;
// a close through its window frame runs its closing step and then deletes
// it, so its next opening starts from its designed state.
class FixedDialog : public QDialog
{
    Q_OBJECT

public:
    FixedDialog(QWidget *owner, int widthTwips, int heightTwips);

Q_SIGNALS:
    // Closed through the window frame: the dialog is about to be deleted.
    void discarded();

protected:
    // The closing button's step. Escape and a frame close run it too, so the
    // owner is never left disabled behind a hidden dialog.
    virtual void closeDialog() = 0;

    void reject() override;
    void closeEvent(QCloseEvent *event) override;

    // Places a control at its designed twips rectangle.
    static void place(QWidget *control, int left, int top, int width, int height);
};

} // namespace tarnwick
