#include "queueprocessor/QueueSettings.h"

#include "core/Session.h"
#include "platform/ui/MsgBox.h"
#include "platform/settings/Settings.h"
#include "support/ScriptedBoxes.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

constexpr const char* kIncomplete = "This workstation has an incomplete setup for Corvane.";

// One row of the table: the settings to store and what must come of them. The main and the users
// string are expected separately, since one can be built while the other is not.
struct SettingsCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> data; // "CV" \ "Data" values
    // How many times the incomplete-setup box appears. It is not one per missing value: with
    // nothing stored, type, folder and server name are all absent and two boxes come up.
    int boxes;
    // The expected return value. It can be false although a main string was built, as in the case
    // with an empty type.
    bool complete;
    const char* main; // the main connection string, "<data>" standing for the data folder
    bool usersBuilt;
};

TEST(QueueSettingsTest, TheConnectionStringsFromTheSettingsStore)
{
    testenv::TestFolder folder;
    // the files in other letter case than the program names them
    const QString data = folder.file("office");
    QDir().mkpath(data);
    // The expected strings carry these names as they are on disk, so the lookup has to ignore
    // letter case and then use the name it found.
    for (const char* f : {"cv.MDB", "Cv_Users.MDB"}) {
        QFile file(data + '/' + f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // A placeholder keeps the table free of the temporary path; it is replaced once when the
    // settings are stored and again when the strings are compared.
    const char* path = "<data>";
    const std::vector<SettingsCase> cases = {
        {"nothing at all", {}, 2, false, "", false},
        {"a file database",
         {{"Datasource Type", "Access"}, {"CV Data Path", path}},
         0,
         true,
         "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=<data>/cv.MDB;Persist Security Info=False;User ID=;Password=;",
         true},
        {"\"access\" in other letter case is the server",
         {{"Datasource Type", "access"}, {"CV Data Path", path}, {"Server Name", "db:5433"}, {"Trusted Connection", "Yes"}},
         0,
         true,
         "Provider=SQLOLEDB.1;Integrated Security=SSPI;Data Source=db:5433;Persist Security Info=False;Initial "
         "Catalog=Corvane;",
         true},
        {"the server with a user; no password in the string",
         {{"Datasource Type", "SQL Server"},
          {"CV Data Path", path},
          {"Server Name", "db"},
          {"Trusted Connection", "No"},
          {"Server User ID", "clerk"}},
         0,
         true,
         "Provider=SQLOLEDB.1;Data Source=db;Persist Security Info=False;Initial Catalog=Corvane;UID=clerk;Pwd=;",
         true},
        {"the server without Trusted Connection",
         {{"Datasource Type", "SQL Server"}, {"CV Data Path", path}, {"Server Name", "db"}},
         1,
         false,
         "",
         true},
        {"\"yes\" is not \"Yes\"",
         {{"Datasource Type", "SQL Server"}, {"CV Data Path", path}, {"Server Name", "db"}, {"Trusted Connection", "yes"}},
         1,
         false,
         "",
         true},
        {"the server without its name",
         {{"Datasource Type", "SQL Server"}, {"CV Data Path", path}, {"Trusted Connection", "Yes"}},
         1,
         false,
         "",
         true},
        {"an empty type with complete server values",
         {{"CV Data Path", path}, {"Server Name", "db"}, {"Trusted Connection", "Yes"}},
         1,
         false,
         "Provider=SQLOLEDB.1;Integrated Security=SSPI;Data Source=db;Persist Security Info=False;Initial Catalog=Corvane;",
         true},
        {"no data folder", {{"Datasource Type", "Access"}}, 1, false, "", false},
    };
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the whole section, or a "Server Name" left by one case would complete a later one
        // that is meant to lack it.
        settings::DeleteSetting("CV", "Data");
        for (const auto& [key, v] : c.data)
            settings::SaveSetting("CV", "Data", key, QString::fromLatin1(v).replace("<data>", data));
        // A fresh session, so that a string built for the case before cannot pass for this one's
        // result.
        core::session() = core::Session();
        ScriptedBoxes boxes;
        for (int i = 0; i < c.boxes; ++i)
            boxes.answer(ui::vbOK, kIncomplete);
        EXPECT_EQ(queueprocessor::BuildQueueConnectionStrings(), c.complete);
        // Counts the boxes really shown, so a case that expects none also fails when one turns up.
        EXPECT_EQ(boxes.shown().size(), size_t(c.boxes));
        for (const auto& box : boxes.shown()) {
            EXPECT_EQ(box.style, int(ui::vbCritical));
            EXPECT_EQ(box.title, "CVProcessDisqualificationsQueue");
        }
        const core::Session& s = core::session();
        EXPECT_EQ(s.MainConnectionString, QString::fromLatin1(c.main).replace("<data>", data));
        // The users string points to a file even when the main database is on the server, so it
        // depends on the data folder and not on the type.
        if (c.usersBuilt)
            EXPECT_EQ(s.UsersConnectionString, "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + data
                                                   + "/Cv_Users.MDB;Persist Security Info=False;User ID=;Password=;");
        else
            EXPECT_EQ(s.UsersConnectionString, "");
    }
}

TEST(QueueSettingsTest, TheDialectFollowsTheType)
{
    testenv::TestFolder folder;
    // No database file is created in this test, yet the build succeeds: it needs the settings, not
    // the files.
    settings::SaveSetting("CV", "Data", "CV Data Path", folder.path());
    settings::SaveSetting("CV", "Data", "Datasource Type", "Access");
    EXPECT_TRUE(queueprocessor::BuildQueueConnectionStrings());
    EXPECT_TRUE(core::session().IsAccess);
    EXPECT_EQ(core::session().SQLTrue, "TRUE");
    // The folder is stored without a trailing slash and the session gets one added, so file names
    // can be appended directly.
    EXPECT_EQ(core::session().DataFolder, folder.path() + '/');

    // Neither the settings nor the session are cleared here. The second build keeps the data
    // folder and has to replace the file dialect, SQLTrue going from "TRUE" to "1".
    settings::SaveSetting("CV", "Data", "Datasource Type", "SQL Server");
    settings::SaveSetting("CV", "Data", "Server Name", "db");
    settings::SaveSetting("CV", "Data", "Trusted Connection", "Yes");
    EXPECT_TRUE(queueprocessor::BuildQueueConnectionStrings());
    EXPECT_TRUE(core::session().IsSQLServer);
    EXPECT_EQ(core::session().SQLTrue, "1");
}

} // namespace
