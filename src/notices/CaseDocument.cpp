#include "notices/CaseDocument.h"

#include "notices/NoticeCreation.h"

#include "core/Connections.h"
#include "core/PostalCode.h"
#include "core/Session.h"
#include "platform/base/Clock.h"
#include "platform/base/Paths.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/office/DocumentMerge.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/MsgBox.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QUrl>

#include <optional>

namespace notices {

namespace {

QString textOf(const db::Value& v) { return v.isNull() ? QString() : v.toString(); }

QString longDate(const db::Value& v) { return v.isNullOrEmpty() ? QString() : LongDateText(v.toDateTime().date()); }

QString wordProcessorName() { return QStringLiteral("word processor"); }

} // namespace

CaseMergeData ReadCaseMergeRecord(int caseId, const QDate& documentDate)
{
    CaseMergeData data;
    for (auto& v : data.record)
        v = QString();
    db::Connection conn;
    if (!core::OpenConnection(conn, core::session().MainConnectionString, false)) {
        data.missing << QStringLiteral("Unable to retrieve Case ID ") + QString::number(caseId);
        return data;
    }
    const auto caseRow = FirstRowById(
        conn,
        QStringLiteral("SELECT [Docket Number], [People ID], [Referred By], Office_Location_ID, Probation_Officer_ID, "
                       "[Court Charge], [Date Referred], [Hours Assigned], [Date Completed], [Total Fee], [Fee Balance Due], "
                       "[Next Scheduled Visit] FROM Cases WHERE ID = ?"),
        db::Value(caseId));
    if (!caseRow) {
        data.missing << QStringLiteral("Unable to retrieve Case ID ") + QString::number(caseId);
        core::CloseConnection(conn);
        return data;
    }
    const auto& c = *caseRow;
    // a row the document cannot do without: its absence is said
    const auto required = [&](const QString& sql, const db::Value& id, const QString& what) {
        auto row = FirstRowById(conn, sql, id);
        if (!row)
            data.missing << QStringLiteral("Unable to retrieve ") + what + QStringLiteral(" ID ") + textOf(id);
        return row;
    };
    const auto client = required(QStringLiteral("SELECT [First Name], Middle_Name, [Last Name], [Address Line 1], "
                                                "[Address Line 2], City, State, [Postal Code], Birthdate, "
                                                "[Social Security Number] FROM Clients WHERE ID = ?"),
                                 c[1], QStringLiteral("Client"));
    const auto jur = required(QStringLiteral("SELECT [Office Name], [Contact's Name], [Address Line 1], [Address Line 2], "
                                             "City, State, [Postal Code] FROM Jurisdictions WHERE ID = ?"),
                              c[2], QStringLiteral("Jurisdiction"));
    const auto office = required(QStringLiteral("SELECT Location_Name, Address_Line_1, Address_Line_2, City, State, "
                                                "Postal_Code FROM Office_Locations WHERE ID = ?"),
                                 c[3], QStringLiteral("Office Location"));
    const auto officer = FirstRowById(
        conn, QStringLiteral("SELECT Title, First_Name, Last_Name, Post_Title FROM Probation_Officers WHERE ID = ?"), c[4]);
    const auto charge = FirstRowById(conn, QStringLiteral("SELECT Description FROM [Court Charges] WHERE ID = ?"), c[5]);
    if (!data.missing.isEmpty()) {
        core::CloseConnection(conn);
        return data;
    }
    const db::ResultTable hours = conn.Query(
        QStringLiteral(
            "SELECT SUM([Total Hours]), SUM(Total_Minutes) FROM [Work Schedules] WHERE [Case ID] = ? AND Completed = ?"),
        {db::Value(caseId), db::Value(true)});
    core::CloseConnection(conn);
    qint64 h = 0, m = 0;
    if (!hours.rows.empty()) {
        h = qRound64(hours.rows[0][0].isNull() ? 0.0 : hours.rows[0][0].toDouble());
        m = qRound64(hours.rows[0][1].isNull() ? 0.0 : hours.rows[0][1].toDouble());
    }
    const double completed = CompletedHours(h, m);

    const auto& cl = *client;
    const auto& j = *jur;
    const auto& o = *office;
    NoticeMergeRecord& r = data.record;
    const QString date = LongDateText(documentDate);
    r[0] = date;
    r[1] = textOf(c[0]);
    QString name;
    for (int i : {0, 1, 2})
        if (!cl[size_t(i)].isNullOrEmpty())
            name += (name.isEmpty() ? QString() : QStringLiteral(" ")) + cl[size_t(i)].toString();
    r[2] = name;
    const auto clientBlock = PackMergeAddress(cl[3], cl[4], cl[5], cl[6], cl[7]);
    for (int i = 0; i < 3; ++i)
        r[size_t(3 + i)] = clientBlock[size_t(i)];
    r[6] = textOf(j[0]);
    r[7] = longDate(c[6]);
    r[8] = c[7].isNullOrEmpty() ? QString() : PlainNumberText(c[7].toDouble());
    r[9] = FormatMergeHours(completed);
    r[10] = FormatMergeHours(double(float(c[7].isNullOrEmpty() ? 0.0 : c[7].toDouble()) - float(completed)));
    r[11] = date;
    r[12] = textOf(j[1]);
    r[13] = charge ? textOf((*charge)[0]) : QString();
    r[14] = longDate(c[8]);
    r[15] = c[9].isNullOrEmpty() ? QString() : CurrencyText(c[9].toCurrency());
    r[16] = c[10].isNullOrEmpty() ? QString() : CurrencyText(c[10].toCurrency());
    r[17] = longDate(cl[8]);
    r[18] = cl[9].isNullOrEmpty() ? QString() : MergeSocialSecurity(cl[9].toString());
    const auto jurBlock = PackMergeAddress(j[2], j[3], j[4], j[5], j[6]);
    for (int i = 0; i < 3; ++i)
        r[size_t(19 + i)] = jurBlock[size_t(i)];
    r[22] = longDate(c[11]);
    QString officerName;
    if (officer)
        for (const auto& part : *officer)
            if (!part.isNullOrEmpty())
                officerName += (officerName.isEmpty() ? QString() : QStringLiteral(" ")) + part.toString();
    r[23] = officerName;
    r[24] = textOf(o[0]);
    const auto officeBlock = PackMergeAddress(o[1], o[2], o[3], o[4], o[5]);
    for (int i = 0; i < 3; ++i)
        r[size_t(25 + i)] = officeBlock[size_t(i)];
    return data;
}

CaseLabels ReadCaseLabels(int caseId)
{
    CaseLabels labels;
    db::Connection conn;
    if (!core::OpenConnection(conn, core::session().MainConnectionString, false))
        return labels;
    try {
        const auto c =
            FirstRowById(conn, QStringLiteral("SELECT [People ID], [Docket Number], [Referred By] FROM Cases WHERE ID = ?"),
                         db::Value(caseId));
        if (!c) {
            labels.error = QStringLiteral("Unable to retrieve case ID ") + QString::number(caseId);
            core::CloseConnection(conn);
            return labels;
        }
        const auto cl =
            FirstRowById(conn,
                         QStringLiteral("SELECT [First Name], Middle_Name, [Last Name], [Address Line 1], [Address Line 2], "
                                        "City, State, [Postal Code] FROM Clients WHERE ID = ?"),
                         (*c)[0]);
        if (!cl) {
            labels.error = QStringLiteral("Unable to retrieve Client ID ") + textOf((*c)[0]);
            core::CloseConnection(conn);
            return labels;
        }
        const auto j =
            FirstRowById(conn, QStringLiteral("SELECT [Office Name], [Contact's Name] FROM Jurisdictions WHERE ID = ?"), (*c)[2]);
        auto add = [](QString& text, const QString& part, bool newLine) {
            if (part.isEmpty())
                return;
            if (!text.isEmpty())
                text += newLine ? QStringLiteral("\r\n") : QStringLiteral(" ");
            text += part;
        };
        QString name;
        for (int i : {0, 1, 2})
            add(name, textOf((*cl)[size_t(i)]), false);
        labels.client = name;
        add(labels.client, textOf((*cl)[3]), true);
        add(labels.client, textOf((*cl)[4]), true);
        QString place;
        add(place, textOf((*cl)[5]), false);
        add(place, textOf((*cl)[6]), false);
        if (!(*cl)[7].isNullOrEmpty())
            add(place, core::FormatPostalCode((*cl)[7].toString()), false);
        add(labels.client, place, true);
        if (!(*c)[1].isNullOrEmpty())
            labels.caseText = QStringLiteral("Docket: ") + (*c)[1].toString();
        if (j) {
            add(labels.caseText, textOf((*j)[0]), true);
            add(labels.caseText, textOf((*j)[1]), true);
        } else {
            add(labels.caseText, QStringLiteral("Unknown Jurisdiction"), true);
        }
    } catch (const db::DbError& e) {
        labels.error = e.description();
    }
    core::CloseConnection(conn);
    return labels;
}

TemplateCheck CheckDocumentType(int documentTypeId, const QString& folderSetting)
{
    TemplateCheck check;
    db::Connection conn;
    if (!core::OpenConnection(conn, core::session().MainConnectionString, false)) {
        check.message = QStringLiteral("The database could not be opened.");
        check.icon = ui::vbCritical;
        return check;
    }
    std::optional<std::vector<db::Value>> row;
    try {
        row = FirstRowById(conn, QStringLiteral("SELECT Document_Template FROM Case_Document_Types WHERE ID = ?"),
                           db::Value(documentTypeId));
    } catch (const db::DbError& e) {
        check.message = e.description();
        check.icon = ui::vbCritical;
    }
    core::CloseConnection(conn);
    if (!check.message.isEmpty())
        return check;
    if (!row) {
        check.message = QStringLiteral("Unable to retrieve case document type ") + QString::number(documentTypeId)
                        + QStringLiteral("\n\nThis should never happen.");
        check.icon = ui::vbCritical;
        return check;
    }
    if ((*row)[0].isNullOrEmpty()) {
        check.message = QStringLiteral("This case document type does not have a specified template file.");
        check.icon = ui::vbInformation;
        return check;
    }
    check.path = FindCaseTemplate(folderSetting, (*row)[0].toString());
    if (check.path.isEmpty()) {
        check.message = QStringLiteral("This template file cannot be found and may no longer exists.");
        check.icon = ui::vbInformation;
    }
    return check;
}

QString FindCaseTemplate(const QString& folderSetting, const QString& storedName)
{
    if (storedName.isEmpty())
        return QString();
    const QString name = platform::nativePath(storedName);
    if (QDir::isAbsolutePath(name) || name.startsWith(u'~'))
        return QString();
    for (const QString& part : name.split(u'/'))
        if (part == QLatin1String(".."))
            return QString();
    QString folder = platform::nativePath(folderSetting);
    if (!folder.endsWith(u'/'))
        folder += u'/';
    const QString path = folder + name;
    const QString suffix = QFileInfo(name).suffix().toLower();
    QStringList candidates;
    if (suffix == QLatin1String("doc") || suffix == QLatin1String("dot")) {
        const QString base = path.left(path.size() - suffix.size());
        candidates << base + QStringLiteral("docx") << base + QStringLiteral("odt");
    } else {
        candidates << path;
    }
    for (const QString& c : candidates) {
        const QString found = platform::findFileNoCase(c);
        if (QFileInfo(found).isFile())
            return found;
    }
    return QString();
}

QString DocumentFolder()
{
    const QString folder = platform::userDataFolder() + QStringLiteral("/Documents");
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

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
    if (data.complete()) {
        for (int i = 1; i <= kMergeFieldCount; ++i)
            field(QStringLiteral("Setting Cell %1").arg(i));
        field(QStringLiteral("All cells are set."));
    }

    if (request.saveMergeData) {
        const QString csv = folder + QStringLiteral("/CaseData") + QString::number(request.caseId) + QStringLiteral(".csv");
        step(QStringLiteral("Creating ") + csv + QStringLiteral(" for merge data..."));
        QFile f(csv);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return fail(QStringLiteral("Could not create file.\r") + f.errorString());
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const QByteArray bytes = CaseMergeDataFile(data.complete() ? &data.record : nullptr);
        if (f.write(bytes) != bytes.size() || !f.flush())
            return fail(QStringLiteral("Could not create file.\r") + f.errorString());
        f.close();
        result.mergeData = csv;
    }

    step(QStringLiteral("Opening ") + request.templatePath + QStringLiteral("..."));
    const QFileInfo templ(request.templatePath);
    QTemporaryFile out(folder + u'/' + templ.completeBaseName() + u'-' + QString::number(request.caseId)
                       + QStringLiteral("-XXXXXX.") + templ.suffix().toLower());
    out.setAutoRemove(false);
    if (!out.open())
        return fail(QStringLiteral("The merged document could not be created in ") + folder + QStringLiteral(".\n")
                    + out.errorString());
    const QString document = out.fileName();
    out.close();
    step(QStringLiteral("Creating Merge Document..."));
    QHash<QString, QString> values;
    for (int i = 0; i < kMergeFieldCount; ++i)
        values.insert(CaseMergeFieldNames()[i], data.record[size_t(i)].value_or(QString()));
    const office::MergeOutcome merged = office::MergeDocument(request.templatePath, document, values);
    if (!merged.ok) {
        QFile::remove(document);
        return fail(QStringLiteral("The case document could not be merged.\n") + merged.error);
    }
    result.document = document;
    step(QStringLiteral("Closing everything..."));
    // the question is for a document the person has seen
    if (!ui::ShowFile(document)) {
        step(QString());
        ui::MsgBox(ui::NotOpenedText(document, wordProcessorName()), ui::vbInformation);
        return result;
    }
    result.shown = true;
    step(QString());

    if (ui::MsgBox(QStringLiteral("Will you use the resulting document?"), ui::vbYesNo,
                   QStringLiteral("Generating Case Document"))
        != ui::vbYes)
        return result;
    db::Connection conn;
    if (!core::OpenConnection(conn, core::session().MainConnectionString, false))
        return result;
    try {
        conn.Execute(
            QStringLiteral("INSERT INTO Case_Document_Log (Case_ID, Case_Document_Type_ID, Date_Generated, Generated_By) "
                           "VALUES (?, ?, ?, ?)"),
            {db::Value(request.caseId), db::Value(request.documentTypeId), db::Value(platform::clock().now()),
             db::Value(core::session().CurrentUserName.left(20))});
        result.logged = true;
    } catch (const db::DbError& e) {
        ui::MsgBox(QStringLiteral("The document could not be recorded in the Document History.\n") + e.description(),
                   ui::vbCritical);
    }
    core::CloseConnection(conn);
    return result;
}

} // namespace notices
