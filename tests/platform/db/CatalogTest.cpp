// The catalog a program keeps per database, read again after DDL.
#include "LayerFixture.h"
#include "platform/db/Backend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace layertest;

class CatalogTest : public testenv::EngineTest { };
INSTANTIATE_ENGINE_TESTS(CatalogTest);

namespace {

// The kept catalog (and, on the server, where result columns come from)
// equals one read whole from the engine: names, spelling, types, widths.
void expectAsReadWhole(db::Connection& c)
{
    const db::Catalog& kept = c.catalog();
    auto& sh = c.backend().shared();
    const auto keptAttributes = sh.columnByAttribute;
    db::Catalog whole;
    c.backend().loadCatalog(whole); // on the server it refills the attributes whole
    QStringList keptNames = kept.tableNames(), wholeNames = whole.tableNames();
    keptNames.sort();
    wholeNames.sort();
    ASSERT_EQ(keptNames, wholeNames);
    for (const QString& name : wholeNames) {
        SCOPED_TRACE(name.toStdString());
        const db::CatalogTable* k = kept.table(name);
        const db::CatalogTable* w = whole.table(name);
        EXPECT_EQ(k->name, w->name);
        EXPECT_EQ(kept.canonicalName(name), whole.canonicalName(name));
        ASSERT_EQ(k->columns.size(), w->columns.size());
        for (qsizetype i = 0; i < w->columns.size(); ++i) {
            const db::CatalogColumn& kc = k->columns[i];
            const db::CatalogColumn& wc = w->columns[i];
            EXPECT_EQ(kc.name, wc.name);
            EXPECT_EQ(kc.type, wc.type) << wc.name.toStdString();
            EXPECT_EQ(kc.width, wc.width) << wc.name.toStdString();
            EXPECT_EQ(kc.nullable, wc.nullable) << wc.name.toStdString();
            EXPECT_EQ(kept.isTextColumn(wc.name), whole.isTextColumn(wc.name)) << wc.name.toStdString();
        }
    }
    const auto& wholeAttributes = sh.columnByAttribute;
    EXPECT_EQ(keptAttributes.size(), wholeAttributes.size());
    for (auto it = wholeAttributes.cbegin(); it != wholeAttributes.cend(); ++it) {
        const auto k = keptAttributes.constFind(it.key());
        ASSERT_NE(k, keptAttributes.cend()) << it->table.toStdString() << "." << it->column.toStdString();
        EXPECT_EQ(k->table, it->table);
        EXPECT_EQ(k->column, it->column);
        EXPECT_EQ(k->type, it->type);
        EXPECT_EQ(k->width, it->width);
    }
}

} // namespace

// Every schema change, by the layer or by a statement's text, in one session
// is seen at once by another session of the program through the kept
// catalog, exactly as a whole read of the engine's catalog gives it.
TEST_P(CatalogTest, EverySchemaChangeIsSeenThroughTheKeptCatalog)
{
    using db::ColumnType;
    db::Connection c, other;
    c.Open(connectionString());
    other.Open(connectionString());
    makeThings(c);
    const QString probe = QStringLiteral("Cat Probe");
    const QString renamed = QStringLiteral("Cat Renamed");
    db::TableDef def;
    def.name = probe;
    def.columns = {testenv::column("ID", ColumnType::AutoNumber), testenv::column("Name", ColumnType::Text, 10)};
    def.indexes = {testenv::primaryKeyOnId()};
    struct Step {
        const char* name;
        std::function<void()> run;
        const char* table; // seen afterwards (null: neither table is)
        const char* column; // a column it has (null: none to check)
        const char* gone; // a column it no longer has
    };
    const Step steps[] = {
        {"CreateTable", [&] { c.CreateTable(def); }, "Cat Probe", "Name", nullptr},
        {"ALTER TABLE ADD COLUMN text", [&] { c.Execute(QStringLiteral("ALTER TABLE [Cat Probe] ADD COLUMN [Extra] INTEGER")); },
         "Cat Probe", "Extra", nullptr},
        {"AddColumn", [&] { c.AddColumn(probe, testenv::column("Note", ColumnType::Memo)); }, "Cat Probe", "Note", nullptr},
        {"AlterColumn (wider)", [&] { c.AlterColumn(probe, testenv::column("Name", ColumnType::Text, 30)); }, "Cat Probe", "Name",
         nullptr},
        {"CREATE INDEX text", [&] { c.Execute(QStringLiteral("CREATE INDEX [By Name] ON [Cat Probe] ([Name])")); }, "Cat Probe",
         "Name", nullptr},
        {"DropColumn", [&] { c.DropColumn(probe, QStringLiteral("Extra")); }, "Cat Probe", "Note", "Extra"},
        {"ALTER TABLE DROP COLUMN text", [&] { c.Execute(QStringLiteral("ALTER TABLE [Cat Probe] DROP COLUMN [Note]")); },
         "Cat Probe", "Name", "Note"},
        {"ALTER TABLE RENAME text", [&] { c.Execute(QStringLiteral("ALTER TABLE [Cat Probe] RENAME TO [Cat Renamed]")); },
         "Cat Renamed", "Name", nullptr},
        {"CREATE TABLE text, rolled back",
         [&] {
             c.BeginTransaction();
             c.Execute(QStringLiteral("CREATE TABLE [Cat Gone] ([ID] INTEGER)"));
             c.Execute(QStringLiteral("ALTER TABLE [Cat Renamed] ADD COLUMN [Lost] INTEGER"));
             // the session's own catalog reads (kept for every session) see them
             EXPECT_TRUE(c.TableExists(QStringLiteral("Cat Gone")));
             EXPECT_TRUE(c.FieldExists(renamed, QStringLiteral("Lost")));
             c.RollbackTransaction();
             EXPECT_FALSE(other.TableExists(QStringLiteral("Cat Gone")));
         },
         "Cat Renamed", "Name", "Lost"},
        {"DROP TABLE text", [&] { c.Execute(QStringLiteral("DROP TABLE [Cat Renamed]")); }, nullptr, nullptr, nullptr},
        {"CREATE TABLE text, same name again",
         [&] { c.Execute(QStringLiteral("CREATE TABLE [Cat Probe] ([ID] INTEGER, [Other] INTEGER)")); }, "Cat Probe", "Other",
         nullptr},
        {"DropTable", [&] { c.DropTable(probe); }, nullptr, nullptr, nullptr},
    };
    expectAsReadWhole(other);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.run();
        if (s.table) {
            const QString table = QString::fromLatin1(s.table);
            EXPECT_TRUE(other.TableExists(table));
            EXPECT_EQ(other.TableExists(table == probe ? renamed : probe), false);
            if (s.column)
                EXPECT_TRUE(other.FieldExists(table, QString::fromLatin1(s.column)));
            if (s.gone)
                EXPECT_FALSE(other.FieldExists(table, QString::fromLatin1(s.gone)));
            // a read through the kept catalog's rewrite, in a transaction that
            // takes no second try with the catalog read again
            other.BeginTransaction();
            EXPECT_NO_THROW(other.Query(QStringLiteral("SELECT * FROM [%1]").arg(table)));
            other.RollbackTransaction();
        } else {
            EXPECT_FALSE(other.TableExists(probe));
            EXPECT_FALSE(other.TableExists(renamed));
        }
        EXPECT_TRUE(other.TableExists(QStringLiteral("Things Table")));
        expectAsReadWhole(other);
    }
}

// A catalog kept through one-table reads answers every lookup as the same
// tables added whole in their order answer it: a table's spelling before a
// column's, the first table's spelling of a column, text only where every
// table's column of the name is text, names that are gone no longer known.
TEST(CatalogLookups, OneTableReadsAnswerAsTheTablesAddedWhole)
{
    using db::ColumnType;
    const auto table = [](const char* name, std::initializer_list<std::pair<const char*, ColumnType>> columns) {
        db::CatalogTable t;
        t.name = QString::fromLatin1(name);
        for (const auto& [column, type] : columns)
            t.columns << db::CatalogColumn{QString::fromLatin1(column), type, type == ColumnType::Text ? 20 : 0, true};
        return t;
    };
    QList<db::CatalogTable> tables = {
        table("Alpha", {{"ID", ColumnType::AutoNumber}, {"Name", ColumnType::Text}, {"Note", ColumnType::Memo}}),
        table("Beta", {{"id", ColumnType::Long}, {"NAME", ColumnType::Text}, {"Gamma", ColumnType::Long}}),
        table("Gamma", {{"ID", ColumnType::Long}, {"note", ColumnType::Text}}),
    };
    struct Read {
        const char* what;
        const char* name;
        QList<db::CatalogTable> found; // none: the table is gone
    };
    const Read reads[] = {
        {"the first table's column spelled anew",
         "ALPHA",
         {table("Alpha", {{"Id", ColumnType::AutoNumber}, {"naME", ColumnType::Text}, {"Note", ColumnType::Memo}})}},
        {"a column no longer text", "gamma", {table("Gamma", {{"ID", ColumnType::Long}, {"note", ColumnType::Long}})}},
        {"a column gone from the first table", "Alpha", {table("Alpha", {{"Id", ColumnType::AutoNumber}})}},
        {"a table spelled anew", "alpha", {table("ALPHA", {{"Id", ColumnType::AutoNumber}, {"DELTA", ColumnType::Text}})}},
        {"a new table named as a column", "Delta", {table("Delta", {{"Name", ColumnType::Long}, {"Beta", ColumnType::Text}})}},
        {"a table gone whose name another's column has", "Gamma", {}},
        {"a table gone, its columns only its own", "Beta", {}},
        {"a table gone that nothing names", "Missing", {}},
    };
    db::Catalog kept;
    for (const db::CatalogTable& t : std::as_const(tables))
        kept.addTable(t);
    // every name any table or column has at some time, in three spellings
    QStringList names;
    for (const Read& r : reads)
        for (const db::CatalogTable& t : r.found + tables) {
            names << t.name;
            for (const db::CatalogColumn& c : t.columns)
                names << c.name;
        }
    for (const QString& n : QStringList(names))
        names << n.toLower() << n.toUpper();
    for (const Read& r : reads) {
        SCOPED_TRACE(r.what);
        const auto at = std::find_if(tables.begin(), tables.end(), [&](const db::CatalogTable& t) {
            return db::Catalog::sameName(t.name, QString::fromLatin1(r.name));
        });
        if (r.found.isEmpty()) {
            if (at != tables.end())
                tables.erase(at);
        } else if (at != tables.end()) {
            *at = r.found.front();
        } else {
            tables << r.found.front();
        }
        kept.replaceTables(QString::fromLatin1(r.name), r.found);
        db::Catalog whole;
        for (const db::CatalogTable& t : std::as_const(tables))
            whole.addTable(t);
        EXPECT_EQ(kept.tableNames(), whole.tableNames());
        for (const QString& n : std::as_const(names)) {
            SCOPED_TRACE(n.toStdString());
            EXPECT_EQ(kept.canonicalName(n), whole.canonicalName(n));
            EXPECT_EQ(kept.isColumn(n), whole.isColumn(n));
            EXPECT_EQ(kept.isTextColumn(n), whole.isTextColumn(n));
            ASSERT_EQ(kept.isTable(n), whole.isTable(n));
            if (whole.isTable(n))
                EXPECT_EQ(kept.table(n)->name, whole.table(n)->name);
        }
    }
}
