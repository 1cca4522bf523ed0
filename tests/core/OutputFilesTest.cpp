/*
 * Checks the two helpers behind output files: one judges a typed name, the other creates or
 * empties the file to be written. Both work on real files in a test folder while the message boxes
 * are scripted. The name check answers through two flags; the creation returns a bool, leaves the
 * caller's QFile open on success, and on failure leaves it closed after one critical box with the
 * reason.
 */
#include "core/OutputFiles.h"

#include "support/ScriptedBoxes.h"
#include "support/TestEnv.h"

#include "platform/ui/MsgBox.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(ValidateFileName, JudgesTheTypedName)
{
    testenv::TestFolder dir;
    // A folder of that name must exist, because the case "sub" expects an existing folder to be
    // refused as a file name.
    QDir(dir.path()).mkpath(QStringLiteral("sub"));
    for (const char* name : {"notices.txt", ".notices.txt"}) {
        QFile f(dir.file(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const struct {
        QString name;
        bool required;
        bool exists;
        bool invalid;
    } cases[] = {
        {QString(), true, false, true},
        {QString(), false, false, false},
        {dir.file(QStringLiteral("*.txt")), false, false, true},
        {dir.file(QStringLiteral("notices?.txt")), true, false, true},
        {dir.file(QStringLiteral("sub")), true, false, true},
        {dir.file(QStringLiteral("notices.txt")), true, true, false},
        {dir.file(QStringLiteral(".notices.txt")), true, true, false},
        {dir.file(QStringLiteral("NOTICES.TXT")), true, false, false}, // another file here
        {dir.file(QStringLiteral("new.txt")), true, false, false},
        {dir.file(QStringLiteral("nofolder/new.txt")), true, false, false},
    };
    ScriptedBoxes boxes; // no message
    for (const auto& c : cases) {
        // Both flags start as the opposite of what is expected, so a call that leaves one of them
        // unset fails its case.
        bool exists = !c.exists;
        bool invalid = !c.invalid;
        core::ValidateFileName(c.name, exists, invalid, c.required);
        EXPECT_EQ(exists, c.exists) << c.name.toStdString();
        EXPECT_EQ(invalid, c.invalid) << c.name.toStdString();
    }
}

TEST(CreateOutputFile, CreatesOrEmptiesTheFile)
{
    testenv::TestFolder dir;
    const QString path = dir.file(QStringLiteral("export.txt"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents that must go\n");
    }
    ScriptedBoxes boxes;
    QFile file;
    ASSERT_TRUE(core::CreateOutputFile(path, file));
    EXPECT_TRUE(file.isOpen());
    file.write("\"1\",\"Smith\"\n");
    // Closing writes out QFile's buffer; the second handle would otherwise read a file that may
    // still be empty.
    file.close();
    QFile check(path);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), QByteArray("\"1\",\"Smith\"\n"));
}

TEST(CreateOutputFile, ReportsWhyItCouldNotCreateTheFile)
{
    testenv::TestFolder dir;
    const struct {
        QString path;
        const char* message;
    } cases[] = {
        {dir.file(QStringLiteral("nofolder/export.txt")), "Could not create file.\nPath not found"},
        {dir.path(), "Could not create file.\nPath/File access error"},
        // a place that refuses the file, also to root
        {QStringLiteral("/sys/export.txt"), "The file is in use by another person and cannot be created."},
    };
    for (const auto& c : cases) {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK);
        QFile file;
        EXPECT_FALSE(core::CreateOutputFile(c.path, file)) << c.path.toStdString();
        EXPECT_FALSE(file.isOpen());
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].prompt, QString::fromUtf8(c.message)) << c.path.toStdString();
        EXPECT_EQ(boxes.shown()[0].style, ui::vbCritical);
    }
}

} // namespace
