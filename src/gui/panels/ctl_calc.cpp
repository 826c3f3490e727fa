#include "gui/panels/ctl_calc.h"

#include "gui/common/hint_filter.h"
#include "gui/common/look.h"
#include "gui/common/text_box.h"

#include <QLabel>
#include <QPushButton>

namespace tarnwick {

namespace {

QLabel *makeLabel(QWidget *parent, const char *name, const QString &caption, const QRect &geometry,
    const QString &tooltip)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setToolTip(tooltip);
    return label;
}

TextBox *makeBox(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *box = new TextBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(geometry);
    box->setAlignment(Qt::AlignCenter);
    return box;
}

QPushButton *makeButton(
    QWidget *parent, const char *name, const QString &caption, const QRect &geometry)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    return button;
}

} // namespace

CtlCalc::CtlCalc(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CtlCalc"));
    setFont(controlFont(largeFontSize));
    fillBackground(this, panelColour());

    auto *lblunits = makeLabel(this, "lblunits", QStringLiteral("Number Of Units Purchased"),
        twipsRect(0, 240, 3015, 255), QStringLiteral("For example: number of shares bought"));
    m_lblinitial = makeLabel(this, "lblinitial", QString(), twipsRect(0, 720, 3135, 255),
        QStringLiteral("Purchase price per share"));
    m_lblSelling = makeLabel(this, "lblSelling", QString(), twipsRect(0, 1200, 3015, 255),
        QStringLiteral("Selling price per share"));

    m_units = makeBox(this, "txtunits", twipsRect(3120, 120, 1095, 375));
    m_initial = makeBox(this, "txtInitial", twipsRect(3120, 600, 1095, 375));
    m_selling = makeBox(this, "txtSelling", twipsRect(3120, 1080, 1095, 375));

    auto *butSave = makeButton(this, "butSave", QStringLiteral("&Save settings as default"),
        twipsRect(120, 1560, 4095, 375));
    auto *cmdCalc = makeButton(
        this, "cmdCalc", QStringLiteral("&Calculate Statistics"), twipsRect(120, 2040, 4095, 375));
    m_butOutput = makeButton(this, "butOutput", QStringLiteral("Save &Output to file..."),
        twipsRect(120, 2520, 4095, 375));
    m_butOutput->setEnabled(false);

    // The notes that say how a text was read stand just left of the top of
    // their box, in the gap above the label of its row.
    const std::array<TextBox *, 3> boxes { m_units, m_initial, m_selling };
    const std::array<const char *, 3> noteNames { "lblReadunits", "lblReadInitial",
        "lblReadSelling" };
    QFont noteFont = controlFont(smallFontSize);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        auto *note = new QLabel(this);
        note->setObjectName(QLatin1String(noteNames[i]));
        note->setFont(noteFont);
        note->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const QRect box = boxes[i]->geometry();
        note->setGeometry(QRect(QPoint(box.left() - twips(1800), box.top() - twips(120)),
            QPoint(box.left() - twips(45), box.top() + twips(105))));
        note->hide();
        m_readNotes[i] = note;
        // The note tells how the text was read; once the text changes it no
        // longer applies.
        connect(boxes[i], &QLineEdit::textChanged, this, [note, box = boxes[i]] {
            note->hide();
            box->setToolTip(QString());
        });
    }

    auto *hints = new HintFilter(this);
    hints->add(lblunits, QStringLiteral("Number of shares purchased"));
    hints->add(m_lblinitial, QStringLiteral("Purchase price per share (£/$)"));
    hints->add(m_lblSelling, QStringLiteral("Selling price per share (£/$)"));
    hints->add(butSave, QStringLiteral("Save all settings to the config file"));
    hints->add(m_butOutput, QStringLiteral("Save output to file"));
    connect(hints, &HintFilter::hint, this, &CtlCalc::hint);

    connect(butSave, &QPushButton::clicked, this, &CtlCalc::saveSettingsClicked);
    connect(cmdCalc, &QPushButton::clicked, this, &CtlCalc::calculateClicked);
    connect(m_butOutput, &QPushButton::clicked, this, &CtlCalc::butOutput_Click);
}

void CtlCalc::initcalc(const QString &val1, const QString &val2, const QString &val3)
{
    m_units->setBoxText(val1);
    m_initial->setBoxText(val2);
    m_selling->setBoxText(val3);
}

QString CtlCalc::getunits() const
{
    return m_units->text();
}

QString CtlCalc::getinitial() const
{
    return m_initial->text();
}

QString CtlCalc::getselling() const
{
    return m_selling->text();
}

void CtlCalc::setCaptions(const QString &initial, const QString &selling)
{
    m_lblinitial->setText(initial);
    m_lblSelling->setText(selling);
}

void CtlCalc::setReadNotes(const std::array<std::optional<QString>, 3> &notes)
{
    const std::array<TextBox *, 3> boxes { m_units, m_initial, m_selling };
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const QString text = notes[i].value_or(QString());
        m_readNotes[i]->setText(text);
        m_readNotes[i]->setVisible(!text.isEmpty());
        boxes[i]->setToolTip(text);
    }
}

void CtlCalc::butOutput_Click()
{
    Q_EMIT saveResultsRequested();
}

} // namespace tarnwick
