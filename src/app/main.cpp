#include "app/main_window.h"
#include "app/qt_platform.h"
#include "dialogs/help_window.h"

#include <QApplication>
#include <QFont>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The forms ask for "MS Sans Serif"; where it is missing, a font the
    // program's packages install stands in, named outright so that start-up
    // never searches the font list. Liberation Sans keeps the widths of the
    // designed captions; a wider face cuts "Please select a currency".
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));

    tarnwick::QtPlatform services;
    services.desktop.setHelpViewer(&tarnwick::showhelpwindow);
    tarnwick::Platform platform = services.platform();
    tarnwick::MainWindow window(platform);
    services.boxes.setParentWindow(&window);
    window.show();
    return app.exec();
}
