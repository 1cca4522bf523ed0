#include "updater/OfficerConversion.h"

#include "core/Geography.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"
#include "updater/RunContext.h"

namespace updater {

namespace {

bool marked(const QString& text)
{
    for (const QChar ch : text)
        if (ch.isDigit() || QStringLiteral("/-*$?._&()").contains(ch))
            return true;
    const QString upper = text.toUpper();
    for (const char* word : {"SEE NOTE", "SPEEDING PAYBACK", " ONLY", "WORKCREW", "TRAFFIC", "UNK"})
        if (upper.contains(QLatin1String(word)))
            return true;
    return false;
}

} // namespace

OfficerSplit SplitOfficerText(const QString& original)
{
    QString text = original;
    while (text.startsWith(u' '))
        text.remove(0, 1);
    while (text.endsWith(u' '))
        text.chop(1);
    text.replace(QStringLiteral("  "), QStringLiteral(" "));
    OfficerSplit split;
    const bool marker = marked(text);
    const qsizetype blanks = text.count(u' ');
    const qsizetype comma = text.indexOf(u',');
    if (blanks == 0 && !marker) {
        split.answer.lastName = text;
    } else if (blanks == 1 && comma < 0 && !marker) {
        const qsizetype at = text.indexOf(u' ');
        split.answer.firstName = text.left(at);
        split.answer.lastName = text.mid(at + 1);
    } else if (blanks == 1 && comma >= 0 && !marker) {
        split.answer.lastName = text.left(comma);
        split.answer.firstName = text.mid(comma + 2);
    } else {
        split.answer.firstName = text;
        split.ask = true;
    }
    return split;
}

bool ConvertProbationOfficerText(RunContext& run, const QString& text)
{
    OfficerSplit split = SplitOfficerText(text);
    OfficerAnswer a = split.answer;
    if (split.ask) {
        a = OfficerAnswer{};
        if (!run.askOfficer || !run.askOfficer(text, a))
            return false;
    }
    bool several = false;
    run.change([&](db::Connection& c) {
        several = false;
        const db::Params ofText{db::Value(text)};
        qint64 officer = 0;
        if (!a.firstName.isEmpty() || !a.lastName.isEmpty() || !a.organization.isEmpty()) {
            const auto upper = [](const QString& s) { return db::Value(s.toUpper()); };
            const db::ResultTable found =
                a.firstName.isEmpty() && a.lastName.isEmpty()
                    ? c.Query(QStringLiteral("SELECT ID FROM [Probation_Officers] WHERE LEN([First_Name]) = 0 AND "
                                             "LEN([Last_Name]) = 0 AND UCASE([Organization]) = ?"),
                              {upper(a.organization)})
                    : c.Query(QStringLiteral("SELECT ID FROM [Probation_Officers] WHERE UCASE([First_Name]) = ? AND "
                                             "UCASE([Last_Name]) = ? AND UCASE([Organization]) = ?"),
                              {upper(a.firstName), upper(a.lastName), upper(a.organization)});
            if (found.rows.size() == 1) {
                officer = found.rows[0][0].toLong();
            } else if (found.rows.size() > 1) {
                several = true;
            } else {
                const bool open =
                    !c.QueryValue(
                          QStringLiteral("SELECT TOP 1 ID FROM Cases WHERE [Probation Officer] = ? AND [Completion Code] = 0"),
                          ofText)
                         .isNull();
                // names as texts, empty included, so that the search finds them again
                const auto textOrNull = [](const QString& s) { return s.isEmpty() ? db::Value() : db::Value(s); };
                c.Execute(QStringLiteral("INSERT INTO [Probation_Officers] (First_Name, Last_Name, Organization, Phone_Number, "
                                         "Cell_Number, Fax_Number, Country_ID, Inactive, Date_Created, Created_By) VALUES (?, ?, "
                                         "?, ?, ?, ?, ?, ?, ?, 'System')"),
                          {db::Value(a.firstName), db::Value(a.lastName), db::Value(a.organization), textOrNull(a.phone),
                           textOrNull(a.cell), textOrNull(a.fax), db::Value(core::GetDefaultCountryID()), db::Value(!open),
                           db::Value(platform::clock().now())});
                officer = c.LastInsertId();
            }
        }
        if (!a.caseAlert.isEmpty())
            c.Execute(QStringLiteral("UPDATE Cases SET Alert_Message = ? WHERE [Probation Officer] = ?"),
                      {db::Value(a.caseAlert), db::Value(text)});
        c.Execute(
            QStringLiteral("UPDATE Cases SET Probation_Officer_ID = ?, [Probation Officer] = NULL WHERE [Probation Officer] = ?"),
            {db::Value(officer), db::Value(text)});
    });
    if (several)
        ui::MsgBox(QStringLiteral("More than one probation officer with the name ") + a.firstName + u' ' + a.lastName,
                   ui::vbCritical);
    return true;
}

} // namespace updater
