/*
 * Appends a token unique to one worker and edit to the Notes of a [Client Types] row and logs how
 * the edit ended, so that the rows can later be checked against the logs. runStress draws a row
 * and an OK or Cancel from a seeded generator and passes them to layerEdit or windowEdit. Both
 * report to one Outcomes, whose problem flag decides the run's result. The last two functions stop
 * at a chosen point of a transaction: openEditAndWrite returns with it open, writeAndRollBack
 * announces its rollback first.
 */
#include "SoakWork.h"

#include "core/Connections.h"
#include "core/DataControls.h"
#include "core/DetailWindowSession.h"
#include "core/Session.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/base/AppContext.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/MsgBoxScript.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <iostream>
#include <memory>
#include <random>

namespace soak {

namespace {

ui::MsgBoxScript& boxes() { return platform::AppContext::instance().get<ui::MsgBoxScript>(); }

const QString kRecordSql = QStringLiteral("SELECT * FROM [Client Types] WHERE [ID] = ?");

// Worker 3's edit 17 gives "w3e17;". It holds no space, so it can stand last on an outcome line,
// and the semicolon keeps w3e1 distinct from w3e17 when Notes is split.
QString token(int worker, int edit) { return QStringLiteral("w%1e%2;").arg(worker).arg(edit); }

// The errors an edit may be refused with.
bool documented(std::int32_t n)
{
    return n == db::err::ClaimedElsewhere || n == db::err::RowChanged || n == db::err::Busy || n == db::err::Timeout;
}

class Outcomes {
public:
    explicit Outcomes(const QString& path) : file_(path) { file_.open(QIODevice::WriteOnly | QIODevice::Append); }
    void add(const QString& what, const QString& tok)
    {
        file_.write((what + u' ' + tok + u'\n').toUtf8());
        // Each line leaves the process at once, so a process killed later still leaves it in the
        // file.
        file_.flush();
        if (what.startsWith(QLatin1String("problem")))
            problems_ = true;
    }
    bool problems() const { return problems_; }

private:
    QFile file_;
    bool problems_ = false;
};

// One edit through the layer: claim, write, then commit or roll back (a
// rollback that meets a busy database is tried again).
void layerEdit(const QString& cs, int id, const QString& tok, bool cancel, Outcomes& out)
{
    db::Connection c;
    db::Recordset rs;
    try {
        c.Open(cs);
        rs.Open(kRecordSql, c, db::CursorType::Keyset, db::LockType::Optimistic, {db::Value(id)});
        c.BeginTrans();
        // The new Notes are built on the text this recordset read: a write over a stale read would
        // drop another worker's token, which the final tally shows as a lost edit.
        rs[u"Notes"] = QString(rs[u"Notes"].toString() + tok);
        rs.Update();
    } catch (const db::DbError& e) {
        out.add((documented(e.number()) ? QStringLiteral("refused ") : QStringLiteral("problem-refused ")) + QString::number(e.number()), tok);
        return; // Close drops the session; nothing was written
    }
    if (!cancel) {
        c.CommitTrans();
        out.add(QStringLiteral("ok"), tok);
        return;
    }
    // Tries follow each other without a pause: a busy database is met up to 201 times (attempt 0
    // to 200) before it counts as a problem, any other error the first time.
    for (int attempt = 0;; ++attempt) {
        try {
            c.RollbackTrans();
            out.add(QStringLiteral("cancel"), tok);
            return;
        } catch (const db::DbError& e) {
            if (!e.isBusy() || attempt == 200) {
                out.add(QStringLiteral("problem-rollback ") + QString::number(e.number()), tok);
                return;
            }
        }
    }
}

// One edit through a detail window's session: record lock, claim, write at
// OK or roll back at Cancel. Boxes are answered as Escape would.
void windowEdit(const StressRun& run, int id, const QString& tok, bool cancel, Outcomes& out)
{
    // The script's list still holds the boxes of earlier edits; reread() looks from this index on,
    // so an old box is not charged to this edit.
    const std::size_t boxesBefore = boxes().shown().size();
    ui::DataSource record(QStringLiteral("adoData1"));
    core::SetupDataControl(record, core::session().MainConnectionString, QStringLiteral("SELECT * FROM [Client Types] WHERE ID = -1"), 2, 1);
    core::DetailWindowSession edit(QStringLiteral("Client Types"), record);
    const auto access = edit.open(id, kRecordSql, QStringLiteral("Description"));
    const auto reread = [&] {
        for (std::size_t i = boxesBefore; i < boxes().shown().size(); ++i)
            if (boxes().shown()[i].prompt.contains(QLatin1String("Unable to re-read")))
                return true;
        return false;
    };
    if (access != core::DetailWindowSession::Access::Editable) {
        edit.cancel();
        out.add(reread() ? QStringLiteral("problem-reread") : QStringLiteral("refused locked"), tok);
        return;
    }
    // nobody else may hold the record while this window does
    QFile held(QDir(run.lockFolder).filePath(QString::number(id)));
    // NewOnly fails when the file exists, so creating it tests and marks the record in one step
    // across processes: row 7 is the file "7", and a second window let in on the same row fails
    // here.
    if (!held.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        out.add(QStringLiteral("problem-double-lock"), tok);
        edit.cancel();
        return;
    }
    held.close();
    bool written = false;
    try {
        db::Recordset* rs = edit.recordset();
        (*rs)[u"Notes"] = QString(rs->Fields(u"Notes").toString() + tok);
        written = true;
        // a Cancel to come: written inside the window's transaction first, as
        // a window's sub-records are, so that Cancel has to put it back
        if (cancel)
            rs->Update();
    } catch (const db::DbError& e) {
        if (!documented(e.number()))
            out.add(QStringLiteral("problem-write ") + QString::number(e.number()), tok);
    }
    // The mark goes before save or cancel ends the edit. Removed later, it could meet the next
    // window that rightly got the record and report a false double lock.
    held.remove();
    // A refused save falls through to the cancel loop and is logged as "refused save" once the
    // cancel succeeds.
    if (written && !cancel && edit.save()) {
        out.add(QStringLiteral("ok"), tok);
        return;
    }
    // Cancel, until it has put the row back (a person would click it again)
    int attempts = 0;
    while (!edit.cancel()) {
        if (++attempts == 100) {
            out.add(QStringLiteral("problem-cancel"), tok);
            return;
        }
    }
    out.add(cancel ? QStringLiteral("cancel") : QStringLiteral("refused save"), tok);
}

} // namespace

bool runStress(const StressRun& run, int* reached)
{
    Outcomes out(run.outcomes);
    std::mt19937 random(run.seed);
    std::uniform_int_distribution<int> rows(run.firstId, run.lastId);
    std::uniform_int_distribution<int> percent(0, 99);
    const QString cs = core::session().MainConnectionString;
    QElapsedTimer clock;
    clock.start();
    int e = 0;
    // The time is looked at between edits, so the last one may end past the limit; 1000LL keeps
    // the product from overflowing an int.
    for (; e < run.edits && (run.seconds <= 0 || clock.elapsed() < run.seconds * 1000LL); ++e) {
        const int id = rows(random);
        // Of the 100 equally likely values 0 to 99, 30 lie below 30, so about three edits in ten
        // are cancelled.
        const bool cancel = percent(random) < 30;
        const QString tok = token(run.worker, e);
        if (run.window)
            windowEdit(run, id, tok, cancel, out);
        else
            layerEdit(cs, id, tok, cancel, out);
    }
    if (reached)
        *reached = e;
    return !out.problems();
}

namespace {
// What a killed process had open: kept until the kill.
struct Open {
    std::unique_ptr<ui::DataSource> record;
    std::unique_ptr<core::DetailWindowSession> edit;
    db::Connection connection;
    db::Recordset rs;
};
Open& kept()
{
    static Open* o = new Open; // never destroyed: the process is killed holding it
    return *o;
}
} // namespace

void openEditAndWrite(bool window, int id, const QString& value)
{
    Open& o = kept();
    if (window) {
        o.record = std::make_unique<ui::DataSource>(QStringLiteral("adoData1"));
        core::SetupDataControl(*o.record, core::session().MainConnectionString,
                               QStringLiteral("SELECT * FROM [Client Types] WHERE ID = -1"), 2, 1);
        o.edit = std::make_unique<core::DetailWindowSession>(QStringLiteral("Client Types"), *o.record);
        // Throwing keeps the caller from taking a row that was never opened for editing for a held
        // one.
        if (o.edit->open(id, kRecordSql, QStringLiteral("Description")) != core::DetailWindowSession::Access::Editable)
            throw db::DbError(db::err::Busy, QStringLiteral("not editable"));
        db::Recordset* rs = o.edit->recordset();
        (*rs)[u"Notes"] = value;
        rs->Update(); // written inside the window's transaction
        return;
    }
    o.connection.Open(core::session().MainConnectionString);
    o.rs.Open(kRecordSql, o.connection, db::CursorType::Keyset, db::LockType::Optimistic, {db::Value(id)});
    o.connection.BeginTrans();
    o.rs[u"Notes"] = value;
    o.rs.Update();
}

void writeAndRollBack(int firstId, int lastId, const QString& value)
{
    db::Connection c;
    c.Open(core::session().MainConnectionString);
    c.BeginTrans();
    for (int id = firstId; id <= lastId; ++id)
        c.Execute(QStringLiteral("UPDATE [Client Types] SET Notes = ? WHERE ID = ?"), {db::Value(value), db::Value(id)});
    // endl flushes, so whoever reads the output learns that the rows are written but not committed
    // before the rollback begins.
    std::cout << "rolling" << std::endl;
    c.RollbackTrans();
}

} // namespace soak
