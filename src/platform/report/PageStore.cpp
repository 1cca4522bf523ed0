/*
 * Keeps finished pages as serialized records laid end to end and rebuilds a page each time one is
 * asked for. The records gather in memory until the next one would exceed the limit; then all of
 * them move to a temporary file, and later ones go straight there. The offsets and the common end
 * mean the same in both places, so reading differs only in where the bytes come from.
 */
#include "platform/report/PageStore.h"

#include "platform/base/Paths.h"
#include "platform/report/ReportError.h"

#include <QBuffer>
#include <QDataStream>

namespace report {

namespace {

// The kind goes first as one byte, then its payload; Null has none. Each case must write the same
// type that readValue reads, or everything after it in the record is misread.
void writeValue(QDataStream& out, const db::Value& v)
{
    out << quint8(v.kind());
    switch (v.kind()) {
    case db::Value::Kind::Null:
        break;
    case db::Value::Kind::Bool:
        out << v.toBool();
        break;
    case db::Value::Kind::Int:
        out << qint64(v.toLong());
        break;
    case db::Value::Kind::Double:
        out << v.toDouble();
        break;
    case db::Value::Kind::Currency:
        out << qint64(v.toCurrency().units());
        break;
    case db::Value::Kind::Text:
        out << v.toString();
        break;
    case db::Value::Kind::Date:
        out << v.toDateTime();
        break;
    case db::Value::Kind::Binary:
        out << v.toBytes();
        break;
    }
}

db::Value readValue(QDataStream& in)
{
    quint8 kind = 0;
    in >> kind;
    switch (db::Value::Kind(kind)) {
    case db::Value::Kind::Null:
        return db::Value();
    case db::Value::Kind::Bool: {
        bool b = false;
        in >> b;
        return db::Value(b);
    }
    case db::Value::Kind::Int: {
        qint64 i = 0;
        in >> i;
        return db::Value(i);
    }
    case db::Value::Kind::Double: {
        double d = 0;
        in >> d;
        return db::Value(d);
    }
    case db::Value::Kind::Currency: {
        qint64 u = 0;
        in >> u;
        return db::Value(db::Currency::fromUnits(u));
    }
    case db::Value::Kind::Text: {
        QString t;
        in >> t;
        return db::Value(std::move(t));
    }
    case db::Value::Kind::Date: {
        QDateTime t;
        in >> t;
        return db::Value(t);
    }
    case db::Value::Kind::Binary: {
        QByteArray b;
        in >> b;
        return db::Value(b);
    }
    }
    return db::Value();
}

// Rows come before bands because a band refers to its row by index. Every list is preceded by its
// count, and fromRecord reads the fields back in exactly this order.
QByteArray record(const Page& page)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << quint32(page.rows.size());
    for (const auto& row : page.rows) {
        out << quint32(row->size());
        for (const db::Value& v : *row)
            writeValue(out, v);
    }
    out << quint32(page.bands.size());
    for (const Band& b : page.bands) {
        out << qint32(b.section) << qint32(b.row) << b.y << b.height << quint32(b.summaries.size());
        for (const SummaryValue& s : b.summaries) {
            out << qint32(s.late);
            writeValue(out, s.value);
        }
    }
    return bytes;
}

Page fromRecord(const QByteArray& bytes)
{
    Page page;
    QDataStream in(bytes);
    quint32 rows = 0;
    in >> rows;
    page.rows.reserve(rows);
    // The stream status is checked along with the count, so a record that ends early stops the
    // loop instead of adding empty rows up to the count.
    for (quint32 r = 0; r < rows && in.status() == QDataStream::Ok; ++r) {
        quint32 n = 0;
        in >> n;
        auto row = std::make_shared<Row>();
        row->reserve(n);
        for (quint32 i = 0; i < n && in.status() == QDataStream::Ok; ++i)
            row->push_back(readValue(in));
        page.rows.push_back(std::move(row));
    }
    quint32 bands = 0;
    in >> bands;
    for (quint32 i = 0; i < bands && in.status() == QDataStream::Ok; ++i) {
        Band& b = page.bands.emplace_back();
        qint32 section = 0, row = -1;
        quint32 summaries = 0;
        in >> section >> row >> b.y >> b.height >> summaries;
        b.section = section;
        b.row = row;
        for (quint32 k = 0; k < summaries && in.status() == QDataStream::Ok; ++k) {
            SummaryValue& s = b.summaries.emplace_back();
            qint32 late = -1;
            in >> late;
            s.late = late;
            s.value = readValue(in);
        }
    }
    return page;
}

ReportError storeError(const QString& what)
{
    return ReportError(QStringLiteral("The report's pages could not be kept in a temporary file: %1").arg(what));
}

} // namespace

PageStore::PageStore(qint64 memoryLimit) : limit_(memoryLimit) { }

void PageStore::append(const Page& page)
{
    const QByteArray bytes = record(page);
    // Entered first and taken out again on failure; as end_ moves only at the very end, a failed
    // append leaves size() and the earlier pages as they were.
    offsets_.push_back(end_);
    // With a limit of 100 and 80 bytes held, a record of 20 stays in memory and one of 21 moves
    // everything to the file.
    if (!file_ && end_ + bytes.size() > limit_) {
        file_ = std::make_unique<QTemporaryFile>(platform::runtimeFolder() + QStringLiteral("/corvane-report-XXXXXX"));
        if (!file_->open() || file_->write(memory_) != memory_.size()) {
            // The reason is copied before the file object goes. memory_ is released only after the
            // whole copy succeeded, so the pages remain readable from memory if it fails.
            const QString why = file_->errorString();
            file_.reset();
            offsets_.pop_back();
            throw storeError(why);
        }
        memory_ = QByteArray();
    }
    if (file_) {
        // Reading a page moves the file position, so each write first returns to the end of the
        // records.
        if (!file_->seek(end_) || file_->write(bytes) != bytes.size()) {
            offsets_.pop_back();
            throw storeError(file_->errorString());
        }
    } else {
        memory_ += bytes;
    }
    end_ += bytes.size();
}

Page PageStore::at(int index) const
{
    const qint64 from = offsets_.at(size_t(index));
    // A record ends where the next begins, the last one at end_. After records of 100 and 50
    // bytes, index 1 covers 100 to 150.
    const qint64 to = size_t(index) + 1 < offsets_.size() ? offsets_[size_t(index) + 1] : end_;
    // The raw view avoids a copy; it is valid because memory_ does not change while the page is
    // being decoded.
    if (!file_)
        return fromRecord(QByteArray::fromRawData(memory_.constData() + from, to - from));
    if (!file_->seek(from))
        throw storeError(file_->errorString());
    const QByteArray bytes = file_->read(to - from);
    if (bytes.size() != to - from)
        throw storeError(file_->errorString());
    return fromRecord(bytes);
}

void PageStore::clear()
{
    // Dropping the file object removes the temporary file; the store then starts again in memory
    // with the same limit.
    file_.reset();
    memory_.clear();
    offsets_.clear();
    end_ = 0;
}

} // namespace report
