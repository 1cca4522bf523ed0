/*
 * Converts between two spellings of a server database's address. One way picks a libpq conninfo
 * apart by pattern and writes a connection string; the other reads the catalog name out of such a
 * string and appends it to the conninfo held in the environment.
 */
#include "support/ServerConnection.h"

#include <QRegularExpression>

namespace benchsupport {

namespace {

QString conninfoField(const QString& conninfo, const QString& key)
{
    // The key must follow the start or white space, so that a longer key ending in the same
    // letters is not taken for it.
    const auto m = QRegularExpression(QStringLiteral("(?:^|\\s)") + key + QStringLiteral("=(\\S+)")).match(conninfo);
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace

QString serverConnectionString(const QString& conninfo, const QString& database)
{
    const QString host = conninfoField(conninfo, QStringLiteral("host"));
    const QString port = conninfoField(conninfo, QStringLiteral("port"));
    const QString user = conninfoField(conninfo, QStringLiteral("user"));
    QString cs = QStringLiteral("Provider=SQLOLEDB.1;Data Source=%1%2;Initial Catalog=%3;")
                     .arg(host, port.isEmpty() ? QString() : u':' + port, database);
    cs += user.isEmpty() ? QStringLiteral("Integrated Security=SSPI;") : QStringLiteral("UID=%1;").arg(user);
    return cs;
}

QByteArray rawServerConninfo(const QString& connectionString)
{
    const QString name = QRegularExpression(QStringLiteral("Initial Catalog=([^;]+)")).match(connectionString).captured(1);
    return qgetenv("CORVANE_BENCH_PG") + " dbname=" + name.toUtf8();
}

} // namespace benchsupport
