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
        f->tree = parseFormula(text);
    } catch (const FormulaError& e) {
        throw ReportError(describeFormulaError(QStringLiteral("The formula field %1").arg(f->name), text, e.position, e.message));
    }
    f->text = text;
}

QString Report::Formula(const QString& name) const
{
    const FormulaField* f = def_->formula(name);
    return f ? f->text : QString();
}

namespace {

ReportError dataError(const Definition& def, const db::DbError& e)
{
    return ReportError(QStringLiteral("The report %1 could not read its data:\n%2").arg(def.fileName, e.description()));
}

// True when the node, or a formula field it names, holds a Count or Sum.
bool summarizes(const Node& root, const Definition& def, int depth = 0)
{
    bool found = false;
    forEachNode(root, [&](const Node& n) {
        if (n.kind == Node::Kind::Call && (n.func == Func::Count || n.func == Func::Sum))
            found = true;
        else if (n.kind == Node::Kind::FormulaRef && depth < 32)
            if (const FormulaField* f = def.formula(n.name); f && f->tree && summarizes(*f->tree, def, depth + 1))
                found = true;
    });
    return found;
}

// The pages of a report follow from its number of rows when every band has
// its section's height, none is left out when blank and no group changes
// pages: then only the rows of the pages reached need to be read. The ID of
// the primary table keeps the order the same from read to read.
bool pagesFollowFromCount(const Definition& def, const QueryPlan& plan)
{
    if (!def.groups.empty() || !plan.residue.empty() || !def.tables.front().columns.contains(QStringLiteral("ID")))
        return false;
    for (const Section& s : def.sections) {
        if (s.suppress)
            continue;
        // a section left out when blank depends on its rows' values
        if (s.suppressBlank)
            return false;
        for (const Element& e : s.elements)
            if (e.grow && e.kind == Element::Kind::Text)
                return false;
    }
    return true;
}

class QueryReader final : public RowReader {
public:
    QueryReader(QString connectionString, QueryPlan plan, const Definition& def)
        : connectionString_(std::move(connectionString)), plan_(std::move(plan)), def_(def)
    {
    }
    std::vector<Row> read(int limit) override
    {
        try {
            db::Connection conn;
            conn.Open(connectionString_);
            std::vector<Row> rows = runQuery(conn, plan_, def_, limit);
            conn.Close();
            return rows;
        } catch (const db::DbError& e) {
            throw dataError(def_, e);
        }
    }

private:
    QString connectionString_;
    QueryPlan plan_;
    const Definition& def_;
};

} // namespace

std::shared_ptr<Document> Report::Run()
{
    if (!def_)
        throw ReportError(QStringLiteral("The report has run already."));
    if (connectionString_.isEmpty())
        throw ReportError(QStringLiteral("The report file %1 has no data source.").arg(def_->fileName));
    bindDefinition(*def_);
    std::vector<SortField> order;
    for (const Group& g : def_->groups)
        if (!g.original)
            order.push_back(g.field);
    order.insert(order.end(), def_->sorts.begin(), def_->sorts.end());
    for (const Group& g : def_->groups)
        if (g.original)
            order.push_back(g.field);
    plan_ = planQuery(*def_, order);
    const bool asReached = pagesFollowFromCount(*def_, plan_);
    if (asReached) {
        order.push_back(SortField{0, QStringLiteral("ID"), false});
        plan_ = planQuery(*def_, order);
    }

    auto doc = std::make_shared<Document>();
    try {
        db::Connection conn;
        conn.Open(connectionString_);
        const db::Catalog& catalog = conn.catalog();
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
        for (const SortField& s : order)
            need(s.tableIndex, s.column);
        if (asReached)
            doc->rowTotal = int(conn.QueryValue(plan_.countSql, plan_.params).toLong());
        else {
            doc->rows = runQuery(conn, plan_, *def_);
            doc->rowTotal = int(doc->rows.size());
        }
        conn.Close();
    } catch (const db::DbError& e) {
        throw dataError(*def_, e);
    }
    doc->slots = plan_.slots;
    doc->def = std::move(def_);
    doc->printTime = platform::clock().now();
    for (const Section& s : doc->def->sections) {
        bool any = false;
        for (const Element& e : s.elements)
            any = any || (e.value && summarizes(*e.value, *doc->def));
        doc->sectionSummarizes.push_back(any);
    }
    layOut(*doc);
    if (asReached) {
        doc->reader = std::make_unique<QueryReader>(connectionString_, plan_, *doc->def);
        doc->ensurePage(0);
    }
    return doc;
}

} // namespace report
