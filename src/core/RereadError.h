#pragma once
// The message of a detail window that could not read its record again.
namespace core {

// Information box "Internal Error: Unable to re-read record #<id>.".
void ShowRereadError(int recordId);

} // namespace core
