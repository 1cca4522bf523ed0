#pragma once
// Test helpers for documents: build a zip package by code, read one of its
// parts, and read a document back through a real LibreOffice (converted to
// PDF by support/Soffice.h's running office, the text taken with pdftotext).
#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace noticetest {

// Writes a zip archive of (name, content) parts in order; a part named
// "mimetype" is stored uncompressed, as an OpenDocument needs.
bool WriteZip(const QString& path, const std::vector<std::pair<QString, QByteArray>>& parts);
// One part of an archive; empty when it is not there.
QByteArray ReadZipPart(const QString& path, const QString& part);
// The text of a document as LibreOffice prints it; empty with `error` set
// when it cannot.
QString PdfTextOf(const QString& document, const QString& work, QString* error);

// The document converted by LibreOffice Writer into `format` ("odt",
// "docx") in the folder `out`: the path of the new file, empty with `error`
// set when it cannot. (`work` is not used: the office keeps its own profile.)
QString ConvertWithWriter(const QString& document, const QString& format, const QString& out, const QString& work,
                          QString* error);

// A small .docx made by code: the body, a table and a header, with the
// fields given as raw WordprocessingML paragraphs.
bool WriteDocx(const QString& path, const QByteArray& bodyParagraphs, const QByteArray& headerParagraphs);
// A small .odt with these paragraphs (text:p elements) in content.xml.
bool WriteOdt(const QString& path, const QByteArray& paragraphs);

} // namespace noticetest
