// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fake_platform.h"
#include "gui/common/look.h"
#include "gui/main_window.h"
#include "gui/panels/ctl_calc.h"
#include "gui/panels/ctl_results.h"
#include "gui/panels/ctl_tabs.h"
#include "gui/panels/ctl_var.h"
#include "test_files.h"
#include "user_input.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace tarnwick::test {

// A main window started on a scripted desktop, with a fresh temporary folder
// as its application folder.
class AppFixture
{
public:
    AppFixture()
    {
        // The font the program itself uses, so that what fits on screen
        // fits here.
        useDesignFont();
        fake.appFolder = dir.path();
        fake.curFolder = dir.path();
    }

    // Starts (or restarts) the program in the folder.
    MainWindow &start()
    {
        window.reset();
        window = std::make_unique<MainWindow>(platform);
        window->show();
        return *window;
    }

    // Shows the window and gives it the focus, for keyboard tests.
    bool activate()
    {
        window->activateWindow();
        return QTest::qWaitForWindowActive(window.get());
    }

    // Opens a tool window with Ctrl and its key from wherever the keyboard
    // is in the main window: the window once it has the keyboard, or null.
    template <class W> W *openByKeyboard(int key, W *(MainWindow::*toolWindow)() const)
    {
        if (!activate())
            return nullptr;
        press(key, Qt::ControlModifier);
        W *opened = (window.get()->*toolWindow)();
        if (!opened)
            return nullptr;
        return waitForActive(opened) ? opened : nullptr;
    }

    // Back to the main window, as a click on it would.
    bool backToMain()
    {
        window->activateWindow();
        return waitForActive(window.get());
    }

    // Types over the text of the box the user clicks.
    void retype(QWidget *box, const QString &text)
    {
        QTest::mouseClick(box, Qt::LeftButton);
        press(Qt::Key_A, Qt::ControlModifier);
        type(text);
    }
    void retype(const char *box, const QString &text) { retype(find(box), text); }

    template <typename T = QWidget> T *find(const char *name) const
    {
        return window->findChild<T *>(QLatin1String(name));
    }

    QString statusTop() const { return find<QLabel>("lblStatusTop")->text(); }
    QString statusBot() const { return find<QLabel>("lblStatusBot")->text(); }

    // The names of the three panels that are visible.
    QStringList visiblePanels() const
    {
        QStringList shown;
        for (const char *name : { "CtlVar1", "CtlCalc1", "CtlResults1" }) {
            if (find(name)->isVisible())
                shown.append(QLatin1String(name));
        }
        return shown;
    }

    QString settingsPath() const { return dir.filePath(QStringLiteral("twConfig.txt")); }

    QByteArray settingsBytes() const { return readFile(settingsPath()); }

    void writeSettings(const QByteArray &bytes) const { QVERIFY(writeFile(settingsPath(), bytes)); }

    QTemporaryDir dir;
    FakePlatform fake;
    Platform platform = fake.platform();
    std::unique_ptr<MainWindow> window;
};

} // namespace tarnwick::test
