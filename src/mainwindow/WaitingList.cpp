#include "mainwindow/WaitingList.h"

#include "platform/db/Connection.h"

namespace mainwindow {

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

} // namespace mainwindow
