// What single code tables do beyond the pattern: the completion codes list
// read again after opening, the typing of the name boxes, the notice types'
// date comparison and SQL condition, and the case document types' template
// picker.
#include "CodeTableTest.h"

#include "codetables/CodeEntryWindow.h"
#include "codetables/CodeTableLists.h"
#include "codetables/EntryRules.h"
#include "codetables/frmCaseDocumentTypeMaint.h"
#include "codetables/frmNoticeMaint.h"
#include "support/QtPrinters.h"
#include "support/ScriptedBoxes.h"

#include "platform/settings/Settings.h"
#include "platform/ui/MsgBox.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

using codetabletest::CodeTableTest;
using namespace codetables;

// The text must equal one of the five operators exactly: a blank before or after it, a reversed
// pair such as =< and an empty text all count as wrong, so nothing is trimmed or corrected first.
TEST(DateOperator, OnlyTheFiveOperatorsAloneAreAccepted)
{
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"=", true},    {"<=", true},  {">=", true},  {"<", true},   {">", true}, {" <=", false},
        {"<= ", false}, {"=<", false}, {"=>", false}, {"eq", false}, {"", false}, {"<>", false},
    };
    // A failing text is printed between quotes, so that a blank at either end of it can be seen in
    // the report.
    for (const auto& c : cases)
        EXPECT_EQ(IsDateOperator(QString::fromLatin1(c.text)), c.valid) << '"' << c.text << '"';
}

TEST(TemplateName, AFolderInTheNameIsRefused)
{
    // An empty name passes, as a document type can be saved without a template. Neither the ending
    // nor the number of dots matters to this check.
    for (const char* name : {"Letter.docx", "", "Notice of Hearing.odt", "a.b.docx"})
        EXPECT_TRUE(IsPlainFileName(QString::fromLatin1(name))) << name;
    // Slash and backslash both count as folder separators whatever the platform, so a Windows path
    // is refused on Linux too. ".." holds no separator and has to be refused in its own right.
    for (const char* name : {"../Letter.docx", "/etc/passwd", "sub/Letter.docx", "C:\\Templates\\Letter.docx", ".."})
        EXPECT_FALSE(IsPlainFileName(QString::fromLatin1(name))) << name;
}

class CodeTableWindowsTest : public CodeTableTest { };
INSTANTIATE_ENGINE_TESTS(CodeTableWindowsTest);

TEST_P(CodeTableWindowsTest, TheCompletionCodesListIsReadAgainRightAfterOpeningAnEntry)
{
    // The row count of the list's grid is the probe in this test: 0 after the first Insert,
    // although a new record is open, and 1 after the second, although that one is refused. The
    // list is thus read on each attempt to open, not on the save.
    core::TableListWindow* l = openList("frmCompletionList");
    ASSERT_NE(l, nullptr);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "There are no records for which to display detail.");
        key(l->grid(), Qt::Key_Space);
    }
    key(l->grid(), Qt::Key_Insert);
    EXPECT_EQ(l->grid()->gridModel().rowCount(), 0) << "read before the window wrote its row";
    auto* w = ui::findForm<frmCompletionMaint>();
    ASSERT_NE(w, nullptr);
    // Called directly, so the test does not depend on the window system making the window active.
    w->Form_Activate();
    type(w->Text1, QStringLiteral("failed to report"));
    EXPECT_EQ(w->Text1->text(), QStringLiteral("failed to report")) << "typed as it is";
    w->chkFailure->setChecked(true);
    // refused while the window is open, and read again all the same
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "That window is already open with another record.");
        // The window still holds the new record, so this Insert cannot open another. The read that
        // follows finds the row the first Insert led to.
        key(l->grid(), Qt::Key_Insert);
    }
    EXPECT_EQ(l->grid()->gridModel().rowCount(), 1);
    w->OkButton_Click();
    l->grid()->setRow(0);
    // The test asks for no refresh after OK. Space opens the entry and, by the same rule, has the
    // list read again, which brings the saved name and the ticked failure, shown as Yes, into row
    // 0.
    key(l->grid(), Qt::Key_Space);
    EXPECT_EQ(l->grid()->text(0, 1), QStringLiteral("failed to report"));
    EXPECT_EQ(l->grid()->text(0, 2), QStringLiteral("Yes"));
    EXPECT_EQ(l->grid()->gridModel().headerData(2, Qt::Horizontal).toString(), QStringLiteral("Failure?"));
    ui::findForm<frmCompletionMaint>()->Form_Activate();
    ui::findForm<frmCompletionMaint>()->CancelButton_Click();
}

TEST_P(CodeTableWindowsTest, NameBoxesGetCapitalsWhereTheTableSaysSo)
{
    // The same lower-case words go into five name boxes. Three tables capitalise each word, giving
    // "Community Service", and notice types and completion codes leave the text alone.
    const struct {
        const char* list;
        const char* detail;
        const char* column;
        const char* shown;
    } cases[] = {
        {"frmSentencingTypesList", "frmSentencingTypeMaint", "Description", "Community Service"},
        {"frmPurposesList", "frmPurposeMaint", "Purpose", "Community Service"},
        {"frmCaseDocumentTypesList", "frmCaseDocumentTypeMaint", "Description", "Community Service"},
        {"frmNoticeList", "frmNoticeMaint", "Name", "community service"},
        {"frmCompletionList", "frmCompletionMaint", "Description", "community service"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        core::TableListWindow* l = openList(c.list);
        ASSERT_NE(l, nullptr);
        key(l->grid(), Qt::Key_Insert);
        core::TableDetailWindow* w = detail(c.detail);
        ASSERT_NE(w, nullptr);
        // The box is looked up by its column's name, so one loop can serve windows of different
        // classes. The cast gives null if the control is not a line edit, hence the check before
        // typing.
        auto* box = qobject_cast<QLineEdit*>(w->control(QString::fromLatin1(c.column)));
        ASSERT_NE(box, nullptr);
        type(box, QStringLiteral("community service"));
        EXPECT_EQ(box->text(), QString::fromLatin1(c.shown));
        w->CancelButton_Click();
        // Closes the list as well, so that the next case starts with no form loaded.
        ui::unloadAllForms();
    }
}

TEST_P(CodeTableWindowsTest, TheDateComparisonIsCheckedOnLeavingAndAtOkAndTheConditionStoredAsTyped)
{
    core::TableListWindow* l = openList("frmNoticeList");
    ASSERT_NE(l, nullptr);
    key(l->grid(), Qt::Key_Insert);
    auto* w = ui::findForm<frmNoticeMaint>();
    ASSERT_NE(w, nullptr);
    w->Form_Activate();
    // A new notice type starts with this operator. It is also what the row must still hold after
    // the refused OK below.
    EXPECT_EQ(w->Text6->text(), QStringLiteral("<="));
    // Setting the text does not leave the box, so the wrong operator sits there unchecked until
    // the next step.
    w->Text6->setText(QStringLiteral("=<"));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Invalid operator. Try =, <=, >=, <, or >");
        leave(w->Text6);
        // Leaving the box and pressing OK each make the check, so each needs its own answer. The
        // second box shows that OK does not rely on the check made on leaving.
        boxes.answer(ui::vbOK, "Invalid operator. Try =, <=, >=, <, or >");
        w->OkButton_Click();
    }
    ASSERT_EQ(ui::findForm<frmNoticeMaint>(), w) << "OK refused it too";
    const int id = w->DataID();
    // The refused OK wrote nothing: the row has its starting operator and not "=<".
    EXPECT_EQ(cell(QStringLiteral("Notice Types"), QStringLiteral("Date Operator"), id).toString(), QStringLiteral("<="));

    w->Text6->setText(QStringLiteral(">="));
    type(w->Text1, QStringLiteral("hearing reminder"));
    // Quotes, brackets and a comparison inside the condition must come back from the database
    // character for character.
    const QString condition = QStringLiteral("[Case Type] = 'A' AND [Hours Assigned] > 10");
    w->Text4->setPlainText(condition);
    w->Check1->setChecked(true);
    w->OkButton_Click();
    EXPECT_EQ(ui::findForm<frmNoticeMaint>(), nullptr);
    EXPECT_EQ(cell(QStringLiteral("Notice Types"), QStringLiteral("Name"), id).toString(), QStringLiteral("hearing reminder"));
    EXPECT_EQ(cell(QStringLiteral("Notice Types"), QStringLiteral("Date Operator"), id).toString(), QStringLiteral(">="));
    EXPECT_EQ(cell(QStringLiteral("Notice Types"), QStringLiteral("SQL Query"), id).toString(), condition);

    l->RefreshList();
    EXPECT_EQ(l->grid()->text(0, 1), QStringLiteral("hearing reminder"));
}

// A selection rule that calls what a rule may not (a server's file reads and
// session ends; a SQLite extension) or reads beyond the database's tables is
// refused at OK with the reason, and never stored; an ordinary rule is.
TEST_P(CodeTableWindowsTest, ASelectionRuleBeyondTheDatabasesTablesIsRefusedAtOk)
{
    // Tables are made before the window is opened, so they are there by the time a rule is checked
    // at OK.
    makeTables(schema::Database::Main, connectionString(), {"Case Notice Dates"});
    core::TableListWindow* l = openList("frmNoticeList");
    ASSERT_NE(l, nullptr);
    key(l->grid(), Qt::Key_Insert);
    auto* w = ui::findForm<frmNoticeMaint>();
    ASSERT_NE(w, nullptr);
    // The window is shown because the rules are entered and OK is pressed through QTest's key and
    // mouse events, not by calling the handlers.
    w->show();
    w->Form_Activate();
    const int id = w->DataID();
    type(w->Text1, QStringLiteral("hearing reminder"));
    // what each engine's bound refuses, and why
    const std::vector<std::pair<const char*, const char*>> refused =
        isSqlite()
            ? std::vector<std::pair<const char*, const char*>>{{"load_extension('x') IS NULL",
                                                                "the function load_extension is not allowed."},
                                                               {"Cases.ID IN (SELECT rowid FROM sqlite_master)",
                                                                "it reads sqlite_"}}
            : std::vector<std::pair<const char*, const char*>>{
                {"pg_read_file('/etc/hostname') <> ''", "the function pg_read_file is not allowed."},
                {"(SELECT COUNT(pg_terminate_backend(pid)) FROM pg_stat_activity) >= 0",
                 "the function pg_terminate_backend is not allowed."},
                {"EXISTS (SELECT 1 FROM pg_catalog.pg_authid)", "it reads pg_authid, which is not a table of the database."}};
    // The rules are tried one after another in the same window, each from a cleared box, so the
    // loop also shows that a refusal leaves the window usable.
    for (const auto& [rule, reason] : refused) {
        SCOPED_TRACE(rule);
        w->Text4->clear();
        QTest::keyClicks(w->Text4, QString::fromLatin1(rule));
        {
            ScriptedBoxes boxes;
            // Only the opening shared by the refusals is scripted. The reason, which differs from
            // rule to rule, is looked for in the recorded text.
            boxes.answer(ui::vbOK, "The selection rule cannot be used: ");
            QTest::mouseClick(w->OkButton, Qt::LeftButton);
            // Must stop the test on failure, since the next line indexes the first text.
            ASSERT_EQ(boxes.texts().size(), 1u);
            EXPECT_TRUE(QString::fromStdString(boxes.texts()[0]).contains(QString::fromLatin1(reason))) << boxes.texts()[0];
        }
        ASSERT_EQ(ui::findForm<frmNoticeMaint>(), w) << "OK refused it";
        // A row without a rule may hold null or an empty text; either shows that the refused rule
        // was not written.
        EXPECT_TRUE(cell(QStringLiteral("Notice Types"), QStringLiteral("SQL Query"), id).isNullOrEmpty());
    }
    w->Text4->clear();
    // An ordinary rule may use bracketed column names and a function such as UCASE. It is stored
    // as typed, not in a form translated for the engine.
    QTest::keyClicks(w->Text4, QStringLiteral("[Hours Assigned] > 10 AND UCASE([Docket Number]) LIKE 'CR%'"));
    QTest::mouseClick(w->OkButton, Qt::LeftButton);
    EXPECT_EQ(ui::findForm<frmNoticeMaint>(), nullptr);
    EXPECT_EQ(cell(QStringLiteral("Notice Types"), QStringLiteral("SQL Query"), id).toString(),
              QStringLiteral("[Hours Assigned] > 10 AND UCASE([Docket Number]) LIKE 'CR%'"));
}

TEST_P(CodeTableWindowsTest, APickedTemplateStoresOnlyItsFileName)
{
    const QString common = folder().file(QStringLiteral("Common"));
    QDir().mkpath(common);
    // The files stay empty, as only their names matter. Three should be offered and two, the .doc
    // and the .txt, left out. The longest name has 47 characters, to show that a long name is
    // neither skipped nor cut.
    for (const char* file : {"Hearing Notice.docx", "Completion Letter.odt", "Old Letter.doc", "notes.txt",
                             "A Template Name Longer Than Thirty Letters.docx"}) {
        QFile f(common + u'/' + QString::fromLatin1(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    core::TableListWindow* l = openList("frmCaseDocumentTypesList");
    ASSERT_NE(l, nullptr);

    // no common folder: a line says so, and a name can still be typed
    key(l->grid(), Qt::Key_Insert);
    auto* w = ui::findForm<frmCaseDocumentTypeMaint>();
    ASSERT_NE(w, nullptr);
    w->Form_Activate();
    // The list of files is hidden until Browse is pressed.
    EXPECT_FALSE(w->fileBrowse->isVisible());
    w->cmdBrowse_Click();
    EXPECT_TRUE(w->fileBrowse->isVisible());
    ASSERT_EQ(w->fileBrowse->count(), 1);
    EXPECT_EQ(w->fileBrowse->item(0)->text(), QStringLiteral("(No common folder is set up for templates.)"));
    // The line that explains the missing folder is an item like any other, so a double click on it
    // must not put its text into the template box.
    w->fileBrowse_DblClick(w->fileBrowse->item(0));
    EXPECT_EQ(w->Text4->text(), QString());
    // Typing goes past the picker, so the folder has to be caught by the check at OK.
    w->Text4->setText(QStringLiteral("../../etc/passwd"));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "without a folder");
        w->OkButton_Click();
    }
    ASSERT_EQ(ui::findForm<frmCaseDocumentTypeMaint>(), w);
    // The window has to close before the folder is set up, so that the next Insert opens it afresh
    // with the new setting.
    w->CancelButton_Click();

    settings::SaveSetting(QStringLiteral("CV"), QStringLiteral("Data"), QStringLiteral("CV Common Path"), common);
    key(l->grid(), Qt::Key_Insert);
    w = ui::findForm<frmCaseDocumentTypeMaint>();
    ASSERT_NE(w, nullptr);
    w->Form_Activate();
    // Browse is not pressed this time: with a common folder set, the names are already loaded once
    // the window is active.
    QStringList shown;
    for (int i = 0; i < w->fileBrowse->count(); ++i)
        shown << w->fileBrowse->item(i)->text();
    // The names come in alphabetical order, not in the order the files were created, and the picks
    // below rely on these positions.
    EXPECT_EQ(shown,
              (QStringList{"A Template Name Longer Than Thirty Letters.docx", "Completion Letter.odt", "Hearing Notice.docx"}));
    w->fileBrowse_DblClick(w->fileBrowse->item(2));
    EXPECT_EQ(w->Text4->text(), QStringLiteral("Hearing Notice.docx"));
    // A second pick replaces the first, so this long name is the one OK has to store.
    w->fileBrowse_DblClick(w->fileBrowse->item(0));
    // The ID is taken before OK, which closes the window on success.
    const int id = w->DataID();
    w->OkButton_Click();
    EXPECT_EQ(cell(QStringLiteral("Case_Document_Types"), QStringLiteral("Document_Template"), id).toString(),
              QStringLiteral("A Template Name Longer Than Thirty Letters.docx"));
}

} // namespace
