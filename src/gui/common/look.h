// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>

class QPalette;
class QTextDocument;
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

// Text drawn on a designed colour is dark whatever the desktop palette, so
// that it stays readable on a dark desktop theme too: black, and dark grey
// where it is disabled (the grey of a disabled box included).
inline QColor designText()
{
    return QColor(0, 0, 0);
}
inline QColor designDisabledText()
{
    return QColor(64, 64, 64);
}

// The contrast ratio of two colours, from 1 (the same) to 21 (black and
// white), by their relative luminance.
double contrastRatio(const QColor &a, const QColor &b);

// The least contrast against its background for text to be read, and for
// a mark (the focus mark, a box's edge) to be seen.
inline constexpr double textContrast = 4.5;
inline constexpr double markContrast = 3.0;

// A designed colour as it can be read on background (least : 1): the
// colour itself where it can, else that colour mixed towards white or
// black, whichever the background stands further from.
QColor readableOn(const QColor &designed, const QColor &background, double least = textContrast);

// The text of a document, readable wherever it stands: every piece of text
// whose colour (its own, or the palette's text colour) does not reach
// textContrast on what lies under it (its own background, its block's,
// its table cell's, or the palette's base) takes readableOn of that
// colour. Text without a colour of its own on a background the document
// sets starts from designText(), as text on the designed colours does.
void makeTextReadable(QTextDocument &document, const QPalette &palette);

// The colour share of the way from a to b (0 gives a, 1 gives b).
QColor mixed(const QColor &a, const QColor &b, double share);

// Fills the widget's background with a designed colour, with design text on
// it. Children that draw on the window colour (labels, check boxes) inherit
// it; boxes and buttons keep the desktop's own colours.
void fillBackground(QWidget *widget, const QColor &colour);

// Makes a shown window's wrapped labels as tall as their texts need at
// their widths, and the window with them: Qt does not grow a window for a
// label that wraps onto more lines, which then shows only its first lines.
void growForWrappedText(QWidget &window);

// A box or list whose own face has a designed colour, with design text.
void fillFace(QWidget *widget, const QColor &colour);

// The colour of a box's edge, between its face and what lies around it:
// the face darkened or lightened, the least that makes it stand out
// (markContrast) from both; where none does, the one that stands out most
// from the nearer of the two.
QColor edgeBetween(const QColor &face, const QColor &around);

} // namespace tarnwick
