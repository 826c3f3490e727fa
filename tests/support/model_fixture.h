// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/window/main_window_model.h"
#include "fake_platform.h"

#include <QString>

#include <memory>

namespace tarnwick::test {

// A main window's model started on a scripted desktop, in a fresh folder.
struct Started
{
    explicit Started(const QString &folder)
    {
        fake.appFolder = folder;
        fake.curFolder = folder;
        model = std::make_unique<MainWindowModel>(platform);
        model->startUp();
    }
    FakePlatform fake;
    Platform platform = fake.platform();
    std::unique_ptr<MainWindowModel> model;
};

} // namespace tarnwick::test
