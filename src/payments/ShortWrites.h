#pragma once
// A short write of its own (a register row, an order's paid amount) under
// the retry rules of a row write: busy failures ask to try again, others
// show "** Update Failed **".
#include <functional>

namespace payments {

// True when `write` went through.
bool WriteWithRetry(const std::function<void()>& write);

} // namespace payments
