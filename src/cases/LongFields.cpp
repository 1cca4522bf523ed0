/*
 * Reads long text out of a field and loads a file into a long text or long binary field, in pieces
 * of kChunkSize. Both directions first check the field's type code, which decides how the value is
 * treated.
 */
#include "cases/LongFields.h"

#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"

#include <QFile>
#include <QStringDecoder>

namespace cases {

namespace {

bool isLongText(const db::Field& f) { return f.Type() == 201 || f.Type() == 203; }
bool isLongBinary(const db::Field& f) { return f.Type() == 205; }

} // namespace

QString BlobToString(const db::Field& field)
{
    if (!isLongText(field)) {
        ui::MsgBox(QStringLiteral("Call to BlobToString with inappropriate field type. This should never happen."),
                   ui::vbCritical);
        return QString();
    }
    if (field.ActualSize() == 0)
        return QString();
    // the field's value in chunks, until one comes back short
    const QString whole = field.toString();
    QString text;
    // A short or empty piece ends the loop. A text of 40000 characters comes as 16384, 16384 and
    // 7232; one of exactly 32768 needs a third, empty piece to stop.
    for (qsizetype at = 0;; at += kChunkSize) {
        const QString chunk = whole.mid(at, kChunkSize);
        if (chunk.isEmpty())
            break;
        text += chunk;
        if (chunk.size() < kChunkSize)
            break;
    }
    return text;
}

bool FileToBlob(const QString& path, db::Field field, std::int32_t threshold)
{
    QFile file(QString(path).replace(u'\\', u'/'));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 length = file.size();
    if (isLongText(field)) {
        // One decoder serves the whole file because it remembers a character whose bytes are split
        // between two reads; a new one per read would garble it.
        QStringDecoder decode(QStringDecoder::Utf8);
        if (length <= threshold) {
            field = db::Value(QString(decode(file.readAll())));
            return true;
        }
        // chunks of 16384 characters, appended to what the field holds so far
        field = db::Value(QString());
        QString pending;
        for (;;) {
            // Reads count bytes but pieces count characters, so text with multi-byte characters
            // may need several reads to fill one piece. What is left over stays in pending for the
            // next round.
            while (pending.size() < kChunkSize && !file.atEnd())
                pending += decode(file.read(kChunkSize));
            if (pending.isEmpty())
                break;
            const QString chunk = pending.left(kChunkSize);
            pending.remove(0, chunk.size());
            field = db::Value(field.toString() + chunk);
        }
        return true;
    }
    if (isLongBinary(field)) {
        if (length <= threshold) {
            field = db::Value(file.readAll());
            return true;
        }
        field = db::Value(QByteArray());
        while (!file.atEnd())
            field = db::Value(field.toBytes() + file.read(kChunkSize));
        return true;
    }
    // A field of another type is left untouched and still gives true; false is kept for a file
    // that could not be opened.
    return true;
}

} // namespace cases
