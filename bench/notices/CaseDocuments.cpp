/*
 * Makes a .docx letter template from XML strings and writes such an archive again with one part
 * replaced, all through libzip. The template's parts are put together by small helpers that nest
 * runs in paragraphs and take the merge fields from the notices' own list. The writer class keeps
 * the template open and copies its entries into a new archive on each write. libzip reads the
 * buffers it is given only when an archive is closed, so their bytes have to stay alive until
 * then.
 */
#include "CaseDocuments.h"

#include "notices/NoticeFields.h"

#include <QFile>

#include <zip.h>

#include <stdexcept>
#include <vector>

namespace benchnotices {

namespace {

// Both prefixes are needed in the parts that use this: w for the elements, r for the r:id of the
// header reference.
const QByteArray kW = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

QByteArray paragraph(const QByteArray& runs) { return "<w:p><w:pPr><w:pStyle w:val=\"Normal\"/></w:pPr>" + runs + "</w:p>"; }

// The text goes in as it is, so it must already be valid XML content. xml:space keeps the blank
// after a label such as "Name: ". The size is in half-points: 24 is 12 pt.
QByteArray textRun(const QByteArray& text)
{
    return "<w:r><w:rPr><w:rFonts w:ascii=\"Liberation Serif\"/><w:sz w:val=\"24\"/></w:rPr><w:t xml:space=\"preserve\">" + text
           + "</w:t></w:r>";
}

// A simple field whose shown text is its name in guillemets, given here as UTF-8 bytes.
QByteArray field(const QString& name)
{
    const QByteArray n = name.toUtf8();
    return "<w:fldSimple w:instr=\" MERGEFIELD " + n + " \\* MERGEFORMAT \">" + textRun("\xc2\xab" + n + "\xc2\xbb")
           + "</w:fldSimple>";
}

// One paragraph per merge field, its label before it, and a filler paragraph after every second
// one: 28 fields give 28 + 14 = 42 paragraphs.
QByteArray body()
{
    QByteArray out;
    const QByteArray filler = "The court has ordered the hours of community service named below, to be worked at an agency of "
                              "this office by the date the order gives. ";
    int i = 0;
    for (const notices::MergeFieldSpec& f : notices::MergeFields()) {
        out += paragraph(textRun(QByteArray(f.name) + ": ") + field(notices::CaseFieldName(f.field)));
        if (++i % 2 == 0)
            out += paragraph(textRun(filler + filler));
    }
    // The section properties come last in the body, as the format wants. rId2 must match the
    // header's Id in word/_rels/document.xml.rels. The page is in twentieths of a point: 12240 by
    // 15840 is 8.5 by 11 inches.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document " + kW + "><w:body>" + out
           + "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId2\"/><w:pgSz w:w=\"12240\" w:h=\"15840\"/>"
             "</w:sectPr></w:body></w:document>";
}

QByteArray styles()
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:styles " + kW + ">";
    // Sixty styles that differ only in their number, to give the part its bulk.
    for (int i = 0; i < 60; ++i)
        out += "<w:style w:type=\"paragraph\" w:styleId=\"Style" + QByteArray::number(i) + "\"><w:name w:val=\"Style "
               + QByteArray::number(i)
               + "\"/><w:basedOn w:val=\"Normal\"/><w:pPr><w:spacing w:before=\"120\" w:after=\"120\"/></w:pPr>"
                 "<w:rPr><w:rFonts w:ascii=\"Liberation Sans\" w:hAnsi=\"Liberation Sans\"/><w:sz w:val=\"22\"/></w:rPr>"
                 "</w:style>";
    return out + "</w:styles>";
}

// Adds one part without libzip copying its bytes: the last argument 0 leaves the buffer with the
// caller, and `keep` holds it until the archive is closed.
void add(zip_t* z, const char* name, const QByteArray& data, std::vector<QByteArray>& keep)
{
    keep.push_back(data);
    zip_source_t* s = zip_source_buffer(z, keep.back().constData(), zip_uint64_t(keep.back().size()), 0);
    // The archive takes over the source only when the add succeeds; after a failure it is still
    // ours to free.
    if (!s || zip_file_add(z, name, s, ZIP_FL_ENC_UTF_8) < 0) {
        zip_source_free(s);
        throw std::runtime_error("the template cannot be made");
    }
}

} // namespace

QString WriteLetterTemplate(const QString& folder)
{
    const QString path = folder + QStringLiteral("/Letter.docx");
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z)
        throw std::runtime_error("the template cannot be made");
    // Has to outlive zip_close below, which is when the parts are read and compressed.
    std::vector<QByteArray> keep;
    keep.reserve(8);
    add(z, "[Content_Types].xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
        "<Override PartName=\"/word/styles.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
        "<Override PartName=\"/word/header1.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml\"/></Types>",
        keep);
    add(z, "_rels/.rels",
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"word/document.xml\"/></Relationships>",
        keep);
    add(z, "word/_rels/document.xml.rels",
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
        "Target=\"styles.xml\"/>"
        "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/header\" "
        "Target=\"header1.xml\"/></Relationships>",
        keep);
    add(z, "word/document.xml", body(), keep);
    add(z, "word/styles.xml", styles(), keep);
    add(z, "word/header1.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:hdr " + kW + ">"
            + paragraph(field(notices::CaseFieldName(notices::MergeField::OfficeName))) + "</w:hdr>",
        keep);
    // A failed close leaves the archive open, so it is discarded before the throw.
    if (zip_close(z) != 0) {
        zip_discard(z);
        throw std::runtime_error("the template cannot be written");
    }
    return path;
}

// Also empty when the archive cannot be opened or the part cannot be read whole.
QByteArray ReadPart(const QString& archive, const QString& part)
{
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &err);
    if (!z)
        return {};
    QByteArray out;
    zip_stat_t st;
    zip_stat_init(&st);
    // Gives both the entry's index and its uncompressed size, so the buffer is sized once and
    // filled by one read.
    if (zip_stat(z, part.toUtf8().constData(), 0, &st) == 0) {
        if (zip_file_t* f = zip_fopen_index(z, st.index, 0)) {
            out.resize(qsizetype(st.size));
            // An error (-1) or a short read differs from the size, and half a part is never
            // returned.
            if (zip_fread(f, out.data(), st.size) != zip_int64_t(st.size))
                out.clear();
            zip_fclose(f);
        }
    }
    zip_discard(z);
    return out;
}

// Keeps libzip's types out of the header. `part` is the index of the entry that each write
// replaces.
struct RawArchiveWriter::Data {
    zip_t* templ = nullptr;
    zip_int64_t part = -1;
};

// Opening the template and finding the part happen once here, so that repeated writes do not pay
// for them.
RawArchiveWriter::RawArchiveWriter(const QString& templatePath, const QString& part) : d_(std::make_unique<Data>())
{
    int err = 0;
    d_->templ = zip_open(QFile::encodeName(templatePath).constData(), ZIP_RDONLY, &err);
    if (!d_->templ)
        throw std::runtime_error("the template cannot be read");
    d_->part = zip_name_locate(d_->templ, part.toUtf8().constData(), 0);
    if (d_->part < 0)
        throw std::runtime_error("the template has no such part");
}

RawArchiveWriter::~RawArchiveWriter()
{
    if (d_->templ)
        zip_discard(d_->templ);
}

// The new archive refers to partText and to the open template until zip_close, which runs before
// this returns, so the caller need keep the text only for the call.
void RawArchiveWriter::write(const QString& path, const QByteArray& partText) const
{
    int err = 0;
    zip_t* out = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!out)
        throw std::runtime_error("the raw document cannot be made");
    const zip_int64_t count = zip_get_num_entries(d_->templ, 0);
    // Goes by the template's index, so the entries keep their order and names.
    for (zip_int64_t i = 0; i < count; ++i) {
        const bool merged = i == d_->part;
        // ZIP_FL_COMPRESSED takes the other entries over as stored, without unpacking and packing
        // them again; 0 and -1 mean the whole entry. Only the replaced part is compressed anew.
        zip_source_t* s = merged ? zip_source_buffer(out, partText.constData(), zip_uint64_t(partText.size()), 0)
                                 : zip_source_zip(out, d_->templ, zip_uint64_t(i), ZIP_FL_COMPRESSED, 0, -1);
        if (!s || zip_file_add(out, zip_get_name(d_->templ, zip_uint64_t(i), 0), s, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(s);
            zip_discard(out);
            throw std::runtime_error("the raw document cannot be made");
        }
    }
    // The data is copied and the file written only here, so a full disk, for example, shows at
    // this step and not in the loop.
    if (zip_close(out) != 0) {
        zip_discard(out);
        throw std::runtime_error("the raw document cannot be written");
    }
}

} // namespace benchnotices
