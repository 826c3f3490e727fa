// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/window/tool_feed.h"

#include "core/window/main_window_model.h"

namespace tarnwick {

void feedTool(MainWindowModel &main, QObject *context, ToolFollow follow)
{
    // follow is moved into the lambda, and each connection keeps its own copy of it.
    const auto feed
        = [&main, follow = std::move(follow)] { follow(main.fees().schedule(), main.trade()); };
    // The connections end when context is destroyed, so follow stops running with it.
    QObject::connect(&main, &MainWindowModel::changed, context, feed);
    QObject::connect(&main, &MainWindowModel::feesChanged, context, feed);
    // The tool gets the current state at once, before any change signal arrives.
    feed();
}

} // namespace tarnwick
