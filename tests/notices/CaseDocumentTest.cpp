// Case documents: the 28 values of a case, the template rule, the merge data
// file (only when asked, private), the question and the Document History row.
#include "NoticeFixture.h"
#include "WriterReadBack.h"

#include "notices/CaseDocument.h"
#include "platform/base/AppContext.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/MsgBox.h"
#include "support/StandInProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QUrl>

#include <sys/stat.h>

using namespace noticetest;

namespace {

// Generates documents for one seeded case and checks what comes out: the merged file, its
// permissions, the optional data file, the message boxes and the log rows. The fixture writes a
// small template and replaces the desktop opener with one that records each path, so a test can
// read the document that would have been shown. Message boxes are answered in advance through
// ScriptedBoxes, which must exist before the generation starts. The permission bits read here come
// back as 0 when the file cannot be examined, which matches neither expected mode.
unsigned modeOf(const QString& path)
{
    struct stat st { };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    // Drops the file type bits: a regular file of mode 0100600 gives 0600.
    return st.st_mode & 0777;
}

// Each test gets a new instance, so opened_ starts empty and its first entry is the first document
// of that test.
class CaseDocumentTest : public NoticeFixture {
protected:
    void SetUp() override
    {
        // The base goes first, since the steps below use its folder and its database helpers.
        NoticeFixture::SetUp();
        // Kept documents then land under the test folder's data directory instead of the user's
        // own.
        qputenv("XDG_DATA_HOME", folder().path().toUtf8() + "/data");
        // Reports success without starting a program. It holds this, so it must be removed before
        // the fixture is destroyed.
        ui::setDesktopOpener([this](const QUrl& u) {
            opened_ << u.toLocalFile();
            return true;
        });
        addClient(1, "Sean", nullptr, "O'Brien");
        exec(QStringLiteral("UPDATE Clients SET [Social Security Number] = '123456789', Birthdate = ? WHERE ID = 1"),
             {db::Value(QDate(1990, 5, 1))});
        addCase(40, 1, QStringLiteral("D-40"), kDay, 40);
        // Two completed entries of 1 hour 40 minutes make 3 hours 20, merged as 3.33; of the
        // case's 40 hours 36.67 remain. The 9 hours below must not count.
        addSchedule(40, 0, 1, 40);
        addSchedule(40, 0, 1, 40);
        addSchedule(40, 0, 9, 0, false); // not completed
        templates_ = folder().path() + QStringLiteral("/templates");
        QDir().mkpath(templates_);
        // Two fields in the body and one in the header, so that a merge which skips the header
        // part is noticed.
        ASSERT_TRUE(
            WriteDocx(templates_ + QStringLiteral("/Warning.docx"),
                      "<w:p><w:fldSimple w:instr=\" MERGEFIELD Name \"><w:r><w:t>x</w:t></w:r></w:fldSimple> owes "
                      "<w:fldSimple w:instr=\" MERGEFIELD Hours_Remaining \"><w:r><w:t>x</w:t></w:r></w:fldSimple></w:p>",
                      "<w:p><w:fldSimple w:instr=\" MERGEFIELD Office_Name \"><w:r><w:t>x</w:t></w:r></w:fldSimple></w:p>"));
    }
    void TearDown() override
    {
        // The environment belongs to the whole process and would otherwise carry over into later
        // tests.
        qunsetenv("XDG_DATA_HOME");
        ui::setDesktopOpener({});
        NoticeFixture::TearDown();
    }

    // The same case, type and date for each test; only the wish for a merge data file varies.
    notices::GenerationRequest request(bool saveData)
    {
        notices::GenerationRequest r;
        r.templatePath = templates_ + QStringLiteral("/Warning.docx");
        r.caseId = 40;
        r.documentTypeId = 3;
        r.documentDate = kDay;
        r.saveMergeData = saveData;
        return r;
    }

    QString templates_;
    QStringList opened_;
};

TEST_P(CaseDocumentTest, MergeValuesOfACase)
{
    const auto data = notices::ReadCaseMergeRecord(40, kDay);
    // Asserted, not just expected, because the lines below dereference the values.
    ASSERT_TRUE(data.complete());
    const auto& r = data.record;
    using F = notices::MergeField;
    EXPECT_EQ(*r[F::Name], QStringLiteral("Sean O'Brien")); // written as stored
    EXPECT_EQ(*r[F::AddressLine1], QStringLiteral("12 Oak St"));
    EXPECT_EQ(*r[F::AddressLine2], QStringLiteral("Lakeview NE 68501-1234"));
    // An unused address line is present and empty, not missing.
    EXPECT_EQ(*r[F::AddressLine3], QString());
    EXPECT_EQ(*r[F::ReferredBy], QStringLiteral("North Court"));
    EXPECT_EQ(*r[F::HoursCompleted], QStringLiteral("3.33"));
    EXPECT_EQ(*r[F::HoursRemaining], QStringLiteral("36.67"));
    EXPECT_EQ(*r[F::CourtOfficer], QStringLiteral("Pat Kim"));
    EXPECT_EQ(*r[F::Offense], QStringLiteral("Theft"));
    // Stored as nine bare digits; the dashes are added on reading.
    EXPECT_EQ(*r[F::SocialSecurity], QStringLiteral("123-45-6789"));
    EXPECT_EQ(*r[F::JurisdictionAddress1], QStringLiteral("1 Court Sq"));
    EXPECT_EQ(*r[F::JurisdictionAddress2], QStringLiteral("Lakeview NE 68501-1234"));
    EXPECT_EQ(*r[F::ProbationOfficer], QStringLiteral("Ms. Jo Park PO"));
    EXPECT_EQ(*r[F::OfficeName], QStringLiteral("O'Neil Office"));
    // Compared through the formatter itself, so this checks which date is merged and not how a
    // long date is spelled.
    EXPECT_EQ(*r[F::NoticeDate], notices::LongDateText(kDay));
    EXPECT_EQ(*r[F::Birthdate], notices::LongDateText(QDate(1990, 5, 1)));
}

TEST_P(CaseDocumentTest, MissingOfficeLocationShowsItsMessageAndMergesEmpty)
{
    // Points the case at an office that the message below reports as not found.
    exec(QStringLiteral("UPDATE Cases SET Office_Location_ID = 77 WHERE ID = 40"));
    ScriptedBoxes boxes;
    // The answers are listed in the order the boxes appear: the warning first, then the question
    // that follows a shown document.
    boxes.answer(ui::vbOK, "Unable to retrieve Office Location ID 77").answer(ui::vbNo, "Will you use the resulting document?");
    const auto result = notices::GenerateCaseDocument(request(false));
    EXPECT_TRUE(result.shown);
    EXPECT_FALSE(result.logged);
    ASSERT_EQ(opened_.size(), 1);
    const QByteArray doc = ReadZipPart(opened_[0], QStringLiteral("word/document.xml"));
    // The fields are replaced even though there is nothing to put in them.
    EXPECT_FALSE(doc.contains("MERGEFIELD"));
    // The missing office empties the client's name too, though that does not come from the office.
    EXPECT_FALSE(doc.contains("O'Brien"));
    EXPECT_EQ(count(QStringLiteral("Case_Document_Log")), 0);
}

TEST_P(CaseDocumentTest, YesLogsAndMergeDataOnlyWhenAskedAndPrivate)
{
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Will you use the resulting document?");
        const auto result = notices::GenerateCaseDocument(request(false));
        EXPECT_TRUE(result.logged);
        EXPECT_TRUE(result.mergeData.isEmpty());
    }
    // The row has to carry the case, the document type and the user together, so a row with one of
    // them wrong is not counted.
    EXPECT_EQ(count(QStringLiteral("Case_Document_Log"), QStringLiteral("WHERE Case_ID = 40 AND Case_Document_Type_ID = 3 "
                                                                        "AND Generated_By = 'ANN'")),
              1);
    ASSERT_EQ(opened_.size(), 1);
    // kept where it outlives the session, the owner's only
    const QString documents = folder().path() + QStringLiteral("/data/Corvane/Documents");
    EXPECT_EQ(QFileInfo(opened_[0]).absolutePath(), documents);
    EXPECT_EQ(modeOf(opened_[0]), 0600u);
    // The folder needs the execute bit for its owner to enter it, hence 0700 where the files have
    // 0600.
    EXPECT_EQ(modeOf(documents), 0700u);
    const QByteArray doc = ReadZipPart(opened_[0], QStringLiteral("word/document.xml"));
    EXPECT_TRUE(doc.contains("Sean O'Brien"));
    EXPECT_TRUE(doc.contains("36.67"));
    EXPECT_TRUE(ReadZipPart(opened_[0], QStringLiteral("word/header1.xml")).contains("O'Neil Office"));
    {
        ScriptedBoxes boxes;
        // Answering No here is what keeps the log at one row in the count further down, though a
        // second document is made.
        boxes.answer(ui::vbNo, "Will you use the resulting document?");
        const auto result = notices::GenerateCaseDocument(request(true));
        ASSERT_FALSE(result.mergeData.isEmpty());
        EXPECT_TRUE(result.mergeData.endsWith(QStringLiteral("/CaseData40.csv")));
        EXPECT_EQ(QFileInfo(result.mergeData).absolutePath(), documents);
        EXPECT_EQ(modeOf(result.mergeData), 0600u);
        QFile f(result.mergeData);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = f.readAll().split('\n');
        // Splitting gives one piece more than there are line feeds: 3 pieces mean two line feeds,
        // with the case's values between them.
        ASSERT_EQ(lines.size(), 3);
        // The columns are separated by tabs despite the .csv name, and the client's name is the
        // third. value(2) gives an empty array on a short line, so the check fails instead of
        // reading past the end.
        EXPECT_EQ(lines[1].split('\t').value(2), QByteArray("Sean O'Brien"));
    }
    EXPECT_EQ(count(QStringLiteral("Case_Document_Log")), 1);
    // nothing is ever written into the template folder
    EXPECT_EQ(QDir(templates_).entryList(QDir::Files), QStringList{QStringLiteral("Warning.docx")});
}

// Nothing can open the merged document: the person is told which file and
// where it is, and is not asked about a document nobody saw; it is kept.
// Then the desktop's own opener, which starts and gives up afterwards, and
// which hands the file over.
TEST_P(CaseDocumentTest, ADocumentNothingCanOpenIsNamedAndNotAskedAbout)
{
    // Takes the place of the recording opener, so opened_ stays empty in this test and the path is
    // taken from the result.
    ui::setDesktopOpener([](const QUrl&) { return false; });
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "could not be opened: no word processor could be started to show it. It is in the folder ");
        const auto result = notices::GenerateCaseDocument(request(false));
        EXPECT_FALSE(result.shown);
        EXPECT_FALSE(result.logged);
        ASSERT_TRUE(QFileInfo::exists(result.document));
        const std::string text = boxes.texts().at(0);
        EXPECT_NE(text.find(QFileInfo(result.document).fileName().toStdString()), std::string::npos) << text;
        EXPECT_NE(text.find(QFileInfo(result.document).absolutePath().toStdString()), std::string::npos) << text;
    }

    ui::setDesktopOpener({}); // the desktop's own opener
    {
        // Stands in for xdg-open. It starts normally and fails only after 0.3 seconds with exit
        // code 3, so a successful start alone must not count as shown.
        testenv::StandInProgram opener(
            QStringLiteral("xdg-open"),
            "#!/bin/sh\nsleep 0.3\necho 'xdg-open: no method available for opening' \"$1\" >&2\nexit 3\n");
        {
            ScriptedBoxes boxes;
            boxes.answer(ui::vbOK, "could not be opened: no word processor could be started to show it.");
            const auto result = notices::GenerateCaseDocument(request(false));
            EXPECT_FALSE(result.shown);
        }
        // an opener that hands the file over: the question follows
        opener.play("#!/bin/sh\nexit 0\n");
        // The earlier boxes went out of scope with their block, so this script begins afresh.
        ScriptedBoxes boxes;
        boxes.answer(ui::vbNo, "Will you use the resulting document?");
        EXPECT_TRUE(notices::GenerateCaseDocument(request(false)).shown);
    }
    // Two documents were never shown and the third was answered No, so none is logged.
    EXPECT_EQ(count(QStringLiteral("Case_Document_Log")), 0);
}

TEST_P(CaseDocumentTest, TemplateRule)
{
    const QString t = templates_;
    EXPECT_EQ(notices::FindCaseTemplate(t, QStringLiteral("Warning.docx")), t + QStringLiteral("/Warning.docx"));
    // A closing slash on the folder is not doubled, and letter case is ignored: the result carries
    // the name as it is on disk, not as it was asked for.
    EXPECT_EQ(notices::FindCaseTemplate(t + u'/', QStringLiteral("warning.DOCX")), t + QStringLiteral("/Warning.docx"));
    // a stored .doc name is looked for as .docx, then .odt
    EXPECT_EQ(notices::FindCaseTemplate(t, QStringLiteral("Warning.doc")), t + QStringLiteral("/Warning.docx"));
    ASSERT_TRUE(WriteOdt(t + QStringLiteral("/Letter.odt"), "<text:p>x</text:p>"));
    // Only Letter.odt exists, so the search passes .docx without a match and goes on to .odt. A
    // .dot name follows the same rule as .doc.
    EXPECT_EQ(notices::FindCaseTemplate(t, QStringLiteral("Letter.dot")), t + QStringLiteral("/Letter.odt"));
    // "\" reads as "/"
    QDir().mkpath(t + QStringLiteral("/sub"));
    QFile::copy(t + QStringLiteral("/Warning.docx"), t + QStringLiteral("/sub/W.docx"));
    EXPECT_EQ(notices::FindCaseTemplate(t, QStringLiteral("sub\\W.docx")), t + QStringLiteral("/sub/W.docx"));
    // out of the folder: not found, even when the file exists
    QFile::copy(t + QStringLiteral("/Warning.docx"), folder().path() + QStringLiteral("/Outside.docx"));
    // The file was copied there just above, so the empty result comes from the folder rule and not
    // from a missing file. The backslash form and the absolute path are held to the same rule.
    EXPECT_EQ(notices::FindCaseTemplate(t, QStringLiteral("../Outside.docx")), QString());
    EXPECT_EQ(notices::FindCaseTemplate(t, QStringLiteral("..\\Outside.docx")), QString());
    EXPECT_EQ(notices::FindCaseTemplate(t, folder().path() + QStringLiteral("/Outside.docx")), QString());
    EXPECT_EQ(notices::FindCaseTemplate(t, QStringLiteral("Missing.docx")), QString());
    // An empty name gives an empty result, not the folder itself.
    EXPECT_EQ(notices::FindCaseTemplate(t, QString()), QString());
}

// Parameterised tests run only once they are instantiated, so the tests above depend on this line.
INSTANTIATE_ENGINE_TESTS(CaseDocumentTest);

} // namespace
