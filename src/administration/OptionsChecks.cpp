/*
 * Checks typed option values and looks up one figure in the main database, answering through
 * return values: a message text, an optional or a bool. The two text checks work on the string
 * alone, while the look-up opens and closes a connection of its own on each call.
 */
#include "administration/OptionsChecks.h"

#include "administration/UserQueries.h"
#include "core/Connections.h"
#include "core/Session.h"
#include "platform/db/Connection.h"

namespace administration {

QString MenuNameProblem(const QString& text, bool plural)
{
    const qsizetype p = text.indexOf(u'&');
    if (p < 0)
        return QString();
    const QString which = plural ? QStringLiteral("plural menu name") : QStringLiteral("menu name");
    // This test comes first so that text.at(p + 1) below has a character to read: "Cases&" has p =
    // 5 and size 6 and ends here.
    if (p == text.size() - 1)
        return QStringLiteral("The ampersand cannot be the last character of the ") + which + u'.';
    if (text.indexOf(u'&', p + 1) >= 0)
        return QStringLiteral("Only one ampersand is allowed in the ") + which + u'.';
    // toUpper makes "&cases" fail just as "&Cases" does.
    if (QStringLiteral("CDJLPRSX").contains(text.at(p + 1).toUpper()))
        return QStringLiteral("The ampersand cannot precede a C, D, J, L, P, R, S or X.");
    return QString();
}

std::optional<std::int32_t> HighestFileNumber()
{
    db::Connection c;
    if (!core::OpenConnection(c, core::session().MainConnectionString))
        return std::nullopt;
    try {
        // MAX leaves out cases without a number on both engines
        const db::Value highest = c.QueryValue(QStringLiteral("SELECT MAX([File Number]) FROM Cases"));
        core::CloseConnection(c);
        return highest.isNull() ? 0 : std::int32_t(highest.toLong());
    } catch (const db::DbError& e) {
        ShowDbError(e);
        return std::nullopt;
    }
}

bool IsWholeNumberOrEmpty(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return true;
    bool ok = false;
    // toInt also fails outside 32 bits: "2147483647" passes, "2147483648" and "1.5" do not.
    t.toInt(&ok);
    return ok;
}

} // namespace administration
