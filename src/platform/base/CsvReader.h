#pragma once
// Reads comma-separated values as RFC 4180 writes them: records end in CRLF or
// LF, fields are separated by commas, and a field in double quotes may hold
// commas, line breaks and doubled quotes. The text is UTF-8; a leading byte
// order mark is skipped. Malformed input (a quote inside an unquoted field,
// text after a closing quote, an unterminated quoted field, invalid UTF-8) is
// an error with its line number, never a silently different row.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

class CsvReader {
public:
    explicit CsvReader(const QByteArray& utf8);

    // Reads the next record into row. False at the end of the text or on an
    // error (hasError() tells which); a final line break ends the last
    // record and starts none.
    bool readRow(QStringList& row);

    bool hasError() const { return !error_.isEmpty(); }
    // "line N: what is wrong", empty when there is no error.
    QString errorString() const { return error_; }
    // The line on which the record last read starts (1 for the first).
    int recordLine() const { return recordLine_; }

private:
    bool fail(int line, const char* what);

    QString text_;
    qsizetype pos_ = 0;
    int line_ = 1;
    int recordLine_ = 0;
    QString error_;
};

// A whole file whose first record names the columns.
struct CsvTable {
    QStringList header;
    QList<QStringList> rows;
    QString error; // empty when the file was read whole

    bool ok() const { return error.isEmpty(); }
    // Index of the named column (exact spelling), -1 when there is none.
    int column(const QString& name) const { return static_cast<int>(header.indexOf(name)); }
};

// Reads path; every record must have as many fields as the header. On an
// error the table holds no rows and error names the file and the line.
CsvTable readCsvFile(const QString& path);

} // namespace platform
