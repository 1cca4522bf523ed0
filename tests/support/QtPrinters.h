/*
 * GoogleTest finds these overloads by argument-dependent lookup, so they stand in the global
 * namespace; a list prints as {"a", "b"}.
 */
#pragma once
// Readable Qt values in test failure messages.
#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '{';
    for (qsizetype i = 0; i < list.size(); ++i)
        *os << (i ? ", \"" : "\"") << list[i].toStdString() << '"';
    *os << '}';
}
