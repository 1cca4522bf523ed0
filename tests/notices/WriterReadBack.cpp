/*
 * Builds small .docx and .odt files from raw XML and reads documents back for checking. WriteDocx
 * and WriteOdt put fixed package parts around the caller's paragraphs and leave the archive to
 * WriteZip; ReadZipPart takes a single part out again. The two converting functions first look for
 * the programs they need, then hand the document to ConvertWithOffice and work out the name of the
 * file it should have made. They return an empty string and fill `error` on failure, so `error`
 * must not be null.
 */
#include "WriterReadBack.h"

#include "support/Soffice.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <zip.h>

namespace noticetest {

// libzip reads the part contents when the archive is closed, not when they are added, so `parts`
// has to stay unchanged until this returns. Any failure gives false.
bool WriteZip(const QString& path, const std::vector<std::pair<QString, QByteArray>>& parts)
{
    // An older file at this path goes first, so a failed write cannot leave it to be taken for the
    // new one.
    QFile::remove(path);
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z)
        return false;
    for (const auto& [name, data] : parts) {
        // The last argument, 0, leaves the buffer with its owner; libzip neither copies nor frees
        // it.
        zip_source_t* s = zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
        const zip_int64_t i = zip_file_add(z, name.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8);
        // Once added, a source belongs to the archive, but after a failed add it is still ours and
        // has to be freed. zip_discard then drops the archive without writing anything.
        if (i < 0) {
            zip_source_free(s);
            zip_discard(z);
            return false;
        }
        // The index returned by zip_file_add picks the entry to store; other parts keep libzip's
        // default compression.
        if (name == QLatin1String("mimetype"))
            zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_STORE, 0);
    }
    // The archive is written here, so this result also covers errors in reading the parts and
    // writing the file.
    return zip_close(z) == 0;
}

// An archive that cannot be opened, a part that is absent and a part with no content all give the
// same empty result.
QByteArray ReadZipPart(const QString& path, const QString& part)
{
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    if (!z)
        return {};
    QByteArray out;
    zip_stat_t st;
    // The size from zip_stat is the uncompressed one, so the buffer can be made to fit before the
    // read.
    if (zip_stat(z, part.toUtf8().constData(), 0, &st) == 0) {
        zip_file_t* f = zip_fopen(z, part.toUtf8().constData(), 0);
        if (f) {
            out.resize(qsizetype(st.size));
            zip_fread(f, out.data(), st.size);
            zip_fclose(f);
        }
    }
    // Nothing was changed, so the archive is let go without the writing step of zip_close.
    zip_discard(z);
    return out;
}

// Works in two steps: the office makes a PDF under `work`, then pdftotext turns that into text.
QString PdfTextOf(const QString& document, const QString& work, QString* error)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // Both programs are looked for before the slow conversion starts. The soffice path serves just
    // this check, as ConvertWithOffice is not given it.
    if (soffice.isEmpty() || pdftotext.isEmpty()) {
        *error = QStringLiteral("soffice (libreoffice-writer-nogui) or pdftotext (poppler-utils) is not installed");
        return {};
    }
    const QString out = work + QStringLiteral("/lo-out");
    QString printed;
    if (!testenv::ConvertWithOffice({document}, QStringLiteral("pdf"), out, &printed)) {
        *error = QStringLiteral("LibreOffice failed: ") + printed;
        return {};
    }
    // completeBaseName cuts just the last suffix: letter.v2.docx is looked for as letter.v2.pdf.
    const QString pdf = out + u'/' + QFileInfo(document).completeBaseName() + QStringLiteral(".pdf");
    // A conversion reported as good is still checked for its file, and what the office printed
    // goes into the error.
    if (!QFileInfo::exists(pdf)) {
        *error = QStringLiteral("LibreOffice made no PDF: ") + printed;
        return {};
    }
    QProcess t;
    // -layout keeps columns and spacing close to the page, and the final "-" sends the text to
    // standard output instead of a file.
    t.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // The wait is limited to 60000 ms, one minute. It also returns false when the program could
    // not be started.
    if (!t.waitForFinished(60000) || t.exitCode() != 0) {
        *error = QStringLiteral("pdftotext failed");
        return {};
    }
    return QString::fromUtf8(t.readAllStandardOutput());
}

// `format` is both the target handed to the office and the suffix of the expected file, so it has
// to be a plain suffix such as odt.
QString ConvertWithWriter(const QString& document, const QString& format, const QString& out, const QString& /*work*/,
                          QString* error)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        *error = QStringLiteral("soffice (libreoffice-writer-nogui) is not installed");
        return {};
    }
    QString printed;
    if (!testenv::ConvertWithOffice({document}, format, out, &printed)) {
        *error = QStringLiteral("LibreOffice failed: ") + printed;
        return {};
    }
    // With `out` as /tmp/x and `format` as odt, letter.docx is expected at /tmp/x/letter.odt.
    const QString made = out + u'/' + QFileInfo(document).completeBaseName() + u'.' + format;
    if (!QFileInfo::exists(made)) {
        *error = QStringLiteral("Writer made no ") + format + QStringLiteral(": ") + printed;
        return {};
    }
    return made;
}

// The paragraphs go in as they are, with no escaping, so they have to be well-formed XML. The
// header part is written even when headerParagraphs is empty.
bool WriteDocx(const QString& path, const QByteArray& bodyParagraphs, const QByteArray& headerParagraphs)
{
    // Declared on the root of both the body and the header, so the caller's paragraphs can use the
    // w: and r: prefixes without declaring them.
    const QByteArray w = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    // The parts find each other by name: _rels/.rels leads to word/document.xml, whose own rels
    // file ties rId1 to header1.xml, and the sectPr at the end of the body uses that rId1. The
    // rId1 in _rels/.rels is separate, as IDs count within one rels file. Renaming a part means
    // changing its content type and its relationship too.
    return WriteZip(
        path, {{QStringLiteral("[Content_Types].xml"),
                "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                "<Override PartName=\"/word/document.xml\" "
                "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
                "<Override PartName=\"/word/header1.xml\" "
                "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml\"/></Types>"},
               {QStringLiteral("_rels/.rels"),
                "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                "<Relationship Id=\"rId1\" "
                "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
                "Target=\"word/document.xml\"/></Relationships>"},
               {QStringLiteral("word/_rels/document.xml.rels"),
                "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/header\" "
                "Target=\"header1.xml\"/></Relationships>"},
               {QStringLiteral("word/document.xml"),
                "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document " + w + "><w:body>" + bodyParagraphs
                    + "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId1\"/></w:sectPr></w:body></w:document>"},
               {QStringLiteral("word/header1.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:hdr " + w
                                                        + ">" + headerParagraphs + "</w:hdr>"}});
}

// The paragraphs are placed unescaped inside office:text, so they too have to be well-formed XML.
bool WriteOdt(const QString& path, const QByteArray& paragraphs)
{
    // Just the office: and text: prefixes are declared, so paragraphs that use another, such as
    // one for styles, have to declare it themselves.
    const QByteArray ns = "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                          "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\"";
    // mimetype has to stay first in this list: WriteZip keeps the order, and OpenDocument wants
    // that entry at the start of the package.
    return WriteZip(
        path,
        {{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text"},
         {QStringLiteral("META-INF/manifest.xml"),
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">"
          "<manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\"application/vnd.oasis.opendocument.text\"/>"
          "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
          "</manifest:manifest>"},
         {QStringLiteral("content.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content " + ns
                                             + "><office:body><office:text>" + paragraphs
                                             + "</office:text></office:body></office:document-content>"}});
}

} // namespace noticetest
