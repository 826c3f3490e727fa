#include "gui/dialogs/about_dialog.h"

#include "core/commands/support.h"
#include "gui/common/form_load.h"
#include "gui/common/look.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace tarnwick {

namespace {

QLabel *linkLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = controlFont(largeFontSize);
    font.setUnderline(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    label->setPalette(palette);
    return label;
}

} // namespace

AboutDialog::AboutDialog(QWidget *owner, Desktop &desktop)
    : FixedDialog(owner, 2130, 2730)
    , m_owner(owner)
    , m_desktop(desktop)
    , m_title(
          new QLabel(QStringLiteral("Pellory Systems Presents the Tarnwick Version 1.00"), this))
    , m_support(linkLabel(QStringLiteral("Online Support"), this))
    , m_email(linkLabel(QStringLiteral("Email"), this))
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
    // A button keeps its own arrow whatever pointer the dialog shows.
    m_ok->setCursor(Qt::ArrowCursor);

    m_status->setObjectName(QStringLiteral("lblStatus3"));
    m_status->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    place(m_status, 0, 2400, 2055, 255);

    // Every control reports the pointer's moves, so that each can give its
    // own reaction and a move over a plain label is no move over the
    // background.
    setMouseTracking(true);
    for (QWidget *control : { static_cast<QWidget *>(m_title), static_cast<QWidget *>(m_support),
             static_cast<QWidget *>(m_email), static_cast<QWidget *>(m_ok),
             static_cast<QWidget *>(m_status) }) {
        control->setMouseTracking(true);
        control->installEventFilter(this);
    }

    connect(m_ok, &QPushButton::clicked, this, &AboutDialog::closeDialog);
}

void AboutDialog::closeDialog()
{
    unloadform(this, m_owner);
}

bool AboutDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove) {
        const auto *move = static_cast<QMouseEvent *>(event);
        if (watched == m_support) {
            m_status->setText(QStringLiteral("Click For support"));
            setCursor(Qt::WhatsThisCursor);
        } else if (watched == m_email) {
            m_status->setText(QStringLiteral("Send email"));
            setCursor(Qt::WhatsThisCursor);
        } else if (watched == m_ok) {
            m_status->setText(QStringLiteral("Close this window"));
            // A pressed button follows the pointer itself.
            return move->buttons() == Qt::NoButton;
        }
        // Moves over the labels end here: they are not the background.
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease
        && (watched == m_support || watched == m_email)) {
        const auto *release = static_cast<QMouseEvent *>(event);
        const auto *label = static_cast<QWidget *>(watched);
        if (release->button() == Qt::LeftButton
            && label->rect().contains(release->position().toPoint())) {
            if (watched == m_support)
                opensupport(m_desktop);
            else
                openemail(m_desktop);
        }
        return true;
    }
    return FixedDialog::eventFilter(watched, event);
}

void AboutDialog::mouseMoveEvent(QMouseEvent *event)
{
    // The background: the pointer goes back to the arrow, the status line
    // keeps its text.
    setCursor(Qt::ArrowCursor);
    FixedDialog::mouseMoveEvent(event);
}

} // namespace tarnwick
