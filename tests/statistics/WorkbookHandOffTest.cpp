// A finished workbook handed to the person: written in the private workbook
// folder and opened; when nothing can open it, at once or once the
// desktop's opener gives up, a message names the file and its folder.
#include "statistics/WorkbookHandOff.h"

#include "platform/office/Workbook.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/MsgBox.h"
#include "support/NoOpener.h"
#include "support/ScriptedBoxes.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

TEST(WorkbookHandOff, AWorkbookNothingCanOpenIsNamedWithItsFolder)
{
    testenv::TestFolder folder;
    qputenv("XDG_DATA_HOME", folder.path().toUtf8());
    office::Workbook book;
    book.ActiveSheet().setText(1, 1, QStringLiteral("Jurisdiction"));

    QStringList opened;
    ui::setDesktopOpener([&opened](const QUrl& url) {
        opened << url.toLocalFile();
        return true;
    });
    const QString shown = statistics::HandOverWorkbook(book, QStringLiteral("ByJurisdiction"));
    EXPECT_EQ(opened, QStringList{shown});

    const auto expectNamed = [&](const ScriptedBoxes& boxes, const QString& path) {
        ASSERT_EQ(boxes.texts().size(), 1u);
        const std::string text = boxes.texts().at(0);
        EXPECT_NE(text.find(QFileInfo(path).fileName().toStdString()), std::string::npos) << text;
        EXPECT_NE(text.find(QFileInfo(path).absolutePath().toStdString()), std::string::npos) << text;
    };
    ui::setDesktopOpener([](const QUrl&) { return false; });
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "could not be opened: no spreadsheet program could be started to show it.");
        const QString path = statistics::HandOverWorkbook(book, QStringLiteral("ByJurisdiction"));
        EXPECT_TRUE(QFileInfo::exists(path));
        expectNamed(boxes, path);
    }

    // the desktop's own opener starts and gives up afterwards
    testenv::NoOpener noOpener;
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "could not be opened: no spreadsheet program could be started to show it.");
        const QString path = statistics::HandOverWorkbook(book, QStringLiteral("RawData"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return boxes.shown().size() == 1; }, 10000)) << "nothing was said";
        expectNamed(boxes, path);
    }
    qunsetenv("XDG_DATA_HOME");
}

} // namespace
