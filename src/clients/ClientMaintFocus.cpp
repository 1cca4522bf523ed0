/*
 * Remembers which control of the client window last had the focus and can return to it. An event
 * filter on the indexed controls feeds recordFocus, which stores the tab index and brings the
 * control's page forward; RestoreFocus reads that index back. Controls made later join through
 * controlsMade, which also rebuilds the Tab chain.
 */
#include "clients/ClientMaintFocus.h"

#include "core/TabOrder.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"

#include <QEvent>
#include <QTabWidget>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace clients {

ClientMaintFocus::ClientMaintFocus(Parts parts) : QObject(nullptr), c_(std::move(parts))
{
    // Controls not yet made are null here and are dropped, because the loops below use every
    // entry; controlsMade adds them once they exist.
    for (auto it = c_.tabIndexes.begin(); it != c_.tabIndexes.end();)
        it = it->second ? std::next(it) : c_.tabIndexes.erase(it);
    std::erase_if(c_.onPages, [](const std::pair<QWidget*, int>& onPage) { return !onPage.first; });
    QWidget* last = nullptr;
    // A control listed under neighbouring indexes gets the filter once.
    for (const auto& [index, control] : c_.tabIndexes)
        if (control != std::exchange(last, control))
            control->installEventFilter(this);
    applyTabOrder();
    c_.clickFocusOnly->setFocusPolicy(Qt::ClickFocus);
}

void ClientMaintFocus::controlMade(int tabIndex, QWidget* control, int page, bool keepsLastIndex)
{
    controlsMade(page, {{tabIndex, control, keepsLastIndex}});
}

// The controls must not be null. The chain is rebuilt once after the whole group rather than for
// each control.
void ClientMaintFocus::controlsMade(int page, std::initializer_list<Made> made)
{
    for (const Made& m : made) {
        c_.tabIndexes[m.tabIndex] = m.control;
        c_.onPages.emplace_back(m.control, page);
        if (m.keepsLastIndex)
            c_.keepLastIndex.push_back(m.control);
        m.control->installEventFilter(this);
    }
    applyTabOrder();
}

// Tab follows the tab indexes, then the last control; the click-only
// control takes the focus only on a click.
void ClientMaintFocus::applyTabOrder()
{
    std::vector<QWidget*> chain;
    // A control under two neighbouring indexes, say 3 and 4, enters the chain once.
    for (const auto& [index, control] : c_.tabIndexes)
        if (chain.empty() || chain.back() != control)
            chain.push_back(control);
    chain.push_back(c_.lastInTabOrder);
    core::SetTabOrder(chain);
}

bool ClientMaintFocus::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    auto* grid = qobject_cast<ui::DataGrid*>(watched);
    if (event->type() == QEvent::FocusIn && w) {
        recordFocus(w);
        if (grid)
            grid->setHeadingsBold(true);
    } else if (event->type() == QEvent::FocusOut && grid) {
        grid->setHeadingsBold(false);
    }
    // The base class lets the event pass, so the control still handles its own focus change.
    return QObject::eventFilter(watched, event);
}

void ClientMaintFocus::showPage(int page)
{
    if (c_.pages->isTabVisible(page))
        c_.pages->setCurrentIndex(page);
}

void ClientMaintFocus::recordFocus(QWidget* control)
{
    // Such a control leaves the stored index alone, and its page is not brought forward either.
    if (std::find(c_.keepLastIndex.begin(), c_.keepLastIndex.end(), control) != c_.keepLastIndex.end())
        return;
    // The search stops at the first match, so a control under 5 and 6 is stored as 5.
    for (const auto& [index, w] : c_.tabIndexes)
        if (w == control) {
            LastFocusTabIndex = index;
            break;
        }
    // a control on a page brings its page forward
    for (const auto& [w, page] : c_.onPages)
        if (w == control)
            showPage(page);
}

void ClientMaintFocus::RestoreFocus()
{
    // Without a visible OK button the focus goes to Cancel, whatever was stored.
    if (!c_.OkButton->isVisibleTo(c_.window)) {
        c_.CancelButton->setFocus();
        return;
    }
    const int lastIndex = c_.tabIndexes.empty() ? 0 : c_.tabIndexes.rbegin()->first;
    // An index past the last one leaves the focus where it is, while a gap in the indexes falls
    // back to the first name. With a last index of 40, 41 changes nothing, but an unused 17 gives
    // the first name.
    if (LastFocusTabIndex > lastIndex)
        return;
    QWidget* target = c_.firstName;
    if (const auto it = c_.tabIndexes.find(LastFocusTabIndex); it != c_.tabIndexes.end() && it->second != c_.firstName)
        target = it->second;
    // a control on a tab page brings its page forward; one that cannot take
    // the focus now (hidden, disabled) gives it to the first name
    int pageOf = -1;
    for (int p = 0; p < c_.pages->count(); ++p)
        if (c_.pages->widget(p)->isAncestorOf(target))
            pageOf = p;
    QWidget* page = pageOf >= 0 ? c_.pages->widget(pageOf) : nullptr;
    // On a tab page, visibility is tested against the page and not the window, since a page that
    // is not in front is hidden and its controls would seem unable to take the focus.
    const bool canTake = target->isEnabled()
                         && (page ? c_.pages->isTabVisible(pageOf) && target->isVisibleTo(page) : target->isVisibleTo(c_.window));
    // Cancel is the last resort when the first name is disabled too.
    if (!canTake)
        target = c_.firstName->isEnabled() ? c_.firstName : c_.CancelButton;
    else if (page)
        showPage(pageOf);
    target->setFocus();
}

} // namespace clients
