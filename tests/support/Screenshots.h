#pragma once
// What the screenshot programs share: the output folder, SQLite databases
// with tables from the schema description, and a window saved as a picture.
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/Create.h"
#include "schema/Schema.h"
#include "support/InsertRow.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QTabWidget>
#include <QWidget>

#include <cstdio>
#include <cstring>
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

// A time of day on a date, to the minute.
inline QDateTime at(int y, int m, int d, int h = 0, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min)); }

// Adds a row of the given columns and values.
inline void insert(db::Connection& c, const char* table, const testenv::Columns& columns)
{
    testenv::insertRow(c, QString::fromLatin1(table), columns);
}

// The session of DSMITH at FRONT-DESK over a main database in `folder` with
// `mainTables` and a system database with the geography tables.
inline void useFileDatabases(const QString& folder, const std::vector<const char*>& mainTables)
{
    auto& s = core::session();
    s.MainConnectionString = makeDatabase(folder + QStringLiteral("/CV.MDB"), mainTables, schema::Database::Main);
    s.SystemConnectionString =
        makeDatabase(folder + QStringLiteral("/VTSYS.MDB"),
                     {"Countries", "National Administrative Regions", "Local Administrative Regions", "Postal Codes"},
                     schema::Database::System);
    s.SystemDataFolder = folder + u'/';
    s.SystemDatabaseFound = true;
    s.DataFolder = folder + u'/';
    s.setDialect(true);
    s.CurrentUserName = QStringLiteral("DSMITH");
    s.CurrentWorkstationName = QStringLiteral("FRONT-DESK");
}

// The system database's United States with Ohio and three of its counties.
inline void insertOhio(db::Connection& system)
{
    insert(system, "Countries",
           {{"Name", db::Value("United States")},
            {"Independent Sovereignty", db::Value(true)},
            {"Postal Code Verify Length", db::Value(5)}});
    insert(system, "National Administrative Regions",
           {{"Country ID", db::Value(1)}, {"Abbreviation", db::Value("OH")}, {"Name", db::Value("Ohio")}});
    for (const char* county : {"Greene", "Miami", "Montgomery"})
        insert(system, "Local Administrative Regions",
               {{"Country ID", db::Value(1)}, {"Region ID", db::Value(1)}, {"Name", db::Value(county)}});
}

// "--every-tab" after the folder: the detail window at 1280x800 with long
// names, once on each of its tabs (to compare two builds picture by picture).
inline bool everyTab(int argc, char** argv) { return argc > 2 && std::strcmp(argv[2], "--every-tab") == 0; }

// Client 1's names and first address line at their longest, for those pictures.
inline void giveClientLongNames(const QString& connectionString)
{
    db::Connection c;
    c.Open(connectionString);
    c.Execute(QStringLiteral("UPDATE Clients SET [First Name] = ?, [Last Name] = ?, [Address Line 1] = ? WHERE ID = 1"),
              {db::Value("Maximiliana-Josephine Alexandrina"), db::Value("Worthington-Vanderbilt-Castellanos de la Fuente"),
               db::Value("12345 North Southwestern Boulevard Extension, Building 7, Suite 1200")});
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

// Each page of `tabs` in `w`, shown as a click shows it, saved as
// <out>/<stem>-tab-<n>.png; `activate` as the window's activation after the
// choice.
template <class Activate>
void saveEveryTab(QWidget& w, QTabWidget& tabs, const QString& out, const QString& stem, Activate activate)
{
    for (int i = 0; i < tabs.count(); ++i) {
        if (!tabs.isTabVisible(i))
            continue;
        tabs.setCurrentIndex(i);
        activate();
        QApplication::processEvents();
        save(w, QStringLiteral("%1/%2-tab-%3.png").arg(out, stem).arg(i));
    }
}

} // namespace shots
