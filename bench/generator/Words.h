#pragma once
// The small word lists the generated rows draw from: names (with the awkward
// ones: an apostrophe, a two-letter name), streets, cities, agencies.
#include <span>

namespace benchgen::words {

std::span<const char* const> firstNames();
std::span<const char* const> lastNames();
std::span<const char* const> streets();
std::span<const char* const> cities();       // "City|County|Postal prefix"
std::span<const char* const> agencyKinds();  // "Food Bank", "Animal Shelter", ...
std::span<const char* const> staff();        // user names of the office's staff
std::span<const char* const> notes();        // short free texts

} // namespace benchgen::words
