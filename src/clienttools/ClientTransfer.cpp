/*
 * Copies one client with its cases and their dependent rows from the local database into the
 * office file, either as a new client or over the one with the same ID. Both ways first read the
 * local rows into memory, then open the office file and compare columns, and only then start a
 * transaction. Inside it, RemoteWriter inserts the rows under new IDs and rewrites the keys that
 * tie them together. Questions and messages are kept outside the transaction body, and the body
 * may run more than once, so it works only from the rows in memory and rereads what it needs of
 * the office file.
 */
#include "clienttools/ClientTransfer.h"

#include "core/GeneralDate.h"
#include "core/HeldRows.h"
#include "core/RetryRules.h"
#include "core/Session.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/settings/Settings.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"
#include "startup/ConnectionStrings.h"

#include <map>
#include <optional>

namespace clienttools {

namespace {

const QString kNoneOnFile = QStringLiteral("None on file.");

QString bracketed(const QString& name) { return u'[' + name + u']'; }

// The value of a column of a row read whole ("" when the column is absent).
QString textOf(const db::ResultTable& t, size_t row, const char* column)
{
    const int at = t.columnIndex(QString::fromLatin1(column));
    return at < 0 ? QString() : t.rows[row][size_t(at)].toString();
}

// An absent column and a null value both give empty text, which ReadClientBlock relies on to put
// "None on file." in place of a missing birth date.
QString dateTextOf(const db::ResultTable& t, size_t row, const char* column)
{
    const int at = t.columnIndex(QString::fromLatin1(column));
    if (at < 0 || t.rows[row][size_t(at)].isNull())
        return QString();
    return core::GeneralDateText(t.rows[row][size_t(at)].toDateTime());
}

// The rows of a table that hang from one key.
db::ResultTable rowsOf(db::Connection& c, const char* table, const char* key, qint64 id)
{
    // Table and column names cannot be bound as parameters, so they are bracketed into the text
    // and only the key value is bound. The order by ID makes the copies go in in the same sequence
    // as the local rows.
    return c.Query(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY ID")
                       .arg(bracketed(QString::fromLatin1(table)), bracketed(QString::fromLatin1(key))),
                   {db::Value(id)});
}

// Everything of the client on the laptop, read before the office file is touched.
struct LocalCase {
    db::ResultTable notices, payments, orders, restitution, schedules, lineItems;
};
// perCase runs parallel to cases.rows: perCase[2] holds the dependent rows of cases.rows[2].
// copyChildren indexes both with one counter, so neither may be sorted or filtered alone.
struct LocalClient {
    db::ResultTable client, history, skills, blacklist, cases;
    std::vector<LocalCase> perCase;
};

LocalClient readLocal(db::Connection& c, int clientId)
{
    LocalClient l;
    l.client = c.Query(QStringLiteral("SELECT * FROM [Clients] WHERE [ID] = ?"), {db::Value(clientId)});
    // An empty client table is the sign for "no such client"; openBoth tests it and stops before
    // anything uses row 0.
    if (l.client.rows.empty())
        return l;
    l.history = rowsOf(c, "Client Criminal History", "Client ID", clientId);
    l.skills = rowsOf(c, "Clients/Skills Cross Reference", "Client ID", clientId);
    l.blacklist = rowsOf(c, "Blacklist", "Client_ID", clientId);
    l.cases = rowsOf(c, "Cases", "People ID", clientId);
    const int id = l.cases.columnIndex(u"ID");
    for (const auto& row : l.cases.rows) {
        const qint64 caseId = row[size_t(id)].toLong();
        LocalCase k;
        k.notices = rowsOf(c, "Case Notice Dates", "Case ID", caseId);
        k.payments = rowsOf(c, "Payments Received", "Case ID", caseId);
        k.orders = rowsOf(c, "Restitution Orders", "Case ID", caseId);
        k.restitution = rowsOf(c, "Restitution Received", "Case ID", caseId);
        k.schedules = rowsOf(c, "Work Schedules", "Case ID", caseId);
        k.lineItems = rowsOf(c, "Work Schedule Line Items", "Case ID", caseId);
        l.perCase.push_back(std::move(k));
    }
    return l;
}

// A message of the transfer, shown with the default pointer.
void tell(const QString& text, int style)
{
    // The callers run under a wait cursor, so the pointer in force is saved and put back once the
    // box is closed.
    const int saved = ui::mousePointer();
    ui::setMousePointer(ui::vbDefault);
    ui::MsgBox(text, style);
    ui::setMousePointer(saved);
}

const QString kNothingTransferred = QStringLiteral("Nothing was transferred.");

// Columns are paired by name: a local column the office table lacks stops
// the transfer before anything is written.
bool columnsMatch(db::Connection& remote, const QString& table, const db::ResultTable& local)
{
    // The check goes one way only: an office column the laptop lacks does not stop the transfer,
    // because the statements name just the local columns. ID is passed over since it is never
    // written.
    for (const QString& column : local.columns) {
        if (column.compare(u"ID", Qt::CaseInsensitive) == 0 || remote.FieldExists(table, column))
            continue;
        tell(QStringLiteral("The remote table [%1] has no column [%2].\r\n%3").arg(table, column, kNothingTransferred),
             ui::vbCritical);
        return false;
    }
    return true;
}

// Writes the rows of one transfer inside the office file's transaction.
class RemoteWriter {
public:
    explicit RemoteWriter(db::Connection& remote) : remote_(remote) { }

    // Inserts one local row under a new ID, the named columns set to the
    // given values; answers the new ID.
    qint64 insert(const QString& table, const db::ResultTable& t, size_t row, const std::map<QString, db::Value>& set)
    {
        QStringList names;
        QStringList marks;
        db::Params values;
        for (int i = 0; i < t.columns.size(); ++i) {
            const QString& column = t.columns[i];
            // The local ID is left out so that the office database numbers the row itself; the
            // local number may already belong to another row there.
            if (column.compare(u"ID", Qt::CaseInsensitive) == 0)
                continue;
            names << bracketed(column);
            marks << QStringLiteral("?");
            // The given value wins over the local one. An entry of `set` whose column the table
            // lacks is simply not used, so one set of keys can serve several tables; the names
            // must match in letter case, as the map compares them exactly.
            const auto over = set.find(column);
            values.push_back(over != set.end() ? over->second : t.rows[row][size_t(i)]);
        }
        remote_.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(bracketed(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                        values);
        // Has to be read directly after the insert on the same connection, before another insert
        // replaces it.
        return remote_.LastInsertId();
    }

    void insertAll(const char* table, const db::ResultTable& t, const std::map<QString, db::Value>& set)
    {
        for (size_t r = 0; r < t.rows.size(); ++r)
            insert(QString::fromLatin1(table), t, r, set);
    }

    // Overwrites the office client `id` with the local row (all but ID).
    void overwrite(const db::ResultTable& t, qint64 id, const std::map<QString, db::Value>& set)
    {
        QStringList assignments;
        db::Params values;
        for (int i = 0; i < t.columns.size(); ++i) {
            const QString& column = t.columns[i];
            if (column.compare(u"ID", Qt::CaseInsensitive) == 0)
                continue;
            assignments << bracketed(column) + QStringLiteral(" = ?");
            const auto over = set.find(column);
            values.push_back(over != set.end() ? over->second : t.rows[0][size_t(i)]);
        }
        // The ID goes in last because its placeholder in the WHERE clause follows those of the
        // assignments; parameters are matched by position.
        values.push_back(db::Value(id));
        remote_.Execute(QStringLiteral("UPDATE [Clients] SET %1 WHERE [ID] = ?").arg(assignments.join(QStringLiteral(", "))),
                        values);
    }

    // The criminal history, skills, disqualifications and cases of the
    // client, each case followed by its own rows, pointing to `clientId`.
    void copyChildren(const LocalClient& l, qint64 clientId)
    {
        const db::Value client(clientId);
        insertAll("Client Criminal History", l.history, {{QStringLiteral("Client ID"), client}});
        insertAll("Clients/Skills Cross Reference", l.skills, {{QStringLiteral("Client ID"), client}});
        insertAll("Blacklist", l.blacklist, {{QStringLiteral("Client_ID"), client}});
        // restitution payments are credited to the orders copied with them
        std::map<qint64, qint64> newOrder;
        for (size_t r = 0; r < l.cases.rows.size(); ++r) {
            const LocalCase& k = l.perCase[r];
            // The case goes in first because its new ID is needed for the rows below it. If local
            // case 12 becomes 340 at the office, its notices, payments, orders and schedules are
            // all written with Case ID 340.
            const db::Value caseId(insert(QStringLiteral("Cases"), l.cases, r, {{QStringLiteral("People ID"), client}}));
            const std::map<QString, db::Value> keys = {{QStringLiteral("Case ID"), caseId},
                                                       {QStringLiteral("Client ID"), client}};
            insertAll("Case Notice Dates", k.notices, {{QStringLiteral("Case ID"), caseId}});
            insertAll("Payments Received", k.payments, keys);
            const int orderId = k.orders.columnIndex(u"ID");
            // Orders have to be inserted before the restitution rows, which look up their new IDs
            // here. The map is keyed by the local order ID and is kept from case to case, so
            // orders of the cases already copied can still be found.
            for (size_t o = 0; o < k.orders.rows.size(); ++o)
                newOrder[k.orders.rows[o][size_t(orderId)].toLong()] =
                    insert(QStringLiteral("Restitution Orders"), k.orders, o, keys);
            const int paidTo = k.restitution.columnIndex(u"Order ID");
            for (size_t p = 0; p < k.restitution.rows.size(); ++p) {
                std::map<QString, db::Value> set = keys;
                if (paidTo >= 0) {
                    const db::Value& local = k.restitution.rows[p][size_t(paidTo)];
                    const auto found = local.isNull() ? newOrder.end() : newOrder.find(local.toLong());
                    // With local order 7 copied as 52, a payment for order 7 gets Order ID 52. A
                    // payment with no order, or with one not in the map, gets null; keeping the
                    // local number could credit some other client's order at the office.
                    set[QStringLiteral("Order ID")] = found == newOrder.end() ? db::Value() : db::Value(found->second);
                }
                insert(QStringLiteral("Restitution Received"), k.restitution, p, set);
            }
            insertAll("Work Schedules", k.schedules, keys);
            insertAll("Work Schedule Line Items", k.lineItems, keys);
        }
    }

private:
    db::Connection& remote_;
};

// The tables written, with the local rows whose columns must all be there.
bool structureMatches(db::Connection& remote, const LocalClient& l)
{
    std::vector<std::pair<const char*, const db::ResultTable*>> tables = {{"Clients", &l.client},
                                                                          {"Client Criminal History", &l.history},
                                                                          {"Clients/Skills Cross Reference", &l.skills},
                                                                          {"Blacklist", &l.blacklist},
                                                                          {"Cases", &l.cases}};
    // The first case can stand for all of them, since each case's rows come from the same SELECT *
    // and so have the same columns, even when no rows were found. Without cases these tables are
    // not written and need no check.
    if (!l.perCase.empty()) {
        const LocalCase& k = l.perCase.front();
        for (const auto& t :
             std::initializer_list<std::pair<const char*, const db::ResultTable*>>{{"Case Notice Dates", &k.notices},
                                                                                   {"Payments Received", &k.payments},
                                                                                   {"Restitution Orders", &k.orders},
                                                                                   {"Restitution Received", &k.restitution},
                                                                                   {"Work Schedules", &k.schedules},
                                                                                   {"Work Schedule Line Items", &k.lineItems}})
            tables.push_back(t);
    }
    for (const auto& [table, rows] : tables)
        if (!columnsMatch(remote, QString::fromLatin1(table), *rows))
            return false;
    return true;
}

// "<note>" or "<notes>\r\n<note>".
QString withNote(const LocalClient& l, const QString& note)
{
    const QString notes = textOf(l.client, 0, "Notes");
    return notes.isEmpty() ? note : notes + QStringLiteral("\r\n") + note;
}

// `lead` must end with the opening quote of the workstation name, which is closed here: "Added by
// transfer from workstation '" becomes "Added by transfer from workstation 'FRONT' on <date> by
// user '<name>'".
QString noteText(const char* lead)
{
    const core::Session& s = core::session();
    return QString::fromLatin1(lead) + s.CurrentWorkstationName + QStringLiteral("' on ")
           + core::GeneralDateText(platform::clock().now()) + QStringLiteral(" by user '") + s.CurrentUserName + u'\'';
}

// The office rows Replace deletes, tested for rows held elsewhere first.
struct DeletedSet {
    const char* table;
    const char* where;
};
// The order matters to ReplaceRemoteClient. Clients must stay first, as it is tested for a
// vanished client and left out of the deletion; Cases must stay second, because deletion runs from
// the end and the subqueries need the case rows until the other sets are gone. Each condition
// takes exactly one parameter, the client ID.
constexpr DeletedSet kReplaced[] = {
    {"Clients", "[ID] = ?"},
    {"Cases", "[People ID] = ?"},
    {"Case Notice Dates", "[Case ID] IN (SELECT [ID] FROM [Cases] WHERE [People ID] = ?)"},
    {"Payments Received", "[Case ID] IN (SELECT [ID] FROM [Cases] WHERE [People ID] = ?)"},
    {"Restitution Received", "[Case ID] IN (SELECT [ID] FROM [Cases] WHERE [People ID] = ?)"},
    {"Restitution Orders", "[Case ID] IN (SELECT [ID] FROM [Cases] WHERE [People ID] = ?)"},
    {"Work Schedule Line Items", "[Case ID] IN (SELECT [ID] FROM [Cases] WHERE [People ID] = ?)"},
    {"Work Schedules", "[Case ID] IN (SELECT [ID] FROM [Cases] WHERE [People ID] = ?)"},
    {"Blacklist", "[Client_ID] = ?"},
    {"Client Criminal History", "[Client ID] = ?"},
    {"Clients/Skills Cross Reference", "[Client ID] = ?"},
};

// Runs one attempt as one transaction of the office file; any failure rolls
// it back whole before anything is shown. A row held elsewhere waits and
// reminds; OK runs the whole attempt again.
TransferResult runTransaction(db::Connection& remote, const std::function<void()>& work)
{
    std::optional<db::DbError> failure;
    const core::RetryOutcome outcome = core::RetryDelete(
        [&] {
            // Begun outside the try block, so a failure to begin goes straight out with nothing to
            // roll back. Each attempt opens its own transaction, and `work` must therefore be able
            // to run again from the start.
            remote.BeginTransaction();
            try {
                work();
                remote.CommitTransaction();
            } catch (...) {
                // The transaction may already have ended when the error arrives, for instance in
                // the commit, and rolling back without one would hide the first error behind a
                // second. The rethrow hands the error on to RetryDelete, which decides what
                // follows.
                if (remote.InTransaction())
                    remote.RollbackTransaction();
                throw;
            }
        },
        true, failure);
    if (outcome == core::RetryOutcome::Done)
        return TransferResult::Transferred;
    // With an error at hand its number and text are shown; without one the person just learns that
    // nothing was transferred.
    if (failure)
        tell(QStringLiteral("Error #") + QString::number(failure->number()) + QStringLiteral("\r\n") + failure->description()
                 + QStringLiteral("\r\n\r\n") + kNothingTransferred,
             ui::vbCritical);
    else
        tell(kNothingTransferred, ui::vbInformation);
    return TransferResult::NotTransferred;
}

// Opens both databases and reads the local client; false (told) when either fails.
bool openBoth(int clientId, const QString& remoteFile, db::Connection& remote, LocalClient& local)
{
    try {
        // The local connection lives only in this block. All rows needed later are in `local` by
        // its end, so the transfer itself works with the office connection alone.
        db::Connection c;
        c.Open(core::session().MainConnectionString);
        local = readLocal(c, clientId);
    } catch (const db::DbError& e) {
        tell(QStringLiteral("Error #") + QString::number(e.number()) + QStringLiteral("\r\n") + e.description()
                 + QStringLiteral("\r\n\r\n") + kNothingTransferred,
             ui::vbCritical);
        return false;
    }
    if (local.client.rows.empty()) {
        tell(QStringLiteral("Unable to retrieve client to transfer."), ui::vbCritical);
        return false;
    }
    try {
        OpenRemoteDatabase(remote, remoteFile);
    } catch (const db::DbError& e) {
        tell(QStringLiteral("Unable to open the remote data base ") + remoteFile + QStringLiteral("\r\n") + e.description()
                 + QStringLiteral("\r\n\r\n") + kNothingTransferred,
             ui::vbCritical);
        return false;
    }
    return true;
}

// A missing value is empty text, matching an office value that is empty or missing.
bool remoteHasDuplicate(db::Connection& remote, const LocalClient& l)
{
    QString where;
    db::Params params;
    // The four columns are joined by AND, so all must agree. A filled column adds one placeholder
    // and one parameter, an empty one neither: with only City empty, three values are bound and
    // the last condition reads ([City] IS NULL OR [City] = '').
    for (const char* column : {"Last Name", "First Name", "Address Line 1", "City"}) {
        const QString value = textOf(l.client, 0, column);
        if (!where.isEmpty())
            where += QStringLiteral(" AND ");
        if (value.isEmpty()) {
            where += QStringLiteral("(%1 IS NULL OR %1 = '')").arg(bracketed(QString::fromLatin1(column)));
        } else {
            where += bracketed(QString::fromLatin1(column)) + QStringLiteral(" = ?");
            params.push_back(db::Value(value));
        }
    }
    return remote.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Clients] WHERE ") + where, params).toLong() > 0;
}

} // namespace

QString RemoteDatabaseFile()
{
    const QString folder =
        settings::GetSetting(QStringLiteral("CV"), QStringLiteral("Data"), QStringLiteral("Remote CV Data Path"));
    if (folder.isEmpty())
        return QString();
    return startup::FileInFolder(folder, QStringLiteral("CV.mdb"));
}

void OpenRemoteDatabase(db::Connection& connection, const QString& file)
{
    db::ConnectionInfo info;
    info.engine = db::Engine::Sqlite;
    info.file = file;
    info.user = core::session().JetUserID;
    info.password = core::session().JetPassword;
    connection.Open(info);
}

ClientBlock ReadClientBlock(db::Connection& connection, int clientId)
{
    ClientBlock b;
    const db::ResultTable t = connection.Query(QStringLiteral("SELECT * FROM [Clients] WHERE [ID] = ?"), {db::Value(clientId)});
    if (t.rows.empty())
        return b;
    b.found = true;
    size_t line = 0;
    b.address[line++] = textOf(t, 0, "First Name") + u' ' + textOf(t, 0, "Last Name");
    for (const char* column : {"Address Line 1", "Address Line 2"})
        if (!textOf(t, 0, column).isEmpty())
            b.address[line++] = textOf(t, 0, column);
    b.address[line] = textOf(t, 0, "City") + u' ' + textOf(t, 0, "State") + u' ' + textOf(t, 0, "Postal Code");
    b.ssn = textOf(t, 0, "Social Security Number");
    if (b.ssn.isEmpty())
        b.ssn = kNoneOnFile;
    b.birthDate = dateTextOf(t, 0, "Birthdate");
    if (b.birthDate.isEmpty())
        b.birthDate = kNoneOnFile;
    b.created = dateTextOf(t, 0, "Date Created");
    b.createdBy = textOf(t, 0, "Created By");
    b.updated = dateTextOf(t, 0, "Last Updated");
    b.updatedBy = textOf(t, 0, "Updated By");
    return b;
}

TransferResult AddClientToRemote(int clientId, const QString& remoteFile)
{
    ui::WaitCursor hourglass;
    db::Connection remote;
    LocalClient l;
    if (!openBoth(clientId, remoteFile, remote, l))
        return TransferResult::NotTransferred;
    try {
        // Comes before the duplicate question, so nobody is asked to confirm a transfer that the
        // columns rule out anyway.
        if (!structureMatches(remote, l))
            return TransferResult::NotTransferred;
        // asked before the transaction begins: none waits for a person
        if (remoteHasDuplicate(remote, l)) {
            const int saved = ui::mousePointer();
            ui::setMousePointer(ui::vbDefault);
            // Asked with MsgBox directly because tell gives back no answer; the pointer is saved
            // and restored in the same way.
            const int answer = ui::MsgBox(QStringLiteral("A Client is on file with this name and address already. "
                                                         "Are you sure you wish to continue?"),
                                          ui::vbQuestion | ui::vbYesNo);
            ui::setMousePointer(saved);
            if (answer != ui::vbYes)
                return TransferResult::Declined;
        }
    } catch (const db::DbError& e) {
        tell(QStringLiteral("Error #") + QString::number(e.number()) + QStringLiteral("\r\n") + e.description()
                 + QStringLiteral("\r\n\r\n") + kNothingTransferred,
             ui::vbCritical);
        return TransferResult::NotTransferred;
    }
    // Put together once, outside the transaction body, so a repeated attempt writes the same text
    // and time and does not add the note twice.
    const QString notes = withNote(l, noteText("Added by transfer from workstation '"));
    return runTransaction(remote, [&] {
        RemoteWriter w(remote);
        const qint64 newId = w.insert(QStringLiteral("Clients"), l.client, 0, {{QStringLiteral("Notes"), db::Value(notes)}});
        w.copyChildren(l, newId);
    });
}

TransferResult ReplaceRemoteClient(int clientId, const QString& remoteFile)
{
    ui::WaitCursor hourglass;
    db::Connection remote;
    LocalClient l;
    if (!openBoth(clientId, remoteFile, remote, l))
        return TransferResult::NotTransferred;
    // Shared by the look before the transaction and by the finding, inside it, that the client has
    // since been removed.
    const auto missing = [] {
        tell(QStringLiteral("Unable to retrieve remote Client for transfer. Transfer cancelled"), ui::vbCritical);
        return TransferResult::NotTransferred;
    };
    try {
        if (remote.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Clients] WHERE [ID] = ?"), {db::Value(clientId)}).toLong()
            == 0)
            return missing();
        if (!structureMatches(remote, l))
            return TransferResult::NotTransferred;
    } catch (const db::DbError& e) {
        tell(QStringLiteral("Error #") + QString::number(e.number()) + QStringLiteral("\r\n") + e.description()
                 + QStringLiteral("\r\n\r\n") + kNothingTransferred,
             ui::vbCritical);
        return TransferResult::NotTransferred;
    }
    const QString notes = withNote(l, noteText("Update transferred from workstation '"));
    bool gone = false;
    const TransferResult result = runTransaction(remote, [&] {
        const db::Params id = {db::Value(clientId)};
        // nothing a window elsewhere holds is overwritten or deleted
        for (const DeletedSet& d : kReplaced) {
            const core::HeldRows held =
                core::FindHeldRows(remote, {QString::fromLatin1(d.table), QString::fromLatin1(d.where), id, QString()});
            // The first set is recognised by its table pointer, and finding no ID there is taken
            // as the client being gone. Returning here lets runTransaction commit an empty
            // transaction and report Transferred without a message; `gone` then turns that into
            // the cancelled message below.
            if (d.table == kReplaced[0].table && held.ids.empty()) {
                gone = true; // removed at the office since the look before
                return;
            }
            // Every set is tested before the first delete. The throw rolls the attempt back and
            // lets RetryDelete offer another, which tests all the sets afresh.
            if (held.any())
                throw core::HeldRowsError(held);
        }
        // the cases last: the other sets are found through them
        for (auto d = std::rbegin(kReplaced); d != std::rend(kReplaced) - 1; ++d)
            remote.Execute(QStringLiteral("DELETE FROM %1 WHERE %2")
                               .arg(bracketed(QString::fromLatin1(d->table)), QString::fromLatin1(d->where)),
                           id);
        RemoteWriter w(remote);
        w.overwrite(l.client, clientId, {{QStringLiteral("Notes"), db::Value(notes)}});
        // Follows the deletion, which would otherwise take the new rows too. The children point to
        // the unchanged client ID, while their own IDs, those of the cases included, are new.
        w.copyChildren(l, clientId);
    });
    // Must be looked at before `result`, which says Transferred in this case although nothing was
    // written.
    if (gone)
        return missing();
    return result;
}

} // namespace clienttools
