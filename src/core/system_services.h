// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/platform.h"

namespace tarnwick {

// The clock and the folders of the running system. They need Qt Core only,
// so the command-line companion uses them too.

class SystemClock final : public Clock
{
public:
    QString now() override;
    QDate today() override;
};

class SystemFolders final : public Folders
{
public:
    QString applicationFolder() override;
    QString currentFolder() override;
    // QStandardPaths' AppConfigLocation: $XDG_CONFIG_HOME/tarnwick, or
    // ~/.config/tarnwick, once nameApplication has run.
    QString configurationFolder() override;
};

} // namespace tarnwick
