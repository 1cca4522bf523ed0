/*
 * Reads a case with the client, jurisdiction, office and officer it points to, and merges that
 * data into a word-processing template as a new document. CheckDocumentType turns a document type
 * into a template path or a message, and GenerateCaseDocument takes such a path in its request,
 * reads the record, merges it, shows the result and can log it. The select list, its parameters
 * and the code that reads the row share one set of column aliases, so these must change together.
 * ReadCaseLabels is a separate, lighter read that builds short display texts for a case.
 */
#include "notices/CaseDocument.h"

#include "core/Connections.h"
#include "core/PostalCode.h"
#include "core/Session.h"
#include "platform/base/Clock.h"
#include "platform/base/Paths.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/NamedRow.h"
#include "platform/office/DocumentMerge.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/MsgBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <array>
#include <optional>
#include <tuple>

namespace notices {

namespace {

QString textOf(const db::Value& v) { return v.isNull() ? QString() : v.toString(); }

QString wordProcessorName() { return QStringLiteral("word processor"); }

// The present parts joined by one blank.
QString joined(std::initializer_list<db::Value> parts)
{
    // Null and empty parts are skipped before a blank is added, so first "Ann", no middle name and
    // last "Lee" give "Ann Lee" with one blank between them.
    QString out;
    for (const db::Value& part : parts)
        if (!part.isNullOrEmpty())
            out += (out.isEmpty() ? QString() : QStringLiteral(" ")) + part.toString();
    return out;
}

// The address block of a row of the case document's read, whose address
// columns begin with `prefix`.
std::array<QString, 3> addressBlock(const db::NamedRow& row, const QString& prefix)
{
    const auto at = [&](const char* column) -> const db::Value& { return row[QString(prefix + QLatin1String(column))]; };
    return PackMergeAddress(at("Line_1"), at("Line_2"), at("City"), at("State"), at("Postal_Code"));
}

// The address columns of `table` named with `prefix` ("Client_Line_1" ...).
QStringList addressColumns(const QString& table, const QString& prefix, const char* const (&columns)[5])
{
    static const char* const names[5] = {"Line_1", "Line_2", "City", "State", "Postal_Code"};
    QStringList out;
    for (int i = 0; i < 5; ++i)
        out << table + u'.' + QLatin1String(columns[i]) + QStringLiteral(" AS ") + prefix + QLatin1String(names[i]);
    return out;
}

} // namespace

// Builds the one-row select on first use and keeps it for the life of the program. The joins are
// LEFT JOINs so that a case whose client, jurisdiction or office is gone still returns its row;
// ReadCaseMergeRecord can then name what is absent instead of reporting the case itself as not
// found.
const QString& CaseMergeSql()
{
    static const QString sql = []() -> QString {
        // Each linked table the document depends on is selected twice: the "_Ref" alias is the ID
        // stored in the case, the "_Key" alias is the ID of the joined row. A null key means that
        // the join found nothing, and the reference is then used in the message.
        QStringList columns{QStringLiteral("Cases.[People ID] AS People_Ref"),
                            QStringLiteral("Cases.[Referred By] AS Referred_By_Ref"),
                            QStringLiteral("Cases.Office_Location_ID AS Office_Location_Ref"),
                            QStringLiteral("Clients.ID AS Client_Key"),
                            QStringLiteral("Jurisdictions.ID AS Jurisdiction_Key"),
                            QStringLiteral("Office_Locations.ID AS Office_Key"),
                            QStringLiteral("Clients.[First Name] AS Client_First"),
                            QStringLiteral("Clients.Middle_Name AS Client_Middle"),
                            QStringLiteral("Clients.[Last Name] AS Client_Last"),
                            QStringLiteral("Probation_Officers.Title AS Officer_Title"),
                            QStringLiteral("Probation_Officers.First_Name AS Officer_First"),
                            QStringLiteral("Probation_Officers.Last_Name AS Officer_Last"),
                            QStringLiteral("Probation_Officers.Post_Title AS Officer_Post_Title"),
                            QStringLiteral("(SELECT SUM([Total Hours]) FROM [Work Schedules] WHERE [Work Schedules].[Case ID] = "
                                           "Cases.ID AND [Work Schedules].Completed = ?) AS Completed_Hours"),
                            QStringLiteral("(SELECT SUM(Total_Minutes) FROM [Work Schedules] WHERE [Work Schedules].[Case ID] = "
                                           "Cases.ID AND [Work Schedules].Completed = ?) AS Completed_Minutes")};
        static const char* const spaced[5] = {"[Address Line 1]", "[Address Line 2]", "City", "State", "[Postal Code]"};
        static const char* const underscored[5] = {"Address_Line_1", "Address_Line_2", "City", "State", "Postal_Code"};
        columns << addressColumns(QStringLiteral("Clients"), QStringLiteral("Client_"), spaced)
                << addressColumns(QStringLiteral("Jurisdictions"), QStringLiteral("Jurisdiction_"), spaced)
                << addressColumns(QStringLiteral("Office_Locations"), QStringLiteral("Office_"), underscored);
        // Composed fields have no single source column and are put together in
        // ReadCaseMergeRecord. The loop there skips them by the same test; if the two tests
        // differed, it would ask the row for an alias that was not selected.
        for (const MergeFieldSpec& f : MergeFields())
            if (f.caseFormat != MergeFormat::Composed)
                columns << QLatin1String(f.caseSource) + QStringLiteral(" AS ") + CaseFieldName(f.field);
        return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", "))
               + QStringLiteral(" FROM (((((Cases LEFT JOIN Clients ON Cases.[People ID] = Clients.ID) "
                                "LEFT JOIN Jurisdictions ON Cases.[Referred By] = Jurisdictions.ID) "
                                "LEFT JOIN Office_Locations ON Cases.Office_Location_ID = Office_Locations.ID) "
                                "LEFT JOIN Probation_Officers ON Cases.Probation_Officer_ID = Probation_Officers.ID) "
                                "LEFT JOIN [Court Charges] ON Cases.[Court Charge] = [Court Charges].ID) "
                                "WHERE Cases.ID = ?");
    }();
    return sql;
}

// The placeholders are positional: the two Completed flags belong to the hour and minute
// subqueries in the select list, and the case ID comes last because WHERE follows them in the
// text.
db::Params CaseMergeParams(int caseId) { return {db::Value(true), db::Value(true), db::Value(caseId)}; }

// Opens and closes its own connection around the overload below. When the connection cannot be
// opened, the caller gets the same answer as for an unknown case: a record of empty strings and
// one line in missing.
CaseMergeData ReadCaseMergeRecord(int caseId, const QDate& documentDate)
{
    db::Connection conn;
    if (!core::OpenConnection(conn, core::session().MainConnectionString, false)) {
        CaseMergeData data;
        for (auto& v : data.record)
            v = QString();
        data.missing << QStringLiteral("Unable to retrieve Case ID ") + QString::number(caseId);
        return data;
    }
    CaseMergeData data = ReadCaseMergeRecord(conn, caseId, documentDate);
    core::CloseConnection(conn);
    return data;
}

// Works in stages: no case row ends the read with one message, absent linked rows end it with a
// message for each, and only then are the fields filled. A caller therefore never sees a partly
// filled record alongside entries in missing.
CaseMergeData ReadCaseMergeRecord(db::Connection& conn, int caseId, const QDate& documentDate)
{
    CaseMergeData data;
    // Each field starts as an empty string, so the early returns below hand back blanks rather
    // than unset values.
    for (auto& v : data.record)
        v = QString();
    const db::ResultTable read = conn.Query(CaseMergeSql(), CaseMergeParams(caseId));
    const std::optional<db::NamedRow> found = db::FirstNamedRow(read);
    if (!found) {
        data.missing << QStringLiteral("Unable to retrieve Case ID ") + QString::number(caseId);
        return data;
    }
    const db::NamedRow& row = *found;
    // the rows the document cannot do without: their absence is said, in this order
    for (const auto& [key, id, what] :
         {std::tuple{u"Client_Key", u"People_Ref", "Client"}, std::tuple{u"Jurisdiction_Key", u"Referred_By_Ref", "Jurisdiction"},
          std::tuple{u"Office_Key", u"Office_Location_Ref", "Office Location"}})
        if (row[key].isNull())
            data.missing << QStringLiteral("Unable to retrieve ") + QLatin1String(what) + QStringLiteral(" ID ")
                                + textOf(row[id]);
    // Tested after the loop, so a case lacking both client and office reports both at once. Where
    // the case holds no reference at all, the message ends after "ID " because textOf gives
    // nothing for null.
    if (!data.missing.isEmpty())
        return data;

    // SUM over no rows is NULL, so a case without completed schedules counts as 0. Totals are
    // rounded to whole numbers before they are combined: 7.5 becomes 8.
    const auto total = [&](QStringView column) {
        const db::Value& v = row[column];
        return qRound64(v.isNull() ? 0.0 : v.toDouble());
    };
    const double completed = CompletedHours(total(u"Completed_Hours"), total(u"Completed_Minutes"));
    // Taken from the row, not from the formatted field, because the subtraction below needs the
    // number.
    const db::Value& assigned = row[CaseFieldName(MergeField::HoursAssigned)];

    NoticeMergeRecord& r = data.record;
    for (const MergeFieldSpec& f : MergeFields())
        if (f.caseFormat != MergeFormat::Composed)
            r[f.field] = FormatMergeValue(f.caseFormat, row[CaseFieldName(f.field)]);
    r[MergeField::NoticeDate] = LongDateText(documentDate);
    r[MergeField::DateSent] = LongDateText(documentDate);
    r[MergeField::Name] = joined({row[u"Client_First"], row[u"Client_Middle"], row[u"Client_Last"]});
    r[MergeField::HoursCompleted] = FormatMergeHours(completed);
    // Both operands are narrowed to float, so the subtraction is done in single precision and then
    // widened for formatting. 40 assigned and 12.5 completed give 27.5. A missing assignment
    // counts as 0, and the result is not held at zero: 10 assigned and 12 completed give -2.
    r[MergeField::HoursRemaining] =
        FormatMergeHours(double(float(assigned.isNullOrEmpty() ? 0.0 : assigned.toDouble()) - float(completed)));
    r[MergeField::ProbationOfficer] =
        joined({row[u"Officer_Title"], row[u"Officer_First"], row[u"Officer_Last"], row[u"Officer_Post_Title"]});
    // Pairs each alias prefix from CaseMergeSql with the three fields that receive its packed
    // address lines, in order.
    const struct {
        const char* prefix;
        std::array<MergeField, 3> lines;
    } blocks[] = {
        {"Client_", {MergeField::AddressLine1, MergeField::AddressLine2, MergeField::AddressLine3}},
        {"Jurisdiction_", {MergeField::JurisdictionAddress1, MergeField::JurisdictionAddress2, MergeField::JurisdictionAddress3}},
        {"Office_", {MergeField::OfficeAddress1, MergeField::OfficeAddress2, MergeField::OfficeAddress3}},
    };
    for (const auto& block : blocks) {
        const std::array<QString, 3> lines = addressBlock(row, QLatin1String(block.prefix));
        for (size_t i = 0; i < 3; ++i)
            r[block.lines[i]] = lines[i];
    }
    return data;
}

// The client row is required and its absence ends the read with an error, while a missing
// jurisdiction only puts "Unknown Jurisdiction" in the case text. The queries all run before the
// first label is set, so a query that fails leaves an error and no half-built text.
CaseLabels ReadCaseLabels(int caseId)
{
    CaseLabels labels;
    db::Connection conn;
    if (!core::OpenConnection(conn, core::session().MainConnectionString, false))
        return labels;
    try {
        const db::ResultTable caseRead = conn.Query(
            QStringLiteral("SELECT [People ID], [Docket Number], [Referred By] FROM Cases WHERE ID = ?"), {db::Value(caseId)});
        const auto c = db::FirstNamedRow(caseRead);
        if (!c) {
            labels.error = QStringLiteral("Unable to retrieve case ID ") + QString::number(caseId);
            core::CloseConnection(conn);
            return labels;
        }
        const db::Value people = (*c)[u"People ID"];
        // A null reference skips the query and yields an empty table, which then takes the same
        // path as an ID that matches no client.
        const db::ResultTable clientRead =
            people.isNullOrEmpty()
                ? db::ResultTable()
                : conn.Query(QStringLiteral("SELECT [First Name], Middle_Name, [Last Name], [Address Line 1], [Address Line 2], "
                                            "City, State, [Postal Code] FROM Clients WHERE ID = ?"),
                             {people});
        const auto cl = db::FirstNamedRow(clientRead);
        if (!cl) {
            labels.error = QStringLiteral("Unable to retrieve Client ID ") + textOf(people);
            core::CloseConnection(conn);
            return labels;
        }
        const db::Value referred = (*c)[u"Referred By"];
        const db::ResultTable jurisdictionRead =
            referred.isNullOrEmpty()
                ? db::ResultTable()
                : conn.Query(QStringLiteral("SELECT [Office Name], [Contact's Name] FROM Jurisdictions WHERE ID = ?"),
                             {referred});
        const auto j = db::FirstNamedRow(jurisdictionRead);
        // The separator goes in only between two non-empty pieces, so absent parts leave neither a
        // double blank nor an empty line, and the first piece never starts with a break.
        auto add = [](QString& text, const QString& part, bool newLine) {
            if (part.isEmpty())
                return;
            if (!text.isEmpty())
                text += newLine ? QStringLiteral("\r\n") : QStringLiteral(" ");
            text += part;
        };
        QString name;
        for (const char16_t* part : {u"First Name", u"Middle_Name", u"Last Name"})
            add(name, textOf((*cl)[part]), false);
        labels.client = name;
        add(labels.client, textOf((*cl)[u"Address Line 1"]), true);
        add(labels.client, textOf((*cl)[u"Address Line 2"]), true);
        // City, state and postal code are joined with blanks in a text of their own first. Adding
        // them straight to the label without a line break would attach the city to the street
        // line.
        QString place;
        add(place, textOf((*cl)[u"City"]), false);
        add(place, textOf((*cl)[u"State"]), false);
        if (!(*cl)[u"Postal Code"].isNullOrEmpty())
            add(place, core::FormatPostalCode((*cl)[u"Postal Code"].toString()), false);
        add(labels.client, place, true);
        // Without a docket number the text stays empty here, and the jurisdiction lines that
        // follow then begin it without a leading line break.
        if (!(*c)[u"Docket Number"].isNullOrEmpty())
            labels.caseText = QStringLiteral("Docket: ") + (*c)[u"Docket Number"].toString();
        if (j) {
            add(labels.caseText, textOf((*j)[u"Office Name"]), true);
            add(labels.caseText, textOf((*j)[u"Contact's Name"]), true);
        } else {
            add(labels.caseText, QStringLiteral("Unknown Jurisdiction"), true);
        }
    } catch (const db::DbError& e) {
        labels.error = e.description();
    }
    core::CloseConnection(conn);
    return labels;
}

// Answers either a path with no message, or a message with its icon and an empty path, so callers
// can test one of the two.
TemplateCheck CheckDocumentType(int documentTypeId, const QString& folderSetting)
{
    TemplateCheck check;
    db::Connection conn;
    if (!core::OpenConnection(conn, core::session().MainConnectionString, false)) {
        check.message = QStringLiteral("The database could not be opened.");
        check.icon = ui::vbCritical;
        return check;
    }
    db::ResultTable read;
    try {
        read = conn.Query(QStringLiteral("SELECT Document_Template FROM Case_Document_Types WHERE ID = ?"),
                          {db::Value(documentTypeId)});
    } catch (const db::DbError& e) {
        check.message = e.description();
        check.icon = ui::vbCritical;
    }
    // The rows are already held in read, so the connection is closed here once for both outcomes
    // of the query; a message set by the handler is what marks the failure afterwards.
    core::CloseConnection(conn);
    if (!check.message.isEmpty())
        return check;
    const auto row = db::FirstNamedRow(read);
    if (!row) {
        check.message = QStringLiteral("Unable to retrieve case document type ") + QString::number(documentTypeId)
                        + QStringLiteral("\n\nThis should never happen.");
        check.icon = ui::vbCritical;
        return check;
    }
    const db::Value stored = (*row)[u"Document_Template"];
    if (stored.isNullOrEmpty()) {
        check.message = QStringLiteral("This case document type does not have a specified template file.");
        check.icon = ui::vbInformation;
        return check;
    }
    check.path = FindCaseTemplate(folderSetting, stored.toString());
    if (check.path.isEmpty()) {
        check.message = QStringLiteral("This template file cannot be found and may no longer exists.");
        check.icon = ui::vbInformation;
    }
    return check;
}

// Resolves a stored template name inside the configured folder and answers an empty string when
// the name is refused or no file matches. Absolute names, names starting with "~" and names with a
// ".." part are refused because they could lead out of that folder.
QString FindCaseTemplate(const QString& folderSetting, const QString& storedName)
{
    if (storedName.isEmpty())
        return QString();
    const QString name = platform::nativePath(storedName);
    if (QDir::isAbsolutePath(name) || name.startsWith(u'~'))
        return QString();
    // Whole path parts are compared, so "../Notice.docx" is refused while "Notice..old.docx" is
    // allowed.
    for (const QString& part : name.split(u'/'))
        if (part == QLatin1String(".."))
            return QString();
    QString folder = platform::nativePath(folderSetting);
    if (!folder.endsWith(u'/'))
        folder += u'/';
    const QString path = folder + name;
    const QString suffix = QFileInfo(name).suffix().toLower();
    QStringList candidates;
    // A stored name with an old binary suffix stands for its converted template, docx before odt.
    // "Letters/Notice.DOT" is looked up as "Letters/Notice.docx", then "Letters/Notice.odt";
    // cutting only the suffix keeps the dot. Other names are tried as stored.
    if (suffix == QLatin1String("doc") || suffix == QLatin1String("dot")) {
        const QString base = path.left(path.size() - suffix.size());
        candidates << base + QStringLiteral("docx") << base + QStringLiteral("odt");
    } else {
        candidates << path;
    }
    for (const QString& c : candidates) {
        const QString found = platform::findFileNoCase(c);
        // The test for a regular file also rejects a folder that happens to bear the template's
        // name.
        if (QFileInfo(found).isFile())
            return found;
    }
    return QString();
}

// Creates the folder when needed and sets owner-only access again on each call, since the files in
// it hold personal data. A folder that could not be made shows up later as a file that cannot be
// created.
QString DocumentFolder()
{
    const QString folder = platform::userDataFolder() + QStringLiteral("/Documents");
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

// Fills the result as the steps succeed, so the caller can tell how far the run got: mergeData,
// document, shown, then logged. Messages about missing case data do not stop the run; the merge
// then goes on with blank values.
GenerationResult GenerateCaseDocument(const GenerationRequest& request, const GenerationStatus& status)
{
    GenerationResult result;
    auto step = [&](const QString& s) {
        if (status.step)
            status.step(s);
    };
    auto field = [&](const QString& s) {
        if (status.field)
            status.field(s);
    };
    // Clears the progress text before the message and returns the result as filled so far. A
    // failed merge thus still reports the merge data file that was written before it.
    auto fail = [&](const QString& text) {
        step(QString());
        ui::MsgBox(text, ui::vbCritical);
        return result;
    };
    const QString folder = DocumentFolder();
    step(QStringLiteral("Reading the case..."));
    field(QString());
    const CaseMergeData data = ReadCaseMergeRecord(request.caseId, request.documentDate);
    for (const QString& m : data.missing)
        ui::MsgBox(m);
    // These calls drive the progress text only; the values enter the document in MergeDocument
    // further down.
    if (data.complete()) {
        for (int i = 1; i <= kMergeFieldCount; ++i)
            field(QStringLiteral("Setting Cell %1").arg(i));
        field(QStringLiteral("All cells are set."));
    }

    // The file name depends on the case ID alone, so a second run for the same case overwrites the
    // first file.
    if (request.saveMergeData) {
        const QString csv = folder + QStringLiteral("/CaseData") + QString::number(request.caseId) + QStringLiteral(".csv");
        step(QStringLiteral("Creating ") + csv + QStringLiteral(" for merge data..."));
        QFile f(csv);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return fail(QStringLiteral("Could not create file.\r") + f.errorString());
        // Access is narrowed while the file is still empty, before any personal data is written to
        // it.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const QByteArray bytes = CaseMergeDataFile(data.complete() ? &data.record : nullptr);
        // QFile buffers its writes, so a full disk may only show when flushing; checking both
        // keeps a truncated file from being reported as merge data.
        if (f.write(bytes) != bytes.size() || !f.flush())
            return fail(QStringLiteral("Could not create file.\r") + f.errorString());
        f.close();
        result.mergeData = csv;
    }

    step(QStringLiteral("Opening ") + request.templatePath + QStringLiteral("..."));
    const QFileInfo templ(request.templatePath);
    // Qt replaces the X's with characters that make the name unique, so earlier documents for the
    // same case are kept. For case 12 and "Notice.docx" the pattern is "Notice-12-XXXXXX.docx",
    // which keeps the template's file type.
    QTemporaryFile out(folder + u'/' + templ.completeBaseName() + u'-' + QString::number(request.caseId)
                       + QStringLiteral("-XXXXXX.") + templ.suffix().toLower());
    // The document must outlive this object, which would otherwise delete the file when the
    // function returns.
    out.setAutoRemove(false);
    if (!out.open())
        return fail(QStringLiteral("The merged document could not be created in ") + folder + QStringLiteral(".\n")
                    + out.errorString());
    // The final name is known only after open() has created the file. The handle is then closed so
    // that the merge can write to that path.
    const QString document = out.fileName();
    out.close();
    step(QStringLiteral("Creating Merge Document..."));
    QHash<QString, QString> values;
    for (const MergeFieldSpec& f : MergeFields())
        values.insert(CaseFieldName(f.field), data.record[f.field].value_or(QString()));
    const office::MergeOutcome merged = office::MergeDocument(request.templatePath, document, values);
    if (!merged.ok) {
        // The file was already created to reserve its name, so a failed merge has to remove it or
        // an empty document would stay in the folder.
        QFile::remove(document);
        return fail(QStringLiteral("The case document could not be merged.\n") + merged.error);
    }
    result.document = document;
    step(QStringLiteral("Closing everything..."));
    // the question is for a document the person has seen
    if (!ui::ShowFile(document)) {
        // The document stays on disk and in the result, but the question is skipped and nothing is
        // logged.
        step(QString());
        ui::MsgBox(ui::NotOpenedText(document, wordProcessorName()), ui::vbInformation);
        return result;
    }
    result.shown = true;
    step(QString());

    // Only a Yes leads to an entry in the log. With any other answer the document still exists,
    // and logged is not set.
    if (ui::MsgBox(QStringLiteral("Will you use the resulting document?"), ui::vbYesNo,
                   QStringLiteral("Generating Case Document"))
        != ui::vbYes)
        return result;
    db::Connection conn;
    if (!core::OpenConnection(conn, core::session().MainConnectionString, false))
        return result;
    try {
        // The user name is cut to its first 20 characters before it is stored.
        conn.Execute(
            QStringLiteral("INSERT INTO Case_Document_Log (Case_ID, Case_Document_Type_ID, Date_Generated, Generated_By) "
                           "VALUES (?, ?, ?, ?)"),
            {db::Value(request.caseId), db::Value(request.documentTypeId), db::Value(platform::clock().now()),
             db::Value(core::session().CurrentUserName.left(20))});
        result.logged = true;
    } catch (const db::DbError& e) {
        // A failed log entry is reported but does not undo the document, which the person already
        // has open.
        ui::MsgBox(QStringLiteral("The document could not be recorded in the Document History.\n") + e.description(),
                   ui::vbCritical);
    }
    core::CloseConnection(conn);
    return result;
}

} // namespace notices
