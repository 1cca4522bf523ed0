// The utilities of a file main database: compaction and current users.
#include "MainWindowTest.h"

#include "core/WindowClosing.h"
#include "mainwindow/Compaction.h"

#include <memory>

namespace {

// The status callback records the text of each message in order, so a test can check which steps
// were announced and in what sequence.
class FileUtilities : public mwtest::MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        core::session().MainDatabaseFile = folder().file(QStringLiteral("CV.MDB"));
    }
    // A null value leaves Photograph null, which makes a client that the clearing has nothing to
    // do for.
    void addClient(const db::Value& photo)
    {
        exec(QStringLiteral("INSERT INTO Clients ([Last Name], Photograph) VALUES ('Able', ?)"), {photo});
    }
    std::vector<QString> statusTexts;
    // The first argument is dropped, while an empty message is recorded like the others, so it
    // counts towards the size of statusTexts.
    mainwindow::CompactionStatus status = [this](const QString&, const QString& message) {
        statusTexts.push_back(message);
    };
};

TEST_P(FileUtilities, CompactionClearsThePhotoCopiesFirst)
{
    // The first copy is 2000 zero bytes: not null, so it must be counted and cleared like the
    // other two.
    for (int i = 0; i < 3; ++i)
        addClient(db::Value(QByteArray(2000, char(i))));
    // The fourth client has no photo, so the message says 3 although four rows stay in the table.
    addClient(db::Value());
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Compacting complete.");
        mainwindow::CompactMainDatabase(status);
    }
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Clients WHERE Photograph IS NOT NULL")).toLong(), 0);
    EXPECT_EQ(count(QStringLiteral("Clients")), 4);
    ASSERT_EQ(statusTexts.size(), 4u);
    EXPECT_EQ(statusTexts[0], QStringLiteral("Removing temporary photo information... Please wait..."));
    EXPECT_EQ(statusTexts[1], QStringLiteral("Removing 3 temporary photo information... Please wait..."));
    EXPECT_EQ(statusTexts[2], QStringLiteral("Compacting... Please wait..."));
    EXPECT_EQ(statusTexts[3], QString()); // the message window goes
}

// "Compacting complete." (or why not) comes once the wait's message window
// has gone, not over it.
TEST_P(FileUtilities, TheMessageWindowGoesBeforeTheOutcomeIsTold)
{
    for (const bool inUse : {false, true}) {
        SCOPED_TRACE(inUse ? "in use" : "compacted");
        ScriptedBoxes boxes;
        bool up = false;
        std::vector<bool> upAtBox;
        core::MessageWindowHooks hooks;
        hooks.show = [&](const QString&, const QString&) { up = true; };
        // If a box has been shown while the window is still up, upAtBox grows to the number of
        // boxes, here 1. With no box yet it is resized to 0 and stays empty, which is what the
        // last check wants.
        hooks.unload = [&] {
            if (up)
                upAtBox.resize(boxes.shown().size(), true);
            up = false;
        };
        core::setMessageWindowHooks(hooks);
        // Opened in the second pass only, and closed again at the end of that pass.
        std::unique_ptr<db::Connection> elsewhere;
        if (inUse) {
            elsewhere = std::make_unique<db::Connection>();
            elsewhere->Open(connectionString());
        }
        boxes.answer(ui::vbOK, inUse ? "Cannot compact at this time." : "Compacting complete.");
        mainwindow::CompactMainDatabase(core::ShowMessageStatus);
        EXPECT_FALSE(up);
        EXPECT_TRUE(upAtBox.empty()) << "the message window was still up when the box came";
    }
}

TEST_P(FileUtilities, ADatabaseInUseIsNotCompactedButThePhotosAreCleared)
{
    addClient(db::Value(QByteArray(10, 'x')));
    db::Connection elsewhere;
    elsewhere.Open(connectionString());
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Cannot compact at this time. Currently in use.");
        mainwindow::CompactMainDatabase(status);
    }
    // The clearing comes before the attempt to compact, so it holds although the compaction was
    // refused.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Clients WHERE Photograph IS NOT NULL")).toLong(), 0);
    EXPECT_EQ(statusTexts[1], QStringLiteral("Removing 1 temporary photo information... Please wait..."));

    // the computers that have it open
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "HOST-A");
    mainwindow::ListCurrentUsers();
    EXPECT_NE(boxes.texts()[0].find("Current Computers In Use:"), std::string::npos);
}

// compaction and the roster of computers exist for file databases only
INSTANTIATE_TEST_SUITE_P(Engines, FileUtilities, ::testing::Values(db::Engine::Sqlite), testenv::engineName);

} // namespace
