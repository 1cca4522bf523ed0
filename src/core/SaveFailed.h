#pragma once
// The word of a window whose save did not get written: it stays open with
// what was typed (the write helper has already shown the error).
namespace core {

void ShowNothingSaved();

} // namespace core
