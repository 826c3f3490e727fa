#pragma once

#include <QColor>
#include <QFont>
#include <QRect>

class QWidget;

namespace tarnwick {

// The program's forms are laid out in twips; a pixel is 15 twips at the
// standard 96 dots per inch, and Qt's high-DPI scaling does the rest.
constexpr int twips(int t)
{
    return (t + 7) / 15;
}

constexpr QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

// The orange of the panels, tab labels and frame.
inline QColor panelColour()
{
    return QColor(255, 192, 128);
}

// Every control's font: "MS Sans Serif", bold italic. useDesignFont()
// substitutes an installed family for it where it is missing.
QFont controlFont(qreal pointSize);

// Names the installed family that stands in for "MS Sans Serif": Liberation
// Sans, which keeps the widths of the designed captions (a wider face cuts
// "Please select a currency"). Named outright, so that start-up never
// searches the font list. Once, before the first window.
void useDesignFont();

inline constexpr qreal largeFontSize = 9.75;
inline constexpr qreal smallFontSize = 8.25;

// Fills the widget's background with colour.
void fillBackground(QWidget *widget, const QColor &colour);

} // namespace tarnwick
