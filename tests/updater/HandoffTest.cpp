// CVUpdate's start-up from its argument and the hand-off file, and the
// endings of its window: the file goes whenever it was accepted, and the
// exit status is 0 only at the target version.
#include "UpdaterTest.h"

#include "core/WindowClosing.h"
#include "platform/db/Error.h"
#include "platform/ui/FormRegistry.h"
#include "reference/convert/frmQuickProbationConvert.h"
#include "startup/DataLocation.h"
#include "startup/GetDataPath.h"
#include "updater/Handoff.h"
#include "updater/frmCVUpdate.h"
#include "updater/steps/Steps.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace updatertest;
using updater::frmCVUpdate;

namespace {

// Drives the updater's window from start to finish in a scratch data folder. A test builds a
// database at some version, writes the ten hand-off values to handoff_ and loads frmCVUpdate with
// the quoted path. It then checks the exit status, the stored version, the session and whether the
// file is still there. Message boxes come up while load() runs, so their answers have to be
// scripted before it is called. The tests run once per engine, and those that depend on the file
// data source or on the server skip the other.
class HandoffTest : public UpdaterTest {
protected:
    void SetUp() override
    {
        UpdaterTest::SetUp();
        handoff_ = folder().file(QStringLiteral("Update-abc123.tmp"));
    }

    // Positions matter: 0 to 4 are connection strings and paths, 5 is the user id, 6 the word for
    // the data source, 7 to 9 the target's major, minor and revision. Tests that spoil a value do
    // it by index, so a new order here would make them spoil the wrong one. By default the target
    // is 2.5.0, and a null type picks the word that fits the engine under test.
    QStringList lines(int user = kAllowedUser, const char* type = nullptr, int minor = 5)
    {
        const core::Session& s = core::session();
        return {s.MainConnectionString,
                s.MainDatabaseFile,
                s.DataFolder,
                s.UsersConnectionString,
                s.SystemConnectionString,
                QString::number(user),
                type ? QString::fromLatin1(type) : (isSqlite() ? QStringLiteral("Access") : QStringLiteral("SQL")),
                QStringLiteral("2"),
                QString::number(minor),
                QStringLiteral("0")};
    }
    // Both quotes are part of a valid argument; with none or just one the window refuses it, as
    // the refusal cases show.
    QString quoted() const { return u'"' + handoff_ + u'"'; }

    // Loads the window with the argument and lets its activation run.
    void load(const QString& argument, const updater::UpgradePlan& plan = {})
    {
        frmCVUpdate& w = ui::form<frmCVUpdate>();
        // The plan has to be in place before Form_Load and Form_Activate, which work from the
        // window's own copy.
        w.plan = plan;
        w.Form_Load(argument);
        // A refusal can close the window during Form_Load, so it is looked up again before w is
        // used for the activation.
        if (ui::findForm<frmCVUpdate>())
            w.Form_Activate();
        EXPECT_EQ(ui::findForm<frmCVUpdate>(), nullptr) << "the window closes after the run";
    }
    bool handoffExists() const { return QFileInfo::exists(handoff_); }

    QString handoff_;
};
INSTANTIATE_ENGINE_TESTS(HandoffTest);

TEST(HandoffValues, AreReadAsCVWritesThemAndAsTheReaderSplitsThem)
{
    // A line break ends a value, and an empty line still counts as one, so later values keep their
    // positions: the text gives four values, the third empty.
    EXPECT_EQ(updater::ReadHandoffValues("a\r\nb c\r\n\r\nd"), QStringList({"a", "b c", "", "d"}));
    EXPECT_EQ(updater::ReadHandoffValues("one,two\nthree"), QStringList({"one", "two", "three"}));
    // Quotes keep a comma inside the value. Blanks before the opening quote and the text between
    // the closing quote and the next comma are dropped, and the final line break adds no further
    // value.
    EXPECT_EQ(updater::ReadHandoffValues("  \"quoted, with comma\" rest,next\r\n"), QStringList({"quoted, with comma", "next"}));
    updater::HandoffRecord r;
    QStringList ten = {"cs", "file", "folder/", "users", "system", "12", "Access", "2", "23", "7"};
    ASSERT_TRUE(updater::ParseHandoffRecord(ten, r));
    EXPECT_EQ(r.userId, 12);
    EXPECT_TRUE(r.isAccess);
    EXPECT_EQ(r.target.minor, 23);
    EXPECT_EQ(r.target.revision, 7);
    // These are the positions that must hold numbers. The user id is spoiled with a letter, the
    // version parts with 70000, which is a number but above what a version part may be.
    for (int at : {5, 7, 8, 9}) {
        QStringList bad = ten;
        bad[at] = at == 5 ? QStringLiteral("x12") : QStringLiteral("70000");
        EXPECT_FALSE(updater::ParseHandoffRecord(bad, r)) << at;
    }
    EXPECT_FALSE(updater::ParseHandoffRecord(ten.mid(0, 9), r));
    // A path with a blank arrives as two arguments. They are joined again with one blank, and the
    // program's own name in front is left out.
    EXPECT_EQ(updater::CommandLineArgument({"CVUpdate", "\"/tmp/a", "b.tmp\""}), "\"/tmp/a b.tmp\"");
    EXPECT_EQ(updater::CommandLineArgument({"CVUpdate"}), "");
}

TEST_P(HandoffTest, StartUpRefusesWhatIsNoHandoffAndDeletesOnlyAnAcceptedFile)
{
    if (!isSqlite())
        GTEST_SKIP() << "the start-up reads files only";
    buildAt({2, 5});
    struct Case {
        const char* name;
        QString argument;
        QStringList content; // written when not empty
        QString box; // the refusal's text
        // False while the argument has not led to an existing file; true once the file was found,
        // even if its content or its user is then refused.
        bool deleted;
    };
    const QString head = QStringLiteral("CVUpdate can only be run from within Corvane.");
    const QString logon = QStringLiteral("You logon information appears to be incorrect. You cannot post at this time.");
    QStringList badUser = lines(), badVersion = lines();
    badUser[5] = QStringLiteral("ANN");
    badVersion[7] = QStringLiteral("two");
    const QString missing = folder().file(QStringLiteral("gone.tmp"));
    const Case cases[] = {
        {"no argument", QString(), lines(), head, false},
        {"unquoted", handoff_, lines(), head + "\rUnknown command line argument of:\r" + handoff_, false},
        {"one quote", u'"' + handoff_, lines(), head + "\rUnknown command line argument of:\r\"" + handoff_, false},
        {"empty quotes", QStringLiteral("\"\""), lines(), head + "\rUnknown command line argument of:\r\"\"", false},
        {"missing file", u'"' + missing + u'"', {}, head + "\rCannot find file:\r" + missing, false},
        {"short file", quoted(), lines().mid(0, 9), head + "\rThe update file cannot be read:\r" + handoff_, true},
        {"user not a number", quoted(), badUser, head + "\rThe update file cannot be read:\r" + handoff_, true},
        {"version not a number", quoted(), badVersion, head + "\rThe update file cannot be read:\r" + handoff_, true},
        {"unknown user", quoted(), lines(99), logon, true},
        {"user without access", quoted(), lines(kRefusedUser), logon, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case may have deleted the file or left its own content, so each case starts
        // from a newly written one.
        QFile::remove(handoff_);
        if (!c.content.isEmpty())
            writeHandoff(handoff_, c.content);
        else
            writeHandoff(handoff_, lines()); // a file that the argument does not name
        {
            ScriptedBoxes boxes;
            boxes.answer(ui::vbOK, c.box.toUtf8().constData());
            load(c.argument);
            ASSERT_EQ(boxes.shown().size(), 1u);
            // A scripted answer may hold just the beginning of a text, so the whole prompt is
            // compared here.
            EXPECT_EQ(boxes.shown()[0].prompt, c.box);
            EXPECT_EQ(boxes.shown()[0].style, ui::vbInformation);
            EXPECT_EQ(boxes.shown()[0].title, "CVUpdate");
        }
        EXPECT_EQ(handoffExists(), !c.deleted);
        EXPECT_EQ(updater::exitStatus(), 1);
        EXPECT_FALSE(core::session().LoggedOn);
    }
    EXPECT_EQ(storedVersion(), "2.5.0");
}

TEST_P(HandoffTest, AnAcceptedHandoffTakesTheUserFromTheUsersDatabaseAndIsDeletedAfterTheRun)
{
    // The database is already at the target 2.5.0, so the run has nothing to upgrade and still has
    // to end with status 0.
    buildAt({2, 5});
    writeHandoff(handoff_, lines());
    load(quoted());
    EXPECT_FALSE(handoffExists());
    EXPECT_EQ(updater::exitStatus(), 0);
    const core::Session& s = core::session();
    // The hand-off carries the user's id and no name, so "ANN" has to have been looked up.
    EXPECT_EQ(s.CurrentUserName, "ANN");
    EXPECT_EQ(s.CurrentUserID, kAllowedUser);
    EXPECT_TRUE(s.LoggedOn);
    EXPECT_EQ(s.IsAccess, isSqlite());
    EXPECT_EQ(s.SQLDateDelimiter, isSqlite() ? "#" : "'");
}

TEST_P(HandoffTest, OnlyAccessInItsOwnLetterCaseIsTheFileDataSource)
{
    if (!isSqlite())
        GTEST_SKIP() << "the start-up reads files only";
    buildAt({2, 5});
    writeHandoff(handoff_, lines(kAllowedUser, "access"));
    load(quoted());
    // The word "access" is no reading error: the record is accepted, but taken as the other data
    // source, which also changes the date delimiter from # to an apostrophe.
    EXPECT_FALSE(core::session().IsAccess);
    EXPECT_EQ(core::session().SQLDateDelimiter, "'");
    EXPECT_FALSE(handoffExists());
}

TEST_P(HandoffTest, TheWindowUpgradesADataFolderAtTwoPointTwo)
{
    if (!isSqlite())
        GTEST_SKIP() << "the server starts at 2.5";
    buildAt({2, 2});
    writeHandoff(handoff_, lines());
    int activations = 0;
    updater::UpgradePlan plan = updater::StandardUpgradePlan();
    // the window is activated again while the run goes on: no second run
    plan.steps.prepend({{2, 3}, [&](updater::RunContext&) {
                            // Had the nested activation started a second run, this step would have
                            // been entered again and the count would pass 1. The window must also
                            // survive the nested call, because the outer run is still using it.
                            ++activations;
                            ui::form<frmCVUpdate>().Form_Activate();
                            EXPECT_NE(ui::findForm<frmCVUpdate>(), nullptr);
                            return true;
                        }});
    ScriptedBoxes boxes;
    boxes.answer(ui::vbYes, "Will you be taking photos of your clients?");
    boxes.answer(ui::vbOK, "Make sure and update Completion Codes");
    load(quoted(), plan);
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(storedVersion(), "2.5.0");
    EXPECT_EQ(updater::exitStatus(), 0);
    EXPECT_FALSE(handoffExists());
    EXPECT_TRUE(copyExists());
}

TEST_P(HandoffTest, TheOfficerQuestionIsTheQuickConversionWindowAndItsAnswerLandsInTheRows)
{
    struct From {
        schema::Version version;
        int target;
        bool fileOnly;
    };
    // The officer texts are converted on two routes, in the step to 2.2 and in the step to 2.20,
    // and both have to end in the same rows.
    for (const From& from : {From{{2, 1}, 2, true}, From{{2, 19}, 20, false}}) {
        if (from.fileOnly && !isSqlite())
            continue; // the server starts at 2.5
        SCOPED_TRACE(from.version.toString().toStdString());
        {
            // Both passes use the same database, so the tables of the first have to go before the
            // second version is built. The inner block closes the connection before buildAt.
            db::Connection c;
            c.Open(connectionString());
            for (const QString& t : c.catalog().tableNames())
                c.DropTable(t);
        }
        QFile::remove(copyFile());
        buildAt(from.version);
        // A database built at 2.19 no longer has the text column, so it is put back by hand to
        // give the 2.20 step something to convert.
        if (from.version.minor == 19) {
            db::Connection c;
            c.Open(connectionString());
            c.AddColumn(QStringLiteral("Cases"),
                        db::ColumnDef{QStringLiteral("Probation Officer"), db::ColumnType::Text, 0, true, {}});
        }
        exec(QStringLiteral("INSERT INTO Cases (ID, [Probation Officer], [Completion Code]) VALUES (1, 'Dept 7 (north)', 0), "
                            "(2, 'Smith, John Q', 0), (3, 'Dept 7 (north)', 3)"));
        writeHandoff(handoff_, lines(kAllowedUser, nullptr, from.target));
        // the keys a person presses in each window that comes up
        QStringList asked;
        QString organization;
        // The conversion window is modal and load() does not return while it is open, so a timer
        // does the typing from within the event loop. A text already answered is passed over,
        // which keeps a later tick from answering the same window twice.
        QTimer person;
        person.setInterval(10);
        QObject::connect(&person, &QTimer::timeout, [&] {
            auto* d = ui::findForm<reference::frmQuickProbationConvert>();
            if (!d || !d->isVisible() || asked.contains(d->txtOriginal->text()))
                return;
            asked << d->txtOriginal->text();
            EXPECT_TRUE(d->isModal());
            EXPECT_EQ(d->parentWidget(), ui::findForm<frmCVUpdate>());
            if (d->txtOriginal->text() == QLatin1String("Dept 7 (north)")) {
                QTest::keyClick(d->cmdOrganization, Qt::Key_Space);
                QTest::keyClicks(d->txtCaseAlert, QStringLiteral("call first"));
                // Read before OK is pressed, while the window still holds the text; the stored row
                // is compared with it further down.
                organization = d->txtOrganization->text();
                QTest::keyClick(d->cmdOK, Qt::Key_Space);
            } else {
                QTest::keyClick(d->cmdIgnore, Qt::Key_Space);
            }
        });
        person.start();
        ScriptedBoxes boxes;
        if (from.target == 20)
            boxes.answer(ui::vbOK, "Remember to go to Administration, Auxiliary Tables, Office Locations");
        updater::UpgradePlan plan = updater::StandardUpgradePlan();
        plan.convertFiles = {};
        load(quoted(), plan);
        person.stop();
        // Three cases hold two different texts, so two windows come up: a text shared by several
        // cases is asked about once.
        EXPECT_EQ(asked, QStringList({"Dept 7 (north)", "Smith, John Q"}));
        EXPECT_EQ(storedVersion(), QStringLiteral("2.%1.0").arg(from.target));
        db::Connection c;
        c.Open(connectionString());
        const db::ResultTable officers =
            c.Query(QStringLiteral("SELECT ID, First_Name, Last_Name, Organization FROM Probation_Officers"));
        ASSERT_EQ(officers.rows.size(), 1u);
        EXPECT_TRUE(organization.startsWith(QLatin1String("Dept 7 ("))) << organization.toStdString();
        EXPECT_EQ(officers.rows[0][3].toString(), organization);
        QStringList linked;
        for (const auto& r : c.Query(QStringLiteral("SELECT Probation_Officer_ID, Alert_Message FROM Cases ORDER BY ID")).rows)
            linked << r[0].toString() + u'/' + r[1].toString();
        const QString dept = officers.rows[0][0].toString();
        // Cases 1 and 3 share the new officer and the alert typed once. Case 2, whose text was
        // ignored, gets officer 0 and no alert.
        EXPECT_EQ(linked, QStringList({dept + "/call first", "0/", dept + "/call first"}));
        EXPECT_FALSE(c.FieldExists(QStringLiteral("Cases"), QStringLiteral("Probation Officer")));
    }
}

TEST_P(HandoffTest, AFailedStepStillReleasesCVWithTheStoredVersionAndAFailingStatus)
{
    buildAt({2, 5});
    writeHandoff(handoff_, lines(kAllowedUser, nullptr, 7));
    updater::UpgradePlan plan;
    plan.steps = {{{2, 6}, [](updater::RunContext&) { return true; }},
                  {{2, 7}, [](updater::RunContext& run) -> bool {
                       // The callback returns true even though its statement fails, so the run has
                       // to learn of the failure from run.change. The version then stays at 2.5.0
                       // although the 2.6 step succeeded, because a partly finished run is not
                       // stamped.
                       run.change([](db::Connection& c) { c.Execute(QStringLiteral("UPDATE NoSuchTable SET x = 1")); });
                       return true;
                   }}};
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "Cannot continue. Try again later after everyone exits the application.");
    load(quoted(), plan);
    EXPECT_EQ(storedVersion(), "2.5.0");
    EXPECT_EQ(updater::exitStatus(), 1);
    EXPECT_FALSE(handoffExists());
}

TEST_P(HandoffTest, TheLocateDialogCancelledEndsTheProgramAndStillReleasesCV)
{
    if (!isSqlite())
        GTEST_SKIP() << "files only";
    buildAt({2, 2});
    writeHandoff(handoff_, lines());
    const QString moved = folder().file(QStringLiteral("elsewhere.mdb"));
    // With CV.MDB renamed the start-up cannot find its database and has to offer the locate
    // dialog.
    ASSERT_TRUE(QFile::rename(folder().file(QStringLiteral("CV.MDB")), moved));
    startup::InstallStartupHooks();
    bool offered = false;
    // Looks again every 5 ms until the dialog is visible, then cancels it. It is queued before
    // load(), which is held up while the dialog is open.
    std::function<void()> cancelWhenShown = [&] {
        auto* d = ui::findForm<startup::GetDataPath>();
        if (!d || !d->isVisible()) {
            QTimer::singleShot(5, cancelWhenShown);
            return;
        }
        offered = true;
        d->cmdCancel->click();
    };
    QTimer::singleShot(0, cancelWhenShown);
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "CVUpdate terminated. \r\n\r\nThis must be set up before you may use the application.");
    load(quoted(), updater::StandardUpgradePlan());
    EXPECT_TRUE(offered);
    EXPECT_TRUE(core::ProgramEnding());
    EXPECT_FALSE(handoffExists());
    EXPECT_EQ(updater::exitStatus(), 1);
    // Cancelling must not leave a new, empty database in the place of the moved one.
    EXPECT_FALSE(QFileInfo::exists(folder().file(QStringLiteral("CV.MDB"))));
    EXPECT_FALSE(copyExists());
}

TEST_P(HandoffTest, AServerDatabaseBelowTwoPointFiveIsRefusedAndCVReleased)
{
    if (isSqlite())
        GTEST_SKIP() << "the file data source has these steps";
    buildAt({2, 4});
    writeHandoff(handoff_, lines(kAllowedUser, nullptr, 23));
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "A PostgreSQL database can be upgraded from version 2.5 on only");
    load(quoted(), updater::StandardUpgradePlan());
    EXPECT_EQ(storedVersion(), "2.4.0");
    EXPECT_EQ(updater::exitStatus(), 1);
    EXPECT_FALSE(handoffExists());
    // The refusal comes before any step has touched the tables, so the shape is still that of 2.4.
    expectShapeAt({2, 4});
}

} // namespace
