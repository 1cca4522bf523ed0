/*
 * Looks up a word in a constant sorted table after folding it to upper case in a small stack
 * buffer, so no string is allocated. Words of the wrong length, or with a character no keyword
 * could match, are turned away before the search.
 */
#include "platform/db/SqlKeywords.h"

#include <algorithm>
#include <string_view>

namespace db::sql {

namespace {

struct Entry {
    std::string_view word;
    Keyword keyword;
};

// Sorted by word, for a binary search.
constexpr Entry kKeywords[] = {
    {"ALL", Keyword::All},
    {"AND", Keyword::And},
    {"ANY", Keyword::Any},
    {"AS", Keyword::As},
    {"ASC", Keyword::Asc},
    {"BETWEEN", Keyword::Between},
    {"BY", Keyword::By},
    {"CASE", Keyword::Case},
    {"CROSS", Keyword::Cross},
    {"DELETE", Keyword::Delete},
    {"DESC", Keyword::Desc},
    {"DISTINCT", Keyword::Distinct},
    {"DISTINCTROW", Keyword::Distinctrow},
    {"ELSE", Keyword::Else},
    {"END", Keyword::End},
    {"ESCAPE", Keyword::Escape},
    {"EXCEPT", Keyword::Except},
    {"EXISTS", Keyword::Exists},
    {"FALSE", Keyword::False},
    {"FROM", Keyword::From},
    {"FULL", Keyword::Full},
    {"GROUP", Keyword::Group},
    {"HAVING", Keyword::Having},
    {"IN", Keyword::In},
    {"INNER", Keyword::Inner},
    {"INSERT", Keyword::Insert},
    {"INTERSECT", Keyword::Intersect},
    {"INTO", Keyword::Into},
    {"IS", Keyword::Is},
    {"JOIN", Keyword::Join},
    {"LEFT", Keyword::Left},
    {"LIKE", Keyword::Like},
    {"LIMIT", Keyword::Limit},
    {"NOT", Keyword::Not},
    {"NULL", Keyword::Null},
    {"OFFSET", Keyword::Offset},
    {"ON", Keyword::On},
    {"OR", Keyword::Or},
    {"ORDER", Keyword::Order},
    {"OUTER", Keyword::Outer},
    {"PERCENT", Keyword::Percent},
    {"RIGHT", Keyword::Right},
    {"SELECT", Keyword::Select},
    {"SET", Keyword::Set},
    {"SOME", Keyword::Some},
    {"TABLE", Keyword::Table},
    {"THEN", Keyword::Then},
    {"TOP", Keyword::Top},
    {"TRUE", Keyword::True},
    {"UNION", Keyword::Union},
    {"UPDATE", Keyword::Update},
    {"USING", Keyword::Using},
    {"VALUES", Keyword::Values},
    {"WHEN", Keyword::When},
    {"WHERE", Keyword::Where},
};

// The length of DISTINCTROW, the longest word in the table. It sizes the buffer in keywordOf, so a
// longer keyword needs a larger number here.
constexpr size_t kLongest = 11;

} // namespace

Keyword keywordOf(QStringView word)
{
    // The upper limit keeps the loop inside buf; the lower one holds because the shortest
    // keywords, such as AS, have two letters.
    if (word.size() < 2 || word.size() > qsizetype(kLongest))
        return Keyword::None;
    char buf[kLongest];
    for (qsizetype i = 0; i < word.size(); ++i) {
        const char16_t u = word[i].unicode();
        // Only ASCII letters are folded, 'a' (97) to 'A' (65), so the result doesn't depend on a
        // locale. A digit or an accented letter means the word is a name.
        if (u >= 'a' && u <= 'z')
            buf[i] = char(u - 32);
        else if ((u >= 'A' && u <= 'Z') || u == '_')
            buf[i] = char(u);
        else
            return Keyword::None;
    }
    const std::string_view key(buf, size_t(word.size()));
    const auto it = std::lower_bound(std::begin(kKeywords), std::end(kKeywords), key,
                                     [](const Entry& e, std::string_view k) { return e.word < k; });
    // The search gives the first entry not less than the key, which need not be equal: ORDERS
    // lands on OUTER and must give None.
    return it != std::end(kKeywords) && it->word == key ? it->keyword : Keyword::None;
}

} // namespace db::sql
