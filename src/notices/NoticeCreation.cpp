/*
 * Turns a notice type's stored selection rule into rows of [Mail Merge Notices], one per selected
 * case whose client, jurisdiction and office location are found. CreateNotices opens the
 * connection and holds a Run, the state the steps share; createOn checks the type, runs the
 * selection, settles notices already on file and walks the cases; addNotice finds a case's related
 * rows and queueNotice fills and queues the new one. The type's completion flag picks one of two
 * roads, which differ in selection, names, some texts and skip messages. Column widths must be
 * loaded before the first row is built, and the queue flushed once more after the last.
 */
#include "notices/NoticeCreation.h"

#include "notices/NoticeFields.h"
#include "notices/PendingNotices.h"

#include "core/Connections.h"
#include "core/Session.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/NamedRow.h"
#include "platform/ui/MsgBox.h"

#include <QHash>

#include <array>
#include <optional>
#include <vector>

namespace notices {

namespace {

using Outcome = CreationResult::Outcome;

// The case columns a notice needs, read on both roads from [Cases].
const QString kCaseColumns = QStringLiteral(
    "Cases.ID AS Case_Key, Cases.[Docket Number], Cases.[People ID], Cases.Probation_Officer_ID, Cases.[Referred By], "
    "Cases.Office_Location_ID, Cases.[Date Referred], Cases.[Hours Assigned], Cases.[Date Completed], "
    "Cases.[Continuance Date], Cases.[Assigned Completion], Cases.[Court Charge], Cases.[Total Fee], "
    "Cases.[Fee Balance Due], Cases.[Next Scheduled Visit]");

// The notice's own columns, which no merge field names.
enum class Own { ClientID, NoticeTypeID, SortName, PostalCode, DateCreated, CreatedBy };
// InsertColumns looks a column up by its enum value and takes its place from the order here, so
// each Own value needs exactly one entry; a missing one would silently point at column 0.
constexpr std::array<std::pair<Own, const char*>, 6> kOwnColumns{{{Own::ClientID, "Client ID"},
                                                                  {Own::NoticeTypeID, "Notice Type ID"},
                                                                  {Own::SortName, "Sort Name"},
                                                                  {Own::PostalCode, "Postal Code"},
                                                                  {Own::DateCreated, "Date Created"},
                                                                  {Own::CreatedBy, "Created By"}}};
// Most rows held before a write: 450 notices with no message in between go out as 200, 200 and 50.
constexpr int kFlushRows = 200;

// Where each value goes in the insert: the notice's own columns, then the
// merge fields that a notice keeps.
struct InsertColumns {
    // A name's index here is also the index of its mark in the SQL text, of its value in NoticeRow
    // and of its width in Run::widths.
    QStringList names;
    std::array<int, kOwnColumns.size()> own{};
    std::array<int, kMergeFieldCount> field{}; // -1: a field a notice does not keep

    // The size is read before the name is added, so it is the index the name is about to take: the
    // six own columns get 0 to 5 and the first merge field with a notice column gets 6.
    InsertColumns()
    {
        for (const auto& [column, name] : kOwnColumns) {
            own[size_t(column)] = int(names.size());
            names << QString::fromLatin1(name);
        }
        for (const MergeFieldSpec& f : MergeFields()) {
            // The first character is tested, so a field that a notice does not keep must carry an
            // empty string here, not a null pointer.
            field[size_t(f.field)] = *f.noticeColumn ? int(names.size()) : -1;
            if (*f.noticeColumn)
                names << QString::fromLatin1(f.noticeColumn);
        }
    }
};

// Built on the first call and unchanged after it, so an index taken in one place holds in the
// others.
const InsertColumns& insertColumns()
{
    static const InsertColumns columns;
    return columns;
}

// Names and marks grow in the same loop, which keeps one mark per column in the same order: names
// A and B give "([A], [B]) VALUES (?, ?)". The brackets are needed because names such as "Sort
// Name" contain spaces.
QString insertText()
{
    QString cols, marks;
    for (const QString& name : insertColumns().names) {
        cols += (cols.isEmpty() ? QStringLiteral("[") : QStringLiteral(", [")) + name + u']';
        marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
    }
    return QStringLiteral("INSERT INTO [Mail Merge Notices] (%1) VALUES (%2)").arg(cols, marks);
}

// A small table read once per run: its rows by ID.
struct RowsById {
    // `at` holds indexes into these rows, so the table must not be reordered or shortened after
    // the constructor.
    db::ResultTable table;
    QHash<qint64, size_t> at;

    RowsById(db::Connection& c, const QString& sql) : table(c.Query(sql))
    {
        // If an ID came twice, the later row would win, because inserting into a QHash replaces
        // the value of an existing key.
        for (size_t i = 0; i < table.rows.size(); ++i)
            at.insert(db::NamedRow(table, i)[u"ID"].toLong(), i);
    }
    // The row of an ID; none for a Null, empty or unknown one.
    std::optional<db::NamedRow> find(const db::Value& id) const
    {
        // Tested before toLong(), so that a missing ID is not looked up as a number.
        if (id.isNullOrEmpty())
            return std::nullopt;
        const auto it = at.constFind(id.toLong());
        if (it == at.cend())
            return std::nullopt;
        return db::NamedRow(table, *it);
    }
};

QString textOrEmpty(const db::Value& v) { return v.isNull() ? QString() : v.toString(); }

// One notice row being filled, its values cut to their columns' widths.
class NoticeRow {
public:
    // Starts with one value per insert column; a column that is not set keeps its default. The
    // widths are held by reference, so they must outlive the row and have an entry for each
    // column.
    explicit NoticeRow(const std::vector<int>& widths) : widths_(widths), values_(insertColumns().names.size()) { }
    // set() stores the value as it is, with no cut; text that may be too long for its column goes
    // through text().
    void set(Own column, const db::Value& v) { values_[size_t(insertColumns().own[size_t(column)])] = v; }
    void set(MergeField field, const db::Value& v) { values_[position(field)] = v; }
    void text(Own column, const QString& v) { put(size_t(insertColumns().own[size_t(column)]), v); }
    void text(MergeField field, const QString& v) { put(position(field), v); }
    // Address lines from the first of three fields on; the lines not given stay unset.
    void lines(const std::array<MergeField, 3>& fields, const QStringList& packed)
    {
        // Lines after the third are dropped, as there is no field for them.
        for (qsizetype k = 0; k < packed.size() && k < 3; ++k)
            text(fields[size_t(k)], packed[k]);
    }
    // Moves the values out, so the row is spent afterwards and this must be the last call on it.
    db::Params take() { return std::move(values_); }

private:
    // For fields that a notice keeps only: the -1 of the others is no usable index once cast to
    // size_t.
    static size_t position(MergeField field) { return size_t(insertColumns().field[size_t(field)]); }
    // A width of 0 means no cut. With width 5, "ABCDEFG" is stored as "ABCDE"; a text of exactly 5
    // characters stays whole.
    void put(size_t at, const QString& text)
    {
        const int w = widths_[at];
        values_[at] = db::Value(w > 0 && text.size() > w ? text.left(w) : text);
    }
    const std::vector<int>& widths_;
    db::Params values_;
};

// Holds references to the caller's request and callbacks, so it must not outlive the CreateNotices
// call that made it.
struct Run {
    Run(const CreationRequest& r, const CreationProgress& p, const CreationFeedback& f) : request(r), progress(p), feedback(f) { }
    const CreationRequest& request;
    const CreationProgress& progress;
    const CreationFeedback& feedback;
    // Read from the type's row in createOn and not changed after that; it must be set before the
    // selection is built, since the SQL and its parameters depend on it.
    bool completionRoad = false;
    db::Connection conn;
    std::vector<db::Params> pending;
    std::vector<int> widths; // per insert column, 0 when not enforced
    QString insertSql = insertText();
    int written = 0;

    void show(const QString& text)
    {
        if (progress.text)
            progress.text(text);
    }
    void bar(int value, int maximum)
    {
        if (progress.bar)
            progress.bar(value, maximum);
    }

    // Rows are written in short batches, always before a message shows.
    void flush()
    {
        if (pending.empty())
            return;
        // Count and queue change only after the batch has gone through. If it throws, `written`
        // still tells how many rows the earlier batches stored.
        conn.ExecuteBatch(insertSql, pending);
        written += int(pending.size());
        pending.clear();
    }

    // The flush comes first even when there is no `tell` handler, so a skipped case or a warning
    // makes the current batch shorter than kFlushRows.
    void tell(const QString& text, int style)
    {
        flush();
        if (feedback.tell)
            feedback.tell(text, style);
    }
    int ask(const QString& text, int style)
    {
        flush();
        // With no handler, the Cancel answer makes settleNoticesOnFile end the run before anything
        // is cleared or added.
        return feedback.ask ? feedback.ask(text, style) : ui::vbCancel;
    }
};

// The small tables a run reads once.
struct LookUps {
    RowsById officers, jurisdictions, offices;
    // Loaded before the case loop, so finding an officer, jurisdiction or office costs no query
    // per case. Changes made to these tables while the run works are not seen by it.
    explicit LookUps(db::Connection& c)
        : officers(c, QStringLiteral("SELECT ID, Title, First_Name, Last_Name FROM Probation_Officers")),
          jurisdictions(c, QStringLiteral("SELECT ID, [Office Name], [Contact's Title], [Contact's Name], [Address Line 1], "
                                          "[Address Line 2], City, State, [Postal Code] FROM Jurisdictions")),
          offices(c, QStringLiteral("SELECT ID, Location_Name, Address_Line_1, Address_Line_2, City, State, Postal_Code "
                                    "FROM Office_Locations"))
    {
    }
};

// One selected case: its notice written (queued), or the message that
// skips it. Answers whether a notice was made.
// What a case's notice row is made of besides the case.
struct NoticeSources {
    // References to rows that addNotice holds as locals; use them only during the queueNotice
    // call.
    const db::NamedRow& client;
    const db::NamedRow& jurisdiction;
    const db::NamedRow& office;
    QString officer;
};

// The case's notice row, queued for the next write.
void queueNotice(Run& run, const db::NamedRow& c, const NoticeSources& s)
{
    const bool noticeRoad = !run.completionRoad;
    const qint64 caseId = c[u"Case_Key"].toLong();
    const db::Value& people = c[u"People ID"];
    const db::Value& docketValue = c[u"Docket Number"];
    const db::NamedRow &cl = s.client, &j = s.jurisdiction, &o = s.office;
    const QString& officer = s.officer;
    const db::Value &first = cl[u"First Name"], &middle = cl[u"Middle_Name"], &last = cl[u"Last Name"];
    QString name, sortName;
    if (noticeRoad) {
        name = NoticeDateRoadName(first, middle, last);
        sortName = NoticeDateRoadSortName(first, middle, last);
        // A missing name only warns, and the notice is still made. The message flushes the rows of
        // earlier cases; this one is not in the queue yet.
        if (name.isEmpty())
            run.tell(QStringLiteral("Warning: There is a client with no name in the notice list."), ui::vbInformation);
    } else {
        name = CompletionRoadName(first, last);
        sortName = CompletionRoadSortName(first, last);
    }
    const db::Value hoursSum =
        run.conn.QueryValue(QStringLiteral("SELECT SUM(Time_Completed) AS Total_Time FROM [Work Schedules] WHERE [Case ID] = ?"),
                            {db::Value(caseId)});
    // SUM over no rows gives Null, so a case without work schedules counts as 0 hours completed.
    const double completed = hoursSum.isNull() ? 0.0 : hoursSum.toDouble();
    const db::Value& hours = c[u"Hours Assigned"];

    using F = MergeField;
    NoticeRow row(run.widths);
    row.set(Own::ClientID, people);
    row.set(Own::NoticeTypeID, db::Value(run.request.noticeTypeId));
    row.set(F::NoticeDate, db::Value(run.request.noticeDate));
    // A missing docket number is written as empty text on the notice date road.
    if (noticeRoad)
        row.text(F::DocketNumber, textOrEmpty(docketValue));
    else if (!docketValue.isNull())
        row.text(F::DocketNumber, docketValue.toString()); // Null stays Null on this road
    row.text(F::Name, name);
    row.text(Own::SortName, sortName);
    row.lines({F::AddressLine1, F::AddressLine2, F::AddressLine3},
              PackNoticeAddress(cl[u"Address Line 1"], cl[u"Address Line 2"], cl[u"City"], cl[u"State"], cl[u"Postal Code"]));
    // The notice date road names the jurisdiction's office, the completion road its contact
    // person; a Null contact leaves the column unset.
    if (noticeRoad)
        row.text(F::ReferredBy, textOrEmpty(j[u"Office Name"]));
    else if (!j[u"Contact's Name"].isNull())
        row.text(F::ReferredBy, j[u"Contact's Name"].toString());
    row.set(F::DateReferred, c[u"Date Referred"]);
    row.set(F::HoursAssigned, hours);
    row.set(F::HoursCompleted, db::Value(completed));
    // 40 hours assigned and 12.5 completed leave 27.5; 45 completed leave -5, as there is no floor
    // at 0. With no hours assigned the remainder is Null rather than a negative count.
    row.set(F::HoursRemaining, hours.isNull() ? db::Value() : db::Value(hours.toDouble() - completed));
    const db::Value& done = c[u"Date Completed"];
    const db::Value& continued = c[u"Continuance Date"];
    // The first date present wins: completed, then continuance, then assigned completion. A case
    // not completed, assigned to 1 April and continued to 10 May, gets 10 May; with none of the
    // three it stays Null.
    row.set(F::DateCompleted, !done.isNull() ? done : !continued.isNull() ? continued : c[u"Assigned Completion"]);
    row.text(F::CourtOfficer, CourtOfficer(j[u"Contact's Title"], j[u"Contact's Name"]));
    row.set(F::Offense, c[u"Court Charge"]);
    row.set(F::TotalFee, c[u"Total Fee"]);
    row.set(F::FeeBalanceDue, c[u"Fee Balance Due"]);
    row.lines({F::JurisdictionAddress1, F::JurisdictionAddress2, F::JurisdictionAddress3},
              PackNoticeAddress(j[u"Address Line 1"], j[u"Address Line 2"], j[u"City"], j[u"State"], j[u"Postal Code"]));
    row.set(F::NextScheduledVisit, c[u"Next Scheduled Visit"]);
    row.set(F::DateSent, db::Value(run.request.dateSent));
    row.text(Own::PostalCode, textOrEmpty(cl[u"Postal Code"]));
    row.text(F::ProbationOfficer, officer);
    if (!o[u"Location_Name"].isNull())
        row.text(F::OfficeName, o[u"Location_Name"].toString());
    row.lines({F::OfficeAddress1, F::OfficeAddress2, F::OfficeAddress3},
              PackNoticeAddress(o[u"Address_Line_1"], o[u"Address_Line_2"], o[u"City"], o[u"State"], o[u"Postal_Code"]));
    // The clock is read for each row, so the notices of one run can carry slightly different
    // times.
    row.set(Own::DateCreated, db::Value(platform::clock().now()));
    row.set(Own::CreatedBy, db::Value(core::session().CurrentUserName));
    run.pending.push_back(row.take());
    if (int(run.pending.size()) >= kFlushRows)
        run.flush();
}

// Client, referral and office are checked in that order and the first one missing ends the case,
// so a case gives at most one skip message and a skipped one leaves no row. A missing officer does
// not skip the case.
bool addNotice(Run& run, const LookUps& look, const db::NamedRow& c, CreationResult& result)
{
    const bool noticeRoad = !run.completionRoad;
    const qint64 caseId = c[u"Case_Key"].toLong();
    const db::Value& docketValue = c[u"Docket Number"];
    const bool hasDocket = !docketValue.isNullOrEmpty();
    const QString docket = hasDocket ? docketValue.toString() : QString();
    run.show(hasDocket ? QStringLiteral("Retrieving client for Docket Number: ") + docket
                       : QStringLiteral("Retrieving client for case ID: ") + QString::number(caseId));
    // Answers false so that each check can count, report and leave in one return statement.
    // Reporting goes through run.tell, which also writes the rows queued so far.
    auto skip = [&](const QString& text) {
        ++result.skipped;
        run.tell(text, ui::vbCritical);
        return false;
    };
    // officer
    const db::Value& officerId = c[u"Probation_Officer_ID"];
    // Stays empty when the ID is missing, not positive or unknown. NoticeOfficerName gets the raw
    // ID as well, so it can tell a case without an officer from one whose officer is not found.
    std::optional<OfficerRow> officerRow;
    if (!officerId.isNullOrEmpty() && officerId.toLong() > 0)
        if (const auto o = look.officers.find(officerId))
            officerRow = OfficerRow{(*o)[u"Title"], (*o)[u"First_Name"], (*o)[u"Last_Name"]};
    const QString officer = NoticeOfficerName(officerId, officerRow);
    // client
    const db::Value& people = c[u"People ID"];
    // A case without a People ID gets an empty table instead of a query, so it ends in the same
    // message as an unknown client, with nothing after the "#".
    const db::ResultTable clientRead =
        people.isNullOrEmpty()
            ? db::ResultTable()
            : run.conn.Query(QStringLiteral("SELECT ID, [First Name], Middle_Name, [Last Name], [Address Line 1], "
                                            "[Address Line 2], City, State, [Postal Code] FROM Clients WHERE ID = ?"),
                             {people});
    const auto client = db::FirstNamedRow(clientRead);
    if (!client) {
        // The docket number names the case when there is one: docket A12 with unknown client 57
        // gives "Docket Number A12 is missing Client #57". Without it, the notice date road falls
        // back to the case ID.
        if (hasDocket)
            return skip(QStringLiteral("Docket Number ") + docket + QStringLiteral(" is missing Client #") + textOrEmpty(people));
        if (noticeRoad)
            return skip(QStringLiteral("Case ID #") + QString::number(caseId) + QStringLiteral(" is missing Client #")
                        + textOrEmpty(people));
        return skip(QStringLiteral("Empty Docket Number is missing Client #") + textOrEmpty(people));
    }
    const db::NamedRow& cl = *client;
    const db::Value &first = cl[u"First Name"], &last = cl[u"Last Name"];
    run.show(!first.isNullOrEmpty() && !last.isNullOrEmpty()
                 ? QString(QStringLiteral("Retrieved Client: ") + first.toString() + u' ' + last.toString())
                 : QString(QStringLiteral("Retrieved Client ID: ") + cl[u"ID"].toString()));
    // referral
    const db::Value& referred = c[u"Referred By"];
    if (referred.isNullOrEmpty()) {
        // From here on the completion road names the case by its ID, even when it has a docket
        // number.
        if (!noticeRoad)
            return skip(QStringLiteral("Case ID ") + QString::number(caseId) + QStringLiteral(" has no Referred By."));
        if (hasDocket)
            return skip(QStringLiteral("Docket Number ") + docket + QStringLiteral(" has no Referred By entry."));
        return skip(QStringLiteral("Empty Docket Number has no Referred By entry."));
    }
    const auto jur = look.jurisdictions.find(referred);
    if (!jur) {
        if (!noticeRoad)
            return skip(QStringLiteral("Case ID ") + QString::number(caseId) + QStringLiteral(" has an invalid Referred By."));
        if (hasDocket)
            return skip(QStringLiteral("Docket Number ") + docket + QStringLiteral(" is missing Jurisdiction #")
                        + referred.toString());
        return skip(QStringLiteral("Empty Docket Number is missing Jurisdiction #") + referred.toString());
    }
    const db::Value& officeId = c[u"Office_Location_ID"];
    const auto office = look.offices.find(officeId);
    // A Null, empty or unknown office ID all end here, because find() answers none for each of
    // them.
    if (!office)
        return skip(QStringLiteral("Docket Number ") + docket + QStringLiteral(" is missing Office Location #")
                    + textOrEmpty(officeId));
    queueNotice(run, c, NoticeSources{cl, *jur, *office, officer});
    return true;
}

// The notices already on file for the type and date: kept, cleared or the
// run given up, as the person answers. False when the run ends here.
bool settleNoticesOnFile(Run& run, CreationResult& result)
{
    const CreationRequest& request = run.request;
    // Counts by the same type and date that are handed to ClearPendingNotices below, so the
    // question is about the notices a Yes would clear.
    const qint64 onFile = run.conn
                              .QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Mail Merge Notices] WHERE [Notice Date] = ? "
                                                         "AND [Notice Type ID] = ?"),
                                          {db::Value(request.noticeDate), db::Value(request.noticeTypeId)})
                              .toLong();
    if (onFile == 0)
        return true;
    const int answer =
        run.ask(QStringLiteral("Notices already on file for that date. Clear them?"), ui::vbYesNoCancel | ui::vbInformation);
    if (answer == ui::vbCancel) {
        result.outcome = Outcome::Cancelled;
        return false;
    }
    // Only Yes clears. No falls through to the final return: the old notices stay and the run adds
    // its own beside them.
    if (answer == ui::vbYes) {
        const ClearResult cleared = ClearPendingNotices(request.noticeTypeId, request.noticeDate);
        // A failed clear ends the run before the first insert, so new notices are not mixed with
        // old ones the person wanted gone.
        if (!cleared.cleared) {
            result.outcome = Outcome::ClearFailed;
            run.tell(NothingRemovedMessage(cleared) + QStringLiteral("\nNo notices were created."), ui::vbExclamation);
            return false;
        }
    }
    return true;
}

// The run on its open connection.
void createOn(Run& run, CreationResult& result)
{
    const CreationRequest& request = run.request;
    const db::ResultTable typeRead = run.conn.Query(
        QStringLiteral("SELECT Name, [SQL Query], [Use Completion Date], [Date Operator] FROM [Notice Types] WHERE ID = ?"),
        {db::Value(request.noticeTypeId)});
    const auto type = db::FirstNamedRow(typeRead);
    if (!type) {
        result.outcome = Outcome::NoType;
        run.tell(QStringLiteral("Please select a Notice Type first."), ui::vbInformation);
        return;
    }
    const QString typeName = (*type)[u"Name"].toString();
    const QString rule = textOrEmpty((*type)[u"SQL Query"]);
    run.completionRoad = (*type)[u"Use Completion Date"].toBool();
    const QString op = textOrEmpty((*type)[u"Date Operator"]);
    // Sets the outcome and tells the reason; the caller must still return, as `return refuse(...)`
    // does.
    auto refuse = [&](const QString& reason) {
        result.outcome = Outcome::RuleRefused;
        run.tell(QStringLiteral("The selection rule of notice type ") + typeName + QStringLiteral(" cannot be used: ") + reason,
                 ui::vbExclamation);
    };
    // The operator is joined into the SQL text, since a comparison operator cannot be a bound
    // value, so it must be one of the fixed list before the statement is built. A Null operator
    // arrives as empty text and is refused too.
    if (!IsNoticeDateOperator(op))
        return refuse(QStringLiteral("Invalid operator. Try =, <=, >=, <, or >"));

    // the selection: the type ID and the date bound, the rule as stored
    QString sql = NoticeSelectionSql(run.completionRoad, op);
    // One value per "?" of NoticeSelectionSql, in its order: the date alone on the completion
    // road, the type ID and then the date on the other.
    const db::Params params = run.completionRoad ? db::Params{db::Value(request.noticeDate)}
                                                 : db::Params{db::Value(request.noticeTypeId), db::Value(request.noticeDate)};
    // A type without a rule selects by the date bound alone. A rule such as Cases.[Total Fee] > 0
    // is appended after AND and can name any column of the tables in the FROM clause.
    if (!rule.isEmpty())
        sql += QStringLiteral(" AND ") + rule;
    db::ResultTable cases;
    try {
        // Has its own catch so that an error raised by the stored rule is reported as a refused
        // rule, with the engine's description, and not as the general failure of CreateNotices.
        cases = run.conn.QueryReadOnly(sql, params, request.ruleTimeoutSeconds);
    } catch (const db::DbError& e) {
        return refuse(e.description());
    }
    result.selected = int(cases.rows.size());
    if (cases.rows.empty()) {
        result.outcome = Outcome::NoCases;
        run.tell(QStringLiteral("There are no Notices to issue for that date."), ui::vbInformation);
        return;
    }
    run.tell(QStringLiteral("There are %1 cases for that date.").arg(result.selected), ui::vbInformation);
    // When this answers false it has already set the outcome, so nothing is set here.
    if (!settleNoticesOnFile(run, result))
        return;

    const LookUps look(run.conn);
    const db::Catalog& catalog = run.conn.catalog();
    // One width per insert column, in the insert's order, because NoticeRow indexes this list by
    // column position. Columns that are not text, or not in the catalog, get 0 and are not cut.
    for (const QString& name : insertColumns().names) {
        const auto* col = catalog.column(u"Mail Merge Notices", name);
        run.widths.push_back(col && (col->type == db::ColumnType::Text) ? col->width : 0);
    }
    const int n = result.selected;
    run.bar(0, n);
    for (int i = 0; i < n; ++i) {
        // The answer is not needed here: skipped cases are counted in `result`, and the bar moves
        // on for them too, so it ends at n of n.
        addNotice(run, look, db::NamedRow(cases, size_t(i)), result);
        run.bar(i + 1, n);
    }
    // Writes the rows left below kFlushRows, up to 199, which would otherwise be lost. Done is set
    // only after this, so an error in the last batch does not end as a finished run.
    run.flush();
    run.bar(0, 0);
    result.outcome = Outcome::Done;
}

} // namespace

const QStringList& NoticeInsertColumns() { return insertColumns().names; }

// The match is exact: "<>" or "< " with a space is not accepted, nor is an empty text.
bool IsNoticeDateOperator(const QString& op)
{
    static const QStringList ops{QStringLiteral("="), QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<"),
                                 QStringLiteral(">")};
    return ops.contains(op);
}

QString NoticeSelectionSql(bool completionDate, const QString& op)
{
    // Cases with no completion date are left out, because a comparison with Null is not true in
    // SQL.
    if (completionDate)
        return QStringLiteral("SELECT ") + kCaseColumns + QStringLiteral(" FROM Cases WHERE [Date Completed] ") + op
               + QStringLiteral(" ?");
    // The join gives one row per matching notice date of the type, not one per case. Both
    // statements end inside a WHERE clause, so that a rule can follow after AND.
    return QStringLiteral("SELECT ") + kCaseColumns
           + QStringLiteral(" FROM [Case Notice Dates] INNER JOIN Cases ON [Case Notice Dates].[Case ID] = Cases.ID "
                            "WHERE ([Case Notice Dates].[Notice Type ID] = ? AND [Case Notice Dates].[Date] ")
           + op + QStringLiteral(" ?)");
}

QString NoticeRuleRefusal(const QString& rule, bool completionDate, const QString& op)
{
    // An empty rule has nothing to refuse, and a wrong operator is reported by createOn's own
    // check.
    if (rule.isEmpty() || !IsNoticeDateOperator(op))
        return {};
    db::Connection c;
    // An unopened database also gives an empty answer, so empty does not prove that the rule can
    // run.
    if (!core::OpenConnection(c, core::session().MainConnectionString, false))
        return {};
    // values of the run's types: the type's ID and a date
    const db::Value day(QDate(2000, 1, 1));
    // Must match the parameters createOn builds, in number, order and type, because the statement
    // checked here is put together in the same way.
    const db::Params params = completionDate ? db::Params{day} : db::Params{db::Value(0), day};
    QString refused;
    try {
        refused = c.ReadOnlyRefusal(NoticeSelectionSql(completionDate, op) + QStringLiteral(" AND ") + rule, params);
    } catch (const db::DbError&) {
        // a rule the engine cannot read is kept as typed: the run reports it
    }
    core::CloseConnection(c);
    return refused;
}

CreationResult CreateNotices(const CreationRequest& request, const CreationProgress& progress, const CreationFeedback& feedback)
{
    CreationResult result;
    Run run(request, progress, feedback);
    // The outcome is still Failed from its default, with all counts 0; no message is told on this
    // path.
    if (!core::OpenConnection(run.conn, core::session().MainConnectionString, false))
        return result;
    try {
        createOn(run, result);
    } catch (const db::DbError& e) {
        result.outcome = Outcome::Failed;
        // Calls the handler directly and not run.tell, which would flush first: that would try the
        // failed batch again and could throw outside the try block.
        if (feedback.tell)
            feedback.tell(QStringLiteral("The notices could not be created.\n") + e.description()
                              + QStringLiteral("\nNotices written before this stay on file."),
                          ui::vbCritical);
    }
    // Copied after success and failure alike, so a failed run still reports the rows its earlier
    // batches stored.
    result.written = run.written;
    core::CloseConnection(run.conn);
    run.show(QString());
    return result;
}

} // namespace notices
