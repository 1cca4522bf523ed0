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

#include <algorithm>
#include <span>

namespace updater {

namespace {

const QString kCreatedBy = QStringLiteral("CV Update");

// The description of each known code; a null code stands for Null.
struct Known {
    // nullptr matches only Null, and "" only an empty text that is not Null, so the two stay
    // separate codes.
    const char* code;
    const char* description;
};

// The match is exact, with no trimming and no case folding: " " needs its own entry beside "", and
// a stored "a" would count as unknown.
const Known kClientTypes[] = {{nullptr, "Unknown (Null)"}, {"", "Unknown (Blank)"}, {" ", "Unknown (Space)"}, {"A", "Adult"},
                              {"C", "Community Service"},  {"J", "Juvenile"},       {"P", "Probation"}};
// "C" is known for clients but not here, so a case of type "C" gets a row with a Null description
// and is named in a box.
const Known kCaseTypes[] = {{nullptr, "Unknown"}, {"", "Unknown"},   {" ", "Unknown"},
                            {"A", "Adult"},       {"J", "Juvenile"}, {"P", "Probation"}};

// One row per distinct code of `codeSql` (in its order, Null first): the
// code, its description (Null for an unknown code) and the stamps, all
// bound. Answers the unknown codes.
QStringList fillFromCodes(db::Connection& c, const QString& codeSql, const QString& insertSql, std::span<const Known> known)
{
    QStringList unknown;
    // Taken once before the loop, so the rows of one fill share the same creation time.
    const db::Value now(platform::clock().now());
    const db::ResultTable codes = c.Query(codeSql);
    for (const auto& row : codes.rows) {
        const auto k = std::find_if(known.begin(), known.end(), [&](const Known& k) {
            return k.code ? !row[0].isNull() && row[0].toString() == QLatin1String(k.code) : row[0].isNull();
        });
        // An unknown code is reported and still gets its row below, so the type table covers the
        // codes in use. Null never lands here, since both lists hold an entry for it.
        if (k == known.end())
            unknown << row[0].toString();
        // The four values are bound by position: code, description, time, creator. A statement
        // passed in must keep its placeholders in that order; the [Case Types] one writes FALSE as
        // a literal for its extra column.
        c.Execute(insertSql, {row[0], k != known.end() ? db::Value(QString::fromLatin1(k->description)) : db::Value(), now,
                              db::Value(kCreatedBy)});
    }
    return unknown;
}

// "Unknown Client Type of 'X'" and where to correct it, for each code.
void showUnknown(const QString& what, const QString& list, const QStringList& codes)
{
    for (const QString& code : codes)
        ui::MsgBox(QStringLiteral("Unknown ") + what + QStringLiteral(" Type of '") + code
                       + QStringLiteral("'\r\nSelect Types of...") + list
                       + QStringLiteral(" in Auxiliary Tables of Administration to correct."),
                   ui::vbOKOnly);
}

} // namespace

// The lookup result is used directly, so the name must be one the main database's description
// holds.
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
        // With clients of types Null, A, A and X the table gets three rows: Null as "Unknown
        // (Null)", A as "Adult" and X with no description. X is then named in a box.
        unknown = fillFromCodes(c, QStringLiteral("SELECT DISTINCT [Type] FROM [Clients] ORDER BY [Type]"),
                                QStringLiteral("INSERT INTO [Client Types] ([Code], [Description], [Date Created], "
                                               "[Created By]) VALUES (?, ?, ?, ?)"),
                                kClientTypes);
        run.reach("2.0-client-types-filled");
        // The caller tested only for the table, so the index gets its own test here.
        if (!IndexPresent(c, QStringLiteral("Clients"), QStringLiteral("By Type")))
            c.CreateIndex(QStringLiteral("Clients"), IndexAt2_0(QStringLiteral("Clients"), QStringLiteral("By Type")));
    });
    showUnknown(QStringLiteral("Client"), QStringLiteral("Clients"), unknown);
}

void AddCaseTypeIndex(RunContext& run)
{
    run.change(QStringLiteral("Adding [By Case Type] relation to [Cases]. Please wait..."), [](db::Connection& c) {
        c.CreateIndex(QStringLiteral("Cases"), IndexAt2_0(QStringLiteral("Cases"), QStringLiteral("By Case Type")));
    });
}

// Expects [Case Types] to exist and be empty: it neither creates the table nor looks for rows
// already there, so a second call would insert the same codes again.
void FillCaseTypes(RunContext& run)
{
    QStringList unknown;
    run.change([&](db::Connection& c) {
        unknown = fillFromCodes(c, QStringLiteral("SELECT DISTINCT [Case Type] FROM [Cases] ORDER BY [Case Type]"),
                                QStringLiteral("INSERT INTO [Case Types] ([Code], [Description], [Verify Docket Number], "
                                               "[Date Created], [Created By]) VALUES (?, ?, FALSE, ?, ?)"),
                                kCaseTypes);
    });
    showUnknown(QStringLiteral("Case"), QStringLiteral("Cases"), unknown);
}

} // namespace updater
