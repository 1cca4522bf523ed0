/*
 * Turns the text of a report file into a bound Definition and keeps parsed files for the next
 * open. loadDefinition reads the bytes and either copies a stored definition or calls
 * parseDefinition, which runs a DefinitionReader over the statements and then binds the formulas.
 * The reader makes one pass from top to bottom: joins, sort fields and groups are bound at once
 * and so need their tables above them, while formula fields, the selection and element values are
 * only parsed and are bound when the whole file is read. Errors travel inside as LineError or
 * FormulaError and leave as ReportError.
 */
#include "platform/report/DefinitionFile.h"

#include "platform/report/Binding.h"
#include "platform/report/Formats.h"
#include "platform/report/ReportError.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <functional>
#include <mutex>
#include <unordered_map>

namespace report {

namespace {

// Carries a failure from any depth of the reader to parseDefinition, the one place that catches
// it, adds the file's name and throws a ReportError instead.
struct LineError {
    int line;
    QString message;
};

// Never returns, so the code after a failed check can rely on the condition without an else, and a
// function may end in this call without returning a value.
[[noreturn]] void failAtLine(int line, const QString& message) { throw LineError{line, message}; }

// One statement: its keyword, attributes (name=value or bare flags, values
// in double quotes where they hold blanks) and the text after ":" (elements)
// or after the keyword (the others).
struct Statement {
    // Counted from 1; for a statement continued over several lines it is the first of them.
    int line = 0;
    QString keyword;
    QString rest;            // the text after the keyword
    // Counted in the joined line: where a statement is continued with backslashes, the character
    // number in a message runs on past the end of its first line.
    int restColumn = 0;      // where rest starts in the line (0-based)
    QString line_;
};

// A bare word is entered twice: flags serves the lookups, words keeps the spelling for messages
// and the order, from which a section takes its kind. A name that is given two values keeps the
// last.
struct Attributes {
    QHash<QString, QString> values;   // lower-case names
    QStringList flags;                // lower-case
    QStringList words;                // bare words in order, as written
    QHash<QString, bool> used;
};

// Each round takes at least one character, so the loop ends. A double quote opens a value only
// directly after "=", and a quoted value cannot itself hold one. Blanks around "=" do not work: "x
// = 1" yields the flag x and then a setting without a name, which fails.
Attributes readAttributes(const QString& text, int line)
{
    Attributes a;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (true) {
        while (i < n && text[i].isSpace())
            ++i;
        if (i >= n)
            return a;
        qsizetype j = i;
        while (j < n && !text[j].isSpace() && text[j] != u'=')
            ++j;
        const QString name = text.mid(i, j - i);
        if (j < n && text[j] == u'=') {
            ++j;
            QString value;
            if (j < n && text[j] == u'"') {
                const qsizetype close = text.indexOf(u'"', j + 1);
                if (close < 0)
                    failAtLine(line, QStringLiteral("The value of %1 is not closed: a double quote is missing.").arg(name));
                value = text.mid(j + 1, close - j - 1);
                j = close + 1;
            } else {
                const qsizetype start = j;
                while (j < n && !text[j].isSpace())
                    ++j;
                value = text.mid(start, j - start);
            }
            if (name.isEmpty())
                failAtLine(line, QStringLiteral("A setting has no name."));
            a.values.insert(name.toLower(), value);
        } else {
            a.flags << name.toLower();
            a.words << name;
        }
        i = j;
    }
}

// A number without a unit is in inches: 1.5 and 1.5in both give 108 points, and 20mm gives 20 * 72
// / 25.4 = 56.69. The number must end in a digit, so ".5" is accepted and "5." is not. A minus
// sign passes here; elementStatement refuses negative positions and sizes itself.
double readLength(const QString& text, int line, const QString& what)
{
    static const QRegularExpression re(QStringLiteral("^(-?[0-9]*\\.?[0-9]+)(in|pt|mm|cm)?$"));
    const auto m = re.match(text.trimmed().toLower());
    if (!m.hasMatch())
        failAtLine(line, QStringLiteral("%1 must be a length such as 1.5in, 12pt, 20mm or 2cm, not '%2'.").arg(what, text));
    const double v = m.captured(1).toDouble();
    const QString unit = m.captured(2);
    if (unit == u"pt")
        return v;
    if (unit == u"mm")
        return v * 72.0 / 25.4;
    if (unit == u"cm")
        return v * 72.0 / 2.54;
    return v * 72.0;
}

// Takes no unit, so "12pt" fails where "12" is accepted. Zero is refused along with negative
// numbers.
double readNumber(const QString& text, int line, const QString& what)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || v <= 0)
        failAtLine(line, QStringLiteral("%1 must be a positive number, not '%2'.").arg(what, text));
    return v;
}

// Gives the statements in file order without blank lines and comments; "#" starts a comment only
// as the first character that is not blank. The carriage return is cut first, since in a file with
// Windows line ends it would otherwise hide a backslash at the end of the line.
std::vector<Statement> splitStatements(const QString& text)
{
    std::vector<Statement> out;
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        const int first = int(i) + 1;
        // The backslash gives way to one blank and the trimmed next line, and the result is tested
        // again, so several lines can be chained. Comments are recognized only after joining: one
        // that ends in a backslash takes the next line with it. On the last line of the file a
        // backslash stays as text.
        while (line.endsWith(u'\\') && i + 1 < lines.size()) {
            line.chop(1);
            QString next = lines[++i];
            if (next.endsWith(u'\r'))
                next.chop(1);
            line += u' ' + next.trimmed();
        }
        const QString t = line.trimmed();
        if (t.isEmpty() || t.startsWith(u'#'))
            continue;
        Statement s;
        s.line = first;
        s.line_ = line;
        // Positions are taken in line, not in the trimmed t, so that indentation counts in
        // restColumn: in "  text x=1" the keyword starts at 2 and rest at 7. The first character
        // of t cannot occur earlier in line, as only blanks stand before it.
        const qsizetype start = line.indexOf(t.at(0));
        qsizetype j = start;
        while (j < line.size() && !line[j].isSpace())
            ++j;
        s.keyword = line.mid(start, j - start).toLower();
        while (j < line.size() && line[j].isSpace())
            ++j;
        s.rest = line.mid(j).trimmed();
        s.restColumn = int(j);
        out.push_back(s);
    }
    return out;
}

// Element statements: attributes before the first ":" outside double quotes,
// the value formula after it.
void splitAtColon(const QString& rest, QString& attrs, QString& formula, int& formulaOffset)
{
    // The first colon outside quotes ends the search, so the formula may hold colons and quotes of
    // its own. "x=1in: {T.F}" gives the attributes "x=1in" and the offset 6.
    bool quoted = false;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        if (rest[i] == u'"')
            quoted = !quoted;
        else if (rest[i] == u':' && !quoted) {
            attrs = rest.left(i);
            formula = rest.mid(i + 1);
            formulaOffset = int(i + 1);
            return;
        }
    }
    // Without such a colon everything is attributes. A value whose closing quote is missing hides
    // the colon and ends up here too; readAttributes then reports the quote.
    attrs = rest;
    formula.clear();
    formulaOffset = int(rest.size());
}

// Fills the definition statement by statement, each building on what the earlier ones left in
// def_. An element goes into the last section and takes the font and page width in force at that
// point, so a font or page statement has no effect on the elements above it. A failure leaves def_
// half filled; parseDefinition then drops it.
class DefinitionReader {
public:
    DefinitionReader(Definition& def, const TableLookup& tables) : def_(def), tables_(tables) { }

    void read(const QString& text)
    {
        const std::vector<Statement> statements = splitStatements(text);
        for (const Statement& s : statements)
            statement(s);
        finish();
    }

private:
    // Parses the text and turns an error's position in it into a character number in the line,
    // counted from 1. offsetInRest is where the text starts in s.rest, so the text must come with
    // its leading blanks. In "formula A = x" rest starts at 8 and the text at 3 within it; an
    // error at position 1 is reported as 8 + 3 + 1 + 1 = 13, where the x stands.
    NodePtr formula(const QString& text, const Statement& s, int offsetInRest)
    {
        try {
            return parseFormula(text);
        } catch (const FormulaError& e) {
            failAtLine(s.line,
                       QStringLiteral("%1 (character %2)").arg(e.message).arg(s.restColumn + offsetInRest + e.position + 1));
        }
    }

    void statement(const Statement& s)
    {
        const QString& k = s.keyword;
        if (k == u"report")
            reportStatement(s);
        else if (k == u"page")
            pageStatement(s);
        else if (k == u"font")
            fontStatement(s);
        else if (k == u"table")
            tableStatement(s);
        else if (k == u"formula")
            formulaStatement(s);
        else if (k == u"select") {
            if (!def_.selectionText.isEmpty())
                failAtLine(s.line, QStringLiteral("The report has a selection already."));
            def_.selectionText = s.rest;
            def_.selection = formula(s.rest, s, 0);
            def_.selectionLine = s.line;
        } else if (k == u"sort" || k == u"group")
            sortStatement(s, k == u"group");
        else if (k == u"section")
            sectionStatement(s);
        else if (k == u"text" || k == u"picture" || k == u"line" || k == u"box")
            elementStatement(s);
        else
            failAtLine(s.line, QStringLiteral("'%1' is not a statement of a report file.").arg(s.keyword));
    }

    // Makes a misspelt setting an error instead of letting it pass unnoticed. Settings with a
    // value and bare flags have separate lists, so on a text element both "bold=1" and a bare "x"
    // are refused.
    void checkUnused(const Attributes& a, const QStringList& names, const QStringList& flags, int line)
    {
        for (auto it = a.values.begin(); it != a.values.end(); ++it)
            if (!names.contains(it.key()))
                failAtLine(line, QStringLiteral("'%1' is not a setting here.").arg(it.key()));
        for (const QString& f : a.flags)
            if (!flags.contains(f))
                failAtLine(line, QStringLiteral("'%1' is not a setting here.").arg(f));
    }

    void reportStatement(const Statement& s)
    {
        const Attributes a = readAttributes(s.rest, s.line);
        checkUnused(a, {QStringLiteral("title")}, {}, s.line);
        def_.title = a.values.value(QStringLiteral("title"));
    }

    // The order of the steps matters: the size is set for upright paper, the orientation then
    // swaps the sides, and the margins are checked against the turned page. Letter in landscape
    // thus becomes 792 wide and 612 high.
    void pageStatement(const Statement& s)
    {
        const Attributes a = readAttributes(s.rest, s.line);
        checkUnused(a, {QStringLiteral("size"), QStringLiteral("orientation"), QStringLiteral("margins"),
                        QStringLiteral("margin-left"), QStringLiteral("margin-right"), QStringLiteral("margin-top"),
                        QStringLiteral("margin-bottom")}, {}, s.line);
        PageSetup& p = def_.page;
        if (a.values.contains(QStringLiteral("size"))) {
            const QString size = a.values.value(QStringLiteral("size")).toLower();
            if (size == u"letter") {
                p.width = 612; p.height = 792; p.sizeName = QStringLiteral("Letter");
            } else if (size == u"legal") {
                p.width = 612; p.height = 1008; p.sizeName = QStringLiteral("Legal");
            } else if (size == u"a4") {
                // 210 by 297 mm in points: 210 * 72 / 25.4 = 595.28.
                p.width = 595.28; p.height = 841.89; p.sizeName = QStringLiteral("A4");
            } else
                failAtLine(s.line, QStringLiteral("The page size must be Letter, Legal or A4."));
        }
        const QString o = a.values.value(QStringLiteral("orientation"), QStringLiteral("portrait")).toLower();
        if (o != u"portrait" && o != u"landscape")
            failAtLine(s.line, QStringLiteral("The orientation must be portrait or landscape."));
        p.landscape = o == u"landscape";
        if (p.landscape)
            std::swap(p.width, p.height);
        // The common margin is set before the single sides so that these can override it:
        // margins=1in margin-left=0.5in gives 36 points on the left and 72 on the other three
        // sides.
        if (a.values.contains(QStringLiteral("margins")))
            p.marginLeft = p.marginRight = p.marginTop = p.marginBottom =
                readLength(a.values.value(QStringLiteral("margins")), s.line, QStringLiteral("margins"));
        const auto margin = [&](const char* name, double& m) {
            if (a.values.contains(QLatin1String(name)))
                m = readLength(a.values.value(QLatin1String(name)), s.line, QLatin1String(name));
        };
        margin("margin-left", p.marginLeft);
        margin("margin-right", p.marginRight);
        margin("margin-top", p.marginTop);
        margin("margin-bottom", p.marginBottom);
        // Equality fails as well, since the body would then have no width or height.
        if (p.marginLeft + p.marginRight >= p.width || p.marginTop + p.marginBottom >= p.height)
            failAtLine(s.line, QStringLiteral("The margins leave no room on the page."));
    }

    void fontStatement(const Statement& s)
    {
        const Attributes a = readAttributes(s.rest, s.line);
        checkUnused(a, {QStringLiteral("family"), QStringLiteral("size")}, {}, s.line);
        if (a.values.contains(QStringLiteral("family")))
            def_.font.family = a.values.value(QStringLiteral("family"));
        if (a.values.contains(QStringLiteral("size")))
            def_.font.size = readNumber(a.values.value(QStringLiteral("size")), s.line, QStringLiteral("size"));
    }

    void tableStatement(const Statement& s)
    {
        // The captures are the database name, the alias, the kind of join and its condition. The
        // last two are optional only together, so a join without "on" does not match at all.
        static const QRegularExpression re(
            QStringLiteral("^\\[([^\\]]+)\\](?:\\s+as\\s+([A-Za-z_][A-Za-z0-9_]*))?(?:\\s+(left\\s+join|join)\\s+on\\s+(.+))?$"),
            QRegularExpression::CaseInsensitiveOption);
        const auto m = re.match(s.rest);
        if (!m.hasMatch())
            failAtLine(s.line, QStringLiteral("A table is written [Name], optionally followed by \"as Name\" and "
                                              "\"join on\" or \"left join on\" with its join fields."));
        const QString dbName = m.captured(1).trimmed();
        // Without a lookup no table can be found, and each table statement fails.
        const std::optional<db::TableDef> shape = tables_ ? tables_(dbName) : std::nullopt;
        if (!shape)
            failAtLine(s.line, QStringLiteral("The table [%1] is not a table of the database.").arg(dbName));
        TableRef t;
        t.line = s.line;
        // The spelling comes from the lookup, not from the file, and so does the default formula
        // name.
        t.dbTable = shape->name;
        t.name = m.captured(2).isEmpty() ? formulaTableName(shape->name) : m.captured(2);
        // Names that differ only in case, or in blanks against underscores, count as the same. One
        // database table may still appear twice if an alias tells the two apart.
        if (def_.tableIndex(t.name) >= 0)
            failAtLine(s.line, QStringLiteral("The report has a table named %1 already.").arg(t.name));
        for (const db::ColumnDef& c : shape->columns) {
            t.columns << c.name;
            t.columnTypes.push_back(c.type);
            // Yes/No and AutoNumber columns count as never null, whatever the table's definition
            // says.
            t.columnNullable.push_back(c.nullable && c.type != db::ColumnType::YesNo && c.type != db::ColumnType::AutoNumber);
        }
        for (const db::IndexDef& i : shape->indexes)
            if (!i.columns.isEmpty())
                t.indexed << i.columns.front();
        const bool joined = !m.captured(3).isEmpty();
        if (def_.tables.empty() && joined)
            failAtLine(s.line, QStringLiteral("The first table is joined to nothing."));
        if (!def_.tables.empty() && !joined)
            failAtLine(s.line, QStringLiteral("Every table after the first needs \"join on\" or \"left join on\"."));
        t.leftJoin = m.captured(3).toLower().startsWith(u"left");
        // The table must stand in def_ before its join is read, because joinTerms binds the
        // condition against def_.tables and takes the last entry for this table. The reference
        // from back() stays valid since joinTerms adds no table.
        def_.tables.push_back(std::move(t));
        if (joined)
            joinTerms(def_.tables.back(), m.captured(4), s, int(m.capturedStart(4)));
    }

    // Splits the condition at each "and" into single equalities and stores every one with the
    // earlier table's field on the left, whichever way round it was written.
    void joinTerms(TableRef& t, const QString& text, const Statement& s, int offset)
    {
        NodePtr cond = formula(text, s, offset);
        std::vector<NodePtr> terms;
        // Walks down both sides of each "and", however deeply they nest, and moves the remaining
        // nodes out in the order they were written.
        std::function<void(NodePtr)> flatten = [&](NodePtr n) {
            if (n->kind == Node::Kind::Binary && n->op == Op::And) {
                flatten(std::move(n->args[0]));
                flatten(std::move(n->args[1]));
            } else
                terms.push_back(std::move(n));
        };
        flatten(std::move(cond));
        const int self = int(def_.tables.size()) - 1;
        for (NodePtr& term : terms) {
            // The tests run left to right: the operands are looked at only once the node is known
            // to be a binary "=".
            if (term->kind != Node::Kind::Binary || term->op != Op::Eq || term->args[0]->kind != Node::Kind::Field
                || term->args[1]->kind != Node::Kind::Field)
                failAtLine(s.line, QStringLiteral("A join is written {Table.Field} = {Table.Field}, several joined by \"and\"."));
            try {
                bindFormula(*term, def_, FormulaUse::Formula);
            } catch (const FormulaError& e) {
                failAtLine(s.line,
                           QStringLiteral("%1 (character %2)").arg(e.message).arg(s.restColumn + offset + e.position + 1));
            }
            NodePtr l = std::move(term->args[0]);
            NodePtr r = std::move(term->args[1]);
            // For the second table self is 1. If its own field was written first, l has index 1
            // and r has 0, and the swap puts the earlier table on the left.
            if (l->tableIndex == self)
                std::swap(l, r);
            // This refuses a term between two earlier tables, where neither side is self, and one
            // that compares the table with itself, where l is still self after the swap.
            if (r->tableIndex != self || l->tableIndex >= self)
                failAtLine(s.line, QStringLiteral("A join must pair a field of this table with a field of an earlier table."));
            t.on.push_back(JoinTerm{std::move(l), std::move(r)});
        }
    }

    // The first "=" ends the name; later ones belong to the formula. A name that differs from an
    // earlier one only in case is a duplicate, because the lookup ignores case.
    void formulaStatement(const Statement& s)
    {
        const qsizetype eq = s.rest.indexOf(u'=');
        static const QRegularExpression nameRe(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
        const QString name = eq < 0 ? QString() : s.rest.left(eq).trimmed();
        if (eq < 0 || !nameRe.match(name).hasMatch())
            failAtLine(s.line, QStringLiteral("A formula field is written: formula Name = formula text."));
        if (def_.formula(name))
            failAtLine(s.line, QStringLiteral("The formula field %1 is defined twice.").arg(name));
        FormulaField f;
        f.name = name;
        f.line = s.line;
        f.text = s.rest.mid(eq + 1).trimmed();
        // Parsed with its leading blanks, unlike the text stored above, because the offset counts
        // from directly after the "=".
        f.tree = formula(s.rest.mid(eq + 1), s, int(eq + 1));
        def_.formulas.push_back(std::move(f));
    }

    // Serves both sort and group, which differ only in ORIGINAL and in where the field is stored.
    // A failed match has empty captures, so original can be worked out before the match is tested.
    void sortStatement(const Statement& s, bool group)
    {
        static const QRegularExpression re(QStringLiteral("^(\\{[^}]*\\})\\s*(ASC|DESC|ORIGINAL)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
        const auto m = re.match(s.rest);
        const bool original = m.captured(2).compare(QLatin1String("ORIGINAL"), Qt::CaseInsensitive) == 0;
        if (!m.hasMatch() || (original && !group))
            failAtLine(
                s.line,
                group ? QStringLiteral("A group field is written {Table.Field}, optionally followed by ASC, DESC or ORIGINAL.")
                      : QStringLiteral("A sort field is written {Table.Field}, optionally followed by ASC or DESC."));
        NodePtr n = formula(m.captured(1), s, 0);
        try {
            // Bound at once because only the table index and the column name are kept, not the
            // tree; both are known only after binding.
            bindFormula(*n, def_, FormulaUse::Formula);
        } catch (const FormulaError& e) {
            failAtLine(s.line, e.message);
        }
        if (n->kind != Node::Kind::Field)
            failAtLine(s.line, QStringLiteral("Only database fields can be sorted on."));
        if (n->type == ValueType::Binary)
            failAtLine(s.line, QStringLiteral("A picture cannot be sorted on."));
        SortField f{n->tableIndex, n->column, m.captured(2).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0};
        if (group) {
            // Sections check their group number against the groups declared so far, so the list
            // has to be complete before the first section.
            if (!def_.sections.empty())
                failAtLine(s.line, QStringLiteral("Groups are declared before the sections."));
            // Looking at the last group is enough: once one keeps the original order, each group
            // after it must do so too. A sorted group followed by an original one passes, the
            // reverse fails.
            if (!original && !def_.groups.empty() && def_.groups.back().original)
                failAtLine(s.line, QStringLiteral("A sorted group cannot lie inside a group kept in original order."));
            def_.groups.push_back(Group{f, original, s.line});
        } else
            def_.sorts.push_back(f);
    }

    // The first bare word is the kind, in any case and even after a setting; it is checked before
    // the other settings are.
    void sectionStatement(const Statement& s)
    {
        const Attributes a = readAttributes(s.rest, s.line);
        if (a.words.isEmpty())
            failAtLine(s.line, QStringLiteral("The section has no kind."));
        const QString kind = a.words.first().toLower();
        Section sec;
        sec.line = s.line;
        static const QRegularExpression groupRe(QStringLiteral("^group(header|footer)([0-9]+)$"));
        const auto gm = groupRe.match(kind);
        if (kind == u"reportheader")
            sec.kind = Section::Kind::ReportHeader;
        else if (kind == u"pageheader")
            sec.kind = Section::Kind::PageHeader;
        else if (kind == u"details")
            sec.kind = Section::Kind::Details;
        else if (kind == u"pagefooter")
            sec.kind = Section::Kind::PageFooter;
        else if (kind == u"reportfooter")
            sec.kind = Section::Kind::ReportFooter;
        else if (gm.hasMatch()) {
            sec.kind = gm.captured(1) == u"header" ? Section::Kind::GroupHeader : Section::Kind::GroupFooter;
            // Groups count from 1, so with two groups groupheader3 fails. A number too large for
            // an int reads as 0 and is refused the same way.
            sec.group = gm.captured(2).toInt();
            if (sec.group < 1 || sec.group > int(def_.groups.size()))
                failAtLine(s.line, QStringLiteral("The report has no group %1.").arg(gm.captured(2)));
        } else
            failAtLine(s.line, QStringLiteral("'%1' is not a kind of section.").arg(a.words.first()));
        // group stays 0 for the kinds without a number, so the pair allows one section of each
        // such kind, and one header and one footer for each group.
        for (const Section& other : def_.sections)
            if (other.kind == sec.kind && other.group == sec.group)
                failAtLine(s.line, QStringLiteral("The section %1 is declared twice.").arg(a.words.first()));
        // The kind is a bare word too and therefore stands among the flags; without it checkUnused
        // would refuse every section.
        QStringList flags = {kind, QStringLiteral("suppress"), QStringLiteral("suppress-blank"), QStringLiteral("newpage-before"),
                             QStringLiteral("newpage-after")};
        checkUnused(a, {QStringLiteral("height")}, flags, s.line);
        // A least height: elementStatement raises it when an element reaches further down.
        sec.height = a.values.contains(QStringLiteral("height"))
            ? readLength(a.values.value(QStringLiteral("height")), s.line, QStringLiteral("height"))
            : 0;
        sec.suppress = a.flags.contains(QStringLiteral("suppress"));
        sec.suppressBlank = a.flags.contains(QStringLiteral("suppress-blank"));
        sec.newPageBefore = a.flags.contains(QStringLiteral("newpage-before"));
        sec.newPageAfter = a.flags.contains(QStringLiteral("newpage-after"));
        if ((sec.kind == Section::Kind::PageHeader || sec.kind == Section::Kind::PageFooter)
            && (sec.newPageAfter || sec.newPageBefore || sec.suppressBlank))
            failAtLine(s.line, QStringLiteral("Page headers and footers cannot start pages or be left out when blank."));
        def_.sections.push_back(std::move(sec));
    }

    void elementStatement(const Statement& s)
    {
        if (def_.sections.empty())
            failAtLine(s.line, QStringLiteral("An element must follow a section."));
        Section& sec = def_.sections.back();
        QString attrText, valueText;
        int valueOffset = 0;
        splitAtColon(s.rest, attrText, valueText, valueOffset);
        const Attributes a = readAttributes(attrText, s.line);
        Element e;
        e.line = s.line;
        // Starts from the font in force; size and family may replace it below. Bold, italic and
        // underline come from the element's own flags alone, as a font statement cannot set them.
        e.style = def_.font;
        const QString& k = s.keyword;
        e.kind = k == u"text" ? Element::Kind::Text
            : k == u"picture" ? Element::Kind::Picture
            : k == u"line"    ? Element::Kind::Line
                              : Element::Kind::Box;
        QStringList names = {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("w"), QStringLiteral("h")};
        QStringList flags;
        if (e.kind == Element::Kind::Text) {
            names << QStringLiteral("size") << QStringLiteral("family") << QStringLiteral("align") << QStringLiteral("format");
            flags << QStringLiteral("bold") << QStringLiteral("italic") << QStringLiteral("underline") << QStringLiteral("grow");
        }
        if (e.kind == Element::Kind::Line || e.kind == Element::Kind::Box)
            names << QStringLiteral("thickness");
        checkUnused(a, names, flags, s.line);
        const auto length = [&](const char* name, double fallback) {
            return a.values.contains(QLatin1String(name)) ? readLength(a.values.value(QLatin1String(name)), s.line, QLatin1String(name))
                                                          : fallback;
        };
        if (a.values.contains(QStringLiteral("size")))
            e.style.size = readNumber(a.values.value(QStringLiteral("size")), s.line, QStringLiteral("size"));
        if (a.values.contains(QStringLiteral("family")))
            e.style.family = a.values.value(QStringLiteral("family"));
        e.style.bold = a.flags.contains(QStringLiteral("bold"));
        e.style.italic = a.flags.contains(QStringLiteral("italic"));
        e.style.underline = a.flags.contains(QStringLiteral("underline"));
        e.grow = a.flags.contains(QStringLiteral("grow"));
        const QString align = a.values.value(QStringLiteral("align"), QStringLiteral("left")).toLower();
        if (align == u"left")
            e.style.align = Align::Left;
        else if (align == u"center")
            e.style.align = Align::Center;
        else if (align == u"right")
            e.style.align = Align::Right;
        else
            failAtLine(s.line, QStringLiteral("align must be left, center or right."));
        e.format = a.values.value(QStringLiteral("format"));
        if (!isKnownFormat(e.format))
            failAtLine(s.line, QStringLiteral("'%1' is not a known format.").arg(e.format));
        e.x = length("x", 0);
        e.y = length("y", 0);
        // x has to be read first, since the default width runs from x to the right margin. On a
        // Letter page with the default margins the body is 612 - 36 - 36 = 540 points wide, so
        // x=1in leaves a width of 468.
        e.w = length("w", def_.bodyWidth() - e.x);
        // One line of text: 9 points give a height of 11.25. A Line gets 0 and so runs level
        // unless h is given.
        const double lineHeight = e.kind == Element::Kind::Line ? 0 : e.style.size * 1.25;
        e.h = length("h", lineHeight);
        e.thickness = a.values.contains(QStringLiteral("thickness"))
            ? readLength(a.values.value(QStringLiteral("thickness")), s.line, QStringLiteral("thickness"))
            : 0.75;
        // The width must be above zero, but a height of 0 is allowed because it is the default of
        // a Line. Where w is left out, an x at or beyond the right margin fails here too, as the
        // default width is then zero or less.
        if (e.w <= 0 || e.h < 0 || e.x < 0 || e.y < 0)
            failAtLine(s.line, QStringLiteral("The element has no room."));
        const bool needsValue = e.kind == Element::Kind::Text || e.kind == Element::Kind::Picture;
        if (needsValue && valueText.trimmed().isEmpty())
            failAtLine(s.line, QStringLiteral("The element needs a value after \":\"."));
        if (!needsValue && !valueText.trimmed().isEmpty())
            failAtLine(s.line, QStringLiteral("A %1 has no value.").arg(k));
        if (needsValue) {
            e.source = valueText.trimmed();
            // The text goes in untrimmed, since valueOffset counts from directly after the colon;
            // source is the trimmed form.
            e.value = formula(valueText, s, valueOffset);
        }
        // The section grows to its lowest element: with y=10pt and a height of 11.25 it becomes at
        // least 21.25 points high.
        if (sec.height < e.y + e.h)
            sec.height = e.y + e.h;
        sec.elements.push_back(std::move(e));
    }

    void finish()
    {
        if (def_.tables.empty())
            failAtLine(1, QStringLiteral("The report has no table."));
        for (int i = 1; i <= 4; ++i)
            if (!def_.formula(QStringLiteral("RptTitle%1").arg(i)))
                failAtLine(1, QStringLiteral("The report does not define the formula field RptTitle%1.").arg(i));
        // Section heights are final only now, because elements raise them. A Letter page with the
        // default margins has 792 - 36 - 36 = 720 points of room, and the page header and footer
        // together must stay below that to leave space for the body.
        const double room = def_.page.height - def_.page.marginTop - def_.page.marginBottom;
        double fixed = 0;
        for (const Section& s : def_.sections)
            if (s.kind == Section::Kind::PageHeader || s.kind == Section::Kind::PageFooter)
                fixed += s.height;
        if (fixed >= room)
            failAtLine(1, QStringLiteral("The page header and footer leave no room on the page."));
    }

    // Both members are references: the reader is a temporary in parseDefinition, and the
    // definition and the lookup outlive it.
    Definition& def_;
    const TableLookup& tables_;
};

QString fileMessage(const QString& fileName, int line, const QString& message)
{
    return QStringLiteral("The report file %1 cannot be used: line %2: %3").arg(fileName).arg(line).arg(message);
}

} // namespace

// Binds all formulas of a definition in place: formula fields first, then the selection, then the
// element values. Errors in the first two quote the formula's text, while those in an element name
// the line of the file. The first error ends the work.
void bindDefinition(Definition& def)
{
    QString name;
    try {
        bindFormulaFields(def, &name);
    } catch (const FormulaError& e) {
        // name comes back from bindFormulaFields. If no field has that name, the message is built
        // with an empty text.
        const FormulaField* f = def.formula(name);
        throw ReportError(describeFormulaError(QStringLiteral("The formula field %1 of the report file %2").arg(name, def.fileName),
                                               f ? f->text : QString(), e.position, e.message));
    }
    if (def.selection) {
        try {
            bindFormula(*def.selection, def, FormulaUse::Selection);
        } catch (const FormulaError& e) {
            throw ReportError(describeFormulaError(QStringLiteral("The record selection formula"), def.selectionText,
                                                   e.position, e.message));
        }
    }
    for (Section& s : def.sections)
        for (Element& e : s.elements) {
            // Lines and boxes have no value.
            if (!e.value)
                continue;
            try {
                // Binding comes first because the checks below read the type it gives the value.
                // What they throw is caught by the handler of this same try, so such errors carry
                // the element's line just like binding errors.
                bindFormula(*e.value, def, FormulaUse::Layout);
                if (e.kind == Element::Kind::Picture && e.value->type != ValueType::Binary)
                    throw FormulaError{QStringLiteral("A picture needs a picture field."), 0};
                if (e.kind == Element::Kind::Text && e.value->type == ValueType::Binary)
                    throw FormulaError{QStringLiteral("A picture field cannot print as text."), 0};
                if (e.value->kind == Node::Kind::Call && (e.value->func == Func::Count || e.value->func == Func::Sum)
                    && e.value->args.size() == 1 && (s.kind == Section::Kind::PageHeader || s.kind == Section::Kind::PageFooter))
                    throw FormulaError{QStringLiteral("Page headers and footers have no summaries."), 0};
            } catch (const FormulaError& err) {
                throw ReportError(fileMessage(def.fileName, e.line, err.message));
            }
        }
}

// Reads and binds in one go, so the caller gets either a complete definition or a ReportError.
// Syntax errors surface first, then those of the formula fields, the selection and the elements.
std::unique_ptr<Definition> parseDefinition(const QString& text, const QString& fileName, const TableLookup& tables)
{
    auto def = std::make_unique<Definition>();
    def->fileName = fileName;
    try {
        DefinitionReader(*def, tables).read(text);
    } catch (const LineError& e) {
        throw ReportError(fileMessage(fileName, e.line, e.message));
    }
    // the file's own formulas are reported with the lines they stand on
    QString name;
    try {
        bindFormulaFields(*def, &name);
    } catch (const FormulaError& e) {
        const FormulaField* f = def->formula(name);
        throw ReportError(fileMessage(fileName, f ? f->line : 1, e.message));
    }
    if (def->selection) {
        try {
            bindFormula(*def->selection, *def, FormulaUse::Selection);
        } catch (const FormulaError& e) {
            throw ReportError(fileMessage(fileName, def->selectionLine, e.message));
        }
    }
    // Goes over the formula fields and the selection again, whose errors were already reported
    // above with their lines, and binds the element values for the first time.
    bindDefinition(*def);
    return def;
}

namespace {

// The definitions read so far in this process, by path, with the bytes they
// were read from: a file is read at every open and parsed again only when
// its bytes differ. Only a lookup that is a plain function (the same answers
// every time) is cached with.
using PlainLookup = std::optional<db::TableDef> (*)(const QString&);

// def is a master that is not handed out: callers get copies and may change them freely. The
// lookup is part of the match because the same bytes read against other tables can give another
// definition.
struct ParsedFile {
    QByteArray bytes;
    PlainLookup lookup = nullptr;
    std::unique_ptr<Definition> def;
};

// The mutex guards byPath and the definitions in it, so an entry may be read or copied only while
// it is held.
struct ParsedFiles {
    std::mutex mutex;
    std::unordered_map<QString, ParsedFile> byPath;
};

// Built at the first call; the language makes that safe when several threads arrive at once.
ParsedFiles& parsedFiles()
{
    static ParsedFiles files;
    return files;
}

// Limits the number of paths, not the memory they take.
constexpr size_t MostParsedFiles = 64;

} // namespace

// The file is read at each call, so a change on disk shows at the next open without any check of
// its time stamp. The path is used as given: two spellings of one path are two entries.
std::unique_ptr<Definition> loadDefinition(const QString& path, const TableLookup& tables)
{
    const QString name = QFileInfo(path).fileName();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("The report file %1 cannot be opened: %2").arg(path, f.errorString()));
    const QByteArray bytes = f.readAll();
    // target() finds a pointer only where the function object holds exactly this type. A lambda or
    // another object gives null, and the file is then parsed at every open without touching the
    // stored ones.
    const PlainLookup* plain = tables.target<PlainLookup>();
    const PlainLookup lookup = plain ? *plain : nullptr;
    ParsedFiles& files = parsedFiles();
    if (lookup) {
        std::lock_guard<std::mutex> lock(files.mutex);
        const auto it = files.byPath.find(path);
        // The copy is made under the lock, so no other thread can replace or clear the entry
        // meanwhile.
        if (it != files.byPath.end() && it->second.lookup == lookup && it->second.bytes == bytes)
            return copyDefinition(*it->second.def);
    }
    QString text = QString::fromUtf8(bytes);
    // The byte order mark does not count as a blank; left in place it would become part of the
    // first keyword, or keep a "#" from starting a comment.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Parsing runs without the lock and does not hold up other threads. Two threads may therefore
    // parse the same file at once, and the later one replaces the entry. A file that fails throws
    // here, is not stored and is parsed again at the next open.
    auto def = parseDefinition(text, name, tables);
    if (lookup) {
        std::lock_guard<std::mutex> lock(files.mutex);
        // No order of use is kept: once 64 paths are held, the next store empties the map and
        // starts again with one, even if its path was among them.
        if (files.byPath.size() >= MostParsedFiles)
            files.byPath.clear();
        // A copy is stored, since the caller becomes the owner of def and may change it.
        files.byPath[path] = ParsedFile{bytes, lookup, copyDefinition(*def)};
    }
    return def;
}

} // namespace report
