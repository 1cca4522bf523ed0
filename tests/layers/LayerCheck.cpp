#include "LayerCheck.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <QSet>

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

struct ClassHead {
    QString name;
    QStringList bases; // unqualified, a template without its arguments
    bool defined = true; // false: a forward declaration
};

// The classes declared in `text`. An enum's underlying type is no base.
std::vector<ClassHead> classesIn(const QString& text)
{
    static const QRegularExpression head(
        QStringLiteral("\\b(?:class|struct)\\s+(\\w+)\\s*(?:final\\s*)?(?:(;)|:(?!:)([^;{]*)\\{|\\{)"));
    static const QRegularExpression enumBefore(QStringLiteral("\\benum\\s+$"));
    std::vector<ClassHead> out;
    auto m = head.globalMatch(text);
    while (m.hasNext()) {
        const QRegularExpressionMatch match = m.next();
        if (enumBefore.match(text.left(match.capturedStart())).hasMatch())
            continue;
        QStringList bases;
        // the base list, split at the commas outside template arguments
        int depth = 0;
        QString base;
        const QString list = match.captured(3) + u',';
        for (const QChar c : list) {
            if (c == u'<')
                ++depth;
            else if (c == u'>')
                --depth;
            else if (c == u',' && depth == 0) {
                QStringList words = base.simplified().split(u' ', Qt::SkipEmptyParts);
                words.removeIf(
                    [](const QString& w) { return w == u"public" || w == u"protected" || w == u"private" || w == u"virtual"; });
                if (!words.isEmpty())
                    bases << words.join(u' ').section(QStringLiteral("::"), -1);
                base.clear();
            } else if (depth == 0)
                base += c;
        }
        out.push_back({match.captured(1), bases, match.captured(2).isEmpty()});
    }
    return out;
}

// The bases a window stands on outside the tree (Qt's).
bool isWindowRoot(const QString& name)
{
    return name == u"QWidget" || name == u"QDialog" || name == u"QMainWindow" || name == u"QFrame";
}

// The include graph of the tree's headers and the class hierarchy they
// declare: a window is a class named frm..., or one whose bases, followed
// through the tree's classes, reach a Qt window class.
class Tree {
public:
    explicit Tree(const QDir& root)
    {
        for (const QString& file : sourceFiles(root)) {
            const QString text = readAll(root.filePath(file));
            for (const ClassHead& c : classesIn(text)) {
                bases_[c.name] << c.bases;
                // a forward declaration names a window only by its name
                if (file.endsWith(u".h") && (c.defined || c.name.startsWith(u"frm")))
                    declared_[file] << c.name;
            }
            QStringList includes = treeIncludes(text, root);
            // a header beside the file, for following includes
            static const QRegularExpression local(QStringLiteral("^\\s*#\\s*include\\s*\"([^\"/]+\\.h)\""),
                                                  QRegularExpression::MultilineOption);
            auto m = local.globalMatch(text);
            while (m.hasNext()) {
                const QString beside = QFileInfo(file).path() + u'/' + m.next().captured(1);
                if (QFileInfo::exists(root.filePath(beside)))
                    includes << beside;
            }
            includes_[file] = includes;
        }
    }

    // The first window class `header` declares, or "".
    QString windowIn(const QString& header)
    {
        const auto it = declared_.find(header);
        if (it != declared_.end())
            for (const QString& name : it->second)
                if (isWindow(name))
                    return name;
        return QString();
    }

    // The headers `header` includes, directly or through others, in the
    // order met (breadth first), `header` first; not followed into those
    // for which `stop` holds.
    template <class Stop> QStringList reached(const QString& header, Stop stop) const
    {
        QStringList order{header};
        QSet<QString> seen{header};
        for (qsizetype i = 0; i < order.size(); ++i) {
            if (stop(order[i]))
                continue;
            const auto it = includes_.find(order[i]);
            if (it == includes_.end())
                continue;
            for (const QString& next : it->second)
                if (!seen.contains(next)) {
                    seen.insert(next);
                    order << next;
                }
        }
        return order;
    }

private:
    bool isWindow(const QString& name)
    {
        if (name.startsWith(u"frm") || isWindowRoot(name))
            return true;
        if (const auto known = window_.find(name); known != window_.end())
            return known->second;
        window_[name] = false; // a cycle of names is no window
        bool window = false;
        if (const auto it = bases_.find(name); it != bases_.end())
            for (const QString& base : it->second)
                window = window || isWindow(base);
        window_[name] = window;
        return window;
    }

    std::map<QString, QStringList> bases_; // class -> its bases, of every class of that name
    std::map<QString, QStringList> declared_; // header -> the classes it declares
    std::map<QString, QStringList> includes_; // file -> the tree's headers it includes
    std::map<QString, bool> window_;
};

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
    Tree tree(root);
    for (const QString& file : sourceFiles(root)) {
        const QString folder = folderOf(file, table);
        if (folder.isEmpty() || anything(folder, table))
            continue;
        // a header of the file's own folder or of a base layer is checked as
        // a file of its own (the base layers include nothing above them)
        const auto ownOrBase = [&](const QString& header) {
            const QString other = folderOf(header, table);
            return other.isEmpty() || other == folder || isBaseLayer(other) || header.startsWith(folder + u'/');
        };
        for (const QString& include : treeIncludes(readAll(root.filePath(file)), root)) {
            if (ownOrBase(include))
                continue;
            for (const QString& header : tree.reached(include, ownOrBase)) {
                if (header != include && ownOrBase(header))
                    continue;
                const QString window = tree.windowIn(header);
                if (window.isEmpty())
                    continue;
                if (header == include)
                    out << file + QStringLiteral(": ") + include + QStringLiteral(" declares a window (") + window + u')';
                else
                    out << file + QStringLiteral(": ") + include + QStringLiteral(" includes a window (") + window
                               + QStringLiteral(", in ") + header + u')';
                break;
            }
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
