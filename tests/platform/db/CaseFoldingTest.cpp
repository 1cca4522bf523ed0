// Text compared without regard to case folds every Unicode letter, with the
// same matches and the same order on both engines.
#include "LayerFixture.h"

#include "platform/db/Backend.h"
#include "platform/db/Error.h"
#include "platform/db/SqliteCaseFolding.h"

#include <QFile>

#include <random>

#include <sqlite3.h>

using namespace layertest;

namespace {

QStringList namesOf(const db::ResultTable& r)
{
    QStringList out;
    for (const auto& row : r.rows)
        out << row[0].toString();
    return out;
}

void insertNames(db::Connection& c, const QStringList& names)
{
    for (const QString& n : names)
        c.Execute(QStringLiteral("INSERT INTO [Things Table] ([Last Name]) VALUES (?)"), {n});
}

// The collation's sign as the characters say: each folded to its simple
// lowercase (U+0130 to "i"), then compared by code point, a text that goes
// on past the other's end after it.
int referenceSign(const QString& a, const QString& b)
{
    const auto folded = [](const QString& s) {
        std::u32string out;
        for (const char32_t c : s.toUcs4())
            out.push_back(c == 0x130 ? U'i' : char32_t(QChar::toLower(c)));
        return out;
    };
    const int c = folded(a).compare(folded(b));
    return (c > 0) - (c < 0);
}

int collationSign(const QString& a, const QString& b)
{
    const QByteArray x = a.toUtf8(), y = b.toUtf8();
    const int c = db::detail::compareNoCase(nullptr, int(x.size()), x.constData(), int(y.size()), y.constData());
    return (c > 0) - (c < 0);
}

} // namespace

// The collation reads eight bytes at a time: texts that differ, in case or
// in kind, on either side of an eighth byte, or end there, compare as their
// folded characters do.
TEST(CaseFoldingCompareTest, TextsCompareByTheirFoldedCharactersWhereverTheyDiffer)
{
    const struct {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"", "", 0},
        {"", "a", -1},
        {"ANDERSON", "anderson", 0},
        {"ANDERSONS", "andersons", 0},
        {"Anderson, Al", "ANDERSON, AL", 0},
        {"andersonA", "andersonb", -1},
        {"anderso[", "andersoA", -1}, // the signs between the capitals and the small letters: before "a"
        {"abcdefg_", "ABCDEFGa", -1},
        {"abcdefg`", "ABCDEFGA", -1},
        {"abcdefgh@", "ABCDEFGH", 1}, // longer, after a common start of eight
        {"abcdefghijklmnop", "ABCDEFGHIJKLMNOP", 0},
        {"abcdefghijklmnoq", "ABCDEFGHIJKLMNOP", 1},
        {"Zabcdefgh", "aabcdefgh", 1},
        {"abcdefgÉc", "ABCDEFGéB", 1}, // a letter of two bytes split by the eighth byte
        {"abcdefgéa", "ABCDEFGÉA", 0},
        {"abcdÉfghij", "ABCDéFGHIK", -1},
        {"ÑúñezÑúñez", "ñÚÑEZñÚÑEZ", 0},
        {"İrisabcdefgh", "irisABCDEFGH", 0},
        {"Σοφία Παπαδο", "ΣΟΦΊΑ ΠΑΠΑΔΟ", 0},
        {"mc donald", "mc[donald", -1},
    };
    for (const auto& k : cases) {
        const QString a = QString::fromUtf8(k.a), b = QString::fromUtf8(k.b);
        ASSERT_EQ(referenceSign(a, b), k.sign) << k.a << " / " << k.b;
        EXPECT_EQ(collationSign(a, b), k.sign) << k.a << " / " << k.b;
        EXPECT_EQ(collationSign(b, a), -k.sign) << k.b << " / " << k.a;
    }
    // texts made from a few letters, signs and two-byte letters, sharing starts of any length
    std::mt19937 random(7);
    const QString letters = QStringLiteral("aAzZ[`_@{ bBéÉ");
    const auto text = [&](int n) {
        QString s;
        for (int i = 0; i < n; ++i)
            s += letters[qsizetype(random() % letters.size())];
        return s;
    };
    for (int i = 0; i < 20000; ++i) {
        const QString a = text(int(random() % 20));
        QString b = a.left(qsizetype(random() % 21)) + text(int(random() % 6));
        if (random() % 3 == 0 && !b.isEmpty())
            b[qsizetype(random() % b.size())] = letters[qsizetype(random() % letters.size())];
        ASSERT_EQ(collationSign(a, b), referenceSign(a, b)) << a.toStdString() << " / " << b.toStdString();
    }
}

class CaseFoldingTest : public testenv::EngineTest {};
INSTANTIATE_ENGINE_TESTS(CaseFoldingTest);

TEST_P(CaseFoldingTest, EveryLetterFoldsWithTheSameResultsAndOrderOnBothEngines)
{
    db::Connection c;
    c.Open(connectionString());
    makeThings(c, false);
    insertNames(c, {QStringLiteral("Ñúñez-Łukasz"), QStringLiteral("nunez"), QStringLiteral("Zeta"), QStringLiteral("éclair"),
                    QStringLiteral("apple"), QStringLiteral("Σοφία"), QStringLiteral("ΣΟΦΊΑ"), QStringLiteral("İris"),
                    QStringLiteral("ÉCLAIRS"), QStringLiteral("Öz")});

    struct Case {
        const char* where;
        QString value;
        QStringList found; // in the order of ID
    };
    const Case cases[] = {
        {"[Last Name] = ?", QStringLiteral("ÑÚÑEZ-łUKASZ"), {QStringLiteral("Ñúñez-Łukasz")}},
        {"[Last Name] = ?", QStringLiteral("ñúñez-łukasz"), {QStringLiteral("Ñúñez-Łukasz")}},
        {"[Last Name] = ?", QStringLiteral("σοφία"), {QStringLiteral("Σοφία"), QStringLiteral("ΣΟΦΊΑ")}},
        {"[Last Name] = ?", QStringLiteral("iris"), {QStringLiteral("İris")}},
        {"[Last Name] = ?", QStringLiteral("nuñez"), {}},
        {"[Last Name] LIKE ?", QStringLiteral("ñúñez%"), {QStringLiteral("Ñúñez-Łukasz")}},
        {"[Last Name] LIKE ?", QStringLiteral("%ÚÑ%"), {QStringLiteral("Ñúñez-Łukasz")}},
        {"[Last Name] LIKE ?", QStringLiteral("É_LAIR%"), {QStringLiteral("éclair"), QStringLiteral("ÉCLAIRS")}},
        {"[Last Name] LIKE ?", QStringLiteral("%Z"), {QStringLiteral("Ñúñez-Łukasz"), QStringLiteral("nunez"), QStringLiteral("Öz")}},
        {"[Last Name] > ?", QStringLiteral("ÖA"), {QStringLiteral("Σοφία"), QStringLiteral("ΣΟΦΊΑ"), QStringLiteral("Öz")}},
    };
    for (const Case& k : cases) {
        const QString sql = QStringLiteral("SELECT [Last Name] FROM [Things Table] WHERE %1 ORDER BY ID").arg(QLatin1String(k.where));
        EXPECT_EQ(namesOf(c.Query(sql, {k.value})), k.found) << k.where << ' ' << k.value.toStdString();
    }
    // a literal in the text, and Jet's wildcard
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Things Table] WHERE [Last Name] = 'ÖZ'")).toInt(), 1);
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Things Table] WHERE [Last Name] LIKE 'ÑÚÑ*'")).toInt(), 1);

    // ordered by the folded text's characters; equal folds keep their ID order
    const QStringList sorted = namesOf(c.Query(QStringLiteral("SELECT [Last Name] FROM [Things Table] ORDER BY [Last Name], ID")));
    EXPECT_EQ(sorted, (QStringList{QStringLiteral("apple"), QStringLiteral("İris"), QStringLiteral("nunez"), QStringLiteral("Zeta"),
                                   QStringLiteral("éclair"), QStringLiteral("ÉCLAIRS"), QStringLiteral("Ñúñez-Łukasz"),
                                   QStringLiteral("Öz"), QStringLiteral("Σοφία"), QStringLiteral("ΣΟΦΊΑ")}));
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT MIN([Last Name]) FROM [Things Table] WHERE [Last Name] > 'ZETA'")).toString(),
              QStringLiteral("éclair"));
}

// ASCII texts fold their letters alone: the signs between the capitals and
// the small letters order by their own code, and a text that goes on past
// a common start (or into letters beyond ASCII) comes after it.
TEST_P(CaseFoldingTest, AsciiTextsOrderByTheirFoldedLettersAndSigns)
{
    db::Connection c;
    c.Open(connectionString());
    makeThings(c, false);
    insertNames(c, {QStringLiteral("mcdonald2"), QStringLiteral("McA"), QStringLiteral("MC_DONALD"), QStringLiteral("mc["),
                    QStringLiteral("MCDONALD"), QStringLiteral("mc"), QStringLiteral("Mc`"), QStringLiteral("mcdonald"),
                    QStringLiteral("MCDONALÉ"), QStringLiteral("mcdonale"), QStringLiteral("Mc Donald"), QStringLiteral("M")});
    const QStringList sorted = namesOf(c.Query(QStringLiteral("SELECT [Last Name] FROM [Things Table] ORDER BY [Last Name], ID")));
    EXPECT_EQ(sorted, (QStringList{QStringLiteral("M"), QStringLiteral("mc"), QStringLiteral("Mc Donald"), QStringLiteral("mc["),
                                   QStringLiteral("MC_DONALD"), QStringLiteral("Mc`"), QStringLiteral("McA"),
                                   QStringLiteral("MCDONALD"), QStringLiteral("mcdonald"), QStringLiteral("mcdonald2"),
                                   QStringLiteral("mcdonale"), QStringLiteral("MCDONALÉ")}));
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Things Table] WHERE [Last Name] = 'mcDONALD'")).toInt(), 2);
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Things Table] WHERE [Last Name] > 'MCDONALD'")).toInt(), 3);
}

// Texts sharing a long start (eight bytes and more, as sorted names do)
// order and compare by their folded letters past it, a letter of two bytes
// split by the eighth byte among them.
TEST_P(CaseFoldingTest, TextsSharingALongStartOrderAndCompareByTheirFoldedLetters)
{
    db::Connection c;
    c.Open(connectionString());
    makeThings(c, false);
    insertNames(c, {QStringLiteral("abcdefgÉc"), QStringLiteral("Montgomery, Alexa"), QStringLiteral("abcdefgéa"),
                    QStringLiteral("Montgomery, ALEXE"), QStringLiteral("abcdefgÉb"), QStringLiteral("abcdefgh"),
                    QStringLiteral("Montgomery, alexe "), QStringLiteral("abcdefgz")});
    const QStringList sorted = namesOf(c.Query(QStringLiteral("SELECT [Last Name] FROM [Things Table] ORDER BY [Last Name], ID")));
    EXPECT_EQ(sorted, (QStringList{QStringLiteral("abcdefgh"), QStringLiteral("abcdefgz"), QStringLiteral("abcdefgéa"),
                                   QStringLiteral("abcdefgÉb"), QStringLiteral("abcdefgÉc"),
                                   QStringLiteral("Montgomery, Alexa"),
                                   QStringLiteral("Montgomery, ALEXE"),
                                   QStringLiteral("Montgomery, alexe ")}));
    const struct {
        const char* value;
        int equal;
    } cases[] = {{"ABCDEFGÉA", 1}, {"abcdefgéb", 1}, {"MONTGOMERY, ALEXE", 1}, {"montgomery, alex", 0}};
    for (const auto& k : cases)
        EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Things Table] WHERE [Last Name] = ?"), {QString::fromUtf8(k.value)})
                      .toInt(),
                  k.equal)
            << k.value;
}

// A file whose text index was ordered by the ASCII-only folding is
// reordered when it is first opened, so that lookups through it find
// what they look for.
TEST(CaseFoldingFileTest, AnOlderFilesTextIndexesAreReordered)
{
    testenv::TestFolder folder;
    const QString path = folder.file(QStringLiteral("OLD.MDB"));
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
                  SQLITE_OK);
        // the built-in NOCASE puts every "É" before every "é"
        std::string sql = "PRAGMA user_version = 1; CREATE TABLE Names (ID INTEGER PRIMARY KEY AUTOINCREMENT,"
                          " Name VARCHAR(20) COLLATE NOCASE); CREATE UNIQUE INDEX ByName ON Names (Name);";
        for (int i = 0; i < 200; ++i)
            sql += "INSERT INTO Names (Name) VALUES ('" + std::string(i % 2 ? "é" : "É") + std::to_string(1000 + i) + "');";
        ASSERT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
        sqlite3_close_v2(raw);
    }
    db::Connection c;
    c.Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;").arg(path));
    for (int i : {0, 1, 57, 150, 199})
        EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM Names WHERE Name = ?"),
                               {QStringLiteral("É%1").arg(1000 + i)}).toInt(), 1) << i;
    const db::detail::StatementResult check = c.backend().run(QStringLiteral("PRAGMA integrity_check"), {}, 0);
    ASSERT_EQ(check.rows.size(), 1u);
    EXPECT_EQ(check.rows[0][0].toString(), QStringLiteral("ok"));
    EXPECT_THROW(c.Execute(QStringLiteral("INSERT INTO Names (Name) VALUES ('é1000')")), db::DbError)
        << "the unique index sees the folded duplicate";
}
