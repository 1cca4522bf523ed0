// The PostgreSQL engine: the catalog, the indexes and the roster.
#include "platform/db/LayerSettings.h"
#include "platform/db/PgBackend.h"

#include <QHash>

namespace db::detail {

// Reads the schema of a PostgreSQL database into a Catalog and into the maps of SharedDatabase,
// and answers questions about keys, indexes and running sessions. A full load and a reload of one
// table both go through readTables, which folds ordered rows into tables and notes where each
// column lives by table OID and attribute number. The full load empties the shared maps first and
// lets readTables fill them directly, while a reload gathers its entries apart and merges them.
// The SQL comes from the dialect's queries, and the results are read by column position.
void PgBackend::loadCatalog(Catalog& catalog)
{
    catalog.clear();
    SharedDatabase& sh = shared();
    sh.columnByAttribute.clear();
    sh.typeByOid.clear();
    sh.citextOid = 0;
    const Dialect& d = dialect();
    Result types(exec(d.queries().ownTypes.toUtf8().constData()));
    check(types.r);
    for (int i = 0; i < PQntuples(types.r); ++i) {
        const quint32 oid = QByteArray(PQgetvalue(types.r, i, 0)).toUInt();
        const QByteArray name(PQgetvalue(types.r, i, 1));
        int width = 0;
        sh.typeByOid.insert(oid, d.typeOfName(name, false, &width));
        // The OID stays 0 when the database has no citext type.
        if (name == "citext")
            sh.citextOid = oid;
    }
    for (CatalogTable& t : readTables(d.queries().widthChecks, d.queries().tableColumns, nullptr, sh.columnByAttribute))
        catalog.addTable(std::move(t));
}

void PgBackend::loadCatalogTable(Catalog& catalog, const QString& name)
{
    // Gathered apart from the shared map, so that the table's old entries can go before the new
    // ones come in.
    QHash<quint64, SharedDatabase::AttributeColumn> attributes;
    QList<CatalogTable> found =
        readTables(dialect().queries().widthChecksOf, dialect().queries().tableColumnsOf, &name, attributes);
    // The query matches names with the server's lower(); sameName has the last word, so both sides
    // of the replacement below go by one rule.
    found.removeIf([&](const CatalogTable& t) { return !Catalog::sameName(t.name, name); });
    SharedDatabase& sh = shared();
    // Old entries are found by table name, not by key: a table dropped and made again has a new
    // OID, and inserting under the new keys would leave the old ones behind.
    sh.columnByAttribute.removeIf([&](const auto& it) { return Catalog::sameName(it.value().table, name); });
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
        if (Catalog::sameName(it->table, name))
            sh.columnByAttribute.insert(it.key(), *it);
    catalog.replaceTables(name, std::move(found));
}

// The tables, and where their columns are, that the catalog queries give
// (with the one parameter `name` where given).
QList<CatalogTable> PgBackend::readTables(const QString& widthSql, const QString& columnsSql, const QString* name,
                                          QHash<quint64, SharedDatabase::AttributeColumn>& attributes)
{
    const Dialect& d = dialect();
    auto query = [&](const QString& sql) {
        const QByteArray text = sql.toUtf8();
        if (!name)
            return Result(exec(text.constData()));
        // No parameter types are given, so the server infers them. The pointer array lives to the
        // end of this full expression, which covers the call.
        return Result(execParams(text.constData(), 1, nullptr, params({*name}).data(), nullptr, nullptr, 0));
    };
    QList<CatalogTable> out;
    Result widths = query(widthSql);
    check(widths.r);
    QHash<QString, int> widthOf; // "oid/column" -> width
    for (int i = 0; i < PQntuples(widths.r); ++i) {
        int width = 0;
        const QString column = Dialect::widthCheckColumn(QString::fromUtf8(PQgetvalue(widths.r, i, 1)), &width);
        if (!column.isEmpty())
            widthOf.insert(QString::fromUtf8(PQgetvalue(widths.r, i, 0)) + u'/' + column, width);
    }
    Result cols = query(columnsSql);
    check(cols.r);
    CatalogTable current;
    QByteArray currentOid;
    // Does nothing before the first row, when current has no name yet; afterwards it hands over
    // the finished table and starts an empty one.
    auto flush = [&] {
        if (!current.name.isEmpty())
            out << std::move(current);
        current = CatalogTable();
    };
    for (int i = 0; i < PQntuples(cols.r); ++i) {
        const QByteArray oid(PQgetvalue(cols.r, i, 0));
        // A change of OID starts a new table. This relies on the query's ORDER BY c.oid: rows of
        // one table that were not adjacent would come out as several tables.
        if (oid != currentOid) {
            flush();
            currentOid = oid;
            current.name = QString::fromUtf8(PQgetvalue(cols.r, i, 1));
        }
        CatalogColumn col;
        col.name = QString::fromUtf8(PQgetvalue(cols.r, i, 3));
        const QByteArray typ(PQgetvalue(cols.r, i, 4));
        col.nullable = QByteArray(PQgetvalue(cols.r, i, 5)) != "t";
        const bool identity = QByteArray(PQgetvalue(cols.r, i, 6)) == "t";
        int declaredWidth = 0;
        col.type = d.typeOfName(typ, identity, &declaredWidth);
        // The width comes from the table's width check, as the type name carries none; 0 means
        // there is no such check.
        col.width = widthOf.value(QString::fromLatin1(oid) + u'/' + col.name, 0);
        // The OID sits above the low 16 bits and the attribute number within them, so OID 16412
        // with attribute 3 gives 16412 * 65536 + 3 = 1075576835.
        const quint64 key = (quint64(oid.toUInt()) << 16) | quint64(QByteArray(PQgetvalue(cols.r, i, 2)).toUInt());
        attributes.insert(key, {current.name, col.name, col.type, col.width});
        current.columns << col;
    }
    // No further OID follows the last table, so it is handed over here.
    flush();
    return out;
}

QStringList PgBackend::primaryKeyIndexes(const QString& table) { return firstValues(dialect().queries().primaryKeyIndex, table); }

QList<IndexDef> PgBackend::indexDefinitions(const QString& table)
{
    QList<IndexDef> out;
    const QByteArray sql = dialect().queries().indexColumns.toUtf8();
    Result r(execParams(sql.constData(), 1, nullptr, params({table}).data(), nullptr, nullptr, 0));
    check(r.r);
    for (int i = 0; i < PQntuples(r.r); ++i) {
        const QString name = QString::fromUtf8(PQgetvalue(r.r, i, 0));
        // Rows come sorted by index name and then by position in the key, so comparing with the
        // last entry is enough to group them.
        if (out.isEmpty() || out.back().name != name) {
            IndexDef d;
            d.name = name;
            d.unique = QByteArray(PQgetvalue(r.r, i, 1)) == "t";
            d.primary = QByteArray(PQgetvalue(r.r, i, 2)) == "t";
            out << d;
        }
        // columns and descending grow together: entry n of one belongs to entry n of the other.
        out.back().columns << QString::fromUtf8(PQgetvalue(r.r, i, 3));
        out.back().descending << (QByteArray(PQgetvalue(r.r, i, 4)) == "t");
    }
    return out;
}

QStringList PgBackend::connectedComputers()
{
    const QString prefix = layerSettings().applicationName + u'@';
    QStringList names;
    // With the prefix "App@", the session name "App@PC7" gives "PC7". A computer with two sessions
    // is listed twice, in the order the sessions began.
    for (const QString& name : firstValues(dialect().queries().sessions, prefix))
        names << name.mid(prefix.size());
    return names;
}

QStringList PgBackend::alterColumnSql(const QString& table, const ColumnDef& c)
{
    // The dialect needs just the table's name here, so the column list stays empty; the third
    // argument holds the names of all the table's width checks.
    return dialect().alterColumn(CatalogTable{table, {}}, c, firstValues(dialect().queries().alterColumn, table));
}

std::vector<const char*> PgBackend::params(std::initializer_list<QString> list)
{
    // keeps the texts alive in a thread-local ring for the call
    thread_local std::vector<QByteArray> keep;
    // The pointers of the previous call on this thread end here, so a result must be used before
    // params is called again.
    keep.clear();
    std::vector<const char*> out;
    for (const auto& s : list)
        keep.push_back(s.toUtf8());
    // Pointers are taken once all the texts are in place. A null QString goes out as an empty
    // text, not as SQL NULL.
    for (const auto& b : keep)
        out.push_back(b.constData());
    return out;
}

// The first column of a catalog query's rows, its one parameter sent
// as untyped text.
QStringList PgBackend::firstValues(const QString& sql, const QString& parameter)
{
    QStringList out;
    Result r(execParams(sql.toUtf8().constData(), 1, nullptr, params({parameter}).data(), nullptr, nullptr, 0));
    check(r.r);
    for (int i = 0; i < PQntuples(r.r); ++i)
        out << QString::fromUtf8(PQgetvalue(r.r, i, 0));
    return out;
}

} // namespace db::detail
