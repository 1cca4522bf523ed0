/*
 * Keeps one callable in the application context: setShowMainWindowHook replaces the one before,
 * and ShowMainWindow runs it if set.
 */
#include "startup/MainWindowHook.h"

#include "platform/base/AppContext.h"

namespace startup {

namespace {
struct MainWindowHook {
    std::function<void()> show;
};
MainWindowHook& hook() { return platform::AppContext::instance().get<MainWindowHook>(); }
} // namespace

void setShowMainWindowHook(std::function<void()> h) { hook().show = std::move(h); }

void ShowMainWindow()
{
    if (auto show = hook().show)
        show();
}

} // namespace startup
