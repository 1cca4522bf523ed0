#pragma once
// The messages of a detail window that could not read its record again.
#include <cstdint>

namespace core {

// Information box "Internal Error: Unable to re-read record #<id>.".
void ShowRereadError(int recordId);

// "Internal Error. Unable to re-read #<id>'s record." (OK only, no icon): a
// row gone when the detail window of a code or reference table opens.
void ShowRowNotOnFile(std::int32_t id);

} // namespace core
