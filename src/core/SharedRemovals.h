#pragma once
// Removals that several windows share: a client's or an agency's skill entry,
// and the generated notices of one notice type and date. Each opens its own connection to the main database.
#include <QDate>

namespace ui {
class DataGrid;
class DataSource;
}

namespace core {

// After "Are you sure you want to remove Client/Skill entry?" (or
// "...Agency/Skill entry?") deletes the skill entry with that ID. A row
// gone meanwhile is "That ID is no longer on file."; one that stays locked
// is "That skill may be in use elsewhere. Try again later.". True when it
// was deleted.
bool RemoveClientSkill(int entryId);
bool RemoveAgencySkill(int entryId);

// The skill removals for the row chosen in a grid, whose first column shows the ID;
// an empty list is "There are no records for which to display detail.".
// The grid's row number goes into savedRow first; after a removal the
// source is read again and the grid put back near that row (client skills:
// as RequeryKeepPosition does with `requery`) or on its first row (agency
// skills, where `requery` plays no part).
void RemoveClientSkillEntry(ui::DataGrid& grid, ui::DataSource& source, bool requery, int& savedRow);
void RemoveAgencySkillEntry(ui::DataGrid& grid, ui::DataSource& source, bool requery, int& savedRow);

// Deletes the generated notices of the notice type dated on that day, or,
// for a type that works from completion dates, dated before it. No question
// and no message; notices that cannot be deleted stay.
void ClearPendingNotices(int noticeTypeId, const QDate& date);

} // namespace core
