/*
 * Prints the details of one client and case as a block with fixed positions: a left part, a second
 * at 51 and, for the client's facts, a third at 77. PrintClientCaseBlock runs the client, employer
 * and case lines in that order and adds the case notes if there are any. Most absent values print
 * a fixed text instead, so the lines below keep their places. PrintChangeHistories is a separate
 * entry point for the address and phone logs of the client.
 */
#include "statistics/CaseDetailBlock.h"

#include "core/SettingsReaders.h"
#include "statistics/ResultRow.h"

#include <QStringList>

namespace statistics {

namespace {

// An extension counts unless it is empty or a number equal to 0.
bool hasExtension(const db::Value& extension)
{
    if (extension.isNull())
        return false;
    const QString t = extension.toString().trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    const double n = t.toDouble(&ok);
    return !(ok && n == 0);
}

} // namespace

// Joins the title and names that are filled: no title, "Ann" and "Lee" give "Ann Lee". An ID
// without a row gives a text with the number, such as "Probation Officer #17". A row whose three
// columns are all empty gives an empty name, not that fallback.
QString ProbationOfficerName(db::Connection& connection, qint64 officerId)
{
    const db::ResultTable t = connection.Query(
        QStringLiteral("SELECT Title, First_Name, Last_Name FROM Probation_Officers WHERE ID = ?"), {db::Value(officerId)});
    if (t.rows.empty())
        return QStringLiteral("Probation Officer #") + QString::number(officerId);
    QStringList parts;
    for (const db::Value& v : t.rows.front())
        if (!v.isNullOrEmpty())
            parts << v.toString();
    QString name = parts.join(u' ');
    // Removes blanks at the end only; padding inside, such as after a first name, stays.
    while (name.endsWith(u' '))
        name.chop(1);
    return name;
}

void CaseDetailBlock::PrintClientCaseBlock(db::Connection& connection, const db::ResultTable& client,
                                           const db::ResultTable& caseRow)
{
    const ResultRow cl{client};
    const ResultRow cs{caseRow};
    // Measured once in the font in force at the call and used for the page-room checks of all
    // three line groups. The font changes for the notes come after these, so the height still fits
    // when it is used.
    const double h = m_.textHeight(QStringLiteral("Testing"));
    printClientLines(cl, h);
    printEmployerLines(cl, h);
    printCaseLines(connection, cs, h);
    // the case notes, stored as rich text
    if (!cs.missing("Notes")) {
        m_.setBold(true);
        // The size is not set back afterwards, so whatever is printed next starts at 9 when there
        // were notes, and at the earlier size when there were none.
        m_.setFontSize(9);
        m_.print(QString());
        m_.print(QStringLiteral("Case Notes:"));
        m_.setBold(false);
        out_.RtfToPlainText(cs.text("Notes"));
    }
}

// Lines 1 to 5: the name and address on the left, the client's facts beside it.
void CaseDetailBlock::printClientLines(const ResultRow& cl, double h)
{
    // Slot 0 holds the name; slots 1 to 3 take the address lines.
    std::array<QString, 4> address;
    QString& name = address[0];
    for (const char* part : {"First Name", "Middle_Name", "Last Name"})
        if (!cl.isNull(part))
            name = name.isEmpty() ? cl.text(part) : name + u' ' + cl.text(part);
    // k moves on only when a line is present, so the address closes up without gaps: with no
    // second address line the city goes into slot 2 and slot 3 stays empty. At most three lines
    // are added, so the index does not pass 3.
    int k = 0;
    if (!cl.missing("Address Line 1"))
        address[size_t(++k)] = cl.text("Address Line 1");
    if (!cl.missing("Address Line 2"))
        address[size_t(++k)] = cl.text("Address Line 2");
    // The city decides about the whole line: when it is null, state and postal code are left out
    // too. With all three the line reads like "Dover DE 19901".
    if (!cl.isNull("City")) {
        QString city = cl.text("City");
        if (!cl.isNull("State"))
            city += u' ' + cl.text("State");
        if (!cl.isNull("Postal Code"))
            city += u' ' + cl.text("Postal Code");
        address[size_t(++k)] = city;
    }

    // Printed even when the slot is empty, since the facts beside it need their line whatever the
    // length of the address.
    m_.printPart(address[0]);
    out_.printAt(51, cl.isNull("Gender") ? QStringLiteral("Gender: Not Given") : QStringLiteral("Gender: ") + cl.text("Gender"));
    out_.printAt(77, cl.missing("Public_Limitations") ? QStringLiteral("Limitations: None Given")
                                                      : QStringLiteral("Limitations: ") + cl.text("Public_Limitations"));
    m_.endLine();
    out_.EnsurePageRoom(h);
    m_.printPart(address[1]);
    out_.printAt(51, cl.isNull("Birthdate") ? QStringLiteral("DOB: Not Given") : QStringLiteral("DOB: ") + cl.date("Birthdate"));
    // The other phone takes two lines at position 77: its description here and the number on the
    // next line. A number without a description gets the bare label, and with neither the position
    // stays empty.
    if (!cl.missing("Other Phone Description"))
        out_.printAt(77, QStringLiteral("Other Phone: ") + cl.text("Other Phone Description"));
    else if (!cl.missing("Other Phone"))
        out_.printAt(77, QStringLiteral("Other Phone: "));
    m_.endLine();
    out_.EnsurePageRoom(h);
    m_.printPart(address[2]);
    out_.printAt(51, QStringLiteral("SS# ")
                         + (cl.isNull("Social Security Number") ? QStringLiteral("Unknown") : cl.text("Social Security Number")));
    if (!cl.missing("Other Phone"))
        out_.printAt(77, cl.text("Other Phone"));
    m_.endLine();
    out_.EnsurePageRoom(h);
    m_.printPart(address[3]);
    out_.printAt(51, cl.missing("Home Phone Number") ? QStringLiteral("Home Phone unknown")
                                                     : QStringLiteral("Home Phone: ") + cl.text("Home Phone Number"));
    m_.endLine();
    out_.printAt(51, cl.isNull("Education Level") ? QStringLiteral("Education Level: Unknown")
                                                  : QStringLiteral("Education Level: ") + cl.text("Education Level"));
    m_.endLine();
    out_.EnsurePageRoom(h);
}

// Lines 6 to 8: the employer between empty lines.
void CaseDetailBlock::printEmployerLines(const ResultRow& cl, double h)
{
    m_.print(QString());
    out_.EnsurePageRoom(h);
    const QString employer = cl.missing("Employer") ? QStringLiteral("Not Given") : cl.text("Employer");
    QString employed = QStringLiteral("Employed by: ") + employer;
    // An extension is looked at only when there is a phone number. The full form is "Employed by:
    // City Bakery Phone #555-0100 Ext. 12"; without employer and phone it is "Employed by: Not
    // Given Phone number not on file."
    if (cl.missing("Employer Phone")) {
        employed += QStringLiteral(" Phone number not on file.");
    } else {
        employed += QStringLiteral(" Phone #") + cl.text("Employer Phone");
        if (hasExtension(cl["Employer Phone Extension"]))
            employed += QStringLiteral(" Ext. ") + cl.text("Employer Phone Extension");
    }
    m_.print(employed);
    out_.EnsurePageRoom(h);
    m_.print(QString());
    out_.EnsurePageRoom(h);
}

// Lines 9 to 16: the case.
void CaseDetailBlock::printCaseLines(db::Connection& connection, const ResultRow& cs, double h)
{
    QString charge;
    // The null test comes before the conversion, and only IDs above 0 are looked up. Otherwise
    // charge stays empty, as it does for an empty description, and the line says "Charge: Not
    // Recorded". The referring office below follows the same pattern with "N/A".
    if (!cs.isNull("Court Charge") && cs["Court Charge"].toLong() > 0)
        charge = LookUpValue(connection, QStringLiteral("SELECT Description FROM [Court Charges] WHERE ID = ?"),
                             cs["Court Charge"].toLong())
                     .toString();
    m_.printPart(charge.isEmpty() ? QStringLiteral("Charge: Not Recorded") : QStringLiteral("Charge: ") + charge);
    // The setting decides only about this part; the line is ended either way, so the lines below
    // do not move.
    if (core::GetUseFileNumber())
        out_.printAt(51, QStringLiteral("File Number: ") + cs.text("File Number"));
    m_.endLine();
    QString office;
    if (!cs.isNull("Referred By") && cs["Referred By"].toLong() > 0)
        office = LookUpValue(connection, QStringLiteral("SELECT [Office Name] FROM Jurisdictions WHERE ID = ?"),
                             cs["Referred By"].toLong())
                     .toString();
    m_.printPart(QStringLiteral("Referred By: ") + (office.isEmpty() ? QStringLiteral("N/A") : office));
    out_.printAt(51, QStringLiteral("Hours Assigned: ") + cs.text("Hours Assigned"));
    m_.endLine();
    m_.printPart(QStringLiteral("Date Referred: ") + cs.date("Date Referred"));
    // Null or 0 leaves position 51 empty. Unlike the two lookups above, this test lets a negative
    // ID through, which then shows as "Probation Officer #-1" if no row has it.
    if (!cs.isNull("Probation_Officer_ID") && cs["Probation_Officer_ID"].toLong() != 0)
        out_.printAt(51, QStringLiteral("Probation Officer: ")
                             + ProbationOfficerName(connection, cs["Probation_Officer_ID"].toLong()));
    m_.endLine();
    out_.EnsurePageRoom(h);

    // Prints one complete line of two parts and then checks the room for the next, so every call
    // below stands for one line.
    auto pair = [&](const QString& left, const QString& middle) {
        m_.printPart(left);
        out_.printAt(51, middle);
        m_.endLine();
        out_.EnsurePageRoom(h);
    };
    // Dates fall back on isNull, while textOr uses missing. Each label brings its own ending ": ",
    // as nothing is added between label and value.
    auto dateOr = [&](const char* label, const char* column, const char* fallback) -> QString {
        return QString::fromLatin1(label) + (cs.isNull(column) ? QString::fromLatin1(fallback) : cs.date(column));
    };
    auto textOr = [&](const char* label, const char* column, const char* fallback) -> QString {
        return QString::fromLatin1(label) + (cs.missing(column) ? QString::fromLatin1(fallback) : cs.text(column));
    };
    pair(dateOr("Date Registered: ", "Registration Date", "Not Recorded"),
         textOr("Probation Type: ", "Probation Type", "Unknown"));
    pair(dateOr("Assigned Completion: ", "Assigned Completion", "Not Recorded"),
         textOr("Interviewer: ", "Interviewer", "Unknown"));
    pair(dateOr("Continuance Date: ", "Continuance Date", "None"), textOr("Case Type: ", "Case Type", "Unknown"));
    pair(dateOr("Actual Completion: ", "Date Completed", "Not Recorded"),
         textOr("Records Check Code: ", "Records Check Code", "None"));
    const db::Value code = cs["Completion Code"];
    // Only a stored code of 0 prints the fixed text. Otherwise the wording comes from the
    // Description column and not from the code, so the query that fills caseRow has to supply that
    // column.
    pair(!code.isNull() && code.toLong() == 0 ? QStringLiteral("No Completion Code ")
                                              : QStringLiteral("Completion Code: ") + cs.text("Description"),
         cs.isNull("Jail Time") ? QStringLiteral("Jail Time: Not Provided")
                                : QStringLiteral("Jail Time: ") + cs.text("Jail Time"));
}

// Prints a section for each of the two logs whether or not it has content; an absent address log
// gives "No Client Change of Address History".
void CaseDetailBlock::PrintChangeHistories(const db::ResultTable& client)
{
    const ResultRow cl{client};
    const std::pair<const char*, const char*> histories[] = {{"Address_Audit_Log", "Address"}, {"Phone_Audit_Log", "Phone"}};
    for (const auto& [column, what] : histories) {
        // Set again in each pass, because a log that was printed has switched bold off for its
        // text.
        m_.setBold(true);
        m_.setFontSize(9);
        // Measured after the font is set, since the height depends on it.
        const double h = m_.textHeight(QStringLiteral("X"));
        m_.print(QString());
        out_.EnsurePageRoom(h);
        if (!cl.missing(column)) {
            m_.print(QStringLiteral("Client Change of ") + QString::fromLatin1(what) + QStringLiteral(" History:"));
            m_.setBold(false);
            out_.PrintLongText(cl.text(column));
        } else {
            m_.print(QStringLiteral("No Client Change of ") + QString::fromLatin1(what) + QStringLiteral(" History"));
        }
        out_.EnsurePageRoom(h);
    }
}

} // namespace statistics
