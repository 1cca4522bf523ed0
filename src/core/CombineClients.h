#pragma once
// Folding one client record (the source) into another (the destination).
#include <QString>

class QWidget;

namespace core {

enum class CombineOutcome {
    Complete,   // every row moved, the source deleted, the note written, the photo dealt with
    Incomplete, // a row could not be claimed or written: the rows moved so far stay with the
                // destination, the source and its photo stay; running it again moves the rest
                // (when only the note could not be written, the source is gone and its photo moved)
    Refused,    // nothing done: the IDs are equal, the destination is not on file ("Cannot find
                // destination client record. ..."), or the main database could not be opened
};

// Re-points every row of the source client in the client-keyed tables to
// the destination, one row at a time with a claim on each (no transaction),
// dropping a disqualification or skill row that the destination already has;
// then deletes the source client, appends "Transferred <source> to
// <destination> on <date> by <user>" to the destination's notes and moves
// the source's photo to the destination (or deletes it when the destination
// has one). Busy rows and failures are reported in their own messages; the
// caller says "Combine complete." only for Complete. `caller` is the calling
// window; a photo copies at once, so it owns nothing here.
CombineOutcome CombineClientRecords(int destinationId, int sourceId, QWidget* caller = nullptr);

} // namespace core
