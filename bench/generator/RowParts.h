#pragma once
// Pieces the row makers share (internal to the generator): the stream of
// each table, the ten-year window the dates fall in, the sizes of the
// reference lists the big tables point to, and small value makers.
#include "generator/Random.h"

#include "platform/db/Value.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace benchgen::detail {

enum Stream : std::uint64_t {
    ClientStream = 1, CaseStream, AgencyStream, ScheduleStream, PaymentStream, RestitutionStream, CaseRestitutionStream,
    HistoryStream
};

// Items of the last weeks of the window are not posted yet.
constexpr int UnpostedDays = 45;

// Dates fall in the ten years 2015-01-01 .. 2024-12-31.
constexpr int WindowDays = 3653;
QDate windowStart();
QDate windowDay(qint64 day);                   // clamped into the window
// Dates are kept without a time zone: UTC-spec values, so that no local-time
// conversion (and no look at the system's zone file) happens per value.
QDateTime at(const QDate& day, int hour, int minute = 0);
db::Value day(const QDate& date);                // the date at midnight

// Reference rows of ReferenceRows.cpp that the big tables point to (IDs 1..n).
constexpr int CourtChargeCount = 12;
constexpr int JurisdictionCount = 6;
constexpr int CompletionCodeCount = 5;         // 1 "Completed" ... 5
constexpr int SentencingTypeCount = 3;
constexpr int ProbationOfficerCount = 8;
constexpr int EthnicityCount = 6;              // rows of a new installation
constexpr int PaymentTypeCount = 8;            // rows of a new installation
const char* clientTypeCode(int index);         // index 0..ClientTypeCount-1
constexpr int ClientTypeCount = 2;
const char* caseTypeCode(int index);
constexpr int CaseTypeCount = 4;

QString phoneNumber(Rng& rng);                 // "(555) 123-4567"
QString digits(Rng& rng, int count);
db::Currency money(Rng& rng, qint64 minDollars, qint64 maxDollars); // whole cents
QString staffName(Rng& rng);

} // namespace benchgen::detail
