/*
 * Stateless checks on typed operators and template names, plus the lookup of the template folder
 * and its files.
 */
#include "codetables/EntryRules.h"

#include "platform/settings/Settings.h"

#include <QDir>

namespace codetables {

bool IsDateOperator(const QString& text)
{
    static const QStringList operators{QStringLiteral("="), QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<"),
                                       QStringLiteral(">")};
    return operators.contains(text);
}

bool IsPlainFileName(const QString& name)
{
    // Two dots are refused anywhere, so "a..b.docx" fails as well as "..". An empty name passes,
    // so a caller that needs a name must test for that itself.
    return !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QStringLiteral(".."));
}

QStringList TemplateFiles(const QString& folder)
{
    // QDir takes an empty path as the current directory, so without this test the program's
    // working folder would be listed.
    if (folder.isEmpty())
        return {};
    const QDir dir(folder);
    if (!dir.exists())
        return {};
    return dir.entryList({QStringLiteral("*.docx"), QStringLiteral("*.odt")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

QString CommonPath()
{
    return settings::GetSetting(QStringLiteral("CV"), QStringLiteral("Data"), QStringLiteral("CV Common Path"));
}

} // namespace codetables
