#include "app/main_window.h"

#include "util/platform.h"

#include <QLabel>

namespace tarnwick {

MainWindow::MainWindow(Platform &platform, QWidget *parent)
    : QMainWindow(parent), m_platform(platform)
{
    setWindowTitle(QStringLiteral("Tarnwick"));
    auto *status = new QLabel(QStringLiteral("Tarnwick Is Ready To Roll"), this);
    status->setObjectName(QStringLiteral("lblStatusTop"));
    setCentralWidget(status);
    setFixedSize(325, 306);
}

} // namespace tarnwick
