/*
 * Edits a loaded definition in place, then hands it over to a Document. The setters write straight
 * into def_, and Run plans from whatever they left there, so they and SetDataSource come before
 * it. Run settles the sort order, plans the query, checks the tables and fields it needs on a
 * connection of its own, and moves def_ into the document along with a factory for row sources. An
 * error before that move leaves def_ with the report.
 */
#include "platform/report/Report.h"

#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/report/DefinitionFile.h"
#include "platform/report/ReportError.h"

namespace report {

std::unique_ptr<Report> Report::Open(const QString& path, const TableLookup& tables)
{
    return std::make_unique<Report>(loadDefinition(path, tables));
}

Report::Report(std::unique_ptr<Definition> def) : def_(std::move(def)) {}

QString Report::TableName(int table) const { return def_->tables.at(size_t(table)).name; }

QStringList Report::TableFields(int table) const
{
    const TableRef& t = def_->tables.at(size_t(table));
    QStringList out;
    for (const QString& c : t.columns)
        out << u'{' + t.name + u'.' + c + u'}';
    return out;
}

Section::Kind Report::AreaKind(int area) const { return def_->sections.at(size_t(area)).kind; }

void Report::SetAreaSuppress(int area, bool suppress) { def_->sections.at(size_t(area)).suppress = suppress; }

void Report::SetSelectionFormula(const QString& formula)
{
    // Parsed into a local first, so that a formula that cannot be read leaves the old selection,
    // text and tree, as it was.
    NodePtr tree;
    try {
        tree = parseFormula(formula);
    } catch (const FormulaError& e) {
        throw ReportError(describeFormulaError(QStringLiteral("The record selection formula"), formula, e.position, e.message));
    }
    def_->selectionText = formula;
    def_->selection = std::move(tree);
    def_->selectionLine = 0;
}

void Report::DeleteSortField(int index)
{
    def_->sorts.erase(def_->sorts.begin() + index);
}

void Report::AddSortField(int table, const QString& column, bool descending)
{
    const TableRef& t = def_->tables.at(size_t(table));
    const qsizetype i = t.columns.indexOf(column);
    // The name must match in letter case too. The check here keeps unknown columns out of the sort
    // list, which planQuery turns into SQL.
    if (i < 0)
        throw ReportError(QStringLiteral("The report file %1 has no field {%2.%3}.").arg(def_->fileName, t.name, column));
    def_->sorts.push_back(SortField{table, t.columns[i], descending});
}

void Report::SetFormula(const QString& name, const QString& text)
{
    FormulaField* f = def_->formula(name);
    if (!f)
        throw ReportError(QStringLiteral("The report file %1 has no formula field %2.").arg(def_->fileName, name));
    try {
        // The tree is assigned only when parsing succeeds, and the text after it, so the two stay
        // a pair when the parser throws.
        f->tree = parseFormula(text);
    } catch (const FormulaError& e) {
        throw ReportError(describeFormulaError(QStringLiteral("The formula field %1").arg(f->name), text, e.position, e.message));
    }
    f->text = text;
}

QString Report::Formula(const QString& name) const
{
    const FormulaField* f = def_->formula(name);
    // An unknown name and an empty formula both give an empty string; HasFormula tells them apart.
    return f ? f->text : QString();
}

namespace {

ReportError dataError(const Definition& def, const db::DbError& e)
{
    return ReportError(QStringLiteral("The report %1 could not read its data:\n%2").arg(def.fileName, e.description()));
}

} // namespace

std::shared_ptr<Document> Report::Run(bool preview)
{
    // The document took the definition in an earlier Run, which left def_ null.
    if (!def_)
        throw ReportError(QStringLiteral("The report has run already."));
    if (connectionString_.isEmpty())
        throw ReportError(QStringLiteral("The report file %1 has no data source.").arg(def_->fileName));
    bindDefinition(*def_);
    // Groups with a sort order come first, then the sort fields, then the groups marked original.
    // With groups A and B, B original, and a sort field C, the order is A, C, B. The first entry
    // matters most: planQuery builds its split reads around that key.
    std::vector<SortField> order;
    for (const Group& g : def_->groups)
        if (!g.original)
            order.push_back(g.field);
    order.insert(order.end(), def_->sorts.begin(), def_->sorts.end());
    for (const Group& g : def_->groups)
        if (g.original)
            order.push_back(g.field);
    plan_ = planQuery(*def_, order);

    try {
        db::Connection conn;
        conn.Open(connectionString_);
        const db::Catalog& catalog = conn.catalog();
        // An empty column checks the table alone. The ReportError thrown here is no DbError, so it
        // passes the catch below with its own message.
        const auto need = [&](int table, const QString& column) {
            const TableRef& t = def_->tables[size_t(table)];
            if (!catalog.table(t.dbTable))
                throw ReportError(QStringLiteral("The report file %1 needs the table [%2], which the database does not have.")
                                      .arg(def_->fileName, t.dbTable));
            if (!column.isEmpty() && !catalog.column(t.dbTable, column))
                throw ReportError(QStringLiteral("The report file %1 needs the field [%2].[%3], which the database does not have.")
                                      .arg(def_->fileName, t.dbTable, column));
        };
        for (size_t i = 0; i < def_->tables.size(); ++i) {
            need(int(i), QString());
            for (const JoinTerm& j : def_->tables[i].on) {
                need(j.left->tableIndex, j.left->column);
                need(j.right->tableIndex, j.right->column);
            }
        }
        for (const QuerySlot& s : plan_.slots)
            need(s.tableIndex, s.column);
        // Sort fields get no slot in the plan unless something else reads them, so the loop over
        // the slots does not cover them.
        for (const SortField& s : order)
            need(s.tableIndex, s.column);
        conn.Close();
    } catch (const db::DbError& e) {
        throw dataError(*def_, e);
    }
    // the document keeps the definition; its passes read by a copy of the plan
    const Definition* definition = def_.get();
    // The factory may be called after this report is gone, so it captures its own plan and
    // connection string. The definition's address is taken before the move and stays valid while
    // the document owns the definition.
    auto plan = std::make_shared<const QueryPlan>(plan_);
    const QString cs = connectionString_;
    auto doc = std::make_shared<Document>(std::move(def_), plan_.slots, [plan, definition, cs, preview] {
        return std::make_unique<RowSource>(cs, *plan, *definition, preview);
    });
    // Set before the first page is laid out, because bandEnv copies it into each environment.
    doc->printTime = platform::clock().now();
    doc->ensurePage(0);
    return doc;
}

} // namespace report
