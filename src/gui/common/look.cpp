// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/common/look.h"

#include <QLabel>
#include <QPalette>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <optional>

namespace tarnwick {

QFont controlFont(qreal pointSize)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(pointSize);
    font.setBold(true);
    font.setItalic(true);
    return font;
}

void useDesignFont()
{
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
}

namespace {

double luminance(const QColor &c)
{
    // The sRGB transfer curve is undone per channel, then the channels are weighted into relative
    // luminance, 0 for black to 1 for white.
    const auto channel
        = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

void setText(QPalette &palette, QPalette::ColorRole role)
{
    for (const auto group : { QPalette::Active, QPalette::Inactive })
        palette.setColor(group, role, designText());
    palette.setColor(QPalette::Disabled, role, designDisabledText());
}

} // namespace

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter over the darker, each plus 0.05: white on black gives 1.05 / 0.05 = 21, and
    // equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor &designed, const QColor &background, double least)
{
    // Mixing heads towards whichever of white or black already stands further from the background.
    const QColor towards
        = contrastRatio(Qt::white, background) >= contrastRatio(Qt::black, background) ? Qt::white
                                                                                       : Qt::black;
    QColor colour = designed;
    // At most 20 steps of 5%: mid grey (128) on white gives about 3.95, then 4.3 after one step
    // and 4.7 after two, so it ends 10% of the way to black. Step 20 is pure white or black, which
    // is returned even if least is still not reached.
    for (int step = 1; contrastRatio(colour, background) < least && step <= 20; ++step)
        colour = mixed(designed, towards, step / 20.0);
    return colour;
}

namespace {

// The colour of a brush the document sets, if it sets one.
std::optional<QColor> setColour(const QBrush &brush)
{
    if (brush.style() == Qt::NoBrush)
        return std::nullopt;
    return brush.color();
}

// The background the document sets under the text at a cursor: the nearest
// table cell's, if any.
std::optional<QColor> cellBackground(const QTextCursor &at)
{
    // Frames are walked outwards, so a nested cell with its own background wins over the table
    // around it; cells without one are passed by.
    for (QTextFrame *frame = at.currentFrame(); frame; frame = frame->parentFrame()) {
        if (auto *table = qobject_cast<QTextTable *>(frame)) {
            const QTextTableCell cell = table->cellAt(at);
            if (const auto colour = setColour(cell.format().background()))
                return colour;
        }
    }
    return std::nullopt;
}

} // namespace

void makeTextReadable(QTextDocument &document, const QPalette &palette)
{
    const QColor text = palette.color(QPalette::Text);
    const QColor base = palette.color(QPalette::Base);
    struct Change
    {
        int start, end;
        QColor colour;
    };
    // Gathered first: a change of format may merge the fragments walked.
    QList<Change> changes;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const std::optional<QColor> blockBackground = setColour(block.blockFormat().background());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            // The nearest background that is set wins: the fragment's own, then its block's, then
            // a table cell's; if none is set, the palette base is used.
            std::optional<QColor> under = setColour(format.background());
            if (!under)
                under = blockBackground;
            if (!under) {
                QTextCursor at(&document);
                at.setPosition(fragment.position());
                under = cellBackground(at);
            }
            const std::optional<QColor> own = setColour(format.foreground());
            // Drawn in the palette's text colour unless it has its own.
            const QColor shown = own ? *own : under ? designText() : text;
            const QColor readable = readableOn(shown, under.value_or(base));
            // A fragment without its own colour on a set background is drawn in the palette text,
            // not designText, so it is changed even when designText already reads well.
            const bool drawnAsShown = own || !under;
            if (drawnAsShown && readable == shown)
                continue;
            changes.append(
                { fragment.position(), fragment.position() + fragment.length(), readable });
        }
    }
    // The recolouring is kept off the undo stack, and the document's own undo setting is put back
    // afterwards.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    for (const Change &change : changes) {
        QTextCursor cursor(&document);
        cursor.setPosition(change.start);
        cursor.setPosition(change.end, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        // Merged rather than set, so the fragment keeps its other formatting and only its
        // foreground changes.
        format.setForeground(change.colour);
        cursor.mergeCharFormat(format);
    }
    document.setUndoRedoEnabled(undo);
}

QColor mixed(const QColor &a, const QColor &b, double share)
{
    // Straight interpolation of the sRGB channels; alpha is not carried over, so the result is
    // opaque.
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * share),
        float(a.greenF() + (b.greenF() - a.greenF()) * share),
        float(a.blueF() + (b.blueF() - a.blueF()) * share));
}

void fillBackground(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    // Text on the fill is design black in the active and inactive groups and dark grey when
    // disabled.
    setText(palette, QPalette::WindowText);
    widget->setPalette(palette);
    // A widget inside a button would otherwise take the button's roles.
    widget->setBackgroundRole(QPalette::Window);
    widget->setForegroundRole(QPalette::WindowText);
    widget->setAutoFillBackground(true);
}

void fillFace(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Button, colour);
    setText(palette, QPalette::Text);
    setText(palette, QPalette::ButtonText);
    widget->setPalette(palette);
}

QColor edgeBetween(const QColor &face, const QColor &around)
{
    // An edge is only as distinct as its lower contrast against the two colours it separates.
    const auto distinct = [&](const QColor &c) {
        return std::min(contrastRatio(c, face), contrastRatio(c, around));
    };
    QColor best = face;
    for (int step = 1; step <= 100; ++step) {
        // Both directions are tried at each 1% step, black first, so the smallest change that
        // reaches markContrast wins, and at equal steps the darker one wins.
        for (const QColor &towards : { QColor(Qt::black), QColor(Qt::white) }) {
            const QColor edge = mixed(face, towards, step / 100.0);
            if (distinct(edge) >= markContrast)
                return edge;
            if (distinct(edge) > distinct(best))
                best = edge;
        }
    }
    return best;
}

void growForWrappedText(QWidget &window)
{
    if (!window.isVisible())
        return;
    // Each wrapped label at least as tall as its text at its width: the
    // window's least size follows, and the window with it.
    for (QLabel *label : window.findChildren<QLabel *>()) {
        // Labels of windows nested inside are skipped; an empty label drops to no minimum height.
        if (label->wordWrap() && label->window() == &window)
            label->setMinimumHeight(
                label->text().isEmpty() ? 0 : label->heightForWidth(label->width()));
    }
}

} // namespace tarnwick
