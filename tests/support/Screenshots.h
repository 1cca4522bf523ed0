#pragma once
// What the screenshot programs share: the output folder, SQLite databases
// with tables from the schema description, and a window saved as a picture.
#include "platform/db/Connection.h"
#include "platform/db/Create.h"
#include "schema/Schema.h"

#include <QApplication>
#include <QDir>
#include <QWidget>

#include <cstdio>
#include <utility>
#include <vector>

namespace shots {

// The folder of "<program> <folder>", made when missing; empty, after the
// usage line on stderr, when none is given.
inline QString outputFolder(int argc, char** argv, const char* program)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", program);
        return QString();
    }
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(out);
    return out;
}

// A new SQLite file holding the tables; returns its connection string.
inline QString makeDatabase(const QString& path, const std::vector<const char*>& tables, schema::Database database)
{
    db::CreateDatabaseFile(path);
    const QString cs = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;").arg(path);
    db::Connection c;
    c.Open(cs);
    for (const char* t : tables)
        c.CreateTable(schema::tableAt(*schema::findTable(database, QString::fromLatin1(t)), schema::Current));
    return cs;
}

// Adds a row of the given columns and values.
inline void insert(db::Connection& c, const char* table, const std::vector<std::pair<const char*, db::Value>>& columns)
{
    QStringList names, marks;
    db::Params params;
    for (const auto& [name, v] : columns) {
        names << u'[' + QString::fromLatin1(name) + u']';
        marks << QStringLiteral("?");
        params.push_back(v);
    }
    c.Execute(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                  .arg(QString::fromLatin1(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
              params);
}

// The widget as drawn once the pending events are handled; prints the file's name.
inline void save(QWidget& w, const QString& file)
{
    QApplication::processEvents();
    if (!w.grab().save(file))
        std::fprintf(stderr, "could not write %s\n", qPrintable(file));
    else
        std::printf("%s\n", qPrintable(file));
}

} // namespace shots
