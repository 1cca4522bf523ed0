/*
 * Turns stored column values into the text of a merge record, and a record into the bytes of two
 * files. The table kFields drives both: a reader looks up a field's source and format there,
 * FormatMergeValue writes the value, and NoticeExportLine or CaseMergeDataFile joins the values in
 * record order and encodes them. The table rows, the MergeField enumerators and the name lists
 * share one order, since lookups go by position. Names, addresses and hours that no single column
 * holds come from helpers, which differ in whether an empty string counts as missing or only Null
 * does.
 */
#include "notices/NoticeFields.h"

#include "core/PostalCode.h"

#include <QLocale>

#include <cmath>
#include <utility>

namespace notices {

namespace {

// False for Null and for an empty value alike; the functions that test isNull themselves let an
// empty string through.
bool present(const db::Value& v) { return !v.isNullOrEmpty(); }

using F = MergeField;
using M = MergeFormat;

// Where each field is kept and read, and how it is written. The export reads
// a notice's own column where it names no other source; a case document
// composes the fields without a source of its own.
const std::array<MergeFieldSpec, kMergeFieldCount> kFields{{
    {F::NoticeDate, "Notice Date", "Notice Date", "", M::LongDate, "", M::Composed},
    {F::DocketNumber, "Docket Number", "Docket Number", "", M::Text, "Cases.[Docket Number]", M::Text},
    {F::Name, "Name", "Name", "", M::Text, "", M::Composed},
    {F::AddressLine1, "Address Line 1", "Address Line 1", "", M::Text, "", M::Composed},
    {F::AddressLine2, "Address Line 2", "Address Line 2", "", M::Text, "", M::Composed},
    {F::AddressLine3, "Address Line 3", "Address Line 3", "", M::Text, "", M::Composed},
    {F::ReferredBy, "Referred By", "Referred By", "", M::Text, "Jurisdictions.[Office Name]", M::Text},
    {F::DateReferred, "Date Referred", "Date Referred", "", M::LongDate, "Cases.[Date Referred]", M::LongDate},
    {F::HoursAssigned, "Hours Assigned", "Hours Assigned", "", M::Number, "Cases.[Hours Assigned]", M::Number},
    {F::HoursCompleted, "Hours Completed", "Hours_Completed", "", M::Number, "", M::Composed},
    {F::HoursRemaining, "Hours Remaining", "Hours_Remaining", "", M::Number, "", M::Composed},
    {F::DateSent, "Date Sent", "Date Sent", "", M::LongDate, "", M::Composed},
    {F::CourtOfficer, "Court Officer", "Court Officer", "", M::Text, "Jurisdictions.[Contact's Name]", M::Text},
    {F::Offense, "Offense", "Offense", "[Court Charges].Description", M::Text, "[Court Charges].Description", M::Text},
    {F::DateCompleted, "Date Completed", "Date Completed", "", M::LongDate, "Cases.[Date Completed]", M::LongDate},
    {F::TotalFee, "Total Fee", "Total Fee", "", M::Currency, "Cases.[Total Fee]", M::Currency},
    {F::FeeBalanceDue, "Fee Balance Due", "Fee Balance Due", "", M::Currency, "Cases.[Fee Balance Due]", M::Currency},
    {F::Birthdate, "Birthdate", "", "Clients.Birthdate", M::ExportBirthdate, "Clients.Birthdate", M::LongDate},
    {F::SocialSecurity, "Social Security", "", "Clients.[Social Security Number]", M::ExportSocialSecurity,
     "Clients.[Social Security Number]", M::CaseSocialSecurity},
    {F::JurisdictionAddress1, "Jurisdiction Address 1", "Jurisdiction Address 1", "", M::Text, "", M::Composed},
    {F::JurisdictionAddress2, "Jurisdiction Address 2", "Jurisdiction Address 2", "", M::Text, "", M::Composed},
    {F::JurisdictionAddress3, "Jurisdiction Address 3", "Jurisdiction Address 3", "", M::Text, "", M::Composed},
    {F::NextScheduledVisit, "Next Scheduled Visit", "Next Scheduled Visit", "", M::LongDate, "Cases.[Next Scheduled Visit]",
     M::LongDate},
    {F::ProbationOfficer, "Probation Officer", "Probation_Officer", "", M::Text, "", M::Composed},
    {F::OfficeName, "Office Name", "Location_Name", "", M::Text, "Office_Locations.Location_Name", M::Text},
    {F::OfficeAddress1, "Office Address 1", "Location_Address_1", "", M::Text, "", M::Composed},
    {F::OfficeAddress2, "Office Address 2", "Location_Address_2", "", M::Text, "", M::Composed},
    {F::OfficeAddress3, "Office Address 3", "Location_Address_3", "", M::Text, "", M::Composed},
}};

// Walks kFields from the first row, so a name's position equals its MergeField value, which
// CaseFieldName relies on.
QStringList makeNames(bool underscores)
{
    QStringList out;
    for (const MergeFieldSpec& f : kFields) {
        QString s = QString::fromLatin1(f.name);
        if (underscores)
            s.replace(u' ', u'_');
        out << s;
    }
    return out;
}

// Windows-1252's characters at 0x80..0x9F (0 where the code page has none).
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

const std::array<MergeFieldSpec, kMergeFieldCount>& MergeFields() { return kFields; }

// Indexes by the enumerator's value, so row n must describe enumerator n; a row out of place would
// hand back another field's source and format without an error.
const MergeFieldSpec& FieldSpec(MergeField field) { return kFields[size_t(field)]; }

QString CaseFieldName(MergeField field) { return CaseMergeFieldNames().at(qsizetype(field)); }

// The two Export formats give nullopt for a missing value, which NoticeExportLine writes as
// nothing between its commas. The other formats give an empty string, which it writes as a pair of
// quotes.
MergeValue FormatMergeValue(MergeFormat format, const db::Value& stored)
{
    // Covers the empty string too, so that no blank text is converted to a date or a number.
    const bool missing = stored.isNullOrEmpty();
    switch (format) {
    case MergeFormat::Text:
    case MergeFormat::Composed:
        return stored.isNull() ? QString() : stored.toString();
    case MergeFormat::LongDate:
        return missing ? QString() : LongDateText(stored.toDateTime().date());
    case MergeFormat::Number:
        return missing ? QString() : PlainNumberText(stored.toDouble());
    case MergeFormat::Currency:
        return missing ? QString() : CurrencyText(stored.toCurrency());
    case MergeFormat::ExportBirthdate:
        return missing ? MergeValue() : MergeValue(LongDateText(stored.toDateTime().date()));
    case MergeFormat::ExportSocialSecurity:
        return missing ? MergeValue() : MergeValue(ExportSocialSecurity(stored.toString()));
    case MergeFormat::CaseSocialSecurity:
        return missing ? QString() : MergeSocialSecurity(stored.toString());
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return QString();
}

const QStringList& NoticeMergeFieldNames()
{
    // Built at the first call and kept, so the returned reference stays valid for callers that
    // hold it.
    static const QStringList names = makeNames(false);
    return names;
}

const QStringList& CaseMergeFieldNames()
{
    static const QStringList names = makeNames(true);
    return names;
}

QString NoticeDateRoadName(const db::Value& first, const db::Value& middle, const db::Value& last)
{
    QString name;
    for (const db::Value* part : {&first, &middle, &last}) {
        if (!present(*part))
            continue;
        // Looks at the name built so far, not at the part's position, so a gap leaves no doubled
        // blank: "Ann", Null, "Lee" gives "Ann Lee".
        if (!name.isEmpty())
            name += u' ';
        name += part->toString();
    }
    return name;
}

// The comma is written even without a last name: "Ann", Null, "Lee" gives "LEE, ANN", and "Ann"
// alone gives ", ANN".
QString NoticeDateRoadSortName(const db::Value& first, const db::Value& middle, const db::Value& last)
{
    QString sort = present(last) ? QString(last.toString() + u',') : QStringLiteral(",");
    if (present(first))
        sort += u' ' + first.toString();
    if (present(middle))
        sort += u' ' + middle.toString();
    return sort.toUpper();
}

// An empty string is not Null here and keeps its blank: "Ann" with an empty last name gives "Ann "
// with the blank at the end.
QString CompletionRoadName(const db::Value& first, const db::Value& last)
{
    if (first.isNull())
        return last.isNull() ? QString() : u' ' + last.toString();
    return last.isNull() ? first.toString() : first.toString() + u' ' + last.toString();
}

// Has no blank after the comma, unlike NoticeDateRoadSortName; a Null first name gives "LEE,".
QString CompletionRoadSortName(const db::Value& first, const db::Value& last)
{
    const QString l = last.isNull() ? QString() : last.toString().toUpper();
    const QString f = first.isNull() ? QString() : first.toString().toUpper();
    return l + u',' + f;
}

QStringList PackNoticeAddress(const db::Value& line1, const db::Value& line2, const db::Value& city, const db::Value& state,
                              const db::Value& postalCode)
{
    QStringList lines;
    if (present(line1))
        lines << line1.toString();
    if (present(line2))
        lines << line2.toString();
    // Without a city the whole line is dropped, state and postal code included; PackMergeAddress
    // keeps them.
    if (present(city)) {
        QString place = city.toString();
        // Tests Null only, so an empty state still adds its blank, and a postal code after it
        // stands two blanks from the city.
        if (!state.isNull())
            place += u' ' + state.toString();
        if (!postalCode.isNull())
            place += u' ' + postalCode.toString();
        lines << place;
    }
    return lines;
}

std::array<QString, 3> PackMergeAddress(const db::Value& line1, const db::Value& line2, const db::Value& city,
                                        const db::Value& state, const db::Value& postalCode)
{
    std::array<QString, 3> out;
    // The next free line. The street lines move it to 2 at most, so the place line below stays
    // inside the array. With only line2 and a city, the street goes to out[0], the city to out[1],
    // and out[2] stays empty.
    int cursor = 0;
    if (present(line1))
        out[size_t(cursor++)] = line1.toString();
    if (present(line2))
        out[size_t(cursor++)] = line2.toString();
    QString place = city.isNull() ? QString() : city.toString();
    if (present(state)) {
        if (!place.isEmpty())
            place += u' ';
        place += state.toString();
    }
    // A postal code with no city or state before it is written as stored; only one that follows
    // them goes through FormatPostalCode.
    if (present(postalCode)) {
        if (place.isEmpty())
            place = postalCode.toString();
        else
            place += u' ' + core::FormatPostalCode(postalCode.toString());
    }
    if (!place.isEmpty())
        out[size_t(cursor)] = place;
    return out;
}

QString CourtOfficer(const db::Value& title, const db::Value& contactName)
{
    // A title is never written alone: with a Null contact name the result is empty.
    if (present(title))
        return contactName.isNull() ? QString() : title.toString() + u' ' + contactName.toString();
    return contactName.isNull() ? QString() : contactName.toString();
}

QString NoticeOfficerName(const db::Value& officerId, const std::optional<OfficerRow>& row)
{
    // Zero and negative IDs count as no officer, like Null.
    if (officerId.isNullOrEmpty() || officerId.toLong() <= 0)
        return QStringLiteral("N/A");
    if (!row)
        return QStringLiteral("Probation Officer #") + QString::number(officerId.toLong());
    QString name;
    for (const db::Value* part : {&row->title, &row->first, &row->last}) {
        if (!present(*part))
            continue;
        if (!name.isEmpty())
            name += u' ';
        name += part->toString();
    }
    // Removes blanks stored at the end of the last part. A name of blanks only ends up empty,
    // which also ends the loop.
    while (name.endsWith(u' '))
        name.chop(1);
    return name;
}

QString FormatMergeHours(double hours)
{
    // Rounds to hundredths before the zero test, so 0.004 hours also comes out empty.
    const double rounded = std::round(hours * 100.0) / 100.0;
    if (rounded == 0.0)
        return QString();
    // Tests the unrounded hours: 8 is written "8", but 2.001 is not whole and is written "2.00".
    const bool whole = hours == std::floor(hours);
    QLocale c = QLocale::system();
    // Puts digit grouping back on, whatever options the system locale carries, so that 1234.5
    // becomes "1,234.50" where the comma groups.
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    QString text = c.toString(whole ? hours : rounded, 'f', whole ? 0 : 2);
    // the pattern has no leading zero: ".50", "-.50"
    const QString zero = c.zeroDigit() + c.decimalPoint();
    if (text.startsWith(zero))
        text.remove(0, 1);
    else if (text.startsWith(c.negativeSign() + zero))
        text.remove(1, 1);
    return text.trimmed();
}

double CompletedHours(qint64 hours, qint64 minutes)
{
    // Carries full hours one at a time: 3 hours 130 minutes becomes 4 and 70, then 5 and 10.
    // Negative minutes are not carried.
    while (minutes >= 60) {
        ++hours;
        minutes -= 60;
    }
    // The sum is made in single precision and only then widened, so its last digits differ from a
    // double calculation; 5 hours 10 minutes is about 5.1667, which FormatMergeHours writes as
    // 5.17.
    return double(float(float(hours) + float(minutes) / 60.0f));
}

// Cuts a value of whatever length, without the nine-character test of MergeSocialSecurity; the
// last group is counted from the end. For nine characters both give the same text.
QString ExportSocialSecurity(const QString& stored)
{
    return stored.mid(0, 3) + u'-' + stored.mid(3, 2) + u'-' + stored.right(4);
}

QString MergeSocialSecurity(const QString& stored)
{
    // A number stored with its hyphens has eleven characters and so passes through unchanged.
    if (stored.size() != 9)
        return stored;
    return stored.mid(0, 3) + u'-' + stored.mid(3, 2) + u'-' + stored.mid(5, 4);
}

// An invalid date comes back as empty text.
QString LongDateText(const QDate& date) { return QLocale::system().toString(date, QLocale::LongFormat); }

QString CurrencyText(const db::Currency& amount) { return QLocale::system().toCurrencyString(amount.toDouble()).trimmed(); }

QString PlainNumberText(double value)
{
    QLocale c = QLocale::system();
    c.setNumberOptions(QLocale::OmitGroupSeparator);
    // Fifteen significant digits are what a double holds reliably, so 0.1 is written as 0.1
    // without stray digits, and 12.50 as 12.5. From 1e15 up the text changes to exponent form.
    return c.toString(value, 'g', 15);
}

QByteArray ToWindows1252(const QString& text)
{
    QByteArray out;
    // One byte is written for each UTF-16 unit, so this is the exact final size. A character
    // stored as two units therefore becomes two question marks.
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        // In these ranges the code page and Unicode agree, so the value is the byte. The control
        // characters 0x80 to 0x9F are left out and end as "?".
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out += char(u);
            continue;
        }
        char c = '?';
        // The position in kHigh gives the byte: U+2019 stands at index 18, so it becomes 0x92.
        // Zero entries are unused bytes and must not match.
        for (int i = 0; i < 32; ++i)
            if (kHigh[i] != 0 && kHigh[i] == u)
                c = char(0x80 + i);
        out += c;
    }
    return out;
}

QByteArray NoticeExportHeader()
{
    QString line;
    for (const QString& n : NoticeMergeFieldNames()) {
        if (!line.isEmpty())
            line += u',';
        line += u'"' + n + u'"';
    }
    return ToWindows1252(line) + "\r\n";
}

QByteArray NoticeExportLine(const NoticeMergeRecord& record)
{
    QString line;
    bool first = true;
    for (const MergeValue& value : record) {
        // Uses a flag instead of line.isEmpty(), because a missing first value leaves the line
        // empty and its comma would be lost. The comma comes before the test for a missing value,
        // so later values keep their columns: A, missing, empty gives "A",,"".
        if (!std::exchange(first, false))
            line += u',';
        if (!value)
            continue;
        QString v = *value;
        v.replace(u'"', QStringLiteral("\"\""));
        line += u'"' + v + u'"';
    }
    return ToWindows1252(line) + "\r\n";
}

// A null record gives the line of names alone. Unlike the export, the values are written without
// quotes, and a missing one becomes empty text between its tabs, so positions still match the
// names.
QByteArray CaseMergeDataFile(const NoticeMergeRecord* record)
{
    QString text;
    const QStringList& names = CaseMergeFieldNames();
    for (int i = 0; i < kMergeFieldCount; ++i)
        text += (i ? QStringLiteral("\t\"") : QStringLiteral("\"")) + names[i] + u'"';
    text += QStringLiteral("\r\n");
    if (record) {
        bool first = true;
        for (const MergeValue& value : *record)
            text += (std::exchange(first, false) ? QString() : QStringLiteral("\t")) + value.value_or(QString());
        text += QStringLiteral("\r\n");
    }
    return ToWindows1252(text);
}

} // namespace notices
