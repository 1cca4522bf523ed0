/*
 * Turns column types into ADO numbers and display names, finds a column of a table, and builds the
 * names under which indexes are created. The two switches list every ColumnType, so the values
 * after them are reached just for a number cast to the enum from outside its range.
 */
#include "platform/db/TableDef.h"

#include <QCryptographicHash>

namespace db {

// AutoNumber and Long both give 3, so the number can't be turned back into a column type.
int adoTypeOf(ColumnType t)
{
    switch (t) {
    case ColumnType::AutoNumber: return 3;   // adInteger
    case ColumnType::Long: return 3;
    case ColumnType::Integer: return 2;      // adSmallInt
    case ColumnType::Byte: return 17;        // adUnsignedTinyInt
    case ColumnType::Single: return 4;
    case ColumnType::Double: return 5;
    case ColumnType::Currency: return 6;
    case ColumnType::Text: return 202;       // adVarWChar
    case ColumnType::Memo: return 203;       // adLongVarWChar
    case ColumnType::YesNo: return 11;       // adBoolean
    case ColumnType::DateTime: return 7;     // adDate
    case ColumnType::Binary: return 205;     // adLongVarBinary
    }
    return 0;
}

const char* columnTypeName(ColumnType t)
{
    switch (t) {
    case ColumnType::AutoNumber: return "AutoNumber";
    case ColumnType::Long: return "Long";
    case ColumnType::Integer: return "Integer";
    case ColumnType::Byte: return "Byte";
    case ColumnType::Single: return "Single";
    case ColumnType::Double: return "Double";
    case ColumnType::Currency: return "Currency";
    case ColumnType::Text: return "Text";
    case ColumnType::Memo: return "Memo";
    case ColumnType::YesNo: return "Yes/No";
    case ColumnType::DateTime: return "Date/Time";
    case ColumnType::Binary: return "OLE Object";
    }
    return "?";
}

// The pointer refers into columns and dangles once that list is changed; an unknown name gives
// nullptr.
const ColumnDef* TableDef::column(const QString& n) const
{
    for (const auto& c : columns)
        if (c.name.compare(n, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// The limit counts UTF-8 bytes, not characters, so an accented name reaches it sooner. The result
// depends on nothing but the two names, so the same index gets the same name at each call.
QString physicalIndexName(const QString& table, const QString& logicalIndex)
{
    QString name = table + u'.' + logicalIndex;
    if (name.toUtf8().size() <= 63)
        return name;
    // Too long: keep a readable head and make it unique with a hash of the whole.
    const QByteArray hash = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex().left(8);
    QString head = name;
    // The 9 are the tilde and eight hex digits, which leaves the head at most 54 bytes.
    while ((head.toUtf8().size() + 9) > 63)
        head.chop(1);
    return head + u'~' + QString::fromLatin1(hash);
}

} // namespace db
