// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/panels/ctl_tabs.h"

#include "gui/common/accessibility.h"
#include "gui/common/focus.h"
#include "gui/common/look.h"
#include "gui/common/rings.h"

#include <QButtonGroup>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace tarnwick {

namespace {

// Shape1: a solid orange rectangle whose 2-pixel border is centred on its
// outline, one pixel outside and one inside, as the toolkit draws a solid
// border wider than a pixel. The widget therefore reaches one pixel beyond
// the outline on every side. The chosen tab's picture, which reaches one
// pixel below the outline, then covers both border rows and opens into the
// frame; the others lie under them.
class FrameShape final : public QWidget
{
public:
    FrameShape(const QRect &outline, QWidget *parent)
        : QWidget(parent)
    {
        setGeometry(outline.adjusted(-1, -1, 1, 1));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::WindowText));
        painter.fillRect(rect().adjusted(2, 2, -2, -2), panelColour());
    }
};

} // namespace

QImage TabButton::picture()
{
    const QRgb black = qRgb(0, 0, 0);
    const QRgb corner = qRgb(192, 192, 192);
    const QRgb top = qRgb(220, 220, 220);
    const QRgb face = panelColour().rgb();
    const QRgb shadow = qRgb(128, 128, 128);

    QImage picture(78, 24, QImage::Format_RGB32);
    picture.fill(black);
    for (int x : { 0, 1, 2, 75, 76, 77 })
        picture.setPixel(x, 0, corner);
    for (int x : { 0, 1, 76, 77 })
        picture.setPixel(x, 1, corner);
    picture.setPixel(0, 2, corner);
    picture.setPixel(77, 2, corner);
    for (int x = 3; x < 75; ++x)
        picture.setPixel(x, 2, top);
    for (int y = 3; y < 24; ++y) {
        for (int x = 2; x < 75; ++x)
            picture.setPixel(x, y, face);
        picture.setPixel(75, y, shadow);
    }
    return picture;
}

TabButton::TabButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    installAccessibleInterfaces();
    // Only the chosen tab is a stop of the Tab key, as in a tab bar; the
    // arrow keys move between the tabs.
    setFocusPolicy(Qt::NoFocus);
    keepOwnFocusMark(this);
    connect(this, &QAbstractButton::toggled, this,
        [this](bool checked) { setFocusPolicy(checked ? Qt::TabFocus : Qt::NoFocus); });
}

void TabButton::paintEvent(QPaintEvent *)
{
    static const QPixmap tabPicture = QPixmap::fromImage(picture());
    QPainter painter(this);
    painter.drawPixmap(0, 0, tabPicture);
    if (hasFocus()) {
        // The focus mark: a dotted line under the caption, on the tab's face,
        // clear of the row that opens the chosen tab into the frame.
        QPen pen(designText(), 1, Qt::DotLine);
        painter.setPen(pen);
        painter.drawLine(3, height() - 2, width() - 5, height() - 2);
    }
}

void TabButton::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() == Qt::NoModifier
        && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        Q_EMIT stepped(event->key() == Qt::Key_Left ? -1 : 1);
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

CtlTabs::CtlTabs(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CtlTabs"));
    installAccessibleInterfaces();

    const std::array<QRect, 3> imageRects = {
        twipsRect(105, 135, 1170, 360),
        twipsRect(1260, 135, 1170, 360),
        twipsRect(2415, 135, 1170, 360),
    };
    const std::array<QRect, 3> labelRects = {
        twipsRect(135, 210, 1095, 255),
        twipsRect(1305, 210, 1080, 255),
        twipsRect(2520, 210, 975, 255),
    };
    const std::array<QString, 3> captions
        = { QStringLiteral("Variables"), QStringLiteral("Calculate"), QStringLiteral("Results") };
    const std::array<QString, 3> hints = { QStringLiteral("View and edit variables"),
        QStringLiteral("Calculate Statistics"), QStringLiteral("View Results") };
    static constexpr std::array<Tab, 3> tabs { Tab::Variables, Tab::Calculate, Tab::Results };

    // Created from the bottom of the stacking order up: Image3 above Image2
    // above Image1, the frame above them all, and the chosen tab raised above
    // the frame. Each caption is a label inside its picture, which is where
    // it lies: a click on it is a click on the tab.
    const QFont font = controlFont(largeFontSize);
    // One chosen tab at a time.
    auto *group = new QButtonGroup(this);
    for (std::size_t i = 0; i < 3; ++i) {
        auto *image = new TabButton(this);
        image->setObjectName(QStringLiteral("Image%1").arg(i + 1));
        image->setGeometry(imageRects[i]);
        image->setText(captions[i]);
        image->setStatusTip(hints[i]);
        group->addButton(image);
        connect(image, &QAbstractButton::clicked, this, [this, i] { Q_EMIT tabClicked(tabs[i]); });
        // Left and Right choose the tab beside, and the focus stays on the
        // strip, so that the user can go on choosing.
        connect(image, &TabButton::stepped, this, [this](int step) {
            m_keepFocusOnStrip = true;
            Q_EMIT tabStepped(step);
            m_keepFocusOnStrip = false;
        });
        m_images[i] = image;

        auto *label = new QLabel(captions[i], image);
        label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        label->setGeometry(labelRects[i].translated(-imageRects[i].topLeft()));
        label->setFont(font);
        fillBackground(label, panelColour());
    }
    m_shape = new FrameShape(twipsRect(120, 480, 4575, 3255), this);
    m_shape->setObjectName(QStringLiteral("Shape1"));

    // The Variables tab looks selected before any panel is shown.
    m_images[0]->raise();
}

void CtlTabs::setPanels(QWidget *variables, QWidget *calculate, QWidget *results)
{
    m_panels = { variables, calculate, results };
}

TabButton *CtlTabs::tab(Tab tab) const
{
    return tab == Tab::None ? nullptr : m_images[static_cast<std::size_t>(tab) - 1];
}

void CtlTabs::select(Tab tab)
{
    if (tab == Tab::None)
        return;
    const auto i = static_cast<std::size_t>(tab) - 1;
    m_images[i]->setChecked(true);
    m_shape->raise();
    m_images[i]->raise();

    // The other two panels are hidden first, in tab order, then the chosen
    // one is shown; the Variables tab hides Results before Calculate.
    static constexpr std::size_t hidden[3][2] = { { 2, 1 }, { 0, 2 }, { 0, 1 } };
    for (std::size_t other : hidden[i]) {
        if (m_panels[other])
            m_panels[other]->hide();
    }
    if (m_panels[i]) {
        m_panels[i]->show();
        // The keys the user types next belong to the panel on show, or to
        // the strip when the user is choosing with the arrow keys; a box of
        // a hidden panel must never take them.
        if (m_keepFocusOnStrip)
            m_images[i]->setFocus(Qt::TabFocusReason);
        else
            focusFirstControl(m_panels[i]);
    }
}

} // namespace tarnwick
