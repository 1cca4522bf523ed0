/*
 * Rebuilds the automatic rows of the Blacklist table with plain SQL, on SQLite or PostgreSQL. Each
 * rebuild makes a list of statements, deleting rows with Manually_Entered 0 and then inserting the
 * pairs of client and agency whose flags meet, and RawTarget runs the list in one transaction.
 * Agency and client rebuilds use a target the caller keeps open. The full rebuild opens its own
 * for each step, because compaction replaces the database file in between.
 */
#include "RawRebuild.h"

#include "layer/RawEngines.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

namespace benchdisq {

namespace {

// Flagged charges of cases and criminal history, as (cid, d, s, t, v).
const char* kFlagged =
    "(SELECT c.\"People ID\" AS cid, ch.\"Drug_Related\" AS d, ch.\"Sex_Crime\" AS s, ch.\"Theft_Related\" AS t, "
    "ch.\"Violent_Crime\" AS v FROM \"Cases\" c JOIN \"Court Charges\" ch ON c.\"Court Charge\" = ch.\"ID\" %1 "
    "UNION ALL SELECT h.\"Client ID\", ch.\"Drug_Related\", ch.\"Sex_Crime\", ch.\"Theft_Related\", ch.\"Violent_Crime\" "
    "FROM \"Client Criminal History\" h JOIN \"Court Charges\" ch ON h.\"Court Charge ID\" = ch.\"ID\" %2) f";

// One shared flag is enough: a charge with d = 1 meets an agency with No_Drug_Offenders = 1
// whatever the other three say. The query around it must name the charges f and the agencies a.
const char* kMatch = "((f.d = 1 AND a.\"No_Drug_Offenders\" = 1) OR (f.s = 1 AND a.\"No_Sex_Offenders\" = 1) OR "
                     "(f.t = 1 AND a.\"No_Theft_Offenders\" = 1) OR (f.v = 1 AND a.\"No_Violent_Offenders\" = 1))";

// Every SELECT appended to this must give its six values in this column order.
const char* kInsert = "INSERT INTO \"Blacklist\" (\"Client_ID\", \"Agency_ID\", \"Manually_Entered\", \"Date_Created\", "
                      "\"Notes\", \"Created_By\") ";

// Rows that survived the delete, such as those entered by hand, keep their pair from being
// inserted a second time. Several matching charges of one client are collapsed by the DISTINCT in
// the inserts instead.
QByteArray notPaired() { return "NOT EXISTS (SELECT 1 FROM \"Blacklist\" b WHERE b.\"Client_ID\" = f.cid AND b.\"Agency_ID\" = a.\"ID\")"; }

// Each argument is a whole WHERE clause for its half of the union; an empty one leaves that half
// unfiltered.
QByteArray flagged(const QByteArray& caseWhere, const QByteArray& historyWhere)
{
    return QString::fromLatin1(kFlagged).arg(QString::fromLatin1(caseWhere), QString::fromLatin1(historyWhere)).toLatin1();
}

// The flags are a parameter so that a directory can be flushed as well as a file.
void syncPath(const QString& path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags);
    if (fd < 0 || ::fsync(fd) != 0) {
        if (fd >= 0)
            ::close(fd);
        throw std::runtime_error("fsync failed");
    }
    ::close(fd);
}

// The file copied by VACUUM INTO, the copy flushed and renamed over the file,
// as the program's compaction does.
void compactFile(const QString& file)
{
    // Kept beside the original, so the rename stays within one file system and swaps the file in a
    // single step.
    const QString temp = file + QStringLiteral(".raw-compact");
    // VACUUM INTO refuses a target that already has content, as a copy left by an interrupted run
    // would.
    QFile::remove(temp);
    {
        // The block closes this connection before the file is replaced.
        benchlayer::RawSqlite raw(file);
        const QByteArray sql = "VACUUM INTO '" + QFile::encodeName(temp) + "'";
        raw.exec(sql.constData());
    }
    // The copy must reach the disk before the rename; otherwise a crash could leave the new name
    // on incomplete data.
    syncPath(temp, O_RDONLY);
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(file).constData()) != 0)
        throw std::runtime_error("rename failed");
    // Flushing the directory makes the rename itself durable.
    syncPath(QFileInfo(file).absolutePath(), O_RDONLY | O_DIRECTORY);
}

} // namespace

// Just one of the two is set, and run() chooses the engine by whether sqlite is.
struct RawTarget::Handles {
    std::unique_ptr<benchlayer::RawSqlite> sqlite;
    std::unique_ptr<benchlayer::RawPostgres> pg;
};

// An empty file name selects the server and its conninfo; otherwise conninfo is ignored.
RawTarget::RawTarget(const QString& file, const QByteArray& conninfo) : h_(std::make_unique<Handles>())
{
    if (!file.isEmpty())
        h_->sqlite = std::make_unique<benchlayer::RawSqlite>(file);
    else
        h_->pg = std::make_unique<benchlayer::RawPostgres>(conninfo);
}

// Defaulted here, where Handles is complete, as destroying the unique_ptr requires.
RawTarget::~RawTarget() = default;

void RawTarget::run(const QList<QByteArray>& statements)
{
    if (h_->sqlite) {
        // IMMEDIATE takes SQLite's write lock at the start instead of at the first writing
        // statement.
        h_->sqlite->exec("BEGIN IMMEDIATE");
        for (const QByteArray& s : statements)
            h_->sqlite->exec(s.constData());
        h_->sqlite->exec("COMMIT");
        return;
    }
    h_->pg->exec("BEGIN");
    for (const QByteArray& s : statements)
        h_->pg->exec(s.constData());
    h_->pg->exec("COMMIT");
}

void rawFullRebuild(const QString& file, const QByteArray& conninfo, bool purge, double* compactMs)
{
    const QByteArray active = "(SELECT \"ID\" FROM \"Clients\" WHERE \"Deceased\" = 0 AND \"Archived\" = 0)";
    const auto compact = [&] {
        if (file.isEmpty())
            return;
        QElapsedTimer t;
        t.start();
        compactFile(file);
        // Adds up over all the compactions, so the caller has to start the value at zero; a null
        // pointer skips the sum.
        if (compactMs)
            *compactMs += double(t.nsecsElapsed()) / 1e6;
    };
    compact();
    if (purge) {
        // The temporary target closes its connection at the end of this statement, before the next
        // compaction renames over the file.
        RawTarget(file, conninfo).run({"DELETE FROM \"Blacklist\" WHERE \"Manually_Entered\" = 0"});
    }
    compact();
    QList<QByteArray> s;
    // After a purge there are no automatic rows left to delete. Without one, only those of active
    // clients go, and those of deceased or archived clients stay.
    if (!purge)
        s << "DELETE FROM \"Blacklist\" WHERE \"Manually_Entered\" = 0 AND \"Client_ID\" IN " + active;
    s << QByteArray(kInsert) + "SELECT DISTINCT f.cid, a.\"ID\", 0, CURRENT_TIMESTAMP, '', '7' FROM "
             + flagged("", "") + " JOIN \"Agencies\" a ON a.\"Inactive\" = 0 AND " + kMatch + " WHERE f.cid IN " + active
             + " AND " + notPaired();
    RawTarget(file, conninfo).run(s);
    compact();
}

void rawAgencyRebuild(RawTarget& target, int agencyId)
{
    const QByteArray id = QByteArray::number(agencyId);
    QList<QByteArray> s;
    s << "DELETE FROM \"Blacklist\" WHERE \"Agency_ID\" = " + id + " AND \"Manually_Entered\" = 0";
    // The agency is chosen by its id alone; its Inactive flag is not part of the join.
    s << QByteArray(kInsert) + "SELECT DISTINCT f.cid, a.\"ID\", 0, CURRENT_TIMESTAMP, 'Automatic', '7' FROM "
             + flagged("", "") + " JOIN \"Agencies\" a ON a.\"ID\" = " + id + " AND " + kMatch + " WHERE " + notPaired();
    target.run(s);
}

void rawClientRebuild(RawTarget& target, int clientId)
{
    const QByteArray id = QByteArray::number(clientId);
    QList<QByteArray> s;
    s << "DELETE FROM \"Blacklist\" WHERE \"Client_ID\" = " + id + " AND \"Manually_Entered\" = 0";
    // The client filter goes into both halves of the union, so only this client's cases and
    // history are joined to the agencies.
    s << QByteArray(kInsert) + "SELECT DISTINCT f.cid, a.\"ID\", 0, CURRENT_TIMESTAMP, '', '7' FROM "
             + flagged("WHERE c.\"People ID\" = " + id, "WHERE h.\"Client ID\" = " + id)
             + " JOIN \"Agencies\" a ON a.\"Inactive\" = 0 AND " + kMatch + " WHERE " + notPaired();
    target.run(s);
}

} // namespace benchdisq
