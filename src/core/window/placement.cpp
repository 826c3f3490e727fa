// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/window/placement.h"

#include <QPoint>

#include <algorithm>
#include <array>
#include <cstdint>

namespace tarnwick {

namespace {

// The start of a span of length within [low, high), as near to wanted as it
// can be; a span longer than that keeps its start at low.
int within(int wanted, int length, int low, int high)
{
    return std::max(std::min(wanted, high - length), low);
}

std::int64_t coveredArea(const QRect &a, const QRect &b)
{
    const QRect both = a.intersected(b);
    return both.isEmpty() ? 0 : std::int64_t { both.width() } * both.height();
}

} // namespace

QRect fittedToScreen(const QRect &frame, const QSize &minimum, const QRect &available)
{
    const QSize size = frame.size().boundedTo(available.size()).expandedTo(minimum);
    return { QPoint(within(frame.x(), size.width(), available.left(), available.right() + 1),
                 within(frame.y(), size.height(), available.top(), available.bottom() + 1)),
        size };
}

QRect besideWindow(
    const QRect &mainFrame, const QSize &size, const QSize &minimum, const QRect &available)
{
    const QSize fitted = fittedToScreen(QRect(QPoint(), size), minimum, available).size();
    const auto place = [&](int x, int y) {
        return fittedToScreen(QRect(QPoint(x, y), fitted), minimum, available);
    };
    const std::array<QRect, 4> beside { place(mainFrame.right() + 1, mainFrame.top()),
        place(mainFrame.left() - fitted.width(), mainFrame.top()),
        place(mainFrame.left(), mainFrame.bottom() + 1),
        place(mainFrame.left(), mainFrame.top() - fitted.height()) };
    for (const QRect &frame : beside) {
        if (coveredArea(frame, mainFrame) == 0)
            return frame;
    }
    // No room beside it. The least covered lies in a corner of the places
    // the window can take (the covered width and height each shrink towards
    // the ends of their range), or where it already stands beside it.
    const int left = available.left();
    const int top = available.top();
    const int right = available.right() + 1 - fitted.width();
    const int bottom = available.bottom() + 1 - fitted.height();
    const std::array<QRect, 8> places { beside[0], beside[1], beside[2], beside[3],
        place(right, top), place(right, bottom), place(left, top), place(left, bottom) };
    const auto distance = [&](const QRect &frame) {
        return (frame.topLeft() - beside[0].topLeft()).manhattanLength();
    };
    return *std::min_element(places.begin(), places.end(), [&](const QRect &a, const QRect &b) {
        const std::int64_t coverA = coveredArea(a, mainFrame);
        const std::int64_t coverB = coveredArea(b, mainFrame);
        return coverA != coverB ? coverA < coverB : distance(a) < distance(b);
    });
}

} // namespace tarnwick
