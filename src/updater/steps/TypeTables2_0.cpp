// The client and case type tables of step 2.0, described from the codes in
// use.
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"
#include "schema/Schema.h"
#include "updater/RunContext.h"
#include "updater/SchemaToolkit.h"
#include "updater/steps/UpgradeTo2_0Items.h"

#include <QStringList>

namespace updater {

namespace {

const QString kCreatedBy = QStringLiteral("CV Update");

QString clientTypeDescription(const db::Value& code, bool& known)
{
    known = true;
    if (code.isNull())
        return QStringLiteral("Unknown (Null)");
    const QString c = code.toString();
    if (c.isEmpty())
        return QStringLiteral("Unknown (Blank)");
    if (c == QLatin1String(" "))
        return QStringLiteral("Unknown (Space)");
    if (c == QLatin1String("A"))
        return QStringLiteral("Adult");
    if (c == QLatin1String("C"))
        return QStringLiteral("Community Service");
    if (c == QLatin1String("J"))
        return QStringLiteral("Juvenile");
    if (c == QLatin1String("P"))
        return QStringLiteral("Probation");
    known = false;
    return QString();
}

QString caseTypeDescription(const db::Value& code, bool& known)
{
    known = true;
    const QString c = code.isNull() ? QString() : code.toString();
    if (c.isEmpty() || c == QLatin1String(" "))
        return QStringLiteral("Unknown");
    if (c == QLatin1String("A"))
        return QStringLiteral("Adult");
    if (c == QLatin1String("J"))
        return QStringLiteral("Juvenile");
    if (c == QLatin1String("P"))
        return QStringLiteral("Probation");
    known = false;
    return QString();
}

using Describe = QString (*)(const db::Value&, bool&);

// One row per distinct code of `codeSql` (in its order, Null first): the
// code, its description (Null for an unknown code) and the stamps, all
// bound. Answers the unknown codes.
QStringList fillFromCodes(db::Connection& c, const QString& codeSql, const QString& insertSql, Describe describe)
{
    QStringList unknown;
    const db::Value now(platform::clock().now());
    const db::ResultTable codes = c.Query(codeSql);
    for (const auto& row : codes.rows) {
        bool known = true;
        const QString description = describe(row[0], known);
        if (!known)
            unknown << row[0].toString();
        c.Execute(insertSql, {row[0], known ? db::Value(description) : db::Value(), now, db::Value(kCreatedBy)});
    }
    return unknown;
}

} // namespace

db::TableDef TableAt2_0(const QString& table)
{
    return schema::tableAt(*schema::findTable(schema::Database::Main, table), {2, 0});
}

db::IndexDef IndexAt2_0(const QString& table, const QString& index)
{
    return schema::findTable(schema::Database::Main, table)->index(index)->def;
}

void CreateClientTypesTable(RunContext& run)
{
    ui::WaitCursor wait;
    QStringList unknown;
    run.change(QStringLiteral("Creating [Client Types] Table... Please wait..."), [&](db::Connection& c) {
        c.CreateTable(TableAt2_0(QStringLiteral("Client Types")));
        unknown = fillFromCodes(c, QStringLiteral("SELECT DISTINCT [Type] FROM [Clients] ORDER BY [Type]"),
                                QStringLiteral("INSERT INTO [Client Types] ([Code], [Description], [Date Created], "
                                               "[Created By]) VALUES (?, ?, ?, ?)"),
                                &clientTypeDescription);
        run.reach("2.0-client-types-filled");
        if (!IndexPresent(c, QStringLiteral("Clients"), QStringLiteral("By Type")))
            c.CreateIndex(QStringLiteral("Clients"), IndexAt2_0(QStringLiteral("Clients"), QStringLiteral("By Type")));
    });
    for (const QString& code : unknown)
        ui::MsgBox(QStringLiteral("Unknown Client Type of '") + code
                       + QStringLiteral("'\r\nSelect Types of...Clients in Auxiliary Tables of Administration to correct."),
                   ui::vbOKOnly);
}

void AddCaseTypeIndex(RunContext& run)
{
    run.change(QStringLiteral("Adding [By Case Type] relation to [Cases]. Please wait..."), [](db::Connection& c) {
        c.CreateIndex(QStringLiteral("Cases"), IndexAt2_0(QStringLiteral("Cases"), QStringLiteral("By Case Type")));
    });
}

void FillCaseTypes(RunContext& run)
{
    QStringList unknown;
    run.change([&](db::Connection& c) {
        unknown = fillFromCodes(c, QStringLiteral("SELECT DISTINCT [Case Type] FROM [Cases] ORDER BY [Case Type]"),
                                QStringLiteral("INSERT INTO [Case Types] ([Code], [Description], [Verify Docket Number], "
                                               "[Date Created], [Created By]) VALUES (?, ?, FALSE, ?, ?)"),
                                &caseTypeDescription);
    });
    for (const QString& code : unknown)
        ui::MsgBox(QStringLiteral("Unknown Case Type of '") + code
                       + QStringLiteral("'\r\nSelect Types of...Cases in Auxiliary Tables of Administration to correct."),
                   ui::vbOKOnly);
}

} // namespace updater
