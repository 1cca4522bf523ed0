/*
 * Links controls into Qt's tab order and moves the focus along a chain of controls that may lie on
 * several tab pages. SetTabOrder joins neighbours pair by pair. FocusAcrossPages keeps no state:
 * it finds its place from the window's focus widget and walks the chain as a ring until takesTab
 * accepts a control.
 */
#include "core/TabOrder.h"

#include "core/LazyPage.h"

#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>

#include <algorithm>

namespace core {

namespace {

void tabLeaves(QWidget* w)
{
    if (auto* box = qobject_cast<QPlainTextEdit*>(w))
        box->setTabChangesFocus(true);
    else if (auto* rich = qobject_cast<QTextEdit*>(w))
        rich->setTabChangesFocus(true);
}

// The page of `pages` that holds `w`, or -1 when `w` is not on one.
int pageOf(QTabWidget* pages, QWidget* w)
{
    // With a null `pages` the loop never runs, so each control counts as lying outside the pages.
    for (int i = 0; pages && i < pages->count(); ++i)
        if (QWidget* page = pages->widget(i); page == w || page->isAncestorOf(w))
            return i;
    return -1;
}

bool takesTab(QWidget* w, QWidget* window, QTabWidget* pages)
{
    if (!w || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
        return false;
    if (auto* option = qobject_cast<QAbstractButton*>(w); option && option->autoExclusive() && !option->isChecked())
        return false; // a group is entered at its chosen option
    const int page = pageOf(pages, w);
    if (page < 0)
        return w->isVisibleTo(window);
    // A page that is not current is hidden, so its controls are not visible to the window; they
    // are judged against their own page instead.
    QWidget* onPage = pages->widget(page);
    return pages->isVisible() && pages->isTabVisible(page) && pages->isTabEnabled(page) && w->isVisibleTo(onPage);
}

} // namespace

void SetTabOrder(std::initializer_list<QWidget*> chain) { SetTabOrder(std::vector<QWidget*>(chain)); }

void SetTabOrder(const std::vector<QWidget*>& chain)
{
    QWidget* previous = nullptr;
    for (QWidget* w : chain) {
        if (!w)
            continue;
        tabLeaves(w);
        if (previous)
            QWidget::setTabOrder(previous, w);
        // Skipped nulls leave `previous` alone, so a chain of A, null, C links A to C.
        previous = w;
    }
}

bool FocusAcrossPages(const std::vector<QWidget*>& chain, QTabWidget* pages, bool forward)
{
    if (chain.empty())
        return false;
    // The first entry must not be null, since the window is taken from it; later null entries are
    // passed over.
    QWidget* window = chain.front()->window();
    QWidget* current = window->focusWidget();
    // The focus may sit in an inner part of a chain control, such as the editor of a combo box, so
    // ancestors match too.
    const auto at = std::find_if(chain.begin(), chain.end(), [current](QWidget* w) {
        return w && current && (w == current || w->isAncestorOf(current));
    });
    if (at == chain.end())
        return false;
    const auto n = std::ptrdiff_t(chain.size());
    const std::ptrdiff_t from = at - chain.begin();
    for (std::ptrdiff_t step = 1; step < n; ++step) {
        // The second "+ n" keeps the index from going negative: with n = 4, from = 0 and one step
        // back, -1 % 4 is -1, and (-1 + 4) % 4 gives 3, the last control.
        QWidget* w = chain[size_t(((from + (forward ? step : -step)) % n + n) % n)];
        if (!takesTab(w, window, pages))
            continue;
        // The page comes to the front before setFocus, because a control on a hidden page cannot
        // take the focus at once.
        if (const int page = pageOf(pages, w); page >= 0 && pages->currentIndex() != page)
            pages->setCurrentIndex(page);
        w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return true; // nothing else takes the focus: it stays
}

void TabLeavesMultiLineBoxes(QWidget* window)
{
    // one walk: the boxes now, and those of pages made later when they are
    // made (a LazyPage has QWidget's meta-object: only those plain widgets
    // are asked their C++ type)
    for (QWidget* child : window->findChildren<QWidget*>()) {
        const QMetaObject* type = child->metaObject();
        if (type == &QWidget::staticMetaObject) {
            if (auto* page = dynamic_cast<LazyPage*>(child); page && !page->isMade())
                page->whenMade([page] { TabLeavesMultiLineBoxes(page); });
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(child)) {
            plain->setTabChangesFocus(true);
        } else if (auto* rich = qobject_cast<QTextEdit*>(child)) {
            rich->setTabChangesFocus(true);
        }
    }
}

} // namespace core
