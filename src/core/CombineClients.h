#pragma once
// Folding one client record (the source) into another (the destination).
#include <QString>

#include <functional>

class QWidget;

namespace core {

enum class CombineOutcome {
    Complete, // every row moved, the source deleted, the note written, the photo dealt with
    Incomplete, // nothing changed: a row held elsewhere was not let go (the person gave up) or a
                // statement failed (said); the source and its photo stay
    Refused, // nothing done: the IDs are equal, the destination is not on file ("Cannot find
             // destination client record. ..."), or the main database could not be opened
};

// Re-points every row of the source client in the client-keyed tables to
// the destination, dropping a disqualification or skill row that the
// destination already has; deletes the source client and appends
// "Transferred <source> to <destination> on <date> by <user>" to the
// destination's notes: all in one transaction, so that it is done whole or
// not at all. A row of either client open in a window elsewhere is waited
// for and reminded of as DeleteRecord does. A combination already done
// (neither the source nor any of its rows on file) changes and notes
// nothing. Then the source's photo goes to the destination (or is deleted
// when the destination has one). The caller says "Combine complete." only
// for Complete. `caller` is the calling window; a photo copies at once, so
// it owns nothing here. `afterStep` (tests) runs after each step inside the
// transaction.
CombineOutcome CombineClientRecords(int destinationId, int sourceId, QWidget* caller = nullptr,
                                    const std::function<void(const char* step)>& afterStep = {});

} // namespace core
