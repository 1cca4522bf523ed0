#pragma once
// The client rows the insert benchmarks write, made once by the generator
// and held in the forms each path takes: the layer's values, and native
// values (numbers and UTF-8 texts) for the raw engine APIs, converted
// before any timing.
#include "platform/db/Value.h"

#include <QByteArray>
#include <QStringList>
#include <string>
#include <vector>

namespace benchlayer {

struct NativeValue {
    enum class Kind { Null, Int, Real, Text } kind = Kind::Null;
    qint64 i = 0;
    double d = 0;
    std::string text;   // the text form too, as libpq sends it
};
using NativeRow = std::vector<NativeValue>;

NativeValue toNative(const db::Value& v);

struct InsertData {
    QString table;                  // "Clients"
    QStringList columns;            // every generated column but ID (the counter gives it)
    QString layerSql;               // "INSERT INTO [Clients] ([Type], ...) VALUES (?, ...)"
    std::vector<db::Params> rows;

    int perStatement = 100;         // rows per statement of the multi-row form
    QString multiSql;               // perStatement rows per statement
    std::vector<db::Params> multiRows;
    QString tailSql;                // the rest, when rows do not divide evenly
    db::Params tailRow;

    QByteArray nativeSql;           // "INSERT INTO "Clients" ("Type", ...) VALUES (?, ...)"
    QByteArray nativePgSql;         // same with $1, $2, ...
    std::vector<NativeRow> native;
};

// Made on first use from the office of the seed.
const InsertData& insertData(qint64 rows, quint64 seed);

} // namespace benchlayer
