// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/common/tool_window.h"

#include <QString>
#include <QTextBrowser>

class QPushButton;

namespace tarnwick {

// The help window's browser: a document for a screen reader, whose every
// text is readable on the desktop's palette, dark or light, whatever
// colours the help file gives it.
class HelpBrowser final : public QTextBrowser
{
    Q_OBJECT

public:
    explicit HelpBrowser(QWidget *parent);

    // Shows text in place of a file.
    void showMessage(const QString &text);

protected:
    void doSetSource(const QUrl &name, QTextDocument::ResourceType type) override;
    void changeEvent(QEvent *event) override;

private:
    bool m_showsFile = false;
};

// The program's own help viewer: a tool window that shows the help file,
// opened on its contents page, and follows its links.
class HelpWindow final : public ToolWindow
{
    Q_OBJECT

public:
    explicit HelpWindow(QWidget *parent = nullptr);

    // Shows the file at path from its contents page. A file that cannot be
    // read gives a line in the window that says so. Escape closes the window.
    void open(const QString &path);

    HelpBrowser *browser() const { return m_browser; }

private:
    HelpBrowser *m_browser;
    QPushButton *m_contents;
    QPushButton *m_back;
};

// Opens path in the help window, creating the window on first use (beside
// the main window), and brings it to the front. This is the desktop's help
// viewer.
void showHelpWindow(const QString &path);

// The help window, or none before the first use.
HelpWindow *currentHelpWindow();

} // namespace tarnwick
