// The PostgreSQL engine: values bound and read back, errors mapped.
#include "platform/db/BoundValues.h"
#include "platform/db/PgBackend.h"
#include "platform/db/StoredDatesZone.h"

#include <algorithm>
#include <charconv>
#include <future>
#include <optional>

namespace db::detail {

// Fills parallel arrays, one slot per parameter, in the shape libpq takes them: pointer, length,
// format and type OID. The pointers refer to the bytes in storage of the same Bound, so storage
// must live unchanged until the statement has been sent. Without typedText a text goes with type
// 0, which leaves the server to infer its type from the place it is used in.
PgBackend::Bound PgBackend::bindAll(const Params& values, bool typedText)
{
    Bound b;
    const size_t n = values.size();
    b.storage.resize(n);
    b.values.resize(n);
    b.lengths.resize(n);
    b.formats.resize(n);
    b.types.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Value& v = values[i];
        b.formats[i] = 0;
        checkBoundValue(v, Engine::Postgres);
        switch (v.kind()) {
        case Value::Kind::Null:
            // A null pointer is how libpq is told of SQL NULL. The continue matters: the lines
            // after the switch would point the slot at its empty storage and send an empty string
            // instead.
            b.values[i] = nullptr;
            b.types[i] = 0;
            continue;
        case Value::Kind::Bool:
            // Sent as a smallint, which PostgreSQL does not convert to boolean by itself, so the
            // SQL has to treat the parameter as a number. valueOf makes a Bool again of an integer
            // whose column is YesNo.
            b.storage[i] = v.toBool() ? QByteArrayLiteral("1") : QByteArrayLiteral("0");
            b.types[i] = Int2Oid;
            break;
        case Value::Kind::Int: {
            const qint64 x = v.toLong();
            b.storage[i] = QByteArray::number(x);
            // The smaller type is used while the value fits: 2147483647 goes as int4, 2147483648
            // as int8.
            b.types[i] = (x >= INT32_MIN && x <= INT32_MAX) ? Int4Oid : Int8Oid;
            break;
        }
        case Value::Kind::Double:
            // Seventeen significant digits bring any finite double back exactly; with fifteen, 0.1
            // + 0.2 would be stored as 0.3.
            b.storage[i] = QByteArray::number(v.toDouble(), 'g', 17);
            b.types[i] = Float8Oid;
            break;
        case Value::Kind::Currency:
            b.storage[i] = v.toCurrency().toString().toLatin1();
            b.types[i] = NumericOid;
            break;
        case Value::Kind::Text: {
            b.storage[i] = v.toString().toUtf8();
            b.types[i] = typedText ? (shared().citextOid ? shared().citextOid : TextOid) : 0;
            break;
        }
        case Value::Kind::Date:
            b.storage[i] = formatDateTime(v.toDateTime()).toLatin1();
            b.types[i] = TimestampOid;
            break;
        case Value::Kind::Binary:
            b.storage[i] = v.toBytes();
            b.types[i] = ByteaOid;
            // Format 1 is libpq's binary form: the bytes go as they are, zeros included, with no
            // escaping.
            b.formats[i] = 1;
            break;
        }
        b.values[i] = b.storage[i].constData();
        // libpq reads the length for binary parameters only; a text one ends at the zero byte that
        // QByteArray keeps behind its data.
        b.lengths[i] = int(b.storage[i].size());
    }
    return b;
}

// Returns for a finished command, a row set or an empty query and throws for any other status. The
// result is not cleared on either way out, so the caller still owns it. Without a result there is
// no status to look at, and the connection's own message is used.
void PgBackend::check(PGresult* r)
{
    if (!r)
        throw DbError(err::Busy, QString::fromUtf8(PQerrorMessage(conn_)).trimmed());
    const auto st = PQresultStatus(r);
    if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK || st == PGRES_EMPTY_QUERY)
        return;
    throw resultError(r);
}

// Picks the error code by SQLSTATE, exact states before the class they belong to, since the first
// match wins. The text is the server's primary message, else the whole message of the result, else
// that of the connection.
DbError PgBackend::resultError(PGresult* r)
{
    const char* stateP = PQresultErrorField(r, PG_DIAG_SQLSTATE);
    const QByteArray state = stateP ? QByteArray(stateP) : QByteArray();
    const char* primary = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
    QString text = primary ? QString::fromUtf8(primary) : QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
    if (text.isEmpty())
        text = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
    // The state is folded into a number that is not negative, the top bit being masked off; 0
    // means that the result carried no state.
    const std::int32_t native = state.isEmpty() ? 0 : std::int32_t(fnv1a32(state) & 0x7fffffff);
    // Failures that may pass when tried again: a lock not available, a deadlock, a serialization
    // failure, and the classes for scarce resources (53) and connection trouble (08).
    if (state == "55P03" || state == "40P01" || state == "40001" || state.startsWith("53") || state.startsWith("08"))
        return DbError(err::Busy, text, native);
    // The server gives this state for a statement timeout and for a cancel request alike, so both
    // read as a timeout.
    if (state == "57014")
        return DbError(err::Timeout, QStringLiteral("Query timeout expired"), native);
    if (state == "22001")
        return DbError(err::TooLong, text, native);
    if (state == "22003" || state == "22008")
        return DbError(err::TooLong, text, native);
    // A check violation belongs to class 23, so it has to be looked at before the prefix test
    // below, which would report a value too wide for its column as an integrity error.
    if (state == "23514") {
        const char* con = PQresultErrorField(r, PG_DIAG_CONSTRAINT_NAME);
        if (const QString column = Dialect::widthCheckColumn(con ? QString::fromUtf8(con) : QString()); !column.isEmpty())
            return DbError(
                err::TooLong,
                QStringLiteral("The field '%1' is too small to accept the amount of data you attempted to add.").arg(column),
                native);
        if (con && qstrcmp(con, "byte_check") == 0)
            return DbError(err::TooLong, text, native);
    }
    if (state.startsWith("23"))
        return DbError(err::Integrity, text, native);
    if (state == "28P01" || state == "28000")
        return DbError(err::LogonRefused, text, native);
    // Reached when no state above matched, as when the connection broke and the result has no
    // SQLSTATE; it then counts as busy, like class 08.
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK)
        return DbError(err::Busy, text, native);
    return DbError(err::Command, text, native);
}

StatementResult PgBackend::convert(PGresult* r)
{
    StatementResult out;
    // The count comes as text and is empty for commands that count no rows, which gives 0.
    const QByteArray affected(PQcmdTuples(r));
    out.affected = affected.isEmpty() ? 0 : affected.toLongLong();
    if (PQresultStatus(r) != PGRES_TUPLES_OK)
        return out;
    const std::vector<ColumnType> types = describe(r, out);
    const int nr = PQntuples(r);
    // Sized before any row is made, so that two threads can each fill their own elements without a
    // lock and without the vector moving.
    out.rows.resize(size_t(nr));
    const int nc = PQnfields(r);
    bool dates = false;
    for (int c = 0; c < nc; ++c) {
        const quint32 oid = PQftype(r, c);
        dates = dates || oid == DateOid || oid == TimestampOid || oid == TimestamptzOid;
    }
    const auto makeRows = [&](int from, int to) {
        std::optional<StoredDatesZone> zone; // the time zone looked at once for the rows' dates
        if (dates)
            zone.emplace();
        for (int i = from; i < to; ++i)
            out.rows[size_t(i)] = rowOf(r, i, types);
    };
    // a large result's later half is made on a second thread meanwhile
    // (made here afterwards when no thread can be started)
    constexpr int kRowsOnTwoThreads = 8192;
    if (nr < kRowsOnTwoThreads) {
        makeRows(0, nr);
        return out;
    }
    // With 10001 rows half is 5000: this thread makes rows 0 to 4999, the other 5000 to 10000.
    const int half = nr / 2;
    // If makeRows throws on this thread, the future's destructor waits for a running second half
    // before types and out, which it uses by reference, go away.
    std::future<void> later = std::async(std::launch::async | std::launch::deferred, makeRows, half, nr);
    makeRows(0, half);
    // Also rethrows here what the second half threw.
    later.get();
    return out;
}

// Row i of a result, its values in the kinds of the columns' types.
std::vector<Value> PgBackend::rowOf(const PGresult* r, int i, const std::vector<ColumnType>& types)
{
    const int nc = std::min(PQnfields(r), int(types.size()));
    std::vector<Value> row;
    row.reserve(size_t(nc));
    // NULL has to be asked for separately, because PQgetvalue gives an empty string for it.
    for (int c = 0; c < nc; ++c)
        row.push_back(PQgetisnull(r, i, c) ? Value()
                                           : valueOf(PQgetvalue(r, i, c), PQgetlength(r, i, c), PQftype(r, c), types[size_t(c)]));
    return row;
}

// The columns of a result (or of a described statement or portal).
std::vector<ColumnType> PgBackend::describe(PGresult* r, StatementResult& out)
{
    const int nc = PQnfields(r);
    const SharedDatabase& sh = shared();
    std::vector<ColumnType> types(static_cast<size_t>(nc));
    for (int c = 0; c < nc; ++c) {
        out.columns << QString::fromUtf8(PQfname(r, c));
        const quint32 oid = PQftype(r, c);
        ColumnType t = oidType(oid);
        int width = 0;
        QString table, column;
        const quint32 tableOid = PQftable(r, c);
        const int attnum = PQftablecol(r, c);
        // An expression has table 0 and system columns have negative numbers; both keep the type
        // of their OID, width 0 and empty base names. The key packs both numbers: table 20000,
        // column 3 gives 20000 * 65536 + 3 = 1310720003.
        if (tableOid != 0 && attnum > 0) {
            auto it = sh.columnByAttribute.constFind((quint64(tableOid) << 16) | quint64(attnum));
            if (it != sh.columnByAttribute.constEnd()) {
                table = it->table;
                column = it->column;
                // The catalog's type wins over the OID's, so a smallint column catalogued as YesNo
                // is read as a Bool.
                t = it->type;
                width = it->width;
            }
        }
        types[size_t(c)] = t;
        out.types.push_back(t);
        out.widths.push_back(width);
        out.baseTables.push_back(table);
        out.baseColumns.push_back(column);
    }
    return types;
}

ColumnType PgBackend::oidType(quint32 oid)
{
    switch (oid) {
    case BoolOid:
        return ColumnType::YesNo;
    case Int2Oid:
        return ColumnType::Integer;
    case Int4Oid:
    case Int8Oid:
    case OidOid:
        return ColumnType::Long;
    case Float4Oid:
        return ColumnType::Single;
    case Float8Oid:
        return ColumnType::Double;
    case NumericOid:
        return ColumnType::Currency;
    case DateOid:
    case TimestampOid:
    case TimestamptzOid:
        return ColumnType::DateTime;
    case ByteaOid:
        return ColumnType::Binary;
    case TextOid:
        return ColumnType::Memo;
    default:
        break;
    }
    // Types without a fixed OID, such as those of extensions, are looked up per database; an
    // unknown one is read as Text.
    return shared().typeByOid.value(oid, ColumnType::Text);
}

Value PgBackend::valueOf(const char* p, int len, quint32 oid, ColumnType t)
{
    // No copy is made: raw borrows the result's bytes and must not outlive them.
    const QByteArray raw = QByteArray::fromRawData(p, len);
    switch (oid) {
    case BoolOid:
        return Value(raw == "t");
    case Int2Oid:
    case Int4Oid:
    case Int8Oid:
    case OidOid: {
        // the server's text of an integer: digits after an optional minus
        qint64 n = 0;
        // When the text cannot be read or does not fit, from_chars leaves n at 0.
        std::from_chars(p, p + len, n);
        if (t == ColumnType::YesNo)
            return Value(n != 0);
        return Value(n);
    }
    case Float4Oid:
    case Float8Oid:
        return Value(raw.toDouble());
    case NumericOid: {
        // Up to four decimals fit a Currency: "12.3400" has 7 - 2 - 1 = 4 and becomes one,
        // "0.33333" has five and becomes a Double unless the column is Currency. Text that parse
        // refuses falls through to the Double too.
        const int dot = raw.indexOf('.');
        if (dot < 0 || raw.size() - dot - 1 <= 4 || t == ColumnType::Currency) {
            if (auto c = Currency::parse(QString::fromLatin1(raw)))
                return Value(*c);
        }
        return Value(raw.toDouble());
    }
    case DateOid:
    case TimestampOid:
    case TimestamptzOid: {
        // the server's ISO form read from its bytes (seconds' fractions and a zone left out)
        if (const std::optional<QDateTime> d = parseStoredDateTime(p, std::min(len, 19)))
            return d->isValid() ? Value(*d) : Value(QString::fromLatin1(raw));
        const QDateTime d = parseDateTime(QString::fromLatin1(raw.left(19)));
        return d.isValid() ? Value(d) : Value(QString::fromLatin1(raw));
    }
    case ByteaOid: {
        // In the hex form "\x4142" is the two bytes "AB". Anything else is taken as the escape
        // form, which libpq decodes into a buffer of its own; it is copied before PQfreemem gives
        // it back.
        if (raw.startsWith("\\x"))
            return Value(QByteArray::fromHex(raw.mid(2)));
        size_t n = 0;
        unsigned char* u = PQunescapeBytea(reinterpret_cast<const unsigned char*>(p), &n);
        QByteArray b(reinterpret_cast<const char*>(u), qsizetype(n));
        PQfreemem(u);
        return Value(b);
    }
    default:
        break;
    }
    // An OID not handled above, read by the column's type instead.
    if (t == ColumnType::YesNo)
        return Value(raw.toLongLong() != 0);
    if (t == ColumnType::Currency)
        return Value(Currency::parse(QString::fromLatin1(raw)).value_or(Currency()));
    if (t == ColumnType::Byte || t == ColumnType::Integer || t == ColumnType::Long)
        return Value(qint64(raw.toLongLong()));
    return Value(QString::fromUtf8(p, len));
}

} // namespace db::detail
