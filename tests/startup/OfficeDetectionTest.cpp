/*
 * Looks for an office suite by running shell scripts that play its part, and checks both the text
 * the search returns and the version it leaves in the session. A test builds a folder with
 * install(), changes the shared startup::officeSearch() settings if it needs to, and then calls
 * DetectOfficeApps(). WordVersion is read after that call, because the call overwrites it.
 */
#include "startup/OfficeDetection.h"

#include "core/Session.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Stand-ins for the office suite: a "soffice" that prints a version line,
// with or without the libraries of Writer and Calc beside it. PATH holds only
// the stand-in folder and the suite's usual folders are not searched.
class OfficeDetectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedPath_ = qgetenv("PATH");
        qputenv("PATH", bin.toUtf8());
        QDir().mkpath(bin);
        startup::officeSearch().programFolders.clear();
    }
    void TearDown() override { qputenv("PATH", savedPath_); }

    void install(const QString& folder, const QByteArray& script, bool writer, bool calc)
    {
        QDir().mkpath(folder);
        const QString program = folder + QStringLiteral("/soffice");
        QFile f(program);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n" + script + "\n");
        // Closing flushes the script to disk, and Linux can refuse to run a file that is still
        // open for writing.
        f.close();
        QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Opening for writing is enough to create the library; the files stay empty, so only their
        // presence can count.
        if (writer)
            QFile(folder + QStringLiteral("/libswlo.so")).open(QIODevice::WriteOnly);
        if (calc)
            QFile(folder + QStringLiteral("/libsclo.so")).open(QIODevice::WriteOnly);
    }

    testenv::TestFolder dir;
    // Members are initialised in the order they are declared, so `dir` has to stay above `bin`.
    QString bin = dir.file(QStringLiteral("bin"));
    QByteArray savedPath_;
};

const QByteArray kVersionLine = "echo 'LibreOffice 7.4.7.2 40(Build:2)'";

TEST_F(OfficeDetectionTest, NothingInstalled)
{
    // A leftover value shows that a search without a result clears WordVersion instead of leaving
    // it alone.
    core::session().WordVersion = QStringLiteral("stale");
    EXPECT_EQ(startup::DetectOfficeApps(), "");
    EXPECT_EQ(core::session().WordVersion, "");
    EXPECT_EQ(startup::GetWordVersion(), "None");
    EXPECT_EQ(startup::GetExcelVersion(), "None");
    EXPECT_FALSE(startup::MailroomToolkitInstalled());
}

TEST_F(OfficeDetectionTest, WriterAndCalc)
{
    install(bin, kVersionLine, true, true);
    EXPECT_EQ(startup::DetectOfficeApps(), "LibreOffice Writer 7.4.7.2, LibreOffice Calc 7.4.7.2");
    EXPECT_EQ(core::session().WordVersion, "7.4.7.2");
    EXPECT_EQ(startup::GetWordVersion(), "7.4.7.2");
    EXPECT_EQ(startup::GetExcelVersion(), "7.4.7.2");
}

TEST_F(OfficeDetectionTest, CalcWithoutWriterLeavesWordVersionEmpty)
{
    install(bin, kVersionLine, false, true);
    EXPECT_EQ(startup::DetectOfficeApps(), "LibreOffice Calc 7.4.7.2");
    EXPECT_EQ(core::session().WordVersion, "");
    EXPECT_EQ(startup::GetWordVersion(), "None");
}

TEST_F(OfficeDetectionTest, FoundInTheSuitesProgramFolder)
{
    // This folder is not on the PATH, so the suite can be found only through programFolders.
    const QString folder = dir.file(QStringLiteral("opt/libreoffice/program"));
    install(folder, "echo 'LibreOffice 24.2.1.2 420(Build:2)'", true, false);
    startup::officeSearch().programFolders = {folder};
    EXPECT_EQ(startup::DetectOfficeApps(), "LibreOffice Writer 24.2.1.2");
    EXPECT_EQ(core::session().WordVersion, "24.2.1.2");
}

TEST_F(OfficeDetectionTest, AVersionThatCannotBeReadIsUnknown)
{
    // The program and both libraries are there, so the suite counts as installed; "Unknown" keeps
    // this case apart from the empty version of a missing Writer.
    install(bin, "echo 'no version here'", true, true);
    EXPECT_EQ(startup::DetectOfficeApps(), "LibreOffice Writer Unknown, LibreOffice Calc Unknown");
    EXPECT_EQ(core::session().WordVersion, "Unknown");
}

TEST_F(OfficeDetectionTest, ASuiteThatDoesNotAnswerDoesNotHoldUpStartUp)
{
    // it would answer after 30 s: the wait gives up before and the version is unknown
    install(bin, "/bin/sleep 30\n" + kVersionLine, true, false);
    // The limit is a hundredth of the script's sleep. Had the search waited for the answer, the
    // text would end in 7.4.7.2.
    startup::officeSearch().versionTimeoutMs = 300;
    EXPECT_EQ(startup::DetectOfficeApps(), "LibreOffice Writer Unknown");
}

} // namespace
