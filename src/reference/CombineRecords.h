#pragma once
// Folding a duplicate jurisdiction or probation officer (the source) into
// the record that is kept (the destination): every case that names the
// source names the destination, the source is deleted and the transfer is
// noted in the destination's notes, all in one transaction.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

namespace reference {

enum class CombineKind { Jurisdictions, ProbationOfficers };

// An ID as typed: digits only (leading zeros allowed) within a whole
// number's range; nothing otherwise.
std::optional<std::int32_t> ParseRecordId(const QString& text);

// The lines a combine window shows for the ID as typed (6 for a
// jurisdiction, 7 for an officer): the name, the address lines that are not
// empty and the city line, moved up over the empty ones; "ID not on File"
// when no row has it (or the text is no ID).
QStringList RecordDisplayLines(CombineKind kind, const QString& idText);

// The destination's notes after the transfer line: the line alone for Null
// or empty notes, else after CR LF LF.
QString NotesWithTransferLine(const QString& notes, const QString& line);

enum class CombineOutcome {
    Complete, // cases moved, source deleted, line written ("Combine complete." shown)
    NotDone, // nothing changed: a row held elsewhere or a failed write (said)
    Refused, // nothing done: the IDs are no two different records both on file (said)
};

// Runs the combine with its messages. A case, the source or the destination
// that another person has open or is changing refuses it before any change;
// any failed write rolls it all back. `afterStep` (tests) is called after
// each step inside the transaction and may throw to stop it.
CombineOutcome CombineRecords(CombineKind kind, const QString& sourceText, const QString& destinationText,
                              const std::function<void(const char* step)>& afterStep = {});

} // namespace reference
