// Steps 2.6 on: each on a database built as at the version before it
// and compared afterwards with the description at its own version, and the
// rules of their questions and conversions.
#include "UpdaterTest.h"

#include "core/Pictures.h"
#include "platform/db/Error.h"
#include "platform/ui/FormRegistry.h"
#include "updater/Dispatch.h"
#include "updater/OfficerConversion.h"
#include "updater/UpgradeLog.h"
#include "updater/frmCopyProgress.h"
#include "updater/steps/PaymentClassification.h"
#include "updater/steps/StepPattern.h"
#include "updater/steps/Steps.h"

#include <QBuffer>

#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <limits>

using namespace updatertest;
using updater::RunContext;

namespace {

using Step = bool (*)(RunContext&);

// Runs the upgrade steps against real databases and compares what they leave behind. Typically
// rebuildAt() or buildAt() makes an old database, exec() adds rows, ScriptedBoxes holds the
// answers, and runStep() calls one step directly or RunUpgradeSteps() takes a whole plan with its
// version stamp. Afterwards values() and expectShapeAt() read the result through connections of
// their own. The texts a run shows collect in messages, statuses and labels until a test clears
// them, so a test that looks at a second run alone has to clear them first.
class LaterStepsTest : public UpdaterTest {
protected:
    void SetUp() override
    {
        UpdaterTest::SetUp();
        // The pauses are counted by their length, which is how the 2.6 test can ask for
        // pauses[1000].
        countPauses();
    }
    // Takes the steps whose minor lies from firstMinor to lastMinor, both included, and runs each
    // twice: the first run must make the change and a backup, the second must find nothing to do.
    void expectEachStepBringsTheVersionBeforeItToItsOwn(int firstMinor, int lastMinor);
    // Upgrades from each start between the two minors, both included, to the current version.
    // withOnePointX adds the 1.x base, which counts on the file data source alone.
    void expectEveryOldShapeUpgradedHasANewInstallationsSchema(bool withOnePointX, int firstMinor, int lastMinor);
    // The database as at v again, without the copies of earlier runs.
    void rebuildAt(schema::Version v, bool parametersRow = true)
    {
        // A copy left from an earlier run would make copyExists() true for a run that made none,
        // so it goes together with the Old_ files.
        QFile::remove(copyFile());
        for (const QString& f : QDir(folder().path()).entryList({QStringLiteral("Old_*")}, QDir::Files))
            QFile::remove(folder().file(f));
        buildAt(v, parametersRow);
    }
    // One step on its own run; answers whether it completed.
    bool runStep(Step step)
    {
        // A new context for each call, so nothing noted in an earlier run, such as BackupDone,
        // carries over. The target is 2.23.0 whichever step is passed, because the step is called
        // directly and not picked by its version.
        RunContext run;
        prepare(run, {2, 23, 0});
        return step(run);
    }
    void setParameter(const char* column, const db::Value& v)
    {
        // The brackets are needed because some of these column names contain blanks. A database
        // built without row 1 is left unchanged by this.
        exec(QStringLiteral("UPDATE [Parameters] SET [") + QString::fromLatin1(column) + QStringLiteral("] = ? WHERE ID = 1"),
             {v});
    }
    QString upgradeLog()
    {
        // When no log has been written the open fails and the answer is an empty text, so a check
        // that something was not logged still holds.
        QFile f(updater::UpgradeLogPath());
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }
    // The first column of a query, as texts ("Null" for Null), Yes/No as 1 and 0.
    QStringList values(const QString& sql)
    {
        // The base version is named outright, or the method would call itself. The two engines may
        // show Yes/No differently, so True and False become 1 and 0 and one expected list serves
        // both.
        QStringList out = UpdaterTest::values(sql);
        for (QString& v : out)
            if (v == QLatin1String("True") || v == QLatin1String("False"))
                v = v == QLatin1String("True") ? QStringLiteral("1") : QStringLiteral("0");
        return out;
    }
};
INSTANTIATE_ENGINE_TESTS(LaterStepsTest);

// The questions a step asks on a fixture without cases or settings: none
// but the reminders.
void answerReminders(ScriptedBoxes& boxes, schema::Version to)
{
    // The version must match exactly; for other steps nothing is scripted. A later step with a
    // question of its own needs a line here, or its box comes up without an answer.
    if (to == schema::Version{2, 17})
        boxes.answer(ui::vbOK, "Don't forget to go to Options and set the Work Minutes Increment.");
    if (to == schema::Version{2, 18})
        boxes.answer(ui::vbNo, "Do you want to track your clients' ethnicity? ");
    if (to == schema::Version{2, 20})
        boxes.answer(ui::vbOK, "Remember to go to Administration, Auxiliary Tables, Office Locations");
}

// The questions of a whole run from `from` on a fixture with a client, a
// case and a payment: the photos, the completion codes, file numbering when
// 2.0 switched it on, and the reminders.
void answerRun(ScriptedBoxes& boxes, schema::Version from)
{
    // The start is compared with the version that asks: from 2.2 the 2.3 step still runs and asks
    // about photos, while from 2.3 just the completion codes are left.
    if (from < schema::Version{2, 3})
        boxes.answer(ui::vbNo, "Will you be taking photos of your clients?");
    if (from < schema::Version{2, 4})
        boxes.answer(ui::vbOK, "Make sure and update Completion Codes to indicate which ones are failures.");
    if (from < schema::Version{2, 0}) {
        // 2.0 switched file numbers on and made the case's type "Unknown"
        boxes.answer(ui::vbNo, "Do you wish to auto assign file numbers? ");
        boxes.answer(ui::vbNo, "Do you wish to auto assign file numbers for the 'Unknown' case type? ");
    }
    // Continues with the first step after the start, but never below 2.5: from 2.16 the loop
    // begins at 17, from 2.1 at 5. Nothing is lost by that, since the earliest reminder belongs to
    // 2.17.
    for (int to = std::max(from.minor + 1, 5); to <= schema::Current.minor; ++to)
        answerReminders(boxes, {2, to});
}

// Every step of the plan from 2.6 on, the program's newest included, taken
// in three runs of steps so that they go side by side.
void LaterStepsTest::expectEachStepBringsTheVersionBeforeItToItsOwn(int firstMinor, int lastMinor)
{
    // Counts the steps inside the range; with none the loop would check nothing and the test would
    // still pass.
    int taken = 0;
    for (const updater::UpgradeStep& c : updater::LaterSteps()) {
        if (c.version.major != 2 || c.version.minor < firstMinor || c.version.minor > lastMinor)
            continue;
        ++taken;
        const schema::Version from = schema::priorVersion(c.version);
        SCOPED_TRACE(c.version.toString().toStdString());
        rebuildAt(from);
        {
            ScriptedBoxes boxes;
            answerReminders(boxes, c.version);
            RunContext run;
            // The target is the step's own version, so the step is tested as the last one of a
            // run.
            prepare(run, {c.version.major, c.version.minor, 0});
            EXPECT_TRUE(c.run(run));
            EXPECT_TRUE(run.BackupDone);
        }
        // BackupDone is set on both engines, but a copy of the database exists for the file data
        // source alone.
        EXPECT_EQ(copyExists(), isSqlite());
        expectShapeAt(c.version);

        // again: the checks only, no backup, no change, no question
        QFile::remove(copyFile());
        messages.clear();
        statuses.clear();
        {
            RunContext again;
            prepare(again, {c.version.major, c.version.minor, 0});
            EXPECT_TRUE(c.run(again));
            EXPECT_FALSE(again.BackupDone);
        }
        EXPECT_FALSE(copyExists());
        // Just the three beginnings that announce a change of the schema are ruled out. Passes
        // that fill in values may run again and show their texts.
        for (const QString& m : messages)
            EXPECT_FALSE(m.startsWith(QLatin1String("Adding")) || m.startsWith(QLatin1String("Creating"))
                         || m.startsWith(QLatin1String("Removing")))
                << m.toStdString();
        // The check texts must still appear, which proves the second run looked at the database
        // and did not simply return.
        EXPECT_FALSE(statuses.isEmpty());
        expectShapeAt(c.version);
    }
    EXPECT_GT(taken, 0);
}

TEST_P(LaterStepsTest, EachStepUpToTwoPointTwelveBringsTheVersionBeforeItToItsOwnAndASecondRunChangesNothing)
{
    expectEachStepBringsTheVersionBeforeItToItsOwn(0, 12);
}

TEST_P(LaterStepsTest, EachStepFromTwoPointThirteenToTwoPointEighteenBringsTheVersionBeforeItToItsOwnAndASecondRunChangesNothing)
{
    expectEachStepBringsTheVersionBeforeItToItsOwn(13, 18);
}

TEST_P(LaterStepsTest, EachStepFromTwoPointNineteenOnBringsTheVersionBeforeItToItsOwnAndASecondRunChangesNothing)
{
    // The open upper end takes in steps added after this test, so a new version is covered without
    // a change here.
    expectEachStepBringsTheVersionBeforeItToItsOwn(19, std::numeric_limits<int>::max());
}

TEST_P(LaterStepsTest, StepTwoPointSixShowsItsChecksAndLeavesTheWaitingListOff)
{
    buildAt({2, 5});
    ASSERT_TRUE(runStep(&updater::UpgradeTo2_6));
    // "S:" marks a status text and "M:" a message. The empty message after each item clears the
    // one before it, and the order shows that an item is checked before it is made.
    EXPECT_EQ(labels, QStringList({"S:Checking for [Parameters].[Use_Waiting_List] field...",
                                   "M:Adding [Use_Waiting_List] to [Parameters]. Please wait...",
                                   "M:", "S:Checking for [Waiting_List] table...",
                                   "M:Creating [Waiting_List] Table... Please wait...", "M:"}));
    EXPECT_EQ(value(QStringLiteral("SELECT Use_Waiting_List FROM [Parameters] WHERE ID = 1")), db::Value(0));
    // One pause of 1000 for each of the two items made, the column and the table.
    EXPECT_EQ(pauses[1000], 2);
}

TEST_P(LaterStepsTest, TheFileNumbersAreSeededFromTheAnswerAndTheCasesOnFile)
{
    struct Case {
        const char* name;
        db::Value useFileNumber;
        int answer; // 0: no question
        QList<int> fileNumbers;
        int autoAssign, last;
    };
    // The seed is the highest number on file and not the latest: 7, 12, 9 gives 12. Yes without
    // cases gives 0, and No gives 0 even though 12 is on file.
    const Case cases[] = {
        {"yes, 7 12 9", db::Value(true), ui::vbYes, {7, 12, 9}, 1, 12},
        {"yes, no cases", db::Value(true), ui::vbYes, {}, 1, 0},
        {"no", db::Value(true), ui::vbNo, {7, 12}, 0, 0},
        {"not used", db::Value(false), 0, {7}, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        rebuildAt({2, 6});
        setParameter("Use File Number", k.useFileNumber);
        for (int n : k.fileNumbers)
            exec(QStringLiteral("INSERT INTO Cases ([File Number]) VALUES (?)"), {db::Value(n)});
        {
            ScriptedBoxes boxes;
            // With file numbers not in use no answer is scripted, because the step must not ask at
            // all.
            if (k.answer)
                boxes.answer(k.answer, "Do you wish to auto assign file numbers? ");
            EXPECT_TRUE(runStep(&updater::UpgradeTo2_7));
            if (k.answer) {
                EXPECT_EQ(boxes.titles().front(), "Corvane Database Update");
                EXPECT_EQ(boxes.shown().front().style, ui::vbYesNo);
            }
        }
        EXPECT_EQ(value(QStringLiteral("SELECT Auto_Assign_File_Number FROM [Parameters] WHERE ID = 1")).toInt(), k.autoAssign);
        EXPECT_EQ(value(QStringLiteral("SELECT Last_File_Number_Assigned FROM [Parameters] WHERE ID = 1")), db::Value(k.last));
    }
    // without row 1 the columns come without a question or a value
    rebuildAt({2, 6}, false);
    EXPECT_TRUE(runStep(&updater::UpgradeTo2_7));
    expectShapeAt({2, 7});
}

TEST_P(LaterStepsTest, EachCaseTypeIsAskedInDescriptionOrderAndSeededFromItsOwnCases)
{
    rebuildAt({2, 7});
    setParameter("Use File Number", db::Value(true));
    // Inserted with Traffic first, so that the questions can come in the expected order only if
    // the step sorts by description. The apostrophe in the last one has to come through the step
    // unharmed.
    exec(QStringLiteral("INSERT INTO [Case Types] (Code, Description) VALUES ('T', 'Traffic'), ('C', 'Criminal'), "
                        "('J', 'Juvenile'), ('Q', 'Quoted''s')"));
    // Criminal has 3, 15 and 8 and is seeded with 15. Traffic is answered with No and gets 0
    // despite its 40, and Juvenile has no cases and gets 0 despite its Yes.
    exec(QStringLiteral("INSERT INTO Cases ([Case Type], [File Number]) VALUES ('C', 3), ('C', 15), ('C', 8), ('T', 40), "
                        "('Q', 5)"));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Do you wish to auto assign file numbers for the 'Criminal' case type? ");
        boxes.answer(ui::vbYes, "Do you wish to auto assign file numbers for the 'Juvenile' case type? ");
        boxes.answer(ui::vbYes, "Do you wish to auto assign file numbers for the 'Quoted's' case type? ");
        boxes.answer(ui::vbNo, "Do you wish to auto assign file numbers for the 'Traffic' case type? ");
        EXPECT_TRUE(runStep(&updater::UpgradeTo2_8));
    }
    EXPECT_EQ(values(QStringLiteral("SELECT Auto_Assign_File_Number FROM [Case Types] ORDER BY Description")),
              QStringList({"1", "1", "1", "0"}));
    EXPECT_EQ(values(QStringLiteral("SELECT Last_File_Number_Assigned FROM [Case Types] ORDER BY Description")),
              QStringList({"15", "0", "5", "0"}));

    // not used: no question, every type False and 0
    rebuildAt({2, 7});
    exec(QStringLiteral("INSERT INTO [Case Types] (Code, Description) VALUES ('C', 'Criminal')"));
    exec(QStringLiteral("INSERT INTO Cases ([Case Type], [File Number]) VALUES ('C', 3)"));
    EXPECT_TRUE(runStep(&updater::UpgradeTo2_8));
    EXPECT_EQ(values(QStringLiteral("SELECT Auto_Assign_File_Number FROM [Case Types]")), QStringList({"0"}));
    EXPECT_EQ(values(QStringLiteral("SELECT Last_File_Number_Assigned FROM [Case Types]")), QStringList({"0"}));

    // the switch there already: the stored one decides, no question
    rebuildAt({2, 7});
    setParameter("Use File Number", db::Value(true));
    {
        db::Connection c;
        c.Open(connectionString());
        // The column is added by hand to stand for a database that already has the switch, so the
        // step has to read the stored values in place of asking.
        c.AddColumn(QStringLiteral("Case Types"),
                    db::ColumnDef{QStringLiteral("Auto_Assign_File_Number"), db::ColumnType::YesNo, 0, false, {}});
    }
    exec(QStringLiteral("INSERT INTO [Case Types] (Code, Description, Auto_Assign_File_Number) VALUES ('C', 'Criminal', 1), "
                        "('T', 'Traffic', 0)"));
    exec(QStringLiteral("INSERT INTO Cases ([Case Type], [File Number]) VALUES ('C', 3), ('T', 9)"));
    // Criminal is switched on and gets its highest number, 3. Traffic is switched off and gets 0,
    // although a case with number 9 exists.
    EXPECT_TRUE(runStep(&updater::UpgradeTo2_8));
    EXPECT_EQ(values(QStringLiteral("SELECT Last_File_Number_Assigned FROM [Case Types] ORDER BY Description")),
              QStringList({"3", "0"}));
}

// A picture in a format Qt reads, as stored bytes.
QByteArray picture(QColor color, const char* format = "PNG")
{
    // One colour over 8 by 6 pixels, so that the size and a single pixel are enough to recognise
    // the picture after the conversion.
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

TEST_P(LaterStepsTest, ThePhotosGoToBitmapFilesAndOnlyWhatWasWrittenIsCleared)
{
    buildAt({2, 6});
    const QColor colors[] = {Qt::red, Qt::green, Qt::blue};
    const int ids[] = {5, 8, 20};
    // Clients 5 and 20 get PNG pictures and client 8 a JPEG, so the export has to recognise the
    // format from the bytes.
    for (int i = 0; i < 3; ++i)
        exec(QStringLiteral("INSERT INTO Clients (ID, [Last Name], Photograph) VALUES (?, 'P', ?)"),
             {db::Value(ids[i]), db::Value(picture(colors[i], i == 1 ? "JPG" : "PNG"))});
    // Six bytes are too few to count as a picture: no file is written and the column is cleared
    // without a report. The forty unreadable bytes of client 12 stay in the database and are
    // reported. Client 13 has no photo and is not counted, which leaves 5 clients: 5, 8, 11, 12
    // and 20.
    exec(QStringLiteral("INSERT INTO Clients (ID, [Last Name], Photograph) VALUES (11, 'Short', ?)"),
         {db::Value(QByteArray("abcdef"))});
    exec(QStringLiteral("INSERT INTO Clients (ID, [Last Name], Photograph) VALUES (12, 'Broken', ?)"),
         {db::Value(QByteArray(40, 'x'))});
    exec(QStringLiteral("INSERT INTO Clients (ID, [Last Name]) VALUES (13, 'None')"));
    QDir(dataFolder() + QStringLiteral("Photos")).removeRecursively(); // "Photos" missing: it is made
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "The photos of these clients could not be read and were left in the database: 12.");
        RunContext run;
        prepare(run, {2, 23, 0});
        // The returned list holds the clients whose photos could not be read, the same ids the box
        // names.
        EXPECT_EQ(updater::ExportClientPhotos(run), QList<int>({12}));
    }
    EXPECT_TRUE(messages.contains(QStringLiteral("Processed 1 out of 5 clients with photos.")));
    EXPECT_TRUE(messages.contains(QStringLiteral("Processed 5 out of 5 clients with photos.")));
    EXPECT_EQ(statuses.front(), "Scanning for Client Photos...");
    for (int i = 0; i < 3; ++i) {
        const QImage written(dataFolder() + QStringLiteral("Photos/%1.bmp").arg(ids[i]));
        ASSERT_FALSE(written.isNull()) << ids[i];
        EXPECT_EQ(written.size(), QSize(8, 6));
        if (i != 1) // JPEG is lossy
            EXPECT_EQ(written.pixelColor(3, 3), colors[i]);
    }
    EXPECT_FALSE(QFile::exists(dataFolder() + QStringLiteral("Photos/11.bmp")));
    // Only the unreadable photo is left; the others were cleared once they had been dealt with.
    EXPECT_EQ(values(QStringLiteral("SELECT ID FROM Clients WHERE Photograph IS NOT NULL")), QStringList({"12"}));

    // a file there already is replaced; a second run finds nothing more to write
    rebuildAt({2, 6}, false);
    QImage(2, 2, QImage::Format_RGB32).save(dataFolder() + QStringLiteral("Photos/8.bmp"), "BMP");
    exec(QStringLiteral("INSERT INTO Clients (ID, [Last Name], Photograph) VALUES (8, 'P', ?)"),
         {db::Value(picture(Qt::yellow))});
    {
        RunContext run;
        prepare(run, {2, 23, 0});
        // The first call writes the file and clears the column. The second, on the same run,
        // therefore finds no photo and shows no message.
        EXPECT_TRUE(updater::ExportClientPhotos(run).isEmpty());
        statuses.clear();
        messages.clear();
        EXPECT_TRUE(updater::ExportClientPhotos(run).isEmpty());
        EXPECT_TRUE(messages.isEmpty());
    }
    // Pixel (1, 1) lies inside both the old 2 by 2 picture and the new 8 by 6 one, so its colour
    // tells which of them is in the file.
    EXPECT_EQ(QImage(dataFolder() + QStringLiteral("Photos/8.bmp")).pixelColor(1, 1), QColor(Qt::yellow));
}

TEST_P(LaterStepsTest, TheStatisticsSettingsAndTheReceiptCopiesGetTheirFirstValues)
{
    rebuildAt({2, 8});
    exec(QStringLiteral("UPDATE [Parameters] SET Licensee = 'Office' WHERE ID = 1"));
    // The order matters: each step expects the shape the one before it leaves, starting from 2.8.
    for (Step s : {&updater::UpgradeTo2_9, &updater::UpgradeTo2_10, &updater::UpgradeTo2_11})
        EXPECT_TRUE(runStep(s));
    // The lambda closes its connection as soon as the rows are read, before the database is built
    // again below.
    const db::ResultTable r = [&] {
        db::Connection c;
        c.Open(connectionString());
        return c.Query(QStringLiteral("SELECT Track_Processing_Stats, Days_Of_Stat_History, Date_Stats_Last_Purged, "
                                      "Receipt_Copies, Word_Template FROM [Parameters] WHERE ID = 1"));
    }();
    ASSERT_EQ(r.rows.size(), 1u);
    // Statistics start switched off with 0 days of history and no purge date. Receipts start at
    // one copy, and the template stays Null until somebody chooses one.
    EXPECT_EQ(r.rows[0][0], db::Value(0));
    EXPECT_EQ(r.rows[0][1], db::Value(0));
    EXPECT_TRUE(r.rows[0][2].isNull());
    EXPECT_EQ(r.rows[0][3], db::Value(1));
    EXPECT_TRUE(r.rows[0][4].isNull());

    // Receipt_Copies there with its own value, Word_Template missing: only that is added
    rebuildAt({2, 10});
    {
        db::Connection c;
        c.Open(connectionString());
        // Added as nullable and then set to 3, a value the step would not choose itself, so that
        // an overwrite would show.
        c.AddColumn(QStringLiteral("Parameters"),
                    db::ColumnDef{QStringLiteral("Receipt_Copies"), db::ColumnType::Integer, 0, true, {}});
    }
    setParameter("Receipt_Copies", db::Value(3));
    labels.clear();
    EXPECT_TRUE(runStep(&updater::UpgradeTo2_11));
    // No message for Receipt_Copies: its check finds the column, and Word_Template alone is
    // announced and added.
    EXPECT_EQ(labels, QStringList({"S:Checking for [Parameters].[Receipt_Copies] field...",
                                   "M:Adding [Word_Template] to [Parameters]. Please wait...", "M:"}));
    EXPECT_EQ(value(QStringLiteral("SELECT Receipt_Copies FROM [Parameters] WHERE ID = 1")), db::Value(3));
}

TEST_P(LaterStepsTest, NewYesNoColumnsReadFalseInEveryExistingRowOnBothEngines)
{
    rebuildAt({2, 9});
    // These rows exist before the steps run, so a new column has to get its False in old rows too
    // and not just a default for later ones.
    exec(QStringLiteral("INSERT INTO Clients ([Last Name]) VALUES ('A'), ('B')"));
    exec(QStringLiteral("INSERT INTO Cases ([File Number]) VALUES (1)"));
    for (Step s : {&updater::UpgradeTo2_10, &updater::UpgradeTo2_11, &updater::UpgradeTo2_12, &updater::UpgradeTo2_13})
        EXPECT_TRUE(runStep(s));
    EXPECT_EQ(values(QStringLiteral("SELECT Archived FROM Clients")), QStringList({"0", "0"}));
    EXPECT_EQ(values(QStringLiteral("SELECT Deceased FROM Clients")), QStringList({"0", "0"}));
    EXPECT_EQ(values(QStringLiteral("SELECT Release_To_Counsel FROM Cases")), QStringList({"0"}));
    // a new row without a value reads False too
    exec(QStringLiteral("INSERT INTO Clients ([Last Name]) VALUES ('C')"));
    EXPECT_EQ(values(QStringLiteral("SELECT Archived FROM Clients WHERE [Last Name] = 'C'")), QStringList({"0"}));
}

TEST_P(LaterStepsTest, TheLimitationsMoveWholeAndALongerOneWidensThePublicColumn)
{
    rebuildAt({2, 14});
    // The four cases that must come through as they are: Null stays Null, an empty text stays
    // empty and does not become Null, a short text, and one of 45 characters, the longest that
    // fits without widening.
    exec(QStringLiteral("INSERT INTO Clients (ID, Limitations) VALUES (1, NULL), (2, ''), (3, 'No lifting'), (4, ?)"),
         {db::Value(QString(45, u'x'))});
    EXPECT_TRUE(runStep(&updater::UpgradeTo2_15));
    EXPECT_EQ(values(QStringLiteral("SELECT Public_Limitations FROM Clients ORDER BY ID")),
              QStringList({"Null", "", "No lifting", QString(45, u'x')}));
    EXPECT_EQ(values(QStringLiteral("SELECT Private_Limitations FROM Clients ORDER BY ID")),
              QStringList({"Null", "Null", "Null", "Null"}));
    EXPECT_TRUE(messages.contains(QStringLiteral("Copying [Limitations] to [Public_Limitations]. Please wait...")));
    expectShapeAt({2, 15});
    // Forty-five characters fit, so there is nothing to report.
    EXPECT_FALSE(upgradeLog().contains(QStringLiteral("Public_Limitations")));

    // a text longer than a new installation's column: kept whole, the column
    // as wide as the longest text, the clients named in the upgrade log
    for (int length : {46, 300}) {
        // 46 is the first length that no longer fits, and 300 is far beyond it.
        SCOPED_TRACE(length);
        rebuildAt({2, 14});
        // The log of an earlier pass would otherwise still be there and could satisfy the checks
        // below.
        QFile::remove(updater::UpgradeLogPath());
        // The full stop at the end would be the first character lost if the text were cut.
        const QString text = QString(length - 1, u'L') + u'.';
        exec(QStringLiteral("INSERT INTO Clients (ID, Limitations) VALUES (1, 'Short'), (7, ?), (9, ?)"),
             {db::Value(text), db::Value(QString(45, u'z'))});
        EXPECT_TRUE(runStep(&updater::UpgradeTo2_15));
        EXPECT_EQ(values(QStringLiteral("SELECT Public_Limitations FROM Clients ORDER BY ID")),
                  QStringList({"Short", text, QString(45, u'z')}));
        db::Connection c;
        c.Open(connectionString());
        EXPECT_FALSE(c.FieldExists(QStringLiteral("Clients"), QStringLiteral("Limitations")));
        // The column becomes as wide as the longest text found, 46 or 300, and not some larger
        // round size.
        EXPECT_EQ(c.catalog().column(u"Clients", u"Public_Limitations")->width, length);
        const QString log = upgradeLog();
        EXPECT_TRUE(log.contains(QStringLiteral("[Clients].[Public_Limitations] was made %1 characters wide").arg(length)))
            << log.toStdString();
        // Client 7 is named with the length of its text. Client 9 has exactly 45 characters, would
        // have fitted anyway, and so must not be listed.
        EXPECT_TRUE(log.contains(QStringLiteral("Client 7: %1 characters").arg(length))) << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("Client 9"))) << log.toStdString();
    }
}

TEST_P(LaterStepsTest, ALetterheadLongerThanTheOfficesColumnsIsCutThereAndKeptWholeInTheSettings)
{
    // 40 characters just fit the office's name column, 41 are one too many, and 300 are far over.
    for (int length : {40, 41, 300}) {
        SCOPED_TRACE(length);
        rebuildAt({2, 19});
        QFile::remove(updater::UpgradeLogPath());
        const QString name = QString(length - 1, u'N') + u'.';
        setParameter("Licensee", db::Value(name));
        // The address column takes 30 characters, so the text fits exactly in the pass with length
        // 40 and is one too long in the other two.
        setParameter("Address Line 1", db::Value(QString(length > 40 ? 31 : 30, u'A')));
        {
            ScriptedBoxes boxes;
            answerReminders(boxes, {2, 20});
            EXPECT_TRUE(runStep(&updater::UpgradeTo2_20));
        }
        // The office gets the first 40 characters while the settings keep the whole name. At 41 it
        // is the closing full stop that is missing from the office.
        EXPECT_EQ(values(QStringLiteral("SELECT Location_Name FROM Office_Locations")), QStringList({name.left(40)}));
        EXPECT_EQ(values(QStringLiteral("SELECT Address_Line_1 FROM Office_Locations")), QStringList({QString(30, u'A')}));
        EXPECT_EQ(values(QStringLiteral("SELECT Licensee FROM [Parameters]")), QStringList({name}));
        const QString log = upgradeLog();
        // The log names a setting when its text was cut. In the pass with length 40 nothing is
        // cut, so neither line may appear.
        EXPECT_EQ(log.contains(QStringLiteral("[Parameters].[Licensee] (%1 characters, kept whole there)").arg(length)),
                  length > 40)
            << log.toStdString();
        EXPECT_EQ(log.contains(QStringLiteral("[Parameters].[Address Line 1] (31 characters")), length > 40) << log.toStdString();
        // Unlike the limitations, a long text here does not widen the column: the table keeps the
        // widths its version describes.
        expectShapeAt({2, 20});
    }
}

TEST_P(LaterStepsTest, TheTimesFollowTheHoursAndMinutesOfEveryRow)
{
    rebuildAt({2, 16});
    // Total Hours, Total_Minutes (added below), Completed
    exec(QStringLiteral("INSERT INTO [Work Schedules] (ID, [Total Hours], Completed) VALUES (1, 2, 1), (2, 3, 0), (3, NULL, 1), "
                        "(4, 5, 0), (5, 0, 1)"));
    exec(QStringLiteral("INSERT INTO [Agency Hours Summary] (ID, [Hours Assigned], [Hours Completed]) VALUES (1, 10, NULL), "
                        "(2, 1, 1)"));
    exec(QStringLiteral("INSERT INTO [Agency Hours Report Table] (ID, [Hours Assigned], [Hours Completed]) VALUES (1, 10, NULL), "
                        "(2, 1, 1)"));
    {
        ScriptedBoxes boxes;
        answerReminders(boxes, {2, 17});
        EXPECT_TRUE(runStep(&updater::UpgradeTo2_17));
        EXPECT_EQ(boxes.shown().front().style, ui::vbExclamation);
    }
    EXPECT_TRUE(statuses.contains(QStringLiteral("Initializing [Agency Hours Report Table] fields "
                                                 "[Minutes_Assigned],[Minutes_Completed],[Time_Assigned],[Time_Completed]...")));
    // minutes set afterwards, and the passes run again (every run recomputes)
    exec(QStringLiteral("UPDATE [Work Schedules] SET Total_Minutes = 30 WHERE ID = 2"));
    exec(QStringLiteral("UPDATE [Work Schedules] SET Total_Minutes = 20 WHERE ID = 5"));
    exec(QStringLiteral("UPDATE [Agency Hours Summary] SET Minutes_Completed = 90 WHERE ID = 2"));
    exec(QStringLiteral("UPDATE [Agency Hours Report Table] SET Minutes_Completed = 90 WHERE ID = 2"));
    EXPECT_TRUE(runStep(&updater::UpgradeTo2_17));
    // The numbers are brought to float on both sides, so that a value such as 20/60 compares equal
    // after being stored and read back.
    const auto floats = [&](const QString& sql) {
        std::vector<float> out;
        db::Connection c;
        c.Open(connectionString());
        for (const auto& r : c.Query(sql).rows)
            out.push_back(float(r[0].toDouble()));
        return out;
    };
    EXPECT_EQ(values(QStringLiteral("SELECT Total_Minutes FROM [Work Schedules] ORDER BY ID")),
              QStringList({"0", "30", "0", "0", "20"}));
    // The time is hours plus minutes / 60: row 2 gives 3 + 30/60 = 3.5 and row 5 gives 0 + 20/60.
    // Null hours in row 3 count as 0.
    EXPECT_EQ(floats(QStringLiteral("SELECT Time_Assigned FROM [Work Schedules] ORDER BY ID")),
              std::vector<float>({2.0f, 3.5f, 0.0f, 5.0f, float(20.0 / 60.0)}));
    // Completed work carries its whole time over and open work gets 0: rows 1 and 5 keep 2.0 and
    // 20/60, rows 2 and 4 drop to 0, and row 3 is completed but has no hours.
    EXPECT_EQ(floats(QStringLiteral("SELECT Time_Completed FROM [Work Schedules] ORDER BY ID")),
              std::vector<float>({2.0f, 0.0f, 0.0f, 0.0f, float(20.0 / 60.0)}));
    for (const char* table : {"Agency Hours Summary", "Agency Hours Report Table"}) {
        const QString t = QString::fromLatin1(table);
        EXPECT_EQ(values(QStringLiteral("SELECT Minutes_Assigned FROM [") + t + QStringLiteral("] ORDER BY ID")),
                  QStringList({"0", "0"}));
        EXPECT_EQ(values(QStringLiteral("SELECT Minutes_Completed FROM [") + t + QStringLiteral("] ORDER BY ID")),
                  QStringList({"0", "90"}));
        EXPECT_EQ(floats(QStringLiteral("SELECT Time_Assigned FROM [") + t + QStringLiteral("] ORDER BY ID")),
                  std::vector<float>({10.0f, 1.0f}));
        // Null completed hours in row 1 give 0. In row 2 the 90 minutes are added as they stand,
        // with no limit at 60: 1 + 90/60 = 2.5.
        EXPECT_EQ(floats(QStringLiteral("SELECT Time_Completed FROM [") + t + QStringLiteral("] ORDER BY ID")),
                  std::vector<float>({0.0f, 2.5f}));
    }
}

TEST_P(LaterStepsTest, ATimePassWhoseColumnsWereLeftOutLeavesTheStepIncomplete)
{
    if (!isSqlite())
        GTEST_SKIP() << "the server is never copied";
    buildAt({2, 16});
    exec(QStringLiteral("INSERT INTO [Work Schedules] ([Total Hours], Completed) VALUES (2, 1)"));
    const QString cancelled =
        QStringLiteral("Copy of ") + dataFolder() + QStringLiteral("CV.MDB to ") + copyFile() + QStringLiteral(" cancelled.");
    ScriptedBoxes boxes;
    for (int i = 0; i < 12; ++i) // each of the twelve columns asks for the copy
        boxes.answer(ui::vbOK, cancelled.toUtf8().constData());
    RunContext run;
    prepare(run, {2, 23, 0});
    // The run calls this at named points while it works. The press is limited to the visible
    // progress window that has not yet been cancelled, so one copy is not cancelled twice.
    run.testPoint = [&](const char* point) {
        auto* w = ui::findForm<updater::frmCopyProgress>();
        if (QByteArrayView(point) == "backup-progress" && w && w->isVisible() && !w->cancelled())
            QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
    };
    // The time columns were left out, so the passes that would fill them have nothing to write to
    // and the step must report itself incomplete.
    EXPECT_FALSE(updater::UpgradeTo2_17(run));
    // the three passes show their texts and write nothing
    EXPECT_TRUE(statuses.contains(
        QStringLiteral("Initializing [Work Schedules] fields [Total_Minutes],[Time_Assigned],[Time_Completed]...")));
    // The run is still alive in this scope, so it has to let go of the database before the shape
    // is read through another connection.
    run.releaseDatabase();
    expectShapeAt({2, 16});
}

TEST_P(LaterStepsTest, AChangeLeftOutForWantOfABackupLeavesTheVersionAndTheNextRunMakesIt)
{
    if (!isSqlite())
        GTEST_SKIP() << "the server is never copied";
    buildAt({2, 5});
    // Cancel is pressed on the copy's progress window each time it is asked for
    const QString cancelled =
        QStringLiteral("Copy of ") + dataFolder() + QStringLiteral("CV.MDB to ") + copyFile() + QStringLiteral(" cancelled.");
    int pressed = 0;
    {
        ScriptedBoxes boxes;
        for (int i = 0; i < 11; ++i) // 2.6: 2 items, 2.7: 3, 2.8: 2, 2.9: 4
            boxes.answer(ui::vbOK, cancelled.toUtf8().constData());
        // The context lives in this block, so its hold on the database ends before the version and
        // the shape are read.
        RunContext run;
        prepare(run, {2, 9, 0});
        run.testPoint = [&](const char* point) {
            auto* w = ui::findForm<updater::frmCopyProgress>();
            if (QByteArrayView(point) == "backup-progress" && w && w->isVisible() && !w->cancelled()) {
                ++pressed;
                QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
            }
        };
        EXPECT_EQ(updater::RunUpgradeSteps(run, updater::StandardUpgradePlan()), updater::RunOutcome::NotStamped);
    }
    // A cancelled copy is not remembered: every one of the 2 + 3 + 2 + 4 items asks for it again.
    EXPECT_EQ(pressed, 11);
    EXPECT_EQ(storedVersion(), "2.5.0");
    // Not one item may be made without its copy, so the shape has to be exactly that of 2.5 and
    // not something between the versions.
    expectShapeAt({2, 5});
    {
        RunContext run;
        prepare(run, {2, 9, 0});
        // The same run without a cancel goes all the way, which shows that the first attempt left
        // nothing behind that stands in its way.
        EXPECT_EQ(updater::RunUpgradeSteps(run, updater::StandardUpgradePlan()), updater::RunOutcome::AtTarget);
    }
    EXPECT_EQ(storedVersion(), "2.9.0");
    expectShapeAt({2, 9});
}

TEST(PaymentClassification, TheDescriptionsOfTheEdgeCasesGiveTheirTypes)
{
    struct Case {
        db::Value description;
        int type;
        db::Value stored;
    };
    const auto t = [](const char* s) { return db::Value(QString::fromUtf8(s)); };
    // A recognised wording gives types 1 to 4 and leaves the description Null, because the type
    // says it all. Anything else becomes 6 and keeps its text with runs of blanks reduced to one,
    // so "M.O. 4471" does not lose its number. Letter case does not matter. A tab is not treated
    // as a blank: "cash\t" is 6. Null stays Null and an empty text stays empty.
    const Case cases[] = {
        {db::Value(), 6, db::Value()},
        {t("cash"), 1, db::Value()},
        {t("Cash"), 1, db::Value()},
        {t("  CASH  "), 1, db::Value()},
        {t("Paid   cash"), 1, db::Value()},
        {t("c  ash"), 1, db::Value()},
        {t("M / O"), 6, t("M / O")},
        {t("Cashier's check"), 3, db::Value()},
        {t("cashiers check"), 3, db::Value()},
        {t("c/c"), 3, db::Value()},
        {t("bank check"), 4, db::Value()},
        {t("b/c"), 4, db::Value()},
        {t("mo"), 2, db::Value()},
        {t("m.o."), 2, db::Value()},
        {t("Cash  -  receipt 12"), 6, t("Cash - receipt 12")},
        {t("M.O. 4471"), 6, t("M.O. 4471")},
        {t("Visa"), 6, t("Visa")},
        {t("Fee waived"), 6, t("Fee waived")},
        {t("Credit card"), 6, t("Credit card")},
        {t(""), 6, t("")},
        {t("    "), 6, t("")},
        {t("cash\t"), 6, t("cash\t")},
        {t(" \tcash"), 6, t("\tcash")},
        {t("a     b"), 6, t("a b")},
    };
    for (const Case& c : cases) {
        const updater::PaymentClass k = updater::ClassifyPayment(c.description);
        EXPECT_EQ(k.typeId, c.type) << c.description.toString().toStdString();
        EXPECT_EQ(k.description, c.stored) << c.description.toString().toStdString();
    }
}

TEST_P(LaterStepsTest, StepTwoPointEighteenMakesTheCodeTablesAndPointsEveryRowAtThem)
{
    buildAt({2, 17});
    // The state goes to Alternate_State where the first alternate county has a text: agency 1 gets
    // IA, while 2 and 3 have an empty or a Null county. Agency 4 has a county but no state to
    // copy.
    exec(QStringLiteral("INSERT INTO Agencies (ID, Name, State, Alternate_County_1) VALUES (1, 'A', 'IA', 'Polk'), "
                        "(2, 'B', 'IA', ''), (3, 'C', 'IA', NULL), (4, 'D', NULL, 'Story')"));
    exec(QStringLiteral("INSERT INTO Clients (ID, [Last Name]) VALUES (1, 'A'), (2, 'B')"));
    exec(QStringLiteral("INSERT INTO Cases (ID, [File Number]) VALUES (1, 1), (2, 2)"));
    // Inserted out of order and read back by ID, so each type has to belong to its own row: 1
    // (Visa) and 2 (Null) give 6, 3 (cash) gives 1, and 4 (m.o.) gives 2 despite its outer blanks.
    exec(QStringLiteral("INSERT INTO [Payments Received] (ID, Description) VALUES (3, 'cash'), (1, 'Visa'), (2, NULL), "
                        "(4, ' m.o. ')"));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Do you want to track your clients' ethnicity? ");
        EXPECT_TRUE(runStep(&updater::UpgradeTo2_18));
        EXPECT_EQ(boxes.titles().front(), "Updating the Corvane Database");
    }
    EXPECT_EQ(value(QStringLiteral("SELECT Track_Ethnicity FROM [Parameters] WHERE ID = 1")).toInt(), 1);
    EXPECT_EQ(values(QStringLiteral("SELECT Alternate_State FROM Agencies ORDER BY ID")),
              QStringList({"IA", "Null", "Null", "Null"}));
    EXPECT_EQ(values(QStringLiteral("SELECT ID || ':' || Description || ':' || Created_By FROM Ethnicities ORDER BY ID")),
              QStringList({"1:Unknown:System", "2:No Response:System", "3:Other:System", "4:Caucasian:System",
                           "5:Hispanic:System", "6:African-American:System"}));
    // The ids are fixed, because ClassifyPayment answers with these numbers: 1 must be Cash and 6
    // must be Other. A different order of seeding would give old payments the wrong type.
    EXPECT_EQ(values(QStringLiteral("SELECT ID || ':' || Description FROM Payment_Types ORDER BY ID")),
              QStringList({"1:Cash", "2:Money Order", "3:Cashier Check", "4:Bank Check", "5:Fee Waived", "6:Other",
                           "7:Credit Card", "8:Debit Card"}));
    EXPECT_EQ(values(QStringLiteral("SELECT ID || ':' || Description FROM Case_Classifications")), QStringList({"1:None"}));
    EXPECT_EQ(values(QStringLiteral("SELECT Ethnicity_ID FROM Clients ORDER BY ID")), QStringList({"1", "1"}));
    EXPECT_EQ(values(QStringLiteral("SELECT Classification_ID FROM Cases ORDER BY ID")), QStringList({"1", "1"}));
    EXPECT_EQ(values(QStringLiteral("SELECT Type_ID FROM [Payments Received] ORDER BY ID")), QStringList({"6", "6", "1", "2"}));
    EXPECT_EQ(values(QStringLiteral("SELECT Description FROM [Payments Received] ORDER BY ID")),
              QStringList({"Visa", "Null", "Null", "Null"}));
    EXPECT_TRUE(messages.contains(QStringLiteral("Initializing Caess.Classification_ID. Please wait...")));

    // an Ethnicities there already keeps its rows; the key column still comes
    rebuildAt({2, 17});
    {
        db::Connection c;
        c.Open(connectionString());
        // The table is made beforehand in its 2.18 shape and holds one row of the users' own,
        // which must not be mixed with the six standard ones.
        c.CreateTable(schema::tableAt(*schema::findTable(schema::Database::Main, u"Ethnicities"), {2, 18}));
    }
    exec(QStringLiteral("INSERT INTO Ethnicities (Description) VALUES ('Mine')"));
    exec(QStringLiteral("INSERT INTO Clients (ID, [Last Name]) VALUES (1, 'A')"));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbNo, "Do you want to track your clients' ethnicity? ");
        EXPECT_TRUE(runStep(&updater::UpgradeTo2_18));
    }
    EXPECT_EQ(values(QStringLiteral("SELECT Description FROM Ethnicities")), QStringList({"Mine"}));
    // Existing clients still get their key, even though the step made no Ethnicities table this
    // time.
    EXPECT_EQ(values(QStringLiteral("SELECT Ethnicity_ID FROM Clients")), QStringList({"1"}));
    EXPECT_EQ(value(QStringLiteral("SELECT Track_Ethnicity FROM [Parameters] WHERE ID = 1")).toInt(), 0);
}

TEST_P(LaterStepsTest, TheSsnFlagsFollowTheStoredNumber)
{
    buildAt({2, 18});
    // Null and an empty text both count as unknown. The three blanks of client 4 do not: they are
    // a stored text, so the flag stays 0.
    exec(QStringLiteral("INSERT INTO Clients (ID, [Social Security Number]) VALUES (1, NULL), (2, ''), (3, '123-45-6789'), "
                        "(4, '   ')"));
    EXPECT_TRUE(runStep(&updater::UpgradeTo2_19));
    EXPECT_EQ(values(QStringLiteral("SELECT Unknown_SSN FROM Clients ORDER BY ID")), QStringList({"1", "1", "0", "0"}));
    EXPECT_EQ(values(QStringLiteral("SELECT No_SSN FROM Clients ORDER BY ID")), QStringList({"0", "0", "0", "0"}));
    // set by the users afterwards: a second run only reads
    exec(QStringLiteral("UPDATE Clients SET No_SSN = 1 WHERE ID = 3"));
    labels.clear();
    EXPECT_TRUE(runStep(&updater::UpgradeTo2_19));
    // Both columns are found and nothing is added. The pass over the flags still shows its text,
    // but the No_SSN a user set for client 3 has to survive it.
    EXPECT_EQ(labels,
              QStringList({"S:Checking for [Clients].[No_SSN] field...", "S:Checking for [Clients].[Unknown_SSN] field...",
                           "S:Initializing [Clients].[Unknown_SSN] and [No_SSN] fields..."}));
    EXPECT_EQ(values(QStringLiteral("SELECT No_SSN FROM Clients ORDER BY ID")), QStringList({"0", "0", "1", "0"}));
}

TEST_P(LaterStepsTest, StepTwoPointTwentySeedsTheOfficeAndConvertsTheOfficerTextsLeft)
{
    buildAt({2, 19});
    setParameter("Licensee", db::Value(QStringLiteral("County Services")));
    setParameter("Address Line 1", db::Value(QStringLiteral("1 Main St")));
    // Longer than the office's phone column: the first 15 characters are kept, which gives
    // "515-555-0100 ex".
    setParameter("Contact Phone", db::Value(QStringLiteral("515-555-0100 ext 42")));
    // Each alternate state follows its own county: client 1 has a first county and a state and
    // gets IA. Its second county is empty, client 2 has counties but no state, and client 3 has no
    // counties, so these all stay Null.
    exec(QStringLiteral("INSERT INTO Clients (ID, State, Alt_County_1, Alt_County_2, Alt_County_3) VALUES "
                        "(1, 'IA', 'Polk', '', NULL), (2, NULL, 'Story', NULL, 'Linn'), (3, 'IA', NULL, NULL, NULL)"));
    {
        db::Connection c;
        c.Open(connectionString());
        c.AddColumn(QStringLiteral("Cases"),
                    db::ColumnDef{QStringLiteral("Probation Officer"), db::ColumnType::Text, 0, true, {}});
    }
    // "Smith, John" occurs twice and can be split without help, "Dept 7 (north)" needs a question,
    // and cases 4 and 5 have no officer text at all.
    exec(QStringLiteral("INSERT INTO Cases (ID, [Probation Officer], [Completion Code]) VALUES (1, 'Smith, John', 0), "
                        "(2, 'Smith, John', 3), (3, 'Dept 7 (north)', 3), (4, NULL, 0), (5, '', 0)"));
    QStringList asked;
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK,
                     "Remember to go to Administration, Auxiliary Tables, Office Locations to update your primary office "
                     "location.");
        RunContext run;
        prepare(run, {2, 23, 0});
        // Stands in for the conversion window: it notes each text it is asked about and fills in
        // the answer, and true means the answer is to be used.
        run.askOfficer = [&](const QString& text, updater::OfficerAnswer& a) {
            asked << text;
            a.organization = QStringLiteral("Dept 7");
            a.phone = QStringLiteral("555-0107");
            return true;
        };
        EXPECT_TRUE(updater::UpgradeTo2_20(run));
    }
    EXPECT_EQ(asked, QStringList({"Dept 7 (north)"}));
    EXPECT_EQ(values(QStringLiteral("SELECT ID || ':' || Location_Name || ':' || Address_Line_1 || ':' || Country_ID || ':' || "
                                    "Phone_Number FROM Office_Locations")),
              QStringList({"1:County Services:1 Main St:1:515-555-0100 ex"}));
    EXPECT_EQ(values(QStringLiteral("SELECT Address_Line_2 FROM Office_Locations")), QStringList({"Null"}));
    EXPECT_EQ(values(QStringLiteral("SELECT Office_Location_ID FROM Cases ORDER BY ID")), QStringList({"1", "1", "1", "1", "1"}));
    EXPECT_EQ(values(QStringLiteral("SELECT Alt_State_1 FROM Clients ORDER BY ID")), QStringList({"IA", "Null", "Null"}));
    EXPECT_EQ(values(QStringLiteral("SELECT Alt_State_2 FROM Clients ORDER BY ID")), QStringList({"Null", "Null", "Null"}));
    EXPECT_EQ(values(QStringLiteral("SELECT Alt_State_3 FROM Clients ORDER BY ID")), QStringList({"Null", "Null", "Null"}));
    // the officer texts became rows the cases point at, and the column is gone
    EXPECT_EQ(values(QStringLiteral("SELECT First_Name || '/' || Last_Name || '/' || Organization FROM Probation_Officers "
                                    "ORDER BY ID")),
              QStringList({"//Dept 7", "John/Smith/"}));
    // The phone, unlike the names, stays Null when nobody gave one.
    EXPECT_EQ(values(QStringLiteral("SELECT Phone_Number FROM Probation_Officers ORDER BY ID")),
              QStringList({"555-0107", "Null"}));
    // Smith has one case with completion code 0 and stays active. The only case of Dept 7 has code
    // 3, so that officer comes out inactive.
    EXPECT_EQ(values(QStringLiteral("SELECT Inactive FROM Probation_Officers ORDER BY ID")), QStringList({"1", "0"}));
    // Just the first three cases had an officer text. Officers are numbered in the order of their
    // texts, with "Dept" before "Smith", so cases 1 and 2 point at 2 and case 3 at 1.
    EXPECT_EQ(values(QStringLiteral("SELECT Probation_Officer_ID FROM Cases ORDER BY ID")).mid(0, 3),
              QStringList({"2", "2", "1"}));
    db::Connection c;
    c.Open(connectionString());
    EXPECT_FALSE(c.FieldExists(QStringLiteral("Cases"), QStringLiteral("Probation Officer")));
}

TEST_P(LaterStepsTest, AnOfficerTextNobodyCouldBeAskedAboutKeepsTheColumnAndTheVersion)
{
    buildAt({2, 19});
    {
        db::Connection c;
        c.Open(connectionString());
        c.AddColumn(QStringLiteral("Cases"),
                    db::ColumnDef{QStringLiteral("Probation Officer"), db::ColumnType::Text, 0, true, {}});
    }
    exec(QStringLiteral("INSERT INTO Cases (ID, [Probation Officer], [Completion Code]) VALUES (1, 'Smith, John Q', 0), "
                        "(2, 'Jones', 0)"));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Remember to go to Administration");
        EXPECT_FALSE(runStep(&updater::UpgradeTo2_20)); // no quick conversion window to ask
    }
    // What could be converted is done and its text cleared: "Jones" is now an officer. The text
    // that needed an answer stays in the column, so a later run finds exactly what is left to ask.
    EXPECT_EQ(values(QStringLiteral("SELECT [Probation Officer] FROM Cases ORDER BY ID")),
              QStringList({"Smith, John Q", "Null"}));
    EXPECT_EQ(values(QStringLiteral("SELECT Last_Name FROM Probation_Officers")), QStringList({"Jones"}));
    EXPECT_EQ(storedVersion(), "2.19.0");
}

TEST_P(LaterStepsTest, OfficerTextsSplitByTheirForm)
{
    struct Case {
        const char* text;
        const char* first;
        const char* last;
        bool ask;
    };
    // A comma splits the name only with a blank after it, so "Smith,John" is one last name. Three
    // words, digits or the letters "unk" in any letter case call for a question. A text that is
    // asked about is offered whole as the first name.
    const Case cases[] = {
        {"Smith", "", "Smith", false},
        {"John Smith", "John", "Smith", false},
        {"Smith, John", "John", "Smith", false},
        {"Smith,John", "", "Smith,John", false},
        {"  John   Smith ", "", "", true}, // a pair of blanks made one leaves two
        {"Smith, John Q", "Smith, John Q", "", true},
        {"Smith 555-1234", "Smith 555-1234", "", true},
        {"Bunker", "", "", true}, // UNK
        {"Ann Lee Only", "Ann Lee Only", "", true},
    };
    for (const Case& c : cases) {
        const updater::OfficerSplit s = updater::SplitOfficerText(QString::fromUtf8(c.text));
        EXPECT_EQ(s.ask, c.ask) << c.text;
        // For a text that is asked about, the offered answer is compared only where the table
        // gives one; an empty first name there means it is left unchecked.
        if (!c.ask || *c.first) {
            EXPECT_EQ(s.answer.firstName, QString::fromUtf8(c.first)) << c.text;
            EXPECT_EQ(s.answer.lastName, QString::fromUtf8(c.last)) << c.text;
        }
    }
}

TEST_P(LaterStepsTest, TheNewAlphabeticalIndexIsMadeEvenWithoutTheOldOneAndTheNoticeNamesWiden)
{
    buildAt({2, 20});
    {
        db::Connection c;
        c.Open(connectionString());
        // With the old index already gone, a step that insisted on dropping it first would fail
        // here.
        c.DropIndex(QStringLiteral("Clients"), QStringLiteral("Alphabetical"));
    }
    EXPECT_TRUE(runStep(&updater::UpgradeTo2_21));
    expectShapeAt({2, 21});
    // The 72 and 73 characters need the widened columns: an engine that enforces widths would
    // refuse the insert.
    exec(QStringLiteral("INSERT INTO [Mail Merge Notices] (Name, [Sort Name]) VALUES (?, ?)"),
         {db::Value(QString(72, u'n')), db::Value(QString(73, u's'))});
    EXPECT_EQ(labels.back(), "M:Changing [Mail Merge Notices].[Name],[Sort Name] Lengths. Please wait...");
}

TEST_P(LaterStepsTest, AStatementTheEngineRefusesLeavesTheItemAbsentAndTheNextRunMakesIt)
{
    buildAt({2, 21});
    // an index of that name is in the way of the lock table's index
    const QString physical = db::physicalIndexName(QStringLiteral("CV_Lock_Queue"), QStringLiteral("CV_Lock_Queue_Entry"));
    exec(QStringLiteral("CREATE TABLE InTheWay (ID INTEGER)"));
    exec(QStringLiteral("CREATE INDEX [") + physical + QStringLiteral("] ON InTheWay (ID)"));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "The following SQL Command failed: \r\nCREATE INDEX ");
        RunContext run;
        prepare(run, {2, 22, 0});
        EXPECT_EQ(updater::RunUpgradeSteps(run, updater::StandardUpgradePlan()), updater::RunOutcome::NotStamped);
        EXPECT_EQ(boxes.shown().front().style, ui::vbCritical);
        // the statement that ran
        EXPECT_TRUE(boxes.shown().front().prompt.contains(physical)) << boxes.shown().front().prompt.toStdString();
    }
    EXPECT_EQ(storedVersion(), "2.21.0");
    db::Connection c;
    c.Open(connectionString());
    // Only the index failed, yet the table is missing too: table and index come together or not at
    // all, so the next run's check does not mistake half an item for a finished one.
    EXPECT_FALSE(c.TableExists(QStringLiteral("CV_Lock_Queue")));
    // Closed before the obstacle is dropped, so that this connection cannot hold up the change.
    c.Close();
    exec(QStringLiteral("DROP TABLE InTheWay"));
    {
        RunContext run;
        prepare(run, {2, 22, 0});
        EXPECT_EQ(updater::RunUpgradeSteps(run, updater::StandardUpgradePlan()), updater::RunOutcome::AtTarget);
    }
    expectShapeAt({2, 22});
}

// A step of nothing but what its version adds (the shape of a new code
// table's step) checks and makes the table, and a second run shows the
// check again and changes nothing.
TEST_P(LaterStepsTest, AStepOfOnlyWhatItsVersionAddsShowsItsCheckOnEveryRun)
{
    buildAt({2, 21});
    // The lambda captures nothing, which lets it convert to the plain function pointer that Step
    // is.
    const Step onlyWhatItAdds = [](RunContext& run) {
        updater::MakeWhatTheVersionAdds(run, {2, 22});
        return run.complete();
    };
    const QString check = QStringLiteral("Checking for [CV_Lock_Queue] table...");
    EXPECT_TRUE(runStep(onlyWhatItAdds));
    // Exactly one status text: a step to 2.22 has a single table to look for.
    EXPECT_EQ(statuses, QStringList({check}));
    EXPECT_TRUE(messages.contains(QStringLiteral("Adding [CV_Lock_Queue] table. Please wait...")))
        << messages.join(u'|').toStdString();
    expectShapeAt({2, 22});

    statuses.clear();
    messages.clear();
    EXPECT_TRUE(runStep(onlyWhatItAdds));
    EXPECT_EQ(statuses, QStringList({check}));
    for (const QString& m : messages)
        EXPECT_FALSE(m.startsWith(QLatin1String("Adding"))) << m.toStdString();
    expectShapeAt({2, 22});
}

TEST_P(LaterStepsTest, TheAgencyWordsGoOnlyIntoTheColumnsTheStepAdds)
{
    buildAt({2, 22});
    {
        db::Connection c;
        c.Open(connectionString());
        // One of the four columns is there before the step, holding a word of the users' own that
        // must not be replaced.
        c.AddColumn(QStringLiteral("Parameters"),
                    db::ColumnDef{QStringLiteral("Agency_Name"), db::ColumnType::Text, 25, true, {}});
    }
    setParameter("Agency_Name", db::Value(QStringLiteral("Worksite")));
    EXPECT_TRUE(runStep(&updater::UpgradeTo2_23));
    const db::ResultTable r = [&] {
        db::Connection c;
        c.Open(connectionString());
        return c.Query(QStringLiteral("SELECT Agency_Name, Agency_Name_Plural, Agency_Name_Menu, Agency_Name_Menu_Plural FROM "
                                      "[Parameters] WHERE ID = 1"));
    }();
    EXPECT_EQ(r.rows[0][0], db::Value(QStringLiteral("Worksite")));
    // The other three columns are new and get the standard words. The ampersand marks the letter
    // that works as the access key in a menu.
    EXPECT_EQ(r.rows[0][1], db::Value(QStringLiteral("Agencies")));
    EXPECT_EQ(r.rows[0][2], db::Value(QStringLiteral("&Agency")));
    EXPECT_EQ(r.rows[0][3], db::Value(QStringLiteral("&Agencies")));
    expectShapeAt({2, 23});
}

// Every old shape the tests build (1.x and 2.0 to 2.4 on the file data
// source only, the server starting at 2.5), upgraded by a real run, has a new
// installation's schema: the same tables, columns with their types, widths,
// nullability and defaults, indexes with their order and uniqueness, and
// guards. There is no deliberate difference.
// The starts are taken in three runs so that they go side by side.
void LaterStepsTest::expectEveryOldShapeUpgradedHasANewInstallationsSchema(bool withOnePointX, int firstMinor, int lastMinor)
{
    // Taken once, before the loop, and used as the yardstick for every start.
    const QStringList newInstallation = newInstallationShape();
    QList<schema::Version> starts;
    if (isSqlite() && withOnePointX)
        starts << schema::Base;
    // The server's list begins at its oldest supported version: for the range 0 to 10 it starts
    // from 2.5, the file data source from 2.0. The current version itself is left out, as there is
    // nothing to upgrade from there.
    for (int minor = std::max(firstMinor, isSqlite() ? 0 : updater::kOldestServerVersion.minor);
         minor < schema::Current.minor && minor <= lastMinor; ++minor)
        starts << schema::Version{2, minor};
    // A range without starts would pass without having compared anything, so it counts as a
    // failure.
    ASSERT_FALSE(starts.isEmpty());
    for (const schema::Version from : starts) {
        SCOPED_TRACE(from.toString().toStdString());
        rebuildAt(from);
        // A client, a case and a payment, so that the questions scripted by answerRun() come up
        // and the conversions have rows to work on.
        exec(QStringLiteral("INSERT INTO Clients ([Last Name]) VALUES ('A')"));
        exec(QStringLiteral("INSERT INTO Cases ([File Number]) VALUES (4)"));
        exec(QStringLiteral("INSERT INTO [Payments Received] (Description) VALUES ('cash')"));
        {
            ScriptedBoxes boxes;
            answerRun(boxes, from);
            RunContext run;
            prepare(run, {schema::Current.major, schema::Current.minor, 0});
            EXPECT_EQ(updater::RunUpgradeSteps(run, updater::StandardUpgradePlan()), updater::RunOutcome::AtTarget);
        }
        EXPECT_EQ(storedVersion(), schema::Current.toString() + QStringLiteral(".0"));
        EXPECT_EQ(differences(fullShape(connectionString()), newInstallation), QStringList());
        // From here on each value is checked only if its step was part of the run. A later start
        // already had the column, and its content came from the fixture and not from a step.
        if (from < schema::Version{2, 6}) {
            EXPECT_EQ(value(QStringLiteral("SELECT Use_Waiting_List FROM [Parameters] WHERE ID = 1")).toInt(), 0);
        }
        if (from < schema::Version{2, 11}) {
            EXPECT_EQ(value(QStringLiteral("SELECT Receipt_Copies FROM [Parameters] WHERE ID = 1")).toInt(), 1);
        }
        if (from < schema::Version{2, 18}) {
            EXPECT_EQ(count(QStringLiteral("Payment_Types")), 8);
            // The payment entered as "cash" has become type 1 by way of the 2.18 step.
            EXPECT_EQ(values(QStringLiteral("SELECT Type_ID FROM [Payments Received]")), QStringList({"1"}));
        }
        if (from < schema::Version{2, 20}) {
            EXPECT_EQ(values(QStringLiteral("SELECT ID FROM Office_Locations")), QStringList({"1"}));
        }
        if (from < schema::Version{2, 23}) {
            EXPECT_EQ(value(QStringLiteral("SELECT Agency_Name_Menu FROM [Parameters] WHERE ID = 1")),
                      db::Value(QStringLiteral("&Agency")));
        }

        // a second run changes nothing: the database is at its version
        RunContext again;
        // No answers are scripted for this run, because a database at its target must not lead to
        // a question.
        prepare(again, {schema::Current.major, schema::Current.minor, 0});
        EXPECT_EQ(updater::RunUpgradeSteps(again, updater::StandardUpgradePlan()), updater::RunOutcome::AtTarget);
        EXPECT_FALSE(again.BackupDone);
    }
}

TEST_P(LaterStepsTest, EveryOldShapeUpToTwoPointTenUpgradedHasANewInstallationsSchema)
{
    // The three ranges 0 to 10, 11 to 16 and 17 on join without a gap, and the 1.x start is asked
    // for here alone so that it is taken once.
    expectEveryOldShapeUpgradedHasANewInstallationsSchema(true, 0, 10);
}

TEST_P(LaterStepsTest, EveryOldShapeFromTwoPointElevenToTwoPointSixteenUpgradedHasANewInstallationsSchema)
{
    expectEveryOldShapeUpgradedHasANewInstallationsSchema(false, 11, 16);
}

TEST_P(LaterStepsTest, EveryOldShapeFromTwoPointSeventeenOnUpgradedHasANewInstallationsSchema)
{
    expectEveryOldShapeUpgradedHasANewInstallationsSchema(false, 17, std::numeric_limits<int>::max());
}

} // namespace
