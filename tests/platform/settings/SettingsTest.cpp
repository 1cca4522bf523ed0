/*
 * Checks SaveSetting, GetSetting, DeleteSetting and settingsFolder() against real files on disk.
 * Most tests save through the API and read back through it. Where the stored form matters, they
 * open the application's .ini file with QFile as well, so a mistake made the same way in saving
 * and reading still shows. The settings folder comes from environment variables, and a TestFolder
 * points it at a folder of its own while it lives. The last test takes those variables away one by
 * one and therefore has to put them back.
 */
#include "platform/settings/Settings.h"
#include "support/QtPrinters.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace settings;

namespace {

// Returns the nine permission bits, or -1 when the path can't be read. A missing file therefore
// fails a comparison with 0600 instead of passing by chance. The mask drops the file type bits,
// which st_mode also carries.
int modeOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 0777);
}

// GoogleTest makes a new fixture object for each test, so each test gets its own TestFolder, and
// with it a settings folder that holds nothing from the test before.
class SettingsTest : public ::testing::Test {
protected:
    testenv::TestFolder folder;
};

} // namespace

TEST_F(SettingsTest, ValuesRoundTripExactly)
{
    // Each value has something an ini format could lose: a backslash at the end, outer blanks,
    // separators, quotes, a leading @, non-Latin letters, a line break, and no text at all.
    const QString values[] = {
        QStringLiteral("C:\\Program Files\\CV Data\\"),
        QStringLiteral("\\\\server\\share\\cv"),
        QStringLiteral("/srv/cv data/"),
        QStringLiteral("  leading and trailing  "),
        QStringLiteral("a, b; c = d # e"),
        QStringLiteral("\"quoted\" 'single'"),
        QStringLiteral("@Variant(not one)"),
        QStringLiteral("Zoë Ørsted – 東京"),
        QStringLiteral("line one\nline two"),
        QString(),
    };
    int i = 0;
    for (const QString& v : values) {
        const QString key = QStringLiteral("Key %1 with blanks").arg(i++);
        SaveSetting(QStringLiteral("CV"), QStringLiteral("Data"), key, v);
        // The default "unset" tells a lost value from an empty one. For the last entry a lost
        // value would read back as "unset", while QString() compares equal to an empty string.
        EXPECT_EQ(GetSetting(QStringLiteral("CV"), QStringLiteral("Data"), key, QStringLiteral("unset")), v)
            << qPrintable(key);
    }
}

TEST_F(SettingsTest, NamesWithBlanksSlashesAndUnicodeStayFlatAndDistinct)
{
    // "a/b", "a\b" and "a%2Fb" must stay three names. %2F is the percent code of a slash, so if
    // the percent sign itself weren't escaped, the first and the third would meet in one entry.
    const QString names[] = {
        QStringLiteral("CV Data Path"), QStringLiteral("Remote CV Data Path"), QStringLiteral("a/b"),
        QStringLiteral("a\\b"),         QStringLiteral("a%2Fb"),             QStringLiteral("General"),
        QStringLiteral("Ünïcode key"),  QStringLiteral(" padded "),
    };
    // All names are saved before the first is read. If two of them shared an entry, the later save
    // would overwrite the earlier value and the second loop would find it.
    for (const QString& n : names)
        SaveSetting(QStringLiteral("Vantrel Software"), n, n, QStringLiteral("value of ") + n);
    for (const QString& n : names)
        EXPECT_EQ(GetSetting(QStringLiteral("Vantrel Software"), n, n), QStringLiteral("value of ") + n)
            << qPrintable(n);
    // "a/b" is its own section, not a sub-section of "a"
    EXPECT_EQ(GetSetting(QStringLiteral("Vantrel Software"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("none")),
              QStringLiteral("none"));
}

TEST_F(SettingsTest, MissingValuesGiveTheDefaultAndAnEmptyValueIsNotMissing)
{
    EXPECT_EQ(GetSetting(QStringLiteral("CV"), QStringLiteral("Control"), QStringLiteral("Initialized"), QStringLiteral("No")),
              QStringLiteral("No"));
    // This has to come before the first save below, which creates CV.ini.
    EXPECT_FALSE(QFileInfo::exists(QDir(settingsFolder()).filePath(QStringLiteral("CV.ini"))))
        << "reading must not create the file";
    SaveSetting(QStringLiteral("CV"), QStringLiteral("Control"), QStringLiteral("Initialized"), QString());
    EXPECT_EQ(GetSetting(QStringLiteral("CV"), QStringLiteral("Control"), QStringLiteral("Initialized"), QStringLiteral("No")),
              QString());
}

TEST_F(SettingsTest, NamesMatchWithoutRegardToCaseAndKeepTheirFirstSpelling)
{
    SaveSetting(QStringLiteral("CV"), QStringLiteral("Data"), QStringLiteral("CV Data Path"), QStringLiteral("/one"));
    EXPECT_EQ(GetSetting(QStringLiteral("cv"), QStringLiteral("DATA"), QStringLiteral("cv data path")), QStringLiteral("/one"));
    // Section and key differ from the first save only in case, so this must overwrite "/one" in
    // place and not add a second entry.
    SaveSetting(QStringLiteral("CV"), QStringLiteral("data"), QStringLiteral("cv data PATH"), QStringLiteral("/two"));
    EXPECT_EQ(GetSetting(QStringLiteral("CV"), QStringLiteral("Data"), QStringLiteral("CV Data Path")), QStringLiteral("/two"));
    QFile f(QDir(settingsFolder()).filePath(QStringLiteral("CV.ini")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.contains("[Data]"));
    EXPECT_TRUE(text.contains("CV%20Data%20Path=/two")) << text.constData();
    // The search is case-sensitive: "[Data]" doesn't match, but a second section written as
    // "[data]" would.
    EXPECT_FALSE(text.contains("data]"));
}

TEST_F(SettingsTest, OneFilePerApplicationNotShared)
{
    // CV and KX use the same section and key on purpose, so only the application name keeps "cv"
    // and "kx" apart.
    SaveSetting(QStringLiteral("CV"), QStringLiteral("Data"), QStringLiteral("Path"), QStringLiteral("cv"));
    SaveSetting(QStringLiteral("KX"), QStringLiteral("Data"), QStringLiteral("Path"), QStringLiteral("kx"));
    SaveSetting(QStringLiteral("Vantrel Software"), QStringLiteral("Settings"), QStringLiteral("Laptop"), QStringLiteral("No"));
    const QDir dir(settingsFolder());
    EXPECT_TRUE(dir.exists(QStringLiteral("CV.ini")));
    EXPECT_TRUE(dir.exists(QStringLiteral("KX.ini")));
    EXPECT_TRUE(dir.exists(QStringLiteral("Vantrel Software.ini")));
    EXPECT_EQ(GetSetting(QStringLiteral("CV"), QStringLiteral("Data"), QStringLiteral("Path")), QStringLiteral("cv"));
    EXPECT_EQ(GetSetting(QStringLiteral("KX"), QStringLiteral("Data"), QStringLiteral("Path")), QStringLiteral("kx"));
}

TEST_F(SettingsTest, ApplicationNamesCannotLeaveTheFolder)
{
    SaveSetting(QStringLiteral("../escape"), QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"));
    SaveSetting(QStringLiteral(".."), QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"));
    EXPECT_FALSE(QFileInfo::exists(QDir(settingsFolder()).filePath(QStringLiteral("../escape.ini"))));
    // The name ".." with ".ini" added would give "...ini".
    EXPECT_FALSE(QFileInfo::exists(settingsFolder() + QStringLiteral("/...ini")));
    EXPECT_EQ(GetSetting(QStringLiteral("../escape"), QStringLiteral("S"), QStringLiteral("K")), QStringLiteral("v"));
    // The slash became an underscore, and the name ".." left no file here. QDir::Hidden is needed
    // because ".._escape.ini" starts with a dot and would otherwise be left out of the list.
    EXPECT_EQ(QDir(settingsFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral(".._escape.ini")});
}

TEST_F(SettingsTest, DeleteKeyAndSection)
{
    const QString app = QStringLiteral("CV");
    SaveSetting(app, QStringLiteral("Data"), QStringLiteral("CV Data Path"), QStringLiteral("/a"));
    SaveSetting(app, QStringLiteral("Data"), QStringLiteral("KX Data Path"), QStringLiteral("/b"));
    SaveSetting(app, QStringLiteral("KX"), QStringLiteral("KX Data Path"), QStringLiteral("/c"));
    SaveSetting(app, QStringLiteral("Control"), QStringLiteral("Initialized"), QStringLiteral("Yes"));

    // Deleting ignores case as well. "KX Data Path" also exists in section KX, and "CV Data Path"
    // sits beside it in Data, so a delete that reaches too far is noticed.
    DeleteSetting(app, QStringLiteral("data"), QStringLiteral("kx data path"));
    EXPECT_EQ(GetSetting(app, QStringLiteral("Data"), QStringLiteral("KX Data Path"), QStringLiteral("gone")), QStringLiteral("gone"));
    EXPECT_EQ(GetSetting(app, QStringLiteral("Data"), QStringLiteral("CV Data Path")), QStringLiteral("/a"));

    DeleteSetting(app, QStringLiteral("KX"));
    EXPECT_EQ(GetSetting(app, QStringLiteral("KX"), QStringLiteral("KX Data Path"), QStringLiteral("gone")), QStringLiteral("gone"));
    EXPECT_EQ(GetSetting(app, QStringLiteral("Control"), QStringLiteral("Initialized")), QStringLiteral("Yes"));

    // deleting what is not there is no error and creates nothing
    DeleteSetting(app, QStringLiteral("Nothing"), QStringLiteral("Here"));
    // Application KX has no file at this point; the KX used above was a section of CV.
    DeleteSetting(QStringLiteral("KX"), QStringLiteral("Data"));
    EXPECT_FALSE(QDir(settingsFolder()).exists(QStringLiteral("KX.ini")));
}

TEST_F(SettingsTest, FilesArePrivateAndWrittenAtOnce)
{
    SaveSetting(QStringLiteral("CV"), QStringLiteral("Data"), QStringLiteral("CV Data Path"), QStringLiteral("/srv/cv"));
    const QString file = QDir(settingsFolder()).filePath(QStringLiteral("CV.ini"));
    EXPECT_EQ(modeOf(settingsFolder()), 0700);
    EXPECT_EQ(modeOf(file), 0600);
    // another program reading right after sees the value: it is on disk already
    QFile f(file);
    // Reads the file directly, without GetSetting, so a value held only in memory would not pass.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("CV%20Data%20Path=/srv/cv"));
    // a rewrite keeps the mode
    SaveSetting(QStringLiteral("CV"), QStringLiteral("Data"), QStringLiteral("CV Data Path"), QStringLiteral("/srv/other"));
    EXPECT_EQ(modeOf(file), 0600);
}

TEST_F(SettingsTest, PasswordsAreNeverKept)
{
    SaveSetting(QStringLiteral("CV"), QStringLiteral("Data"), QStringLiteral("Server Password"), QStringLiteral("secret"));
    EXPECT_EQ(GetSetting(QStringLiteral("CV"), QStringLiteral("Data"), QStringLiteral("Server Password")), QString());
    QFile f(QDir(settingsFolder()).filePath(QStringLiteral("CV.ini")));
    // Opening isn't asserted, because the only save was the password and there may be no file at
    // all.
    if (f.open(QIODevice::ReadOnly)) {
        EXPECT_FALSE(f.readAll().contains("secret"));
    }
}

TEST(SettingsFolder, MovedByTheEnvironment)
{
    const QByteArray savedConfig = qgetenv("CORVANE_CONFIG_DIR");
    // qgetenv gives a null array for a variable that isn't set, which the end of the test uses to
    // choose between unsetting and restoring.
    const QByteArray savedXdg = qgetenv("XDG_CONFIG_HOME");
    {
        // The inner block ends the TestFolder before the saved variables are put back.
        testenv::TestFolder folder;
        EXPECT_EQ(settingsFolder(), QDir::cleanPath(folder.file(QStringLiteral("config"))));
        SaveSetting(QStringLiteral("CV"), QStringLiteral("Data"), QStringLiteral("K"), QStringLiteral("v"));
        EXPECT_TRUE(QFileInfo::exists(folder.file(QStringLiteral("config/CV.ini"))));

        // With this variable gone XDG_CONFIG_HOME decides, and "Corvane" is added below it. The
        // folder is worked out again on each call, so the value saved under config/ is no longer
        // found.
        qunsetenv("CORVANE_CONFIG_DIR");
        qputenv("XDG_CONFIG_HOME", folder.file(QStringLiteral("xdg")).toUtf8());
        EXPECT_EQ(settingsFolder(), folder.file(QStringLiteral("xdg/Corvane")));
        EXPECT_EQ(GetSetting(QStringLiteral("CV"), QStringLiteral("Data"), QStringLiteral("K"), QStringLiteral("other folder")),
                  QStringLiteral("other folder"));
        // The last fallback lies in the real home folder, so only the path is compared and nothing
        // is saved there.
        qunsetenv("XDG_CONFIG_HOME");
        EXPECT_EQ(settingsFolder(), QDir::homePath() + QStringLiteral("/.config/Corvane"));
    }
    qputenv("CORVANE_CONFIG_DIR", savedConfig);
    if (savedXdg.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", savedXdg);
}
