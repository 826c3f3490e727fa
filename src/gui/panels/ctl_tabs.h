#pragma once

#include <QWidget>

#include <array>

class QLabel;

namespace tarnwick {

class HintFilter;

// The tab strip: three tab pictures with their labels over an orange frame.
// Selecting a tab raises the frame, then that tab's picture and label, so
// that the chosen tab lies over the frame's top edge and the other two under
// it, and shows that tab's panel alone, with the keyboard focus on its first
// control.
class CtlTabs final : public QWidget
{
    Q_OBJECT

public:
    explicit CtlTabs(QWidget *parent = nullptr);

    // The three panels the tabs show: Variables, Calculate, Results. They are
    // siblings of the tab strip, lying over its frame.
    void setPanels(QWidget *variables, QWidget *calculate, QWidget *results);

    // Select the Variables, Calculate or Results tab, exactly as a click on
    // it does.
    void focus1() { select(0); }
    void focus2() { select(1); }
    void focus3() { select(2); }

    // The 78 x 24 picture all three tabs show, open at its bottom edge.
    static QImage tabPicture();

Q_SIGNALS:
    // The pointer moved over a tab.
    void hint(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void select(int tab);
    int tabOf(const QObject *control) const;

    std::array<QLabel *, 3> m_images {};
    std::array<QLabel *, 3> m_labels {};
    QWidget *m_shape = nullptr;
    std::array<QWidget *, 3> m_panels {};
    HintFilter *m_hints = nullptr;
    // The control a left button went down on: a click is a press and a
    // release on the same control.
    const QObject *m_pressed = nullptr;
};

} // namespace tarnwick
