// The window's load as a table of settings: which frames show, what their
// boxes hold, and where Corvane's frame stands.
#include "LocshiftTest.h"

#include "support/ScreenFit.h"

#include "utilities/locshift/LocationCheck.h"
#include <QLayout>

namespace {

using namespace locshifttest;
using locshift::frmLocshift;

// One stored setting, written by the table loop before the window loads. The value goes through
// place() first, so a row can name a folder whose real path is known only at run time.
struct Setting {
    const char* app;
    const char* key;
    const char* value; // "<cv>" and the like: the test's data folders
};

// One row of the table: what is stored before the load, then what the window must show after it.
// Rows are filled by position and may stop early, leaving the rest at the defaults here. A new
// field therefore belongs at the end, or the values in the longer rows shift into the wrong
// members.
struct LoadCase {
    // Labels failures, but also steers the setup: a row whose name starts with "Brevane" gets a
    // stored Brevane password, so renaming that row changes what it tests.
    const char* name;
    std::vector<Setting> settings;
    // It is saved for server "db" and user "clerk", so a row that uses it must store those same
    // two values.
    const char* cvPassword = nullptr; // in the password file, for the stored server and user
    // The complete list: a frame left out must be hidden, and an empty list means no frame shows.
    std::vector<ProductId> shown;
    // what the shown frames hold
    std::vector<std::pair<ProductId, const char*>> locations, statuses;
    // Checked, like the trust and user fields, only when Corvane's frame is visible. The two
    // password flags are checked on every row.
    bool cvOnServer = false;
    bool cvTrusted = false;
    const char* cvUser = "";
    bool cvPasswordHeld = false; // the box holds the placeholder
    const char* bvServer = "";
    bool bvTrusted = false;
    const char* bvUser = "";
    bool bvPasswordHeld = false;
};

class LocshiftLoadTest : public LocshiftTest {
protected:
    // Takes its text by value because replace() edits in place. Text without a marker comes back
    // unchanged, and the folder members must be filled before the first call.
    QString place(QString text) const
    {
        return text.replace("<cv>", cv_).replace("<kx>", kx_).replace("<bv>", bv_).replace("<other>", other_);
    }
    QString cv_, kx_, bv_, other_;
};

TEST_F(LocshiftLoadTest, TheFramesFollowTheSettings)
{
    // The file is in lower case while the expected status names CV_USERS.MDB, so the rows that use
    // this folder also need a lookup that ignores case.
    cv_ = dataFolder("office", {"cv_users.mdb"});
    kx_ = dataFolder("system", {"VTSYS.MDB"});
    bv_ = dataFolder("brevane", {"BV_USERS.MDB"});
    // One folder serves three products. The Dellmor setting points at Corvane's folder instead,
    // which is how that row reaches its "Not Found" status.
    other_ = dataFolder("others", {"EX.MDB", "TVL_USERS.MDB", "DL_USERS.MDB"});
    // Every row is compared against all six products, so a frame that shows when it should not
    // fails as well as one that is missing.
    const std::vector<ProductId> all{ProductId::Brevane, ProductId::Corvane, ProductId::Pellith,
                                     ProductId::Taviel,  ProductId::Quenmar, ProductId::Dellmor};
    const std::vector<LoadCase> cases = {
        {"nothing set up", {}, nullptr, {}},
        {"a workstation as set up by CV: the file database, a path without its \"/\"",
         {{"CV", "CV Data Path", "<cv>"}, {"CV", "Datasource Type", "Access"}, {"KX", "KX Data Path", "<kx>/"}},
         nullptr,
         {ProductId::Corvane, ProductId::Quenmar},
         {{ProductId::Corvane, "<cv>/"}, {ProductId::Quenmar, "<kx>/"}},
         {{ProductId::Corvane, "CV_USERS.MDB File Exists"}, {ProductId::Quenmar, "VTSYS.MDB File Exists"}}},
        {"the server exactly, trusted by any other word than \"No\"",
         {{"CV", "CV Data Path", "<kx>"},
          {"CV", "Datasource Type", "SQL Server"},
          {"CV", "Server Name", "db:5433"},
          {"CV", "Trusted Connection", "yes"},
          {"CV", "Server User ID", "clerk"}},
         nullptr,
         {ProductId::Corvane},
         {},
         {{ProductId::Corvane, "CV_USERS.MDB Not Found"}},
         true,
         true},
        {"\"sql server\" is not the server",
         {{"CV", "CV Data Path", "<cv>"},
          {"CV", "Datasource Type", "sql server"},
          {"CV", "Server Name", "db"},
          {"CV", "Trusted Connection", "No"}},
         nullptr,
         {ProductId::Corvane}},
        {"the server with a user and a stored password",
         {{"CV", "CV Data Path", "<cv>"},
          {"CV", "Datasource Type", "SQL Server"},
          {"CV", "Server Name", "db"},
          {"CV", "Trusted Connection", "No"},
          {"CV", "Server User ID", "clerk"}},
         "s3cret",
         {ProductId::Corvane},
         {},
         {},
         true,
         false,
         "clerk",
         true},
        {"Brevane with its own server and password, the other products",
         {{"BV", "Server Name", "bvdb"},
          {"BV", "Server User ID", "bvclerk"},
          {"BV", "BV Data Path", "<bv>"},
          {"EX", "EX Data Path", "<other>"},
          {"TVL", "TVL Data Path", "<other>"},
          {"DL", "DL Data Path", "<cv>"}},
         nullptr,
         {ProductId::Brevane, ProductId::Pellith, ProductId::Taviel, ProductId::Dellmor},
         {{ProductId::Brevane, "<bv>/"}, {ProductId::Pellith, "<other>/"}},
         {{ProductId::Brevane, "BV_USERS.MDB File Exists"},
          {ProductId::Pellith, "EX.MDB File Exists"},
          {ProductId::Taviel, "TVL_USERS.MDB File Exists"},
          {ProductId::Dellmor, "DL_USERS.MDB Not Found"}},
         false,
         false,
         "",
         false,
         "bvdb",
         false,
         "bvclerk",
         true},
        {"only Sarnel has a server name: the frame shows Brevane's own (empty) values",
         {{"Sarnel", "Server Name", "sarneldb"}, {"Sarnel", "Server User ID", "sclerk"}},
         nullptr,
         {ProductId::Brevane},
         {{ProductId::Brevane, ""}},
         {{ProductId::Brevane, "Brevane not installed."}}},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from nothing. Without this the Sarnel row would still find the Brevane
        // server and user stored by the row before it.
        clearSettings();
        for (const Setting& s : c.settings)
            set(s.app, s.key, place(QString::fromLatin1(s.value)));
        // Brevane's password lives in its own settings
        if (QString::fromLatin1(c.name).startsWith("Brevane"))
            settings::SaveOtherProductPassword("BV", "Data", "Server Password", "bvpass");
        // A failed save ends the whole test here, since the password checks below would mean
        // nothing without it.
        if (c.cvPassword)
            ASSERT_TRUE(startup::SaveServerPassword("db", "clerk", QString::fromLatin1(c.cvPassword)));
        // The load comes after all settings and passwords are stored, because the checks below
        // look at what it read from them.
        frmLocshift& w = load();
        for (ProductId id : all) {
            const bool expected = std::find(c.shown.begin(), c.shown.end(), id) != c.shown.end();
            // isVisible() is true only when the parents are visible too, so this also needs load()
            // to leave the window showing.
            EXPECT_EQ(w.frame(id).frame->isVisible(), expected) << w.frame(id).frame->objectName().toStdString();
        }
        for (const auto& [id, text] : c.locations)
            EXPECT_EQ(w.frame(id).txtLocation->text(), place(QString::fromLatin1(text)));
        for (const auto& [id, text] : c.statuses)
            EXPECT_EQ(w.frame(id).lblStatus->text(), QString::fromLatin1(text));

        locshift::ServerFields& cv = w.cvServer();
        if (w.frame(ProductId::Corvane).frame->isVisible()) {
            EXPECT_EQ(cv.optSQLServer->isChecked(), c.cvOnServer);
            EXPECT_EQ(cv.optAccess->isChecked(), !c.cvOnServer);
            EXPECT_EQ(cv.txtServer->isVisible(), c.cvOnServer);
            EXPECT_EQ(cv.cmdTest->isVisible(), c.cvOnServer);
            EXPECT_EQ(cv.info[0]->isVisible(), c.cvOnServer);
            EXPECT_EQ(cv.chkTrust->isChecked(), c.cvTrusted);
            // The user box needs both the server and an untrusted connection. With server and
            // trust both true it must be hidden.
            EXPECT_EQ(cv.txtUser->isVisible(), c.cvOnServer && !c.cvTrusted);
            EXPECT_EQ(cv.info[3]->isVisible(), c.cvOnServer && !c.cvTrusted);
            // The trusted row stores "clerk" but expects the default empty text, so a stored user
            // must not reach the box there.
            EXPECT_EQ(cv.txtUser->text(), QString::fromLatin1(c.cvUser));
            if (!c.cvOnServer)
                EXPECT_EQ(cv.txtServer->text(), "") << "the server's values stay unread";
        }
        EXPECT_EQ(cv.txtPassword->echoMode(), QLineEdit::Password);
        // Only whether the box is filled is compared, on hidden frames too.
        EXPECT_EQ(!cv.txtPassword->text().isEmpty(), c.cvPasswordHeld);
        if (c.cvPassword)
            EXPECT_NE(cv.txtPassword->text(), QString::fromLatin1(c.cvPassword)) << "never the password itself";
        locshift::ServerFields& bv = w.bvServer();
        if (w.frame(ProductId::Brevane).frame->isVisible()) {
            EXPECT_EQ(bv.txtServer->text(), QString::fromLatin1(c.bvServer));
            EXPECT_EQ(bv.chkTrust->isChecked(), c.bvTrusted);
            EXPECT_EQ(bv.txtUser->text(), QString::fromLatin1(c.bvUser));
            // Brevane's server box shows whenever its frame does, while Corvane's follows the
            // choice of data source.
            EXPECT_TRUE(bv.txtServer->isVisible());
        }
        EXPECT_EQ(bv.txtPassword->echoMode(), QLineEdit::Password);
        EXPECT_EQ(!bv.txtPassword->text().isEmpty(), c.bvPasswordHeld);
        EXPECT_NE(bv.txtPassword->text(), "bvpass");
        // Stricter than the line above: the password may not appear even as part of a longer text.
        EXPECT_FALSE(bv.txtPassword->text().contains("bvpass"));

        // Corvane's frame takes the top of the left column when Brevane's is hidden
        QGroupBox* fraBV = w.frame(ProductId::Brevane).frame;
        QGroupBox* cvFrame = w.frame(ProductId::Corvane).frame;
        const int top = w.layout()->contentsRect().top();
        if (fraBV->isVisible())
            EXPECT_EQ(fraBV->y(), top);
        if (cvFrame->isVisible()) {
            // The sum is the last pixel row of Brevane's frame. With y 10 and height 100 that is
            // 109, so Corvane's frame must start at 110 or lower.
            if (fraBV->isVisible())
                EXPECT_GT(cvFrame->y(), fraBV->y() + fraBV->height() - 1);
            else
                EXPECT_EQ(cvFrame->y(), top) << "in Brevane's place at the top";
        }
    }
}

// Gives all six products a long path and both server frames a server name, so the layout is
// measured at its fullest.
TEST_F(LocshiftLoadTest, TheWindowFitsASmallScreenWithEveryFrameShown)
{
    const QString data = dataFolder("a folder with a rather long name for a data folder on a network share");
    for (const char* app : {"BV", "CV", "EX", "TVL", "KX", "DL"}) {
        // The array is kept in a variable so that the pointer from constData() stays valid during
        // the call. "BV" gives "BV Data Path".
        const QByteArray key = QByteArray(app) + " Data Path";
        set(app, key.constData(), data);
    }
    set("BV", "Server Name", "db");
    set("CV", "Datasource Type", "SQL Server");
    set("CV", "Server Name", "db");
    frmLocshift& w = load();
    EXPECT_EQ(w.windowTitle(), "Locshift");
    testenv::ExpectFitsWidth(w, testenv::kSmallScreen);
    testenv::ExpectAllInside(w);
    // frameGeometry() counts the title bar and borders, so the window with its decoration must fit
    // in 760 pixels.
    EXPECT_LE(w.frameGeometry().height(), 800 - 40);
    // The labels differ from the stored words: the settings still say "Access" and "SQL Server",
    // and only the text shown is SQLite and PostgreSQL.
    EXPECT_EQ(w.cvServer().optAccess->text(), "SQLite");
    EXPECT_EQ(w.cvServer().optSQLServer->text(), "PostgreSQL");
    EXPECT_EQ(w.cvServer().info[1]->text(), "PostgreSQL Server");
    EXPECT_TRUE(w.cvServer().info[0]->font().bold());
    // The space at the end is part of the expected title.
    EXPECT_EQ(w.frame(ProductId::Brevane).frame->title(), "Brevane/Sarnel ");
    EXPECT_EQ(w.frame(ProductId::Corvane).frame->objectName(), "frmCVSQL");
}

TEST(LocationCheckTest, TheMarkerFileAtTheBoxsTextAsItStands)
{
    testenv::TestFolder folder;
    QDir().mkpath(folder.file("data"));
    // Opening for writing creates the empty file, and the temporary object closes it at the end of
    // the statement.
    QFile(folder.file("data/Cv_Users.mdb")).open(QIODevice::WriteOnly);
    const locshift::Product& cv = locshift::ProductOf(ProductId::Corvane);
    const locshift::Product& bv = locshift::ProductOf(ProductId::Brevane);
    EXPECT_TRUE(locshift::CheckProductLocation(cv, folder.file("data/")).found) << "letter case aside";
    // The text and file name are joined directly, so this looks for a name beginning
    // "dataCV_USERS" beside the folder rather than inside it.
    EXPECT_FALSE(locshift::CheckProductLocation(cv, folder.file("data")).found) << "no separator is put between";
    // This holds only while the folder the tests run in has no such file.
    EXPECT_EQ(locshift::CheckProductLocation(cv, "").status, "CV_USERS.MDB Not Found") << "the current folder";
    EXPECT_EQ(locshift::CheckProductLocation(bv, "").status, "Brevane not installed.");
    // The box text gets forward slashes and the closing separator that the check above depends on.
    // Empty text stays empty, as a lone "/" would name the root folder.
    EXPECT_EQ(locshift::LocationForBox("C:\\data"), "C:/data/");
    EXPECT_EQ(locshift::LocationForBox(""), "");
}

} // namespace
