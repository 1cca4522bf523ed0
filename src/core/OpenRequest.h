#pragma once
// What a detail window is opened on: a new record (add mode) or the record
// with an ID, and the IDs of the records it belongs to. The window reads it
// at its first activation.
#include <cstdint>
#include <utility>
#include <vector>

namespace core {

// The parent records a detail window can be opened under.
enum class Parent { ClientID, CaseID, OrderID, AgencyID, SkillID, UserID, WorkstationID, QueryID };

struct OpenRequest {
    bool addMode = false;
    std::int32_t dataId = 0; // -1 for a new record
    std::vector<std::pair<Parent, std::int32_t>> parents;

    // A new record under the parents given with `with`.
    static OpenRequest newRecord() { return {true, -1, {}}; }
    static OpenRequest record(std::int32_t id) { return {false, id, {}}; }

    OpenRequest& with(Parent parent, std::int32_t id)
    {
        for (auto& [p, value] : parents)
            if (p == parent) {
                value = id;
                return *this;
            }
        parents.emplace_back(parent, id);
        return *this;
    }
    // The parent's ID; 0 when it was not given.
    std::int32_t parent(Parent parent) const
    {
        for (const auto& [p, value] : parents)
            if (p == parent)
                return value;
        return 0;
    }
};

} // namespace core
