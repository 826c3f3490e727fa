#include "core/commands/support.h"

#include "core/platform.h"

namespace tarnwick {

QString supportaddress()
{
    return QStringLiteral("https://www.pellory.example/tarnwick/support");
}

QString supportemail()
{
    return QStringLiteral("support@pellory.example");
}

void opensupport(Desktop &desktop)
{
    desktop.openUrl(supportaddress());
}

void openemail(Desktop &desktop)
{
    desktop.openUrl(QStringLiteral("mailto:") + supportemail());
}

} // namespace tarnwick
