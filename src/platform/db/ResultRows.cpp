#include "platform/db/ResultRows.h"

#include <cstring>
#include <new>

namespace db::detail {

void ResultDescription::findTable()
{
    table.clear();
    idColumn = -1;
    bool single = true;
    for (size_t i = 0; i < baseTables.size(); ++i) {
        const QString& bt = baseTables[i];
        if (bt.isEmpty())
            continue;
        if (table.isEmpty())
            table = bt;
        else if (single && table != bt)
            single = false;
        if (idColumn < 0 && baseColumns[i].compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
            idColumn = int(i);
    }
    if (!single)
        table.clear();
}

const std::shared_ptr<const ResultDescription>& noColumns()
{
    static const std::shared_ptr<const ResultDescription> none = std::make_shared<ResultDescription>();
    return none;
}

// ---- StoredRow ----

struct StoredRow::Header {
    int count;
    int unread; // cells not yet made into Values
    size_t used; // bytes of text and blobs copied in so far
};

struct StoredRow::Cell {
    Kind kind;
    bool read;
    int size;
    union {
        qint64 integer;
        double real;
        size_t offset;
    };
};

void StoredRow::Free::operator()(std::byte* p) const { ::operator delete(p); }

StoredRow::StoredRow(int count, size_t bytes)
{
    const size_t size = sizeof(Header) + sizeof(Cell) * size_t(count) + bytes;
    block_.reset(static_cast<std::byte*>(::operator new(size)));
    new (block_.get()) Header{count, count, 0};
    Cell* c = cells();
    for (int i = 0; i < count; ++i)
        new (c + i) Cell{Kind::Null, false, 0, {0}};
}

StoredRow::Cell* StoredRow::cells() const { return reinterpret_cast<Cell*>(block_.get() + sizeof(Header)); }

int StoredRow::size() const { return block_ ? reinterpret_cast<const Header*>(block_.get())->count : 0; }

void StoredRow::setNull(int i) { cells()[i].kind = Kind::Null; }

void StoredRow::setInteger(int i, qint64 v)
{
    Cell& c = cells()[i];
    c.kind = Kind::Integer;
    c.integer = v;
}

void StoredRow::setReal(int i, double v)
{
    Cell& c = cells()[i];
    c.kind = Kind::Real;
    c.real = v;
}

void StoredRow::setBytes(int i, Kind kind, const char* data, int size)
{
    auto* h = reinterpret_cast<Header*>(block_.get());
    Cell& c = cells()[i];
    c.kind = kind;
    c.size = size;
    c.offset = h->used;
    if (size > 0)
        std::memcpy(reinterpret_cast<char*>(cells() + h->count) + h->used, data, size_t(size));
    h->used += size_t(size);
}

StoredRow::Kind StoredRow::kind(int i) const { return cells()[i].kind; }

Value StoredRow::value(int i, const ColumnType* declared) const
{
    const Cell& c = cells()[i];
    const char* bytes = nullptr;
    if (c.kind == Kind::Text || c.kind == Kind::Blob)
        bytes = reinterpret_cast<const char*>(cells() + size()) + c.offset;
    return storedValue(c.kind, c.kind == Kind::Integer ? c.integer : 0, c.kind == Kind::Real ? c.real : 0.0, bytes, c.size,
                       declared);
}

bool StoredRow::markRead(int i)
{
    Cell& c = cells()[i];
    auto* h = reinterpret_cast<Header*>(block_.get());
    if (!c.read) {
        c.read = true;
        --h->unread;
    }
    return h->unread == 0;
}

bool StoredRow::wasRead(int i) const { return cells()[i].read; }

Value storedValue(StoredRow::Kind kind, qint64 integer, double real, const char* bytes, int size, const ColumnType* declared)
{
    switch (kind) {
    case StoredRow::Kind::Null:
        return Value();
    case StoredRow::Kind::Integer:
        if (declared && *declared == ColumnType::YesNo)
            return Value(integer != 0);
        return Value(integer);
    case StoredRow::Kind::Real:
        if (declared && *declared == ColumnType::Currency)
            return Value(Currency::fromDouble(real));
        return Value(real);
    case StoredRow::Kind::Text: {
        QString s = QString::fromUtf8(bytes, size);
        if (declared && *declared == ColumnType::DateTime) {
            const QDateTime d = parseDateTime(s);
            if (d.isValid())
                return Value(d);
        }
        return Value(std::move(s));
    }
    case StoredRow::Kind::Blob:
        return Value(size > 0 ? QByteArray(bytes, size) : QByteArray());
    }
    return Value();
}

// ---- Row ----

const Value& Row::at(int i, const ResultDescription& d) const
{
    if (stored_.empty())
        return values_[size_t(i)];
    if (values_.empty())
        values_.resize(size_t(stored_.size()));
    Value& v = values_[size_t(i)];
    if (!stored_.wasRead(i)) {
        v = stored_.value(i, d.declared[size_t(i)] ? &d.types[size_t(i)] : nullptr);
        if (stored_.markRead(i))
            stored_ = StoredRow();
    }
    return v;
}

const std::vector<Value>& Row::values(const ResultDescription& d) const
{
    for (int i = 0, n = stored_.size(); i < n && !stored_.empty(); ++i)
        at(i, d);
    return values_;
}

} // namespace db::detail
