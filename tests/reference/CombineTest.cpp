// Combining jurisdictions and probation officers: the frames' lines, the
// refusals before anything changes, the combine in one transaction, a case
// or record held elsewhere, and the windows' keys.
#include "ReferenceTest.h"

#include "core/GeneralDate.h"
#include "core/MenuTargets.h"
#include "reference/CombineRecords.h"
#include "reference/CombineWindow.h"
#include "reference/ReferenceWindows.h"
#include "support/QtPrinters.h"
#include "support/ScriptedBoxes.h"

#include "platform/db/Error.h"
#include "platform/ui/MsgBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using reference::CombineKind;
using reference::CombineOutcome;
using referencetest::ReferenceProbe;
using referencetest::ReferenceTest;

// Fixture for the combine tests. Its helpers create offices and cases, then read back the three
// things a combine changes: which office the cases name, whether the source row still exists, and
// the destination's notes. Calls of cell without a table name read the Jurisdictions table.
class CombineTest : public ReferenceTest {
protected:
    CombineTest() { alsoMakeMainTables({"Probation_Officers"}); }
    // Without notes the column is stored as Null, not as an empty text; a later test checks that a
    // refused combine leaves it Null.
    int addOffice(const char* name, const char* notes = nullptr)
    {
        return insert(QStringLiteral("Jurisdictions"),
                      {{"Office Name", db::Value(name)}, {"Notes", notes ? db::Value(notes) : db::Value()}});
    }
    int caseOf(int jurisdiction) { return insert(QStringLiteral("Cases"), {{"Referred By", db::Value(jurisdiction)}}); }
    qint64 casesOf(int jurisdiction)
    {
        return count(QStringLiteral("Cases"), QStringLiteral("WHERE [Referred By] = ?"), {jurisdiction});
    }
    QString notesOf(int id) { return cell("Notes", id).toString(); }
    // Builds the line a combine adds to the destination's notes. The IDs come in as text because
    // the note repeats the source as it was typed, leading zero included. The date is that of the
    // fixed test time, so the result doesn't depend on the day of the run.
    QString transfer(const char* from, const char* to)
    {
        return QStringLiteral("Transferred %1 to %2 on %3 by ANN")
            .arg(QString::fromLatin1(from), QString::fromLatin1(to), core::ShortDateText(referencetest::kNow.date()));
    }
};
INSTANTIATE_ENGINE_TESTS(CombineTest);

TEST_P(CombineTest, TheFramesShowTheNameAndTheAddressLinesThatAreNotEmpty)
{
    // Without a first address line the second moves up directly under the name, and empty lines
    // fill the list at its end.
    const int a = insert(QStringLiteral("Jurisdictions"), {{"Office Name", db::Value("Xenia Court")},
                                                           {"Address Line 2", db::Value("Suite 4")},
                                                           {"City", db::Value("Xenia")},
                                                           {"State", db::Value("OH")},
                                                           {"Postal Code", db::Value("45385")}});
    // Here the city is missing. For a jurisdiction the whole city line then falls away, although
    // state and postal code are filled.
    const int b = insert(QStringLiteral("Jurisdictions"), {{"Office Name", db::Value("Dayton Court")},
                                                           {"Address Line 1", db::Value("1 Main St")},
                                                           {"State", db::Value("OH")},
                                                           {"Postal Code", db::Value("45402")}});
    // An officer without a name still gets a first line, the single blank that joins first and
    // last name. The city line keeps its joining blanks as well, so Xenia alone reads "Xenia" and
    // two spaces.
    const int o = insert(QStringLiteral("Probation_Officers"),
                         {{"Organization", db::Value("County Probation")}, {"City", db::Value("Xenia")}});
    const int p =
        insert(QStringLiteral("Probation_Officers"),
               {{"First_Name", db::Value("Ann")}, {"Last_Name", db::Value("Smith")}, {"Address_Line_1", db::Value("2 Elm")}});
    struct Case {
        CombineKind kind;
        // The ID is passed as text, the way the window's box holds it. A leading zero finds the
        // same record, while an unknown number and letters both give "ID not on File". A
        // jurisdiction has six lines, an officer seven.
        QString id;
        QStringList lines;
    } cases[] = {
        {CombineKind::Jurisdictions, QString::number(a), {"Xenia Court", "Suite 4", "Xenia OH 45385", "", "", ""}},
        {CombineKind::Jurisdictions, QString::number(b), {"Dayton Court", "1 Main St", "", "", "", ""}},
        {CombineKind::Jurisdictions,
         QStringLiteral("0") + QString::number(a),
         {"Xenia Court", "Suite 4", "Xenia OH 45385", "", "", ""}},
        {CombineKind::Jurisdictions, QStringLiteral("99"), {"ID not on File", "", "", "", "", ""}},
        {CombineKind::Jurisdictions, QStringLiteral("abc"), {"ID not on File", "", "", "", "", ""}},
        {CombineKind::ProbationOfficers, QString::number(o), {" ", "County Probation", "Xenia  ", "", "", "", ""}},
        {CombineKind::ProbationOfficers, QString::number(p), {"Ann Smith", "2 Elm", "", "", "", "", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reference::RecordDisplayLines(c.kind, c.id), c.lines) << c.id.toStdString();
}

TEST_P(CombineTest, CombiningMovesTheCasesDeletesTheSourceAndNotesTheTransfer)
{
    const int kept = addOffice("Greene County Court", "abc");
    const int moved = addOffice("Greene Cty Court");
    const int other = addOffice("Clark County Court");
    caseOf(moved);
    caseOf(moved);
    caseOf(other);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Combine complete.");
        // The source is given with a leading zero, so the combine has to find the record by the
        // number's value.
        EXPECT_EQ(reference::CombineRecords(CombineKind::Jurisdictions, QStringLiteral("0") + QString::number(moved),
                                            QString::number(kept)),
                  CombineOutcome::Complete);
    }
    EXPECT_EQ(casesOf(kept), 2);
    // The case of the third office must stay where it is; only cases that name the source are
    // moved.
    EXPECT_EQ(casesOf(other), 1);
    EXPECT_TRUE(cell("ID", moved).isNull());
    const QString fromText = QStringLiteral("0") + QString::number(moved);
    // Existing notes come first, then a carriage return and two line feeds, then the new line.
    // With source 2 and destination 1 it starts "Transferred 02 to 1".
    EXPECT_EQ(notesOf(kept), QStringLiteral("abc\r\n\n")
                                 + transfer(fromText.toLatin1().constData(), QString::number(kept).toLatin1().constData()));
    EXPECT_EQ(locks(), 0);

    // empty notes hold the line alone; a source without cases is still deleted
    const int plain = addOffice("Fairborn Court");
    const int empty = addOffice("Fairborn Ct");
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Combine complete.");
        reference::CombineRecords(CombineKind::Jurisdictions, QString::number(empty), QString::number(plain));
    }
    // With no notes before, no separator is written, so the line is the whole text.
    EXPECT_EQ(notesOf(plain),
              transfer(QString::number(empty).toLatin1().constData(), QString::number(plain).toLatin1().constData()));
    EXPECT_TRUE(cell("ID", empty).isNull());
}

TEST_P(CombineTest, ManyCasesAreCombinedWithoutAClaimPerCase)
{
    // a jurisdiction named by many cases: the combine looks at the cases held
    // elsewhere in one statement and claims none of them one by one
    constexpr int kCases = 3000;
    const int kept = addOffice("Greene County Court");
    const int moved = addOffice("Greene Cty Court");
    db::Connection c;
    c.Open(connectionString());
    c.SetBatchMode(true); // this fixture's command time-out is short
    // One statement is run with 3000 equal parameter sets, which gives 3000 cases naming the
    // source.
    c.ExecuteBatch(QStringLiteral("INSERT INTO Cases ([Referred By]) VALUES (?)"),
                   std::vector<db::Params>(kCases, db::Params{db::Value(moved)}));
    std::vector<qint64> ids;
    for (const auto& row : c.Query(QStringLiteral("SELECT ID FROM Cases WHERE [Referred By] = ?"), {db::Value(moved)}).rows)
        ids.push_back(row[0].toLong());
    // Starts at the full number of cases, so the 0 expected below can only come from the callback
    // having run at the step "cases". Had it never been called, the check would fail.
    std::size_t claimedWhileMoving = ids.size();
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "Combine complete.");
    EXPECT_EQ(reference::CombineRecords(CombineKind::Jurisdictions, QString::number(moved), QString::number(kept),
                                        [&](const char* step) {
                                            if (QByteArray(step) == "cases")
                                                claimedWhileMoving = c.ClaimedElsewhere(QStringLiteral("Cases"), ids).size();
                                        }),
              CombineOutcome::Complete);
    EXPECT_EQ(claimedWhileMoving, 0u);
    EXPECT_EQ(casesOf(kept), kCases);
    EXPECT_TRUE(cell("ID", moved).isNull());
}

TEST_P(CombineTest, EqualIdsAMissingDestinationAndNoNumbersChangeNothing)
{
    const int kept = addOffice("Greene County Court");
    const int moved = addOffice("Greene Cty Court");
    caseOf(moved);
    const QString k = QString::number(kept), m = QString::number(moved);
    struct Case {
        // IDs are compared as numbers, so 02 equals 2. The number 4294967297 is 2 to the power of
        // 32 plus 1; cut to 32 bits it would become 1 and could name an existing office, so it
        // must be refused as it stands. A sign or any text after the digits is refused too.
        QString source, destination;
        const char* message;
    } cases[] = {
        {m, m, "The jurisdiction to move and the destination jurisdiction must be two different jurisdictions."},
        {m, QStringLiteral("0") + m,
         "The jurisdiction to move and the destination jurisdiction must be two different jurisdictions."},
        {m, QStringLiteral("77"), "Destination jurisdiction ID 77 is not on file."},
        {QStringLiteral("abc"), k, "The IDs to combine must be whole numbers made of digits only."},
        {m, QStringLiteral("4294967297"), "The IDs to combine must be whole numbers made of digits only."},
        {m + QStringLiteral(" OR 1=1"), k, "The IDs to combine must be whole numbers made of digits only."},
        {QStringLiteral("-") + m, k, "The IDs to combine must be whole numbers made of digits only."},
    };
    for (const Case& c : cases) {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, c.message);
        // Refused means that the combine stopped at its checks. An attempt that began and could
        // not be finished returns NotDone, as a later test shows.
        EXPECT_EQ(reference::CombineRecords(CombineKind::Jurisdictions, c.source, c.destination), CombineOutcome::Refused)
            << c.message;
    }
    EXPECT_EQ(casesOf(moved), 1);
    EXPECT_EQ(count(QStringLiteral("Jurisdictions")), 2);
    // Still Null: not even the transfer line was written to the destination.
    EXPECT_TRUE(cell("Notes", kept).isNull());
}

// Two workstations start the same combine: the one that comes second finds
// the source gone and refuses before it writes anything (no second
// "Transferred" line in the destination's notes).
TEST_P(CombineTest, ACombineDoneOnAnotherWorkstationIsRefusedWhenStartedAgain)
{
    const int kept = addOffice("Greene County Court", "abc");
    const int moved = addOffice("Greene Cty Court");
    caseOf(moved);
    const QString k = QString::number(kept), m = QString::number(moved);
    {
        // The other workstation finishes its combine and leaves this block before this one starts,
        // so the second attempt meets a missing source and not a lock.
        ReferenceProbe other(connectionString(), QStringLiteral("BOB"), QStringLiteral("WS2"));
        ASSERT_EQ(other.send(QStringLiteral("combine %1 %2").arg(m, k)), QStringLiteral("ok complete | Combine complete."));
    }
    // Taken after the first combine, so the comparison at the end shows whether the refused one
    // added anything.
    const QString notes = notesOf(kept);
    ASSERT_EQ(notes.count(QStringLiteral("Transferred ")), 1);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, QStringLiteral("Jurisdiction ID %1 to move is not on file.").arg(moved).toUtf8().constData());
        EXPECT_EQ(reference::CombineRecords(CombineKind::Jurisdictions, m, k), CombineOutcome::Refused);
        EXPECT_EQ(boxes.shown().size(), 1u);
    }
    EXPECT_EQ(notesOf(kept), notes);
    EXPECT_EQ(casesOf(kept), 1);
    EXPECT_EQ(locks(), 0);
}

TEST_P(CombineTest, ACaseOrRecordHeldElsewhereOrAFailedWriteChangesNothing)
{
    const int kept = addOffice("Greene County Court", "abc");
    const int moved = addOffice("Greene Cty Court");
    caseOf(moved);
    const int busyCase = caseOf(moved);
    const QString k = QString::number(kept), m = QString::number(moved);
    // Checked after each failed attempt: both cases still name the source, the source exists, the
    // notes are as before and no lock of ANN remains. Only her rows are counted, because some
    // attempts run while BOB's lock is in the queue on purpose.
    auto unchanged = [&](const char* what) {
        EXPECT_EQ(casesOf(moved), 2) << what;
        EXPECT_FALSE(cell("ID", moved).isNull()) << what;
        EXPECT_EQ(notesOf(kept), QStringLiteral("abc")) << what;
        EXPECT_EQ(count(QStringLiteral("CV_Lock_Queue"), QStringLiteral("WHERE User_Name = 'ANN'")), 0) << what;
    };
    // a case held elsewhere: told, and told that the combine stopped
    auto refusedForABusyCase = [&](const char* what) {
        ScriptedBoxes boxes;
        // The boxes come from the inside out: first the record that is busy, then the cases as a
        // whole, then the combine itself.
        boxes.answer(ui::vbOK, "This record is apparently being updated elsewhere.");
        boxes.answer(ui::vbOK, "Not all records for the jurisdiction could be combined. Try again later.");
        boxes.answer(ui::vbOK, "Combine was not successful. Try again later.");
        // One of the two cases is free, yet neither may move. A combine that took the free one and
        // skipped the other would leave the source half emptied.
        EXPECT_EQ(reference::CombineRecords(CombineKind::Jurisdictions, m, k), CombineOutcome::NotDone) << what;
        unchanged(what);
    };

    // a case being changed on another workstation
    {
        // The attempt runs inside this block because the claim has to be held while the combine
        // looks at the cases.
        ReferenceProbe other(connectionString(), QStringLiteral("BOB"), QStringLiteral("WS2"));
        ASSERT_EQ(other.send(QStringLiteral("claim Cases %1").arg(busyCase)), "ok claimed");
        refusedForABusyCase("case claimed");
    }
    // a case open in its window elsewhere
    lockAs("BOB", "Cases", busyCase);
    refusedForABusyCase("case open elsewhere");
    // BOB's lock is cleared before the next attempt, which would otherwise stop at the busy case
    // and never get as far as the destination's lock.
    exec(QStringLiteral("DELETE FROM CV_Lock_Queue"));
    // the destination open in its window elsewhere
    lockAs("BOB", "Jurisdictions", kept);
    {
        ScriptedBoxes boxes;
        // The script gives only the beginning of the message, since the time that follows differs
        // from run to run.
        boxes.answer(ui::vbOK, "BOB started updating this record at");
        boxes.answer(ui::vbOK, "Combine was not successful. Try again later.");
        EXPECT_EQ(reference::CombineRecords(CombineKind::Jurisdictions, m, k), CombineOutcome::NotDone);
        unchanged("destination open elsewhere");
    }
    exec(QStringLiteral("DELETE FROM CV_Lock_Queue"));
    // a write that fails half-way: all of it rolled back
    for (const char* failAt : {"cases", "source", "notes"}) {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Error #");
        boxes.answer(ui::vbOK, "Combine was not successful. Try again later.");
        // The callback throws at the named step, so one round each breaks off at the cases, at the
        // source and at the notes. The combine must catch the error, report it and return NotDone
        // instead of letting it escape.
        EXPECT_EQ(reference::CombineRecords(CombineKind::Jurisdictions, m, k,
                                            [failAt](const char* step) {
                                                if (qstrcmp(step, failAt) == 0)
                                                    throw db::DbError(db::err::Busy, QStringLiteral("stopped"));
                                            }),
                  CombineOutcome::NotDone);
        unchanged(failAt);
    }
    EXPECT_EQ(locks(), 0);
}

TEST_P(CombineTest, TheOfficerWindowCombinesOnEnterAndClearsItsBoxes)
{
    const int kept = insert(QStringLiteral("Probation_Officers"), {{"Last_Name", db::Value("Smith")}});
    const int moved = insert(QStringLiteral("Probation_Officers"), {{"Last_Name", db::Value("Smyth")}});
    insert(QStringLiteral("Cases"), {{"Probation_Officer_ID", db::Value(moved)}});
    reference::RegisterReferenceWindows();
    core::openMenuTarget(QStringLiteral("frmCombineProbationOfficers"));
    auto* w = ui::findForm<reference::frmCombineProbationOfficers>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Combine Probation Officers"));
    // The letter, the signs and the control character are typed ahead of the ID and must be
    // dropped, leaving just its digits.
    type(w->Text1[0], QStringLiteral("a-.") + QString(QChar(22)) + QString::number(moved));
    EXPECT_EQ(w->Text1[0]->text(), QString::number(moved)) << "digits only";
    // The officer has no first name, so the line begins with the blank that joins the two names.
    // Label2 belongs to the source box, Label3 to the destination box.
    EXPECT_EQ(w->Label2[0]->text(), QStringLiteral(" Smyth"));
    type(w->Text1[1], QString::number(kept));
    EXPECT_EQ(w->Label3[0]->text(), QStringLiteral(" Smith"));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Combine complete.");
        // Return in the destination box starts the combine without a click on the button.
        key(w->Text1[1], Qt::Key_Return);
    }
    EXPECT_EQ(count(QStringLiteral("Cases"), QStringLiteral("WHERE Probation_Officer_ID = ?"), {kept}), 1);
    // The boxes and their lines are emptied after a combine, so pressing Return once more can't
    // repeat it with the same IDs.
    EXPECT_TRUE(w->Text1[0]->text().isEmpty());
    EXPECT_TRUE(w->Label3[0]->text().isEmpty());
    EXPECT_TRUE(ui::findForm<reference::frmCombineProbationOfficers>() != nullptr) << "stays open";
    {
        ScriptedBoxes boxes;
        // Both boxes are empty now, and the source is the one asked for first.
        boxes.answer(ui::vbOK, "You must first provide a source ID.");
        w->cmdProceed->click();
    }
    // The window stays open after its work, so the test has to close it itself.
    w->unload();
}

TEST_P(CombineTest, TheJurisdictionWindowClosesOnEnterAndKeepsTheLastLinesOfAnEmptiedBox)
{
    const int id = addOffice("Greene County Court");
    reference::RegisterReferenceWindows();
    core::openMenuTarget(QStringLiteral("frmCombineJurisdictions"));
    auto* w = ui::findForm<reference::frmCombineJurisdictions>();
    ASSERT_NE(w, nullptr);
    type(w->Text1[0], QString::number(id));
    EXPECT_EQ(w->Label2[0]->text(), QStringLiteral("Greene County Court"));
    // The only office on file has a one-digit ID, so a single Backspace empties the box. The lines
    // shown must not follow it to blank.
    key(w->Text1[0], Qt::Key_Backspace);
    EXPECT_EQ(w->Label2[0]->text(), QStringLiteral("Greene County Court"));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "You must first provide a destination ID.");
        // The source is typed again because the Backspace removed it; with both boxes empty the
        // message would ask for the source instead of the destination.
        type(w->Text1[0], QString::number(id));
        w->cmdProceed->click();
    }
    // In this window Return in the source box closes the form, without a box and without a
    // combine.
    key(w->Text1[0], Qt::Key_Return);
    EXPECT_EQ(ui::findForm<reference::frmCombineJurisdictions>(), nullptr);
}

} // namespace
