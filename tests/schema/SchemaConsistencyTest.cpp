// Rules every table of the description must keep, at every version.
#include "schema/Schema.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <QSet>

using schema::Database;
using schema::Version;

namespace {

// The looping tests below cover just the databases in this hand-written list, so a new enumerator
// has to be added here as well.
const Database kDatabases[] = {Database::Main, Database::Users, Database::Query, Database::System};

// 1.x and every step from 2.0 to the current version.
QList<Version> allVersions()
{
    // With a current minor of 3 the list is 1.x, 2.0, 2.1, 2.2, 2.3. The major number is fixed at
    // 2, so the loop must change if the current version ever gets another one.
    QList<Version> v{schema::Base};
    for (int minor = 0; minor <= schema::Current.minor; ++minor)
        v.append(Version{2, minor});
    return v;
}

QString where(const schema::TableSpec& t, Version v = schema::Current)
{
    return t.name + u'@' + v.toString();
}

// Calls check(table, version, shape) for every table of every database at
// every version it exists at.
template <class Check> void forEveryShape(Check check)
{
    // The existsAt filter keeps out tables that are not created yet, whose shape has no columns.
    // An ASSERT inside the callback leaves that one call only, so the remaining shapes are still
    // checked.
    for (Database db : kDatabases)
        for (const auto& t : schema::tables(db))
            for (Version v : allVersions())
                if (t.existsAt(v))
                    check(t, v, schema::tableAt(t, v));
}

} // namespace

TEST(SchemaConsistency, EveryTableStartsWithItsAutoNumberKey)
{
    for (Database db : kDatabases)
        for (const auto& t : schema::tables(db)) {
            for (Version v : allVersions()) {
                if (!t.existsAt(v))
                    continue;
                const db::TableDef def = schema::tableAt(t, v);
                // This has to end the test and not just record a failure, because first() must not
                // be called on an empty list.
                ASSERT_FALSE(def.columns.isEmpty()) << where(t, v).toStdString();
                EXPECT_EQ(def.columns.first().name, QStringLiteral("ID")) << where(t, v).toStdString();
                EXPECT_EQ(def.columns.first().type, db::ColumnType::AutoNumber) << where(t, v).toStdString();
                // Each AutoNumber column adds 1. Together with the check on the first column, a
                // total of 1 proves that no later column is an AutoNumber.
                int keys = 0;
                for (const auto& c : def.columns)
                    keys += c.type == db::ColumnType::AutoNumber;
                EXPECT_EQ(keys, 1) << where(t, v).toStdString();
                ASSERT_FALSE(def.indexes.isEmpty()) << where(t, v).toStdString();
                const db::IndexDef& pk = def.indexes.first();
                EXPECT_EQ(pk.name, QStringLiteral("PrimaryKey"));
                EXPECT_TRUE(pk.primary && pk.unique);
                EXPECT_EQ(pk.columns, QStringList{QStringLiteral("ID")});
            }
        }
}

TEST(SchemaConsistency, NamesAreUnique)
{
    for (Database db : kDatabases) {
        // Names are lowercased because lookups ignore case: "Notes" and "notes" would be the same
        // name to them.
        QSet<QString> tableNames;
        for (const auto& t : schema::tables(db)) {
            EXPECT_FALSE(tableNames.contains(t.name.toLower())) << t.name.toStdString();
            tableNames.insert(t.name.toLower());
            EXPECT_FALSE(t.name.contains(u'[') || t.name.contains(u']')) << t.name.toStdString();
            // The sets start afresh for each table, so two tables may both have an index "By
            // Client ID". t.columns also holds dropped columns, so a name given up at one version
            // can't be taken by a later column of the same table.
            QSet<QString> columns, indexes;
            for (const auto& c : t.columns) {
                EXPECT_FALSE(columns.contains(c.def.name.toLower())) << where(t).toStdString() << " " << c.def.name.toStdString();
                columns.insert(c.def.name.toLower());
            }
            for (const auto& i : t.indexes) {
                EXPECT_FALSE(indexes.contains(i.def.name.toLower())) << where(t).toStdString() << " " << i.def.name.toStdString();
                indexes.insert(i.def.name.toLower());
            }
        }
    }
}

TEST(SchemaConsistency, HistoryIsOrderedAndWithinTheTablesLife)
{
    for (Database db : kDatabases)
        for (const auto& t : schema::tables(db)) {
            EXPECT_TRUE(t.added <= schema::Current) << t.name.toStdString();
            // Holds the version of the column before. Additions at 1.x, 2.0 and 2.3 pass; 2.3
            // followed by 2.1 fails.
            Version previous = t.added;
            for (const auto& c : t.columns) {
                const std::string name = QString(where(t) + u' ' + c.def.name).toStdString();
                EXPECT_TRUE(t.added <= c.added) << name;
                // Canonical order: base columns first, then the steps' columns in step order.
                EXPECT_TRUE(previous <= c.added) << name;
                previous = c.added;
                // A column must live for at least one version, and dropped is the first version
                // without it: "Limitations" of "Clients" is there at 2.14 and gone at 2.15.
                if (c.dropped) {
                    EXPECT_TRUE(c.added < *c.dropped && *c.dropped <= schema::Current) << name;
                }
                // Changes must be strictly later than the column's addition and than each other,
                // so a version holds at most one change per column, and none may fall at or after
                // the drop.
                Version changed = c.added;
                for (const auto& ch : c.changes) {
                    EXPECT_TRUE(changed < ch.since && ch.since <= schema::Current) << name;
                    EXPECT_TRUE(!c.dropped || ch.since < *c.dropped) << name;
                    changed = ch.since;
                }
            }
            for (const auto& i : t.indexes) {
                EXPECT_TRUE(t.added <= i.added) << i.def.name.toStdString();
                if (i.dropped) {
                    EXPECT_TRUE(i.added < *i.dropped && *i.dropped <= schema::Current) << i.def.name.toStdString();
                }
            }
        }
}

TEST(SchemaConsistency, IndexColumnsExistWhileTheIndexDoes)
{
    // Checking every shape catches a step that drops a column but leaves an index on it: the first
    // shape without the column fails.
    forEveryShape([](const schema::TableSpec& t, Version v, const db::TableDef& def) {
        for (const auto& ix : def.indexes) {
            EXPECT_FALSE(ix.columns.isEmpty());
            // Flags pair with columns by position, as in {false, true, false} for three columns;
            // an empty list is also allowed.
            EXPECT_TRUE(ix.descending.isEmpty() || ix.descending.size() == ix.columns.size()) << ix.name.toStdString();
            for (const auto& col : ix.columns) {
                // Exact spelling: PostgreSQL names are created quoted.
                const bool found =
                    std::any_of(def.columns.begin(), def.columns.end(), [&](const db::ColumnDef& c) { return c.name == col; });
                EXPECT_TRUE(found) << where(t, v).toStdString() << " index " << ix.name.toStdString() << " column "
                                   << col.toStdString();
            }
        }
    });
}

TEST(SchemaConsistency, PhysicalIndexNamesAreUniquePerDatabase)
{
    for (Database db : kDatabases) {
        QSet<QString> names;
        for (const auto& t : schema::tables(db))
            for (const auto& i : t.indexes) {
                // The walk covers t.indexes and not one version's shape, so names of dropped
                // indexes count too. PostgreSQL keeps index names unique per schema, not per
                // table, hence one set for the whole database.
                const QString physical = db::physicalIndexName(t.name, i.def.name);
                // PostgreSQL cuts identifiers to 63 bytes by default. It counts bytes, not
                // characters, hence the UTF-8 conversion.
                EXPECT_LE(physical.toUtf8().size(), 63);
                EXPECT_FALSE(names.contains(physical.toLower())) << physical.toStdString();
                names.insert(physical.toLower());
            }
    }
}

TEST(SchemaConsistency, TypeRulesHoldInEveryShape)
{
    forEveryShape([](const schema::TableSpec& t, Version v, const db::TableDef& def) {
        for (const auto& c : def.columns) {
            const std::string name = QString(where(t, v) + u' ' + c.name).toStdString();
            if (c.type == db::ColumnType::YesNo) {
                EXPECT_FALSE(c.nullable) << name;
                ASSERT_TRUE(c.defaultValue.has_value()) << name;
                EXPECT_EQ(*c.defaultValue, db::Value(false)) << name;
            } else if (c.type != db::ColumnType::AutoNumber) {
                EXPECT_TRUE(c.nullable) << name;
            }
            if (c.type != db::ColumnType::Text) {
                EXPECT_EQ(c.width, 0) << name;
            }
            EXPECT_GE(c.width, 0) << name;
        }
        for (const auto& ix : def.indexes)
            if (ix.name != QStringLiteral("PrimaryKey")) {
                // a unique index (those of 2.1 and 2.2) is unique through its last column, ID
                EXPECT_FALSE(ix.primary) << where(t, v).toStdString() << " " << ix.name.toStdString();
                // ID already differs in every row, so an index ending in it can be unique without
                // ever rejecting data.
                if (ix.unique)
                    EXPECT_EQ(ix.columns.last(), QStringLiteral("ID"))
                        << where(t, v).toStdString() << " " << ix.name.toStdString();
            }
    });
}

TEST(SchemaConsistency, CurrentShapesHoldNoDroppedColumnOrIndex)
{
    for (Database db : kDatabases)
        for (const auto& def : schema::databaseAt(db, schema::Current)) {
            // The drop version is read from the table's description, found again by name. As no
            // drop may lie after the current version, whatever has one must be gone from this
            // shape.
            const schema::TableSpec* t = schema::findTable(db, def.name);
            ASSERT_NE(t, nullptr);
            for (const auto& c : def.columns)
                EXPECT_FALSE(t->column(c.name)->dropped.has_value()) << c.name.toStdString();
            for (const auto& ix : def.indexes)
                EXPECT_FALSE(t->index(ix.name)->dropped.has_value()) << ix.name.toStdString();
        }
}

TEST(SchemaConsistency, LockNamesAndPasswordHashesFit)
{
    // The longest lock name: a 25-character agency word + "/Skills Cross Reference".
    const QString longestLock = QString(25, u'W') + QStringLiteral("/Skills Cross Reference");
    const db::TableDef locks = schema::tableAt(*schema::findTable(Database::Main, u"CV_Lock_Queue"), schema::Current);
    // The 25 characters plus the 23 of the suffix make 48, so the column must be at least 48 wide.
    EXPECT_GE(locks.column(QStringLiteral("Table_Name"))->width, longestLock.size());
    // The lock names of the other windows are table names.
    for (const auto& t : schema::tables(Database::Main))
        EXPECT_LE(t.name.size(), locks.column(QStringLiteral("Table_Name"))->width) << t.name.toStdString();

    const db::TableDef users = schema::tableAt(*schema::findTable(Database::Users, u"Application User List"), schema::Current);
    // crypto_pwhash_STRBYTES counts the closing zero byte of the hash string, which the column
    // need not hold, hence one less.
    EXPECT_GE(users.column(QStringLiteral("Password"))->width, int(crypto_pwhash_STRBYTES - 1));
}
