#pragma once
// A data-source object: a connection of its own, a record source (a SQL
// text with "?" values) and the rows it gives, which a list window's grid, a
// combo box's list and a detail window's fields bind to.
//
// How the rows are held follows the cursor location:
// - client (lists): read-only; a query with an ID column is read in pages
//   (the keys first, the other columns of a page when it is shown), any other
//   query whole. A list holds its connection only while it reads: it goes
//   back to the pool after each read, so a window's lists share one;
// - server (a detail window's record): a db::Recordset with the lock type
//   set, which the window edits through recordset(). It keeps its connection
//   while it lives; a detail window's transaction runs on it.
#include "platform/db/Recordset.h"

#include <QObject>

#include <memory>

namespace ui {

class PagedRows;

class DataSource : public QObject {
    Q_OBJECT
public:
    // Setting values of the system's data-source control.
    enum CursorLocation : int { adUseServer = 2, adUseClient = 3 };
    enum ConnectMode : int { adModeShareDenyNone = 16 };
    enum CommandType : int { adCmdText = 1 };

    // `name` is the control's name ("adoClients"), used in its messages.
    explicit DataSource(const QString& name = QString(), QObject* parent = nullptr);
    ~DataSource() override;

    // Settings. Changing the record source or the connection string drops the
    // rows held (the source holds no result until its next Refresh); a new
    // connection string also closes the connection.
    void setConnectionString(const QString& cs);
    const QString& connectionString() const { return connectionString_; }
    void setRecordSource(const QString& sql, const db::Params& params = {});
    const QString& recordSource() const { return recordSource_; }
    const db::Params& parameters() const { return params_; }
    void setMode(int mode) { mode_ = mode; }
    int mode() const { return mode_; }
    void setCursorLocation(int location);
    int cursorLocation() const { return cursorLocation_; }
    void setConnectionTimeout(int seconds) { connectionTimeout_ = seconds; }
    int connectionTimeout() const { return connectionTimeout_; }
    void setCommandTimeout(int seconds) { commandTimeout_ = seconds; }
    int commandTimeout() const { return commandTimeout_; }
    void setCursorType(db::CursorType type) { cursorType_ = type; }
    db::CursorType cursorType() const { return cursorType_; }
    void setCommandType(int type) { commandType_ = type; }
    int commandType() const { return commandType_; }
    // Rows fetched at once for a list (at least 50).
    void setCacheSize(int rows) { cacheSize_ = rows; }
    int cacheSize() const { return cacheSize_; }
    // A list read whole in one statement even when it could be paged (a
    // combo's list, which shows every row).
    void setReadsWhole(bool whole) { readsWhole_ = whole; }
    bool readsWhole() const { return readsWhole_; }
    void setLockType(db::LockType type) { lockType_ = type; }
    db::LockType lockType() const { return lockType_; }

    // Opens the connection when needed and runs the record source; the
    // first row becomes current. Throws db::DbError (the source then holds
    // no rows).
    void Refresh();
    // Runs the same record source again; the bound grid keeps its selection
    // by key. Throws db::DbError.
    void Requery();
    // Drops the rows (the connection stays).
    void CloseRows();
    // Drops the rows and closes the connection (the next Refresh opens it
    // again); an edit session on it ends without a rollback.
    void Close();
    bool isOpen() const;

    // The rows.
    long RecordCount() const;
    bool Empty() const { return RecordCount() == 0; }
    int FieldCount() const;
    QString FieldName(int column) const;
    db::ColumnType FieldType(int column) const;
    // Without regard to case; -1 when absent.
    int FieldIndex(QStringView name) const;
    // The number of the rows held: another whenever rows are dropped or
    // read (their fields may be others), for keeping a field's column.
    quint64 resultNumber() const { return result_; }
    // A row's value (row 0-based). May read a page; throws db::DbError.
    db::Value value(long row, int column);
    // Whether value() of the row needs no read.
    bool holds(long row) const;
    // The row's identity for keeping a selection: its ID, else its number.
    qint64 key(long row) const;
    long rowOfKey(qint64 key) const;

    // The current row (-1 when there is none), which a bound grid moves and
    // bound fields show.
    long currentRow() const;
    void setCurrentRow(long row);
    // A value of the current row (Null when there is none). Throws db::DbError.
    db::Value field(QStringView name);

    // The record of a server-cursor source (null for a list).
    db::Recordset* recordset();
    // The source's own connection (a server cursor's, opened by the first
    // Refresh; a list's is open only while it reads).
    db::Connection& connection() { return *connection_; }

    // The error event: emits error() with the control's number (the low
    // word of the layer's number, as the control reported it) and shows the
    // description unless a handler set *cancelDisplay. Used for failures no
    // caller sees (a page read while the grid paints, a move of the record).
    void reportError(const db::DbError& error);

    // Test counters of the paged read: page reads and the rows they read.
    int pageReads() const;
    long rowsRead() const;

Q_SIGNALS:
    void aboutToReset();
    void reset();           // after Refresh and CloseRows: new rows
    void aboutToRequery();
    void requeried();       // after Requery: the same query read again
    void currentRowChanged(long row);
    void error(int number, const QString& description, bool* cancelDisplay);

private:
    enum class Held { None, Paged, Whole, Record };
    void openConnection();
    // A list's connection goes back to the pool once it has read.
    void giveBackConnection();
    void readRows();
    void dropRows();

    QString connectionString_;
    QString recordSource_;
    db::Params params_;
    int mode_ = adModeShareDenyNone;
    int cursorLocation_ = adUseClient;
    int connectionTimeout_ = 15;
    int commandTimeout_ = 30;
    db::CursorType cursorType_ = db::CursorType::Keyset;
    int commandType_ = adCmdText;
    int cacheSize_ = 50;
    bool readsWhole_ = false;
    db::LockType lockType_ = db::LockType::Optimistic;

    std::unique_ptr<db::Connection> connection_;
    QString openedWith_;
    Held held_ = Held::None;
    quint64 result_ = 1;
    void hold(Held held)
    {
        held_ = held;
        ++result_;
    }
    std::unique_ptr<PagedRows> paged_;
    db::ResultTable whole_;
    int wholeKey_ = -1;
    mutable QHash<qint64, long> wholeRowOfKey_;
    std::unique_ptr<db::Recordset> record_;
    long current_ = -1;
};

// The number that the error event of a data-source control reports for a
// layer error: the low word of a failure code (0x80004005 gives 16389), the
// number itself otherwise.
int dataControlErrorNumber(std::int32_t layerNumber);

} // namespace ui
