#pragma once
// What the case window's control rules and tabs need to know of a case's
// sub-records, read afresh on every call.
namespace cases {

struct CaseFacts {
    bool postedSchedules = false;      // a work schedule is posted: the case type cannot change
    bool uncompletedSchedules = false; // a work schedule is not completed: the completion code is held
    int payments = 0;                  // [Payments Received] rows
    int restitutionOrders = 0;         // [Restitution Orders] rows
};

// The facts of the case; all false and 0 when they cannot be read.
CaseFacts ReadCaseFacts(int caseId);

} // namespace cases
