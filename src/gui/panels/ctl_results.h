// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace tarnwick {

// The results panel: the results box, showing the text of the last request.
// The request itself and both report forms live in the core.
class CtlResults final : public QWidget
{
    Q_OBJECT

public:
    explicit CtlResults(QWidget *parent = nullptr);

    // The box's text, with CR LF line breaks as the core writes it.
    void showText(const QString &text);

private:
    QPlainTextEdit *m_txtresult = nullptr;
    QString m_shown;
};

} // namespace tarnwick
