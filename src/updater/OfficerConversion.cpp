/*
 * Replaces one free officer text in Cases by a link to a row of [Probation_Officers]. The text is
 * split into a name where its form is plain; otherwise, or when a part is too long for its column,
 * the person is asked. One change then finds or adds the officer, adds the alert to the cases, and
 * links them while clearing the text. The cases are found by that text throughout, so clearing it
 * has to come last.
 */
#include "updater/OfficerConversion.h"

#include "core/Geography.h"
#include "platform/base/Clock.h"
#include "platform/db/Catalog.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/NamedRow.h"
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
    // Compared in upper case and anywhere in the text, so "Funk" is marked too, through "UNK". The
    // blank before ONLY keeps a name such as "Conly" from matching.
    for (const char* word : {"SEE NOTE", "SPEEDING PAYBACK", " ONLY", "WORKCREW", "TRAFFIC", "UNK"})
        if (upper.contains(QLatin1String(word)))
            return true;
    return false;
}

} // namespace

// Only three unmarked forms are taken without a question: no blank (a last name), one blank
// without a comma ("Ann Lee": first Ann, last Lee), and one blank with a comma ("Lee, Ann"). A
// text of blanks alone falls under the first and gives an empty last name.
OfficerSplit SplitOfficerText(const QString& original)
{
    QString text = original;
    while (text.startsWith(u' '))
        text.remove(0, 1);
    while (text.endsWith(u' '))
        text.chop(1);
    // Makes "Ann  Lee" count as one blank, so that it still passes as a plain name.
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
        // Skips the comma and the blank after it: in "Lee, Ann" the comma is at 3 and the first
        // name starts at 5.
        split.answer.firstName = text.mid(comma + 2);
    } else {
        split.answer.firstName = text;
        split.ask = true;
    }
    return split;
}

namespace {

// The officer values that do not fit their columns of [Probation_Officers]
// as the table stands (its widths), as "<column> (<width>)"; none: empty.
QStringList tooLong(db::Connection& c, const OfficerAnswer& a)
{
    QStringList out;
    const db::CatalogTable* table = c.catalog().table(u"Probation_Officers");
    if (!table)
        return out;
    // The case alert is left out because it goes to Cases, not to this table.
    const std::pair<const char*, const QString*> values[] = {
        {"First_Name", &a.firstName}, {"Last_Name", &a.lastName}, {"Organization", &a.organization},
        {"Phone_Number", &a.phone},   {"Cell_Number", &a.cell},   {"Fax_Number", &a.fax},
    };
    for (const auto& [name, value] : values) {
        const db::CatalogColumn* column = table->column(QString::fromLatin1(name));
        // A value exactly as long as the column is wide still fits.
        if (column && column->type == db::ColumnType::Text && column->width > 0 && value->size() > column->width)
            out << QString::fromLatin1(name) + QStringLiteral(" (") + QString::number(column->width) + u')';
    }
    return out;
}

} // namespace

// False means that the person gave no answer, the answer was too long, or the change failed. True
// also covers the case where several officers matched and none was chosen.
bool ConvertProbationOfficerText(RunContext& run, const QString& text)
{
    OfficerSplit split = SplitOfficerText(text);
    OfficerAnswer a = split.answer;
    // a value is never cut to its column: a plain form too long for it is
    // asked about like any other
    if (split.ask || !tooLong(run.db(), a).isEmpty()) {
        // The guess is dropped, so the question starts from an empty answer.
        a = OfficerAnswer{};
        if (!run.askOfficer || !run.askOfficer(text, a))
            return false;
        const QStringList wide = tooLong(run.db(), a);
        if (!wide.isEmpty()) {
            ui::MsgBox(QStringLiteral("The probation officer '") + text
                           + QStringLiteral("' was not converted: the answer is longer than these columns hold: ")
                           + wide.join(QStringLiteral(", "))
                           + QStringLiteral(".\r\n\r\nIts cases keep the text; it is asked again at the next upgrade."),
                       ui::vbExclamation);
            return false;
        }
    }
    bool several = false;
    const bool done = run.tryChange(
        [&](db::Connection& c) {
            // Reset inside the work, so that a repeated pass does not inherit the finding of an
            // earlier one.
            several = false;
            // The text as it was passed in, not the trimmed one, since it is compared with what
            // Cases holds.
            const db::Params ofText{db::Value(text)};
            // Stays 0 when the answer names neither a person nor an organization, or when several
            // officers match; the cases are then linked to 0.
            qint64 officer = 0;
            if (!a.firstName.isEmpty() || !a.lastName.isEmpty() || !a.organization.isEmpty()) {
                const auto upper = [](const QString& s) { return db::Value(s.toUpper()); };
                // The organization takes part in the match, so the same name under another
                // organization is a different officer and gets its own row. Upper case on both
                // sides lets "ann lee" find "Ann Lee".
                const db::ResultTable found =
                    a.firstName.isEmpty() && a.lastName.isEmpty()
                        ? c.Query(QStringLiteral("SELECT ID FROM [Probation_Officers] WHERE LEN([First_Name]) = 0 AND "
                                                 "LEN([Last_Name]) = 0 AND UCASE([Organization]) = ?"),
                                  {upper(a.organization)})
                        : c.Query(QStringLiteral("SELECT ID FROM [Probation_Officers] WHERE UCASE([First_Name]) = ? AND "
                                                 "UCASE([Last_Name]) = ? AND UCASE([Organization]) = ?"),
                                  {upper(a.firstName), upper(a.lastName), upper(a.organization)});
                if (found.rows.size() == 1) {
                    // An existing officer is used as it stands; the phone, cell and fax numbers of
                    // the answer are not written to it.
                    officer = found.rows[0][0].toLong();
                } else if (found.rows.size() > 1) {
                    several = true;
                } else {
                    // A new officer is active only if some case with this text has completion code
                    // 0: codes 3 and 0 make it active, 3 alone inactive. This must be read before
                    // the text is cleared below.
                    const bool open = !c.QueryValue(QStringLiteral("SELECT TOP 1 ID FROM Cases WHERE [Probation Officer] = ? "
                                                                   "AND [Completion Code] = 0"),
                                                    ofText)
                                           .isNull();
                    // names as texts, empty included, so that the search finds them again
                    const auto textOrNull = [](const QString& s) { return s.isEmpty() ? db::Value() : db::Value(s); };
                    c.Execute(QStringLiteral("INSERT INTO [Probation_Officers] (First_Name, Last_Name, Organization, "
                                             "Phone_Number, Cell_Number, Fax_Number, Country_ID, Inactive, Date_Created, "
                                             "Created_By) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'System')"),
                              {db::Value(a.firstName), db::Value(a.lastName), db::Value(a.organization), textOrNull(a.phone),
                               textOrNull(a.cell), textOrNull(a.fax), db::Value(core::GetDefaultCountryID()), db::Value(!open),
                               db::Value(platform::clock().now())});
                    // Read directly after the insert, before another statement on this connection
                    // could change it.
                    officer = c.LastInsertId();
                }
            }
            if (!a.caseAlert.isEmpty()) {
                // the alert joins what a case may hold already
                const db::ResultTable alerted =
                    c.Query(QStringLiteral("SELECT ID, Alert_Message FROM Cases WHERE [Probation Officer] = ?"), ofText);
                const db::Column id(alerted, u"ID"), alert(alerted, u"Alert_Message");
                // Each case is written by its own ID because each may hold a different alert: "A"
                // joined by "B" becomes "A", a line break, "B".
                for (const auto& r : alerted.rows) {
                    const QString held = alert(r).isNull() ? QString() : alert(r).toString();
                    c.Execute(QStringLiteral("UPDATE Cases SET Alert_Message = ? WHERE ID = ?"),
                              {db::Value(held.isEmpty() ? a.caseAlert : held + QStringLiteral("\r\n") + a.caseAlert), id(r)});
                }
            }
            run.reach("officer-linking");
            // The link and the clearing share one statement, so no case loses its text without
            // receiving the officer's number. Afterwards the text finds no case any more.
            c.Execute(QStringLiteral("UPDATE Cases SET Probation_Officer_ID = ?, [Probation Officer] = NULL WHERE "
                                     "[Probation Officer] = ?"),
                      {db::Value(officer), db::Value(text)});
        },
        [](const db::DbError& e) {
            ui::MsgBox(QStringLiteral("Unknown error #") + QString::number(e.number()) + QStringLiteral(" during record edit.")
                           + e.description()
                           + QStringLiteral("\n\n** Update Failed **\nContact your System Administrator if this continues."),
                       ui::vbCritical);
        });
    // Shown once the change is over, so that the box does not hold it open, and only if it
    // succeeded.
    if (done && several)
        ui::MsgBox(QStringLiteral("More than one probation officer with the name ") + a.firstName + u' ' + a.lastName,
                   ui::vbCritical);
    return done;
}

} // namespace updater
