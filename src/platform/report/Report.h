#pragma once
// A report opened from its file, with the operations a run applies to it:
// its data source, its areas' suppress switches, its record selection, its
// sort fields and its formula fields; then Run reads the database afresh and
// lays the report out on pages as its rows are read.
#include "platform/report/DefinitionFile.h"
#include "platform/report/Document.h"

#include <QString>
#include <memory>
#include <vector>

namespace report {

class Report {
public:
    // Reads the report file whole (the file is not held), its tables checked
    // against `tables`. Throws ReportError naming the file.
    static std::unique_ptr<Report> Open(const QString& path, const TableLookup& tables);
    explicit Report(std::unique_ptr<Definition> def);

    const Definition& definition() const { return *def_; }
    const QString& fileName() const { return def_->fileName; }

    // The connection string every table reads from; never shown or logged.
    void SetDataSource(const QString& connectionString) { connectionString_ = connectionString; }

    // The report's tables by formula name ("Work_Schedules") with their
    // fields in braces form ("{Work_Schedules.Date_Completed}"), in order.
    int TableCount() const { return int(def_->tables.size()); }
    QString TableName(int table) const;
    QStringList TableFields(int table) const;

    // The areas of the report and their suppress switches.
    int AreaCount() const { return int(def_->sections.size()); }
    Section::Kind AreaKind(int area) const;
    void SetAreaSuppress(int area, bool suppress);

    // The record selection; an empty text selects every row. Throws
    // ReportError for a formula that cannot be read, saying what and where.
    void SetSelectionFormula(const QString& formula);
    const QString& SelectionFormula() const { return def_->selectionText; }

    // The sort fields after the group fields, in order.
    const std::vector<SortField>& SortFields() const { return def_->sorts; }
    void DeleteSortField(int index);
    void AddSortField(int table, const QString& column, bool descending);

    // A formula field by name (any case). Throws ReportError when the report
    // has no such formula field or the text cannot be read.
    bool HasFormula(const QString& name) const { return def_->formula(name) != nullptr; }
    void SetFormula(const QString& name, const QString& text);
    QString Formula(const QString& name) const;

    // Reads the first rows and lays page 1 out; the document reads on as
    // more pages are asked for (Document.h). The report is used up. Throws
    // ReportError (the database's own error text included). Without a
    // preview (the pages go to a printer or a file) no page is wanted before
    // the others: the rows come from one read, the first ones not read apart.
    std::shared_ptr<Document> Run(bool preview = true);
    // The query of the last Run (for tests and benchmarks).
    const QueryPlan& lastPlan() const { return plan_; }

private:
    std::unique_ptr<Definition> def_;
    QString connectionString_;
    QueryPlan plan_;
};

} // namespace report
