#pragma once

#include <QMainWindow>

namespace tarnwick {

struct Platform;

// frmMain: the program's one main window.
class MainWindow final : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(Platform &platform, QWidget *parent = nullptr);

private:
    Platform &m_platform;
};

} // namespace tarnwick
