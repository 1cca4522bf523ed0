#include "platform/report/ReportQuery.h"

#include "platform/db/Connection.h"
#include "platform/db/QueryCursor.h"
#include "platform/report/Eval.h"
#include "platform/report/ReportError.h"
#include "platform/report/SelectionSql.h"

namespace report {

namespace {

// Names come from the schema description, which has none with "]".
QString bracketed(const QString& name)
{
    Q_ASSERT(!name.contains(u']'));
    return u'[' + name + u']';
}

QString columnSql(int tableIndex, const QString& column)
{
    return QStringLiteral("t%1.").arg(tableIndex) + bracketed(column);
}

db::Value normalized(db::Value v, db::ColumnType type)
{
    if (v.isNull())
        return v;
    switch (type) {
    case db::ColumnType::DateTime:
        if (v.kind() != db::Value::Kind::Date) {
            const QDateTime t = v.toDateTime();
            return t.isValid() ? db::Value(t) : db::Value();
        }
        return v;
    case db::ColumnType::YesNo:
        return v.kind() == db::Value::Kind::Bool ? v : db::Value(v.toBool());
    case db::ColumnType::Currency:
        return v.kind() == db::Value::Kind::Currency ? v : db::Value(v.toCurrency());
    case db::ColumnType::Single:
    case db::ColumnType::Double:
        return v.kind() == db::Value::Kind::Double ? v : db::Value(v.toDouble());
    case db::ColumnType::AutoNumber:
    case db::ColumnType::Long:
    case db::ColumnType::Integer:
    case db::ColumnType::Byte:
        return v.kind() == db::Value::Kind::Int ? v : db::Value(v.toLong());
    default:
        return v;
    }
}

QString composed(const QString& head, const QString& where, const QString& also, const QStringList& orderBy)
{
    QString sql = head;
    if (!where.isEmpty() && !also.isEmpty())
        sql += QStringLiteral(" WHERE (") + where + QStringLiteral(") AND ") + also;
    else if (!where.isEmpty() || !also.isEmpty())
        sql += QStringLiteral(" WHERE ") + where + also;
    if (!orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderBy.join(QStringLiteral(", "));
    return sql;
}

// A row of the read, its values in the kinds of their columns; false when
// the residue leaves it out.
bool keepRow(std::vector<db::Value>& values, const QueryPlan& plan, const Definition& def, Row& row)
{
    row.resize(plan.slots.size());
    for (size_t i = 0; i < plan.slots.size(); ++i)
        row[i] = i < values.size() ? normalized(std::move(values[i]), plan.slots[i].type) : db::Value();
    if (plan.residue.empty())
        return true;
    EvalEnv env;
    env.def = &def;
    env.row = &row;
    for (const Node* cond : plan.residue)
        if (!isTrue(*cond, env))
            return false;
    return true;
}

ReportError dataError(const QString& fileName, const db::DbError& e)
{
    return ReportError(QStringLiteral("The report %1 could not read its data:\n%2").arg(fileName, e.description()));
}

} // namespace

QueryPlan planQuery(Definition& def, const std::vector<SortField>& order)
{
    QueryPlan plan;
    const auto slotOf = [&plan](int table, const QString& column, db::ColumnType type) {
        for (size_t i = 0; i < plan.slots.size(); ++i)
            if (plan.slots[i].tableIndex == table && plan.slots[i].column == column)
                return int(i);
        plan.slots.push_back(QuerySlot{table, column, type});
        return int(plan.slots.size() - 1);
    };
    const auto assign = [&](Node* root) {
        if (!root)
            return;
        forEachNode(*root, [&](Node& n) {
            if (n.kind == Node::Kind::Field)
                n.slot = slotOf(n.tableIndex, n.column, n.columnType);
        });
    };
    for (FormulaField& f : def.formulas)
        assign(f.tree.get());
    assign(def.selection.get());
    for (Section& s : def.sections)
        for (Element& e : s.elements)
            assign(e.value.get());
    for (const Group& g : def.groups) {
        const TableRef& t = def.tables[size_t(g.field.tableIndex)];
        slotOf(g.field.tableIndex, g.field.column, t.columnTypes[size_t(t.columns.indexOf(g.field.column))]);
    }

    QStringList select;
    for (size_t i = 0; i < plan.slots.size(); ++i)
        select << columnSql(plan.slots[i].tableIndex, plan.slots[i].column) + QStringLiteral(" AS c%1").arg(i);
    if (select.isEmpty())
        select << QStringLiteral("1 AS c0");
    QString sql = QStringLiteral(" FROM ") + bracketed(def.tables.front().dbTable) + QStringLiteral(" AS t0");
    for (size_t i = 1; i < def.tables.size(); ++i) {
        const TableRef& t = def.tables[i];
        QStringList on;
        for (const JoinTerm& j : t.on)
            on << columnSql(j.left->tableIndex, j.left->column) + QStringLiteral(" = ")
                    + columnSql(j.right->tableIndex, j.right->column);
        sql += (t.leftJoin ? QStringLiteral(" LEFT JOIN ") : QStringLiteral(" INNER JOIN ")) + bracketed(t.dbTable)
            + QStringLiteral(" AS t%1 ON ").arg(i) + on.join(QStringLiteral(" AND "));
    }
    const SelectionSplit split = splitSelection(def.selection.get(), [](const Node& f) { return columnSql(f.tableIndex, f.column); });
    plan.where = split.where;
    plan.params = split.params;
    plan.residue = split.residue;
    plan.countSql = QStringLiteral("SELECT COUNT(*)") + sql + (plan.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + plan.where);
    plan.head = QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + sql;
    for (const SortField& s : order)
        plan.orderBy << columnSql(s.tableIndex, s.column)
                + (s.descending ? QStringLiteral(" DESC NULLS LAST") : QStringLiteral(" ASC NULLS FIRST"));
    if (!order.empty()) {
        plan.firstKey = columnSql(order.front().tableIndex, order.front().column);
        plan.firstDescending = order.front().descending;
    }
    plan.sql = composed(plan.head, plan.where, QString(), plan.orderBy);
    return plan;
}

RowSource::RowSource(const QString& connectionString, const QueryPlan& plan, const Definition& def)
    : plan_(plan), def_(def), fileName_(def.fileName)
{
    QStringList parts;
    if (plan.firstKey.isEmpty()) {
        parts << plan.sql;
    } else {
        // the Nulls of the first key and the others in two reads, so that an
        // index on that key serves each (an index keeps Nulls last on some
        // engines, where this order puts them first)
        QStringList valueOrder = plan.orderBy;
        valueOrder.front() = plan.firstKey + (plan.firstDescending ? QStringLiteral(" DESC") : QString());
        const QString nulls = composed(plan.head, plan.where, plan.firstKey + QStringLiteral(" IS NULL"), plan.orderBy.mid(1));
        const QString values = composed(plan.head, plan.where, plan.firstKey + QStringLiteral(" IS NOT NULL"), valueOrder);
        parts = plan.firstDescending ? QStringList{values, nulls} : QStringList{nulls, values};
    }
    try {
        connection_ = std::make_unique<db::Connection>();
        connection_->Open(connectionString);
        // every part opened here: reading may go on on another thread
        for (const QString& sql : parts)
            cursors_.push_back(connection_->OpenCursor(sql, plan.params));
    } catch (const db::DbError& e) {
        cursors_.clear();
        if (connection_ && connection_->IsOpen())
            connection_->Close();
        throw dataError(fileName_, e);
    }
}

RowSource::~RowSource()
{
    try {
        finish();
        if (connection_ && connection_->IsOpen())
            connection_->Close();
    } catch (const db::DbError&) {
        // closing reports nothing worth telling at this point
    }
}

void RowSource::finish()
{
    done_ = true;
    while (!cursors_.empty()) {
        auto c = std::move(cursors_.back());
        cursors_.pop_back();
        c->Close();
    }
}

bool RowSource::fetch()
{
    while (!done_) {
        if (next_ >= cursors_.size()) {
            finish();
            break;
        }
        try {
            batch_.clear();
            const int got = cursors_[next_]->Fetch(batch_, batchSize_);
            // a few rows for the first page, then larger reads
            batchSize_ = std::min(batchSize_ * 4, 4096);
            if (got == 0) {
                cursors_[next_++]->Close();
                continue;
            }
            read_ += got;
            for (auto& values : batch_) {
                auto row = std::make_shared<Row>();
                if (keepRow(values, plan_, def_, *row))
                    ahead_.push_back(std::move(row));
            }
            if (!ahead_.empty())
                return true;
        } catch (const db::DbError& e) {
            done_ = true;
            throw dataError(fileName_, e);
        }
    }
    return false;
}

const std::shared_ptr<const Row>& RowSource::peek(size_t k)
{
    static const std::shared_ptr<const Row> none;
    while (ahead_.size() <= k)
        if (!fetch())
            return none;
    return ahead_[k];
}

void RowSource::pop()
{
    if (!ahead_.empty())
        ahead_.pop_front();
}

} // namespace report
