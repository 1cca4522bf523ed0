/*
 * Turns the command line's argument into a session ready for the update. The argument yields a
 * path, the file's bytes are split into values, the values become a record by position alone, and
 * the record is copied into the session. The users database is opened last, since its connection
 * string comes from the file. A user who is turned down therefore leaves the session's data
 * location already replaced, but the name and LoggedOn untouched.
 */
#include "updater/Handoff.h"

#include "core/Connections.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"

#include <QFile>
#include <QFileInfo>

#include <limits>

namespace updater {

namespace {

constexpr int kValues = 10;

// The file's texts (line, as the record holds it, what the session takes).
struct TextValue {
    int line;
    QString HandoffRecord::*field;
    QString core::Session::*sessionField;
};
constexpr TextValue kTexts[] = {
    {0, &HandoffRecord::mainConnectionString, &core::Session::MainConnectionString},
    {1, &HandoffRecord::mainDatabaseFile, &core::Session::MainDatabaseFile},
    {2, &HandoffRecord::dataFolder, &core::Session::DataFolder},
    {3, &HandoffRecord::usersConnectionString, &core::Session::UsersConnectionString},
    {4, &HandoffRecord::systemConnectionString, &core::Session::SystemConnectionString},
};

QString refusalHead() { return ui::programTitle() + QStringLiteral(" can only be run from within Corvane."); }

void refuse(const QString& text) { ui::MsgBox(text, ui::vbInformation); }

// Parses at 64 bits so that the range is tested before the value is narrowed to int: 40000 parses,
// but is refused against 32767. On failure out keeps its value.
bool number(const QString& text, qint64 low, qint64 high, int& out)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    if (!ok || v < low || v > high)
        return false;
    out = int(v);
    return true;
}

} // namespace

QStringList ReadHandoffValues(const QByteArray& bytes)
{
    const QString content = QString::fromUtf8(bytes);
    QStringList values;
    qsizetype i = 0;
    const qsizetype n = content.size();
    // Each pass takes one value and at most one delimiter, so an empty value between two commas
    // counts, while a delimiter at the very end adds none: "a, b",7 and a line end give two
    // values, the first with its comma.
    while (i < n) {
        while (i < n && (content[i] == u' ' || content[i] == u'\t'))
            ++i;
        QString value;
        if (i < n && content[i] == u'"') {
            // Without a closing quote the value takes all the rest, line ends included.
            const qsizetype close = content.indexOf(u'"', i + 1);
            const qsizetype end = close < 0 ? n : close;
            value = content.mid(i + 1, end - i - 1);
            i = close < 0 ? n : close + 1;
            // Text between the closing quote and the next delimiter is dropped.
            while (i < n && content[i] != u',' && content[i] != u'\r' && content[i] != u'\n')
                ++i;
        } else {
            const qsizetype start = i;
            while (i < n && content[i] != u',' && content[i] != u'\r' && content[i] != u'\n')
                ++i;
            value = content.mid(start, i - start);
        }
        values << value;
        // one delimiter: a comma, or a line end (CR LF taken as one)
        if (i < n && content[i] == u',') {
            ++i;
        } else if (i < n && content[i] == u'\r') {
            ++i;
            if (i < n && content[i] == u'\n')
                ++i;
        } else if (i < n && content[i] == u'\n') {
            ++i;
        }
    }
    return values;
}

bool ParseHandoffRecord(const QStringList& values, HandoffRecord& r)
{
    // The count comes first because positions up to 9 are read below; further values are ignored.
    if (values.size() < kValues)
        return false;
    for (const TextValue& t : kTexts)
        r.*t.field = values[t.line];
    r.isAccess = values[6] == QLatin1String("Access");
    // Stops at the first number that fails and leaves r partly filled, so a caller must drop the
    // record on false.
    return number(values[5], std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), r.userId)
           && number(values[7], -32768, 32767, r.target.major) && number(values[8], -32768, 32767, r.target.minor)
           && number(values[9], -32768, 32767, r.target.revision);
}

QString CommandLineArgument(const QStringList& arguments) { return arguments.mid(1).join(u' '); }

bool AcceptHandoff(const QString& argument, StartupState& state)
{
    state.handoffFilePath = argument;
    state.pathAccepted = false;
    if (argument.isEmpty()) {
        refuse(refusalHead());
        return false;
    }
    // At least one character must stand between the quotes; the size test also turns away a lone
    // quote, which both begins and ends with one.
    if (argument.size() < 3 || !argument.startsWith(u'"') || !argument.endsWith(u'"')) {
        refuse(refusalHead() + QStringLiteral("\rUnknown command line argument of:\r") + argument);
        return false;
    }
    const QString path = argument.mid(1, argument.size() - 2);
    state.handoffFilePath = path;
    // Set before the file is looked at, so the refusals below leave it true as well.
    state.pathAccepted = true;
    const QFileInfo fi(path);
    if (!fi.isFile() || fi.isHidden()) {
        refuse(refusalHead() + QStringLiteral("\rCannot find file:\r") + path);
        return false;
    }
    QFile file(path);
    HandoffRecord record;
    if (!file.open(QIODevice::ReadOnly) || !ParseHandoffRecord(ReadHandoffValues(file.readAll()), record)) {
        refuse(refusalHead() + QStringLiteral("\rThe update file cannot be read:\r") + path);
        return false;
    }
    file.close();
    state.record = record;

    core::Session& s = core::session();
    for (const TextValue& t : kTexts)
        s.*t.sessionField = record.*t.field;
    s.CurrentUserID = record.userId;
    s.setDialect(record.isAccess);
    s.SystemDataFolder.clear();
    s.SystemDatabasePath.clear();

    db::Connection users;
    if (!core::OpenConnection(users, s.UsersConnectionString))
        return false;
    bool allowed = false;
    QString name;
    try {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM [Application User List] WHERE ID = ?"), users, db::CursorType::Keyset,
                db::LockType::ReadOnly, {db::Value(record.userId)});
        if (!rs.Eof() && rs.value(u"Allow Access").toBool()) {
            allowed = true;
            name = rs.value(u"User Name").toString();
        }
        rs.Close();
    } catch (const db::DbError& e) {
        // Closed before the box, so that the users database is not held while the person reads.
        core::CloseConnection(users);
        refuse(QStringLiteral("Error #") + QString::number(e.number()) + QStringLiteral(" reading the users database.\r")
               + e.description());
        return false;
    }
    core::CloseConnection(users);
    if (!allowed) {
        refuse(QStringLiteral("You logon information appears to be incorrect. You cannot post at this time."));
        return false;
    }
    s.CurrentUserName = name;
    s.LoggedOn = true;
    return true;
}

} // namespace updater
