/*
 * Reads the rows of a SQL query and serves them by row and column, with one row current.
 * readRows() picks one of three ways to hold them and records it in held_; the accessors switch on
 * held_ to reach the pages, the whole table or the recordset. Refresh(), Requery() and the setters
 * replace or drop rows between a pair of signals, so a bound view can let go of the old rows
 * first. A list opens its connection for a read and closes it after, while a server cursor keeps
 * it.
 */
#include "platform/ui/DataSource.h"

#include "platform/db/Catalog.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/PagedRows.h"

#include <QScopeGuard>

#include <algorithm>

namespace ui {

namespace {
constexpr int kMinimumPage = 50;
} // namespace

int dataControlErrorNumber(std::int32_t layerNumber)
{
    // The cast to unsigned lets the mask work on the bit pattern: -2147217900 is 0x80040E14, whose
    // low word 0x0E14 gives 3604. A positive number such as 3021 passes unchanged.
    return layerNumber < 0 ? int(std::uint32_t(layerNumber) & 0xFFFFu) : int(layerNumber);
}

DataSource::DataSource(const QString& name, QObject* parent)
    : QObject(parent), connection_(std::make_unique<db::Connection>())
{
    setObjectName(name);
}

DataSource::~DataSource()
{
    // The recordset and the pages work on the connection, so they go before it is closed. An
    // exception that left a destructor would end the program, hence the catch-all.
    record_.reset();
    paged_.reset();
    try {
        connection_->Close();
    } catch (...) {
    }
}

void DataSource::setConnectionString(const QString& cs)
{
    if (cs == connectionString_)
        return;
    connectionString_ = cs;
    if (held_ != Held::None) {
        Q_EMIT aboutToReset();
        dropRows();
        Q_EMIT reset();
    }
    // A handler of reset() may already have refreshed with the new string; openedWith_ then equals
    // cs and that fresh connection is kept.
    if (connection_->IsOpen() && openedWith_ != cs)
        connection_->Close();
}

void DataSource::setRecordSource(const QString& sql, const db::Params& params)
{
    recordSource_ = sql;
    params_ = params;
    if (held_ != Held::None) {
        Q_EMIT aboutToReset();
        dropRows();
        Q_EMIT reset();
    }
}

void DataSource::setCursorLocation(int location) { cursorLocation_ = location; }

bool DataSource::isOpen() const { return held_ != Held::None; }

void DataSource::openConnection()
{
    if (connection_->IsOpen() && openedWith_ == connectionString_)
        return;
    if (connection_->IsOpen())
        connection_->Close();
    connection_->Open(connectionString_);
    openedWith_ = connectionString_;
}

void DataSource::giveBackConnection()
{
    // The open recordset still works through the connection. The catch-all below is needed because
    // this runs from a scope guard's destructor, where an exception would end the program.
    if (cursorLocation_ == adUseServer)
        return;
    try {
        connection_->Close();
    } catch (...) {
    }
}

void DataSource::dropRows()
{
    // Going through hold() also raises the result number, so a column index kept from the old rows
    // can be seen to be stale. record_ is closed but not destroyed: readRows() opens the same
    // object again.
    hold(Held::None);
    paged_.reset();
    whole_ = db::ResultTable();
    wholeKey_ = -1;
    wholeRowOfKey_.clear();
    if (record_)
        record_->Close();
    current_ = -1;
}

void DataSource::readRows()
{
    openConnection();
    if (cursorLocation_ == adUseServer) {
        if (!record_)
            record_ = std::make_unique<db::Recordset>();
        record_->Open(recordSource_, *connection_, cursorType_, lockType_, params_);
        hold(Held::Record);
        return;
    }
    const auto done = qScopeGuard([this] { giveBackConnection(); });
    if (const auto plan = readsWhole_ ? std::optional<KeysetQuery>() : planKeysetQuery(recordSource_)) {
        auto rows = std::make_unique<PagedRows>(*connection_, *plan, params_, std::max(cacheSize_, kMinimumPage));
        bool paged = false;
        try {
            paged = rows->open();
        } catch (const db::DbError&) {
            paged = false; // the whole read below reports what is wrong with the query
        }
        // paged_ and held_ change only after open() succeeded, so a failed attempt leaves nothing
        // behind and the whole read takes over.
        if (paged) {
            paged_ = std::move(rows);
            hold(Held::Paged);
            return;
        }
    }
    whole_ = connection_->Query(recordSource_, params_);
    wholeKey_ = whole_.columnIndex(u"ID");
    hold(Held::Whole);
}

void DataSource::Refresh()
{
    Q_EMIT aboutToReset();
    dropRows();
    try {
        readRows();
    } catch (...) {
        // readRows() may have failed half way, so what it left is dropped again, and reset() is
        // still sent to close the pair begun with aboutToReset().
        dropRows();
        Q_EMIT reset();
        throw;
    }
    current_ = RecordCount() > 0 ? 0 : -1;
    Q_EMIT reset();
    Q_EMIT currentRowChanged(current_);
}

void DataSource::Requery()
{
    if (held_ == Held::None) {
        Refresh();
        return;
    }
    Q_EMIT aboutToRequery();
    const long before = currentRow();
    // The key has to be taken while the old rows are still held. Without a key column it is just
    // the row number, which says nothing about the record, so that case is told apart by keyed.
    const qint64 beforeKey = before >= 0 ? key(before) : -1;
    const bool keyed = held_ == Held::Paged || (held_ == Held::Whole && wholeKey_ >= 0);
    hold(Held::None);
    paged_.reset();
    whole_ = db::ResultTable();
    wholeRowOfKey_.clear();
    try {
        if (record_ && record_->IsOpen()) {
            record_->Requery();
            hold(Held::Record);
        } else {
            readRows();
        }
    } catch (...) {
        dropRows();
        Q_EMIT requeried();
        throw;
    }
    // the same record stays current where it is still there
    const long n = RecordCount();
    const long again = keyed && before >= 0 ? rowOfKey(beforeKey) : -1;
    // Where the key is gone the row number is kept within range: row 7 of a result now 5 rows long
    // becomes 4, and -1 becomes 0, the first row.
    current_ = n == 0 ? -1 : again >= 0 ? again : std::clamp<long>(before, 0, n - 1);
    if (held_ == Held::Record && current_ >= 0)
        record_->SetAbsolutePosition(current_ + 1);
    Q_EMIT requeried();
    Q_EMIT currentRowChanged(current_);
}

void DataSource::CloseRows()
{
    if (held_ == Held::None)
        return;
    Q_EMIT aboutToReset();
    dropRows();
    Q_EMIT reset();
}

void DataSource::Close()
{
    CloseRows();
    connection_->Close();
}

long DataSource::RecordCount() const
{
    switch (held_) {
    case Held::Paged: return paged_->count();
    case Held::Whole: return long(whole_.rows.size());
    case Held::Record: return record_->RecordCount();
    case Held::None: break;
    }
    return 0;
}

int DataSource::FieldCount() const
{
    switch (held_) {
    case Held::Paged: return int(paged_->columns().size());
    case Held::Whole: return int(whole_.columns.size());
    case Held::Record: return record_->FieldCount();
    case Held::None: break;
    }
    return 0;
}

QString DataSource::FieldName(int column) const
{
    switch (held_) {
    case Held::Paged: return paged_->columns().value(column);
    case Held::Whole: return whole_.columns.value(column);
    case Held::Record: return record_->Fields(column).Name();
    case Held::None: break;
    }
    return QString();
}

db::ColumnType DataSource::FieldType(int column) const
{
    switch (held_) {
    case Held::Paged:
        if (column >= 0 && size_t(column) < paged_->types().size())
            return paged_->types()[size_t(column)];
        break;
    case Held::Whole:
        if (column >= 0 && size_t(column) < whole_.types.size())
            return whole_.types[size_t(column)];
        break;
    case Held::Record: return record_->Fields(column).type();
    case Held::None: break;
    }
    return db::ColumnType::Text;
}

int DataSource::FieldIndex(QStringView name) const
{
    // folded names compared in place: a bound window asks for every field at
    // each load
    const int n = FieldCount();
    for (int i = 0; i < n; ++i)
        if (db::Catalog::sameName(FieldName(i), name))
            return i;
    // The full name is tried first, so a column whose own name has a dot is found; only then is
    // "Clients.Name" looked up as "Name". The rest has no dot, so this recurses once at most.
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? FieldIndex(name.mid(dot + 1)) : -1;
}

bool DataSource::holds(long row) const { return held_ != Held::Paged || paged_->holds(row); }

db::Value DataSource::value(long row, int column)
{
    if (row < 0 || row >= RecordCount() || column < 0 || column >= FieldCount())
        return db::Value();
    switch (held_) {
    case Held::Paged: {
        if (paged_->holds(row))
            return paged_->row(row)[size_t(column)];
        openConnection();
        // The guard runs after the value to return has been made, and also when the page read
        // throws.
        const auto done = qScopeGuard([this] { giveBackConnection(); });
        return paged_->row(row)[size_t(column)];
    }
    case Held::Whole: return whole_.rows[size_t(row)][size_t(column)];
    case Held::Record: {
        db::Recordset& rs = *record_;
        if (row == currentRow())
            return rs.Fields(column).value();
        // Reading another row means moving the cursor, which would save the pending edit.
        if (rs.editMode() != db::EditMode::None)
            return db::Value(); // another row is not read while one is edited
        const long saved = rs.AbsolutePosition();
        rs.SetAbsolutePosition(row + 1);
        const db::Value v = rs.Fields(column).value();
        if (saved > 0)
            rs.SetAbsolutePosition(saved);
        else {
            rs.MoveLast();
            rs.MoveNext();
        }
        return v;
    }
    case Held::None: break;
    }
    return db::Value();
}

qint64 DataSource::key(long row) const
{
    switch (held_) {
    case Held::Paged: return paged_->key(row);
    case Held::Whole:
        if (wholeKey_ >= 0)
            return whole_.rows[size_t(row)][size_t(wholeKey_)].toLong();
        break;
    default: break;
    }
    return row;
}

long DataSource::rowOfKey(qint64 key) const
{
    switch (held_) {
    case Held::Paged: return paged_->rowOf(key);
    case Held::Whole:
        if (wholeKey_ < 0)
            break;
        // The index is built at the first lookup after a read and emptied when the rows go. With a
        // duplicated ID the later row wins, as insert() replaces.
        if (wholeRowOfKey_.isEmpty())
            for (size_t i = 0; i < whole_.rows.size(); ++i)
                wholeRowOfKey_.insert(whole_.rows[i][size_t(wholeKey_)].toLong(), long(i));
        return wholeRowOfKey_.value(key, -1);
    case Held::None: return -1;
    default: break;
    }
    // Without a key column key() gave the row number, so the way back is a range check.
    return key >= 0 && key < RecordCount() ? long(key) : -1;
}

long DataSource::currentRow() const
{
    if (held_ == Held::Record)
        return record_->AbsolutePosition() - 1;
    return held_ == Held::None ? -1 : current_;
}

void DataSource::setCurrentRow(long row)
{
    const long n = RecordCount();
    // A row out of range is clamped: with 10 rows, 12 becomes 9 and -3 becomes 0.
    const long target = n == 0 ? -1 : std::clamp<long>(row, 0, n - 1);
    // No signal goes out for an unchanged row, so a view that answers currentRowChanged by setting
    // the same row does not loop.
    if (target == currentRow())
        return;
    if (held_ == Held::Record && target >= 0) {
        try {
            record_->SetAbsolutePosition(target + 1); // saves a pending edit first
        } catch (const db::DbError& e) {
            reportError(e);
            return;
        }
    }
    current_ = target;
    Q_EMIT currentRowChanged(target);
}

db::Value DataSource::field(QStringView name)
{
    const int c = FieldIndex(name);
    // An unknown name throws, but a missing current row does not: value() then gets a row below 0
    // and returns Null.
    if (c < 0)
        throw db::DbError(db::err::ItemNotFound,
                          QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal. (%1)")
                              .arg(name.toString()));
    return value(currentRow(), c);
}

db::Recordset* DataSource::recordset() { return held_ == Held::Record ? record_.get() : nullptr; }

void DataSource::reportError(const db::DbError& e)
{
    // Handlers write through a pointer to this local, so they must be connected directly, not
    // queued.
    bool cancelDisplay = false;
    Q_EMIT error(dataControlErrorNumber(e.number()), e.description(), &cancelDisplay);
    if (!cancelDisplay)
        MsgBox(e.description(), vbOKOnly | vbExclamation);
}

int DataSource::pageReads() const { return paged_ ? paged_->pageReads() : 0; }

long DataSource::rowsRead() const { return paged_ ? paged_->rowsRead() : 0; }

} // namespace ui
