/*
 * Checks the CSV reader at two levels: records parsed from bytes in memory, and whole files read
 * through platform::readCsvFile. The in-memory tests are tables of cases run through readAll,
 * which gathers the records and the final error text together, so a case can check both what was
 * read and why reading stopped. The file test writes its own input into a test folder and looks at
 * the header, the column lookup and the error messages.
 */
#include "platform/base/CsvReader.h"

#include "support/QtPrinters.h"
#include "support/TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>

using platform::CsvReader;

namespace {

// All records of text, or the error text after the records read before it.
QList<QStringList> readAll(const QByteArray& text, QString* error = nullptr)
{
    CsvReader reader(text);
    QList<QStringList> rows;
    QStringList row;
    // readRow returns false at the end of the text as well as on an error, so only errorString
    // tells the two apart.
    while (reader.readRow(row))
        rows.append(row);
    if (error)
        *error = reader.errorString();
    return rows;
}

// ASSERT_TRUE leaves only this function, not the calling test, and needs a void return type.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(CsvReader, ReadsWellFormedRecords)
{
    struct Case { const char* name; QByteArray text; QList<QStringList> rows; };
    // In the UTF-8 case the literal is split before "ao" because a hex escape takes all hex digits
    // that follow, and would swallow the "a".
    const QList<Case> cases = {
        {"plain, LF", "a,b,c\n1,2,3\n", {{"a", "b", "c"}, {"1", "2", "3"}}},
        {"CRLF", "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}},
        {"no final line break", "a,b\n1,2", {{"a", "b"}, {"1", "2"}}},
        {"empty fields", ",x,\n,,\n", {{"", "x", ""}, {"", "", ""}}},
        {"quoted comma and quotes", "\"Saint Helena, Ascension\",\"say \"\"hi\"\"\"\n",
         {{"Saint Helena, Ascension", "say \"hi\""}}},
        {"line breaks inside quotes", "\"one\ntwo\",\"x\r\ny\"\nlast,z\n", {{"one\ntwo", "x\r\ny"}, {"last", "z"}}},
        {"empty quoted field", "\"\",a\n", {{"", "a"}}},
        {"apostrophe is plain text", "Manu'a District,O'Brien\n", {{"Manu'a District", "O'Brien"}}},
        {"blank line is a record with one empty field", "a\n\nb\n", {{"a"}, {""}, {"b"}}},
        {"UTF-8 and a byte order mark", "\xEF\xBB\xBFName\nCura\xC3\xA7" "ao\n", {{"Name"}, {QStringLiteral(u"Curaçao")}}},
        {"empty text", "", {}},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_EQ(readAll(c.text, &error), c.rows) << c.name;
        EXPECT_TRUE(error.isEmpty()) << c.name << ": " << error.toStdString();
    }
}

TEST(CsvReader, RefusesMalformedTextWithItsLine)
{
    struct Case { const char* name; QByteArray text; const char* error; int rowsBefore; };
    const Case cases[] = {
        {"quote inside an unquoted field", "a,b\nx,y\"z\n", "line 2: quote inside an unquoted field", 1},
        {"text after a closing quote", "a\n\"x\"y,z\n", "line 2: text after a closing quote", 1},
        {"unterminated quoted field", "a\n\"open,\nstill open\n", "line 2: quoted field not closed", 1},
        {"invalid UTF-8", "a\nb\n\xC3(\n", "line 3: invalid UTF-8", 0},
        {"NUL", QByteArray("a\nb\0c\n", 6), "line 2: NUL character", 1},
    };
    for (const auto& c : cases) {
        QString error;
        const auto rows = readAll(c.text, &error);
        EXPECT_EQ(error, QString::fromLatin1(c.error)) << c.name;
        EXPECT_EQ(rows.size(), c.rowsBefore) << c.name;
    }
}

TEST(CsvReader, ReadsAFileWithItsHeader)
{
    testenv::TestFolder dir;
    const QString good = dir.file(QStringLiteral("good.csv"));
    writeFile(good, "ID,Name\r\n1,\"A, B\"\r\n2,\"multi\nline\"\r\n");
    auto table = platform::readCsvFile(good);
    ASSERT_TRUE(table.ok()) << table.error.toStdString();
    EXPECT_EQ(table.header, (QStringList{"ID", "Name"}));
    EXPECT_EQ(table.column(QStringLiteral("Name")), 1);
    // Column names are matched with their case, and -1 means not found.
    EXPECT_EQ(table.column(QStringLiteral("name")), -1);
    ASSERT_EQ(table.rows.size(), 2);
    EXPECT_EQ(table.rows[1], (QStringList{"2", "multi\nline"}));

    // a record with the wrong number of fields is named by its line
    const QString ragged = dir.file(QStringLiteral("ragged.csv"));
    writeFile(ragged, "ID,Name\n1,\"two\nlines\"\n2\n");
    table = platform::readCsvFile(ragged);
    EXPECT_FALSE(table.ok());
    EXPECT_TRUE(table.rows.isEmpty());
    EXPECT_TRUE(table.error.endsWith(QStringLiteral("line 4: 1 fields, the header has 2"))) << table.error.toStdString();

    // A missing file and an empty one are both errors here, though the reader itself accepts empty
    // text as zero records.
    table = platform::readCsvFile(dir.file(QStringLiteral("missing.csv")));
    EXPECT_FALSE(table.ok());
    writeFile(dir.file(QStringLiteral("empty.csv")), "");
    table = platform::readCsvFile(dir.file(QStringLiteral("empty.csv")));
    EXPECT_FALSE(table.ok());
}
