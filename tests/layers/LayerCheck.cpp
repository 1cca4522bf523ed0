#include "LayerCheck.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

namespace layers {

AllowedTable ReadAllowedTable(const QString& markdownFile)
{
    AllowedTable table;
    QFile f(markdownFile);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return table;
    QTextStream in(&f);
    bool inTable = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line == u"<!-- allowed includes -->") {
            inTable = true;
            continue;
        }
        if (!inTable)
            continue;
        if (line.isEmpty())
            break;
        const QStringList cells = line.split(u'|');
        if (cells.size() < 4 || cells[1].trimmed().startsWith(u'-') || cells[1].trimmed() == u"folder")
            continue;
        QStringList allowed;
        for (const QString& item : cells[2].split(u',', Qt::SkipEmptyParts))
            allowed << item.trimmed().remove(u'`');
        table[cells[1].trimmed().remove(u'`')] = allowed;
    }
    return table;
}

namespace {

// The table's folder that holds `path` (the longest that is a prefix).
QString folderOf(const QString& path, const AllowedTable& table)
{
    QString best;
    for (const auto& [folder, allowed] : table)
        if ((path == folder || path.startsWith(folder + u'/')) && folder.size() > best.size())
            best = folder;
    return best;
}

bool allows(const QString& folder, const QString& include, const AllowedTable& table)
{
    if (include.startsWith(folder + u'/'))
        return true;
    for (const QString& item : table.at(folder)) {
        if (item == u"*" || include == item || include.startsWith(item + u'/'))
            return true;
    }
    return false;
}

} // namespace

QStringList ForbiddenIncludes(const QString& srcRoot, const AllowedTable& table)
{
    static const QRegularExpression quoted(QStringLiteral("^\\s*#\\s*include\\s+\"([^\"]+)\""),
                                           QRegularExpression::MultilineOption);
    QStringList out;
    const QDir root(srcRoot);
    QDirIterator it(srcRoot, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
        files << root.relativeFilePath(it.next());
    files.sort();
    for (const QString& file : files) {
        const QString folder = folderOf(file, table);
        if (folder.isEmpty()) {
            out << file + QStringLiteral(": folder not in the table");
            continue;
        }
        QFile f(root.filePath(file));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        auto m = quoted.globalMatch(text);
        while (m.hasNext()) {
            const QString include = m.next().captured(1);
            // a header beside the file ("moc_x.cpp", a local helper) is the folder's own
            if (!include.contains(u'/'))
                continue;
            if (!allows(folder, include, table))
                out << file + QStringLiteral(": ") + include;
        }
    }
    return out;
}

} // namespace layers
