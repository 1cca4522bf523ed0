#pragma once
// Case documents: the case's 28 merge values, the template of a document
// type, and the generation (merge, show, ask, log).
#include "notices/NoticeFields.h"
#include "platform/db/Value.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

namespace db {
class Connection;
}

namespace notices {

// The merge values of one case. When the case, its client, jurisdiction or
// office location is missing, `missing` holds the messages (shown in that
// order) and every value is empty.
struct CaseMergeData {
    NoticeMergeRecord record;
    QStringList missing;
    bool complete() const { return missing.isEmpty(); }
};
CaseMergeData ReadCaseMergeRecord(int caseId, const QDate& documentDate);
// The same on an open connection (a batch reads its cases on one), in one
// statement.
CaseMergeData ReadCaseMergeRecord(db::Connection& connection, int caseId, const QDate& documentDate);
// That statement: the case with its client, jurisdiction, office location,
// officer, charge and completed hours, each field with a source of its own
// under its case document name; and its values for a case.
const QString& CaseMergeSql();
db::Params CaseMergeParams(int caseId);

// The two labels of the case document window: the client's name and
// address, and the docket with the referring jurisdiction. `error` holds
// the message of a case or client that cannot be read (labels then empty).
struct CaseLabels {
    QString client;
    QString caseText;
    QString error;
};
CaseLabels ReadCaseLabels(int caseId);

// The template of a document type, checked as Proceed checks it: the
// message of the first check that fails, or the template's path.
struct TemplateCheck {
    QString path;
    QString message;
    int icon = 0;
};
TemplateCheck CheckDocumentType(int documentTypeId, const QString& folderSetting);

// The template of a stored name inside the template folder ("CV Common
// Path"): "\" read as "/", a ".doc"/".dot" name looked for as ".docx", then
// ".odt"; a name leading out of the folder ("..", an absolute path) is not
// found. Empty when there is no such file.
QString FindCaseTemplate(const QString& folderSetting, const QString& storedName);

// The user's folder for merged documents and merge data: "Documents" in the
// user's data folder, where they outlive the session, owner-only (0700).
QString DocumentFolder();

struct GenerationRequest {
    QString templatePath;
    int caseId = 0;
    int documentTypeId = 0;
    QDate documentDate;
    bool saveMergeData = false; // "Save merge data": CaseData<ID>.csv in the documents folder
};

struct GenerationStatus {
    std::function<void(const QString&)> step; // lblStatus
    std::function<void(const QString&)> field; // lblFieldStatus
};

struct GenerationResult {
    bool shown = false; // the merged document was shown in the word processor
    bool logged = false; // a Document History row was added
    QString document; // the merged file
    QString mergeData; // the merge data file, when saved
};

// The whole generation, with its messages and the question.
GenerationResult GenerateCaseDocument(const GenerationRequest& request, const GenerationStatus& status = {});

} // namespace notices
