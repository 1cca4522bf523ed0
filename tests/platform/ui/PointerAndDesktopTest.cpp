#include "platform/base/AppContext.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"
#include "support/NoOpener.h"
#include "support/QtPrinters.h"
#include "support/ScriptedBoxes.h"
#include "support/TestEnv.h"

#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

using namespace ui;

namespace {

Qt::CursorShape shownShape()
{
    const QCursor* c = QGuiApplication::overrideCursor();
    return c ? c->shape() : Qt::BitmapCursor; // BitmapCursor: no override
}

} // namespace

TEST(MousePointer, WaitCursorShowsTheHourglassAndPutsBackThePrevious)
{
    EXPECT_EQ(mousePointer(), vbDefault);
    EXPECT_EQ(shownShape(), Qt::BitmapCursor);
    {
        WaitCursor outer;
        EXPECT_EQ(mousePointer(), vbHourglass);
        EXPECT_EQ(shownShape(), Qt::WaitCursor);
        setMousePointer(vbArrow); // "set it to the arrow" inside a wait
        EXPECT_EQ(shownShape(), Qt::ArrowCursor);
        {
            WaitCursor inner;
            EXPECT_EQ(shownShape(), Qt::WaitCursor);
        }
        EXPECT_EQ(mousePointer(), vbArrow);
        EXPECT_EQ(shownShape(), Qt::ArrowCursor);
    }
    EXPECT_EQ(mousePointer(), vbDefault);
    EXPECT_EQ(shownShape(), Qt::BitmapCursor);
}

TEST(MousePointer, APointerLeftSetIsClearedWithTheContext)
{
    setMousePointer(vbHourglass);
    // the next test starts with the default pointer: checked by the first test
    // whatever the order, and here by hand
    platform::AppContext::instance().reset();
    EXPECT_EQ(shownShape(), Qt::BitmapCursor);
    EXPECT_EQ(mousePointer(), vbDefault);
}

TEST(Desktop, FilesAndAddressesGoThroughTheOpener)
{
    testenv::TestFolder folder;
    QList<QUrl> opened;
    setDesktopOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    const QString log = folder.file(QStringLiteral("post log.txt"));
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    EXPECT_TRUE(OpenInTextEditor(log));
    QString systemStyle = log;
    systemStyle.replace(u'/', u'\\');
    EXPECT_TRUE(OpenInTextEditor(systemStyle));
    EXPECT_FALSE(OpenInTextEditor(folder.file(QStringLiteral("missing.txt"))));
    EXPECT_FALSE(OpenInTextEditor(QString()));
    EXPECT_FALSE(OpenInTextEditor(folder.path())); // a folder is no text file
    EXPECT_TRUE(OpenUrl(QUrl(QStringLiteral("https://example.org/help/index.html"))));
    EXPECT_FALSE(OpenUrl(QUrl()));
    EXPECT_FALSE(OpenUrl(QUrl(QStringLiteral("no scheme"))));

    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(log));
    EXPECT_EQ(opened[1], QUrl::fromLocalFile(log));
    EXPECT_EQ(opened[2].host(), QStringLiteral("example.org"));

    setDesktopOpener([](const QUrl&) { return false; });
    EXPECT_FALSE(OpenInTextEditor(log)); // nothing could open it
}

// A file the person asked to see that cannot be shown is named with its
// folder: no editor could be started, at once or once the desktop's opener
// gave up, or the file is not there.
TEST(Desktop, AFileNothingCanShowIsNamedWithItsFolder)
{
    testenv::TestFolder folder;
    const QString log = folder.file(QStringLiteral("Post Log 1.log"));
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const std::string name = "\"Post Log 1.log\"", where = "in the folder " + folder.path().toStdString() + ".";

    setDesktopOpener([](const QUrl&) { return false; });
    {
        ScriptedBoxes boxes;
        boxes.answer(vbOK, "could not be opened: no text editor could be started.");
        EXPECT_FALSE(ShowInTextEditor(log));
        EXPECT_NE(boxes.texts()[0].find(name), std::string::npos) << boxes.texts()[0];
        EXPECT_NE(boxes.texts()[0].find(where), std::string::npos) << boxes.texts()[0];
    }
    {
        ScriptedBoxes boxes;
        boxes.answer(vbOK, "could not be opened: it is not in the folder");
        EXPECT_FALSE(ShowInTextEditor(folder.file(QStringLiteral("gone.log"))));
        EXPECT_NE(boxes.texts()[0].find(where), std::string::npos) << boxes.texts()[0];
    }
    {
        testenv::NoOpener noOpener;
        ScriptedBoxes boxes;
        boxes.answer(vbOK, "could not be opened: no text editor could be started.");
        EXPECT_TRUE(ShowInTextEditor(log)); // started; it gives up afterwards
        EXPECT_TRUE(QTest::qWaitFor([&] { return boxes.shown().size() == 1; }, 10000)) << "nothing was said";
        EXPECT_NE(boxes.texts()[0].find(name), std::string::npos) << boxes.texts()[0];
    }
}
