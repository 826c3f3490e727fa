#include "gui/common/look.h"
#include "gui/dialogs/help_window.h"
#include "gui/main_window.h"
#include "gui/qt_platform.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    tarnwick::useDesignFont();

    tarnwick::QtPlatform services;
    services.desktop.setHelpViewer(&tarnwick::showHelpWindow);
    tarnwick::Platform platform = services.platform();
    tarnwick::MainWindow window(platform);
    services.boxes.setParentWindow(&window);
    window.show();
    return app.exec();
}
