// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/compare/compare_model.h"
#include "gui/common/tool_window.h"

class QPushButton;
class QTableWidget;

namespace tarnwick {

class MainWindowModel;
struct Platform;

// "Compare &schedules...": the trade of the trade panel under the fee panel
// ("Current") and under each schedule file, side by side, a column each, with
// the cheapest marked in words. A tool window beside the main window, it
// follows both panels; every rule is in its CompareModel.
class CompareWindow final : public ToolWindow
{
    Q_OBJECT

public:
    CompareWindow(MainWindowModel &main, Platform &platform, QWidget *parent);

    CompareModel &model() { return m_model; }
    QTableWidget *table() const { return m_table; }

private:
    void refresh();
    void updateRemove();
    void fitTable();

    CompareModel m_model;
    QTableWidget *m_table;
    QPushButton *m_add;
    QPushButton *m_remove;
    QPushButton *m_copy;
    QPushButton *m_saveCsv;
    QPushButton *m_close;
};

} // namespace tarnwick
