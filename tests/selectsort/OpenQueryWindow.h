#pragma once
// A saved-query window opened as its opener does, then activated the first
// time; the window (none when it did not open).
#include "core/OpenRequest.h"
#include "core/Openers.h"
#include "platform/ui/FormRegistry.h"

namespace selectsorttest {

template <class W> W* openQueryWindow(const core::DetailWindowRef& ref, const core::OpenRequest& request)
{
    int row = 0;
    core::ShowDetail(ref, nullptr, request, row, true);
    if (auto* w = ui::findForm<W>())
        w->Form_Activate();
    return ui::findForm<W>();
}

} // namespace selectsorttest
