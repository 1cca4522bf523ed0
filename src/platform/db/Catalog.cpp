#include "platform/db/Catalog.h"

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
    // the derived lookups are made again in the order a whole read gives
    const QString k = key(name);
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
