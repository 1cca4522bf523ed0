/*
 * Reads and edits entries of the password file as text lines. Reading, saving and deleting share
 * one path: SplitServerName turns the server name into host and port, readLines loads the file,
 * and isEntry picks the lines of that server and user. Changes rewrite the whole file through
 * writeLines, with the other lines, comments included, carried over as they were.
 */
#include "startup/PgPassFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>

namespace startup {

namespace {

// Puts a backslash before colons and backslashes so that fields can split the line again: a:b
// becomes a\:b.
QString escape(const QString& field)
{
    QString out;
    for (QChar c : field) {
        if (c == u':' || c == u'\\')
            out += u'\\';
        out += c;
    }
    return out;
}

// The fields of a line, unescaped; fewer than five for comments and blanks.
QStringList fields(const QString& line)
{
    if (line.startsWith(u'#'))
        return {};
    QStringList out;
    QString current;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        // An escaped character is taken as it stands; a lone backslash at the end of the line is
        // kept.
        if (c == u'\\' && i + 1 < line.size()) {
            current += line.at(++i);
        } else if (c == u':' && out.size() < 4) {
            // Only the first four unescaped colons separate, so h:5432:*:u:a:b gives the password
            // a:b.
            out << current;
            current.clear();
        } else {
            current += c;
        }
    }
    out << current;
    return out;
}

QStringList readLines()
{
    QFile f(PgPassFilePath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(u'\n');
}

bool isEntry(const QStringList& f, const QString& host, const QString& port, const QString& user)
{
    // Lines that name a particular database do not match, so they are neither read, replaced nor
    // deleted here.
    return f.size() == 5 && f[0] == host && f[1] == port && f[2] == QLatin1String("*") && f[3] == user;
}

bool writeLines(QStringList lines)
{
    // Splitting a text that ends in a newline leaves an empty last item; dropping it keeps blank
    // lines from piling up with each save.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // QSaveFile replaces the old file only at commit, so a failed write leaves the old passwords
    // in place.
    QSaveFile f(PgPassFilePath());
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // Set before the contents are written, so the passwords do not pass through a file with wider
    // permissions.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(lines.isEmpty() ? QByteArray() : (lines.join(u'\n') + u'\n').toUtf8());
    return f.commit();
}

} // namespace

QString PgPassFilePath()
{
    const QString env = qEnvironmentVariable("PGPASSFILE");
    return env.isEmpty() ? QDir::homePath() + QStringLiteral("/.pgpass") : env;
}

void SplitServerName(const QString& server, QString& host, QString& port)
{
    // db1,5433 gives host db1 and port 5433; a name that does not end in a separator and digits
    // stays whole, with port *.
    static const QRegularExpression withPort(QStringLiteral("^(.*)[:,](\\d+)$"));
    host = server.trimmed();
    port = QStringLiteral("*");
    if (const auto m = withPort.match(host); m.hasMatch()) {
        host = m.captured(1);
        port = m.captured(2);
    }
    if (host.isEmpty() || host == QLatin1String("(local)") || host == QLatin1String("."))
        host = QStringLiteral("localhost");
}

QString ReadServerPassword(const QString& server, const QString& user)
{
    QString host, port;
    SplitServerName(server, host, port);
    const QStringList lines = readLines();
    for (const QString& line : lines) {
        const QStringList f = fields(line);
        if (isEntry(f, host, port, user))
            return f[4];
    }
    return {};
}

bool SaveServerPassword(const QString& server, const QString& user, const QString& password)
{
    // A line break inside a value would split the entry into two lines.
    for (const QString& v : {server, user, password})
        if (v.contains(u'\n') || v.contains(u'\r'))
            return false;
    QString host, port;
    SplitServerName(server, host, port);
    const QString entry = escape(host) + u':' + escape(port) + QStringLiteral(":*:") + escape(user) + u':' + escape(password);
    QStringList lines{entry}; // libpq takes the first line that fits
    const QStringList old = readLines();
    for (const QString& line : old)
        if (!isEntry(fields(line), host, port, user))
            lines << line;
    return writeLines(lines);
}

bool DeleteServerPassword(const QString& server, const QString& user)
{
    QString host, port;
    SplitServerName(server, host, port);
    QStringList lines = readLines();
    const qsizetype before = lines.size();
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [&](const QString& line) { return isEntry(fields(line), host, port, user); }),
                lines.end());
    // Nothing matched: the file is left untouched, and is not created if it was absent.
    if (lines.size() == before)
        return true;
    return writeLines(lines);
}

} // namespace startup
