/*
 * Turns a stored connection string into a ConnectionInfo and derives from that the key under which
 * the pool files its connections. ConnectionInfo::parse looks among the few strings that the
 * calling thread parsed last, and only on a miss lets parseText split the text and choose the
 * engine by its provider. Malformed text leaves parseText as a DbError, before any slot of the
 * cache is touched. The cache belongs to one thread, so it needs no lock.
 */
#include "platform/db/ConnectionString.h"

#include "platform/db/Error.h"

#include <array>

namespace db {

namespace {

// Splits at each ";" with no quoting, so a value cannot hold one. Keys are compared in lower case,
// and when a key comes twice the later value wins.
ConnectionInfo parseText(const QString& connectionString)
{
    QHash<QString, QString> parts;
    const auto items = connectionString.split(u';');
    for (const QString& item : items) {
        if (item.trimmed().isEmpty())
            continue;
        const int eq = item.indexOf(u'=');
        // Refuses an item without "=" and one that starts with it. Only the first "=" divides, so
        // "Pwd=a=b" gives the password "a=b".
        if (eq <= 0)
            throw DbError(err::BadConnectionString, QStringLiteral("The connection string is not in the expected form."));
        parts.insert(item.left(eq).trimmed().toLower(), item.mid(eq + 1).trimmed());
    }
    const QString provider = parts.value(QStringLiteral("provider"));
    ConnectionInfo info;
    if (provider.startsWith(QLatin1String("Microsoft.Jet.OLEDB"), Qt::CaseInsensitive)) {
        info.engine = Engine::Sqlite;
        info.file = parts.value(QStringLiteral("data source"));
        // One spelling of the path goes on into the pool key: "C:\Data\a.mdb" becomes
        // "C:/Data/a.mdb".
        info.file.replace(u'\\', u'/');
        if (info.file.isEmpty())
            throw DbError(err::BadConnectionString, QStringLiteral("The connection string names no database file."));
        return info;
    }
    if (provider.startsWith(QLatin1String("SQLOLEDB"), Qt::CaseInsensitive)) {
        info.engine = Engine::Postgres;
        info.server = parts.value(QStringLiteral("data source"));
        info.database = parts.value(QStringLiteral("initial catalog"));
        // The short key wins whenever it is present, even with an empty value; the long one is
        // read only in its absence.
        info.user = parts.contains(QStringLiteral("uid")) ? parts.value(QStringLiteral("uid")) : parts.value(QStringLiteral("user id"));
        info.password = parts.contains(QStringLiteral("pwd")) ? parts.value(QStringLiteral("pwd")) : parts.value(QStringLiteral("password"));
        const QString integrated = parts.value(QStringLiteral("integrated security"));
        info.trusted = integrated.compare(QLatin1String("SSPI"), Qt::CaseInsensitive) == 0
                       || integrated.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
                       || integrated.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
        if (info.server.isEmpty() || info.database.isEmpty())
            throw DbError(err::BadConnectionString, QStringLiteral("The connection string names no server or no database."));
        return info;
    }
    throw DbError(err::BadConnectionString, QStringLiteral("Provider cannot be found. It may not be properly installed."));
}

// The strings this thread parsed last and what they gave: a window's
// opening opens its few databases many times over. A string that fails is
// never kept (it fails again, as it did).
struct Parsed {
    QString text;
    ConnectionInfo info;
};
thread_local std::array<Parsed, 4> parsed;
// The slot to overwrite next, going 0, 1, 2, 3, 0: a fifth different string replaces the one
// stored first, however often that one was asked for.
thread_local size_t nextParsed = 0;

} // namespace

ConnectionInfo ConnectionInfo::parse(const QString& connectionString)
{
    for (const Parsed& p : parsed)
        if (!p.text.isEmpty() && p.text == connectionString)
            return p.info;
    ConnectionInfo info = parseText(connectionString);
    Parsed& slot = parsed[nextParsed];
    nextParsed = (nextParsed + 1) % parsed.size();
    slot.text = connectionString; // never empty: an empty string fails
    slot.info = info;
    return info;
}

// The engine prefix keeps file and server keys apart. A trusted login puts a fixed mark where the
// user name would stand, so any user named in the string plays no part in the key.
QString ConnectionInfo::poolKey() const
{
    if (engine == Engine::Sqlite)
        return QStringLiteral("sqlite:") + file;
    return QStringLiteral("pg:") + server + u'/' + database + u'/' + (trusted ? QStringLiteral("*trusted*") : user)
           + u'/' + QString::number(qHash(password), 16);
}

} // namespace db
