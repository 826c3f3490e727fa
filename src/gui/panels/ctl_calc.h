#pragma once

#include "core/calc/types.h"

#include <QWidget>

#include <array>
#include <optional>

class QLabel;
class QPushButton;

namespace tarnwick {

class HintFilter;
class TextBox;

// The trade panel: the three trade boxes and the buttons that save the
// settings, calculate and save the results. It forwards its buttons to the
// main window and holds no rule.
class CtlCalc final : public QWidget
{
    Q_OBJECT

public:
    explicit CtlCalc(QWidget *parent = nullptr);

    // The trade texts travel through these four: the settings file puts
    // them in, the settings saver and the calculation take them out.
    void initcalc(const QString &val1, const QString &val2, const QString &val3);
    QString getunits() const;
    QString getinitial() const;
    QString getselling() const;
    TradeTexts tradeTexts() const { return { getunits(), getinitial(), getselling() }; }

    // The captions of the two price labels, which follow the currency.
    void setCaptions(const QString &initial, const QString &selling);

    // How each trade text was read, for those that are not wholly a number
    // (units, purchase, selling): shown beside the box and as its tooltip
    // until its text changes.
    void setReadNotes(const std::array<std::optional<QString>, 3> &notes);

    QPushButton *outputButton() const { return m_butOutput; }

public Q_SLOTS:
    // "Save &Output to file...", also run by the File menu's
    // "S&aveResults...".
    void butOutput_Click();

Q_SIGNALS:
    void hint(const QString &text);
    // "&Save settings as default"
    void saveSettingsClicked();
    // "&Calculate Statistics"
    void calculateClicked();
    void saveResultsRequested();

private:
    TextBox *m_units = nullptr;
    TextBox *m_initial = nullptr;
    TextBox *m_selling = nullptr;
    QLabel *m_lblinitial = nullptr;
    QLabel *m_lblSelling = nullptr;
    std::array<QLabel *, 3> m_readNotes {};
    QPushButton *m_butOutput = nullptr;
};

} // namespace tarnwick
