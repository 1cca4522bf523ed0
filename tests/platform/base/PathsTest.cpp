/*
 * Lists a folder's files by suffix and holds the result against both literal names and QDir's name
 * filter on the same real directory. Both sides are sorted first, so the order of listing is left
 * open. A folder that does not exist must give an empty list.
 */
#include "platform/base/Paths.h"

#include "support/QtPrinters.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QStringList sorted(QStringList names)
{
    std::sort(names.begin(), names.end());
    return names;
}

void makeFile(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// A folder of every kind of entry a photo folder may hold: the files a
// suffix listing finds are those QDir finds with the same name filter.
TEST(FilesEndingIn, ListsWhatQDirListsWithTheSameNameFilter)
{
    testenv::TestFolder dir;
    // The hidden .4.bmp is left out, as are a suffix in mid-name and one without its dot.
    for (const char* name : {"1.bmp", "2.BMP", "3.Bmp", ".4.bmp", "5.bmp.txt", "6bmp", "target.txt"})
        makeFile(dir.file(QString::fromLatin1(name)));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("7.bmp")));
    // Links count by their target: 8.bmp leads to a file and is listed, 9.bmp leads nowhere and is
    // not.
    ASSERT_EQ(::symlink("target.txt", QFile::encodeName(dir.file(QStringLiteral("8.bmp"))).constData()), 0);
    ASSERT_EQ(::symlink("missing.txt", QFile::encodeName(dir.file(QStringLiteral("9.bmp"))).constData()), 0);
    // A pipe carries the suffix but is no regular file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.file(QStringLiteral("10.bmp"))).constData(), 0600), 0);
    makeFile(dir.file(QStringLiteral("Ünïcode 11.bmp")));

    const QStringList listed = sorted(platform::filesEndingIn(dir.path(), u".bmp"));
    EXPECT_EQ(listed, (QStringList{QStringLiteral("1.bmp"), QStringLiteral("2.BMP"), QStringLiteral("3.Bmp"),
                                   QStringLiteral("8.bmp"), QStringLiteral("Ünïcode 11.bmp")}));
    EXPECT_EQ(listed, sorted(QDir(dir.path()).entryList({QStringLiteral("*.bmp")}, QDir::Files | QDir::NoDotAndDotDot)));
}

TEST(FilesEndingIn, AFolderThatIsNotThereListsNothing)
{
    testenv::TestFolder dir;
    EXPECT_TRUE(platform::filesEndingIn(dir.file(QStringLiteral("none")), u".bmp").isEmpty());
}

} // namespace
