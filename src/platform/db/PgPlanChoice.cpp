/*
 * Decides from a statement's text alone whether one plan can serve its runs. Two scanners go
 * through the text once, left to right, jumping over quoted parts, and answer false at the first
 * $n whose preceding operator does not suit. One also takes lists of keys; the other wants a key
 * condition outside brackets and accepts null-safe comparison.
 */
#include "platform/db/PgPlanChoice.h"

#include <cctype>

namespace db::detail {

namespace {

// The cast matters for UTF-8 text: a negative char passed to isspace or isdigit is undefined
// behaviour.
bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool isDecimalDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The operator just before position `at` (spaces skipped) is an equality test.
bool afterEquality(const QByteArray& text, qsizetype at)
{
    qsizetype i = at - 1;
    while (i >= 0 && isSpace(text.at(i)))
        --i;
    if (i < 0)
        return false;
    if (text.at(i) == '=') {
        // "=", "!=", but never "<=" or ">="
        const char before = i > 0 ? text.at(i - 1) : ' ';
        return before != '<' && before != '>';
    }
    // <> counts as equality here, while a lone > is a range test.
    return text.at(i) == '>' && i > 0 && text.at(i - 1) == '<';
}

// The words just before position `at` (spaces skipped) are IS NOT DISTINCT FROM.
bool afterNullSafeEquality(const QByteArray& text, qsizetype at)
{
    static const QByteArray words("IS NOT DISTINCT FROM");
    qsizetype end = at;
    while (end > 0 && isSpace(text.at(end - 1)))
        --end;
    const qsizetype from = end - words.size();
    // The space before IS keeps a longer word ending in those letters from matching; the words
    // themselves must be parted by single spaces.
    return from > 0 && isSpace(text.at(from - 1)) && text.mid(from, words.size()).compare(words, Qt::CaseInsensitive) == 0;
}

// Position just past the quoted name or string starting at `i` (a doubled
// quote stays inside).
qsizetype pastQuoted(const QByteArray& text, qsizetype i)
{
    const char q = text.at(i);
    for (++i; i < text.size(); ++i) {
        if (text.at(i) != q)
            continue;
        if (i + 1 < text.size() && text.at(i + 1) == q)
            ++i;
        else
            return i + 1;
    }
    // An unclosed quote gives the text's end, which stops the callers' loops.
    return i;
}

// At `i`, a quoted "ID" (the table's key; "T"."ID" too) tested against a
// list of parameters alone, not under NOT: the position just past the list's
// ")", else -1.
qsizetype pastKeyList(const QByteArray& text, qsizetype i)
{
    static const QByteArray key("\"ID\" IN (");
    if (!QByteArrayView(text).sliced(i).startsWith(key))
        return -1;
    // b moves backwards to where the whole name starts: for NOT "T"."ID" it passes the dot and
    // "T", so that the NOT is seen.
    qsizetype b = i;
    if (b > 0 && text.at(b - 1) == '.') { // the table's name before it
        --b;
        if (b == 0 || text.at(b - 1) != '"')
            return -1;
        for (--b; b > 0 && text.at(b - 1) != '"'; --b) {
        }
        if (b == 0)
            return -1;
        --b;
    }
    while (b > 0 && isSpace(text.at(b - 1)))
        --b;
    // The character before NOT is checked so that a word merely ending in those letters does not
    // count.
    if (b >= 3 && QByteArrayView(text).sliced(b - 3, 3).compare("NOT", Qt::CaseInsensitive) == 0
        && (b == 3 || !std::isalnum(static_cast<unsigned char>(text.at(b - 4)))))
        return -1;
    const qsizetype n = text.size();
    qsizetype j = i + key.size();
    for (;;) {
        while (j < n && isSpace(text.at(j)))
            ++j;
        // An empty list, a literal or a subquery is turned away here: ($1, 7) fails at the 7.
        if (j + 1 >= n || text.at(j) != '$' || !isDecimalDigit(text.at(j + 1)))
            return -1;
        for (++j; j < n && isDecimalDigit(text.at(j)); ++j) {
        }
        while (j < n && isSpace(text.at(j)))
            ++j;
        if (j < n && text.at(j) == ')')
            return j + 1;
        if (j >= n || text.at(j) != ',')
            return -1;
        ++j;
    }
}

} // namespace

bool genericPlanFits(const QByteArray& text)
{
    bool parameters = false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = text.at(i);
        if (c == '"') {
            if (const qsizetype past = pastKeyList(text, i); past > 0) {
                parameters = true;
                // One short of the end, because the loop's ++i follows. After a -1 the name is
                // skipped as quoted text instead, and a $1 right after the list's bracket then
                // fails the equality test.
                i = past - 1;
                continue;
            }
        }
        if (c == '\'' || c == '"') {
            i = pastQuoted(text, i) - 1;
            continue;
        }
        if (c != '$' || i + 1 >= n || !isDecimalDigit(text.at(i + 1)))
            continue;
        if (!afterEquality(text, i))
            return false;
        parameters = true;
        while (i + 1 < n && isDecimalDigit(text.at(i + 1)))
            ++i;
    }
    return parameters;
}

bool keyedWriteFits(const QByteArray& text)
{
    static const QByteArray checked("WITH corvane_written AS (");
    // Scanning a checked write starts just inside its bracket, so depth 0 is the write itself and
    // the closing bracket takes depth to -1.
    const qsizetype start = text.startsWith(checked) ? checked.size() : 0;
    const QByteArrayView body = QByteArrayView(text).sliced(start);
    if (!body.startsWith("UPDATE ") && !body.startsWith("DELETE "))
        return false;
    const qsizetype n = text.size();
    int depth = 0;
    bool keyed = false;
    for (qsizetype i = start; i < n; ++i) {
        const char c = text.at(i);
        if (c == '\'' || c == '"') {
            i = pastQuoted(text, i) - 1;
            continue;
        }
        if (c == '(' || c == ')') {
            depth += c == '(' ? 1 : -1;
            continue;
        }
        // A subquery's WHERE in brackets is passed over; the first one at depth 0 must open with
        // the key.
        if (!keyed && depth == 0 && c == ' ' && QByteArrayView(text).sliced(i).startsWith(" WHERE ")) {
            static const QByteArray key(" WHERE \"ID\" = $");
            if (!QByteArrayView(text).sliced(i).startsWith(key) || i + key.size() >= n
                || !isDecimalDigit(text.at(i + key.size())))
                return false;
            keyed = true;
            continue;
        }
        if (c != '$' || i + 1 >= n || !isDecimalDigit(text.at(i + 1)))
            continue;
        if (!afterEquality(text, i) && !afterNullSafeEquality(text, i))
            return false;
        while (i + 1 < n && isDecimalDigit(text.at(i + 1)))
            ++i;
    }
    // Still false for a write that has no WHERE at depth 0.
    return keyed;
}

} // namespace db::detail
