#pragma once
// The rows bench_agencies adds to the generated office before it measures
// (none of it timed): hour summaries of every agency for each case type and
// the years 2019-2024, three skill entries an agency, disqualification
// entries of the agencies it combines, removes or opens, and the agencies it
// removes (no schedules).
#include <utility>
#include <vector>

namespace db {
class Connection;
}

namespace benchagencies {

// Disqualified clients: the first kSourceEntries clients for a source of a
// combine, an agency to remove and the window's agency (the first
// kManualEntries of them entered by hand), the first kDestinationEntries
// for a destination, so half of a source's entries meet the destination's.
constexpr int kSourceEntries = 10000;
constexpr int kDestinationEntries = 5000;
constexpr int kManualEntries = 200;
constexpr int kSkillsPerAgency = 3;

struct AgencyOffice {
    std::vector<std::pair<int, int>> pairs; // (source, destination) of each combine
    std::vector<int> removable; // agencies without schedules
    int windowAgency = 0; // opened in the window; its schedules refuse its removal
};

// Adds the rows for `combines` combines and `removals` removals; throws
// std::runtime_error when the office has too few agencies.
AgencyOffice PrepareAgencyOffice(db::Connection& c, int combines, int removals);

} // namespace benchagencies
