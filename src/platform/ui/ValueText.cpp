/*
 * Turns database values into display text and works out how wide a label must be for the longest
 * date and time. Both use one format constant, so the text measured has the shape that valueText()
 * shows.
 */
#include "platform/ui/ValueText.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

namespace ui {

namespace {

constexpr QStringView kDateTimeFormat = u"M/d/yyyy h:mm:ss AP";

} // namespace

QString valueText(const db::Value& value, db::ColumnType type)
{
    // Tested first so that a Null in a Yes/No column stays blank instead of reading "False".
    if (value.isNull())
        return QString();
    if (type == db::ColumnType::YesNo || value.kind() == db::Value::Kind::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (type == db::ColumnType::DateTime || value.kind() == db::Value::Kind::Date) {
        const QDateTime t = value.toDateTime();
        if (!t.isValid())
            return value.toString();
        // A time of exactly midnight cannot be told from a bare date, so 12/13/2026 0:00:00 shows
        // as "12/13/2026".
        if (t.time() == QTime(0, 0))
            return t.date().toString(QStringLiteral("M/d/yyyy"));
        return t.toString(kDateTimeFormat);
    }
    if (value.kind() == db::Value::Kind::Binary)
        return QString();
    return value.toString();
}

int widestDateTimeWidth(const QFontMetrics& metrics)
{
    // the longest form (two-digit month, day and hour) with every digit the
    // font's widest, once before noon and once after
    QChar widest = u'0';
    for (char16_t d = u'1'; d <= u'9'; ++d)
        if (metrics.horizontalAdvance(QChar(d)) > metrics.horizontalAdvance(widest))
            widest = QChar(d);
    int width = 0;
    // If 8 were the widest digit, the texts measured would be "88/88/8888 88:88:88 AM" and the
    // same with PM.
    for (const QTime time : {QTime(10, 10, 10), QTime(22, 10, 10)}) {
        QString text = QDateTime(QDate(2010, 10, 10), time).toString(kDateTimeFormat);
        for (QChar& c : text)
            if (c.isDigit())
                c = widest;
        width = std::max(width, metrics.horizontalAdvance(text));
    }
    return width;
}

void keepRoomForDateTime(QLabel& label)
{
    // margin() and frameWidth() count one side, hence the doubling below; contentsMargins() gives
    // left and right apart.
    const QMargins around = label.contentsMargins();
    label.setMinimumWidth(widestDateTimeWidth(label.fontMetrics()) + around.left() + around.right()
                          + 2 * (label.margin() + label.frameWidth()));
}

} // namespace ui
