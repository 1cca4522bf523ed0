/*
 * Keeps query rows in the form SQLite gave them and converts a cell only when it is read. The
 * setters fill a StoredRow's single memory block, then Row::at passes a cell's declared type to
 * StoredRow::at, which calls storedValue once and keeps the Value in that block. The setters
 * therefore have to run before a cell's first read, because a kept Value isn't made again.
 * ResultDescription supplies the declared types and, through findTable(), where the columns come
 * from.
 */
#include "platform/db/ResultRows.h"

#include <cstring>
#include <new>

namespace db::detail {

// baseTables and baseColumns run in parallel, one entry per column. Tables "", A, A give A; A, B,
// A give an empty table, though idColumn still marks the first ID found.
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
    // Done after the loop, because a table emptied inside it would take the next column's name as
    // if it were the first.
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
    int read; // cells made into Values
    size_t used; // bytes of text and blobs copied in so far
};

// A cell's Value is made in place when it is first read.
struct StoredRow::Cell {
    alignas(Value) unsigned char value[sizeof(Value)];
    Kind kind;
    bool read;
    int size;
    union {
        qint64 integer;
        double real;
        size_t offset;
    };
};

StoredRow::StoredRow(int count, size_t bytes)
{
    // The block is laid out as Header, then the cells, then the bytes. It starts out raw, so each
    // read flag must be cleared below, or the destructor would destroy Values that were never
    // made. The sizes given to setBytes must not add up to more than `bytes`.
    block_ = static_cast<std::byte*>(::operator new(sizeof(Header) + sizeof(Cell) * size_t(count) + bytes));
    new (block_) Header{count, 0, 0};
    for (int i = 0; i < count; ++i) {
        Cell& c = cell(i);
        c.kind = Kind::Null;
        c.read = false;
        c.size = 0;
    }
}

StoredRow& StoredRow::operator=(StoredRow&& o) noexcept
{
    // Moving a row onto itself would otherwise free its block and leave it empty.
    if (this != &o) {
        this->~StoredRow();
        block_ = std::exchange(o.block_, nullptr);
    }
    return *this;
}

StoredRow::~StoredRow()
{
    if (!block_)
        return;
    // Unread cells hold no Value to destroy; the count lets the loop stop after the last one that
    // does.
    for (int i = 0, left = header().read; left > 0; ++i)
        if (cell(i).read) {
            std::launder(reinterpret_cast<Value*>(cell(i).value))->~Value();
            --left;
        }
    ::operator delete(block_);
    block_ = nullptr;
}

StoredRow::Header& StoredRow::header() const { return *std::launder(reinterpret_cast<Header*>(block_)); }

StoredRow::Cell& StoredRow::cell(int i) const
{
    // The cells follow the header without padding, so its size must keep them aligned.
    static_assert(sizeof(Header) % alignof(Cell) == 0);
    return reinterpret_cast<Cell*>(block_ + sizeof(Header))[i];
}

char* StoredRow::bytes() const
{
    return reinterpret_cast<char*>(block_ + sizeof(Header) + sizeof(Cell) * size_t(header().count));
}

int StoredRow::size() const { return block_ ? header().count : 0; }

void StoredRow::setInteger(int i, qint64 v)
{
    Cell& c = cell(i);
    c.kind = Kind::Integer;
    c.integer = v;
}

void StoredRow::setReal(int i, double v)
{
    Cell& c = cell(i);
    c.kind = Kind::Real;
    c.real = v;
}

void StoredRow::setBytes(int i, Kind kind, const char* data, int size)
{
    Header& h = header();
    Cell& c = cell(i);
    c.kind = kind;
    c.size = size;
    // Bytes are packed in call order: sizes 3 and 5 get offsets 0 and 3 and leave `used` at 8.
    c.offset = h.used;
    if (size > 0)
        std::memcpy(bytes() + h.used, data, size_t(size));
    h.used += size_t(size);
}

const Value& StoredRow::at(int i, const ColumnType* declared) const
{
    Cell& c = cell(i);
    if (!c.read) {
        const char* bytes = nullptr;
        if (c.kind == Kind::Text || c.kind == Kind::Blob)
            bytes = this->bytes() + c.offset;
        new (c.value) Value(storedValue(c.kind, c.kind == Kind::Integer ? c.integer : 0, c.kind == Kind::Real ? c.real : 0.0,
                                        bytes, c.size, declared));
        // Set only after the Value is built, so a conversion that throws leaves the cell unread
        // and the destructor passes over it.
        c.read = true;
        ++header().read;
    }
    return *std::launder(reinterpret_cast<const Value*>(c.value));
}

// The declared type matters in three pairs only: YesNo with an integer, Currency with a real,
// DateTime with text. An integer in a Currency column stays an integer, and text that is no valid
// date stays text.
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
        if (declared && *declared == ColumnType::DateTime) {
            // the stored form read from its bytes; another form as parseDateTime reads it
            if (const std::optional<QDateTime> d = parseStoredDateTime(bytes, size))
                return d->isValid() ? Value(*d) : Value(QString::fromUtf8(bytes, size));
        }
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

std::vector<Value> Row::values(const ResultDescription& d) const
{
    if (stored_.empty())
        return values_;
    std::vector<Value> out;
    out.reserve(size_t(stored_.size()));
    for (int i = 0, n = stored_.size(); i < n; ++i)
        out.push_back(at(i, d));
    return out;
}

} // namespace db::detail
