/*
 * Builds the rows and SQL texts that the insert benchmarks send, in one go and before any timing.
 * make() takes the clients of a generated office, derives the layer's and the raw engines'
 * statements from the same column list, and keeps each row both as layer values and, through
 * toNative(), as native ones. The full rows are then regrouped for the multi-row statements.
 * insertData() keeps the single result for the whole process.
 */
#include "layer/InsertData.h"

#include "generator/Office.h"

namespace benchlayer {

NativeValue toNative(const db::Value& v)
{
    NativeValue n;
    switch (v.kind()) {
    case db::Value::Kind::Null:
        // Kind stays Null and the text empty, so readers have to test kind: the text alone looks
        // like an empty string.
        break;
    case db::Value::Kind::Bool:
    case db::Value::Kind::Int:
        n.kind = NativeValue::Kind::Int;
        n.i = v.toLong();
        n.text = std::to_string(n.i);
        break;
    case db::Value::Kind::Double:
        n.kind = NativeValue::Kind::Real;
        n.d = v.toDouble();
        // 17 significant digits are enough for a double to be read back as exactly the same value.
        n.text = QByteArray::number(n.d, 'g', 17).toStdString();
        break;
    case db::Value::Kind::Currency:
        n.kind = NativeValue::Kind::Real;
        n.d = v.toCurrency().toDouble();
        n.text = v.toCurrency().toString().toStdString();
        break;
    case db::Value::Kind::Date:
        n.kind = NativeValue::Kind::Text;
        n.text = db::formatDateTime(v.toDateTime()).toStdString();
        break;
    case db::Value::Kind::Text:
    case db::Value::Kind::Binary:
        n.kind = NativeValue::Kind::Text;
        n.text = v.toString().toStdString();
        break;
    }
    return n;
}

namespace {

// Builds the VALUES groups: 3 columns and 2 rows give "(?, ?, ?), (?, ?, ?)".
QString placeholders(int columns, int rows)
{
    QStringList one;
    for (int i = 0; i < columns; ++i)
        one << QStringLiteral("?");
    QStringList all;
    for (int r = 0; r < rows; ++r)
        all << u'(' + one.join(QStringLiteral(", ")) + u')';
    return all.join(QStringLiteral(", "));
}

InsertData make(qint64 count, quint64 seed)
{
    InsertData d;
    const benchgen::TableRows clients = benchgen::Office(seed).clients();
    d.table = clients.table;
    // Drops the ID, which must be the first generated column; the row loop below erases the first
    // value to match.
    d.columns = clients.columns.mid(1);
    const int n = int(d.columns.size());
    QStringList bracketed, quoted;
    for (const QString& c : std::as_const(d.columns)) {
        bracketed << u'[' + c + u']';
        quoted << u'"' + c + u'"';
    }
    const QString head = QStringLiteral("INSERT INTO [") + d.table + QStringLiteral("] (") + bracketed.join(QStringLiteral(", "))
                         + QStringLiteral(") VALUES ");
    d.layerSql = head + placeholders(n, 1);
    d.multiSql = head + placeholders(n, d.perStatement);
    // 250 rows at 100 a statement leave a tail of 50. An even division leaves 0, and tailSql then
    // stays empty as the sign that there is no tail.
    const qint64 tail = count % d.perStatement;
    if (tail)
        d.tailSql = head + placeholders(n, int(tail));

    QStringList dollars;
    for (int i = 1; i <= n; ++i)
        dollars << u'$' + QString::number(i);
    const QString nativeHead = QStringLiteral("INSERT INTO \"") + d.table + QStringLiteral("\" (") + quoted.join(QStringLiteral(", "))
                               + QStringLiteral(") VALUES (");
    // nativeHead already ends in an opening parenthesis, so the one from placeholders() is cut
    // off.
    d.nativeSql = (nativeHead + placeholders(n, 1).mid(1)).toUtf8();
    d.nativePgSql = (nativeHead + dollars.join(QStringLiteral(", ")) + u')').toUtf8();

    d.rows.reserve(size_t(count));
    d.native.reserve(size_t(count));
    for (qint64 i = 0; i < count; ++i) {
        // Clients repeat when more rows are asked for than the office has: with 40 clients, row 45
        // is client 5 again.
        db::Params p = clients.row(i % clients.count);
        p.erase(p.begin()); // the ID
        NativeRow nr;
        nr.reserve(p.size());
        for (const db::Value& v : p)
            nr.push_back(toNative(v));
        // The native row is built from p first, because p is moved away on the next line.
        d.native.push_back(std::move(nr));
        d.rows.push_back(std::move(p));
    }
    // Each group is one flat parameter list, row after row, in the order of the placeholders. For
    // 250 rows the starts are 0, 100 and 200; the last group ends at 250, is short, and becomes
    // tailRow.
    for (qint64 i = 0; i < count; i += d.perStatement) {
        db::Params group;
        const qint64 end = std::min(count, i + d.perStatement);
        for (qint64 k = i; k < end; ++k)
            group.insert(group.end(), d.rows[size_t(k)].begin(), d.rows[size_t(k)].end());
        if (end - i == d.perStatement)
            d.multiRows.push_back(std::move(group));
        else
            d.tailRow = std::move(group);
    }
    return d;
}

} // namespace

const InsertData& insertData(qint64 rows, quint64 seed)
{
    // Only the first call's arguments count; later calls get the same rows whatever they pass. The
    // benchmarks rely on one configuration per run.
    static const InsertData data = make(rows, seed);
    return data;
}

} // namespace benchlayer
