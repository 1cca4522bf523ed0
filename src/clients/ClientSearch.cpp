#include "clients/ClientSearch.h"

#include "core/NameSplit.h"
#include "core/Session.h"

namespace clients {

namespace {

// The LIKE pattern of values that start with the text, escaped with "\".
QString likePrefix(const QString& text)
{
    QString out;
    out.reserve(text.size() + 4);
    for (const QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_')
            out += u'\\';
        out += c;
    }
    out += u'%';
    return out;
}

class Where {
public:
    void add(const QString& condition) { text_ += (text_.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + condition; }
    const QString& text() const { return text_; }

private:
    QString text_;
};

// "[column] LIKE ? ESCAPE '\'", with a range on the column in front of it so
// that an index on the column is used by either engine.
void addPrefix(Where& where, db::Params& params, const QString& column, const QString& typed)
{
    QString low, high;
    if (PrefixRange(typed, low, high)) {
        where.add(column + QStringLiteral(" >= ? AND ") + column + QStringLiteral(" < ?"));
        params.emplace_back(low);
        params.emplace_back(high);
    }
    where.add(column + QStringLiteral(" LIKE ? ESCAPE '\\'"));
    params.emplace_back(likePrefix(typed));
}

} // namespace

bool PrefixRange(const QString& prefix, QString& low, QString& high)
{
    if (prefix.isEmpty())
        return false;
    // both engines compare texts with ASCII letters folded to lower case
    low = prefix;
    for (QChar& c : low)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    const char16_t last = low.back().unicode();
    if (last >= 0x7F)
        return false;
    high = low;
    high.back() = QChar(char16_t(last + 1));
    return true;
}

ClientSearch BuildClientSearch(const ClientSearchInput& input)
{
    ClientSearch out;
    Where where;
    if (input.specificType) {
        if (input.typeCode.isNull()) {
            where.add(QStringLiteral("[Type] IS NULL"));
        } else {
            where.add(QStringLiteral("[Type] = ?"));
            out.params.emplace_back(input.typeCode.toString());
        }
    }

    if (input.blankLastNamesOnly) {
        where.add(QStringLiteral("([Last Name] IS NULL OR LEN(RTRIM([Last Name])) = 0)"));
    } else {
        QString text = input.nameText;
        QString first, last;
        core::SplitPersonName(text, first, last);
        if (!last.isEmpty())
            addPrefix(where, out.params, QStringLiteral("[Last Name]"), last);
        if (!first.isEmpty())
            addPrefix(where, out.params, QStringLiteral("[First Name]"), first);
    }

    if (!input.showArchived) {
        const QString no = core::session().SQLFalse;
        where.add(QStringLiteral("Archived = ") + no + QStringLiteral(" AND Deceased = ") + no);
    }
    out.sql = QStringLiteral("SELECT * FROM Clients") + where.text() + QStringLiteral(" ORDER BY [Last Name], [First Name]");
    return out;
}

} // namespace clients
