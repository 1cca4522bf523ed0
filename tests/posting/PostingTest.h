/*
 * Prepares a database for each posting test, fills it with rows and gives the tests ways to read
 * back what posting wrote. A test adds a client, then a case, then payments or schedules, each
 * insert returning the ID that the next one needs, and afterwards looks at stamps and balances
 * through field(). Triggers made with raw() let a chosen write fail or let a second change slip in
 * while posting is at work. StageRun supplies the open connection, year range and error sink that
 * one posting stage needs, so a stage can be tested without the whole run around it.
 */
#pragma once
// Posting tests on both engines: the test's database is the session's main
// database with the tables posting reads and writes; rows are made by code.
#include "support/ScriptedBoxes.h"
#include "support/SessionDbTest.h"

#include "posting/PostingContext.h"
#include "posting/PostingErrors.h"
#include "posting/PostingLog.h"
#include "platform/db/Backend.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"

#include <QDateTime>

namespace postingtest {

inline db::Currency money(double v) { return db::Currency::fromDouble(v); }
inline QDateTime day(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0)); }

class PostingTest : public testenv::SessionDbTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first: the tables are made and the data folder is named only after
        // it has run.
        SessionDbTest::SetUp();
        makeTables(schema::Database::Main, connectionString(),
                   {"Clients", "Cases", "Agencies", "Payments Received", "Restitution Received", "Restitution Orders",
                    "Work Schedules", "Case Notice Dates", "Daily Receipts", "Agency Hours Summary",
                    "Agency Hours Report Table", "Clients/Skills Cross Reference"});
        // The folder ends in a slash, as the log's path is built from this text.
        core::session().DataFolder = folder().path() + u'/';
    }

    // Runs a statement on a connection of its own; the ID it inserted.
    qint64 insert(const QString& sql, const db::Params& params) { return insertSql(sql, params); }
    // Runs an engine text as it stands (triggers).
    void raw(const QString& sql)
    {
        // The connection lives only for this call, so no open connection of the fixture is left
        // behind to get in the way of a run.
        db::Connection c;
        c.Open(connectionString());
        c.backend().run(sql, {}, 0);
    }

    // The default names matter: error texts are expected to name the client as 'Ann Lee'.
    qint64 addClient(const db::Value& first = "Ann", const db::Value& last = "Lee")
    {
        return insert(QStringLiteral("INSERT INTO Clients ([First Name], [Last Name]) VALUES (?, ?)"), {first, last});
    }
    qint64 addAgency(const QString& name = QStringLiteral("Parks"))
    {
        return insert(QStringLiteral("INSERT INTO Agencies (Name) VALUES (?)"), {db::Value(name)});
    }
    // A case of the client with its totals and balances.
    qint64 addCase(qint64 client, const db::Value& caseType = "A", const db::Value& totalFee = db::Value(money(100)),
                   const db::Value& feeBalance = db::Value(money(100)), const db::Value& totalRestitution = db::Value(money(100)),
                   const db::Value& restitutionBalance = db::Value(money(100)))
    {
        // The docket number and referral date are fixed. D-1 appears in the expected log, and
        // 2020-01-02 lies within the years 2015 to 2025, so the case date check has nothing to
        // report unless a test changes the row.
        return insert(QStringLiteral("INSERT INTO Cases ([People ID], [Case Type], [Total Fee], [Fee Balance Due], "
                                     "[Total Restitution], [Restitution Balance Due], [Docket Number], [Date Referred]) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                      {db::Value(client), caseType, totalFee, feeBalance, totalRestitution, restitutionBalance,
                       db::Value("D-1"), db::Value(day(2020, 1, 2))});
    }
    // When Posted is not filled in, so the payment is pending. The default date is inside the
    // usual year range; a test that wants a rejected payment passes another one.
    qint64 addPayment(qint64 caseId, const db::Value& amount, const db::Value& date = db::Value(day(2020, 3, 14)),
                      const db::Value& createdBy = "ANN")
    {
        return insert(QStringLiteral("INSERT INTO [Payments Received] ([Case ID], [Payment Amount], [Payment Date], [Created By]) "
                                     "VALUES (?, ?, ?, ?)"),
                      {db::Value(caseId), amount, date, createdBy});
    }
    // The case is a db::Value and not a number, so that a test can pass db::Value() for a payment
    // with no case at all.
    qint64 addRestitution(const db::Value& caseId, const db::Value& amount, const db::Value& date = db::Value(day(2020, 3, 14)))
    {
        return insert(QStringLiteral("INSERT INTO [Restitution Received] ([Case ID], [Amount Received], [Date Received]) "
                                     "VALUES (?, ?, ?)"),
                      {caseId, amount, date});
    }
    qint64 addSchedule(qint64 caseId, qint64 client, const db::Value& agency, const db::Value& starting,
                       const db::Value& ending, const db::Value& hours, const db::Value& minutes, bool completed = true)
    {
        return insert(QStringLiteral("INSERT INTO [Work Schedules] ([Case ID], [Client ID], [Agency ID], [Date Starting], "
                                     "[Date Ending], [Total Hours], Total_Minutes, Completed) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                      {db::Value(caseId), db::Value(client), agency, starting, ending, hours, minutes, db::Value(completed)});
    }

    // The column gets its brackets here but the table is used as given, so a table name with a
    // space must bring its own: "[Restitution Received]" with "Client ID" gives SELECT [Client ID]
    // FROM [Restitution Received] WHERE ID = ?.
    db::Value field(const QString& table, const char* column, qint64 id)
    {
        return value(QStringLiteral("SELECT [") + QString::fromLatin1(column) + QStringLiteral("] FROM ") + table
                                    + QStringLiteral(" WHERE ID = ?"),
                                {db::Value(id)});
    }
    bool posted(const QString& table, qint64 id) { return !field(table, "When Posted", id).isNull(); }
    db::Currency feeBalance(qint64 caseId) { return field(QStringLiteral("Cases"), "Fee Balance Due", caseId).toCurrency(); }

    // A trigger that makes writes of `table` fail where `condition` holds
    // for the new row (NEW.<column> ...), or, with isDelete, for the old one.
    void refuseWrites(const QString& name, const char* table, const char* event, const QString& condition)
    {
        // raw() does not translate brackets, so the table name has to be quoted for the engine
        // here.
        const QString t = db::quoteIdentifier(QString::fromLatin1(table), engine());
        // RAISE(ABORT) undoes the statement that fired the trigger and reports an error to the
        // caller; what the transaction wrote before it stays until the caller rolls back.
        if (isSqlite()) {
            raw(QStringLiteral("CREATE TRIGGER ") + name + u' ' + QLatin1String(event) + QStringLiteral(" ON ") + t
                                    + QStringLiteral(" WHEN ") + condition + QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'refused'); END"));
            return;
        }
        // A row trigger that runs before a delete has no NEW row on PostgreSQL. Returning NEW
        // there would give null, which silently skips the delete, so rows that are not refused
        // must return OLD.
        const bool old = QString::fromLatin1(event).contains(QLatin1String("DELETE"));
        raw(QStringLiteral("CREATE FUNCTION ") + name + QStringLiteral("() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF ")
                                + condition + QStringLiteral(" THEN RAISE EXCEPTION 'refused'; END IF; RETURN ")
                                + (old ? QStringLiteral("OLD") : QStringLiteral("NEW")) + QStringLiteral("; END $$"));
        // FOR EACH ROW is needed because PostgreSQL triggers fire once per statement by default,
        // and then the condition would have no row to look at.
        raw(QStringLiteral("CREATE TRIGGER ") + name + u' ' + QLatin1String(event) + QStringLiteral(" ON ") + t
                                + QStringLiteral(" FOR EACH ROW EXECUTE FUNCTION ") + name + QStringLiteral("()"));
    }
    // A trigger that runs `statement` (quoted for the engine) after each row
    // of `table` is updated: a change another workstation makes meanwhile.
    void afterUpdates(const QString& name, const char* table, const QString& statement)
    {
        const QString t = db::quoteIdentifier(QString::fromLatin1(table), engine());
        if (isSqlite()) {
            // The statement comes without a closing semicolon, which is added here. It runs inside
            // the transaction of the update that fired it, so it is rolled back together with that
            // update.
            raw(QStringLiteral("CREATE TRIGGER ") + name + QStringLiteral(" AFTER UPDATE ON ") + t + QStringLiteral(" BEGIN ")
                + statement + QStringLiteral("; END"));
            return;
        }
        raw(QStringLiteral("CREATE FUNCTION ") + name + QStringLiteral("() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN ")
            + statement + QStringLiteral("; RETURN NEW; END $$"));
        raw(QStringLiteral("CREATE TRIGGER ") + name + QStringLiteral(" AFTER UPDATE ON ") + t
            + QStringLiteral(" FOR EACH ROW EXECUTE FUNCTION ") + name + QStringLiteral("()"));
    }
    void dropTrigger(const QString& name, const char* table)
    {
        const QString t = db::quoteIdentifier(QString::fromLatin1(table), engine());
        // PostgreSQL names triggers per table and therefore wants the table; SQLite takes the name
        // alone. On the server the trigger's function stays behind, so the same name cannot be
        // created again while it exists.
        raw(QStringLiteral("DROP TRIGGER ") + name + (isSqlite() ? QString() : QStringLiteral(" ON ") + t));
    }
    // A column of the new row, quoted for the engine ("NEW.\"ID\"").
    QString newColumn(const char* column) const
    {
        // NEW stays unquoted because it is the engine's own word for the row. The column needs
        // quotes, since PostgreSQL folds unquoted names to lower case and would not find "ID".
        return QStringLiteral("NEW.") + db::quoteIdentifier(QString::fromLatin1(column), engine());
    }
};

// A context on an open posting connection whose error entries are kept
// here (log to the screen, the boxes answered by the test).
class StageRun {
public:
    StageRun(const QString& connectionString, int startYear = 2015, int endYear = 2025)
        : errors_(posting::LogDestination::Screen, count_, nullptr)
    {
        // The connection is opened before the context is built on it, which is why the context is
        // held by pointer and made in the body.
        c_.Open(connectionString);
        c_.SetBatchMode(true);
        context_ = std::make_unique<posting::PostingContext>(
            posting::PostingContext{c_, QStringLiteral("ANN"), {startYear, endYear}, errors_, {}});
    }
    posting::PostingContext& context() { return *context_; }
    long errorCount() const { return count_; }

private:
    // errors_ counts into this variable, so it is declared first and is already zero when errors_
    // is constructed. context_ comes last and is therefore destroyed before the connection and the
    // error sink it was made from.
    long count_ = 0;
    db::Connection c_;
    posting::PostingErrors errors_;
    std::unique_ptr<posting::PostingContext> context_;
};

} // namespace postingtest
