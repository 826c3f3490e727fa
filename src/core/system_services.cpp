// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/system_services.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <QStandardPaths>

namespace tarnwick {

QString SystemClock::now()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    // The locale's short time format drops the seconds; its long one adds a
    // time zone. Take the short one and make sure the seconds are there.
    QString timeFormat = locale.timeFormat(QLocale::ShortFormat);
    if (!timeFormat.contains(QLatin1Char('s'))) {
        const qsizetype minutes = timeFormat.lastIndexOf(QLatin1String("mm"));
        if (minutes >= 0)
            timeFormat.insert(minutes + 2, QLatin1String(":ss"));
        else
            timeFormat = QStringLiteral("HH:mm:ss");
    }
    return locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ')
        + locale.toString(now.time(), timeFormat);
}

QDate SystemClock::today()
{
    return QDate::currentDate();
}

QString SystemFolders::applicationFolder()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
}

QString SystemFolders::currentFolder()
{
    return QDir::toNativeSeparators(QDir::currentPath());
}

QString SystemFolders::configurationFolder()
{
    return QDir::toNativeSeparators(
        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
}

} // namespace tarnwick
