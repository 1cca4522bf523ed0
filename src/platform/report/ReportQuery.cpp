#include "platform/report/ReportQuery.h"

#include "platform/db/Connection.h"
#include "platform/db/QueryCursor.h"
#include "platform/report/Eval.h"
#include "platform/report/ReportError.h"
#include "platform/report/SelectionSql.h"

#include <algorithm>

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

// A table's join terms, as a condition.
QString onSql(const TableRef& t)
{
    QStringList on;
    for (const JoinTerm& j : t.on)
        on << columnSql(j.left->tableIndex, j.left->column) + QStringLiteral(" = ")
                  + columnSql(j.right->tableIndex, j.right->column);
    return on.join(QStringLiteral(" AND "));
}

// The join of the definition's table i (inner where `inner`).
QString joinSql(const TableRef& t, size_t i, bool inner)
{
    return (t.leftJoin && !inner ? QStringLiteral(" LEFT JOIN ") : QStringLiteral(" INNER JOIN ")) + bracketed(t.dbTable)
           + QStringLiteral(" AS t%1 ON ").arg(i) + onSql(t);
}

// v in the kind of its column, in place (most values already are).
void normalize(db::Value& v, db::ColumnType type)
{
    if (v.isNull())
        return;
    using K = db::Value::Kind;
    switch (type) {
    case db::ColumnType::DateTime:
        if (v.kind() != K::Date) {
            const QDateTime t = v.toDateTime();
            v = t.isValid() ? db::Value(t) : db::Value();
        }
        return;
    case db::ColumnType::YesNo:
        if (v.kind() != K::Bool)
            v = db::Value(v.toBool());
        return;
    case db::ColumnType::Currency:
        if (v.kind() != K::Currency)
            v = db::Value(v.toCurrency());
        return;
    case db::ColumnType::Single:
    case db::ColumnType::Double:
        if (v.kind() != K::Double)
            v = db::Value(v.toDouble());
        return;
    case db::ColumnType::AutoNumber:
    case db::ColumnType::Long:
    case db::ColumnType::Integer:
    case db::ColumnType::Byte:
        if (v.kind() != K::Int)
            v = db::Value(v.toLong());
        return;
    default:
        return;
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
    // the read's row becomes the report's: no value is copied
    row = std::move(values);
    row.resize(plan.slots.size());
    for (size_t i = 0; i < plan.slots.size(); ++i)
        normalize(row[i], plan.slots[i].type);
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

// The plan's slots: one a column that a formula, the selection, an element
// or a group reads, each field of their trees given its slot.
void assignSlots(QueryPlan& plan, Definition& def)
{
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
}

} // namespace

QueryPlan planQuery(Definition& def, const std::vector<SortField>& order)
{
    QueryPlan plan;
    assignSlots(plan, def);

    QStringList select;
    for (size_t i = 0; i < plan.slots.size(); ++i)
        select << columnSql(plan.slots[i].tableIndex, plan.slots[i].column) + QStringLiteral(" AS c%1").arg(i);
    if (select.isEmpty())
        select << QStringLiteral("1 AS c0");
    // the tables joined; those marked inner are joined inner whatever the definition says
    const auto joins = [&def](const std::vector<bool>& inner) {
        QString sql = QStringLiteral(" FROM ") + bracketed(def.tables.front().dbTable) + QStringLiteral(" AS t0");
        for (size_t i = 1; i < def.tables.size(); ++i)
            sql += joinSql(def.tables[i], i, inner[i]);
        return sql;
    };
    const QString sql = joins(std::vector<bool>(def.tables.size(), false));
    const SelectionSplit split = splitSelection(def.selection.get(), [](const Node& f) { return columnSql(f.tableIndex, f.column); });
    plan.where = split.where;
    plan.params = split.params;
    plan.residue = split.residue;
    plan.countSql = QStringLiteral("SELECT COUNT(*)") + sql + (plan.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + plan.where);
    plan.head = QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + sql;
    plan.fromAt = plan.head.size() - sql.size();
    // a table joined on its own ID (the primary key) gives a row one match at most
    plan.toOne = def.tables.front().columns.contains(QStringLiteral("ID"))
                 && std::all_of(def.tables.begin() + 1, def.tables.end(), [](const TableRef& t) {
                        return std::any_of(t.on.begin(), t.on.end(), [](const JoinTerm& j) { return j.right->column == u"ID"; });
                    });
    for (const SortField& s : order)
        plan.orderBy << columnSql(s.tableIndex, s.column)
                + (s.descending ? QStringLiteral(" DESC NULLS LAST") : QStringLiteral(" ASC NULLS FIRST"));
    if (!order.empty()) {
        plan.firstKey = columnSql(order.front().tableIndex, order.front().column);
        plan.firstDescending = order.front().descending;
        plan.firstTable = order.front().tableIndex;
        plan.firstColumn = order.front().column;
        // a row whose first key has a value has a match in the key's table,
        // and in every table that one hangs on
        std::vector<bool> inner(def.tables.size(), false);
        std::vector<int> todo{plan.firstTable};
        while (!todo.empty()) {
            const int t = todo.back();
            todo.pop_back();
            if (t <= 0 || inner[size_t(t)])
                continue;
            inner[size_t(t)] = true;
            for (const JoinTerm& j : def.tables[size_t(t)].on)
                todo.push_back(j.left->tableIndex);
        }
        plan.innerHead = QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + joins(inner);
        // a key's table joined to the primary one alone is named first, so
        // that the database goes from its values to their rows whatever
        // index the selection could use (SQLite keeps a CROSS JOIN's order)
        const TableRef& key = def.tables[size_t(plan.firstTable)];
        const auto onPrimary = [&](const JoinTerm& j) {
            const int a = j.left->tableIndex, b = j.right->tableIndex;
            return (a == 0 && b == plan.firstTable) || (b == 0 && a == plan.firstTable);
        };
        if (plan.firstTable > 0 && !key.on.empty() && std::all_of(key.on.begin(), key.on.end(), onPrimary)) {
            QString others;
            for (size_t i = 1; i < def.tables.size(); ++i)
                if (int(i) != plan.firstTable)
                    others += joinSql(def.tables[i], i, false);
            const QString primary = bracketed(def.tables.front().dbTable) + QStringLiteral(" AS t0");
            plan.innerHead = QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
                             + bracketed(key.dbTable) + QStringLiteral(" AS t%1").arg(plan.firstTable)
                             + QStringLiteral(" CROSS JOIN ") + primary + others;
            plan.innerLink = onSql(key);
            // the Nulls: the key's table joined first, so that the rows with
            // a key are passed over before the others are joined
            plan.nullsHead = QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + primary
                             + joinSql(key, size_t(plan.firstTable), false) + others;
        }
    }
    plan.sql = composed(plan.head, plan.where, QString(), plan.orderBy);
    return plan;
}

namespace {

constexpr int KeysRead[] = {1, 16};
// The rows a server reads first on their own, for the first page, before the
// whole read that follows (and passes over them).
constexpr int FirstRows = 256;

// The IDs of the tables: a row of the join is one row of each (or none), so
// that an order they end makes two reads of the same rows give them alike;
// empty where a table has no ID.
QStringList tableIds(const Definition& def)
{
    QStringList ids;
    for (size_t i = 0; i < def.tables.size(); ++i) {
        if (!def.tables[i].columns.contains(QStringLiteral("ID")))
            return {};
        ids << columnSql(int(i), QStringLiteral("ID"));
    }
    return ids;
}

} // namespace

// The texts of the reads in order: one, or the Nulls of the first key and
// the others apart (nullsAt: the Nulls' read), and when the first key is a
// joined table's (byKeys) the reads of its values and of the rest.
QStringList RowSource::readTexts(const QueryPlan& plan, const Definition& def, int& nullsAt, bool& byKeys)
{
    QStringList texts;
    const TableRef* keyTable = plan.firstKey.isEmpty() ? nullptr : &def.tables[size_t(plan.firstTable)];
    if (!keyTable || !keyTable->indexed.contains(plan.firstColumn)) {
        // no index serves the order: one read, sorted once
        texts << plan.sql;
    } else {
        // the Nulls of the first key and the others in two reads, so that an
        // index on that key serves each (an index keeps Nulls last on some
        // engines, where this order puts them first)
        QStringList valueOrder = plan.orderBy;
        valueOrder.front() = plan.firstKey + (plan.firstDescending ? QStringLiteral(" DESC") : QString());
        byKeys = plan.firstTable > 0;
        // the Nulls of a joined table's key are found by going through the
        // primary table: ordered by the key first all the same (every row of
        // this part has it Null), so that no index of the primary table is
        // walked for the order
        const QString nulls = composed(plan.nullsHead.isEmpty() ? plan.head : plan.nullsHead, plan.where,
                                       plan.firstKey + QStringLiteral(" IS NULL"), byKeys ? plan.orderBy : plan.orderBy.mid(1));
        QString values;
        if (byKeys) {
            const QString range = plan.firstDescending ? QStringLiteral(" <= ? AND ") + plan.firstKey + QStringLiteral(" >= ?")
                                                       : QStringLiteral(" >= ? AND ") + plan.firstKey + QStringLiteral(" <= ?");
            const QString link = plan.innerLink.isEmpty() ? QString() : plan.innerLink + QStringLiteral(" AND ");
            values = composed(plan.innerHead, plan.where, link + plan.firstKey + range, valueOrder);
            // the rest: every row with a value, those read already skipped
            rest_.sql = composed(plan.head, plan.where, plan.firstKey + QStringLiteral(" IS NOT NULL"), valueOrder);
            const QString key = QStringLiteral("k.[") + plan.firstColumn + u']';
            const db::ColumnType type = keyTable->columnTypes[size_t(keyTable->columns.indexOf(plan.firstColumn))];
            for (int i = 0; i < 2; ++i) {
                QString sql = QStringLiteral("SELECT TOP %1 ").arg(KeysRead[i]) + key + QStringLiteral(" FROM [")
                              + keyTable->dbTable + QStringLiteral("] AS k WHERE ") + key + QStringLiteral(" IS NOT NULL");
                if (i > 0)
                    sql +=
                        QStringLiteral(" AND ") + key + (plan.firstDescending ? QStringLiteral(" < ?") : QStringLiteral(" > ?"));
                sql += QStringLiteral(" ORDER BY ") + key + (plan.firstDescending ? QStringLiteral(" DESC") : QString());
                keys_[i].sql = sql;
                keys_[i].columnTypes = {type};
            }
        } else {
            values = composed(plan.head, plan.where, plan.firstKey + QStringLiteral(" IS NOT NULL"), valueOrder);
        }
        texts = plan.firstDescending ? QStringList{values, nulls} : QStringList{nulls, values};
        nullsAt = plan.firstDescending ? 1 : 0;
    }
    return texts;
}

// The parts of the read prepared on the connection, every text made ready
// here (the reading may go on on another thread).
void RowSource::prepareParts(const QStringList& texts, int nullsAt, bool byKeys, bool firstRowsApart, bool server,
                             const std::vector<db::ColumnType>& types)
{
    const QueryPlan& plan = plan_;
    const QStringList ids = tableIds(def_);
    const QString id = columnSql(0, QStringLiteral("ID"));
    const auto add = [&](Part p, const QString& text, bool allRows = false) {
        p.statement = connection_->PrepareCursor(text);
        p.statement.columnTypes = types;
        p.statement.allRows = allRows;
        parts_.push_back(std::move(p));
    };
    // every text made ready here: the reading may go on on another thread
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString& sql = texts[i];
        Part p;
        p.params = plan.params;
        p.byKeys = byKeys && i != nullsAt;
        const bool sorted = sql.contains(QStringLiteral(" ORDER BY "));
        if (server && !p.byKeys && !ids.isEmpty()) {
            // both in one whole order, ended by every table's ID
            const QString text =
                sql + (sorted ? QStringLiteral(", ") : QStringLiteral(" ORDER BY ")) + ids.join(QStringLiteral(", "));
            if (firstRowsApart) {
                Part first;
                first.first = true;
                first.params = plan.params;
                add(std::move(first), QStringLiteral("SELECT TOP %1 ").arg(FirstRows) + text.mid(7));
            }
            add(std::move(p), text, true);
        } else if (!server && plan.toOne && i == nullsAt && byKeys) {
            // SQLite reads the table's row for every row of the index it
            // ranges over before it can join the key's table: the Nulls
            // are picked by their IDs first, where an index holding the
            // selection's columns serves alone
            const QString from = (plan.nullsHead.isEmpty() ? plan.head : plan.nullsHead).mid(plan.fromAt);
            const QString isNull = plan.firstKey + QStringLiteral(" IS NULL");
            const QString pick = composed(QStringLiteral("SELECT ") + id + from, plan.where, isNull, {});
            p.params.insert(p.params.end(), plan.params.begin(), plan.params.end());
            add(std::move(p),
                composed(plan.nullsHead.isEmpty() ? plan.head : plan.nullsHead, plan.where,
                         isNull + QStringLiteral(" AND ") + id + QStringLiteral(" IN (") + pick + u')', plan.orderBy));
        } else if (!server && plan.toOne && texts.size() == 1 && sorted) {
            // One sorted read: SQLite joins and sorts every row before
            // the first. The first rows' IDs are picked on their own, the
            // tables the selection and the order do not name left out
            // (each row of the primary table is one row of the join),
            // then the whole read passes over them, both ended by the ID.
            const QStringList order = plan.orderBy + QStringList{id};
            if (firstRowsApart) {
                const QString pick = composed(QStringLiteral("SELECT TOP %1 ").arg(FirstRows) + id + plan.head.mid(plan.fromAt),
                                              plan.where, QString(), order);
                Part first;
                first.first = true;
                first.params = plan.params;
                add(std::move(first), composed(plan.head, QString(), id + QStringLiteral(" IN (") + pick + u')', order));
            }
            add(std::move(p), composed(plan.head, plan.where, QString(), order));
        } else {
            add(std::move(p), sql);
        }
    }
}

RowSource::RowSource(const QString& connectionString, const QueryPlan& plan, const Definition& def, bool firstRowsApart)
    : plan_(plan), def_(def), fileName_(def.fileName)
{
    // the columns' types are those of the slots: no cursor needs to ask
    std::vector<db::ColumnType> types;
    for (const QuerySlot& s : plan.slots)
        types.push_back(s.type);
    int nullsAt = -1; // the read of the first key's Nulls, in texts
    bool byKeys = false;
    const QStringList texts = readTexts(plan, def, nullsAt, byKeys);
    try {
        connection_ = std::make_unique<db::Connection>();
        connection_->Open(connectionString);
        // A server plans a cursor for its first rows, and a read that must
        // sort every row first gives none before it is done: its first rows
        // are read on their own (planned for a few), then the whole read
        // (planned for every row) passes over them.
        const bool server = connection_->engine() == db::Engine::Postgres;
        prepareParts(texts, nullsAt, byKeys, firstRowsApart, server, types);
        if (byKeys) {
            for (db::CursorStatement& k : keys_) {
                std::vector<db::ColumnType> type = k.columnTypes;
                k = connection_->PrepareCursor(k.sql);
                k.columnTypes = std::move(type);
            }
            rest_ = connection_->PrepareCursor(rest_.sql);
            rest_.columnTypes = types;
            rest_.allRows = true;
        }
        openNext();
    } catch (const db::DbError& e) {
        cursor_.reset();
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
    part_ = parts_.size();
    if (cursor_) {
        auto c = std::move(cursor_);
        c->Close();
    }
}

// The next values of the first key: the first and the last of them.
std::vector<db::Value> RowSource::nextKeys()
{
    if (keysDone_ || keyRound_ > 1)
        return {};
    const int round = keyRound_;
    db::Params params;
    if (keyRound_ > 0)
        params.push_back(lastKey_);
    std::vector<std::vector<db::Value>> rows;
    auto c = connection_->OpenCursor(keys_[round], params);
    while (c->Fetch(rows, KeysRead[round]) > 0 && int(rows.size()) < KeysRead[round]) {
    }
    c->Close();
    ++keyRound_;
    if (int(rows.size()) < KeysRead[round])
        keysDone_ = true;
    if (rows.empty())
        return {};
    lastKey_ = rows.back().at(0);
    return {rows.front().at(0), lastKey_};
}

// Opens the cursor of the part being read (of its next range of keys); none
// once every part is read.
void RowSource::openNext()
{
    while (part_ < parts_.size()) {
        Part& p = parts_[part_];
        cursorByKeys_ = false;
        if (!p.byKeys) {
            if (cursorFirst_) {
                cursorFirst_ = false;
                // fewer than asked for: the first rows were all of them
                if (readFirst_ < FirstRows) {
                    ++part_;
                    continue;
                }
                skip_ = readFirst_;
            }
            cursor_ = connection_->OpenCursor(p.statement, p.params);
            ++part_;
            cursorFirst_ = p.first;
            readFirst_ = 0;
            skip_ -= cursor_->Skip(skip_);
            return;
        }
        const std::vector<db::Value> keys = nextKeys();
        if (!keys.empty()) {
            db::Params params = p.params;
            params.insert(params.end(), keys.begin(), keys.end());
            cursor_ = connection_->OpenCursor(p.statement, params);
            cursorByKeys_ = true;
            return;
        }
        ++part_;
        // the values after the first few, in one read: the database sorts
        // them as it sees fit, and the rows of the first values are passed over
        if (!keysDone_) {
            keysDone_ = true;
            cursor_ = connection_->OpenCursor(rest_, plan_.params);
            skip_ = readByKeys_ - cursor_->Skip(readByKeys_);
            return;
        }
    }
}

bool RowSource::fetch()
{
    while (!done_) {
        try {
            if (!cursor_) {
                openNext();
                if (!cursor_) {
                    finish();
                    break;
                }
            }
            batch_.clear();
            const int got = cursor_->Fetch(batch_, batchSize_);
            // a few rows for the first page, then larger reads
            batchSize_ = std::min(batchSize_ * 4, 4096);
            if (got == 0) {
                auto c = std::move(cursor_);
                c->Close();
                continue;
            }
            if (cursorByKeys_)
                readByKeys_ += got;
            if (cursorFirst_)
                readFirst_ += got;
            size_t first = 0;
            if (skip_ > 0) {
                first = size_t(std::min<qint64>(skip_, got));
                skip_ -= qint64(first);
            }
            read_ += got - qint64(first); // a row read again is counted once
            for (size_t i = first; i < batch_.size(); ++i) {
                auto& values = batch_[i];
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
