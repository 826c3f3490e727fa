#include "gui/panels/ctl_tabs.h"

#include "gui/common/focus.h"
#include "gui/common/hint_filter.h"
#include "gui/common/look.h"

#include <QImage>
#include <QLabel>
#include <QMouseEvent>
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

QImage CtlTabs::tabPicture()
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

CtlTabs::CtlTabs(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CtlTabs"));
    m_hints = new HintFilter(this);
    connect(m_hints, &HintFilter::hint, this, &CtlTabs::hint);

    const QPixmap picture = QPixmap::fromImage(tabPicture());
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

    // Created from the bottom of the stacking order up, so that the design
    // order runs, from the top: Shape1, Label2, Label1, Label3, Image3,
    // Image2, Image1.
    for (int i = 0; i < 3; ++i) {
        auto *image = new QLabel(this);
        image->setObjectName(QStringLiteral("Image%1").arg(i + 1));
        image->setGeometry(imageRects[i]);
        image->setPixmap(picture);
        m_images[i] = image;
    }
    const QFont font = controlFont(largeFontSize);
    for (int i : { 2, 0, 1 }) {
        auto *label = new QLabel(captions[i], this);
        label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        label->setGeometry(labelRects[i]);
        label->setFont(font);
        fillBackground(label, panelColour());
        m_labels[i] = label;
    }
    m_shape = new FrameShape(twipsRect(120, 480, 4575, 3255), this);
    m_shape->setObjectName(QStringLiteral("Shape1"));

    for (int i = 0; i < 3; ++i) {
        for (QLabel *control : { m_images[i], m_labels[i] }) {
            control->installEventFilter(this);
            m_hints->add(control, hints[i]);
        }
    }

    // The Variables tab looks selected before any panel is shown.
    m_images[0]->raise();
    m_labels[0]->raise();
}

void CtlTabs::setPanels(QWidget *variables, QWidget *calculate, QWidget *results)
{
    m_panels = { variables, calculate, results };
}

void CtlTabs::select(int tab)
{
    m_shape->raise();
    m_images[tab]->raise();
    m_labels[tab]->raise();

    // The other two panels are hidden first, in tab order, then the chosen
    // one is shown; the Variables tab hides Results before Calculate.
    static constexpr int hidden[3][2] = { { 2, 1 }, { 0, 2 }, { 0, 1 } };
    for (int other : hidden[tab]) {
        if (m_panels[other])
            m_panels[other]->hide();
    }
    if (m_panels[tab]) {
        m_panels[tab]->show();
        // The keys the user types next belong to the panel on show; a box of
        // a hidden panel must never take them.
        focusFirstControl(m_panels[tab]);
    }
}

int CtlTabs::tabOf(const QObject *control) const
{
    for (int i = 0; i < 3; ++i) {
        if (control == m_images[i] || control == m_labels[i])
            return i;
    }
    return -1;
}

bool CtlTabs::eventFilter(QObject *watched, QEvent *event)
{
    const int tab = tabOf(watched);
    if (tab >= 0) {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton)
                m_pressed = watched;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton) {
                const bool click = m_pressed == watched
                    && static_cast<QWidget *>(watched)->rect().contains(
                        mouse->position().toPoint());
                m_pressed = nullptr;
                if (click)
                    select(tab);
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tarnwick
