// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QStyle>

#include <array>

namespace tarnwick::test {

// The desktop's light palette: the style's own.
inline QPalette lightPalette()
{
    return QApplication::style()->standardPalette();
}

// The dark palette of qt6ct's "darker" colour scheme, which users of dark
// desktops choose: its colours for every role, in the order of
// QPalette::ColorRole, for the active and the disabled group (the inactive
// group is the active one).
inline QPalette darkerPalette()
{
    const std::array<QRgb, 21> active { 0xffffff, 0x424245, 0x979797, 0x5e5c5b, 0x302f2e, 0x4a4947,
        0xffffff, 0xffffff, 0xffffff, 0x3d3d3d, 0x222020, 0xe7e4e0, 0x12608a, 0xf9f9f9, 0x0986d3,
        0xa70b06, 0x5c5b5a, 0xffffff, 0x3f3f36, 0xffffff, 0xffffff };
    std::array<QRgb, 21> disabled = active;
    for (const int role :
        { QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText })
        disabled[std::size_t(role)] = 0x808080;
    QPalette palette;
    for (std::size_t role = 0; role < active.size(); ++role) {
        const auto r = QPalette::ColorRole(role);
        palette.setColor(QPalette::Active, r, QColor(active[role]));
        palette.setColor(QPalette::Inactive, r, QColor(active[role]));
        palette.setColor(QPalette::Disabled, r, QColor(disabled[role]));
    }
    // The scheme's placeholder text is white at half strength.
    for (const auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        palette.setColor(group, QPalette::PlaceholderText, QColor(255, 255, 255, 128));
    return palette;
}

// The application's palette for as long as it lives, then the one before.
class PaletteScope
{
public:
    explicit PaletteScope(const QPalette &palette)
        : m_before(QApplication::palette())
    {
        QApplication::setPalette(palette);
    }
    ~PaletteScope() { QApplication::setPalette(m_before); }
    PaletteScope(const PaletteScope &) = delete;
    PaletteScope &operator=(const PaletteScope &) = delete;

private:
    QPalette m_before;
};

} // namespace tarnwick::test
