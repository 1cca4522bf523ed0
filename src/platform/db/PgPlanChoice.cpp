#include "platform/db/PgPlanChoice.h"

#include <cctype>

namespace db::detail {

namespace {

bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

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
    return text.at(i) == '>' && i > 0 && text.at(i - 1) == '<';
}

} // namespace

bool genericPlanFits(const QByteArray& text)
{
    bool parameters = false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = text.at(i);
        if (c == '\'' || c == '"') {
            // to the closing quote (a doubled one stays inside)
            for (++i; i < n; ++i) {
                if (text.at(i) == c) {
                    if (i + 1 < n && text.at(i + 1) == c)
                        ++i;
                    else
                        break;
                }
            }
            continue;
        }
        if (c != '$' || i + 1 >= n || !isDigit(text.at(i + 1)))
            continue;
        if (!afterEquality(text, i))
            return false;
        parameters = true;
        while (i + 1 < n && isDigit(text.at(i + 1)))
            ++i;
    }
    return parameters;
}

} // namespace db::detail
