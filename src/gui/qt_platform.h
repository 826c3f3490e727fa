// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/platform.h"
#include "core/system_services.h"

#include <functional>

class QWidget;

namespace tarnwick {

// Message boxes as the desktop shows them: no icon, OK or Yes/No/Cancel
// with Yes the default.
class QtMessageBoxes final : public MessageBoxes
{
public:
    Answer show(const QString &text, const QString &title, BoxButtons buttons) override;
    // The window the boxes are centred over when no window of the program
    // is active (they belong to the active one otherwise); none gives a
    // free box.
    void setParentWindow(QWidget *parent) { m_parent = parent; }

private:
    QWidget *m_parent = nullptr;
};

class QtDesktop final : public Desktop
{
public:
    void openUrl(const QString &address) override;
    void showHelp(const QString &path) override;
    // The program's own help window, supplied by the dialogs layer.
    void setHelpViewer(std::function<void(const QString &)> viewer)
    {
        m_helpViewer = std::move(viewer);
    }

private:
    std::function<void(const QString &)> m_helpViewer;
};

// The real services, owned in one place for the running program.
// The desktop's own file dialogs, over the active window (the parent window
// when none is); a file to save gets the first filter's extension when it
// has none.
class QtFileDialogs final : public FileDialogs
{
public:
    std::optional<QString> fileToOpen(const FileQuestion &question) override;
    std::optional<QString> fileToSave(const FileQuestion &question) override;
    void setParentWindow(QWidget *parent) { m_parent = parent; }

private:
    QWidget *m_parent = nullptr;
};

struct QtPlatform
{
    QtMessageBoxes boxes;
    QtDesktop desktop;
    SystemClock clock;
    SystemFolders folders;
    QtFileDialogs files;

    Platform platform() { return Platform { boxes, desktop, clock, folders, files }; }
};

} // namespace tarnwick
