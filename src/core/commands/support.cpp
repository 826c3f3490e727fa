// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/commands/support.h"

#include "core/platform.h"

namespace tarnwick {

QString supportAddress()
{
    return QStringLiteral("https://www.pellory.example/tarnwick/support");
}

QString supportEmail()
{
    return QStringLiteral("support@pellory.example");
}

void opensupport(Desktop &desktop)
{
    // Both links go through the same Desktop::openUrl call; only the string handed over differs.
    desktop.openUrl(supportAddress());
}

void openemail(Desktop &desktop)
{
    // Prefixing mailto: turns the bare address into a URL that openUrl can take.
    desktop.openUrl(QStringLiteral("mailto:") + supportEmail());
}

} // namespace tarnwick
