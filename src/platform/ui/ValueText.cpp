#include "platform/ui/ValueText.h"

namespace ui {

QString valueText(const db::Value& value, db::ColumnType type)
{
    if (value.isNull())
        return QString();
    if (type == db::ColumnType::YesNo || value.kind() == db::Value::Kind::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (type == db::ColumnType::DateTime || value.kind() == db::Value::Kind::Date) {
        const QDateTime t = value.toDateTime();
        if (!t.isValid())
            return value.toString();
        if (t.time() == QTime(0, 0))
            return t.date().toString(QStringLiteral("M/d/yyyy"));
        return t.toString(QStringLiteral("M/d/yyyy h:mm:ss AP"));
    }
    if (value.kind() == db::Value::Kind::Binary)
        return QString();
    return value.toString();
}

} // namespace ui
