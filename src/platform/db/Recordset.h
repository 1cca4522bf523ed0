#pragma once
// Rows of one query with a current position, fields by name without regard
// to case, and an edit buffer for the row being changed or added. The rows
// are read when the recordset opens (no engine statement stays open), so a
// recordset may be kept across turns of the event loop.
//
// A recordset over one table that includes its ID column can be updated
// (any lock type but ReadOnly). The first change to a field of the current
// row claims the row for this connection (err::ClaimedElsewhere when another
// connection holds it); Update writes only the changed columns, after
// checking that they still hold what was read (err::RowChanged otherwise),
// and ends the claim, as do CancelUpdate, Requery and Close.
#include "platform/db/Connection.h"
#include "platform/db/ResultRows.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace db {

namespace detail { class Backend; }

enum class CursorType { ForwardOnly = 0, Keyset = 1, Dynamic = 2, Static = 3 };
enum class LockType { ReadOnly = 1, Pessimistic = 2, Optimistic = 3, BatchOptimistic = 4 };
enum class EditMode { None = 0, InProgress = 1, Add = 2 };

class Recordset;

// A field of the recordset's current row (a light handle; it reads and
// writes through the recordset).
class Field {
public:
    QString Name() const;
    Value value() const;
    Value originalValue() const;     // as read, before this edit
    void setValue(const Value& v);
    Field& operator=(const Value& v) { setValue(v); return *this; }
    Field& operator=(const Field& other) { setValue(other.value()); return *this; }

    ColumnType type() const;
    int Type() const { return adoTypeOf(type()); } // ADO type number
    int DefinedSize() const;
    qint64 ActualSize() const;

    bool isNull() const { return value().isNull(); }
    QString toString() const { return value().toString(); }
    int toInt() const { return value().toInt(); }
    qint64 toLong() const { return value().toLong(); }
    double toDouble() const { return value().toDouble(); }
    bool toBool() const { return value().toBool(); }
    Currency toCurrency() const { return value().toCurrency(); }
    QDateTime toDateTime() const { return value().toDateTime(); }
    QDate toDate() const { return value().toDate(); }
    QByteArray toBytes() const { return value().toBytes(); }

private:
    friend class Recordset;
    Field(Recordset* rs, int index) : rs_(rs), index_(index) {}
    Recordset* rs_;
    int index_;
};

class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    void Open(const QString& sql, Connection& connection,
              CursorType cursor = CursorType::ForwardOnly,
              LockType lock = LockType::ReadOnly, const Params& params = {});
    void Close();
    bool IsOpen() const { return open_; }
    Connection* ActiveConnection() const { return connection_; }
    const QString& Source() const { return sql_; }
    LockType lockType() const { return lock_; }
    bool Updatable() const;
    // The table an updatable recordset writes to ("" when it is read-only by shape).
    const QString& BaseTable() const { return baseTable_; }

    bool Eof() const;
    bool Bof() const;
    bool Empty() const { return rows_.empty(); }
    long RecordCount() const;
    long AbsolutePosition() const;             // 1-based; 0 at BOF/EOF
    void SetAbsolutePosition(long position);
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(long rows);                      // Move(0) re-reads the current row

    int FieldCount() const { return columns_->size(); }
    bool HasField(QStringView name) const;
    Field Fields(int index);
    Field Fields(QStringView name);            // err::ItemNotFound when absent
    Field operator[](QStringView name) { return Fields(name); }
    Field operator[](int index) { return Fields(index); }
    // Reads without a handle.
    Value value(QStringView name) const;

    void AddNew();
    // Writes the changed columns where they still hold what was read, and
    // where the checked columns (SetCheckedColumns) do too, changed or not.
    void Update();
    // Inside a real transaction: Update, then the transaction's commit (on
    // PostgreSQL the row's write, the COMMIT and the release of the claims
    // that end with it go in one exchange). An edit refused (err::RowChanged)
    // or a statement that fails leaves the transaction open and the edit
    // pending, as Update does; outside a transaction it is Update.
    void UpdateAndCommit();
    // Columns whose value as read Update also checks (a row's posted stamp:
    // a row posted after it was read is err::RowChanged, never written
    // over). Kept until set again; a name the source lacks is ignored.
    void SetCheckedColumns(const QStringList& columns) { checkedColumns_ = columns; }
    // The next Update of this edit also sets `column` (of the base table) to
    // `expression` (the system's SQL, its "?" bound to `params`), worked out
    // by the engine in the row's own UPDATE: one write of the row, the column
    // not checked as read. When that UPDATE cannot take it (nothing else
    // changed, the buffer changes the column too) it goes as a statement of
    // its own just before, with the transaction's next exchange. The row
    // held keeps what was read for it. Set again, it replaces; Update and
    // CancelUpdate drop it.
    void SetOnUpdate(const QString& column, const QString& expression, const Params& params);
    void CancelUpdate();
    void Delete();
    void Requery();
    EditMode editMode() const { return editMode_; }

private:
    friend class Field;
    friend class Connection;
    void update(bool commitAfter);
    int indexOf(QStringView name) const;
    void indexNames() const;                   // fills nameSlots_ from columns_
    int columnCount() const { return columns_->size(); }
    bool fromBase(size_t i) const { return !columns_->baseTables[i].isEmpty(); }
    const Value& at(long row, size_t column) const { return rows_[size_t(row)].at(int(column), *columns_); }
    void requireRow() const;
    void requireField(int index) const;
    void requireUpdatable() const;
    const Value& cell(int index) const;
    void setCell(int index, const Value& v);
    void endEdit();                            // drops the buffer and the claim
    void load();
    bool severalTables() const;                // the source reads a join or several tables
    void connectionClosing();
    void finishEditBeforeMove();
    void reread();
    void loadAdded();                          // reads the current row when only its ID is kept
    void loadAddedAt(long at);
    void completeRow() const; // reads the added row that holds only its ID
    std::optional<std::vector<Value>> selectBaseRow(detail::Backend& b, qint64 id);

    Connection* connection_ = nullptr;
    QString sql_;
    Params params_;
    CursorType cursor_ = CursorType::ForwardOnly;
    LockType lock_ = LockType::ReadOnly;
    bool open_ = false;
    QString baseTable_;                        // "" when not updatable
    int idIndex_ = -1;
    // the result's columns, shared with the statement that read them
    std::shared_ptr<const detail::ResultDescription> columns_ = detail::noColumns();
    // column indexes by folded name hash (open addressing), made once a few
    // fields have been looked up
    mutable std::vector<int> nameSlots_;
    mutable int lookups_ = 0;
    std::vector<detail::Row> rows_;
    std::vector<bool> deleted_;                // deleted rows stay until the next move
    long firstAdded_ = 0;                      // rows_ from here on were added by AddNew;
    std::vector<qint64> addedIds_;             //   their IDs (all but the last kept as the ID alone)
    long unread_ = -1; // the added row that holds only its ID so far
    long pos_ = 0;                             // index into rows_; -1 BOF, size() EOF
    EditMode editMode_ = EditMode::None;
    std::vector<Value> buffer_;                // the row being edited or added
    std::vector<bool> changed_;
    qint64 claimedId_ = 0;
    bool claimed_ = false;
    QStringList checkedColumns_;
    struct ComputedSet {
        QString column;     // as named in the source
        QString expression; // the system's SQL
        Params params;
    };
    std::vector<ComputedSet> computed_;        // SetOnUpdate's, for the next Update
    // The INSERT of the last added row and where the columns it returns go,
    // kept while the rows added give the same columns.
    struct InsertText {
        std::vector<bool> columns;     // the recordset columns it writes
        QString sql;
        QString table;                 // quoted
        QStringList returned;          // the columns it returned
        std::vector<int> valueAt;      // by recordset column: its returned column, -1: none
        int idAt = -1;                 // the returned ID
    };
    InsertText insert_;

    // Update's parts
    void insertAdded();
    void mapReturnedColumns(const QStringList& returned);
    void writeEdited(bool commitAfter, const std::vector<ComputedSet>& computed);
    QString computedUpdateText(const std::vector<ComputedSet>& computed, bool withWhere) const;
    void computedSets(const std::vector<ComputedSet>& computed, qint64 id, QStringList& sets, Params& values);
    long long writeAndCommit(const QString& sql, const Params& values, qint64 id);
};

} // namespace db
