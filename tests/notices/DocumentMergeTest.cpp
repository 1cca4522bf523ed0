// The merge of a record into .docx and .odt templates: simple and split
// fields in the body, a table and a header, escaping, unknown fields kept,
// the template unchanged, and the result read back by LibreOffice.
#include "WriterReadBack.h"

#include "platform/office/DocumentMerge.h"
#include "support/TestEnv.h"

#include <QCryptographicHash>
#include <QFile>

#include <gtest/gtest.h>

using namespace noticetest;

namespace {

QByteArray hashOf(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

QByteArray run(const char* text)
{
    return QByteArray("<w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">") + text + "</w:t></w:r>";
}

const QHash<QString, QString> kValues{{QStringLiteral("Name"), QStringLiteral("Sean O'Brien <&>")},
                                      {QStringLiteral("Docket_Number"), QStringLiteral("D-1234")},
                                      {QStringLiteral("Office_Name"), QStringLiteral("O'Neil Office")},
                                      {QStringLiteral("Address_Line_1"), QStringLiteral("12 Oak St")}};

TEST(DocumentMerge, DocxFieldsSimpleSplitTableAndHeader)
{
    testenv::TestFolder folder;
    const QString templ = folder.path() + QStringLiteral("/Warning.docx");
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
    const QByteArray header =
        "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> MERGEFIELD address_line_1 </w:instrText></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>"
        + run("old") + "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>";
    ASSERT_TRUE(WriteDocx(templ, body, header));
    const QByteArray before = hashOf(templ);
    const QString out = folder.path() + QStringLiteral("/merged.docx");
    const auto r = office::MergeDocument(templ, out, kValues);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.merged, 4);
    EXPECT_EQ(hashOf(templ), before);

    const QByteArray doc = ReadZipPart(out, QStringLiteral("word/document.xml"));
    EXPECT_TRUE(doc.contains("Sean O'Brien &lt;&amp;&gt;")) << doc.constData();
    EXPECT_FALSE(doc.contains("MERGEFIELD NAME"));
    EXPECT_FALSE(doc.contains("instrText"));
    EXPECT_TRUE(doc.contains("D-1234"));
    EXPECT_TRUE(doc.contains("O'Neil Office"));
    EXPECT_TRUE(doc.contains("MERGEFIELD Shoe_Size"));
    EXPECT_TRUE(doc.contains("<w:b />") || doc.contains("<w:b/>")); // the run keeps its format
    const QByteArray hdr = ReadZipPart(out, QStringLiteral("word/header1.xml"));
    EXPECT_TRUE(hdr.contains("12 Oak St"));
    EXPECT_FALSE(hdr.contains("old"));

    QString error;
    const QString text = PdfTextOf(out, folder.path(), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Dear Sean O'Brien <&>,"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Docket D-1234 ends.")));
    EXPECT_TRUE(text.contains(QStringLiteral("O'Neil Office")));
    EXPECT_TRUE(text.contains(QStringLiteral("12 Oak St")));
}

TEST(DocumentMerge, OdtDatabaseFields)
{
    testenv::TestFolder folder;
    const QString templ = folder.path() + QStringLiteral("/Letter.odt");
    ASSERT_TRUE(WriteOdt(templ,
                         "<text:p>Dear <text:database-display text:table-name=\"CaseData\" text:table-type=\"table\" "
                         "text:column-name=\"Name\" text:database-name=\"Data\">&lt;Name&gt;</text:database-display>, "
                         "<text:database-display text:table-name=\"CaseData\" text:table-type=\"table\" "
                         "text:column-name=\"Shoe_Size\" text:database-name=\"Data\">KEPT</text:database-display></text:p>"));
    const QByteArray before = hashOf(templ);
    const QString out = folder.path() + QStringLiteral("/merged.odt");
    const auto r = office::MergeDocument(templ, out, kValues);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.merged, 1);
    EXPECT_EQ(hashOf(templ), before);
    const QByteArray content = ReadZipPart(out, QStringLiteral("content.xml"));
    EXPECT_TRUE(content.contains("Dear Sean O'Brien &lt;&amp;&gt;, "));
    EXPECT_EQ(ReadZipPart(out, QStringLiteral("mimetype")), QByteArray("application/vnd.oasis.opendocument.text"));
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
    f.close();
    const QString out = folder.path() + QStringLiteral("/out.docx");
    auto r = office::MergeDocument(notZip, out, kValues);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(QFile::exists(out));
    r = office::MergeDocument(folder.path() + QStringLiteral("/x.doc"), out, kValues);
    EXPECT_FALSE(r.ok);
}

} // namespace
