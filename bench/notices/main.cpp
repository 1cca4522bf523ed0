// bench_notices: the mail-merge notices in an office of the large size
// (250,000 cases at scale 1) on SQLite and, with CORVANE_BENCH_PG set to a
// server's conninfo, PostgreSQL, each case set against the raw engine
// running the same statements:
//   creation, completion date   a "<=" type that uses the completion date,
//                               dated so that one case in 50 is selected
//                               (5,000 at scale 1): the selection, the small
//                               tables, each case's client and hours, the
//                               notices inserted in batches of 200, each
//                               batch its own transaction (the notices of
//                               the type are deleted, not timed, before each
//                               run)
//   creation, notice date       an "=" type on [Case Notice Dates] that holds
//                               a date of the type for every case, 50 dates,
//                               the same number of cases on each
//   export                      the notices of one type and date written as
//                               the merge file with the field names (raw:
//                               its one read); and that read alone on an
//                               open connection
//   list                        the notice list of both types read again and
//                               drawn (raw: the keys and the first page)
// Medians of several runs after a warm-up, with the machine's one-minute
// load average before and after each case (the machine may be shared).
//   bench_notices [--scale F] [--runs N] [--seed N]
#include "CaseDocuments.h"

#include "notices/CaseDocument.h"
#include "notices/NoticeCreation.h"
#include "notices/NoticeExport.h"
#include "notices/NoticeList.h"
#include "notices/frmMMListNotices.h"
#include "platform/base/AppContext.h"
#include "platform/db/Connection.h"
#include "platform/office/DocumentMerge.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/MsgBoxScript.h"
#include "support/BenchMain.h"
#include "support/BenchSession.h"
#include "support/Comparison.h"
#include "support/RawQueries.h"
#include "support/Timing.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kDates = 50; // notice dates of the notice-date type; one case in kDates per date
constexpr int kBatchRows = 200; // the notices of one insert batch, as the creation writes them

using benchsupport::median;
using benchsupport::Raw;
using benchsupport::RawStatement;
using benchsupport::rawStatement;
using benchsupport::timed;
using db::Value;

struct Figure {
    QString engine, what;
    qint64 rows = 0;
    double layerMs = 0, rawMs = 0;
    QString load;
    double layerMin = 0, rawMin = 0;
};

// The one-minute load average, as /proc/loadavg gives it.
QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(f.readAll()).section(u' ', 0, 0);
}

// The notice columns the creation writes, in its order.
const QStringList& noticeColumns() { return notices::NoticeInsertColumns(); }

QString bracketed(const QStringList& columns)
{
    QStringList out;
    for (const QString& c : columns)
        out << u'[' + c + u']';
    return out.join(QStringLiteral(", "));
}

// A statement for the raw engine with its dates written as the layer binds
// them (SQLite compares the stored text; a bare ISO date would not match).
RawStatement rawText(db::Connection& c, const QString& sql, db::Params params)
{
    for (Value& v : params)
        if (v.kind() == Value::Kind::Date)
            v = Value(db::formatDateTime(v.toDateTime()));
    return rawStatement(c, sql, params);
}

// What one engine's run works with.
struct Run {
    QString engine;
    int runs = 0;
    db::Connection& c;
    Raw& raw;
    std::vector<Figure>& out;

    void add(const QString& what, qint64 rows, const std::vector<double>& l, const std::vector<double>& r, const QString& load)
    {
        Figure f{engine,
                 what,
                 rows,
                 median(l),
                 median(r),
                 load,
                 *std::min_element(l.begin(), l.end()),
                 *std::min_element(r.begin(), r.end())};
        std::fprintf(stderr, "  %s %s: %.1f ms (raw %.1f), load %s\n", qPrintable(engine), qPrintable(what), f.layerMs, f.rawMs,
                     qPrintable(load));
        out.push_back(f);
    }
};

struct NoticeType {
    QString what;
    int id = 0;
    bool completionDate = false;
    QString op;
    QDate date;
};

int addType(db::Connection& c, const char* name, bool completionDate, const char* op)
{
    c.Execute(
        QStringLiteral("INSERT INTO [Notice Types] (Name, Prompt, [Date Operator], [Use Completion Date]) VALUES (?, ?, ?, ?)"),
        {Value(QString::fromLatin1(name)), Value(QStringLiteral("Notice date")), Value(QString::fromLatin1(op)),
         Value(completionDate)});
    return int(c.LastInsertId());
}

// The two types: "<=" on the completion date, dated so that one case in
// kDates is selected; "=" on a notice date that kDates dates share among
// all cases (not timed).
std::vector<NoticeType> prepareTypes(db::Connection& c)
{
    std::vector<NoticeType> types;
    const qint64 cases = c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM Cases")).toLong();
    const db::ResultTable done = c.Query(
        QStringLiteral("SELECT [Date Completed] FROM Cases WHERE [Date Completed] IS NOT NULL ORDER BY [Date Completed]"));
    if (done.rows.empty())
        throw std::runtime_error("the office has no completed case");
    const size_t nth = size_t(std::clamp<qint64>(cases / kDates, 1, qint64(done.rows.size()))) - 1;
    types.push_back({QStringLiteral("completion date <="), addType(c, "Bench Completion", true, "<="), true, QStringLiteral("<="),
                     done.rows[nth].at(0).toDateTime().date()});

    const int noticeType = addType(c, "Bench Reminder", false, "=");
    const QDate first(2024, 3, 1);
    c.Execute(QStringLiteral("INSERT INTO [Case Notice Dates] ([Case ID]) SELECT ID FROM Cases"));
    for (int k = 0; k < kDates; ++k)
        c.Execute(QStringLiteral("UPDATE [Case Notice Dates] SET [Notice Type ID] = ?, [Date] = ? "
                                 "WHERE [Case ID] - ([Case ID] / ?) * ? = ?"),
                  {Value(noticeType), Value(first.addDays(k)), Value(kDates), Value(kDates), Value(k)});
    types.push_back({QStringLiteral("notice date ="), noticeType, false, QStringLiteral("="), first.addDays(kDates / 2)});
    if (c.engine() == db::Engine::Postgres)
        c.Execute(QStringLiteral("ANALYZE"));
    return types;
}

ui::MsgBoxScript& boxes() { return platform::AppContext::instance().get<ui::MsgBoxScript>(); }

// The raw side of one creation: the statements the creation runs, made
// once from the notices a creation wrote (not timed).
struct RawCreation {
    std::vector<RawStatement> before; // the type, the selection, the count on file, the small tables
    std::vector<RawStatement> perCase; // each case's client and hours, in turn
    std::vector<RawStatement> inserts;

    RawCreation(db::Connection& c, const NoticeType& t)
    {
        const db::Params selection = t.completionDate ? db::Params{Value(t.date)} : db::Params{Value(t.id), Value(t.date)};
        before.push_back(rawText(
            c,
            QStringLiteral("SELECT Name, [SQL Query], [Use Completion Date], [Date Operator] FROM [Notice Types] WHERE ID = ?"),
            {Value(t.id)}));
        const QString selectSql = notices::NoticeSelectionSql(t.completionDate, t.op);
        before.push_back(rawText(c, selectSql, selection));
        before.push_back(rawText(c,
                                      QStringLiteral("SELECT COUNT(*) FROM [Mail Merge Notices] WHERE [Notice Date] = ? AND "
                                                     "[Notice Type ID] = ?"),
                                      {Value(t.date), Value(t.id)}));
        for (const char* small : {"SELECT ID, Title, First_Name, Last_Name FROM Probation_Officers",
                                  "SELECT ID, [Office Name], [Contact's Title], [Contact's Name], [Address Line 1], "
                                  "[Address Line 2], City, State, [Postal Code] FROM Jurisdictions",
                                  "SELECT ID, Location_Name, Address_Line_1, Address_Line_2, City, State, Postal_Code "
                                  "FROM Office_Locations"})
            before.push_back(rawText(c, QString::fromLatin1(small), {}));
        for (const auto& row : c.Query(selectSql, selection).rows) {
            perCase.push_back(
                rawText(c,
                             QStringLiteral("SELECT ID, [First Name], Middle_Name, [Last Name], [Address Line 1], "
                                            "[Address Line 2], City, State, [Postal Code] FROM Clients WHERE ID = ?"),
                             {row.at(2)}));
            perCase.push_back(rawText(
                c, QStringLiteral("SELECT SUM(Time_Completed) AS Total_Time FROM [Work Schedules] WHERE [Case ID] = ?"),
                {row.at(0)}));
        }
        // the raw values are texts: a Null is left out of its row's insert
        for (const auto& row : c.Query(QStringLiteral("SELECT %1 FROM [Mail Merge Notices] WHERE [Notice Type ID] = ? ORDER BY ID")
                                           .arg(bracketed(noticeColumns())),
                                       {Value(t.id)})
                                   .rows) {
            QStringList names;
            db::Params values;
            for (size_t i = 0; i < row.size(); ++i)
                if (!row[i].isNull()) {
                    names << noticeColumns().at(qsizetype(i));
                    values.push_back(row[i]);
                }
            inserts.push_back(rawText(c,
                                           QStringLiteral("INSERT INTO [Mail Merge Notices] (%1) VALUES (%2)")
                                               .arg(bracketed(names), QStringList(names.size(), QStringLiteral("?")).join(u',')),
                                           values));
        }
    }

    // The raw selection gives the cases the creation selected.
    void check(Raw& raw) const
    {
        if (raw.run(before[1]) != long(perCase.size() / 2) || inserts.size() != perCase.size() / 2)
            throw std::runtime_error("the raw selection does not give the creation's cases");
    }

    // The statements in the creation's order: the reads, then each case's
    // two reads with a batch inserted after every kBatchRows cases.
    void run(Raw& raw) const
    {
        for (const RawStatement& s : before)
            raw.run(s);
        size_t written = 0;
        auto flush = [&](size_t upTo) {
            if (written == upTo)
                return;
            raw.run({"BEGIN", {}});
            for (; written < upTo; ++written)
                raw.run(inserts[written]);
            raw.run({"COMMIT", {}});
        };
        for (size_t i = 0; i < perCase.size() / 2; ++i) {
            raw.run(perCase[2 * i]);
            raw.run(perCase[2 * i + 1]);
            if ((i + 1) % kBatchRows == 0)
                flush(std::min(i + 1, inserts.size()));
        }
        flush(inserts.size());
    }
};

void measureCreation(Run& r, const NoticeType& t)
{
    const QString loadBefore = loadAverage();
    notices::CreationRequest request;
    request.noticeTypeId = t.id;
    request.noticeDate = t.date;
    request.dateSent = t.date;
    const Value type(t.id);
    std::unique_ptr<RawCreation> rawWork;
    std::vector<double> l, raw;
    qint64 written = 0;
    for (int run = 0; run <= r.runs; ++run) {
        r.c.Execute(QStringLiteral("DELETE FROM [Mail Merge Notices] WHERE [Notice Type ID] = ?"), {type});
        notices::CreationResult result;
        const double lt = timed([&] { result = notices::CreateNotices(request); });
        if (result.outcome != notices::CreationResult::Outcome::Done || result.skipped != 0 || result.written != result.selected)
            throw std::runtime_error("the creation did not write a notice for each case");
        written = result.written;
        benchsupport::settle();
        if (!rawWork) {
            rawWork = std::make_unique<RawCreation>(r.c, t);
            rawWork->check(r.raw);
        }
        const qint64 last = r.c.QueryValue(QStringLiteral("SELECT MAX(ID) FROM [Mail Merge Notices]")).toLong();
        const double rt = timed([&] { rawWork->run(r.raw); });
        r.c.Execute(QStringLiteral("DELETE FROM [Mail Merge Notices] WHERE ID > ?"), {Value(last)});
        if (run > 0) {
            l.push_back(lt);
            raw.push_back(rt);
        }
    }
    r.add(QStringLiteral("creation, ") + t.what, written, l, raw, loadBefore + QStringLiteral(" / ") + loadAverage());
}

void measureExport(Run& r, const NoticeType& t)
{
    const QString loadBefore = loadAverage();
    const qint64 count = r.c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Mail Merge Notices] WHERE [Notice Type ID] = ? AND "
                                                       "[Notice Date] = ?"),
                                        {Value(t.id), Value(t.date)})
                             .toLong();
    const RawStatement read = rawText(r.c, notices::NoticeExportSql(), {Value(t.id), Value(t.date)});
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("notices.txt"));
    std::vector<double> l, raw;
    for (int run = 0; run <= r.runs; ++run) {
        const double lt = timed([&] {
            const notices::ExportResult e = notices::ExportNotices(file, t.id, t.date, true);
            if (!e.ok || e.written != count)
                throw std::runtime_error("the export did not write every notice");
        });
        const double rt = timed([&] {
            if (r.raw.run(read) != count)
                throw std::runtime_error("the raw export read does not give every notice");
        });
        if (run > 0) {
            l.push_back(lt);
            raw.push_back(rt);
        }
    }
    r.add(QStringLiteral("export, ") + t.what, count, l, raw, loadBefore + QStringLiteral(" / ") + loadAverage());

    // the export's read alone on the open connection: what the file costs
    const QString readBefore = loadAverage();
    std::vector<double> lr, rr;
    for (int run = 0; run <= r.runs; ++run) {
        const double lt = timed([&] {
            if (qint64(r.c.Query(notices::NoticeExportSql(), {Value(t.id), Value(t.date)}).rows.size()) != count)
                throw std::runtime_error("the export read does not give every notice");
        });
        const double rt = timed([&] { r.raw.run(read); });
        if (run > 0) {
            lr.push_back(lt);
            rr.push_back(rt);
        }
    }
    r.add(QStringLiteral("export read alone, ") + t.what, count, lr, rr, readBefore + QStringLiteral(" / ") + loadAverage());
}

void measureList(Run& r)
{
    const QString loadBefore = loadAverage();
    const qint64 count = r.c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Mail Merge Notices]")).toLong();
    const QString listSql = notices::NoticeListSpec().listSql;
    auto& list = ui::form<notices::frmMMListNotices>();
    list.show();
    std::vector<double> l, raw;
    for (int run = 0; run <= r.runs; ++run) {
        const double lt = timed([&] {
            list.RefreshList();
            list.grid()->viewport()->repaint();
        });
        if (list.listControl().RecordCount() != count)
            throw std::runtime_error("the list does not hold every notice");
        const double rt = timed([&] { benchsupport::rawListRead(r.raw, r.c, listSql, {}); });
        if (run > 0) {
            l.push_back(lt);
            raw.push_back(rt);
        }
    }
    list.unload();
    benchsupport::settle();
    r.add(QStringLiteral("list, both types"), count, l, raw, loadBefore + QStringLiteral(" / ") + loadAverage());
}

// The documents of `count` cases spread over the office, each read and
// merged into a letter template and written as its own file: the reads on
// the run's one connection, the template read once. Raw engine: the same
// statement for each case, and the template's archive written again by
// libzip with the body the first case's merge gave (its other parts copied
// as stored).
void measureCaseDocuments(Run& r, int count)
{
    const QString loadBefore = loadAverage();
    QTemporaryDir dir;
    const QString templ = benchnotices::WriteLetterTemplate(dir.path());
    std::vector<int> cases;
    {
        const db::ResultTable ids = r.c.Query(QStringLiteral("SELECT ID FROM Cases ORDER BY ID"));
        const size_t step = std::max<size_t>(1, ids.rows.size() / size_t(count));
        for (size_t i = 0; i < ids.rows.size() && int(cases.size()) < count; i += step)
            cases.push_back(int(ids.rows[i].at(0).toLong()));
    }
    const QDate date(2026, 12, 14);
    std::vector<RawStatement> reads;
    for (int id : cases)
        reads.push_back(rawText(r.c, notices::CaseMergeSql(), notices::CaseMergeParams(id)));
    const benchnotices::RawArchiveWriter rawWriter(templ, QStringLiteral("word/document.xml"));
    QByteArray rawBody; // the first case's merged body
    const QString what = QStringLiteral("case documents, one connection");
    std::vector<double> l, raw;
    for (int run = 0; run <= r.runs; ++run) {
        const double lt = benchsupport::timedStep(r.engine, what, "corvane", run, [&] {
            const office::MergeTemplate letter(templ);
            for (size_t i = 0; i < cases.size(); ++i) {
                const notices::CaseMergeData data = notices::ReadCaseMergeRecord(r.c, cases[i], date);
                if (!data.complete())
                    throw std::runtime_error("a case of the office lacks what its document needs");
                QHash<QString, QString> values;
                for (const notices::MergeFieldSpec& f : notices::MergeFields())
                    values.insert(notices::CaseFieldName(f.field), data.record[f.field].value_or(QString()));
                const office::MergeOutcome merged = letter.write(dir.filePath(QStringLiteral("doc-%1.docx").arg(i)), values);
                if (!merged.ok || merged.merged != notices::kMergeFieldCount + 1)
                    throw std::runtime_error("a document was not merged whole");
            }
        });
        if (rawBody.isEmpty()) {
            rawBody = benchnotices::ReadPart(dir.filePath(QStringLiteral("doc-0.docx")), QStringLiteral("word/document.xml"));
            if (rawBody.isEmpty())
                throw std::runtime_error("the merged body cannot be read back");
        }
        const double rt = benchsupport::timedStep(r.engine, what, "raw", run, [&] {
            for (size_t i = 0; i < cases.size(); ++i) {
                if (r.raw.run(reads[i]) != 1)
                    throw std::runtime_error("the raw read does not give the case");
                rawWriter.write(dir.filePath(QStringLiteral("raw-%1.docx").arg(i)), rawBody);
            }
        });
        if (run > 0) {
            l.push_back(lt);
            raw.push_back(rt);
        }
    }
    if (!office::MergeTemplate(dir.filePath(QStringLiteral("raw-0.docx"))).ok())
        throw std::runtime_error("the raw side's document does not read");
    r.add(what, qint64(cases.size()), l, raw, loadBefore + QStringLiteral(" / ") + loadAverage());
}

} // namespace

int main(int argc, char** argv)
{
    benchsupport::defaultToOffscreen();
    QApplication app(argc, argv);
    benchsupport::RunOptions options;
    options.runs = 5;
    // --documents N: the case documents alone, of N cases (for callgrind)
    QStringList args = app.arguments().mid(1);
    int documentsOnly = 0;
    if (const qsizetype at = args.indexOf(QStringLiteral("--documents")); at >= 0 && at + 1 < args.size()) {
        documentsOnly = args.at(at + 1).toInt();
        args.remove(at, 2);
    }
    if (!benchsupport::parseRunOptions(args, options, "bench_notices [--scale F] [--runs N] [--seed N] [--documents N]"))
        return 2;

    std::vector<Figure> figures;
    const int rc = benchsupport::runOnEachEngine(
        "bench_notices", QStringLiteral("notices"), options, QString(), [&](const benchsupport::EngineDatabase& d) {
            db::Connection c;
            c.Open(d.connectionString);
            std::fprintf(stderr, "%s: the notice types...\n", qPrintable(d.engine));
            const std::vector<NoticeType> types = prepareTypes(c);
            const std::unique_ptr<Raw> raw = benchsupport::rawEngineOf(d);
            Run r{d.engine, options.runs, c, *raw, figures};
            boxes().activate([](const QString& failure) { throw std::runtime_error(failure.toStdString()); });
            if (documentsOnly > 0) {
                measureCaseDocuments(r, documentsOnly);
            } else {
                for (const NoticeType& t : types) {
                    measureCreation(r, t);
                    measureExport(r, t);
                }
                measureList(r);
                measureCaseDocuments(r, 1000);
            }
            boxes().deactivate();
        });
    if (rc != 0)
        return rc;

    std::printf("\nbench_notices, %s, %s, %d cores, office scale %g, medians of %d runs\n\n",
                qPrintable(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))),
                qPrintable(QSysInfo::prettyProductName()), QThread::idealThreadCount(), options.scale, options.runs);
    std::printf("| engine | what | rows | Corvane (min / median) | raw engine (min / median) | ratio of medians | load (1 min, "
                "before / after) |\n|---|---|---:|---:|---:|---:|---|\n");
    for (const Figure& f : figures)
        std::printf("| %s | %s | %lld | %.0f / %.0f ms | %.0f / %.0f ms | %.2f | %s |\n", qPrintable(f.engine),
                    qPrintable(f.what), f.rows, f.layerMin, f.layerMs, f.rawMin, f.rawMs, f.rawMs > 0 ? f.layerMs / f.rawMs : 0.0,
                    qPrintable(f.load));
    return 0;
}
