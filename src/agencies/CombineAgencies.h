#pragma once
// Folding one agency (the source) into another (the destination): every
// row that points to the source is moved, colliding hour summaries and
// disqualifications merged, the source deleted and the move noted in the
// destination's notes, all in one transaction under both agencies' record
// locks.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

namespace agencies {

// The two IDs as typed; nothing when either is no whole number.
struct CombineIds {
    std::int32_t source = 0;
    std::int32_t destination = 0;
};
std::optional<CombineIds> ParseCombineIds(const QString& sourceText, const QString& destinationText);

enum class CombineOutcome {
    Complete, // everything moved, the source deleted, the note written
    Failed, // nothing changed: a lock or row held elsewhere, or an error (both said)
    Refused, // nothing done: the IDs are not two agencies on file (said)
};

// One hour-summary side (assigned or completed): Null counts as 0, 60
// minutes at a time carry into the hours, and the time is hours + minutes / 60.
struct SummaryTime {
    qint64 hours = 0;
    qint64 minutes = 0;
    double time() const { return double(hours) + double(minutes) / 60.0; }
};
SummaryTime AddSummaryTimes(const SummaryTime& a, const SummaryTime& b);

// The destination's notes after the transfer line `line` ("Transferred 5 to
// 7 on <date> by <user>"): the line alone for Null notes, after a line
// break for notes with text, after a blank for empty notes.
QString NotesWithTransfer(const std::optional<QString>& notes, const QString& line);

// The lines the combine window shows for an ID as typed: the name, the
// address lines that are not empty and the city line; "ID not on File" when
// no agency has it (or the text is no ID).
QStringList AgencyDisplayLines(const QString& idText);

// Runs the combine with its messages. `afterStep` (tests) is called after
// each step with the step's name and may throw to stop the run.
CombineOutcome CombineAgencyRecords(const QString& sourceText, const QString& destinationText,
                                    const std::function<void(const char* step)>& afterStep = {});

} // namespace agencies
