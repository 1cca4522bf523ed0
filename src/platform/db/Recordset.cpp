/*
 * Holds the rows of a query in memory and lets the caller move through them, edit, add and delete,
 * writing to one base table by ID. Open and Requery go through load. The first setCell claims the
 * row and copies it to buffer_; Update then writes by writeEdited or insertAdded, and moving off a
 * row updates it first. rows_ and deleted_ run in parallel, and pos_ is the current index: -1
 * before the first row, the size of rows_ after the last. Deleted rows keep their index and are
 * stepped over.
 */
#include "platform/db/Recordset.h"

#include "platform/db/Backend.h"
#include "platform/db/BoundValues.h"
#include "platform/db/EditSession.h"

#include <QRegularExpression>

#include <algorithm>
#include <climits>
#include <cmath>

namespace db {

using detail::Backend;
using detail::RowImage;

namespace {

// A query over more than one table (a join, or several tables in FROM) is
// read-only, even when every column comes from one of them.
bool readsSeveralTables(const QString& sql)
{
    static const QRegularExpression quoted(QStringLiteral("\\[[^\\]]*\\]|'(?:[^']|'')*'|\"[^\"]*\""));
    static const QRegularExpression join(QStringLiteral("\\bJOIN\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression from(QStringLiteral("\\bFROM\\b(.*?)(\\bWHERE\\b|\\bORDER\\b|\\bGROUP\\b|\\bHAVING\\b|$)"),
                                         QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // Bracketed names and quoted strings become X first, so that a comma or the word JOIN inside
    // them does not count: "FROM [Bill, Ship]" turns into "FROM X".
    QString text = sql;
    text.replace(quoted, QStringLiteral("X"));
    if (join.match(text).hasMatch())
        return true;
    // The capture runs from the first FROM to the next clause or the end. "FROM A, B WHERE ..."
    // captures " A, B ", and its comma tells of two tables.
    const auto m = from.match(text);
    return m.hasMatch() && m.captured(1).contains(u',');
}

// A value assigned to a field takes the field's type, as the engine would.
Value coerce(const Value& v, ColumnType t, const QString& field)
{
    if (v.isNull())
        return v;
    // Blank text put into a number, currency or date field means Null, not a mismatch. The flag
    // leaves out Text and Memo, where an empty string is a value of its own.
    const bool emptyText = v.kind() == Value::Kind::Text && t != ColumnType::Text && t != ColumnType::Memo
                           && v.toString().trimmed().isEmpty();
    auto mismatch = [&] {
        return DbError(err::Command, QStringLiteral("Data type mismatch in field '%1'.").arg(field));
    };
    switch (t) {
    case ColumnType::AutoNumber:
    case ColumnType::Long:
    case ColumnType::Integer:
    case ColumnType::Byte: {
        if (emptyText)
            return Value();
        if (v.kind() == Value::Kind::Date || v.kind() == Value::Kind::Binary)
            throw mismatch();
        qint64 low = 0, high = 0;
        detail::integerRange(t, low, high);
        double d = 0;
        if (v.kind() == Value::Kind::Text) {
            bool ok = false;
            d = v.toString().trimmed().toDouble(&ok);
            if (!ok)
                throw mismatch();
        } else if (v.kind() == Value::Kind::Double) {
            d = v.toDouble();
        } else {
            d = double(v.kind() == Value::Kind::Currency ? v.toCurrency().units() / Currency::Scale : v.toLong());
        }
        // Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
        const double rounded = std::round(d);
        // Written as a negated "in range" so that NaN, which fails both comparisons, is refused
        // too.
        if (!(rounded >= double(low) && rounded <= double(high)))
            throw DbError(err::TooLong, QStringLiteral("The value %1 is out of range for the field '%2'.").arg(v.toString(), field));
        // An integer is returned as it came, because a double holds whole numbers exactly only up
        // to 2^53; the double served just for the range test.
        return Value(v.kind() == Value::Kind::Int ? v.toLong() : qint64(rounded));
    }
    case ColumnType::Single:
    case ColumnType::Double:
        if (emptyText)
            return Value();
        if (v.kind() == Value::Kind::Text) {
            bool ok = false;
            const double d = v.toString().trimmed().toDouble(&ok);
            if (!ok)
                throw mismatch();
            return Value(d);
        }
        return Value(v.toDouble());
    case ColumnType::Currency:
        if (emptyText)
            return Value();
        if (v.kind() == Value::Kind::Text) {
            auto c = Currency::parse(v.toString());
            if (!c)
                throw mismatch();
            return Value(*c);
        }
        if (v.kind() == Value::Kind::Int || v.kind() == Value::Kind::Double) {
            // beyond what a Currency holds: refused, never wrapped round
            const double d = v.kind() == Value::Kind::Int ? double(v.toLong()) : v.toDouble();
            // Negated for the same reason as above: NaN must not get through.
            if (!(std::abs(d) < double(INT64_MAX / Currency::Scale)))
                throw DbError(err::TooLong, QStringLiteral("The value %1 is out of range for the field '%2'.").arg(v.toString(), field));
        }
        return Value(v.toCurrency());
    case ColumnType::YesNo:
        return Value(v.toBool());
    case ColumnType::DateTime: {
        if (emptyText)
            return Value();
        if (v.kind() == Value::Kind::Date)
            return v;
        const QDateTime d = v.toDateTime();
        if (!d.isValid())
            throw mismatch();
        return Value(d);
    }
    case ColumnType::Text:
    case ColumnType::Memo:
        if (v.kind() == Value::Kind::Date) {
            const QDateTime d = v.toDateTime();
            // Midnight is taken as a date without a time: "3/5/2024", while an afternoon gives
            // "3/5/2024 2:07:09 PM".
            return Value(d.time() == QTime(0, 0) ? d.date().toString(QStringLiteral("M/d/yyyy"))
                                                  : d.toString(QStringLiteral("M/d/yyyy h:mm:ss AP")));
        }
        return v.kind() == Value::Kind::Text ? v : Value(v.toString());
    case ColumnType::Binary:
        return Value(v.toBytes());
    }
    return v;
}

// A hash of a name's length and its first and last letters, ignoring ASCII
// letter case as Catalog::sameName does.
size_t foldedHash(QStringView name)
{
    const qsizetype n = name.size();
    size_t h = 1469598103934665603ull ^ size_t(n);
    auto mix = [&h, &name](qsizetype i) {
        char16_t x = name[i].unicode();
        // The folding must cover whatever Catalog::sameName treats as equal; names that are equal
        // but hash apart would not be found.
        if (x >= 'A' && x <= 'Z')
            x = char16_t(x + 32);
        h = (h ^ x) * 1099511628211ull;
    };
    for (qsizetype i = 0; i < std::min<qsizetype>(n, 4); ++i)
        mix(i);
    // Starts at 4 or later so that no letter is mixed in twice: six letters give 0 to 3, then 4
    // and 5. With ten, letters 4 and 5 are left out, so names differing only there collide and are
    // told apart by sameName.
    for (qsizetype i = std::max<qsizetype>(4, n - 4); i < n; ++i)
        mix(i);
    return h;
}

// Decides whether an edit changed a field. Null equals only Null, and a text equals only a text,
// so "5" against the number 5 counts as a change even if the values compare equal; an integer and
// a double of the same value do not.
bool sameStored(const Value& a, const Value& b)
{
    return a == b && a.isNull() == b.isNull() && (a.kind() == b.kind() || !(a.kind() == Value::Kind::Text || b.kind() == Value::Kind::Text));
}

} // namespace

// ---- Field ----

QString Field::Name() const
{
    rs_->requireField(index_);
    return rs_->columns_->columns[index_];
}
Value Field::value() const { return rs_->cell(index_); }

// The value as read, whatever the pending edit holds; for a row being added there is none, so
// Null.
Value Field::originalValue() const
{
    rs_->requireRow();
    rs_->requireField(index_);
    if (rs_->editMode_ == EditMode::Add)
        return Value();
    // The row just added may be known by its ID alone; the rest has to be read before it can be
    // shown.
    if (rs_->pos_ == rs_->unread_)
        rs_->completeRow();
    return rs_->at(rs_->pos_, size_t(index_));
}

void Field::setValue(const Value& v) { rs_->setCell(index_, v); }
ColumnType Field::type() const
{
    rs_->requireField(index_);
    return rs_->columns_->types[size_t(index_)];
}

int Field::DefinedSize() const
{
    const ColumnType t = type();
    if (t == ColumnType::Text) {
        // A width of 0 means that none is known, and 255 stands in for it.
        const int width = rs_->columns_->widths[size_t(index_)];
        return width > 0 ? width : 255;
    }
    if (t == ColumnType::Memo || t == ColumnType::Binary)
        return 1073741823;
    return 4;
}

qint64 Field::ActualSize() const
{
    const Value v = value();
    if (v.isNull())
        return 0;
    if (v.kind() == Value::Kind::Binary)
        return v.toBytes().size();
    // Text is counted in UTF-16 units, not in the bytes the database stores.
    if (v.kind() == Value::Kind::Text)
        return v.toString().size();
    return DefinedSize();
}

// ---- Recordset ----

Recordset::Recordset() = default;

Recordset::~Recordset()
{
    // Nothing may leave a destructor, so errors are dropped. Closing also unregisters, or the
    // connection would keep a pointer to a dead recordset.
    try {
        Close();
    } catch (...) {
    }
}

void Recordset::Open(const QString& sql, Connection& connection, CursorType cursor, LockType lock, const Params& params)
{
    if (open_)
        Close();
    // Called before any member is set, so a closed connection leaves the recordset as it was.
    connection.backend(); // throws when the connection is closed
    connection_ = &connection;
    sql_ = sql;
    params_ = params;
    cursor_ = cursor;
    lock_ = lock;
    // open_ and the registration follow the load, so a query that fails leaves the recordset
    // closed and unknown to the connection.
    load();
    open_ = true;
    connection.registerRecordset(this);
}

void Recordset::load()
{
    // read through the connection's text path (rewrite, catalog retry)
    detail::RecordsetResult r = detail::runTextForRecordset(*connection_, sql_, params_);
    columns_ = std::move(r.description);
    insert_ = InsertText{};
    nameSlots_.clear();
    lookups_ = 0;
    // Writing needs a base table, its ID among the columns, and no other table in the query.
    // Otherwise baseTable_ stays empty, which is what Updatable tests.
    const bool updatable = !columns_->table.isEmpty() && columns_->idColumn >= 0 && !severalTables();
    baseTable_ = updatable ? columns_->table : QString();
    idIndex_ = updatable ? columns_->idColumn : -1;
    rows_ = std::move(r.rows);
    deleted_.assign(rows_.size(), false);
    // Rows from this index on were added here; the row at index i has its ID in addedIds_[i -
    // firstAdded_].
    firstAdded_ = long(rows_.size());
    addedIds_.clear();
    // Index of the added row of which only the ID is known, -1 for none.
    unread_ = -1;
    pos_ = 0;
    editMode_ = EditMode::None;
    buffer_.clear();
    changed_.clear();
}

bool Recordset::severalTables() const
{
    // The answer depends on the text alone, so it is kept by text for the whole database. The
    // store is emptied past 2000 entries, so that texts with values written into them cannot make
    // it grow without end.
    auto& known = connection_->backend().shared().readsSeveralTables;
    const auto it = known.constFind(sql_);
    if (it != known.cend())
        return *it;
    if (known.size() > 2000)
        known.clear();
    return *known.insert(sql_, readsSeveralTables(sql_));
}

void Recordset::Close()
{
    if (!open_)
        return;
    // Drops a pending edit without writing it. It comes before connection_ is cleared, because
    // giving the claim back needs the connection.
    endEdit();
    open_ = false;
    rows_.clear();
    deleted_.clear();
    columns_ = detail::noColumns();
    nameSlots_.clear();
    if (connection_)
        connection_->unregisterRecordset(this);
    connection_ = nullptr;
}

// Close without the unregistering: the connection's list of recordsets is not touched here. The
// connection is still set while endEdit runs, so a claim can be given back.
void Recordset::connectionClosing()
{
    endEdit();
    open_ = false;
    rows_.clear();
    deleted_.clear();
    connection_ = nullptr;
}

bool Recordset::Updatable() const { return open_ && !baseTable_.isEmpty() && lock_ != LockType::ReadOnly; }

bool Recordset::Eof() const { return pos_ >= long(rows_.size()) || rows_.empty(); }
bool Recordset::Bof() const { return pos_ < 0 || rows_.empty(); }

long Recordset::RecordCount() const
{
    long n = 0;
    for (bool d : deleted_)
        n += d ? 0 : 1;
    return n;
}

long Recordset::AbsolutePosition() const
{
    // Positions count from 1 over the rows not deleted: with row 1 of five deleted and pos_ at 3,
    // rows 0, 2 and 3 count and the answer is 3. Outside the rows it is 0.
    if (Bof() || Eof())
        return 0;
    long n = 0;
    for (long i = 0; i <= pos_; ++i)
        n += deleted_[size_t(i)] ? 0 : 1;
    return n;
}

void Recordset::SetAbsolutePosition(long position)
{
    // The pending edit is written first. A position below 1 or above RecordCount throws, and pos_
    // is then left alone.
    finishEditBeforeMove();
    long n = 0;
    for (long i = 0; i < long(rows_.size()); ++i) {
        if (deleted_[size_t(i)])
            continue;
        if (++n == position) {
            pos_ = i;
            loadAdded();
            return;
        }
    }
    throw DbError(err::NoCurrentRecord, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
}

void Recordset::finishEditBeforeMove()
{
    // Leaving a row saves its edit. The callers do this before they change pos_, so when the write
    // throws, the recordset is still on the row with its edit open.
    if (editMode_ != EditMode::None)
        Update();
}

void Recordset::MoveFirst()
{
    finishEditBeforeMove();
    pos_ = 0;
    while (pos_ < long(rows_.size()) && deleted_[size_t(pos_)])
        ++pos_;
    loadAdded();
}

void Recordset::MoveLast()
{
    finishEditBeforeMove();
    pos_ = long(rows_.size()) - 1;
    while (pos_ >= 0 && deleted_[size_t(pos_)])
        --pos_;
    // No row is left that is not deleted: the position goes past the end, so Eof holds.
    if (pos_ < 0)
        pos_ = long(rows_.size());
    loadAdded();
}

void Recordset::MoveNext()
{
    if (Eof())
        throw DbError(err::NoCurrentRecord, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
    finishEditBeforeMove();
    // Saving a row being added puts pos_ on that new last row, so a MoveNext from a pending AddNew
    // ends at Eof.
    ++pos_;
    while (pos_ < long(rows_.size()) && deleted_[size_t(pos_)])
        ++pos_;
    loadAdded();
}

void Recordset::MovePrevious()
{
    if (Bof())
        throw DbError(err::NoCurrentRecord, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
    finishEditBeforeMove();
    --pos_;
    // May stop at -1, which is Bof; loadAdded does nothing there.
    while (pos_ >= 0 && deleted_[size_t(pos_)])
        --pos_;
    loadAdded();
}

void Recordset::loadAdded() { loadAddedAt(pos_); }

void Recordset::loadAddedAt(long at)
{
    // Goes on only for an added row whose slot was emptied by a later AddNew, or for the one known
    // by its ID alone. Rows from the query, rows already whole and positions outside the list are
    // left alone.
    if (at < firstAdded_ || at >= long(rows_.size()) || (!rows_[size_t(at)].empty() && at != unread_) || !connection_)
        return;
    if (at == unread_)
        unread_ = -1;
    const qint64 id = addedIds_[size_t(at - firstAdded_)];
    auto fresh = selectBaseRow(connection_->backend(), id);
    // A row that is gone from the table keeps its place as Nulls with its ID, so the indexes of
    // the others hold.
    std::vector<Value> row = fresh ? std::move(*fresh) : std::vector<Value>(size_t(columnCount()));
    if (!fresh && idIndex_ >= 0)
        row[size_t(idIndex_)] = Value(id);   // deleted meanwhile
    rows_[size_t(at)] = detail::Row(std::move(row));
}

void Recordset::Move(long rows)
{
    // Move(0) reads the current row again, unless an edit is open, whose old values must stay as
    // they were read. Other counts step row by row and stop at either end without an error.
    if (rows == 0) {
        requireRow();
        if (editMode_ == EditMode::None && !baseTable_.isEmpty())
            reread();
        return;
    }
    for (long i = 0; i < rows && !Eof(); ++i)
        MoveNext();
    for (long i = 0; i > rows && !Bof(); --i)
        MovePrevious();
}

void Recordset::completeRow() const
{
    // Const, because a value read late changes nothing the caller can see; the cast lets the row
    // be filled in from const readers.
    if (unread_ >= 0)
        const_cast<Recordset*>(this)->loadAddedAt(unread_);
}

void Recordset::reread()
{
    if (pos_ == unread_) {
        loadAdded();
        return;
    }
    Backend& b = connection_->backend();
    const qint64 id = at(pos_, size_t(idIndex_)).toLong();
    const auto fresh = selectBaseRow(b, id);
    // If the row has been deleted meanwhile, the values read earlier stay.
    if (fresh.has_value())
        rows_[size_t(pos_)] = detail::Row(std::move(*fresh));
}

std::optional<std::vector<Value>> Recordset::selectBaseRow(Backend& b, qint64 id)
{
    const Engine e = b.engine();
    QStringList cols;
    // Only columns of the base table are asked for. The loop that unpacks the answer uses the same
    // test in the same order, so that k stays in step; the other fields come back Null.
    for (size_t i = 0; i < size_t(columnCount()); ++i)
        if (fromBase(i))
            cols << quoteIdentifier(columns_->baseColumns[i], e);
    const detail::StatementResult r = b.run(QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
                                                + quoteIdentifier(baseTable_, e) + QStringLiteral(" WHERE ")
                                                + quoteIdentifier(QStringLiteral("ID"), e) + QStringLiteral(" = ")
                                                + detail::placeholder(b, 1),
                                            {Value(id)}, 1);
    if (r.rows.empty())
        return std::nullopt;
    std::vector<Value> row(static_cast<size_t>(columnCount()));
    size_t k = 0;
    for (size_t i = 0; i < size_t(columnCount()); ++i)
        if (fromBase(i))
            row[i] = r.rows[0][k++];
    return row;
}

// Builds an open-addressing table of column numbers, -1 for a free slot. Its size is a power of
// two, so a mask can replace the modulo, and at least twice the column count: five columns take 16
// slots. As half of it or more is free, a probe reaches a free slot and ends.
void Recordset::indexNames() const
{
    size_t size = 8;
    while (size < 2 * size_t(columnCount()))
        size *= 2;
    nameSlots_.assign(size, -1);
    // in column order, so that a name given twice finds its first column
    for (size_t i = 0; i < size_t(columnCount()); ++i) {
        size_t at = foldedHash(columns_->columns[qsizetype(i)]) & (size - 1);
        while (nameSlots_[at] >= 0)
            at = (at + 1) & (size - 1);
        nameSlots_[at] = int(i);
    }
}

int Recordset::indexOf(QStringView name) const
{
    // The first eight lookups compare names one by one; the ninth builds the table, which pays
    // only for a recordset asked often. load and Close empty it, since it belongs to one set of
    // columns.
    if (nameSlots_.empty() && ++lookups_ > 8)
        indexNames();
    if (nameSlots_.empty()) {
        for (size_t i = 0; i < size_t(columnCount()); ++i)
            if (Catalog::sameName(columns_->columns[qsizetype(i)], name))
                return int(i);
    } else {
        const size_t mask = nameSlots_.size() - 1;
        for (size_t at = foldedHash(name) & mask; nameSlots_[at] >= 0; at = (at + 1) & mask)
            if (Catalog::sameName(columns_->columns[nameSlots_[at]], name))
                return nameSlots_[at];
    }
    // a qualified name "Table.Column" finds the column
    const int dot = int(name.lastIndexOf(u'.'));
    // The cut is at the last dot, so the name looked up next has none and this repeats once at
    // most: "Orders.Total" finds Total. A column whose full name has the dot was found above.
    if (dot > 0)
        return indexOf(name.mid(dot + 1));
    return -1;
}

bool Recordset::HasField(QStringView name) const { return indexOf(name) >= 0; }

// The Field holds the recordset and a column number, not a value, so it shows whatever row is
// current when it is read.
Field Recordset::Fields(int index)
{
    if (!open_)
        throw DbError(err::Closed, QStringLiteral("Operation is not allowed when the object is closed."));
    if (index < 0 || index >= columnCount())
        throw DbError(err::ItemNotFound, QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
    return Field(this, index);
}

Field Recordset::Fields(QStringView name)
{
    if (!open_)
        throw DbError(err::Closed, QStringLiteral("Operation is not allowed when the object is closed."));
    const int i = indexOf(name);
    if (i < 0)
        throw DbError(err::ItemNotFound, QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal. (%1)").arg(name.toString()));
    return Field(this, i);
}

Value Recordset::value(QStringView name) const
{
    const int i = indexOf(name);
    if (i < 0)
        throw DbError(err::ItemNotFound, QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal. (%1)").arg(name.toString()));
    return cell(i);
}

void Recordset::requireRow() const
{
    if (!open_)
        throw DbError(err::Closed, QStringLiteral("Operation is not allowed when the object is closed."));
    // A row being added lives in buffer_ and needs no position, so this also passes on an empty
    // recordset.
    if (editMode_ == EditMode::Add)
        return;
    if (Bof() || Eof() || deleted_[size_t(pos_)])
        throw DbError(err::NoCurrentRecord, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a current record."));
}

void Recordset::requireUpdatable() const
{
    if (!Updatable())
        throw DbError(err::NotUpdatable, QStringLiteral("Current Recordset does not support updating. This may be a limitation of the provider, or of the selected locktype."));
}

void Recordset::requireField(int index) const
{
    // a field taken before the recordset was opened on another source
    if (index < 0 || index >= columnCount())
        throw DbError(err::ItemNotFound, QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
}

const Value& Recordset::cell(int index) const
{
    requireRow();
    requireField(index);
    // During an edit the buffer is the row, so the caller reads back what it has just set.
    if (editMode_ != EditMode::None)
        return buffer_[size_t(index)];
    // The ID is known even for an unread row, so asking for it costs no query.
    if (pos_ == unread_ && index != idIndex_)
        completeRow();
    return at(pos_, size_t(index));
}

void Recordset::setCell(int index, const Value& v)
{
    requireRow();
    requireUpdatable();
    requireField(index);
    const QString& name = columns_->columns[index];
    if (!fromBase(size_t(index)))
        throw DbError(err::NotUpdatable, QStringLiteral("Field '%1' cannot be updated.").arg(name));
    // Converted before the claim is taken: a value the field cannot hold then leaves neither a
    // claim nor an open edit behind.
    const Value coerced = coerce(v, columns_->types[size_t(index)], name);
    if (editMode_ == EditMode::None) {
        // buffer_ and the old values that writeEdited checks against are taken from this row, so
        // it has to be whole first.
        if (pos_ == unread_)
            completeRow();
        // the first change claims the row for this connection
        const qint64 id = at(pos_, size_t(idIndex_)).toLong();
        Backend& b = connection_->backend();
        if (!claimed_ || claimedId_ != id) {
            if (!b.tryClaim(baseTable_, id))
                throw DbError(err::ClaimedElsewhere,
                              QStringLiteral("Could not update; currently locked by another session on this machine or another."));
            claimed_ = true;
            claimedId_ = id;
        }
        // The whole row is copied before editMode_ changes, because from then on cell reads from
        // the buffer.
        buffer_ = rows_[size_t(pos_)].values(*columns_);
        changed_.assign(size_t(columnCount()), false);
        editMode_ = EditMode::InProgress;
    }
    buffer_[size_t(index)] = coerced;
    // Setting a field back to what was read clears its mark, so it is neither written nor checked.
    // In a new row any assignment counts, an explicit Null too, which then goes into the INSERT
    // instead of the column's default.
    if (editMode_ == EditMode::InProgress)
        changed_[size_t(index)] = !sameStored(coerced, at(pos_, size_t(index)));
    else
        changed_[size_t(index)] = true;
}

void Recordset::AddNew()
{
    if (!open_)
        throw DbError(err::Closed, QStringLiteral("Operation is not allowed when the object is closed."));
    requireUpdatable();
    if (editMode_ != EditMode::None)
        Update();
    // Fields left unset stay unmarked and out of the INSERT, so the engine gives them their
    // defaults.
    buffer_.assign(size_t(columnCount()), Value());
    changed_.assign(size_t(columnCount()), false);
    editMode_ = EditMode::Add;
}

void Recordset::Update() { update(false); }

void Recordset::UpdateAndCommit()
{
    // Without a transaction there is nothing to commit and this is a plain Update.
    if (!connection_ || !connection_->InTransaction()) {
        update(false);
        return;
    }
    update(true);
    if (connection_->InTransaction())
        connection_->CommitTransaction(); // nothing went with the write (an added row, no change)
}

void Recordset::SetOnUpdate(const QString& column, const QString& expression, const Params& params)
{
    requireRow();
    requireUpdatable();
    if (editMode_ != EditMode::InProgress)
        throw DbError(err::Command, QStringLiteral("A computed column goes with the edit of a row."));
    const int index = indexOf(column);
    // A column that is not among the recordset's fields passes: it is written by its name alone.
    if (index >= 0 && !fromBase(size_t(index)))
        throw DbError(err::NotUpdatable, QStringLiteral("Field '%1' cannot be updated.").arg(column));
    // Setting the same column again replaces the earlier expression, as an UPDATE cannot assign
    // one column twice.
    for (ComputedSet& c : computed_)
        if (Catalog::sameName(c.column, column)) {
            c = ComputedSet{column, expression, params};
            return;
        }
    computed_.push_back(ComputedSet{column, expression, params});
}

void Recordset::update(bool commitAfter)
{
    std::vector<ComputedSet> computed;
    computed.swap(computed_); // for this Update only, whatever comes of it
    if (editMode_ == EditMode::None)
        return;
    if (editMode_ == EditMode::Add)
        insertAdded();
    else
        writeEdited(commitAfter, computed);
}

void Recordset::insertAdded()
{
    Backend& b = connection_->backend();
    const Engine e = b.engine();
    std::vector<bool> written(size_t(columnCount()), false);
    Params values;
    bool explicitId = false;
    for (size_t i = 0; i < size_t(columnCount()); ++i) {
        if (!changed_[i] || !fromBase(i))
            continue;
        // A Null ID is left out, so that the engine numbers the row.
        if (int(i) == idIndex_ && buffer_[i].isNull())
            continue;
        explicitId = explicitId || int(i) == idIndex_;
        written[i] = true;
        values.push_back(buffer_[i]);
    }
    // The text depends only on which columns are written, so a run of AddNew filling the same
    // fields builds it once.
    if (insert_.sql.isEmpty() || written != insert_.columns) {
        QStringList cols, marks;
        for (size_t i = 0; i < size_t(columnCount()); ++i)
            if (written[i]) {
                cols << quoteIdentifier(columns_->baseColumns[i], e);
                marks << detail::placeholder(b, int(marks.size()) + 1);
            }
        QString sql = QStringLiteral("INSERT INTO ") + quoteIdentifier(baseTable_, e);
        // An INSERT with an empty column list is not valid SQL, so a row with nothing set needs
        // this form.
        if (cols.isEmpty())
            sql += QStringLiteral(" DEFAULT VALUES");
        else
            sql += QStringLiteral(" (") + cols.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + u')';
        // The return mapping is left empty, which makes mapReturnedColumns run for the next row
        // that comes back.
        insert_ = InsertText{std::move(written), sql, quoteIdentifier(baseTable_, e), {}, {}, -1};
    }
    // the new row comes back whole, with the defaults the engine gave it,
    // or only its ID, and the rest is read when first needed
    detail::StatementResult r = b.insertRowOrId(baseTable_, insert_.sql, values, int(values.size()));
    const bool unread = r.rows.empty();
    // With no row returned, the insert is believed only if exactly one row was affected and there
    // is an ID column to keep its number in.
    if (unread && (r.affected != 1 || idIndex_ < 0))
        throw DbError(err::Command, QStringLiteral("The new row of '%1' was not returned.").arg(baseTable_));
    if (!unread && (r.columns != insert_.returned || insert_.valueAt.empty()))
        mapReturnedColumns(r.columns);
    const qint64 id = !unread && insert_.idAt >= 0 ? r.rows[0][size_t(insert_.idAt)].toLong() : r.lastInsertId;
    if (explicitId)
        b.afterExplicitId(baseTable_);
    connection_->lastInsertId_ = id;
    connection_->lastInsertPending_ = false;
    if (detail::EditSession* session = connection_->editSession()) {
        // Within an edit session the new row is claimed where that is possible and recorded by its
        // ID.
        session->claimIfFree(b, baseTable_, id);
        session->record(RowImage{RowImage::Kind::Inserted, baseTable_, id, {}, {}, {}, {}});
    }
    // the row added before is kept as its ID alone and read again when
    // reached: a long run of AddNew holds one row, not every row added
    std::vector<Value> row = std::move(buffer_);
    if (unread) {
        std::fill(row.begin(), row.end(), Value());
        row[size_t(idIndex_)] = Value(id);
    } else {
        for (size_t i = 0; i < size_t(columnCount()); ++i)
            if (insert_.valueAt[i] >= 0)
                row[i] = std::move(r.rows[0][size_t(insert_.valueAt[i])]);
    }
    if (long(rows_.size()) - 1 >= firstAdded_)
        rows_.back() = detail::Row();
    // The index the new row is about to get, so this has to come before it is appended.
    unread_ = unread ? long(rows_.size()) : -1;
    rows_.emplace_back(std::move(row));
    deleted_.push_back(false);
    // rows_, deleted_ and addedIds_ grow together; loadAddedAt finds the ID of an emptied row by
    // this order.
    addedIds_.push_back(id);
    pos_ = long(rows_.size()) - 1;
    endEdit();
}

void Recordset::mapReturnedColumns(const QStringList& returned)
{
    // Maps the recordset's columns to places in the returned row, -1 for none. With fields ID,
    // Name and a returned Name, Total, ID, valueAt is {2, 0} and idAt is 2. It is kept until the
    // returned names or the INSERT change.
    insert_.returned = returned;
    insert_.valueAt.assign(size_t(columnCount()), -1);
    for (size_t i = 0; i < size_t(columnCount()); ++i) {
        if (!fromBase(i))
            continue;
        for (int k = 0; k < returned.size(); ++k)
            if (Catalog::sameName(returned[k], columns_->baseColumns[i])) {
                insert_.valueAt[i] = k;
                break;
            }
    }
    insert_.idAt = -1;
    for (int k = 0; k < returned.size(); ++k)
        if (Catalog::sameName(returned[k], u"ID"))
            insert_.idAt = k;
}

QString Recordset::computedUpdateText(const std::vector<ComputedSet>& computed, bool withWhere) const
{
    // Written with brackets and ? marks, for the connection to rewrite for its engine. The form
    // without a WHERE is made just to take its SET list from.
    QStringList parts;
    for (const ComputedSet& c : computed)
        parts << u'[' + c.column + QStringLiteral("] = ") + c.expression;
    QString sql = QStringLiteral("UPDATE [") + baseTable_ + QStringLiteral("] SET ") + parts.join(QStringLiteral(", "));
    if (withWhere)
        sql += QStringLiteral(" WHERE [ID] = ?");
    return sql;
}

void Recordset::computedSets(const std::vector<ComputedSet>& computed, qint64 id, QStringList& sets, Params& values)
{
    // they go in the row's UPDATE, first, when it writes other columns
    // and not theirs; else in a statement of their own before it
    Backend& b = connection_->backend();
    bool anyChanged = false, theirsChanged = false;
    for (size_t i = 0; i < size_t(columnCount()); ++i) {
        if (!changed_[i])
            continue;
        anyChanged = true;
        for (const ComputedSet& c : computed)
            theirsChanged = theirsChanged || Catalog::sameName(c.column, columns_->baseColumns[i]);
    }
    QString along;
    Params alongValues;
    for (const ComputedSet& c : computed)
        alongValues.insert(alongValues.end(), c.params.cbegin(), c.params.cend());
    // One UPDATE cannot set a column twice, so when the edit writes a computed column as well, the
    // computed statement runs first and the edited value is the one that stays.
    if (anyChanged && !theirsChanged) {
        const QString text = computedUpdateText(computed, false);
        connection_->catalog();
        const RewrittenSql& rw = b.shared().rewritten(text, b.engine());
        // The part behind " SET " (5 characters) is lifted out of the rewritten text. If the
        // rewriting gave another shape or another number of parameters, along stays empty and the
        // separate statement is used.
        const qsizetype setAt = rw.sql.indexOf(QLatin1String(" SET "));
        if (rw.sql.startsWith(QLatin1String("UPDATE ")) && setAt > 0 && rw.parameterCount == int(alongValues.size()))
            along = rw.sql.mid(setAt + 5);
    }
    if (along.isEmpty()) {
        alongValues.emplace_back(id);
        connection_->ExecuteWithNext(computedUpdateText(computed, true), alongValues);
    } else {
        // First in the list, because the rewritten text already numbers its parameters from the
        // start; writeEdited counts its own on from values.size().
        sets << along;
        values = std::move(alongValues);
    }
}

// Writes the changed columns if they still hold what was read.
void Recordset::writeEdited(bool commitAfter, const std::vector<ComputedSet>& computed)
{
    Backend& b = connection_->backend();
    const Engine e = b.engine();
    const qint64 id = at(pos_, size_t(idIndex_)).toLong();
    QStringList sets, checks;
    Params values;
    if (!computed.empty())
        computedSets(computed, id, sets, values);
    RowImage image{RowImage::Kind::Updated, baseTable_, id, {}, {}, {}, {}};
    for (size_t i = 0; i < size_t(columnCount()); ++i) {
        if (!changed_[i])
            continue;
        // The value is added before its mark is made, so the size of the list is its number. The
        // order is computed parameters, new values, ID, old values: for one changed field, SET
        // uses 1, the ID is 2 and the check on the old value is 3.
        values.push_back(buffer_[i]);
        sets << quoteIdentifier(columns_->baseColumns[i], e) + QStringLiteral(" = ") + detail::placeholder(b, int(values.size()));
        image.columns << columns_->baseColumns[i];
        image.before.push_back(at(pos_, i));
        image.written.push_back(buffer_[i]);
        image.types.push_back(int(columns_->types[i]));
    }
    // Nothing changed, so no statement is sent; endEdit still gives the claim back.
    if (sets.isEmpty()) {
        endEdit();
        return;
    }
    values.emplace_back(id);
    const QString idMark = detail::placeholder(b, int(values.size()));
    for (size_t i = 0; i < size_t(columnCount()); ++i) {
        // Only the changed columns and those named in checkedColumns_ must still hold what was
        // read. A change made elsewhere to another column does not stop this edit, and is not
        // overwritten by it.
        const bool checked =
            changed_[i]
            || (fromBase(i) && std::any_of(checkedColumns_.cbegin(), checkedColumns_.cend(), [&](const QString& name) {
                    return Catalog::sameName(name, columns_->columns[qsizetype(i)]);
                }));
        if (!checked)
            continue;
        values.push_back(at(pos_, i));
        checks << detail::sameValueTest(b, quoteIdentifier(columns_->baseColumns[i], e), int(values.size()),
                                        int(columns_->types[i]));
    }
    // The checks cannot be empty here: sets has an entry only when some column changed, and a
    // changed column is checked.
    const QString sql = QStringLiteral("UPDATE ") + quoteIdentifier(baseTable_, e) + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "))
                        + QStringLiteral(" WHERE ") + quoteIdentifier(QStringLiteral("ID"), e) + QStringLiteral(" = ") + idMark
                        + QStringLiteral(" AND ") + checks.join(QStringLiteral(" AND "));
    const long long affected = commitAfter ? writeAndCommit(sql, values, id) : b.run(sql, values, int(values.size())).affected;
    // No row matched both the ID and the old values. The second read serves only to choose the
    // message. The throw leaves the edit open with its buffer, so the caller can still look at it
    // or call CancelUpdate.
    if (affected == 0) {
        const bool exists = selectBaseRow(b, id).has_value();
        throw DbError(err::RowChanged,
                      exists ? QStringLiteral("Row cannot be located for updating. Some values may have been changed since it was last read.")
                             : QStringLiteral("Row cannot be located for updating. The row has been deleted since it was last read."));
    }
    if (detail::EditSession* session = connection_->editSession()) {
        // the claim taken at the first change stays until the session ends
        session->holdClaim(baseTable_, id);
        session->record(std::move(image));
    }
    // The written values become the row's old values for the next edit; endEdit would clear the
    // buffer, so they are moved out before it.
    rows_[size_t(pos_)] = detail::Row(std::move(buffer_));
    endEdit();
}

long long Recordset::writeAndCommit(const QString& sql, const Params& values, qint64 id)
{
    // the claims that end with the commit go with it: the session's when
    // it ends then (this row's included), else this edit's own
    Backend& b = connection_->backend();
    detail::EditSession* session = connection_->editSession();
    std::vector<QPair<QString, qint64>> releases;
    // With a session that goes on after the commit, the list stays empty and the session keeps its
    // claims.
    if (!session || connection_->sessionEndsAtCommit_)
        releases.push_back({baseTable_, id});
    if (session && connection_->sessionEndsAtCommit_)
        for (const auto& key : connection_->sessionReleases(*session))
            releases.push_back(key);
    const long long affected = b.updateAndCommit(sql, values, int(values.size()), releases);
    // The bookkeeping changes only if the row was written and the transaction has really ended;
    // otherwise the claim is still this edit's, and endEdit gives it back later.
    if (affected > 0 && !b.inTransaction()) {
        claimed_ = false; // given back with the COMMIT
        if (session && connection_->sessionEndsAtCommit_) {
            connection_->sessionEndsAtCommit_ = false;
            // Destroys the session, so the local pointer is dead from here on; writeEdited asks
            // the connection for it again.
            connection_->session_.reset();
        }
    }
    return affected;
}

void Recordset::CancelUpdate()
{
    if (!open_)
        throw DbError(err::Closed, QStringLiteral("Operation is not allowed when the object is closed."));
    endEdit();
}

void Recordset::endEdit()
{
    editMode_ = EditMode::None;
    buffer_.clear();
    changed_.clear();
    computed_.clear();
    const detail::EditSession* session = connection_ ? connection_->editSession() : nullptr;
    // A claim the session holds outlives the edit; any other is given back.
    if (claimed_ && connection_ && !(session && session->holdsClaim(baseTable_, claimedId_))) {
        // A failed release is swallowed, as this also runs while closing; the claim is forgotten
        // here in either case.
        try {
            connection_->backend().releaseClaim(baseTable_, claimedId_);
        } catch (...) {
        }
    }
    claimed_ = false;
    claimedId_ = 0;
}

void Recordset::Delete()
{
    requireRow();
    requireUpdatable();
    // Nothing has been written yet for a row being added, so deleting it just drops the buffer.
    if (editMode_ == EditMode::Add) {
        endEdit();
        return;
    }
    Backend& b = connection_->backend();
    const Engine e = b.engine();
    const qint64 id = at(pos_, size_t(idIndex_)).toLong();
    // An edit in progress already holds the claim. If not, one is taken for the delete, and the
    // paths below must give it back unless the session keeps it.
    const bool held = claimed_ && claimedId_ == id;
    if (!held && !b.tryClaim(baseTable_, id))
        throw DbError(err::Busy, QStringLiteral("Could not delete; the record is currently locked by another user."));
    const QString t = quoteIdentifier(baseTable_, e);
    const QString where = QStringLiteral(" WHERE ") + quoteIdentifier(QStringLiteral("ID"), e) + QStringLiteral(" = ") + detail::placeholder(b, 1);
    detail::EditSession* session = connection_->editSession();
    // A transaction is begun, and rolled back on failure, only when the caller has none open; one
    // of the caller's is left for the caller to end.
    const bool own = !b.inTransaction();
    try {
        if (own)
            b.begin();
        detail::StatementResult before;
        // Read before the delete and with every column of the table, not just the recordset's,
        // since the session's record must be enough to put the row back.
        if (session)
            before = b.run(QStringLiteral("SELECT * FROM ") + t + where, {Value(id)}, 1);
        // the delete takes its own transaction's commit with it, and the
        // release of a claim taken for it alone
        if (own && !held && !session)
            b.releaseClaim(baseTable_, id);
        if (own)
            b.runAndCommit(QStringLiteral("DELETE FROM ") + t + where, {Value(id)}, 1);
        else
            b.run(QStringLiteral("DELETE FROM ") + t + where, {Value(id)}, 1);
        // only a row that is gone has anything to put back; its ID stays
        // claimed until the session ends
        if (session && !before.rows.empty()) {
            session->holdClaim(baseTable_, id);
            session->record(RowImage{RowImage::Kind::Deleted, baseTable_, id, before.columns, before.rows[0], {}, {}});
        }
    } catch (...) {
        if (own)
            b.rollback();
        // A claim taken for this delete is returned on failure; one that belongs to an open edit
        // stays with that edit.
        if (!held && !(session && session->holdsClaim(baseTable_, id)))
            b.releaseClaim(baseTable_, id);
        throw;
    }
    if (held)
        endEdit();
    else if (!(session && session->holdsClaim(baseTable_, id)))
        b.releaseClaim(baseTable_, id);
    // The row is only marked, so the indexes behind it hold. pos_ stays on it, and requireRow
    // refuses it until the caller moves on.
    deleted_[size_t(pos_)] = true;
}

void Recordset::Requery()
{
    if (!open_)
        throw DbError(err::Closed, QStringLiteral("Operation is not allowed when the object is closed."));
    // Before load, which sets baseTable_ anew: the claim has to be given back under the table it
    // was taken on. An edit not yet updated is lost.
    endEdit();
    load();
}

} // namespace db
