// Step 2.7: automatic file numbering in the settings record, the
// waiting-list purposes, and the client photos moved out into files.
#include "core/Pictures.h"
#include "platform/db/Connection.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"
#include "updater/RunContext.h"
#include "updater/SchemaToolkit.h"
#include "updater/steps/StepPattern.h"
#include "updater/steps/StepTables.h"
#include "updater/steps/Steps.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

namespace updater {

namespace {

// A null ID is read as no row 1, the one row that the settings are kept in.
bool hasSettingsRow(db::Connection& c)
{
    return !c.QueryValue(QStringLiteral("SELECT ID FROM [Parameters] WHERE ID = 1")).isNull();
}

// Any number other than zero counts as true, so both 1 and -1 do. The column name is put into the
// SQL as it is, in brackets, which lets names with spaces such as Use File Number through.
bool settingTrue(db::Connection& c, const QString& column)
{
    return c.QueryValue(QStringLiteral("SELECT [") + column + QStringLiteral("] FROM [Parameters] WHERE ID = 1")).toInt() != 0;
}

void AddAutoAssignFileNumber(RunContext& run)
{
    const bool row = hasSettingsRow(run.db());
    bool autoAssign = false;
    // The question makes sense only when file numbers are in use; otherwise the answer stays No
    // without asking. It is put before the change, so no dialog waits inside it.
    if (row && settingTrue(run.db(), QStringLiteral("Use File Number")))
        autoAssign = ui::MsgBox(QStringLiteral("Do you wish to auto assign file numbers? "), ui::vbYesNo,
                                QStringLiteral("Corvane Database Update"))
                     == ui::vbYes;
    AddColumnItem(run, kParameters, AdoColumn(QStringLiteral("Auto_Assign_File_Number"), adBoolean), [&](db::Connection& c) {
        if (row)
            c.Execute(QStringLiteral("UPDATE [Parameters] SET Auto_Assign_File_Number = ? WHERE ID = 1"),
                      {db::Value(autoAssign)});
    });
}

// Reads Auto_Assign_File_Number, so it has to run after AddAutoAssignFileNumber has made that
// column and stored the answer.
void AddLastFileNumberAssigned(RunContext& run)
{
    AddColumnItem(run, kParameters, AdoColumn(QStringLiteral("Last_File_Number_Assigned"), adInteger), [](db::Connection& c) {
        if (!hasSettingsRow(c))
            return;
        // Zero stands unless both switches are on. With both on and 1240 as the highest file
        // number in Cases, 1240 is stored.
        qint64 last = 0;
        if (settingTrue(c, QStringLiteral("Use File Number")) && settingTrue(c, QStringLiteral("Auto_Assign_File_Number")))
            last = c.QueryValue(QStringLiteral("SELECT MAX([File Number]) FROM Cases")).toLong();
        c.Execute(QStringLiteral("UPDATE [Parameters] SET Last_File_Number_Assigned = ? WHERE ID = 1"), {db::Value(last)});
    });
}

// Purpose is 30 wide, like the Purpose column of the Waiting_List table from step 2.6, so a
// purpose listed here fits there.
db::TableDef waitingListPurposesTable()
{
    db::TableDef t = NewADOTable(QStringLiteral("Waiting_List_Purposes"), {{"Purpose", adVarWChar, 30},
                                                                           {"Created_By", adVarWChar, 20},
                                                                           {"Creation_Date", adDate},
                                                                           {"Updated_By", adVarWChar, 20},
                                                                           {"Last_Updated", adDate}});
    AddIndex(t, QStringLiteral("Waiting_List_Purpose_By_Purpose"), {QStringLiteral("Purpose"), QStringLiteral("ID")});
    return t;
}

void CreateWaitingListPurposesTable(RunContext& run)
{
    // this table's message goes on the status line
    run.status(QStringLiteral("Adding [Waiting_List_Purposes] table..."));
    ui::WaitCursor wait;
    run.change([](db::Connection& c) { c.CreateTable(waitingListPurposesTable()); });
    run.pause(1000);
    run.message(QString());
}

} // namespace

// Clients cleared per transaction.
constexpr int kPhotoBatch = 100;

// Moves each stored photo into a file of its own and then clears the column. Only rows that still
// hold a value are picked up, so a repeated run carries on with what is left. Returns the IDs
// whose photos stayed in the database.
QList<int> ExportClientPhotos(RunContext& run)
{
    QList<int> unreadable;
    run.status(QStringLiteral("Scanning for Client Photos..."));
    // Only the IDs are collected up front. The pictures are fetched one at a time in the loop, so
    // they are never all in memory together.
    std::vector<int> ids;
    {
        ui::WaitCursor wait;
        for (const auto& r :
             run.db().Query(QStringLiteral("SELECT ID FROM Clients WHERE Photograph IS NOT NULL ORDER BY ID")).rows)
            ids.push_back(r[0].toInt());
    }
    if (ids.empty())
        return unreadable;
    const QString total = QString::number(ids.size());
    // ID 0 serves only to get a path from which the folder can be taken; no file is written for
    // it.
    const QString folder = QFileInfo(core::ClientPhotoPath(0)).absolutePath();
    QDir().mkpath(folder);
    std::vector<db::Params> cleared;
    // Sends the collected IDs as one change and empties the list, so that no ID is sent twice. An
    // empty list makes no change at all.
    const auto clear = [&] {
        if (cleared.empty())
            return;
        run.change([&](db::Connection& c) {
            c.ExecuteBatch(QStringLiteral("UPDATE Clients SET Photograph = NULL WHERE ID = ?"), cleared);
        });
        cleared.clear();
    };
    int processed = 0;
    for (const int id : ids) {
        ++processed;
        run.message(QStringLiteral("Processed ") + QString::number(processed) + QStringLiteral(" out of ") + total
                    + QStringLiteral(" clients with photos."));
        const QByteArray bytes =
            run.db().QueryValue(QStringLiteral("SELECT Photograph FROM Clients WHERE ID = ?"), {db::Value(id)}).toBytes();
        // a value of up to six characters (two bytes to a character) holds no picture
        if ((bytes.size() + 1) / 2 > 6) {
            // Reached from 13 bytes up: (13 + 1) / 2 is 7, while 12 bytes give 6 and go straight
            // to clearing.
            const QImage image = QImage::fromData(bytes);
            const QString path = core::ClientPhotoPath(id);
            // cleared only once its file is written and reads back
            if (image.isNull() || !image.save(path, "BMP") || QImage(path).isNull()) {
                // Skipping the rest of the loop keeps this ID off the clearing list, so the
                // database copy survives.
                unreadable.append(id);
                continue;
            }
        }
        // Both exported photos and values too short to be a picture arrive here.
        cleared.push_back({db::Value(id)});
        // With 250 photos to clear, this sends two batches of 100, and the call after the loop
        // sends the last 50.
        if (int(cleared.size()) >= kPhotoBatch)
            clear();
    }
    clear();
    if (!unreadable.isEmpty()) {
        QStringList list;
        for (const int id : unreadable)
            list << QString::number(id);
        ui::MsgBox(QStringLiteral("The photos of these clients could not be read and were left in the database: ")
                       + list.join(QStringLiteral(", ")) + u'.',
                   ui::vbInformation);
    }
    return unreadable;
}

// The two numbering columns must be handled in this order, since the second is seeded from the
// first. The photo export has no check in front of it and looks for photos on every call; its
// returned list is not needed here, as the user has already been told.
bool UpgradeTo2_7(RunContext& run)
{
    if (ColumnToAdd(run, CheckFieldText(kParameters, QStringLiteral("Auto_Assign_File_Number")), kParameters,
                    QStringLiteral("Auto_Assign_File_Number")))
        AddAutoAssignFileNumber(run);
    if (ColumnToAdd(run, CheckFieldText(kParameters, QStringLiteral("Last_File_Number_Assigned")), kParameters,
                    QStringLiteral("Last_File_Number_Assigned")))
        AddLastFileNumberAssigned(run);
    if (TableToAdd(run, QStringLiteral("Checking for [Waiting_List_Purposes] table..."), QStringLiteral("Waiting_List_Purposes")))
        CreateWaitingListPurposesTable(run);
    ExportClientPhotos(run);
    return run.complete();
}

} // namespace updater
