// The help as installed: links and pictures resolve, the context numbers the
// code opens and every window of the tree have their pages, the made contents
// and index list every page. Window pages not written yet are listed below.
#include "support/BuildPaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// Checks the help by reading text: regular expressions run over the program sources, the menu
// table and the HTML pages, and the tests compare what they find. captures is the shared scanner,
// sources keeps the source text in memory, and windowNames and menuRows turn it into names and
// context numbers. Some tests read the pages in the source tree, others the installed copy, so the
// help has to be installed first. Since a pattern that no longer matches simply finds nothing,
// several tests also demand known hits or minimum counts. One test instead runs the contents
// script on pages of its own.
const QStringList kSections = {"Getting started",
                               "Main window and menus",
                               "Clients",
                               "Cases",
                               "Payments and posting",
                               "Agencies and scheduling",
                               "Disqualifications",
                               "Code tables",
                               "Reference tables",
                               "Notices and documents",
                               "Reports",
                               "Administration",
                               "Start-up and sign-in",
                               "Utilities",
                               "Upgrading the database",
                               "Other programs"};

// A file that cannot be opened reads as empty text, the same as an empty file. Callers for whom
// that matters check the file or the text separately.
QString readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QString sourceTop() { return testenv::sourcePath(CORVANE_SOURCE_DIR); }
QString helpSource() { return sourceTop() + QStringLiteral("/help"); }
QString helpInstalled() { return testenv::buildPath(CORVANE_BUILD_HELP); }

// The pages written by hand (the made contents and index excluded).
QStringList sourcePages()
{
    QStringList pages = QDir(helpSource()).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    pages.removeAll(QStringLiteral("contents.html"));
    pages.removeAll(QStringLiteral("index.html"));
    return pages;
}

// Returns the chosen group of each match in the order of the text, or an empty list when nothing
// matches; group 0 is the whole match. The multiline option lets ^ match at the start of each
// line, which the macro scan in windowNames needs. A dot does not cross a line break.
QStringList captures(const QString& text, const QString& pattern, int group = 1)
{
    // compiled once: the scans run each pattern over every source file
    static std::map<QString, QRegularExpression> compiled;
    // Looked up before emplace so that the expression is built only when the pattern is new. The
    // reference taken below stays good, as map entries do not move when others are added.
    auto it = compiled.find(pattern);
    if (it == compiled.end())
        it = compiled.emplace(pattern, QRegularExpression(pattern, QRegularExpression::MultilineOption)).first;
    const QRegularExpression& re = it->second;
    QStringList found;
    for (auto m = re.globalMatch(text); m.hasNext();)
        found << m.next().captured(group);
    return found;
}

// The text of every source file of the programs, by path.
const std::map<QString, QString>& sources()
{
    // An empty map means the tree has not been read yet. The first call fills it and later calls
    // in the same process return the same map, so callers may keep the reference.
    static std::map<QString, QString> files;
    if (!files.empty())
        return files;
    QDirIterator it(sourceTop() + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[path] = readFile(path);
    }
    return files;
}

// The window names of the tree: the name each window class hands to ui::Form
// or to the core base it is built on ("X::X(...) : Base(QStringLiteral("name")",
// also as a plain literal), the names given to ui::Form directly, a dialog's
// own object name set first in its constructor (frmScanSetup), and the
// classes a macro defines that way (the table windows made from a table
// description: CODETABLES_LIST(frmCaseTypesList, ...)). With the help context
// number a window of the file sets (its page is that number's page), else 0.
std::map<QString, int> windowNames()
{
    std::map<QString, int> names;
    const auto& files = sources();
    QStringList macros;
    for (const auto& [path, text] : files) {
        if (path.contains(QStringLiteral("/src/platform/"))) // the toolkit's own dialogs (the input box)
            continue;
        // The first number in the file is given to all names found in that file. Only calls on
        // *this count here, while the context number test accepts any object.
        const QStringList context = captures(text, QStringLiteral(R"re(setHelpContext\(\*this,\s*(\d+)\s*\))re"));
        const int number = context.isEmpty() ? 0 : context.at(0).toInt();
        // The \1 demands the class name twice, which singles out constructors, and group 2 is the
        // quoted name. For example, frmX::frmX(int n) : ui::Form(QStringLiteral("frmX") yields
        // frmX. The parameter list may not contain a closing parenthesis.
        for (const QString& n :
             captures(text, QStringLiteral(R"re((\w+)::\1\([^)]*\)\s*:\s*[\w:]+\(\s*(?:QStringLiteral\()?"(\w+)")re"), 2))
            names[n] = number;
        for (const QString& n : captures(text, QStringLiteral(R"re(ui::Form\(\s*QStringLiteral\("(\w+)"\))re")))
            names[n] = number;
        // No brace may stand between QDialog( and the constructor's body, and setObjectName has to
        // be the first statement in it; a name set later is not picked up.
        for (const QString& n : captures(
                 text,
                 QStringLiteral(R"re((\w+)::\1\([^)]*\)\s*:\s*QDialog\([^{]*\{\s*setObjectName\(QStringLiteral\("(\w+)"\))re"),
                 2))
            names[n] = number;
        // Collects macro names, not window names. The #define line must end in a backslash and the
        // next line must be the constructor of the macro's first parameter, with #parameter as the
        // window name. The plain text test first spares the other files this pattern.
        if (text.contains(QStringLiteral("#define")))
            macros << captures(
                text, QStringLiteral(
                          R"re(#define\s+(\w+)\((\w+)[^)]*\)[^\n]*\\\n\s*\2::\2\(\)\s*:\s*[\w:]+\(\s*QStringLiteral\(#\2\))re"));
    }
    // A second pass, because the file that uses a macro can come before the one that defines it in
    // path order. A use counts at the start of a line with a comma after the first argument.
    // emplace leaves a name found in the first pass with its number, where an assignment would
    // reset it to 0.
    for (const QString& macro : macros)
        for (const auto& [path, text] : files)
            if (path.endsWith(QStringLiteral(".cpp")))
                for (const QString& n : captures(text, QStringLiteral("^") + macro + QStringLiteral(R"re(\((\w+),)re")))
                    names.emplace(n, 0);
    return names;
}

QString mainMenuSource() { return readFile(sourceTop() + QStringLiteral("/src/mainwindow/MenuTree.cpp")); }

// The rows of the main window's menu: name, parent, caption, action, target, help context.
struct MenuRow {
    QString name, parent, caption, action, target;
    int context;
};

// Reads the menu from its source text, in the form {"name", "parent", "caption", A::action,
// "target", context}. Parent and target may be empty, a name may not, and the action is kept as
// the word after A::. An entry written in another form is passed over, which is why a test below
// demands more than 100 rows.
std::vector<MenuRow> menuRows()
{
    std::vector<MenuRow> rows;
    const QRegularExpression re(QStringLiteral(R"re(\{"(\w+)",\s*"(\w*)",\s*"([^"]*)",\s*A::(\w+),\s*"(\w*)",\s*(\d+)\s*\})re"));
    for (auto it = re.globalMatch(mainMenuSource()); it.hasNext();) {
        const auto m = it.next();
        rows.push_back({m.captured(1), m.captured(2), m.captured(3), m.captured(4), m.captured(5), m.captured(6).toInt()});
    }
    return rows;
}

TEST(Help, EveryLinkAndPictureResolves)
{
    const QDir help(helpInstalled());
    const QStringList pages = help.entryList({QStringLiteral("*.html")}, QDir::Files);
    ASSERT_GT(pages.size(), 6) << "the help is not installed in " << help.path().toStdString();
    for (const QString& page : sourcePages())
        EXPECT_TRUE(pages.contains(page)) << page.toStdString() << " is not installed";
    // sourcePages leaves out the made contents and index, but their links have to resolve too, so
    // they are added here.
    for (const QString& page : sourcePages() + QStringList{QStringLiteral("contents.html"), QStringLiteral("index.html")}) {
        const QString html = readFile(help.filePath(page));
        for (QString ref : captures(html, QStringLiteral(R"re(\b(?:href|src)\s*=\s*"([^"]*)")re"))) {
            // Links out of the help and links within the same page name no file of the help.
            if (ref.startsWith(QStringLiteral("http:")) || ref.startsWith(QStringLiteral("https:"))
                || ref.startsWith(QStringLiteral("mailto:")) || ref.startsWith(u'#'))
                continue;
            // Drops the anchor: context-210.html#print becomes context-210.html. Only the file is
            // looked for, not the anchor in it.
            ref = ref.section(u'#', 0, 0);
            // installed, and (but for the made contents and index) in the tree, not a leftover of an earlier build
            const QString target = QDir::cleanPath(help.filePath(ref));
            const bool made = ref == QStringLiteral("contents.html") || ref == QStringLiteral("index.html");
            // The cleaned path must still begin with the help folder and a slash, so a link such
            // as ../other.html fails even if that file exists.
            EXPECT_TRUE(QFileInfo(target).isFile() && target.startsWith(help.path() + u'/')
                        && (made || QFileInfo(QDir(helpSource()).filePath(ref)).isFile()))
                << page.toStdString() << " links to " << ref.toStdString() << ", which is not in the help";
        }
    }
}

TEST(Help, EveryContextNumberTheCodeOpensHasItsPage)
{
    // Gathers the numbers from three places: direct ShowHelpTopic calls, setHelpContext on any
    // object, and the menu rows. Only numbers written as literals are seen. The set keeps each
    // number once.
    std::set<int> contexts;
    for (const auto& [path, text] : sources()) {
        for (const QString& n : captures(text, QStringLiteral(R"re(ShowHelpTopic\(\s*(\d+)\s*\))re")))
            contexts.insert(n.toInt());
        for (const QString& n : captures(text, QStringLiteral(R"re(setHelpContext\([^,;]+,\s*(\d+)\s*\))re")))
            contexts.insert(n.toInt());
    }
    // A menu row with context 0 has no help page of its own.
    for (const MenuRow& row : menuRows())
        if (row.context > 0)
            contexts.insert(row.context);
    for (int known : {85, 210, 220, 230, 240, 730})
        EXPECT_TRUE(contexts.count(known)) << "the scan of the sources missed context " << known;
    // Looks in the installed help, where number 210 needs context-210.html.
    for (int context : contexts)
        EXPECT_TRUE(QFileInfo::exists(helpInstalled() + QStringLiteral("/context-%1.html").arg(context)))
            << "no page for context number " << context;
}

TEST(Help, EveryWindowHasItsPage)
{
    const std::map<QString, int> names = windowNames();
    // the scan finds every window the main menu opens, and the windows of the other programs
    for (const MenuRow& row : menuRows()) {
        // Only rows with the Window action have a window name as their target.
        if (row.action == QStringLiteral("Window")) {
            EXPECT_TRUE(names.count(row.target)) << "the scan of the sources missed " << row.target.toStdString();
        }
    }
    // These names also guard the special patterns: frmCaseTypesList is found through a macro and
    // frmScanSetup through its object name.
    for (const char* other : {"CVMenu", "VTLogon", "frmCVUpdate", "frmLocshift", "frmVerifyReceipts",
                              "frmProcessDisqualificationsQueue", "frmCaseTypesList", "frmScanSetup"})
        EXPECT_TRUE(names.count(QString::fromLatin1(other))) << "the scan of the sources missed " << other;
    // A missing name gives -1 and a normal failure, where at() alone would throw. The 85 shows
    // that a window gets the number set in its file.
    EXPECT_EQ(names.count(QStringLiteral("frmSetupLaptop")) ? names.at(QStringLiteral("frmSetupLaptop")) : -1, 85);

    QStringList missing;
    // A window with a number is looked up by it and one without by its name: frmSetupLaptop with
    // 85 needs context-85.html, a window frmX with 0 needs frmX.html. The names without a page are
    // collected so that one message lists them together.
    for (const auto& [name, context] : names) {
        const QString page = context ? QStringLiteral("context-%1.html").arg(context) : name + QStringLiteral(".html");
        const bool exists = QFileInfo::exists(helpSource() + u'/' + page);
        if (!exists)
            missing << name;
    }
    EXPECT_TRUE(missing.isEmpty()) << "windows without a help page: " << missing.join(u' ').toStdString();
}

TEST(Help, EveryPageHasTitleSectionAndKeywords)
{
    for (const QString& page : sourcePages()) {
        const QString html = readFile(helpSource() + u'/' + page);
        const std::string p = page.toStdString();
        EXPECT_TRUE(html.contains(QRegularExpression(QStringLiteral("<title>[^<]+ - Corvane Help</title>")))) << p;
        const QStringList section = captures(html, QStringLiteral(R"re(<meta name="section" content="([^"]*)">)re"));
        // Exactly one section tag is allowed, and its text must equal an entry of kSections,
        // including case.
        EXPECT_TRUE(section.size() == 1 && kSections.contains(section.at(0)))
            << p << ": section " << section.join(u',').toStdString();
        // The pattern has no group, so group 0 is asked for and only the number of matches counts.
        // An empty keyword list does not match and gives 0.
        EXPECT_EQ(captures(html, QStringLiteral(R"re(<meta name="keywords" content="[^"]+">)re"), 0).size(), 1) << p;
    }
}

TEST(Help, ContentsAndIndexListEveryPage)
{
    const QString contents = readFile(helpInstalled() + QStringLiteral("/contents.html"));
    const QString index = readFile(helpInstalled() + QStringLiteral("/index.html"));
    // readFile returns empty text for a missing file, so the test stops here instead of reporting
    // each page as not listed.
    ASSERT_FALSE(contents.isEmpty());
    ASSERT_FALSE(index.isEmpty());
    const QStringList inContents = captures(contents, QStringLiteral(R"re(href="([^"]+)")re"));
    const QStringList inIndex = captures(index, QStringLiteral(R"re(href="([^"]+)")re"));
    for (const QString& page : sourcePages()) {
        EXPECT_TRUE(inContents.contains(page)) << page.toStdString() << " is not in the contents";
        EXPECT_TRUE(inIndex.contains(page)) << page.toStdString() << " is not in the index";
    }
}

// Each page has a title of its own: two pages of one title are one window's
// page written twice (a stub beside the page itself), and the contents list
// both.
TEST(Help, EveryPageHasATitleOfItsOwn)
{
    // Maps each title to the first page that has it. For a second page emplace adds nothing and
    // returns the entry already there, so the message can name both pages.
    std::map<QString, QString> pageOf;
    for (const QString& page : sourcePages()) {
        const QStringList title = captures(readFile(helpSource() + u'/' + page), QStringLiteral("<title>([^<]+)</title>"));
        ASSERT_EQ(title.size(), 1) << page.toStdString();
        const auto [at, added] = pageOf.emplace(title.at(0), page);
        EXPECT_TRUE(added) << page.toStdString() << " and " << at->second.toStdString() << " are both \""
                           << title.at(0).toStdString() << '"';
    }
}

// Every picture the screenshot programs put into help/images is shown by a
// page.
TEST(Help, EveryPictureIsShown)
{
    // Cleaned paths make ./images/a.png and images/a.png the same, in the form that is compared
    // below.
    QSet<QString> shown;
    for (const QString& page : sourcePages())
        for (const QString& src :
             captures(readFile(helpSource() + u'/' + page), QStringLiteral(R"re(<img\s[^>]*src="([^"]+)")re")))
            shown.insert(QDir::cleanPath(src));
    const QStringList pictures =
        QDir(helpSource() + QStringLiteral("/images")).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    ASSERT_GT(pictures.size(), 10);
    QStringList unused;
    for (const QString& picture : pictures)
        if (!shown.contains(QStringLiteral("images/") + picture))
            unused << picture;
    EXPECT_TRUE(unused.isEmpty()) << "pictures no page shows: " << unused.join(u' ').toStdString();
}

// Each menu of the main window has its page, which names every item of it.
TEST(Help, EveryMainMenuItemIsExplained)
{
    // The key is the name of a top menu row, the value the one page that has to mention the items
    // at any depth below it.
    const std::map<QString, QString> menuPages = {{"CVFile", "context-210.html"},
                                                  {"CV_MailMergeMenu", "menu-mail-merge.html"},
                                                  {"CVReporting", "context-220.html"},
                                                  {"CVAdmin", "context-230.html"},
                                                  {"CVHelp", "context-240.html"}};
    const std::vector<MenuRow> rows = menuRows();
    ASSERT_GT(rows.size(), 100u);
    std::map<QString, QString> parentOf;
    for (const MenuRow& row : rows)
        parentOf[row.name] = row.parent;
    for (const MenuRow& row : rows) {
        if (row.action == QStringLiteral("Separator"))
            continue;
        // Climbs from the row to the one without a parent. A parent that has no row reads as
        // having none itself, so the climb stops there and the check below reports that name. The
        // parents must not form a circle, or the climb would not end.
        QString top = row.name;
        while (!parentOf[top].isEmpty())
            top = parentOf[top];
        ASSERT_TRUE(menuPages.count(top)) << "no page for the menu " << top.toStdString();
        QString caption = row.caption;
        // Brings the caption into the form it has in HTML: &Client's List becomes Client&#39;s
        // List. The ampersands have to go first, otherwise the one in &#39; would be removed as
        // well.
        caption.remove(u'&');
        caption.replace(u'\'', QStringLiteral("&#39;"));
        const QString html = readFile(helpSource() + u'/' + menuPages.at(top));
        EXPECT_TRUE(html.contains(caption)) << menuPages.at(top).toStdString() << " does not explain " << caption.toStdString();
    }
}

// The contents are grouped by section in the agreed order (pages by title
// within one), the index lists keywords and titles alphabetically.
TEST(Help, ContentsAndIndexAreMadeFromThePages)
{
    // The pages and the output are kept in separate folders, both removed when the test ends.
    QTemporaryDir pages;
    QTemporaryDir out;
    // A failed ASSERT leaves only this lambda, not the test. The file is closed when f goes out of
    // scope, so the script later reads it complete. The three texts go in with a single arg call,
    // which does not replace place markers inside a text already inserted.
    const auto write = [&](const char* name, const char* title, const char* section, const char* keywords) {
        QFile f(pages.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("<html><head><title>%1 - Corvane Help</title>\n<meta name=\"section\" content=\"%2\">\n"
                               "<meta name=\"keywords\" content=\"%3\">\n</head><body></body></html>\n")
                    .arg(QString::fromUtf8(title), QString::fromUtf8(section), QString::fromUtf8(keywords))
                    .toUtf8());
    };
    // The keywords are chosen for the edge cases: client in two spellings on two pages, case
    // beside cases, a keyword containing a semicolon, a title with an HTML entity, and a keyword
    // equal to its page's title.
    write("b.html", "Zeta Window", "Clients", "client, photo, cases");
    write("a.html", "Alpha Window", "Clients", "Client, waiting list");
    write("c.html", "What&#39;s New", "Getting started", "new; changes");
    write("d.html", "Posting", "Payments and posting", "posting, case");
    QProcess cmake;
    // CMake needs the -D definitions before -P, or the script does not see them.
    cmake.start(QStringLiteral(CORVANE_CMAKE),
                {QStringLiteral("-DPAGES_DIR=") + pages.path(), QStringLiteral("-DOUT_DIR=") + out.path(), QStringLiteral("-P"),
                 helpSource() + QStringLiteral("/MakeContents.cmake")});
    // Also false when CMake could not be started, so the exit code is read only after a run that
    // ended.
    ASSERT_TRUE(cmake.waitForFinished(60000));
    ASSERT_EQ(cmake.exitCode(), 0) << cmake.readAllStandardError().toStdString();

    const QString contents = readFile(out.filePath(QStringLiteral("contents.html")));
    // Group 0 with two alternatives puts headings and links into one list in the order of the
    // page, so a link under the wrong heading shows up.
    const QStringList order = captures(contents, QStringLiteral(R"re(<h2>([^<]+)</h2>|href="(\w+\.html)")re"), 0);
    // The links to the contents and the index come first. Then follow only the sections that have
    // pages, three here, in the order of kSections, with Alpha Window before Zeta Window under
    // Clients.
    EXPECT_EQ(order.join(u' '), QStringLiteral(R"re(href="contents.html" href="index.html" <h2>Getting started</h2> )re"
                                               R"re(href="c.html" <h2>Clients</h2> href="a.html" href="b.html" )re"
                                               R"re(<h2>Payments and posting</h2> href="d.html")re"));
    // The entity must come through as it was written, without its ampersand being escaped a second
    // time.
    EXPECT_TRUE(contents.contains(QStringLiteral("What&#39;s New</a>")));

    const QString index = readFile(out.filePath(QStringLiteral("index.html")));
    const QStringList entries = captures(index, QStringLiteral("<li>(.*)</li>"));
    // Titles are entries beside the keywords, and sorting ignores case, so Client follows cases.
    // Client and client become one entry with both pages, and the keyword posting joins the title
    // Posting, listing its page once. Keywords are split at commas only: new; changes stays whole,
    // although a semicolon separates list items in CMake.
    EXPECT_EQ(entries,
              QStringList({"Alpha Window: <a href=\"a.html\">Alpha Window</a>", "case: <a href=\"d.html\">Posting</a>",
                           "cases: <a href=\"b.html\">Zeta Window</a>",
                           "Client: <a href=\"a.html\">Alpha Window</a>, <a href=\"b.html\">Zeta Window</a>",
                           "new; changes: <a href=\"c.html\">What&#39;s New</a>", "photo: <a href=\"b.html\">Zeta Window</a>",
                           "Posting: <a href=\"d.html\">Posting</a>", "waiting list: <a href=\"a.html\">Alpha Window</a>",
                           "What&#39;s New: <a href=\"c.html\">What&#39;s New</a>",
                           "Zeta Window: <a href=\"b.html\">Zeta Window</a>"}));
}

} // namespace
