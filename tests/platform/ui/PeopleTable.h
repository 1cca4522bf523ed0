#pragma once
// A small table of people, made by code, for the tests of data-bound windows.
#include "platform/db/Connection.h"
#include "support/DbTest.h"
#include "support/PrimaryKey.h"

namespace uitest {

using testenv::column;

// [People]: ID, Name, Kind (a code of [Kinds]), Active, Born, Notes, Photo.
inline void makePeopleTable(db::Connection& c)
{
    using db::ColumnType;
    db::TableDef t;
    t.name = QStringLiteral("People");
    t.columns = {column("ID", ColumnType::AutoNumber), column("Name", ColumnType::Text, 40), column("Kind", ColumnType::Text, 5),
                 column("Active", ColumnType::YesNo),  column("Born", ColumnType::DateTime), column("Notes", ColumnType::Memo),
                 column("Photo", ColumnType::Binary)};
    db::IndexDef byName;
    byName.name = QStringLiteral("By Name");
    byName.columns = {QStringLiteral("Name")};
    t.indexes = {testenv::primaryKeyOnId(), byName};
    c.CreateTable(t);

    db::TableDef k;
    k.name = QStringLiteral("Kinds");
    k.columns = {column("ID", ColumnType::AutoNumber), column("Code", ColumnType::Text, 5),
                 column("Description", ColumnType::Text, 30)};
    k.indexes = {testenv::primaryKeyOnId()};
    c.CreateTable(k);
    c.ExecuteBatch(QStringLiteral("INSERT INTO Kinds (Code, Description) VALUES (?, ?)"),
                   {{QStringLiteral("A"), QStringLiteral("Adult")}, {QStringLiteral("J"), QStringLiteral("Juvenile")}});
}

// Adds people "Person 000001" ... in order of their IDs; every third one is
// inactive.
inline void addPeople(db::Connection& c, int count, int first = 1)
{
    std::vector<db::Params> rows;
    rows.reserve(size_t(count));
    for (int i = first; i < first + count; ++i)
        rows.push_back({QStringLiteral("Person %1").arg(i, 6, 10, QChar(u'0')), QStringLiteral("A"), i % 3 != 0});
    c.ExecuteBatch(QStringLiteral("INSERT INTO People (Name, Kind, Active) VALUES (?, ?, ?)"), rows);
}

} // namespace uitest
