// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/window/tab.h"

#include <QAbstractButton>
#include <QWidget>

#include <array>

class QButtonGroup;
class QLabel;

namespace tarnwick {

// A tab of the strip: a button that shows the 78 x 24 tab picture, with its
// caption in a label inside it, so that a click on the picture or on the
// label is a click on the tab.
class TabButton final : public QAbstractButton
{
    Q_OBJECT

public:
    explicit TabButton(QWidget *parent);

    // The picture all three tabs show, open at its bottom edge.
    static QImage picture();

Q_SIGNALS:
    // Left (-1) or Right (+1) while the tab has the focus.
    void stepped(int step);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

// The tab strip: three tabs over an orange frame. Selecting a tab raises the
// frame, then that tab with its label, so that the chosen tab lies over
// the frame's top edge and the other two under it, and shows that tab's
// panel alone, with the keyboard focus on its first control.
class CtlTabs final : public QWidget
{
    Q_OBJECT

public:
    explicit CtlTabs(QWidget *parent = nullptr);

    // The three panels the tabs show: Variables, Calculate, Results. They are
    // siblings of the tab strip, lying over its frame.
    void setPanels(QWidget *variables, QWidget *calculate, QWidget *results);

    // Shows the tab the model selected.
    void select(Tab tab);

    TabButton *tab(Tab tab) const;

Q_SIGNALS:
    // The user clicked a tab.
    void tabClicked(Tab tab);
    // Left (-1) or Right (+1) on the focused tab: the tab beside it, which
    // the main-window model works out.
    void tabStepped(int step);

private:
    std::array<TabButton *, 3> m_images {};
    QWidget *m_shape = nullptr;
    std::array<QWidget *, 3> m_panels {};
    bool m_keepFocusOnStrip = false;
};

} // namespace tarnwick
