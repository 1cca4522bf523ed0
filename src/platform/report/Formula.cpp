/*
 * Reads formula text into a tree of nodes and writes values and table names back in formula form.
 * The text is first cut into tokens, which a recursive descent parser then consumes from left to
 * right, with one method for each level of precedence: Or, And, Not, comparison, additive,
 * multiplicative, sign and single value. Any error is thrown as a FormulaError with the character
 * position, so a caller gets a whole tree or none. Fields and formula references are only recorded
 * as written here; their indexes, slots and types keep their defaults until binding.
 */
#include "platform/report/Formula.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <unordered_map>

namespace report {

namespace {

// A token starts out as End, so the tokenizer can push an untouched one to close the list.
struct Token {
    enum class Type { End, Field, Text, Number, Name, Symbol } type = Type::End;
    QString text;       // field content, text value, number, name or symbol
    int position = 0;
};

// Being noreturn, it lets callers end a branch or a switch case with an error and no return.
[[noreturn]] void failAt(int position, const QString& message) { throw FormulaError{message, position}; }

bool isNameStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// The list is never empty and its last token is End, placed at the end of the text; Parser relies
// on that to stop.
std::vector<Token> tokenize(const QString& s)
{
    std::vector<Token> out;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (true) {
        while (i < n && s[i].isSpace())
            ++i;
        Token t;
        t.position = int(i);
        if (i >= n) {
            out.push_back(t);
            return out;
        }
        const QChar c = s[i];
        if (c == u'{') {
            // The first '}' closes the field and there is no escape for it. The content is kept
            // with its blanks, which field() trims.
            const qsizetype close = s.indexOf(u'}', i + 1);
            if (close < 0)
                failAt(int(i), QStringLiteral("The field name is not closed: '}' is missing."));
            t.type = Token::Type::Field;
            t.text = s.mid(i + 1, close - i - 1);
            i = close + 1;
        } else if (c == u'\'') {
            QString v;
            qsizetype j = i + 1;
            while (true) {
                if (j >= n)
                    failAt(int(i), QStringLiteral("The text is not closed: a single quote is missing."));
                if (s[j] == u'\'') {
                    // A doubled quote stands for one quote and the text goes on: 'it''s' gives
                    // it's. A single one ends the text.
                    if (j + 1 < n && s[j + 1] == u'\'') {
                        v += u'\'';
                        j += 2;
                        continue;
                    }
                    break;
                }
                v += s[j++];
            }
            t.type = Token::Type::Text;
            t.text = v;
            i = j + 1;
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit())) {
            qsizetype j = i;
            while (j < n && s[j].isDigit())
                ++j;
            if (j < n && s[j] == u'.') {
                ++j;
                while (j < n && s[j].isDigit())
                    ++j;
            }
            // Without this check 12abc would become a number and a name, and the error would point
            // less clearly at the letter.
            if (j < n && isNameChar(s[j]))
                failAt(int(j), QStringLiteral("A number is followed by letters."));
            t.type = Token::Type::Number;
            t.text = s.mid(i, j - i);
            i = j;
        } else if (isNameStart(c)) {
            qsizetype j = i;
            while (j < n && isNameChar(s[j]))
                ++j;
            t.type = Token::Type::Name;
            t.text = s.mid(i, j - i);
            i = j;
        } else {
            // Tried before the single characters, or "<=" would be read as "<" followed by "=".
            static const char* twoChar[] = {"<>", "<=", ">="};
            t.type = Token::Type::Symbol;
            for (const char* op : twoChar)
                if (s.mid(i, 2) == QLatin1String(op)) {
                    t.text = QString::fromLatin1(op);
                    break;
                }
            if (t.text.isEmpty()) {
                if (!QStringLiteral("=<>&+-*/(),").contains(c))
                    failAt(int(i), QStringLiteral("The character '%1' is not allowed here.").arg(c));
                t.text = QString(c);
            }
            // The symbol's own length, one or two characters, is what has been consumed.
            i += t.text.size();
        }
        out.push_back(t);
    }
}

// Holds the tokens and a position in them. Each parse method starts at the current token, consumes
// what belongs to its level and leaves the position on the first token it cannot use, which its
// caller then judges.
class Parser {
public:
    explicit Parser(const QString& text) : tokens_(tokenize(text)) {}

    NodePtr parseAll()
    {
        // Blank text holds only the End token and gives null, which is not an error.
        if (peek().type == Token::Type::End)
            return nullptr;
        NodePtr n = parseOr();
        // The levels below simply stop at a token they do not know, so leftovers such as the
        // second number in "1 2" are caught here.
        if (peek().type != Token::Type::End)
            failAt(peek().position,
                   QStringLiteral("The formula goes on where it should end: '%1' is not expected here.").arg(describe(peek())));
        return n;
    }

private:
    // Nesting (parentheses, arguments, signs, Not) and the depth of the tree
    // are bounded, so that neither the parser nor a walk of its tree runs
    // out of stack on a hostile formula.
    static constexpr int kMaxNesting = 200;
    // Loops read chains such as a & b & c without any nesting, yet each operator makes the tree
    // one level deeper. A leaf counts as 1, so a chain of 499 operators reaches 500 and still
    // passes, while one more is refused.
    static constexpr int kMaxDepth = 500;
    // Counts one level for as long as the object lives, so every way out of a parse method gives
    // the level back.
    struct Nesting {
        Nesting(Parser& p, int position) : parser(p)
        {
            if (++parser.nesting_ > kMaxNesting)
                failAt(position, QStringLiteral("The formula is nested too deeply."));
        }
        ~Nesting() { --parser.nesting_; }
        Parser& parser;
    };
    // Records a new inner node's depth (one more than its deepest argument).
    NodePtr deeper(NodePtr n)
    {
        // Leaves are not in depth_ and count as 1. The arguments must already be in place when a
        // node is passed in, since its depth is worked out once. Moving a NodePtr does not move
        // the node, so its address stays a valid key.
        int d = 0;
        for (const NodePtr& a : n->args)
            if (a) {
                const auto it = depth_.find(a.get());
                d = std::max(d, it == depth_.end() ? 1 : it->second);
            }
        if (d + 1 > kMaxDepth)
            failAt(n->position, QStringLiteral("The formula is nested too deeply."));
        depth_[n.get()] = d + 1;
        return n;
    }

    const Token& peek() const { return tokens_[pos_]; }
    // Stays on the End token once it is reached, so peek always has a token to return. The
    // reference stays valid because tokens_ does not change after construction.
    const Token& take() { return tokens_[pos_ < tokens_.size() - 1 ? pos_++ : pos_]; }
    bool isKeyword(const Token& t, const char* word) const
    {
        // Only Name tokens match, so the text 'and' or a field {and} is never taken for the
        // operator.
        return t.type == Token::Type::Name && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool isSymbol(const Token& t, const char* sym) const
    {
        return t.type == Token::Type::Symbol && t.text == QLatin1String(sym);
    }
    static QString describe(const Token& t)
    {
        switch (t.type) {
        case Token::Type::Field: return u'{' + t.text + u'}';
        case Token::Type::Text: return u'\'' + t.text + u'\'';
        default: return t.text;
        }
    }
    // Tells a formula that breaks off from one with a wrong token, as End has no text to show.
    [[noreturn]] void valueExpected(const Token& t)
    {
        if (t.type == Token::Type::End)
            failAt(t.position, QStringLiteral("The formula ends where a field, value or '(' is needed."));
        failAt(t.position, QStringLiteral("A field, value or '(' is needed here, not '%1'.").arg(describe(t)));
    }
    void expectSymbol(const char* sym)
    {
        if (!isSymbol(peek(), sym))
            failAt(peek().position, QStringLiteral("'%1' is missing here.").arg(QLatin1String(sym)));
        take();
    }

    // The position passed in is the operator's, so an error about the node points at the operator
    // and not at its left operand.
    NodePtr binary(Op op, int position, NodePtr l, NodePtr r)
    {
        auto n = std::make_unique<Node>();
        n->kind = Node::Kind::Binary;
        n->op = op;
        n->position = position;
        n->args.push_back(std::move(l));
        n->args.push_back(std::move(r));
        return deeper(std::move(n));
    }

    NodePtr parseOr()
    {
        // Parentheses and function arguments come back in through this method, so counting here
        // bounds the recursion for both.
        const Nesting nesting(*this, peek().position);
        NodePtr l = parseAnd();
        while (isKeyword(peek(), "or")) {
            // The operator is taken in a statement of its own because it must be consumed before
            // parseAnd reads the right operand. Wrapping l each time groups to the left: a Or b Or
            // c becomes (a Or b) Or c.
            const int p = take().position;
            l = binary(Op::Or, p, std::move(l), parseAnd());
        }
        return l;
    }
    NodePtr parseAnd()
    {
        NodePtr l = parseNot();
        while (isKeyword(peek(), "and")) {
            const int p = take().position;
            l = binary(Op::And, p, std::move(l), parseNot());
        }
        return l;
    }
    // Binds looser than a comparison, so Not a = b means Not (a = b). It calls itself for the
    // operand, which allows Not Not a and is why it counts nesting.
    NodePtr parseNot()
    {
        if (isKeyword(peek(), "not")) {
            const Nesting nesting(*this, peek().position);
            auto n = std::make_unique<Node>();
            n->kind = Node::Kind::Not;
            n->position = take().position;
            n->args.push_back(parseNot());
            return deeper(std::move(n));
        }
        return parseComparison();
    }
    NodePtr parseComparison()
    {
        NodePtr l = parseAdditive();
        static const std::pair<const char*, Op> ops[] = {{"=", Op::Eq}, {"<>", Op::Ne}, {"<", Op::Lt},
                                                         {"<=", Op::Le}, {">", Op::Gt}, {">=", Op::Ge}};
        // Tokens hold whole operators and are compared for equality, so the order of this table
        // does not matter. At most one comparison is read: in a = b = c the second "=" is left
        // over and reported as unexpected.
        for (const auto& [sym, op] : ops)
            if (isSymbol(peek(), sym)) {
                const int p = take().position;
                return binary(op, p, std::move(l), parseAdditive());
            }
        return l;
    }
    // "&", "+" and "-" share one level and group to the left, so 'a' & 1 + 2 is read as ('a' & 1)
    // + 2.
    NodePtr parseAdditive()
    {
        NodePtr l = parseMultiplicative();
        while (true) {
            Op op;
            if (isSymbol(peek(), "&"))
                op = Op::Concat;
            else if (isSymbol(peek(), "+"))
                op = Op::Add;
            else if (isSymbol(peek(), "-"))
                op = Op::Sub;
            else
                return l;
            const int p = take().position;
            l = binary(op, p, std::move(l), parseMultiplicative());
        }
    }
    // Groups to the left, so 8 / 4 / 2 is (8 / 4) / 2, which gives 1 and not 4.
    NodePtr parseMultiplicative()
    {
        NodePtr l = parseUnary();
        while (isSymbol(peek(), "*") || isSymbol(peek(), "/")) {
            const Op op = isSymbol(peek(), "*") ? Op::Mul : Op::Div;
            const int p = take().position;
            l = binary(op, p, std::move(l), parseUnary());
        }
        return l;
    }
    // The sign binds tighter than "*", so -2 * 3 is (-2) * 3, and 2 * -3 is accepted too. Number
    // literals are never negative: -5 is a Negate node above the literal 5.
    NodePtr parseUnary()
    {
        if (isSymbol(peek(), "-")) {
            const Nesting nesting(*this, peek().position);
            auto n = std::make_unique<Node>();
            n->kind = Node::Kind::Negate;
            n->position = take().position;
            n->args.push_back(parseUnary());
            return deeper(std::move(n));
        }
        return parsePrimary();
    }

    NodePtr parsePrimary()
    {
        const Token t = peek();
        // A new node is a Literal by default, so the literal cases below set only its value.
        auto n = std::make_unique<Node>();
        n->position = t.position;
        switch (t.type) {
        case Token::Type::End:
        case Token::Type::Symbol:
            if (isSymbol(t, "(")) {
                take();
                // Parentheses leave no node of their own. They show only in the shape of the tree,
                // and the inner expression is returned as it is.
                NodePtr inner = parseOr();
                expectSymbol(")");
                return inner;
            }
            // Does not return, so an End or a stray symbol does not run on into the Field case.
            valueExpected(t);
        case Token::Type::Field:
            take();
            return field(t);
        case Token::Type::Text:
            take();
            n->value = db::Value(t.text);
            return n;
        case Token::Type::Number: {
            take();
            // A point makes the number a double, even in "12."; without one it is a 64-bit whole
            // number, refused above 9223372036854775807.
            if (t.text.contains(u'.'))
                n->value = db::Value(t.text.toDouble());
            else {
                bool ok = false;
                const qint64 v = t.text.toLongLong(&ok);
                if (!ok)
                    failAt(t.position, QStringLiteral("The number is too large."));
                n->value = db::Value(v);
            }
            return n;
        }
        case Token::Type::Name:
            break;
        }
        take();
        const QString word = t.text.toLower();
        if (word == u"true" || word == u"false") {
            n->value = db::Value(word == u"true");
            return n;
        }
        static const std::pair<const char*, Special> specials[] = {
            {"pagenumber", Special::PageNumber}, {"totalpagecount", Special::TotalPageCount},
            {"printdate", Special::PrintDate}, {"printtime", Special::PrintTime}};
        for (const auto& [name, sp] : specials)
            if (word == QLatin1String(name)) {
                n->kind = Node::Kind::Special;
                n->special = sp;
                return n;
            }
        // Handled apart from the functions below because the result is a literal computed now,
        // with no Call node left for evaluation.
        if (word == u"date" || word == u"datetime")
            return dateLiteral(t, word == u"date");
        static const std::pair<const char*, Func> funcs[] = {
            {"isnull", Func::IsNull}, {"isdate", Func::IsDate}, {"cstr", Func::CStr}, {"totext", Func::CStr},
            {"iif", Func::IIF}, {"trim", Func::Trim}, {"count", Func::Count}, {"sum", Func::Sum}};
        for (const auto& [name, f] : funcs)
            if (word == QLatin1String(name)) {
                n->kind = Node::Kind::Call;
                n->func = f;
                n->args = arguments();
                // Comes after the arguments are read, so an error inside an argument is reported
                // before a wrong count.
                checkArity(*n, t);
                return deeper(std::move(n));
            }
        // An operator word in a value's place, as in "a Or And b", gets the "value is needed"
        // message instead of being called an unknown function.
        if (word == u"and" || word == u"or" || word == u"not")
            valueExpected(t);
        failAt(t.position, QStringLiteral("'%1' is not a known function or field.").arg(t.text));
    }

    NodePtr field(const Token& t)
    {
        auto n = std::make_unique<Node>();
        n->position = t.position;
        const QString inner = t.text.trimmed();
        // Tested before the dot, so a formula's name may contain one: {@Net.Total} refers to the
        // formula Net.Total.
        if (inner.startsWith(u'@')) {
            n->kind = Node::Kind::FormulaRef;
            n->name = inner.mid(1).trimmed();
            if (n->name.isEmpty())
                failAt(t.position, QStringLiteral("The formula field has no name."));
            return n;
        }
        // The first dot divides the two names, so {Orders.Unit.Price} is column Unit.Price of
        // table Orders. A dot that is missing, first or last is refused.
        const qsizetype dot = inner.indexOf(u'.');
        if (dot <= 0 || dot == inner.size() - 1)
            failAt(t.position, QStringLiteral("A field is written {Table.Field}: '{%1}' is not.").arg(t.text));
        n->kind = Node::Kind::Field;
        n->table = inner.left(dot).trimmed();
        n->column = inner.mid(dot + 1).trimmed();
        return n;
    }

    std::vector<NodePtr> arguments()
    {
        std::vector<NodePtr> args;
        expectSymbol("(");
        // An empty list is accepted here and left to checkArity to refuse. After a comma parseOr
        // insists on a value, so a trailing comma fails.
        if (isSymbol(peek(), ")")) {
            take();
            return args;
        }
        while (true) {
            args.push_back(parseOr());
            if (isSymbol(peek(), ",")) {
                take();
                continue;
            }
            expectSymbol(")");
            return args;
        }
    }

    void checkArity(const Node& n, const Token& t)
    {
        // One argument unless named below: IIF takes exactly three, and Count, Sum and CStr take
        // an optional second.
        size_t lo = 1, hi = 1;
        if (n.func == Func::IIF)
            lo = hi = 3;
        else if (n.func == Func::Count || n.func == Func::Sum || n.func == Func::CStr)
            hi = 2;
        if (n.args.size() < lo || n.args.size() > hi)
            failAt(t.position, QStringLiteral("%1 takes %2 argument(s).")
                                   .arg(t.text, lo == hi ? QString::number(lo) : QStringLiteral("%1 or %2").arg(lo).arg(hi)));
    }

    NodePtr dateLiteral(const Token& t, bool dateOnly)
    {
        const int open = peek().position;
        const size_t want = dateOnly ? 3 : 6;
        std::vector<qint64> parts;
        expectSymbol("(");
        while (true) {
            const Token& a = peek();
            // Only plain number tokens pass, so a sign, a field or a calculation is refused and
            // the date can be built while parsing.
            if (a.type != Token::Type::Number || a.text.contains(u'.'))
                failAt(a.position, QStringLiteral("%1 needs whole numbers: year, month, day%2.")
                                       .arg(t.text, dateOnly ? QString() : QStringLiteral(", hour, minute, second")));
            parts.push_back(a.text.toLongLong());
            take();
            // Leaves before a comma is asked for, so Date(2024, 2, 29, 1) fails with ')' missing
            // after the 29.
            if (parts.size() == want)
                break;
            expectSymbol(",");
        }
        expectSymbol(")");
        const QDate d{int(parts[0]), int(parts[1]), int(parts[2])};
        QTime time(0, 0);
        if (!dateOnly)
            time = QTime{int(parts[3]), int(parts[4]), int(parts[5])};
        // Rejects dates the calendar lacks, such as Date(2024, 2, 30), with the error placed at
        // the opening parenthesis.
        if (!d.isValid() || !time.isValid())
            failAt(open, QStringLiteral("%1 does not name a real date.").arg(t.text));
        auto n = std::make_unique<Node>();
        n->position = t.position;
        n->value = db::Value(QDateTime(d, time));
        // The value of Date(...) is midnight; this flag tells it apart from a DateTime written
        // with 0, 0, 0.
        n->dateOnly = dateOnly;
        return n;
    }

    std::vector<Token> tokens_;
    int nesting_ = 0;
    // Depths of the inner nodes by address, needed only while parsing.
    std::unordered_map<const Node*, int> depth_;
    size_t pos_ = 0;
};

} // namespace

NodePtr parseFormula(const QString& text)
{
    return Parser(text).parseAll();
}

NodePtr cloneFormula(const Node* n)
{
    if (!n)
        return nullptr;
    // Copies member by member, so a member added to Node must be added here as well or clones will
    // silently lose it. The copy shares no nodes with the original and may outlive it.
    auto c = std::make_unique<Node>();
    c->kind = n->kind;
    c->position = n->position;
    c->value = n->value;
    c->dateOnly = n->dateOnly;
    c->table = n->table;
    c->column = n->column;
    c->tableIndex = n->tableIndex;
    c->columnType = n->columnType;
    c->nullable = n->nullable;
    c->slot = n->slot;
    c->name = n->name;
    c->formula = n->formula;
    c->special = n->special;
    c->op = n->op;
    c->func = n->func;
    c->type = n->type;
    c->args.reserve(n->args.size());
    for (const NodePtr& a : n->args)
        c->args.push_back(cloneFormula(a.get()));
    return c;
}

QString quoteFormulaString(const QString& text)
{
    QString s = text;
    // Done before the outer quotes are added, or those would be doubled too. O'Neil becomes
    // 'O''Neil', which the tokenizer turns back into O'Neil.
    s.replace(u'\'', QStringLiteral("''"));
    return u'\'' + s + u'\'';
}

// Cannot be undone from the result alone: "Order Items" and "Order_Items" both give Order_Items.
QString formulaTableName(const QString& table)
{
    QString s = table;
    s.replace(u' ', u'_');
    return s;
}

} // namespace report
