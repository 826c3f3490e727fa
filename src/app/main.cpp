#include "app/look.h"
#include "app/main_window.h"
#include "app/qt_platform.h"
#include "dialogs/help_window.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    tarnwick::useDesignFont();

    tarnwick::QtPlatform services;
    services.desktop.setHelpViewer(&tarnwick::showhelpwindow);
    tarnwick::Platform platform = services.platform();
    tarnwick::MainWindow window(platform);
    services.boxes.setParentWindow(&window);
    window.show();
    return app.exec();
}
