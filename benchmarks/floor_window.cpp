// SPDX-License-Identifier: GPL-3.0-or-later
// The least a Qt Widgets program can do to show a window like the main
// window: a fixed 325 x 306 client area, a menu bar and a label. Start-up
// time and memory of this program are the floor the real one is measured
// against.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("TarnwickFloor"));
    window.menuBar()->addMenu(QStringLiteral("&File"));
    window.menuBar()->addMenu(QStringLiteral("&Help"));
    auto *label = new QLabel(QStringLiteral("Tarnwick Is Ready To Roll"));
    label->setAlignment(Qt::AlignCenter);
    label->setFixedSize(325, 306);
    window.setCentralWidget(label);
    window.setFixedSize(window.sizeHint());
    window.show();
    return app.exec();
}
