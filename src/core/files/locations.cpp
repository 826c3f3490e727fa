// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/locations.h"

#include "core/platform.h"

#include <QDir>
#include <QFileInfo>

namespace tarnwick {

FilePlaces locations(const QString &programFolder, const QString &configurationFolder)
{
    const QString program = QDir::cleanPath(QDir::fromNativeSeparators(programFolder));
    const QString shared = QDir::cleanPath(program + QLatin1String("/../share/tarnwick"));
    const bool installed = !program.isEmpty()
        && QFileInfo(program).fileName() == QLatin1String("bin") && QFileInfo(shared).isDir();
    if (!installed)
        return FilePlaces { false, programFolder, programFolder };
    // Without a configuration folder the settings stay with the program, as
    // in a folder of its own, rather than at the file system's root.
    const QString settings = configurationFolder.isEmpty()
        ? programFolder
        : QDir::toNativeSeparators(QDir::cleanPath(configurationFolder));
    return FilePlaces { true, settings, QDir::toNativeSeparators(shared) };
}

FilePlaces locations(Folders &folders)
{
    return locations(folders.applicationFolder(), folders.configurationFolder());
}

QString preparedSettingsFolder(Folders &folders)
{
    const FilePlaces where = locations(folders);
    if (where.installed)
        QDir().mkpath(where.settingsFolder);
    return where.settingsFolder;
}

} // namespace tarnwick
