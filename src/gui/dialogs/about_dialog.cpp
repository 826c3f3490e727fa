// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/about_dialog.h"

#include "core/commands/support.h"
#include "core/identity/program_identity.h"
#include "gui/common/form_load.h"
#include "gui/common/link_label.h"
#include "gui/common/look.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusTipEvent>

namespace tarnwick {

namespace {

const char supportLinkName[] = "support";
const char emailLinkName[] = "email";

// The designed look of a link: 9.75 pt, underlined, blue, lightened where
// the desktop's background is too dark for the blue to be read.
LinkLabel *makeLink(const QString &caption, const char *link, QWidget *parent)
{
    auto *label = new LinkLabel(caption, QLatin1String(link), parent);
    QFont underlined = controlFont(largeFontSize);
    underlined.setUnderline(true);
    label->setFont(underlined);
    QPalette colours = label->palette();
    const QColor colour = readableOn(QColor(0, 0, 255), colours.color(QPalette::Window));
    colours.setColor(QPalette::WindowText, colour);
    colours.setColor(QPalette::Link, colour);
    label->setPalette(colours);
    return label;
}

} // namespace

AboutDialog::AboutDialog(QWidget *owner, Desktop &desktop)
    : FixedDialog(owner, 2130, 2730)
    , m_owner(owner)
    , m_desktop(desktop)
    , m_title(new QLabel(aboutCaption(), this))
    , m_support(makeLink(QStringLiteral("Online Support"), supportLinkName, this))
    , m_email(makeLink(QStringLiteral("Email"), emailLinkName, this))
    , m_ok(new QPushButton(QStringLiteral("&OK"), this))
    , m_status(new QLabel(this))
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About"));
    setCursor(Qt::ArrowCursor);

    m_title->setObjectName(QStringLiteral("Label1"));
    m_title->setFont(controlFont(largeFontSize));
    m_title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_title->setWordWrap(true);
    place(m_title, 0, 0, 2055, 975);

    m_support->setObjectName(QStringLiteral("lblSupport"));
    place(m_support, 240, 1080, 1695, 255);
    m_email->setObjectName(QStringLiteral("lblEmail"));
    place(m_email, 720, 1440, 855, 255);

    m_ok->setObjectName(QStringLiteral("butOk"));
    place(m_ok, 480, 1800, 1215, 495);
    m_ok->setDefault(true);
    setTabOrder(m_ok, m_support);
    setTabOrder(m_support, m_email);
    // A button keeps its own arrow whatever pointer the dialog shows.
    m_ok->setCursor(Qt::ArrowCursor);

    m_status->setObjectName(QStringLiteral("lblStatus3"));
    m_status->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    place(m_status, 0, 2400, 2055, 255);

    m_ok->setStatusTip(QStringLiteral("Close this window"));

    // The background follows the pointer; the labels are not background,
    // and a move over them goes no further.
    setMouseTracking(true);
    for (QLabel *label : std::initializer_list<QLabel *> { m_title, m_support, m_email, m_status })
        label->setAttribute(Qt::WA_NoMousePropagation);

    connect(m_support, &QLabel::linkHovered, this, &AboutDialog::onLinkHovered);
    connect(m_email, &QLabel::linkHovered, this, &AboutDialog::onLinkHovered);
    connect(m_support, &QLabel::linkActivated, this, &AboutDialog::onLinkActivated);
    connect(m_support, &LinkLabel::reachedByKeyboard, this, &AboutDialog::showLinkHint);
    connect(m_email, &LinkLabel::reachedByKeyboard, this, &AboutDialog::showLinkHint);
    connect(m_email, &QLabel::linkActivated, this, &AboutDialog::onLinkActivated);
    connect(m_ok, &QPushButton::clicked, this, &AboutDialog::closeDialog);
}

void AboutDialog::closeDialog()
{
    unloadform(this, m_owner);
}

void AboutDialog::onLinkHovered(const QString &link)
{
    // Leaving a link changes nothing: the status line keeps its text and
    // the pointer its shape until the background brings the arrow back.
    if (link.isEmpty())
        return;
    showLinkHint(link);
    setCursor(Qt::WhatsThisCursor);
    // The label shows a hand over its links by itself; the dialog's pointer
    // is the one to show.
    static_cast<QWidget *>(sender())->setCursor(Qt::WhatsThisCursor);
}

void AboutDialog::showLinkHint(const QString &link)
{
    m_status->setText(link == QLatin1String(supportLinkName) ? QStringLiteral("Click For support")
                                                             : QStringLiteral("Send email"));
}

void AboutDialog::onLinkActivated(const QString &link)
{
    // The dialog stays open.
    if (link == QLatin1String(supportLinkName))
        opensupport(m_desktop);
    else
        openemail(m_desktop);
}

bool AboutDialog::event(QEvent *event)
{
    // The OK button's status tip; leaving the button leaves the text.
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent *>(event)->tip();
        if (!tip.isEmpty())
            m_status->setText(tip);
        return true;
    }
    return FixedDialog::event(event);
}

void AboutDialog::showEvent(QShowEvent *event)
{
    // Each opening starts on OK; the status line keeps whatever it said.
    m_ok->setFocus(Qt::OtherFocusReason);
    FixedDialog::showEvent(event);
}

void AboutDialog::mouseMoveEvent(QMouseEvent *event)
{
    // The background: the pointer goes back to the arrow, the status line
    // keeps its text.
    setCursor(Qt::ArrowCursor);
    FixedDialog::mouseMoveEvent(event);
}

} // namespace tarnwick
