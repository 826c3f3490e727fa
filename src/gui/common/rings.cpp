// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/common/rings.h"

#include "gui/common/look.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFocusFrame>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

namespace tarnwick {

namespace {

const char ownFocusMark[] = "tarnwickOwnFocusMark";

// What a ring goes round: the control, or, for a switch, its box and its
// caption, which its widget may far outreach (the fee switches reach their
// boxes).
QRect ringedShape(const QWidget &control)
{
    const auto *button = qobject_cast<const QAbstractButton *>(&control);
    const bool check = qobject_cast<const QCheckBox *>(&control);
    if (!button || !(check || qobject_cast<const QRadioButton *>(&control)))
        return control.rect();
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    return control.style()->subElementRect(
        check ? QStyle::SE_CheckBoxClickRect : QStyle::SE_RadioButtonClickRect, &option, button);
}

// A ring over a control's edge or around it, from outside pixels outside
// the control to inside pixels within it. It is a child of the window, over
// everything else, so that no panel's edge cuts it, and is seen only where
// it is drawn. A QFocusFrame, which a screen reader is not shown; it places
// itself, since Qt's own placing puts the frame beside its control, where a
// control that fills its panel leaves it no room.
class Ring : public QFocusFrame
{
public:
    Ring(QWidget *drawnIn, int outside, int inside)
        : QFocusFrame(drawnIn)
        , m_outside(outside)
        , m_inside(inside)
    {
        hide();
    }

protected:
    // The ring's colour around control.
    virtual QColor colour(const QWidget &control) const = 0;

    // Rings control from now on; none hides the ring.
    void ring(QWidget *control)
    {
        if (QWidget *before = m_control)
            before->removeEventFilter(this);
        m_control = control;
        if (!control) {
            hide();
            return;
        }
        control->installEventFilter(this);
        if (control->isVisible())
            place(*control);
        else
            hide();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_control) {
            switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
                place(*static_cast<QWidget *>(watched));
                break;
            case QEvent::Hide:
                hide();
                break;
            default:
                break;
            }
        }
        return false;
    }

    void paintEvent(QPaintEvent *) override
    {
        if (const QWidget *control = m_control)
            QPainter(this).fillRect(rect(), colour(*control));
    }

private:
    void place(const QWidget &control)
    {
        const QRect shape = ringedShape(control).translated(control.mapTo(window(), QPoint(0, 0)));
        setGeometry(shape.adjusted(-m_outside, -m_outside, m_outside, m_outside));
        const int hole = m_outside + m_inside;
        setMask(QRegion(rect()) - rect().adjusted(hole, hole, -hole, -hole));
        raise();
        show();
        update();
    }

    int m_outside;
    int m_inside;
    QPointer<QWidget> m_control;
};

// The background around a control: its parent's.
QColor around(const QWidget &control)
{
    const QWidget *parent = control.parentWidget();
    return parent->palette().color(parent->backgroundRole());
}

// The focus mark, on whichever control of its window has the focus.
class FocusMark final : public Ring
{
public:
    explicit FocusMark(QWidget *top)
        : Ring(top, 2, 0)
    {
        setObjectName(QStringLiteral("focusMark"));
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
            const bool marked = now && now != window() && now->window() == window()
                && !now->property(ownFocusMark).toBool();
            ring(marked ? now : nullptr);
        });
    }

protected:
    QColor colour(const QWidget &control) const override
    {
        return readableOn(palette().color(QPalette::Highlight), around(control), markContrast);
    }
};

// A box's edge, on its outermost pixel.
class BoxEdge final : public Ring
{
public:
    explicit BoxEdge(QWidget *box)
        : Ring(box->window(), 0, 1)
    {
        setObjectName(box->objectName() + QStringLiteral("Edge"));
        ring(box);
    }

protected:
    QColor colour(const QWidget &box) const override
    {
        return edgeBetween(box.palette().color(QPalette::Base), around(box));
    }
};

} // namespace

void markFocus(QWidget *window)
{
    new FocusMark(window);
}

void keepOwnFocusMark(QWidget *control)
{
    control->setProperty(ownFocusMark, true);
}

void outlineBox(QWidget *box)
{
    new BoxEdge(box);
}

} // namespace tarnwick
