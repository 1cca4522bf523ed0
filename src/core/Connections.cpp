/*
 * Opens, closes and runs statements on database connections, turning db::DbError exceptions into
 * results the callers can test. Both OpenConnection forms hand their own way of opening to
 * openWithRules, which decides whether to retry, show a message or give up silently. ExecuteSQL
 * notes each failure's native error in a per-connection table held by the application context;
 * GetConnectionNativeError takes it out once, and CloseConnection drops it.
 */
#include "core/Connections.h"

#include "platform/base/AppContext.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"

#include <QHash>

namespace core {

namespace {

// The start-up hook and the last native error per connection.
struct ConnectionServices {
    MissingDatabaseHandler missingDatabase;
    // Keyed by the connection's address, so an entry must go when its connection closes; otherwise
    // a later connection at the same address could answer with an old error.
    QHash<const db::Connection*, std::int32_t> nativeErrors;
};

ConnectionServices& services() { return platform::AppContext::instance().get<ConnectionServices>(); }

// Counts the first try too: six tries have five waits between them, 1250 ms in all.
constexpr int kOpenAttempts = 6;
constexpr int kOpenRetryMs = 250;

// Failures that end the open without a message.
bool isSilentOpenError(std::int32_t n)
{
    return n == std::int32_t(0xDFFEFC00) || n == std::int32_t(0xFC02FC02) || n == db::err::RowNotAvailable
           || n == std::int32_t(0xDF91F11E) || n == db::err::ServerUnreachable;
}

// The bare file name after ";Data Source=" ("CV.MDB"), empty when there is none.
QString dataSourceFileName(const QString& connectionString)
{
    // The leading semicolon means the setting is found only after another one; a string that
    // starts with "Data Source=" gives an empty name.
    static const QString key = QStringLiteral(";Data Source=");
    const qsizetype at = connectionString.indexOf(key, 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    const qsizetype from = at + key.size();
    const qsizetype end = connectionString.indexOf(u';', from);
    QString source = connectionString.mid(from, end < 0 ? -1 : end - from);
    const qsizetype slash = std::max(source.lastIndexOf(u'\\'), source.lastIndexOf(u'/'));
    // For "Provider=X;Data Source=C:\Data\CV.MDB;" the source is "C:\Data\CV.MDB", its last slash
    // is at 7, and the text from 8 on is "CV.MDB". Without a slash the position is -1, so the
    // whole source is kept.
    return source.mid(slash + 1);
}

QString openFailureTail(const db::DbError& e)
{
    return QStringLiteral(" trying to open connection.\n\n") + e.description()
           + QStringLiteral("\n\nContact your System Administrator if this continues.");
}

} // namespace

void setMissingDatabaseHandler(MissingDatabaseHandler handler) { services().missingDatabase = std::move(handler); }

namespace {

// The opening rules of OpenConnection around one way of opening; `missing`
// answers whether to try again after a missing file (through the locate
// dialog).
bool openWithRules(const std::function<void()>& open, const std::function<bool()>& missing)
{
    // Counts busy and time-out failures over the whole call; a missing file found in between does
    // not reset it.
    int busy = 0;
    for (;;) {
        try {
            open();
            return true;
        } catch (const db::DbError& e) {
            const std::int32_t n = e.number();
            if (n == db::err::Busy || n == db::err::Timeout) {
                // Failures one to five wait and try again; the sixth shows the message.
                if (++busy < kOpenAttempts) {
                    platform::clock().sleep(kOpenRetryMs, true);
                    continue;
                }
                ui::MsgBox(QStringLiteral("Timeout error ") + QString::number(n) + openFailureTail(e), ui::vbCritical);
                return false;
            }
            if (n == db::err::MissingFile) {
                // This retry has no limit of its own: it goes on as long as `missing` answers true
                // and the file is still not found.
                if (!missing())
                    return false;
                continue; // with the connection string as it now stands
            }
            if (isSilentOpenError(n))
                return false;
            ui::MsgBox(QStringLiteral("Unknown error #") + QString::number(n) + openFailureTail(e), ui::vbCritical);
            return false;
        }
    }
}

} // namespace

bool OpenConnection(db::Connection& connection, const QString& connectionString, bool exclusive)
{
    return openWithRules(
        [&] {
            // The copy is made on each attempt from the caller's string, held by reference, so a
            // string rebuilt by the locate dialog is used on the next try.
            QString working = connectionString;
            if (!working.endsWith(u';'))
                working += u';';
            connection.Open(working, exclusive);
        },
        [&] {
            const QString fileName = dataSourceFileName(connectionString);
            // Copied before the call, so the function stays alive even if it registers another
            // handler while running.
            const MissingDatabaseHandler handler = services().missingDatabase;
            return !fileName.isEmpty() && handler && handler(fileName);
        });
}

bool OpenConnection(db::Connection& connection, const db::ConnectionInfo& info)
{
    // There is no connection string to rebuild here, so a missing file ends the open at once,
    // without a message.
    return openWithRules([&] { connection.Open(info); }, [] { return false; });
}

void CloseConnection(db::Connection& connection)
{
    services().nativeErrors.remove(&connection);
    connection.Close();
}

void CloseRecordset(db::Recordset& recordset) { recordset.Close(); }

std::int32_t ExecuteSQL(db::Connection& connection, const QString& sql, const db::Params& params)
{
    for (int attempt = 0;; ++attempt) {
        try {
            connection.Execute(sql, params);
            return 0;
        } catch (const db::DbError& e) {
            // Noted before the retry is decided; a second failure overwrites the first.
            noteConnectionError(connection, e.nativeError());
            if (e.number() == db::err::Timeout && attempt == 0)
                continue;
            return e.number();
        }
    }
}

void RefreshJetCache(db::Connection&, bool) {}

std::int32_t GetConnectionNativeError(db::Connection& connection)
{
    // Taking removes the entry, so a second call without a new failure answers 0.
    return services().nativeErrors.take(&connection);
}

void noteConnectionError(const db::Connection& connection, std::int32_t nativeError)
{
    services().nativeErrors.insert(&connection, nativeError);
}

} // namespace core
