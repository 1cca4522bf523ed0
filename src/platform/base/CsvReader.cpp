/*
 * Splits UTF-8 text into records in one forward pass. The constructor decodes the whole text, each
 * readRow call takes up at pos_ and delivers one record, and readCsvFile gathers the records into
 * a table. The first error is kept in error_, and from then on readRow returns false.
 */
#include "platform/base/CsvReader.h"

#include <QFile>
#include <QStringDecoder>

namespace platform {

CsvReader::CsvReader(const QByteArray& utf8)
{
    QStringDecoder decode(QStringDecoder::Utf8); // skips a leading byte order mark
    text_ = decode(utf8);
    if (decode.hasError()) {
        // name the line of the first bad byte sequence
        const qsizetype bad = text_.indexOf(QChar::ReplacementCharacter);
        const int line = bad < 0 ? 1 : static_cast<int>(QStringView(text_).left(bad).count(u'\n')) + 1;
        fail(line, "invalid UTF-8");
    }
}

bool CsvReader::fail(int line, const char* what)
{
    error_ = QStringLiteral("line %1: %2").arg(line).arg(QLatin1StringView(what));
    return false;
}

bool CsvReader::readRow(QStringList& row)
{
    row.clear();
    if (hasError())
        return false;
    const QChar* const data = text_.constData();
    const qsizetype size = text_.size();
    qsizetype i = pos_;
    if (i >= size)
        return false;

    // Breaks inside quoted fields advance line_, so the starting line is kept apart. An unclosed
    // quote is reported with it, as the scan has by then run to the end of the text.
    const int firstLine = line_;
    for (;;) {
        // one field, starting at i
        if (i < size && data[i] == u'"') {
            QString field;
            ++i;
            for (;;) {
                qsizetype start = i;
                while (i < size && data[i] != u'"' && data[i] != QChar(0)) {
                    if (data[i] == u'\n')
                        ++line_;
                    ++i;
                }
                field.append(data + start, i - start);
                if (i >= size)
                    return fail(firstLine, "quoted field not closed");
                if (data[i] == QChar(0))
                    return fail(line_, "NUL character");
                // a quote: doubled, or the end of the field
                if (i + 1 < size && data[i + 1] == u'"') {
                    // For "a""b" the field first takes a, then one quote here, and the next pass
                    // adds b, giving a"b.
                    field.append(u'"');
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            row.append(field);
            if (i < size && data[i] != u',' && data[i] != u'\n' && data[i] != u'\r')
                return fail(line_, "text after a closing quote");
        } else {
            const qsizetype start = i;
            while (i < size && data[i] != u',' && data[i] != u'\n' && data[i] != u'\r') {
                if (data[i] == u'"')
                    return fail(line_, "quote inside an unquoted field");
                if (data[i] == QChar(0))
                    return fail(line_, "NUL character");
                ++i;
            }
            // An empty line yields a single empty field, which readCsvFile accepts only under a
            // header of one column.
            row.append(QString(data + start, i - start));
        }

        // after the field: a comma, a line end or the end of the text
        if (i < size && data[i] == u',') {
            // A comma promises another field even at the end of the text, so "a," gives two
            // fields, the second empty.
            ++i;
            continue;
        }
        // CR and LF together make one line end, so line_ goes up once for the pair.
        bool lineEnd = false;
        if (i < size && data[i] == u'\r') {
            ++i;
            lineEnd = true;
        }
        if (i < size && data[i] == u'\n') {
            ++i;
            lineEnd = true;
        }
        if (lineEnd)
            ++line_;
        pos_ = i;
        recordLine_ = firstLine;
        return true;
    }
}

CsvTable readCsvFile(const QString& path)
{
    CsvTable table;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        table.error = path + QStringLiteral(": ") + file.errorString();
        return table;
    }
    CsvReader reader(file.readAll());
    QStringList row;
    if (!reader.readRow(table.header)) {
        table.error = path + QStringLiteral(": ")
                      + (reader.hasError() ? reader.errorString() : QStringLiteral("no header line"));
        return table;
    }
    while (reader.readRow(row)) {
        if (row.size() != table.header.size()) {
            table.error = path + QStringLiteral(": line %1: %2 fields, the header has %3")
                                     .arg(reader.recordLine()).arg(row.size()).arg(table.header.size());
            // Rows already read are dropped, so a caller cannot take part of a file for the whole.
            table.rows.clear();
            return table;
        }
        table.rows.append(row);
    }
    // The loop above stops at the end of the text and on an error alike; this tells them apart.
    if (reader.hasError()) {
        table.error = path + QStringLiteral(": ") + reader.errorString();
        table.rows.clear();
    }
    return table;
}

} // namespace platform
