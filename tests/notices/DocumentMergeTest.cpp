// The merge of a record into .docx and .odt templates: simple and split
// fields in the body, a table and a header, escaping, unknown fields kept,
// the template unchanged, and the result read back by LibreOffice.
#include "WriterReadBack.h"

#include "platform/office/DocumentMerge.h"
#include "platform/office/XmlText.h"
#include "support/FileHash.h"
#include "support/TestEnv.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <zip.h>

#include <gtest/gtest.h>

using namespace noticetest;

namespace {

using testenv::fileHash;

// Builds small templates from XML fragments, merges values into them and checks the results,
// mostly in two ways: the raw XML of the archive's parts, and the text of a PDF that LibreOffice
// makes from the merged file. The first shows what was written, the second that a word processor
// reads it as meant. Most tests share kValues, and the templates also hold fields it does not
// know. The helper here wraps text in a bold run without escaping it, so callers pass text that is
// already valid XML.
QByteArray run(const char* text)
{
    return QByteArray("<w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">") + text + "</w:t></w:r>";
}

// The name holds the characters XML must escape, next to an apostrophe that may stay as it is.
// Shoe_Size is left out on purpose of this list, which makes it the unknown field in the templates
// below.
const QHash<QString, QString> kValues{{QStringLiteral("Name"), QStringLiteral("Sean O'Brien <&>")},
                                      {QStringLiteral("Docket_Number"), QStringLiteral("D-1234")},
                                      {QStringLiteral("Office_Name"), QStringLiteral("O'Neil Office")},
                                      {QStringLiteral("Address_Line_1"), QStringLiteral("12 Oak St")}};

// Merges kValues into a copy of the template at `out`, the template left
// byte for byte as it was; the count of fields merged.
int mergedFields(const QString& templ, const QString& out)
{
    // Hashed before and after, so a merge that writes into its template is caught even when the
    // output is right.
    const QByteArray before = fileHash(templ);
    const auto r = office::MergeDocument(templ, out, kValues);
    // An ASSERT cannot be used in a function that returns a value, so a failure is recorded here
    // and the count still goes back to the caller.
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(fileHash(templ), before) << "the template is kept as it was";
    return r.merged;
}

// Whether `part` is the archive's first entry, stored uncompressed.
bool storedFirst(const QString& path, const QString& part)
{
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    if (!z)
        return false;
    zip_stat_t st;
    // libzip wants the structure initialised before it is filled.
    zip_stat_init(&st);
    // The order of the tests matters: st.name may be read only after zip_stat_index has succeeded.
    // Index 0 is the first entry in the archive.
    const bool ok = zip_stat_index(z, 0, 0, &st) == 0 && QString::fromUtf8(st.name) == part && st.comp_method == ZIP_CM_STORE;
    // Closes the archive without writing. The entry's name belongs to the archive, so the
    // comparison has to come before this.
    zip_discard(z);
    return ok;
}

TEST(DocumentMerge, DocxFieldsSimpleSplitTableAndHeader)
{
    testenv::TestFolder folder;
    const QString templ = folder.path() + QStringLiteral("/Warning.docx");
    // The bytes c2 ab and c2 bb are the UTF-8 guillemets around a field's shown name. Their
    // literal is closed before the text because a hex escape swallows the hex digits after it, and
    // the D of Docket_Number would be one.
    const QByteArray body =
        // a simple field, name in another letter case
        "<w:p>" + run("Dear ") + "<w:fldSimple w:instr=\" MERGEFIELD NAME \\* MERGEFORMAT \">"
        + run("\xc2\xab"
              "NAME\xc2\xbb")
        + "</w:fldSimple>" + run(",")
        + "</w:p>"
        // a complex field whose instruction is split over runs
        + "<w:p>" + run("Docket ") + "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>"
        + "<w:r><w:instrText xml:space=\"preserve\"> MERGE</w:instrText></w:r>"
        + "<w:r><w:instrText xml:space=\"preserve\">FIELD Docket_Number </w:instrText></w:r>"
        + "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>"
        + run("\xc2\xab"
              "Docket_Number\xc2\xbb")
        + "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>" + run(" ends.")
        + "</w:p>"
        // a table cell
        + "<w:tbl><w:tblGrid><w:gridCol w:w=\"4000\"/></w:tblGrid><w:tr><w:tc><w:p>"
        + "<w:fldSimple w:instr=\" MERGEFIELD &quot;Office_Name&quot; \">" + run("x")
        + "</w:fldSimple></w:p></w:tc></w:tr></w:tbl>"
        // an unknown field and a date field keep their shown results
        + "<w:p><w:fldSimple w:instr=\" MERGEFIELD Shoe_Size \">" + run("SHOESIZE") + "</w:fldSimple>"
        + "<w:fldSimple w:instr=\" PAGE \">" + run("PAGEONE") + "</w:fldSimple></w:p>";
    // The field name is in lower case while the key is Address_Line_1, so the header also depends
    // on matching without regard to case.
    const QByteArray header =
        "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> MERGEFIELD address_line_1 </w:instrText></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>"
        + run("old") + "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>";
    ASSERT_TRUE(WriteDocx(templ, body, header));
    const QString out = folder.path() + QStringLiteral("/merged.docx");
    // Name, Docket_Number, Office_Name and the header's address line make 4. Shoe_Size and PAGE
    // are not merged and not counted.
    ASSERT_EQ(mergedFields(templ, out), 4);

    const QByteArray doc = ReadZipPart(out, QStringLiteral("word/document.xml"));
    EXPECT_TRUE(doc.contains("Sean O'Brien &lt;&amp;&gt;")) << doc.constData();
    EXPECT_FALSE(doc.contains("MERGEFIELD NAME"));
    // The body's only instrText elements belong to the split field, so none may remain after it is
    // merged. The kept fields have their instructions in an attribute and do not disturb this
    // check.
    EXPECT_FALSE(doc.contains("instrText"));
    EXPECT_TRUE(doc.contains("D-1234"));
    EXPECT_TRUE(doc.contains("O'Neil Office"));
    EXPECT_TRUE(doc.contains("MERGEFIELD Shoe_Size"));
    EXPECT_TRUE(doc.contains("<w:b />") || doc.contains("<w:b/>")); // the run keeps its format
    const QByteArray hdr = ReadZipPart(out, QStringLiteral("word/header1.xml"));
    EXPECT_TRUE(hdr.contains("12 Oak St"));
    // The value takes the place of the old result instead of standing beside it.
    EXPECT_FALSE(hdr.contains("old"));

    QString error;
    const QString text = PdfTextOf(out, folder.path(), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // In the PDF the escaped characters are plain again, and the text around the field, with its
    // space and comma, is intact.
    EXPECT_TRUE(text.contains(QStringLiteral("Dear Sean O'Brien <&>,"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Docket D-1234 ends.")));
    EXPECT_TRUE(text.contains(QStringLiteral("O'Neil Office")));
    EXPECT_TRUE(text.contains(QStringLiteral("12 Oak St")));
}

TEST(DocumentMerge, OdtDatabaseFields)
{
    testenv::TestFolder folder;
    const QString templ = folder.path() + QStringLiteral("/Letter.odt");
    // In OpenDocument the column-name attribute names the field, and the element's own text is
    // what is shown until a merge. The second field has no value and must keep its text.
    ASSERT_TRUE(WriteOdt(templ,
                         "<text:p>Dear <text:database-display text:table-name=\"CaseData\" text:table-type=\"table\" "
                         "text:column-name=\"Name\" text:database-name=\"Data\">&lt;Name&gt;</text:database-display>, "
                         "<text:database-display text:table-name=\"CaseData\" text:table-type=\"table\" "
                         "text:column-name=\"Shoe_Size\" text:database-name=\"Data\">KEPT</text:database-display></text:p>"));
    const QString out = folder.path() + QStringLiteral("/merged.odt");
    // Only Name has a value, so 1 of the two fields counts.
    ASSERT_EQ(mergedFields(templ, out), 1);
    const QByteArray content = ReadZipPart(out, QStringLiteral("content.xml"));
    EXPECT_TRUE(content.contains("Dear Sean O'Brien &lt;&amp;&gt;, "));
    EXPECT_EQ(ReadZipPart(out, QStringLiteral("mimetype")), QByteArray("application/vnd.oasis.opendocument.text"));
    EXPECT_TRUE(storedFirst(out, QStringLiteral("mimetype"))) << "an OpenDocument starts with its uncompressed mimetype";
    QString error;
    const QString text = PdfTextOf(out, folder.path(), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Dear Sean O'Brien <&>, KEPT"))) << text.toStdString();
}

TEST(DocumentMerge, RefusesWhatItCannotRead)
{
    testenv::TestFolder folder;
    const QString notZip = folder.path() + QStringLiteral("/broken.docx");
    QFile f(notZip);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a zip");
    // Closing writes the buffered bytes out, so the merge below finds the whole text in the file.
    f.close();
    const QString out = folder.path() + QStringLiteral("/out.docx");
    auto r = office::MergeDocument(notZip, out, kValues);
    EXPECT_FALSE(r.ok);
    // out is shared by all the refusals in this test. Since none may create it, a file found here
    // or further down was left by a failed merge.
    EXPECT_FALSE(QFile::exists(out));
    // No file of this name was made, so the refusal must also cope with a path that has nothing
    // behind it.
    r = office::MergeDocument(folder.path() + QStringLiteral("/x.doc"), out, kValues);
    EXPECT_FALSE(r.ok);
    // an archive without the document's body is no template (an empty file is an empty archive)
    for (const auto& [name, parts] :
         {std::pair{QStringLiteral("/empty.odt"), std::vector<std::pair<QString, QByteArray>>{}},
          std::pair{QStringLiteral("/bodiless.docx"),
                    std::vector<std::pair<QString, QByteArray>>{{QStringLiteral("word/header1.xml"), "<w:hdr/>"}}}}) {
        const QString path = folder.path() + name;
        // Opening for writing is enough to create a file of zero bytes; the temporary QFile closes
        // it at once.
        if (parts.empty())
            QFile(path).open(QIODevice::WriteOnly);
        else
            ASSERT_TRUE(WriteZip(path, parts));
        r = office::MergeDocument(path, out, kValues);
        EXPECT_FALSE(r.ok) << name.toStdString();
        // The wording shows that the archive was opened and its body missed, and not that opening
        // failed.
        EXPECT_TRUE(r.error.contains(QStringLiteral("it has no"))) << r.error.toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }
}

// A value holding what XML cannot (a line break copied out of a word
// processor is a vertical tab; a form feed; other control characters;
// U+FFFE and U+FFFF) merged into templates that Writer made: the breaks are
// the document's line breaks, the rest is left out, and LibreOffice opens
// both results.
TEST(DocumentMerge, ControlCharactersInValuesOfWriterTemplates)
{
    testenv::TestFolder folder;
    // The name goes in twice, as the column to look up and as the placeholder text in angle
    // brackets.
    const auto field = [](const char* name) -> QByteArray {
        return QByteArray("<text:database-display text:table-name=\"CaseData\" text:table-type=\"table\" "
                          "text:column-name=\"")
               + name + "\" text:database-name=\"Data\">&lt;" + name + "&gt;</text:database-display>";
    };
    // A flat OpenDocument file is one plain XML file, so it can be written here without an
    // archive; Writer then turns it into both template formats.
    const QString source = folder.file(QStringLiteral("Letter.fodt"));
    {
        // The block closes the file before Writer is asked to convert it.
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document "
                "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\" "
                "office:mimetype=\"application/vnd.oasis.opendocument.text\"><office:body><office:text>"
                "<text:p>To: "
                + field("Name") + "</text:p><text:p>" + field("Address_Line_1") + "</text:p><text:p>Re: " + field("Offense")
                + "</text:p></office:text></office:body></office:document>\n");
    }
    // The space after \x01 ends the hex escape. In the name all three odd characters are to
    // vanish, while \v and \f in the other two values are to become line breaks.
    const QHash<QString, QString> values{{QStringLiteral("Name"), QStringLiteral("Ann\x01 Lee") + QChar(0xFFFF) + QChar(0xFFFE)},
                                         {QStringLiteral("Address_Line_1"), QStringLiteral("12 Oak St\vApt 4")},
                                         {QStringLiteral("Offense"), QStringLiteral("Theft\fof a bicycle")}};
    // The same source and values go through both formats, so a difference in the result comes from
    // the format's own handling.
    for (const char* format : {"odt", "docx"}) {
        SCOPED_TRACE(format);
        QString error;
        const QString templ = ConvertWithWriter(source, QString::fromLatin1(format), folder.file(QStringLiteral("templates")),
                                                folder.path(), &error);
        ASSERT_FALSE(templ.isEmpty()) << error.toStdString();
        const QString out = folder.file(QStringLiteral("merged.") + QString::fromLatin1(format));
        const auto r = office::MergeDocument(templ, out, values);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        // One for each paragraph: Writer's conversion must leave the three fields recognisable as
        // fields in either format.
        EXPECT_EQ(r.merged, 3);
        const QByteArray xml =
            ReadZipPart(out, qstrcmp(format, "odt") == 0 ? QStringLiteral("content.xml") : QStringLiteral("word/document.xml"));
        // The last pattern is U+FFFF in UTF-8. Any of these characters would make the part invalid
        // XML.
        EXPECT_FALSE(xml.contains('\v') || xml.contains('\f') || xml.contains('\x01') || xml.contains("\xef\xbf\xbf"));
        const QString text = PdfTextOf(out, folder.path(), &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        // Blanks at the line ends are cut off, since the checks below compare whole lines.
        const QStringList lines =
            text.split(u'\n', Qt::SkipEmptyParts).replaceInStrings(QRegularExpression(QStringLiteral("\\s+$")), QString());
        // The control character is dropped and nothing is put in its place: Ann, \x01, a space and
        // Lee give Ann Lee with one space.
        EXPECT_TRUE(lines.contains(QStringLiteral("To: Ann Lee"))) << text.toStdString();
        // contains on a list wants an equal line, so this passes only if the value really breaks
        // before Apt 4.
        EXPECT_TRUE(lines.contains(QStringLiteral("12 Oak St"))) << text.toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("Apt 4"))) << text.toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("Re: Theft"))) << text.toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("of a bicycle"))) << text.toStdString();
    }
}

TEST(DocumentMerge, LinesOfAValue)
{
    // A carriage return with its line feed is one break, and \r, \n, \v and \f alone are one each:
    // a\r\nb\nc\rd\fe gives five lines. A tab is allowed in XML and stays, so the row with control
    // characters comes out as a, tab, bc. An empty value gives one empty line, not an empty list.
    struct Case {
        QString value;
        QStringList lines;
    } cases[] = {
        {QStringLiteral("12 Oak St"), {QStringLiteral("12 Oak St")}},
        {QStringLiteral("12 Oak St\vApt 4"), {QStringLiteral("12 Oak St"), QStringLiteral("Apt 4")}},
        {QStringLiteral("a\r\nb\nc\rd\fe"),
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e")}},
        {QStringLiteral("a\x01\x08\x1f\tb") + QChar(0xFFFE) + QChar(0xFFFF) + QStringLiteral("c"), {QStringLiteral("a\tbc")}},
        {QString(), {QString()}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(office::XmlTextLines(c.value), c.lines) << c.value.toStdString();
}

// A template whose text unpacks past the limit (a small archive, since the
// text is all blanks) is refused with a message naming the part and the
// limit, before it is unpacked; nothing is written.
TEST(DocumentMerge, RefusesATemplateWhoseTextUnpacksPastTheLimit)
{
    testenv::TestFolder folder;
    const QString templ = folder.file(QStringLiteral("Huge.docx"));
    // The blanks alone fill the limit and the field's XML takes the part past it. The field itself
    // is an ordinary one, so the size is the only reason to refuse.
    ASSERT_TRUE(WriteDocx(templ,
                          "<w:p><w:fldSimple w:instr=\" MERGEFIELD Name \"><w:r><w:t>x</w:t></w:r></w:fldSimple></w:p>"
                              + QByteArray(office::kTemplateTextLimit, ' '),
                          "<w:p/>"));
    // The archive is under 1 MiB (1,048,576 bytes), so a check of the file's size on disk would
    // not notice it; the unpacked size has to be looked at.
    EXPECT_LT(QFileInfo(templ).size(), 1024 * 1024);
    const QString out = folder.file(QStringLiteral("out.docx"));
    const auto r = office::MergeDocument(templ, out, kValues);
    EXPECT_FALSE(r.ok);
    // Names the body and not the header, which is tiny.
    EXPECT_TRUE(r.error.contains(QStringLiteral("word/document.xml"))) << r.error.toStdString();
    EXPECT_TRUE(r.error.contains(QStringLiteral("32 MB"))) << r.error.toStdString();
    EXPECT_FALSE(QFile::exists(out));
}

// One template read once gives each merge its own values: a merge changes
// only its copy.
TEST(DocumentMerge, ATemplateReadOnceMergesManyDocuments)
{
    testenv::TestFolder folder;
    const QString templ = folder.file(QStringLiteral("Letter.odt"));
    ASSERT_TRUE(
        WriteOdt(templ, "<text:p>Dear <text:database-display text:column-name=\"Name\">N</text:database-display></text:p>"));
    // The template is read here once; being const, it can only be used through calls that promise
    // not to change it.
    const office::MergeTemplate t(templ);
    ASSERT_TRUE(t.ok()) << t.error().toStdString();
    for (const char* name : {"Ann Lee", "Bo Park"}) {
        QByteArray doc;
        // The key is in lower case and the template's column is Name, so letter case is ignored on
        // the side of the values too. The result goes to doc in memory, and the test writes the
        // file itself.
        const auto r = t.merge({{QStringLiteral("name"), QString::fromLatin1(name)}}, doc);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        // The second round finds its field again; had the first merge replaced it in the shared
        // template, the count would be 0.
        EXPECT_EQ(r.merged, 1);
        const QString path = folder.file(QString::fromLatin1(name) + QStringLiteral(".odt"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(doc);
        f.close();
        const QByteArray content = ReadZipPart(path, QStringLiteral("content.xml"));
        EXPECT_TRUE(content.contains(QByteArray("Dear ").append(name))) << content.constData();
        // Still one paragraph, so the second document does not carry the first one's text along.
        EXPECT_EQ(content.count("<text:p>"), 1);
    }
}

} // namespace
