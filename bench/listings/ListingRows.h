#pragma once
// The rows the shipped listings read that the office generator leaves out:
// skills, a day's receipts, mail-merge notices by type and date, the posted
// hours copied into the benchmark user's rows of the hours table, a year's
// case notice dates, the receipts of a year's fee payments, records checks
// outstanding on the open cases, and the cases referred in the last weeks
// of the office not yet registered.
#include <QString>

namespace benchlistings {

struct AddedRows {
    int skills = 0, receipts = 0, notices = 0, hours = 0, noticeDates = 0;
};

AddedRows addListingRows(const QString& connectionString, quint64 seed);

// The user whose rows of [Agency Hours Report Table] cvr004.rpt lists, and
// the day the receipts are of.
extern const char* const HoursUser;
int receiptsYear();
// The year the criteria dialogs' listings are asked for.
int criteriaYear();

} // namespace benchlistings
