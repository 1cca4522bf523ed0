/*
 * Small builders for the descriptors: they turn column names into grid columns of a suitable width
 * and wrap a refusal text as a function.
 */
#include "codetables/CodeTableParts.h"

namespace codetables::parts {

int widthOf(const QString& field)
{
    if (field == u"ID")
        return 40;
    if (field == u"Description" || field == u"Name" || field == u"Purpose" || field == u"Notes" || field == u"SQL Query")
        return 180;
    // A case-sensitive search inside the name, so "Created_By" and "Date Created" both get 140.
    // The exact names above are tested first.
    if (field.contains(QStringLiteral("Date")) || field.contains(QStringLiteral("Updated"))
        || field.contains(QStringLiteral("Created")))
        return 140;
    return -1;
}

QList<ui::GridColumn> columns(std::initializer_list<const char*> fields)
{
    QList<ui::GridColumn> out;
    for (const char* field : fields) {
        const QString name = QString::fromLatin1(field);
        out.append(ui::GridColumn(name, QString(), widthOf(name)));
    }
    return out;
}

ui::GridColumn yesNo(const char* field, const QString& caption, const QString& null)
{
    return ui::GridColumn(QString::fromLatin1(field), caption).yesNo(QStringLiteral("Yes"), QStringLiteral("No"), null);
}

std::function<QString(long)> cannotRemove(const QString& inUseText)
{
    // The text is copied into the function, which may be called long after the argument is gone.
    // The number passed in is ignored.
    return [inUseText](long) -> QString { return inUseText + u'\n' + QStringLiteral("You cannot remove it."); };
}

} // namespace codetables::parts
