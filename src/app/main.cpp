// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/identity/desktop_options.h"
#include "core/identity/program_identity.h"
#include "gui/common/look.h"
#include "gui/dialogs/help_window.h"
#include "gui/main_window.h"
#include "gui/qt_platform.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>

int main(int argc, char *argv[])
{
    // --version and --help answer before QApplication exists, which needs a
    // display.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (const std::optional<QByteArray> answer = tarnwick::desktopAnswer(arguments)) {
        std::fwrite(answer->constData(), 1, static_cast<std::size_t>(answer->size()), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }

    QApplication app(argc, argv);
    tarnwick::nameApplication();
    // The launcher entry knows the program by its application id; the
    // window's own icon is the launcher's, built in, so that it shows from a
    // folder of its own as well as installed.
    QGuiApplication::setDesktopFileName(tarnwick::applicationId());
    QApplication::setWindowIcon(
        QIcon(QStringLiteral(":/icons/") + tarnwick::applicationId() + QStringLiteral(".png")));
    tarnwick::useDesignFont();

    tarnwick::QtPlatform services;
    services.desktop.setHelpViewer(&tarnwick::showHelpWindow);
    tarnwick::Platform platform = services.platform();
    tarnwick::MainWindow window(platform);
    services.boxes.setParentWindow(&window);
    services.files.setParentWindow(&window);
    window.show();
    return app.exec();
}
