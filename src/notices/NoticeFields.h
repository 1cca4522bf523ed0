#pragma once
// The values a notice or a case document prints: names, sort names,
// address blocks, officer and court-officer lines, hours, social security
// numbers, and the 28 fields of a merge record: where each is kept and read,
// and how it is written into the two files.
#include "platform/db/Currency.h"
#include "platform/db/Value.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace notices {

// The 28 fields of a notice or a case document, in the record's order.
enum class MergeField {
    NoticeDate,
    DocketNumber,
    Name,
    AddressLine1,
    AddressLine2,
    AddressLine3,
    ReferredBy,
    DateReferred,
    HoursAssigned,
    HoursCompleted,
    HoursRemaining,
    DateSent,
    CourtOfficer,
    Offense,
    DateCompleted,
    TotalFee,
    FeeBalanceDue,
    Birthdate,
    SocialSecurity,
    JurisdictionAddress1,
    JurisdictionAddress2,
    JurisdictionAddress3,
    NextScheduledVisit,
    ProbationOfficer,
    OfficeName,
    OfficeAddress1,
    OfficeAddress2,
    OfficeAddress3,
};
inline constexpr int kMergeFieldCount = 28;

// How a stored value is written into a field.
enum class MergeFormat {
    Text, // as stored; empty when missing
    LongDate, // the workstation's long date; empty when missing
    Number, // the number as plain text; empty when missing
    Currency, // the workstation's currency, trimmed; empty when missing
    ExportBirthdate, // the long date; missing: no value at all
    ExportSocialSecurity, // ExportSocialSecurity; missing: no value at all
    CaseSocialSecurity, // MergeSocialSecurity; empty when missing
    Composed, // made by the reader from several columns
};

// One field of the record: its name, the column a notice keeps it in, what
// the notice export and a case document read for it and how each writes it.
struct MergeFieldSpec {
    MergeField field;
    const char* name; // the export's first line ("Notice Date"); a case document's field has "_" for every blank
    const char* noticeColumn; // the [Mail Merge Notices] column a creation writes ("" for none)
    const char* exportSource; // what the export reads instead of the notice column ("" for the column)
    MergeFormat exportFormat;
    const char* caseSource; // what a case document reads ("" where it composes the value)
    MergeFormat caseFormat;
};

// The fields in the record's order: the one description every reader and
// writer of the record uses.
const std::array<MergeFieldSpec, kMergeFieldCount>& MergeFields();
const MergeFieldSpec& FieldSpec(MergeField field);
// "Notice_Date": the field's name in a case document and its merge data.
QString CaseFieldName(MergeField field);
// The names of the export file's first line ("Notice Date" ...).
const QStringList& NoticeMergeFieldNames();
// The same names with "_" for every blank ("Notice_Date" ...).
const QStringList& CaseMergeFieldNames();

// A value of the record; nullopt is a missing value, written without quotes
// in the export (birth date and social security number).
using MergeValue = std::optional<QString>;

// The 28 values of one notice or case, by field.
class NoticeMergeRecord {
public:
    MergeValue& operator[](MergeField field) { return values_[size_t(field)]; }
    const MergeValue& operator[](MergeField field) const { return values_[size_t(field)]; }
    auto begin() { return values_.begin(); }
    auto end() { return values_.end(); }
    auto begin() const { return values_.begin(); }
    auto end() const { return values_.end(); }

private:
    std::array<MergeValue, kMergeFieldCount> values_;
};

// A stored value written in a field's format (Composed: as Text).
MergeValue FormatMergeValue(MergeFormat format, const db::Value& stored);

// Names on the notice-date road: present parts joined by one blank, and
// "LAST, FIRST MIDDLE" in upper case ("," alone with no name at all).
QString NoticeDateRoadName(const db::Value& first, const db::Value& middle, const db::Value& last);
QString NoticeDateRoadSortName(const db::Value& first, const db::Value& middle, const db::Value& last);
// Names on the completion-date road: first and last name only, only Null
// tested (" Lee" for a Null first name), sort name "LEE,ANN".
QString CompletionRoadName(const db::Value& first, const db::Value& last);
QString CompletionRoadSortName(const db::Value& first, const db::Value& last);

// A notice's address lines: present street lines move up, then the city
// line (city, then " " + state and " " + postal code when not Null). Only
// the lines returned are written.
QStringList PackNoticeAddress(const db::Value& line1, const db::Value& line2, const db::Value& city, const db::Value& state,
                              const db::Value& postalCode);
// A case document's address block: three lines, empty lines last; the
// postal code formatted when a city or state stands before it.
std::array<QString, 3> PackMergeAddress(const db::Value& line1, const db::Value& line2, const db::Value& city,
                                        const db::Value& state, const db::Value& postalCode);

// "Title Name", the name alone, or empty.
QString CourtOfficer(const db::Value& title, const db::Value& contactName);
// The officer of a notice: "N/A" without an officer ID, "Probation Officer #"
// + ID when the row is missing, else title, first and last name.
struct OfficerRow {
    db::Value title, first, last;
};
QString NoticeOfficerName(const db::Value& officerId, const std::optional<OfficerRow>& row);

// Hours in the pattern "##,###" (whole) or "##,###.#0": 0 is empty, .50, 1,234, 12.50.
QString FormatMergeHours(double hours);
// Completed hours from whole hours and minutes: minutes carried into hours.
double CompletedHours(qint64 hours, qint64 minutes);
// The export's social security number: characters 1-3, 4-5 and the last four.
QString ExportSocialSecurity(const QString& stored);
// A case document's: NNN-NN-NNNN for nine characters, else as stored.
QString MergeSocialSecurity(const QString& stored);

// The workstation's named formats.
QString LongDateText(const QDate& date);
QString CurrencyText(const db::Currency& amount);
// A number as plain text: the workstation's decimal separator, no grouping.
QString PlainNumberText(double value);

// One export line: every field quoted (a double quote inside doubled),
// a missing one written as nothing; CR LF at the end; Windows-1252.
QByteArray NoticeExportLine(const NoticeMergeRecord& record);
QByteArray NoticeExportHeader();
// The merge data file of a case document: the quoted names and the values,
// separated by TAB, each line ending in CR LF; Windows-1252.
QByteArray CaseMergeDataFile(const NoticeMergeRecord* record);

// Text in the workstation's single-byte code page (Windows-1252); a
// character it lacks becomes "?".
QByteArray ToWindows1252(const QString& text);

} // namespace notices
