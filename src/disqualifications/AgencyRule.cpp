#include "disqualifications/AgencyRule.h"

#include "disqualifications/AddEntry.h"
#include "core/Session.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"

namespace disqualifications {

namespace {

const char* const kOffenceWords[4] = {"drug", "sex", "theft", "violent"};
const char* const kNotesWords[4] = {"Drug", "Sex", "Theft", "Violence"};

struct Scan {
    bool history;
    int flag;
};

// The clients (never Null) whose rows the scan finds: "FROM ... WHERE ...".
QString scanSource(const Scan& scan)
{
    const QString flag = QStringLiteral("[Court Charges].") + QString::fromLatin1(kChargeFlagColumns[scan.flag])
        + QStringLiteral(" = ") + core::session().SQLTrue;
    if (scan.history)
        return QStringLiteral(" FROM [Client Criminal History] INNER JOIN [Court Charges] ON [Client Criminal History].[Court "
                              "Charge ID] = [Court Charges].[ID] WHERE [Client Criminal History].[Client ID] IS NOT NULL AND ")
            + flag;
    return QStringLiteral(" FROM Cases INNER JOIN [Court Charges] ON Cases.[Court Charge] = [Court Charges].[ID] WHERE "
                          "Cases.[People ID] IS NOT NULL AND ")
        + flag;
}

QString scanClient(const Scan& scan)
{
    return scan.history ? QStringLiteral("[Client Criminal History].[Client ID]") : QStringLiteral("Cases.[People ID]");
}

QString scanStep(const Scan& scan, const RuleTexts& texts)
{
    return QStringLiteral("Updating %1 based on %2 %3 offenses...")
        .arg(texts.scanSubject, scan.history ? QStringLiteral("Criminal History") : QStringLiteral("Case"),
             QString::fromLatin1(kOffenceWords[scan.flag]));
}

QString scanNotes(const Scan& scan)
{
    return QStringLiteral("%1 Related - %2 (Automatic)")
        .arg(QString::fromLatin1(kNotesWords[scan.flag]),
             scan.history ? QStringLiteral("Criminal History") : QStringLiteral("Case On File"));
}

} // namespace

RuleResult RebuildAgencyDisqualifications(int agencyId, const OffenceFlags& flags, const OffenceFlags& oldFlags,
                                          bool force, const AgencyRebuildOptions& o, const Progress& p)
{
    if (flags == oldFlags && !force)
        return {};
    p.setCaption(o.texts.agencyCaption);
    db::Connection c;
    if (RuleResult opened = detail::openMainDatabase(c); !opened)
        return opened;
    const int createdBy = detail::createdByOrSession(o.createdBy);
    RuleResult r = detail::inTransaction(c, o.limits, [&](RuleResult& result) {
        detail::takeTurn(c);
        p.setStep(QStringLiteral("Removing disqualifications..."));
        result.removed = detail::removeAutomaticRows(c, "Agency_ID", agencyId, o.limits.agencyRemovalBatch, result.held,
                                                     [&](long long removed) {
                                                         p.setCount(QStringLiteral(" %1 entries").arg(removed));
                                                         p.letThrough();
                                                     });
        if (o.fault)
            o.fault(agencyId);
        // a scan at a time in the rule's order, so the first scan that
        // finds a pair names it; the pairs on file are left alone
        const QDateTime now = platform::clock().now();
        for (bool history : {false, true}) {
            for (int flag = 0; flag < 4; ++flag) {
                if (!flags.at(flag))
                    continue;
                const Scan scan{history, flag};
                const QString source = scanSource(scan);
                if (c.QueryValue(QStringLiteral("SELECT TOP 1 ") + scanClient(scan) + source).isNull())
                    continue;
                p.setStep(scanStep(scan, o.texts));
                p.letThrough();
                result.added += c.Execute(
                    QStringLiteral("INSERT INTO Blacklist (Client_ID, Agency_ID, Manually_Entered, Date_Created, Notes, "
                                   "Created_By) SELECT Found.Client_ID, ?, ?, ?, ?, ? FROM (SELECT DISTINCT ")
                        + scanClient(scan) + QStringLiteral(" AS Client_ID") + source
                        + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM Blacklist AS Held WHERE Held.Agency_ID = ? AND "
                                         "Held.Client_ID = ")
                        + scanClient(scan) + QStringLiteral(")) AS Found"),
                    {db::Value(agencyId), db::Value(false), db::Value(now), db::Value(scanNotes(scan)),
                     db::Value(QString::number(createdBy)), db::Value(agencyId)});
                p.setCount(QStringLiteral("Processed %1 entries").arg(result.added));
                p.letThrough();
            }
        }
    });
    c.Close();
    return r;
}

} // namespace disqualifications
