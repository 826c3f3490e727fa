#include "app/main_window.h"
#include "app/qt_platform.h"
#include "dialogs/help_window.h"
#include "util/desktop_options.h"
#include "util/program_identity.h"

#include <QApplication>
#include <QFont>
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
    // The launcher entry and the icon theme know the program by its
    // application id.
    QGuiApplication::setDesktopFileName(tarnwick::applicationId());
    QApplication::setWindowIcon(QIcon::fromTheme(tarnwick::applicationId()));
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
