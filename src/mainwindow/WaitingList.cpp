#include "mainwindow/WaitingList.h"

#include "mainwindow/ErrorMessage.h"

#include "platform/db/Connection.h"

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
    if (mineOnly)
        sql += QStringLiteral(" WHERE (Waiting_For = ? OR Waiting_For IS NULL OR Waiting_For = '')");
    return sql + QStringLiteral(" ORDER BY Check_In_Time, ID");
}

std::vector<WaitingEntry> readWaitingList(db::Connection& connection, bool mineOnly, const QString& userName)
{
    db::Params params;
    if (mineOnly)
        params.emplace_back(userName);
    const db::ResultTable t = connection.Query(waitingListQuery(mineOnly), params);
    std::vector<WaitingEntry> entries;
    entries.reserve(t.rows.size());
    for (const auto& row : t.rows) {
        WaitingEntry e;
        e.id = row[0].toLong();
        e.firstName = row[1].toString();
        e.lastName = row[2].toString();
        e.purpose = row[3].toString();
        e.extraInfo = row[4].toString();
        e.waitingFor = row[5].toString();
        e.clientId = row[6].isNull() ? QString() : QString::number(row[6].toLong());
        if (!row[7].isNull())
            e.checkIn = row[7].toDateTime();
        entries.push_back(std::move(e));
    }
    return entries;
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
    const qint64 id = idColumn < 0 ? 0 : entry.rows.front()[std::size_t(idColumn)].toLong();
    QStringList names, marks;
    db::Params values;
    for (int i = 0; i < entry.columns.size(); ++i) {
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
        if (connection.InTransaction())
            connection.RollbackTransaction();
        throw;
    }
}

} // namespace mainwindow
