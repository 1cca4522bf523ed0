/*
 * Checks the file helpers on real files: finding a file by name or pattern, making it writable,
 * deleting it with a message on failure, making temporary files, and listing drives. Each test
 * starts with a fresh folder that holds two databases, a hidden file, a file with brackets in its
 * name and an empty subfolder. The results are checked on the disk as well as by the return value,
 * and for failed deletions by the box that was shown.
 */
#include "core/FileTools.h"

#include "support/ScriptedBoxes.h"
#include "support/TestEnv.h"

#include "platform/base/Paths.h"
#include "platform/ui/MsgBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// A failed ASSERT returns from this helper only; the calling test is marked as failed but runs on.
void writeFile(const QString& path, const QByteArray& content = "x")
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

class FileToolsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(dir.path()).mkpath(QStringLiteral("Photos"));
        writeFile(dir.file(QStringLiteral("CV.MDB")));
        writeFile(dir.file(QStringLiteral("cv_users.mdb")));
        // The leading dot is what makes a file hidden here.
        writeFile(dir.file(QStringLiteral(".hidden.mdb")));
        writeFile(dir.file(QStringLiteral("a[1].txt")));
    }
    testenv::TestFolder dir;
};

TEST_F(FileToolsTest, FileExistsAnswersTheNameFound)
{
    const QString d = dir.path();
    // The answer is the bare name as it is written on the disk, without the folder; an empty text
    // means that nothing was found.
    EXPECT_EQ(core::FileExists(d + "/CV.MDB"), "CV.MDB");
    EXPECT_EQ(core::FileExists(d + "/cv.mdb"), "CV.MDB") << "letter case does not matter";
    EXPECT_EQ(core::FileExists(d + "/CV_USERS.MDB"), "cv_users.mdb");
    // Both databases fit the pattern. "CV.MDB" comes first because the dot sorts before the
    // underscore, and the hidden file is left out.
    EXPECT_EQ(core::FileExists(d + "/*.MDB"), "CV.MDB") << "first match in name order";
    EXPECT_EQ(core::FileExists(d + "/cv_?sers.*"), "cv_users.mdb");
    EXPECT_EQ(core::FileExists(d + "/a[1].txt"), "a[1].txt") << "brackets are no wildcards";
    EXPECT_EQ(core::FileExists(d + "/a1.txt"), "");
    EXPECT_EQ(core::FileExists(d + "/missing.mdb"), "");
    EXPECT_EQ(core::FileExists(d + "/nofolder/CV.MDB"), "");
    EXPECT_EQ(core::FileExists(QString()), "");
    // "\" in the system's paths is read as "/"
    EXPECT_EQ(core::FileExists(QString(d).replace(u'/', u'\\') + "\\CV.MDB"), "CV.MDB");
}

TEST_F(FileToolsTest, FileExistsFindsHiddenFilesAndFoldersOnlyWhenAsked)
{
    const QString d = dir.path();
    EXPECT_EQ(core::FileExists(d + "/.hidden.mdb"), "");
    // The flag adds hidden files to the search, as vbDirectory below adds folders. Without it even
    // the exact name finds nothing.
    EXPECT_EQ(core::FileExists(d + "/.hidden.mdb", core::vbHidden), ".hidden.mdb");
    EXPECT_EQ(core::FileExists(d + "/Photos"), "");
    EXPECT_EQ(core::FileExists(d + "/Photos", core::vbDirectory), "Photos");
    // a read-only file is an ordinary file
    QFile::setPermissions(d + "/CV.MDB", QFileDevice::ReadOwner);
    EXPECT_EQ(core::FileExists(d + "/CV.MDB"), "CV.MDB");
}

TEST_F(FileToolsTest, MakeFileWritableClearsReadOnly)
{
    const QString ro = dir.file(QStringLiteral(".readonly.mdb"));
    writeFile(ro);
    // Takes the write permission from everyone, so the owner's right checked below can only come
    // from the call.
    QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    EXPECT_TRUE(core::MakeFileWritable(ro));
    EXPECT_TRUE(QFile::permissions(ro) & QFileDevice::WriteOwner);
    // A file that can already be written counts as a success too.
    EXPECT_TRUE(core::MakeFileWritable(dir.file(QStringLiteral("CV.MDB"))));
    EXPECT_FALSE(core::MakeFileWritable(dir.file(QStringLiteral("missing.mdb"))));
    // The attempt on a missing file must not create it, as opening it for writing would.
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("missing.mdb"))));
}

TEST_F(FileToolsTest, DeleteFileCheckedDeletesFilesAndWildcardMatches)
{
    ScriptedBoxes boxes;
    writeFile(dir.file(QStringLiteral("Photos/1.bmp")));
    writeFile(dir.file(QStringLiteral("Photos/2.bmp")));
    writeFile(dir.file(QStringLiteral("Photos/keep.jpg")));
    EXPECT_TRUE(core::DeleteFileChecked(dir.file(QStringLiteral("CV.MDB"))));
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("CV.MDB"))));
    EXPECT_TRUE(core::DeleteFileChecked(dir.file(QStringLiteral("Photos/*.bmp"))));
    // The pattern took both bitmaps and nothing else.
    EXPECT_EQ(QDir(dir.file(QStringLiteral("Photos"))).entryList(QDir::Files), QStringList{"keep.jpg"});
}

TEST_F(FileToolsTest, DeleteFileCheckedReportsWhyItFailed)
{
    const struct {
        QString path;
        const char* message;
    } cases[] = {
        {dir.file(QStringLiteral("missing.mdb")), "Could not delete file.\nFile not found"},
        {dir.file(QStringLiteral("nofolder/x.mdb")), "Could not delete file.\nPath not found"},
        {dir.file(QStringLiteral("*.none")), "Could not delete file.\nFile not found"},
        {dir.file(QStringLiteral("Photos")), "Could not delete file.\nPath/File access error"},
        // a folder with no file name names no file: nothing in it goes
        {dir.file(QStringLiteral("Photos/")), "Could not delete file.\nPath/File access error"},
        // a file the system will not let go of (permission refused, also to root)
        {QStringLiteral("/proc/version"), "The file is in use by another person and cannot be deleted."},
    };
    // Gives the folder some content, so that the checks after the loop would notice if "Photos" or
    // "Photos/" had been taken as everything inside it.
    writeFile(dir.file(QStringLiteral("Photos/1.bmp")));
    for (const auto& c : cases) {
        // New for each round, so the count of boxes below covers this path alone.
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK);
        // A missing file and a missing folder have messages of their own, and a pattern without a
        // match counts as a missing file. A folder is not deleted but reported as an access error.
        EXPECT_FALSE(core::DeleteFileChecked(c.path)) << c.path.toStdString();
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].prompt, QString::fromUtf8(c.message)) << c.path.toStdString();
        EXPECT_EQ(boxes.shown()[0].style, ui::vbCritical);
    }
    EXPECT_TRUE(QFileInfo(dir.file(QStringLiteral("Photos"))).isDir());
    EXPECT_TRUE(QFileInfo::exists(dir.file(QStringLiteral("Photos/1.bmp"))));
}

TEST_F(FileToolsTest, TempFilesArePrivateAndUnique)
{
    const QString a = core::GetTempFileNameText(QStringLiteral("CVNotes"));
    // Same prefix as before: the two names must differ by their random part.
    const QString b = core::GetTempFileNameText(QStringLiteral("CVNotes"));
    ASSERT_FALSE(a.isEmpty());
    EXPECT_NE(a, b);
    for (const QString& p : {a, b}) {
        const QFileInfo fi(p);
        EXPECT_TRUE(fi.isFile());
        // The file already exists, empty, when the name is handed out, so the name is taken from
        // then on.
        EXPECT_EQ(fi.size(), 0);
        // the prefix's first three letters, six random characters, ".tmp"
        EXPECT_TRUE(fi.fileName().startsWith(QStringLiteral("CVN"))) << p.toStdString();
        // Only three letters of "CVNotes" are used: 3 + 6 + 4 = 13 characters in all.
        EXPECT_EQ(fi.fileName().size(), 3 + 6 + 4) << p.toStdString();
        EXPECT_EQ(fi.absolutePath(), QFileInfo(platform::runtimeFolder()).absoluteFilePath());
        // The mask leaves out the owner's rights; none of the read and write rights of the group
        // or of others may be set.
        EXPECT_EQ(fi.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                      | QFileDevice::WriteOther),
                  QFileDevice::Permissions());
        // The files lie in the runtime folder and not in the fixture's folder, so the test removes
        // them itself.
        QFile::remove(p);
    }
}

TEST_F(FileToolsTest, ShortPathAndDrives)
{
    EXPECT_EQ(core::GetShortPath(dir.file(QStringLiteral("CV.MDB"))), dir.file(QStringLiteral("CV.MDB")));
    // A path that does not exist gives an empty text, while an existing one comes back unchanged.
    EXPECT_EQ(core::GetShortPath(dir.file(QStringLiteral("missing"))), "");
    EXPECT_TRUE(core::GetDriveList().contains(QStringLiteral("/")));
}

} // namespace
