#include "updater/FormatConversion.h"

#include "core/Session.h"
#include "core/WindowClosing.h"
#include "platform/base/Paths.h"
#include "platform/db/Connection.h"
#include "platform/db/Create.h"
#include "platform/db/Error.h"
#include "platform/db/Maintenance.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"
#include "schema/Schema.h"
#include "startup/ConnectionStrings.h"
#include "updater/RunContext.h"
#include "updater/RunMark.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace updater {

namespace {

constexpr int kRowsPerRead = 5000;
constexpr const char* kMainBaseName = "CV";

QString fileConnection(const QString& path) { return startup::AccessConnectionString(path); }

// The source, opened for exclusive use; a file in use elsewhere asks until
// it is free or the person gives up (the run stops).
void openSource(RunContext& run, db::Connection& source, const QString& path)
{
    for (;;) {
        try {
            source.Open(fileConnection(path), true);
            source.SetBatchMode(true);
            return;
        } catch (const db::DbError& e) {
            if (e.isBusy()) {
                const int answer =
                    ui::MsgBox(QStringLiteral("File cannot be copied because it is in use.\nMake sure everyone "
                                              "has exited ")
                                   + ui::programTitle() + QStringLiteral(" then press OK or press Cancel to exit."),
                               ui::vbOKCancel | ui::vbCritical);
                if (answer == ui::vbOK)
                    continue;
                run.stop();
            }
            ui::MsgBox(QStringLiteral("Error #") + QString::number(e.number()) + QStringLiteral(" while trying to copy.\n")
                           + e.description() + QStringLiteral("Contact your System Administrator should this continue.\n")
                           + QStringLiteral("Terminating application."),
                       ui::vbCritical);
            run.stop();
        }
    }
}

QString bracket(const QString& name) { return u'[' + name + u']'; }

void copyRows(RunContext& run, db::Connection& source, db::Connection& target, const db::CatalogTable& table)
{
    const qint64 total = source.QueryValue(QStringLiteral("SELECT COUNT(*) FROM ") + bracket(table.name)).toLong();
    if (total == 0)
        return;
    QStringList names, marks;
    for (const auto& c : table.columns) {
        names << bracket(c.name);
        marks << QStringLiteral("?");
    }
    const QString insert = QStringLiteral("INSERT INTO ") + bracket(table.name) + QStringLiteral(" (")
                           + names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", "))
                           + u')';
    const db::CatalogColumn* id = table.column(u"ID");
    const bool paged = id && id->type == db::ColumnType::AutoNumber;

    qint64 counter = 0;
    int shown = -1;
    const auto write = [&](const db::ResultTable& rows) {
        std::vector<int> at;
        for (const auto& c : table.columns)
            at.push_back(rows.columnIndex(c.name));
        std::vector<db::Params> batch;
        batch.reserve(rows.rows.size());
        for (const auto& row : rows.rows) {
            ++counter;
            const int percent = int((double(counter) / double(total) + 0.005) * 100);
            if (percent != shown) {
                shown = percent;
                run.status(QStringLiteral("Copying [") + table.name + QStringLiteral("] ") + QString::number(percent) + u'%');
            }
            db::Params p;
            p.reserve(at.size());
            for (int i : at)
                p.push_back(i >= 0 ? row[i] : db::Value());
            batch.push_back(std::move(p));
        }
        target.ExecuteBatch(insert, batch);
        run.reach("conversion-rows");
        ui::DoEvents();
    };
    if (!paged) {
        write(source.Query(QStringLiteral("SELECT * FROM ") + bracket(table.name)));
        return;
    }
    const QString first = QStringLiteral("SELECT TOP %1 * FROM %2 ORDER BY [ID]").arg(kRowsPerRead).arg(bracket(table.name));
    const QString next =
        QStringLiteral("SELECT TOP %1 * FROM %2 WHERE [ID] > ? ORDER BY [ID]").arg(kRowsPerRead).arg(bracket(table.name));
    db::ResultTable rows = source.Query(first);
    while (!rows.rows.empty()) {
        write(rows);
        const int idAt = rows.columnIndex(u"ID");
        const db::Value last = rows.rows.back()[idAt];
        rows = source.Query(next, {last});
    }
}

// The default a column of the database has in the description: the rebuild
// keeps it (a new payment's amount starts at 0, as the windows expect).
std::optional<db::Value> describedDefault(schema::Database database, const QString& table, const QString& column)
{
    const schema::TableSpec* spec = schema::findTable(database, table);
    const schema::ColumnSpec* c = spec ? spec->column(column) : nullptr;
    return c ? c->def.defaultValue : std::nullopt;
}

// Builds the new file at `path` from the source, a file of `database`.
void build(RunContext& run, db::Connection& source, const QString& path, schema::Database database)
{
    db::CreateDatabaseFile(path);
    // exclusive: no pooled connection outlives the build and keeps the file open
    db::Connection target;
    target.Open(fileConnection(path), true);
    target.SetBatchMode(true);
    QStringList tables = source.catalog().tableNames();
    std::sort(tables.begin(), tables.end());
    for (const QString& name : tables) {
        if (name.startsWith(QLatin1String("MSys")))
            continue;
        const db::CatalogTable table = *source.catalog().table(name);
        run.status(QStringLiteral("Copying Table Definition [") + table.name + u']');
        db::TableDef def;
        def.name = table.name;
        for (const auto& c : table.columns) {
            db::ColumnDef d;
            d.name = c.name;
            d.type = c.type;
            d.width = c.width;
            d.nullable = c.nullable;
            d.defaultValue = describedDefault(database, table.name, c.name);
            def.columns << d;
        }
        target.CreateTable(def);
        // the indexes are shown in their order and built once the rows are in
        QList<db::IndexDef> indexes;
        for (const db::IndexDef& index : source.IndexDefinitions(table.name)) {
            run.status(QStringLiteral("Creating Index Definition [") + table.name + QStringLiteral("].[") + index.name + u']');
            const db::CatalogColumn* key = index.columns.size() == 1 ? table.column(index.columns.front()) : nullptr;
            if (index.primary && key && key->type == db::ColumnType::AutoNumber)
                continue; // made with the table
            db::IndexDef made = index;
            made.primary = false;
            indexes << made;
        }
        copyRows(run, source, target, table);
        for (const db::IndexDef& index : indexes)
            target.CreateIndex(table.name, index);
    }
    MarkRebuilt(target);
    target.Close();
    const QString found = db::CheckDatabaseFile(path);
    if (!found.isEmpty())
        throw db::DbError(db::err::Command, QStringLiteral("The new file '%1' is damaged: %2").arg(path, found));
}

// True when the main database holds a table or column that the description
// adds only after the version the file is stamped with: an upgrade step
// made it, so the file is no longer the original of that version.
bool changedBeyondItsVersion(db::Connection& file)
{
    schema::Version stored = StoredVersion(file);
    if (stored.major < 2)
        stored = schema::Base;
    for (const schema::TableSpec& spec : schema::tables(schema::Database::Main)) {
        const db::CatalogTable* found = file.catalog().table(spec.name);
        if (!found)
            continue;
        if (!spec.existsAt(stored))
            return true;
        for (const schema::ColumnSpec& column : spec.columns)
            if (stored < column.added && found->column(column.def.name))
                return true;
    }
    return false;
}

// The database a base name stands for.
schema::Database databaseOf(const QString& baseName)
{
    if (baseName.compare(QLatin1String("CV_Users"), Qt::CaseInsensitive) == 0)
        return schema::Database::Users;
    if (baseName.compare(QLatin1String("CV_Sands"), Qt::CaseInsensitive) == 0)
        return schema::Database::Query;
    return schema::Database::Main;
}

// A name in the folder for the new file, unused; nothing is created.
QString newFileName(const QString& current)
{
    QTemporaryFile probe(current + QStringLiteral(".convert-XXXXXX"));
    probe.setAutoRemove(true);
    if (!probe.open())
        throw db::DbError(db::err::Command, QStringLiteral("Unable to get a temporary file name."));
    return probe.fileName();
}

// The original to "Old_": a second name for it (a copy where the file
// system has no links), which replaces an earlier "Old_" file at once.
void keepOriginal(const QString& current, const QString& old)
{
    const QString partial = old + QStringLiteral(".partial");
    QFile::remove(partial);
    if (::link(QFile::encodeName(current).constData(), QFile::encodeName(partial).constData()) == 0) {
        if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(old).constData()) != 0) {
            QFile::remove(partial);
            throw db::DbError(db::err::Command, QStringLiteral("Cannot create '%1'.").arg(old));
        }
        return;
    }
    db::BackupDatabaseFile(fileConnection(current), old);
}

// The new file that was not finished, with its journal and lock file.
void removeBuild(const QString& made)
{
    if (made.isEmpty())
        return;
    for (const char* suffix : {"", "-journal", "-lock"})
        QFile::remove(made + QLatin1String(suffix));
}

} // namespace

void ConvertDatabaseFormat(RunContext& run, const QString& baseName, const QString& dataFolder)
{
    const QString folder = startup::FolderWithSlash(dataFolder);
    const QString current = startup::FileInFolder(folder, baseName + QStringLiteral(".mdb"));
    if (!QFileInfo(current).isFile())
        return;
    const QString old = startup::FileInFolder(folder, QStringLiteral("Old_") + baseName + QStringLiteral(".mdb"));

    db::Connection source;
    openSource(run, source, current);
    // a file an earlier run rebuilt (or began to upgrade) is converted
    // already: its "Old_" file is the original and stays
    if (!ReadFileMark(source).original()) {
        source.Close();
        run.note(QStringLiteral("'") + current
                 + QStringLiteral("' was not rebuilt again: an earlier upgrade rebuilt it already, ") + QStringLiteral("and '")
                 + old + QStringLiteral("' holds the database as it was before."));
        return;
    }
    if (QFileInfo::exists(old)) {
        // an original is never replaced by a file an upgrade has changed
        if (baseName.compare(QLatin1String(kMainBaseName), Qt::CaseInsensitive) == 0 && changedBeyondItsVersion(source)) {
            source.Close();
            ui::MsgBox(QStringLiteral("'") + current + QStringLiteral("' is not the original database: an upgrade that did ")
                           + QStringLiteral("not finish has changed it already, and '") + old
                           + QStringLiteral("' holds the database as it was before that upgrade. '") + old
                           + QStringLiteral("' was not replaced and nothing was changed.\r\n\r\nTo upgrade, put '") + old
                           + QStringLiteral("' back in place of '") + current
                           + QStringLiteral("' (keep the changed file under another name), then start Corvane again."),
                       ui::vbCritical);
            run.stop();
        }
        if (ui::MsgBox(QStringLiteral("Are you sure you want to replace '") + old + QStringLiteral("'?"), ui::vbYesNo)
            != ui::vbYes) {
            source.Close();
            ui::MsgBox(QStringLiteral("Delete of ") + old + QStringLiteral(" failed."), ui::vbInformation);
            return;
        }
    }
    // under exclusive use no other rebuild of this file runs: what one that
    // was cut off left behind goes
    const QFileInfo fi(current);
    for (const QString& f : fi.dir().entryList({fi.fileName() + QStringLiteral(".convert-*")}, QDir::Files | QDir::Hidden))
        QFile::remove(fi.dir().filePath(f));

    QString made;
    try {
        ui::WaitCursor wait;
        made = newFileName(current);
        build(run, source, made, databaseOf(baseName));
        run.reach("conversion-built");
        core::ShowMessageStatus(ui::programTitle() + QStringLiteral(" Data Base Update"),
                                QStringLiteral("Creating 'Old_") + baseName + QStringLiteral(".MDB'. Please wait..."));
        keepOriginal(current, old);
        if (std::rename(QFile::encodeName(made).constData(), QFile::encodeName(current).constData()) != 0)
            throw db::DbError(db::err::Command, QStringLiteral("Cannot replace '%1'.").arg(current));
        QFile::remove(made + QStringLiteral("-lock")); // the new file's own lock file; the original's stays
        db::ForgetDatabaseCatalog(fileConnection(current));
        core::ShowMessageStatus(QString(), QString());
    } catch (const db::DbError& e) {
        core::ShowMessageStatus(QString(), QString());
        source.Close();
        removeBuild(made);
        run.fail(e);
    } catch (...) {
        source.Close();
        removeBuild(made);
        throw;
    }
    source.Close();
}

void ConvertDatabaseFiles(RunContext& run)
{
    const QString folder = core::session().DataFolder;
    for (const char* base : {"CV", "CV_Users", "CV_Sands"})
        ConvertDatabaseFormat(run, QLatin1String(base), folder);
}

} // namespace updater
