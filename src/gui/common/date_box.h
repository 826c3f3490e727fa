// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateEdit>

namespace tarnwick {

// The program's date box: a date editor showing 2024-04-06, with a calendar
// under Alt+Down, that reads a date typed in full as it is written. Qt's
// own editor moves on from a full year to the month by itself and then
// takes the "-" typed next as a step to the day: "2023-05-15" became
// 2023-12-05. Here a "-" typed where the editor has already moved on is
// the separator it stepped over.
class DateBox final : public QDateEdit
{
    Q_OBJECT

public:
    explicit DateBox(QWidget *parent = nullptr);

    // The box's name for a screen reader, which its text field inside
    // carries too: the keyboard is there.
    void setName(const QString &name);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // Tab leaves the box, as it leaves every other box: Qt's editor steps
    // through the year, month and day first, so that a name typed after
    // Tab (to keep today's date) went nowhere.
    bool focusNextPrevChild(bool next) override;
};

} // namespace tarnwick
