// The export file: lines byte for byte (names as stored, quotes doubled,
// missing birth date and social security number), a failed run keeping the
// old file, and the file read back by LibreOffice.
#include "NoticeFixture.h"

#include "notices/NoticeExport.h"
#include "support/XlsxFile.h"

#include <QFile>

using namespace noticetest;

namespace {

// Checks the export from stored notices to the bytes on disk. The tests insert notice rows
// directly, run the export for one type and date, and compare the file with a literal text; a copy
// is then read back through LibreOffice to show that a CSV reader finds the same values. Clients
// and charges are looked up when the export runs, so the rows they come from decide what a line
// holds.
class NoticeExportTest : public NoticeFixture {
protected:
    // Hours and office are the same for every notice, and 12.5 + 27.5 makes the 40 assigned.
    // Columns not listed stay Null and come out as empty quotes.
    void addNotice(int client, const QString& name, const QString& referredBy, const QDate& day = kDay, int offense = 1)
    {
        exec(
            QStringLiteral("INSERT INTO [Mail Merge Notices] ([Client ID], [Notice Type ID], [Notice Date], Name, [Referred By], "
                           "[Hours Assigned], Hours_Completed, Hours_Remaining, Offense, Location_Name) "
                           "VALUES (?, 1, ?, ?, ?, 40, 12.5, 27.5, ?, 'O''Neil Office')"),
            {db::Value(client), db::Value(day), db::Value(name), db::Value(referredBy), db::Value(offense)});
    }
    QByteArray readFile(const QString& path)
    {
        QFile f(path);
        // A file that cannot be opened reads as no bytes, the same as an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_P(NoticeExportTest, LinesByteForByte)
{
    addClient(1, "Sean", nullptr, "O'Brien");
    addClient(2, "Ann", nullptr, "Lee");
    // Only client 2 gets a birth date and number, so the two lines show both forms: quoted values
    // for Ann Lee, and nothing at all between the commas for Sean O'Brien.
    exec(QStringLiteral("UPDATE Clients SET [Social Security Number] = '123456789', Birthdate = ? WHERE ID = 2"),
         {db::Value(QDate(1990, 5, 1))});
    addNotice(1, QStringLiteral("Sean O'Brien"), QStringLiteral("The \"North\" Court"));
    addNotice(2, QStringLiteral("Ann Lee"), QStringLiteral("North"), kDay, 99); // charge gone: empty offense
    addNotice(3, QStringLiteral("Gone"), QStringLiteral("North")); // client gone: left out
    addNotice(1, QStringLiteral("Other day"), QStringLiteral("North"), kDay.addDays(1));
    const QString path = folder().file(QStringLiteral("notices.txt"));
    const auto r = notices::ExportNotices(path, 1, kDay, true);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // Four notices are stored and two written: client 3 does not exist, and the last notice is for
    // the next day.
    EXPECT_EQ(r.written, 2);
    const QByteArray date = notices::LongDateText(kDay).toLatin1();
    const QByteArray expected =
        notices::NoticeExportHeader() + "\"" + date
        + "\",\"\",\"Sean O'Brien\",\"\",\"\",\"\",\"The \"\"North\"\" Court\",\"\",\"40\",\"12.5\",\"27.5\","
          "\"\",\"\",\"Theft\",\"\",\"\",\"\",,,\"\",\"\",\"\",\"\",\"\",\"O'Neil Office\",\"\",\"\",\"\"\r\n"
        + "\"" + date
        + "\",\"\",\"Ann Lee\",\"\",\"\",\"\",\"North\",\"\",\"40\",\"12.5\",\"27.5\",\"\",\"\",\"\",\"\","
          "\"\",\"\",\""
        + notices::LongDateText(QDate(1990, 5, 1)).toLatin1()
        + "\",\"123-45-6789\",\"\",\"\",\"\",\"\",\"\",\"O'Neil Office\",\"\",\"\",\"\"\r\n";
    EXPECT_EQ(readFile(path), expected);

    // the word processor's CSV reader finds 28 fields with the values as stored
    const QString csv = folder().file(QStringLiteral("notices.csv"));
    // The same bytes go under a .csv name for the conversion.
    ASSERT_TRUE(QFile::copy(path, csv));
    QString error;
    const auto tables = testenv::ConvertWithLibreOffice({csv}, folder().path(), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(tables.size(), 1u);
    // The header and two notices; a quote or line end misread would change the number of rows or
    // shift the columns checked below.
    ASSERT_EQ(tables[0].size(), 3u);
    EXPECT_EQ(tables[0][0].value(27), QStringLiteral("Office Address 3"));
    EXPECT_EQ(tables[0][1].value(2), QStringLiteral("Sean O'Brien"));
    EXPECT_EQ(tables[0][1].value(6), QStringLiteral("The \"North\" Court"));
    EXPECT_EQ(tables[0][1].value(24), QStringLiteral("O'Neil Office"));
    EXPECT_EQ(tables[0][2].value(18), QStringLiteral("123-45-6789"));
}

TEST_P(NoticeExportTest, NoNoticesAndAFailedRunKeepsTheOldFile)
{
    const QString path = folder().file(QStringLiteral("empty.txt"));
    auto r = notices::ExportNotices(path, 1, kDay, false);
    ASSERT_TRUE(r.ok);
    // With the last argument false and no notices the file has no header line either.
    EXPECT_EQ(readFile(path), QByteArray());
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents");
    old.close();
    // Without this table the export fails, and what the file held before must still be there, so
    // the old contents may not be given up until the new ones are complete.
    exec(QStringLiteral("DROP TABLE [Court Charges]"));
    r = notices::ExportNotices(path, 1, kDay, true);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(readFile(path), QByteArray("old contents"));
}

INSTANTIATE_ENGINE_TESTS(NoticeExportTest);

} // namespace
