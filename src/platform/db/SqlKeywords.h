#pragma once
// The SQL keywords that the rewrite must tell from names. Column names such
// as Date, Type, User, Year or Name are not keywords here: they are names
// when the schema knows them.
#include <QStringView>

#include <cstdint>

namespace db::sql {

enum class Keyword : std::uint8_t {
    None,
    All,
    And,
    Any,
    As,
    Asc,
    Between,
    By,
    Case,
    Cross,
    Delete,
    Desc,
    Distinct,
    Distinctrow,
    Else,
    End,
    Escape,
    Except,
    Exists,
    False,
    From,
    Full,
    Group,
    Having,
    In,
    Inner,
    Insert,
    Intersect,
    Into,
    Is,
    Join,
    Left,
    Like,
    Limit,
    Not,
    Null,
    Offset,
    On,
    Or,
    Order,
    Outer,
    Percent,
    Right,
    Select,
    Set,
    Some,
    Table,
    Then,
    Top,
    True,
    Union,
    Update,
    Using,
    Values,
    When,
    Where,
};

// The keyword a bare word spells, without regard to case; None for a name.
Keyword keywordOf(QStringView word);

} // namespace db::sql
