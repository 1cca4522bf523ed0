// Step 2.19: the clients' no-number and unknown-number flags, derived from
// the stored social security number.
#include "platform/db/Connection.h"
#include "updater/RunContext.h"
#include "updater/SchemaToolkit.h"
#include "updater/steps/StepPattern.h"
#include "updater/steps/Steps.h"

namespace updater {

bool UpgradeTo2_19(RunContext& run)
{
    const schema::Version k2_19{2, 19};
    const QString clients = QStringLiteral("Clients");
    // Yes/No is never Null here: the flags a column would have held Null in
    // are exactly those of the rows that the column's addition meets, so the
    // missing columns and the derivation for every client are one item
    QStringList adding;
    for (const char* flag : {"No_SSN", "Unknown_SSN"}) {
        const QString column = QString::fromLatin1(flag);
        if (ColumnToAdd(run, CheckFieldText(clients, column), clients, column))
            adding << column;
    }
    const QString initializing = QStringLiteral("Initializing [Clients].[Unknown_SSN] and [No_SSN] fields...");
    if (adding.isEmpty()) {
        run.status(initializing); // both there: every flag holds a value, nothing to write
        MakeWhatTheVersionAdds(run, k2_19);
        return run.complete();
    }
    SqlItem(run, [&](db::Connection& c, QString& statement) {
        for (const QString& column : adding) {
            run.message(AddFieldText(clients, column));
            c.AddColumn(clients, AddedColumn(k2_19, clients, column));
        }
        if (!FieldPresent(c, clients, QStringLiteral("No_SSN")) || !FieldPresent(c, clients, QStringLiteral("Unknown_SSN")))
            return; // the other was left out: the run is incomplete already
        run.status(initializing);
        statement = QStringLiteral("UPDATE Clients SET No_SSN = ?, Unknown_SSN = ?");
        c.Execute(QStringLiteral("UPDATE Clients SET No_SSN = ?, Unknown_SSN = CASE WHEN [Social Security Number] IS NULL OR "
                                 "LEN([Social Security Number]) = 0 THEN ? ELSE ? END"),
                  {db::Value(false), db::Value(true), db::Value(false)});
    });
    run.pause(1000);
    run.message(QString());
    MakeWhatTheVersionAdds(run, k2_19);
    return run.complete();
}

} // namespace updater
