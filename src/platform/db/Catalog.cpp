#include "platform/db/Catalog.h"

#include <algorithm>

namespace db {

QString Catalog::key(QStringView name)
{
    // ASCII folding, as the engines compare names
    QString k = name.toString();
    for (QChar& c : k)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(c.unicode() + 32);
    return k;
}

// Equal under the folding of Catalog::key, without making the keys (this
// runs for every column of every result).
bool Catalog::sameName(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= 'A' && x <= 'Z')
            x = char16_t(x + 32);
        if (y >= 'A' && y <= 'Z')
            y = char16_t(y + 32);
        if (x != y)
            return false;
    }
    return true;
}

const CatalogColumn* CatalogTable::column(QStringView n) const
{
    for (const auto& c : columns)
        if (Catalog::sameName(c.name, n))
            return &c;
    return nullptr;
}

void Catalog::addTable(CatalogTable t)
{
    const QString tk = key(t.name);
    canonical_.insert(tk, t.name);
    for (const auto& c : t.columns) {
        const QString ck = key(c.name);
        if (!canonical_.contains(ck))
            canonical_.insert(ck, c.name);
        const bool text = c.type == ColumnType::Text || c.type == ColumnType::Memo;
        auto it = textColumns_.find(ck);
        if (it == textColumns_.end())
            textColumns_.insert(ck, text ? 1 : 0);
        else if (!text)
            *it = 0;
    }
    if (!tables_.contains(tk))
        order_ << tk;
    tables_.insert(tk, std::move(t));
}

void Catalog::replaceTables(QStringView name, QList<CatalogTable> found)
{
    const QString k = key(name);
    if (found.size() > 1) {
        // several tables of the name (the server's names differ in letter
        // case): the derived lookups are made again whole, in the order a
        // whole read gives
        const QStringList order = order_;
        QHash<QString, CatalogTable> kept = std::move(tables_);
        clear();
        bool placed = false;
        for (const QString& tk : order) {
            if (tk != k) {
                addTable(std::move(kept[tk]));
            } else if (!placed) {
                placed = true;
                for (CatalogTable& t : found)
                    addTable(std::move(t));
            }
        }
        if (!placed)
            for (CatalogTable& t : found)
                addTable(std::move(t));
        return;
    }
    // Only the lookups of the table's name and of its old and new columns'
    // names can change; they are made again as a whole read in this order
    // makes them: a table's spelling before any column's, otherwise the first
    // column's in table order; text where every table's column of the name is.
    QStringList touched{k};
    const auto touch = [&](const CatalogTable& t) {
        for (const CatalogColumn& c : t.columns)
            if (QString ck = key(c.name); !touched.contains(ck))
                touched << std::move(ck);
    };
    if (const auto it = tables_.constFind(k); it != tables_.constEnd())
        touch(*it);
    if (found.isEmpty()) {
        tables_.remove(k);
        order_.removeOne(k);
    } else {
        touch(found.front());
        if (!tables_.contains(k))
            order_ << k;
        tables_.insert(k, std::move(found.front()));
    }
    for (const QString& tk : std::as_const(touched)) {
        canonical_.remove(tk);
        textColumns_.remove(tk);
    }
    for (const QString& tk : std::as_const(order_)) {
        const CatalogTable& t = *tables_.constFind(tk);
        if (touched.contains(tk))
            canonical_.insert(tk, t.name);
        for (const CatalogColumn& c : t.columns) {
            const auto at = std::find_if(touched.cbegin(), touched.cend(), [&](const QString& x) { return sameName(x, c.name); });
            if (at == touched.cend())
                continue;
            if (!canonical_.contains(*at))
                canonical_.insert(*at, c.name);
            const bool text = c.type == ColumnType::Text || c.type == ColumnType::Memo;
            auto it = textColumns_.find(*at);
            if (it == textColumns_.end())
                textColumns_.insert(*at, text ? 1 : 0);
            else if (!text)
                *it = 0;
        }
    }
}

void Catalog::clear()
{
    tables_.clear();
    order_.clear();
    canonical_.clear();
    textColumns_.clear();
}

const CatalogTable* Catalog::table(QStringView name) const
{
    auto it = tables_.constFind(key(name));
    return it == tables_.constEnd() ? nullptr : &*it;
}

const CatalogColumn* Catalog::column(QStringView t, QStringView c) const
{
    const CatalogTable* table = this->table(t);
    return table ? table->column(c) : nullptr;
}

std::optional<QString> Catalog::canonicalName(QStringView identifier) const
{
    auto it = canonical_.constFind(key(identifier));
    if (it == canonical_.constEnd())
        return std::nullopt;
    return *it;
}

bool Catalog::isColumn(QStringView identifier) const
{
    return textColumns_.contains(key(identifier));
}

bool Catalog::isTextColumn(QStringView column) const
{
    return textColumns_.value(key(column), 0) == 1;
}

QStringList Catalog::tableNames() const
{
    QStringList names;
    for (const auto& t : tables_)
        names << t.name;
    names.sort(Qt::CaseInsensitive);
    return names;
}

} // namespace db
