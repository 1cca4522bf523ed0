/*
 * Holds one service per C++ type in slots_, while order_ records the sequence in which they were
 * put there, so that reset() can destroy them in reverse.
 */
#include "platform/base/AppContext.h"

#include <algorithm>

namespace platform {

AppContext& AppContext::instance()
{
    static AppContext context;
    return context;
}

void AppContext::put(std::type_index key, std::shared_ptr<void> service)
{
    auto it = slots_.find(key);
    if (it != slots_.end()) {
        // A replacement counts as newest, so the type's old place must go first.
        order_.erase(std::remove(order_.begin(), order_.end(), key), order_.end());
        slots_.erase(it);
    }
    slots_.emplace(key, std::move(service));
    order_.push_back(key);
}

void AppContext::reset()
{
    while (!order_.empty()) {
        auto key = order_.back();
        order_.pop_back();
        auto node = slots_.extract(key); // destroyed here, newest first
    }
}

AppContext::~AppContext() { reset(); }

} // namespace platform
