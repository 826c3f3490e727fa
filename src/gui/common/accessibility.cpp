// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/common/accessibility.h"

#include "gui/common/link_label.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace tarnwick {

namespace {

// A tab of the strip: a page tab named by its caption, selected while its
// panel shows; pressing it selects it.
class AccessibleTab final : public QAccessibleWidget
{
public:
    // Created for each tarnwick::TabButton; the widget is used as a QAbstractButton throughout.
    explicit AccessibleTab(QWidget *w)
        : QAccessibleWidget(w, QAccessible::PageTab)
    { }

    QString text(QAccessible::Text t) const override
    {
        // Name is the button's caption; every other text role falls back to Qt's widget interface.
        if (t == QAccessible::Name)
            return button()->text();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        // Selected and checked both follow isChecked(), so a reader sees the chosen tab whichever
        // property it asks for.
        QAccessible::State s = QAccessibleWidget::state();
        s.selectable = true;
        s.selected = button()->isChecked();
        s.checkable = true;
        s.checked = button()->isChecked();
        return s;
    }

    QStringList actionNames() const override
    {
        return QStringList { pressAction() } + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        // Press goes through click(), so the button emits clicked as it does for a mouse click;
        // other actions go to the base class.
        if (action == pressAction())
            button()->click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QAbstractButton *button() const { return static_cast<QAbstractButton *>(widget()); }
};

// The help browser: a document, read through its text.
class AccessibleDocument final : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    // Created for tarnwick::HelpBrowser; the widget is used as a QTextBrowser, and every offset is
    // a position in its document.
    explicit AccessibleDocument(QWidget *w)
        : QAccessibleWidget(w, QAccessible::Document)
    { }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        // Without this cast Qt would find no text interface, and a screen reader could not read
        // the content.
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        return s;
    }

    // Only index 0 exists, the browser cursor's selection; any other index, or no selection, gives
    // 0 to 0.
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        const QTextCursor c = browser()->textCursor();
        if (selectionIndex == 0 && c.hasSelection()) {
            *startOffset = c.selectionStart();
            *endOffset = c.selectionEnd();
        }
    }
    int selectionCount() const override { return browser()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override
    {
        // There is one selection at most, so adding one replaces it.
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int) override
    {
        QTextCursor c = browser()->textCursor();
        c.clearSelection();
        browser()->setTextCursor(c);
    }
    // The index is ignored: the one selection is replaced by an anchor at startOffset and the
    // cursor at endOffset, so a lower endOffset makes a backward selection.
    void setSelection(int, int startOffset, int endOffset) override
    {
        QTextCursor c(browser()->document());
        c.setPosition(startOffset);
        c.setPosition(endOffset, QTextCursor::KeepAnchor);
        browser()->setTextCursor(c);
    }
    int cursorPosition() const override { return browser()->textCursor().position(); }
    void setCursorPosition(int position) override
    {
        QTextCursor c = browser()->textCursor();
        c.setPosition(position);
        browser()->setTextCursor(c);
    }
    // A separate cursor leaves the user's cursor and selection alone; selectedText() marks
    // paragraph breaks with U+2029, which are turned into newlines here.
    QString text(int startOffset, int endOffset) const override
    {
        QTextCursor c(browser()->document());
        c.setPosition(startOffset);
        c.setPosition(endOffset, QTextCursor::KeepAnchor);
        return c.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    }
    using QAccessibleWidget::text;
    // QTextDocument counts the separator that ends its last block, which is left out here; an
    // empty document gives 0.
    int characterCount() const override { return browser()->document()->characterCount() - 1; }
    // The cursor rectangle is in viewport coordinates; its corner is mapped to screen coordinates
    // and its size kept.
    QRect characterRect(int offset) const override
    {
        QTextCursor c(browser()->document());
        c.setPosition(offset);
        const QRect r = browser()->cursorRect(c);
        return QRect(browser()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return browser()->cursorForPosition(browser()->viewport()->mapFromGlobal(point)).position();
    }
    // Moves the browser's cursor to startIndex, dropping any selection, and scrolls it into view;
    // the end index is unused.
    void scrollToSubstring(int startIndex, int) override
    {
        QTextCursor c(browser()->document());
        c.setPosition(startIndex);
        browser()->setTextCursor(c);
        browser()->ensureCursorVisible();
    }
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return QString();
    }

private:
    QTextBrowser *browser() const { return static_cast<QTextBrowser *>(widget()); }
};

// The tab strip: a page-tab list whose children are its tabs, left to right
// (its child widgets run in their stacking order, which changes as tabs are
// chosen).
class AccessibleTabStrip final : public QAccessibleWidget
{
public:
    explicit AccessibleTabStrip(QWidget *w)
        : QAccessibleWidget(w, QAccessible::PageTabList)
    { }

    // Each call rebuilds the sorted list, so counts and indexes follow the buttons' current
    // positions.
    int childCount() const override { return int(tabs().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QAbstractButton *> all = tabs();
        // Out-of-range indexes give null; a valid one gives the button's own interface.
        return index >= 0 && index < all.size() ? QAccessible::queryAccessibleInterface(all[index])
                                                : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // A child that is not a button casts to null, which indexOf does not find, so the result
        // is -1.
        return int(tabs().indexOf(qobject_cast<QAbstractButton *>(child->object())));
    }

private:
    QList<QAbstractButton *> tabs() const
    {
        QList<QAbstractButton *> all
            = widget()->findChildren<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly);
        // Ordered by x, so the accessible order stays left to right while the stacking order
        // changes.
        std::sort(all.begin(), all.end(),
            [](const QWidget *a, const QWidget *b) { return a->x() < b->x(); });
        return all;
    }
};

// A label that is one link: a link named by its caption, that a screen
// reader can follow.
class AccessibleLink final : public QAccessibleWidget
{
public:
    // Created for tarnwick::LinkLabel only; the static cast in doAction relies on that type.
    explicit AccessibleLink(QWidget *w)
        : QAccessibleWidget(w, QAccessible::Link)
    { }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.linked = true;
        return s;
    }

    QStringList actionNames() const override
    {
        return QStringList { pressAction() } + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        // LinkLabel::activate emits linkActivated with the label's stored address.
        if (action == pressAction())
            static_cast<LinkLabel *>(widget())->activate();
        else
            QAccessibleWidget::doAction(action);
    }
};

// A combo box the program names: read by that name, with its choice as its
// value. Qt's own interface gives a combo box on Linux its choice as its
// name too, so that a drive list would be read as "/".
class AccessibleNamedComboBox final : public QAccessibleWidget
{
public:
    // Created only for non-editable QComboBoxes that carry an accessible name; the factory checks
    // both.
    explicit AccessibleNamedComboBox(QWidget *w)
        : QAccessibleWidget(w, QAccessible::ComboBox)
    { }

    QString text(QAccessible::Text t) const override
    {
        // Only Value is replaced, by the current choice; Name still comes from the widget
        // interface, which reads the accessible name.
        if (t == QAccessible::Value)
            return comboBox()->currentText();
        return QAccessibleWidget::text(t);
    }

    // Its one child is the list it drops down.
    int childCount() const override { return 1; }
    QAccessibleInterface *child(int index) const override
    {
        // The drop-down view is the only child, at index 0; other indexes give null.
        return index == 0 ? QAccessible::queryAccessibleInterface(comboBox()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && child->object() == comboBox()->view() ? 0 : -1;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = comboBox()->view()->isVisible();
        return s;
    }

    QStringList actionNames() const override
    {
        return QStringList { showMenuAction(), pressAction() } + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        if (action != showMenuAction() && action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        // Both actions toggle: a visible popup is hidden and a hidden one shown, so the same
        // action opens and closes it.
        if (comboBox()->view()->isVisible())
            comboBox()->hidePopup();
        else
            comboBox()->showPopup();
    }

private:
    QComboBox *comboBox() const { return static_cast<QComboBox *>(widget()); }
};

// Qt calls this with a class name as key; a null result leaves the object to Qt's own interfaces.
QAccessibleInterface *factory(const QString &key, QObject *object)
{
    // Every interface here wraps a QWidget, so other objects are refused before the cast.
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *w = static_cast<QWidget *>(object);
    if (key == QLatin1String("tarnwick::TabButton"))
        return new AccessibleTab(w);
    if (key == QLatin1String("tarnwick::CtlTabs"))
        return new AccessibleTabStrip(w);
    if (key == QLatin1String("tarnwick::HelpBrowser"))
        return new AccessibleDocument(w);
    if (key == QLatin1String("tarnwick::LinkLabel"))
        return new AccessibleLink(w);
    // A plain widget is a filler to a screen reader, even as a window.
    if (key == QLatin1String("tarnwick::ToolWindow"))
        return new QAccessibleWidget(w, QAccessible::Window);
    if (key == QLatin1String("QComboBox") && !w->accessibleName().isEmpty()
        && !static_cast<QComboBox *>(w)->isEditable())
        return new AccessibleNamedComboBox(w);
    return nullptr;
}

} // namespace

void installAccessibleInterfaces()
{
    // The lambda runs only on the first call, because a local static is initialised once, so
    // repeated calls never install the factory twice.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}

} // namespace tarnwick
