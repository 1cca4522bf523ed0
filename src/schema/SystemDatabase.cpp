/*
 * Builds the system database from a folder of CSV files and puts it in place in one step.
 * CreateSystemDatabase() works on a temporary file beside the target: it creates the tables, loads
 * each from its CSV file, adds the indexes, commits, closes and only then renames. Each field is
 * converted by the type of its column, and a bad one stops the build with the file and line.
 * Whatever fails, the temporary file is removed and the caller sees an InstallationError for
 * database errors too.
 */
#include "schema/SystemDatabase.h"

#include "platform/base/CsvReader.h"
#include "platform/db/Connection.h"
#include "platform/db/Create.h"
#include "schema/CreateTables.h"
#include "schema/InstallationError.h"
#include "schema/InstallationPlace.h"
#include "schema/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace schema {

namespace {

// Being noreturn matters to fieldValue(): its Yes/No case ends with this call and would otherwise
// run on into the case for Single.
[[noreturn]] void refuse(const QString& file, int line, const QString& what)
{
    throw InstallationError(QStringLiteral("%1, line %2: %3").arg(file).arg(line).arg(what));
}

// The value of one CSV field for a column of the given type.
db::Value fieldValue(const QString& text, db::ColumnType type, const QString& file, int line)
{
    bool ok = true;
    switch (type) {
    case db::ColumnType::AutoNumber:
    case db::ColumnType::Long:
    case db::ColumnType::Integer:
    case db::ColumnType::Byte: {
        // An empty number becomes an empty db::Value, not 0. Yes/No has no such way out: an empty
        // field there is refused.
        if (text.isEmpty())
            return db::Value();
        const qlonglong v = text.toLongLong(&ok);
        if (!ok)
            refuse(file, line, QStringLiteral("\"%1\" is not a whole number.").arg(text));
        return db::Value(v);
    }
    case db::ColumnType::YesNo:
        if (text == QLatin1String("1"))
            return db::Value(true);
        if (text == QLatin1String("0"))
            return db::Value(false);
        refuse(file, line, QStringLiteral("\"%1\" is not 0 or 1.").arg(text));
    case db::ColumnType::Single:
    case db::ColumnType::Double: {
        if (text.isEmpty())
            return db::Value();
        const double v = text.toDouble(&ok);
        if (!ok)
            refuse(file, line, QStringLiteral("\"%1\" is not a number.").arg(text));
        return db::Value(v);
    }
    default:
        return db::Value(text);
    }
}

void loadTable(db::Connection& c, const db::TableDef& table, const QString& folder)
{
    const QString path = QDir(folder).filePath(geographyFileName(table.name));
    const platform::CsvTable csv = platform::readCsvFile(path);
    if (!csv.ok())
        throw InstallationError(csv.error);
    // These three lists run in parallel: entry k of each describes the same column, with fields[k]
    // its position in the CSV row.
    QStringList columns;
    QList<int> fields;
    QList<db::ColumnType> types;
    // The second test asks for the exact spelling, so a header that differs from the column name
    // only in case is left out like an unknown one.
    for (int k = 0; k < csv.header.size(); ++k)
        if (const db::ColumnDef* col = table.column(csv.header[k]); col && col->name == csv.header[k]) {
            columns << col->name;
            fields << k;
            types << col->type;
        }
    if (columns.isEmpty())
        refuse(path, 1, QStringLiteral("no column of [%1] is named in the header.").arg(table.name));

    std::vector<db::Params> rows;
    rows.reserve(size_t(csv.rows.size()));
    for (qsizetype r = 0; r < csv.rows.size(); ++r) {
        db::Params p;
        p.reserve(size_t(fields.size()));
        for (int k = 0; k < fields.size(); ++k)
            p.push_back(fieldValue(csv.rows[r][fields[k]], types[k], path, int(r) + 2));
        rows.push_back(std::move(p));
    }
    QStringList marks;
    for (qsizetype k = 0; k < columns.size(); ++k)
        marks << QStringLiteral("?");
    // For two columns this gives INSERT INTO [Countries] ([ID], [Name]) VALUES (?, ?). The names
    // come from the table definition, and the field values travel only as parameters.
    c.ExecuteBatch(QStringLiteral("INSERT INTO [") + table.name + QStringLiteral("] ([") + columns.join(QStringLiteral("], ["))
                       + QStringLiteral("]) VALUES (") + marks.join(QStringLiteral(", ")) + u')',
                   rows);
}

void removeDatabaseFile(const QString& path)
{
    for (const char* suffix : {"", "-journal", "-lock"})
        QFile::remove(path + QLatin1String(suffix));
}

// Syncing the folder makes the rename itself last through a crash. It is a best effort: a folder
// that cannot be opened is passed over without an error.
void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

QString geographyFileName(const QString& table)
{
    QString name = table.toLower();
    name.replace(u' ', u'_').replace(u'/', u'_');
    return name + QStringLiteral(".csv");
}

void CreateSystemDatabase(const QString& path, const QString& geographyFolder)
{
    const QFileInfo target(path);
    QString temp;
    {
        // The temporary file must lie in the target's own folder, since a rename replaces the
        // target in one step only within a file system. Auto-removal is off because the name is
        // used after this object is gone.
        QTemporaryFile t(target.dir().filePath(target.fileName() + QStringLiteral(".new-XXXXXX")));
        t.setAutoRemove(false);
        if (!t.open())
            throw InstallationError(QStringLiteral("Cannot create a file in %1.").arg(target.absolutePath()));
        temp = t.fileName();
    }
    QFile::remove(temp);   // the layer creates the database file itself
    try {
        db::CreateDatabaseFile(temp);
        db::Connection c;
        c.Open(fileConnectionString(temp), true);   // exclusive: nothing keeps the file open afterwards
        c.SetBatchMode(true);
        c.BeginTransaction();
        createTables(c, Database::System);
        for (const db::TableDef& t : databaseAt(Database::System, Current))
            loadTable(c, t, geographyFolder);
        // Made after the loading, so that these indexes need not be kept up to date during the
        // inserts.
        createIndexes(c, Database::System);
        c.CommitTransaction();
        c.Close();
        keepToGroup(temp);
        if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) != 0)
            throw InstallationError(QStringLiteral("Cannot create %1.").arg(path));
        syncFolder(target.absolutePath());
        // The main file has moved to its final name by now; this clears any journal or lock file
        // left under the temporary one.
        removeDatabaseFile(temp);
    } catch (const db::DbError& e) {
        // The connection was local to the try block and is already destroyed here, so the files
        // are removed after it has let go of them.
        removeDatabaseFile(temp);
        throw InstallationError(e.description(), e.number());
    } catch (...) {
        removeDatabaseFile(temp);
        throw;
    }
}

} // namespace schema
