#pragma once
// The occurrence numbers of a case's work schedules ([Occurance]): from 1,
// the highest in use plus one, and never two alike in one case. One
// function hands them out, to the row that a new schedule's window writes
// and at every save, so that two windows of one case never keep one number.
#include <QtGlobal>

#include <functional>
#include <optional>

namespace db {
class Connection;
}

namespace scheduling {

// The highest [Occurance] of the case plus one; 1 for a case without
// numbered schedules (rows whose number is empty are passed over).
int GetNextSequence(db::Connection& connection, qint32 caseId);
// The same on a connection of its own; 0 when it cannot be opened (told).
int GetNextSequence(qint32 caseId);

// True when a schedule of the case other than scheduleId has the number.
bool IsOccurrenceTaken(db::Connection& connection, qint32 scheduleId, qint32 caseId, int occurrence);

enum class Numbering {
    Next, // the case's next number (a new row)
    KeepUnlessTaken, // the number as typed, or the next one when another schedule has it or none was typed (a save)
};

// Chooses the schedule's number and writes the row with it in one short
// transaction (the caller's, when one is open on the connection) under the
// case's numbering lock, which keeps every other numbering of the case
// waiting until that transaction ends: write(connection, number) writes the
// row. Answers the number. Throws db::DbError, and nothing of its
// transaction is kept then.
int NumberSchedule(db::Connection& connection, qint32 caseId, qint32 scheduleId, Numbering how, std::optional<int> typed,
                   const std::function<void(db::Connection&, int)>& write);

// The row of a new schedule, numbered as above: the case, no agency, no
// time. Answers its ID and number through the outputs. Throws db::DbError.
qint32 AddScheduleRow(db::Connection& connection, qint32 caseId, int& occurrence);

} // namespace scheduling
