/*
 * Adds rows to an office database that already holds cases, payments and case types, and returns
 * how many went into the main tables. One seeded generator feeds the draws in order, so an added
 * or moved draw changes the values after it. Each batch is built in memory and written at once;
 * the notice types go in before the notices and case notice dates, which use their IDs. The hours
 * come last, over a second connection. The year functions and the user name are shared with the
 * code that requests the listings, so rows and filters agree.
 */
#include "listings/ListingRows.h"

#include "launchers/HoursCopyBench.h"

#include "platform/db/Connection.h"
#include "reports/AgencyHoursReport.h"

#include <QDate>
#include <QDateTime>

#include <random>

namespace benchlistings {

const char* const HoursUser = "BENCH";

int receiptsYear() { return 2024; }

int criteriaYear() { return 2023; }

namespace {

const char* const Names[] = {"Smith", "O'Brien", "Jo", "Nguyen", "Garcia", "Müller", "Johnson", "Lee", "Brown", "Martinez"};
const char* const Users[] = {"ANNA", "BEN", "CARLA", "DEV", "ELLIS", "FRANK"};

} // namespace

AddedRows addListingRows(const QString& connectionString, quint64 seed)
{
    AddedRows out;
    // The standard fixes the output of this generator but not that of its distributions, so
    // drawing by remainder gives the same values for a seed with any standard library.
    std::mt19937_64 rnd(seed * 7919 + 17);
    // Gives 0 to n - 1; n must be above zero, as it is the divisor.
    const auto pick = [&](int n) { return int(rnd() % quint64(n)); };
    db::Connection c;
    c.Open(connectionString);

    std::vector<db::Params> rows;
    // Skills 3, 6 and so on up to 399 get null notes, 133 of the 400, so the listing meets both
    // empty and wrapping notes.
    for (int i = 1; i <= 400; ++i)
        rows.push_back({QStringLiteral("Skill %1 %2").arg(Names[pick(10)]).arg(i),
                        i % 3 ? db::Value(QStringLiteral("Notes on skill %1, with enough words to wrap over two lines of the "
                                                         "listing's notes column when it is printed.")
                                              .arg(i))
                              : db::Value()});
    c.ExecuteBatch(QStringLiteral("INSERT INTO [Skills] ([Description], [Notes]) VALUES (?, ?)"), rows);
    // Counted before the vector is cleared for the next table.
    out.skills = int(rows.size());

    // a busy day's receipts, by user and payment type (a case type code)
    rows.clear();
    const QStringList types = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")};
    // The listing's filter writes out month 6 and day 14 itself and takes only the year from
    // receiptsYear(), so a change of day must be made in both places.
    const QDateTime day(QDate(receiptsYear(), 6, 14), QTime(0, 0));
    // Amounts run from 50,000 to 4,049,900 currency units, in steps of 100.
    for (int i = 0; i < 1500; ++i)
        rows.push_back(
            {day, types[pick(4)], QString::fromLatin1(Users[pick(6)]), db::Currency::fromUnits(qint64(500 + pick(40000)) * 100)});
    c.ExecuteBatch(QStringLiteral("INSERT INTO [Daily Receipts] ([Date], [Payment Type], [User], [Amount]) VALUES (?, ?, ?, ?)"),
                   rows);
    out.receipts = int(rows.size());

    // notices of six types over sixty days
    rows.clear();
    for (int t = 1; t <= 6; ++t)
        rows.push_back({QStringLiteral("Notice type %1").arg(t)});
    c.ExecuteBatch(QStringLiteral("INSERT INTO [Notice Types] ([Name]) VALUES (?)"), rows);
    std::vector<qint64> typeIds;
    // The IDs are read back because the insert does not set them. The query has no filter, so
    // types already in the table are drawn from as well.
    for (const auto& r : c.Query(QStringLiteral("SELECT ID FROM [Notice Types] ORDER BY ID")).rows)
        typeIds.push_back(r[0].toLong());
    rows.clear();
    const QDate first(receiptsYear(), 4, 1);
    // Row 7 gets docket number 2024-000007. Both dates fall between 1 April and 30 May, as
    // pick(60) adds 0 to 59 days.
    for (int i = 0; i < 20000; ++i) {
        // Drawn once for both columns, so that the sort name matches the name: "Lee, Pat 7" goes
        // with "LEE PAT 7".
        const QString name = QString::fromUtf8(Names[pick(10)]);
        rows.push_back({typeIds[size_t(pick(int(typeIds.size())))], QDateTime(first.addDays(pick(60)), QTime(0, 0)),
                        QStringLiteral("%1-%2").arg(receiptsYear()).arg(i, 6, 10, QChar(u'0')),
                        QString(name + QStringLiteral(", Pat %1").arg(i)),
                        QString(name.toUpper() + QStringLiteral(" PAT %1").arg(i)),
                        QStringLiteral("Municipal Court %1").arg(pick(12)), QDateTime(first.addDays(pick(60)), QTime(0, 0)),
                        db::Currency::fromUnits(qint64(pick(50000)) * 100)});
    }
    c.ExecuteBatch(QStringLiteral("INSERT INTO [Mail Merge Notices] ([Notice Type ID], [Notice Date], [Docket Number], [Name], "
                                  "[Sort Name], [Referred By], [Date Sent], [Fee Balance Due]) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                   rows);
    out.notices = int(rows.size());

    // notice dates of a year on cases of the office, a receipt for each fee
    // payment of the year, the records checks the open cases wait for, and
    // the unregistered cases of the last weeks
    const qint64 cases = c.QueryValue(QStringLiteral("SELECT MAX(ID) FROM [Cases]")).toLong();
    rows.clear();
    const QDate yearStart(criteriaYear(), 1, 1);
    // The 365 days cover all of 2023; a leap year would lose its last day. Rows 0, 4, 8 and so on
    // carry a note, 7500 in all.
    for (int i = 0; i < 30000; ++i)
        rows.push_back({qint64(1 + rnd() % quint64(cases)), typeIds[size_t(pick(int(typeIds.size())))],
                        QDateTime(yearStart.addDays(pick(365)), QTime(0, 0)),
                        i % 4 ? db::Value() : db::Value(QStringLiteral("Sent again after a change of address."))});
    c.ExecuteBatch(
        QStringLiteral("INSERT INTO [Case Notice Dates] ([Case ID], [Notice Type ID], [Date], [Notes]) VALUES (?, ?, ?, ?)"),
        rows);
    out.noticeDates = int(rows.size());
    // The payment's ID serves as receipt number and as link, which keeps the numbers distinct
    // within one run; a second run on the same database would insert them again. The end date is
    // excluded, so payments at any hour of 31 December count.
    c.Execute(
        QStringLiteral("INSERT INTO [Receipts] ([Receipt Number], [Fee Payment ID], [Receipt_Date]) "
                       "SELECT ID, ID, [Payment Date] FROM [Payments Received] WHERE [Payment Date] >= ? AND [Payment Date] < ?"),
        {QDateTime(yearStart, QTime(0, 0)), QDateTime(yearStart.addYears(1), QTime(0, 0))});
    c.Execute(QStringLiteral("UPDATE [Cases] SET [Records Check Code] = 'N' WHERE [Date Completed] IS NULL"));
    // Touches open cases only; completed ones referred since 1 November 2024 keep their
    // registration date.
    c.Execute(QStringLiteral("UPDATE [Cases] SET [Registration Date] = NULL, [Completion Code] = 0 "
                             "WHERE [Date Completed] IS NULL AND [Date Referred] >= ?"),
              {QDateTime(QDate(2024, 11, 1), QTime(0, 0))});
    // The next step opens the database by its connection string, so this connection is finished
    // with first.
    c.Close();

    // the hours worked report's rows: the posted hours of a busy year copied for the user
    benchlaunchers::addPostedHours(connectionString, seed);
    db::Connection h;
    h.Open(connectionString);
    // Taking the lowest code makes the choice the same on each run over the same data.
    const QString type = h.QueryValue(QStringLiteral("SELECT MIN([Code]) FROM [Case Types]")).toString();
    // The copied rows are stored under HoursUser, the name the hours listing filters on.
    out.hours = reports::CopyAgencyHours(h, QString::fromLatin1(HoursUser), receiptsYear(), type).rows;
    h.Close();
    return out;
}

} // namespace benchlistings
