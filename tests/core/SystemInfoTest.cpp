/*
 * Checks the texts for shell error codes, the starting of programs with its error box, and the
 * names of the system and the computer. The starting tests use real files in a temporary folder
 * and real processes, with scripted answers standing in for the user at the message box. Return
 * values above 32 mean that the program started; lower ones are errors that have a text.
 */
#include "core/SystemInfo.h"

#include "support/ScriptedBoxes.h"
#include "support/TestEnv.h"

#include "platform/ui/MsgBox.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

namespace {

TEST(ShellErrorText, NamesEachFailure)
{
    // Codes up to 32 without a text of their own, such as 1, 4 and 12, give "Unknown error". From
    // 33 on the value means success, so the text is empty.
    const struct {
        int value;
        const char* text;
    } cases[] = {
        {0, "Unknown error"},  {1, "Unknown error"},  {2, "File not found"},
        {3, "Path not found"}, {4, "Unknown error"},  {5, "Access denied"},
        {8, "Out of memory"},  {11, "Invalid EXE file or error in EXE image"},
        {12, "Unknown error"}, {26, "A sharing violation occurred"},
        {27, "Incomplete or invalid file association"}, {28, "DDE Time out"},
        {29, "DDE transaction failed"}, {30, "DDE busy"},
        {31, "No association for file extension"}, {32, "DLL not found"},
        {33, ""}, {42, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::ShellErrorText(c.value), QString::fromUtf8(c.text)) << c.value;
}

TEST(ShellExecuteWithMessage, ReportsAMissingProgramOrFolder)
{
    testenv::TestFolder dir;
    const struct {
        QString file;
        QString directory;
        int value;
        // A missing file in an existing folder gives 2, and a missing folder in its path gives 3.
        // A program that exists still gives 3 when its working directory is missing.
        const char* text;
    } cases[] = {
        {dir.file(QStringLiteral("CVUpdate")), QString(), 2, "File not found"},
        {dir.file(QStringLiteral("nofolder/CVUpdate")), QString(), 3, "Path not found"},
        {QStringLiteral("/bin/sh"), dir.file(QStringLiteral("nofolder")), 3, "Path not found"},
    };
    for (const auto& c : cases) {
        ScriptedBoxes boxes;
        // The answer has to be ready before the call, because the box opens inside it.
        boxes.answer(ui::vbOK);
        EXPECT_EQ(core::ShellExecuteWithMessage(nullptr, QStringLiteral("runas"), c.file, QString(), c.directory),
                  c.value);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].prompt, QString::fromUtf8(c.text));
        EXPECT_EQ(boxes.shown()[0].style, ui::vbCritical);
    }
}

TEST(ShellExecuteWithMessage, StartsAProgramWithItsQuotedArguments)
{
    testenv::TestFolder dir;
    // The blank in the name makes the quotes around the program necessary.
    const QString program = dir.file(QStringLiteral("CV Update"));
    const QString out = dir.file(QStringLiteral("args.txt"));
    {
        QFile f(program);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script writes its arguments and working directory, each followed by a bar, under a
        // temporary name and then renames the file. args.txt therefore appears only once it is
        // complete.
        f.write("#!/bin/sh\nprintf '%s|' \"$@\" \"$PWD\" > args.tmp && mv args.tmp args.txt\n");
    }
    QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    ScriptedBoxes boxes;
    const int value = core::ShellExecuteWithMessage(nullptr, QStringLiteral("runas"), u'"' + program + u'"',
                                                    QStringLiteral("\"/tmp/a b/Update.tmp\" $(touch x)"),
                                                    u'"' + dir.path() + u'"');
    EXPECT_GT(value, 32);
    QDeadlineTimer deadline(10000);
    // The call returns without waiting for the program, so its output is awaited for up to ten
    // seconds.
    while (!QFile::exists(out) && !deadline.hasExpired())
        QThread::msleep(20);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The quoted path stays one argument and loses its quotes, while $(touch x) is merely split at
    // its blank into two.
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("/tmp/a b/Update.tmp|$(touch|x)|") + dir.path() + u'|');
    // Had a shell expanded the arguments, touch would have made this file in the working
    // directory.
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("x"))));
}

TEST(SystemInfo, NamesTheSystemAndTheComputer)
{
    QString text;
    int major = -1;
    int minor = -1;
    core::GetWindowsVersionText(text, major, minor);
    EXPECT_GE(major, 0);
    EXPECT_GE(minor, 0);
    EXPECT_TRUE(text.contains(QStringLiteral(" Version ") + QString::number(major) + u'.' + QString::number(minor)
                              + QStringLiteral(" (Build ")))
        << text.toStdString();

    const QString name = core::GetComputerNameText();
    EXPECT_FALSE(name.isEmpty());
    // A dot would mean that the domain was left on the host name.
    EXPECT_FALSE(name.contains(u'.'));
}

} // namespace
