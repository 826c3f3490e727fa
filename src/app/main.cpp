#include "app/main_window.h"
#include "app/qt_platform.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    tarnwick::QtPlatform services;
    tarnwick::Platform platform = services.platform();
    tarnwick::MainWindow window(platform);
    services.boxes.setParentWindow(&window);
    window.show();
    return app.exec();
}
