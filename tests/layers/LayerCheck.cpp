#include "LayerCheck.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <set>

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

bool anything(const QString& folder, const AllowedTable& table) { return table.at(folder).contains(QStringLiteral("*")); }

// The layers every subsystem stands on (their windows are the bases).
bool isBaseLayer(const QString& folder)
{
    return folder == u"core" || folder == u"schema" || folder == u"platform" || folder.startsWith(u"platform/");
}

QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The .h and .cpp files under the root, relative to it, in order.
QStringList sourceFiles(const QDir& root)
{
    QDirIterator it(root.path(), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
        files << root.relativeFilePath(it.next());
    files.sort();
    return files;
}

// The includes of the tree's own headers in `text`: quoted ones with a
// folder, and those in angle brackets whose first folder is the tree's.
QStringList treeIncludes(const QString& text, const QDir& root)
{
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*([\"<])([^\">]+)[\">]"),
                                            QRegularExpression::MultilineOption);
    QStringList out;
    auto m = include.globalMatch(text);
    while (m.hasNext()) {
        const QRegularExpressionMatch match = m.next();
        const QString path = match.captured(2).trimmed();
        // a header beside the file ("moc_x.cpp", a local helper) is the folder's own
        if (!path.contains(u'/'))
            continue;
        if (match.captured(1) == u"<" && !QFileInfo(root.filePath(path.section(u'/', 0, 0))).isDir())
            continue; // a library's header (<QString>, <gtest/gtest.h>)
        out << path;
    }
    return out;
}

// The first window class `header` declares, or "".
QString windowClassIn(const QString& header)
{
    static const QRegularExpression cls(
        QStringLiteral("^\\s*class\\s+(\\w+)\\s*(?:final\\s*)?(?::\\s*(?:public|protected|private)?\\s*([\\w:]+))?"),
        QRegularExpression::MultilineOption);
    static const QRegularExpression windowBase(
        QStringLiteral("^(?:\\w+::)*(?:Form|QWidget|QDialog|QMainWindow|QFrame|frm\\w*|\\w*Window\\w*|\\w*Dialog)$"));
    auto m = cls.globalMatch(readAll(header));
    while (m.hasNext()) {
        const QRegularExpressionMatch match = m.next();
        if (match.captured(1).startsWith(u"frm")
            || (!match.captured(2).isEmpty() && windowBase.match(match.captured(2)).hasMatch()))
            return match.captured(1);
    }
    return QString();
}

} // namespace

QStringList ForbiddenIncludes(const QString& srcRoot, const AllowedTable& table)
{
    QStringList out;
    const QDir root(srcRoot);
    for (const QString& file : sourceFiles(root)) {
        const QString folder = folderOf(file, table);
        if (folder.isEmpty()) {
            out << file + QStringLiteral(": folder not in the table");
            continue;
        }
        for (const QString& include : treeIncludes(readAll(root.filePath(file)), root))
            if (!allows(folder, include, table))
                out << file + QStringLiteral(": ") + include;
    }
    return out;
}

QStringList WindowIncludes(const QString& srcRoot, const AllowedTable& table)
{
    QStringList out;
    const QDir root(srcRoot);
    for (const QString& file : sourceFiles(root)) {
        const QString folder = folderOf(file, table);
        if (folder.isEmpty() || anything(folder, table))
            continue;
        for (const QString& include : treeIncludes(readAll(root.filePath(file)), root)) {
            const QString other = folderOf(include, table);
            if (other.isEmpty() || other == folder || isBaseLayer(other) || include.startsWith(folder + u'/'))
                continue;
            if (const QString window = windowClassIn(root.filePath(include)); !window.isEmpty())
                out << file + QStringLiteral(": ") + include + QStringLiteral(" declares a window (") + window + u')';
        }
    }
    return out;
}

QStringList ForbiddenLinks(const QString& srcRoot, const AllowedTable& table)
{
    static const QRegularExpression library(QStringLiteral("corvane_library\\s*\\(\\s*(\\w+)([^)]*)\\)"));
    static const QRegularExpression links(QStringLiteral("target_link_libraries\\s*\\(\\s*(\\w+)([^)]*)\\)"));
    static const QRegularExpression comment(QStringLiteral("#[^\\n]*"));
    const QDir root(srcRoot);
    // library -> its folder, and its dependencies in the order written
    std::map<QString, QString> folderOfLibrary;
    std::map<QString, QStringList> deps;
    QDirIterator it(srcRoot, {QStringLiteral("CMakeLists.txt")}, QDir::Files, QDirIterator::Subdirectories);
    QStringList lists;
    while (it.hasNext())
        lists << it.next();
    lists.sort();
    for (const QString& list : lists) {
        const QString text = readAll(list).remove(comment);
        const QString folder = root.relativeFilePath(QFileInfo(list).path());
        for (const QRegularExpression* re : {&library, &links}) {
            auto m = re->globalMatch(text);
            while (m.hasNext()) {
                const QRegularExpressionMatch match = m.next();
                if (re == &library)
                    folderOfLibrary[match.captured(1)] = folder;
                for (const QString& word : match.captured(2).simplified().split(u' ', Qt::SkipEmptyParts))
                    if (word.startsWith(u"corvane_"))
                        deps[match.captured(1)] << word;
            }
        }
    }
    QStringList out;
    for (const auto& [name, dependencies] : deps) {
        const auto own = folderOfLibrary.find(name);
        if (own == folderOfLibrary.end())
            continue; // a program of the apps folder
        const QString folder = folderOf(own->second, table);
        if (folder.isEmpty() || anything(folder, table))
            continue;
        for (const QString& dep : dependencies) {
            const auto target = folderOfLibrary.find(dep);
            if (target == folderOfLibrary.end() || target->second == own->second)
                continue; // not one of the tree's libraries (corvane_options)
            bool allowed = false;
            for (const QString& item : table.at(folder))
                allowed = allowed || item == u"*" || target->second == item || target->second.startsWith(item + u'/')
                          || (item.endsWith(u".h") && QFileInfo(item).path() == target->second);
            if (!allowed && !target->second.startsWith(folder + u'/'))
                out << name + QStringLiteral(": ") + dep;
        }
    }
    return out;
}

} // namespace layers
