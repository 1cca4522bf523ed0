/*
 * Cuts a typed name once, testing for a comma before a blank, and trims the halves only after the
 * cut.
 */
#include "core/NameSplit.h"

namespace core {

namespace {

// Removes blanks (spaces only, as typed names are trimmed) at both ends.
QString trimBlanks(const QString& s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s.at(b) == u' ')
        ++b;
    while (e > b && s.at(e - 1) == u' ')
        --e;
    return s.mid(b, e - b);
}

} // namespace

void SplitPersonName(QString& name, QString& firstName, QString& lastName)
{
    // With the ends trimmed first, a blank found below lies inside the name, so neither half of a
    // blank split is empty.
    name = trimBlanks(name);
    firstName.clear();
    lastName.clear();

    const qsizetype comma = name.indexOf(u',');
    if (comma >= 0) {
        lastName = name.left(comma);
        // "Doe, Ann" has its comma at 3, so this takes " Ann" and the last trim drops the blank.
        firstName = name.mid(comma + 1);
    } else {
        const qsizetype blank = name.indexOf(u' ');
        if (blank >= 0) {
            firstName = name.left(blank);
            lastName = name.mid(blank + 1);
        } else {
            lastName = name;
        }
    }
    firstName = trimBlanks(firstName);
    lastName = trimBlanks(lastName);
}

} // namespace core
