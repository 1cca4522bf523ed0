#pragma once
// A WHERE text built condition by condition, with the values bound; typed
// prefixes become a range an index can serve plus an escaped LIKE.
#include "platform/db/Value.h"

#include <QString>

namespace core {

class SqlWhere {
public:
    // Appends " WHERE condition" or " AND condition".
    void add(const QString& condition);
    // "column >= ? AND column < ?" (when the prefix gives a range) and
    // "column LIKE ? ESCAPE '\'": values that start with `typed`, without
    // regard to case, with "%", "_" and "\" in it matched literally.
    void addPrefix(const QString& column, const QString& typed);
    // "column IS NULL" for a Null value, else "column = ?" with the value's text.
    void addEqualsOrNull(const QString& column, const db::Value& value);
    const QString& text() const { return text_; }
    db::Params& params() { return params_; }
    const db::Params& params() const { return params_; }

private:
    QString text_;
    db::Params params_;
};

// The LIKE pattern of the values that start with `text`, escaped with "\".
QString LikePrefixPattern(const QString& text);

// The bounds of the texts that start with `prefix` without regard to case,
// for a range condition an index can serve: [low, high). False when the
// prefix gives no such range (empty, or ending in a character that is not
// ASCII).
bool PrefixRange(const QString& prefix, QString& low, QString& high);

} // namespace core
