#pragma once

#include "core/calc/results_model.h"

#include <QWidget>

class QPlainTextEdit;

namespace tarnwick {

class Clock;

// The results panel: the results box, showing the text of the last
// request. The request itself and both report forms live in the model.
class CtlResults final : public QWidget
{
    Q_OBJECT

public:
    explicit CtlResults(Clock &clock, QWidget *parent = nullptr);

    // One calculation request from the fee schedule and the trade texts;
    // the box then shows the model's text.
    void calculate(const FeeSettings &fees, const TradeTexts &trade);

    const ResultsModel &model() const { return m_model; }
    const QString &pubfiletext() const { return m_model.pubfiletext(); }

private:
    ResultsModel m_model;
    QPlainTextEdit *m_txtresult = nullptr;
};

} // namespace tarnwick
