/*
 * Keeps the registered callbacks in one MenuTargets object held by the application context, which
 * the free functions look up on each call. Registering a name again replaces its opener.
 */
#include "core/MenuTargets.h"

#include "platform/base/AppContext.h"

namespace core {

const Opener* MenuTargets::opener(const QString& name) const
{
    const auto it = openers_.find(name);
    // An empty function counts as not registered, so openMenuTarget() returns false instead of
    // calling it.
    return it != openers_.end() && it->second ? &it->second : nullptr;
}

MenuTargets& menuTargets() { return platform::AppContext::instance().get<MenuTargets>(); }

void registerMenuTarget(const QString& name, Opener open) { menuTargets().setOpener(name, std::move(open)); }

void registerReportRunner(ReportRunner run) { menuTargets().setReportRunner(std::move(run)); }

void registerClientWindowOpener(ClientWindowOpener open) { menuTargets().setClientWindowOpener(std::move(open)); }

bool hasMenuTarget(const QString& name) { return menuTargets().opener(name) != nullptr; }

bool openMenuTarget(const QString& name)
{
    const Opener* open = menuTargets().opener(name);
    if (!open)
        return false;
    // a copy: the opener may register others while it runs
    const Opener run = *open;
    run();
    return true;
}

} // namespace core
