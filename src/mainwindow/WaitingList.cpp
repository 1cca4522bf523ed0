/*
 * Reads the reception waiting list, and copies a single row so that it can be put back after its
 * removal. waitingListQuery and readWaitingList must agree on the parameter: the placeholder and
 * the bound user name are present only with mineOnly. readEntryRow fetches a whole row, and
 * restoreEntryRow builds its SQL from the columns of that copy, so it needs no fixed column list.
 */
#include "mainwindow/WaitingList.h"

#include "mainwindow/ErrorMessage.h"

#include "platform/db/Connection.h"
#include "platform/db/NamedRow.h"

#include <QStringList>

namespace mainwindow {

core::RemoveSteps WaitingEntryRemovalSteps()
{
    core::RemoveSteps steps = core::RowRemovalSteps(QStringLiteral("Waiting_List"),
                                                    QStringLiteral("Are you sure you want to remove the waiting list entry?"),
                                                    QStringLiteral("Could not remove waiting list entry. Remove cancelled."));
    steps.showError = ShowUnexpectedError;
    return steps;
}

QString waitingListQuery(bool mineOnly)
{
    // Texts compare without regard to case on both engines, so the user's
    // name matches whatever case it was stored in. The order is the one of
    // the index Waiting_List_By_Time.
    QString sql = QStringLiteral(
        "SELECT ID, First_Name, Last_Name, Purpose, Extra_Info, Waiting_For, Client_ID, Check_In_Time "
        "FROM Waiting_List");
    // An entry for nobody may hold Null or an empty text, so both are tested.
    if (mineOnly)
        sql += QStringLiteral(" WHERE (Waiting_For = ? OR Waiting_For IS NULL OR Waiting_For = '')");
    // The ID settles the order of entries with the same check-in time, so repeated readings list
    // them alike.
    return sql + QStringLiteral(" ORDER BY Check_In_Time, ID");
}

std::vector<WaitingEntry> readWaitingList(db::Connection& connection, bool mineOnly, const QString& userName)
{
    db::Params params;
    if (mineOnly)
        params.emplace_back(userName);
    return db::MapRows(connection.Query(waitingListQuery(mineOnly), params), [](const db::NamedRow& row) {
        WaitingEntry e;
        e.id = row[u"ID"].toLong();
        e.firstName = row[u"First_Name"].toString();
        e.lastName = row[u"Last_Name"].toString();
        e.purpose = row[u"Purpose"].toString();
        e.extraInfo = row[u"Extra_Info"].toString();
        e.waitingFor = row[u"Waiting_For"].toString();
        // Null and 0 stay apart: Null gives an empty text, 0 gives "0".
        e.clientId = row[u"Client_ID"].isNull() ? QString() : QString::number(row[u"Client_ID"].toLong());
        if (!row[u"Check_In_Time"].isNull())
            e.checkIn = row[u"Check_In_Time"].toDateTime();
        return e;
    });
}

db::ResultTable readEntryRow(db::Connection& connection, qint64 id)
{
    return connection.Query(QStringLiteral("SELECT * FROM Waiting_List WHERE ID = ?"), {db::Value(id)});
}

qint64 restoreEntryRow(db::Connection& connection, const db::ResultTable& entry)
{
    if (entry.rows.empty())
        return 0;
    const int idColumn = entry.columnIndex(u"ID");
    // A copy without an ID column gives 0, which the test below treats like a taken ID.
    const qint64 id = idColumn < 0 ? 0 : entry.rows.front()[std::size_t(idColumn)].toLong();
    QStringList names, marks;
    db::Params values;
    for (int i = 0; i < entry.columns.size(); ++i) {
        // The ID is not among the copied values: it is either given to InsertWithId or newly
        // assigned by the insert.
        if (i == idColumn)
            continue;
        names << u'[' + entry.columns[i] + u']';
        marks << QStringLiteral("?");
        values.push_back(entry.rows.front()[std::size_t(i)]);
    }
    connection.BeginTransaction();
    try {
        qint64 restored = 0;
        const bool taken =
            id <= 0
            || !connection.QueryValue(QStringLiteral("SELECT ID FROM Waiting_List WHERE ID = ?"), {db::Value(id)}).isNull();
        if (!taken) {
            // The row is first created under its old ID and then filled by the update; the
            // transaction keeps a half-filled row from staying behind. The ID is bound last, for
            // the placeholder in WHERE.
            connection.InsertWithId(QStringLiteral("Waiting_List"), id);
            QStringList sets;
            for (const QString& n : std::as_const(names))
                sets << n + QStringLiteral(" = ?");
            db::Params params = values;
            params.emplace_back(id);
            connection.Execute(QStringLiteral("UPDATE Waiting_List SET ") + sets.join(QStringLiteral(", "))
                                   + QStringLiteral(" WHERE ID = ?"),
                               params);
            restored = id;
        } else {
            connection.Execute(QStringLiteral("INSERT INTO Waiting_List (") + names.join(QStringLiteral(", "))
                                   + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + u')',
                               values);
            restored = connection.LastInsertId();
        }
        connection.CommitTransaction();
        return restored;
    } catch (...) {
        // The transaction may already have ended when the error arrives, so it is rolled back only
        // if still open; the caller gets the error either way.
        if (connection.InTransaction())
            connection.RollbackTransaction();
        throw;
    }
}

} // namespace mainwindow
