#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QWidget;

namespace tarnwick {

// Reports a control's hint whenever the pointer moves over it. The hint is
// meant for the top status line, where it stays after the pointer leaves.
class HintFilter final : public QObject
{
    Q_OBJECT

public:
    explicit HintFilter(QObject *parent = nullptr)
        : QObject(parent)
    { }

    // Watches widget and reports hint for it; a widget watched already gets
    // the new hint.
    void add(QWidget *widget, const QString &hint);

Q_SIGNALS:
    void hint(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QHash<const QObject *, QString> m_hints;
};

} // namespace tarnwick
