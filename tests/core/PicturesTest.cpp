#include "core/Pictures.h"

#include "core/Session.h"
#include "support/ScriptedBoxes.h"
#include "support/TestEnv.h"

#include "platform/ui/MsgBox.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <gtest/gtest.h>

namespace {

class PicturesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QImage red(8, 6, QImage::Format_RGB32);
        red.fill(Qt::red);
        ASSERT_TRUE(red.save(picture, "BMP"));
        QImage blue(4, 4, QImage::Format_RGB32);
        blue.fill(Qt::blue);
        label.setPixmap(QPixmap::fromImage(blue));
        QFile f(notAPicture);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("this is a text file saved under a photo's name\n");
    }
    // the label still shows the blue picture it had
    void expectPictureKept() { EXPECT_EQ(label.pixmap().toImage().pixelColor(0, 0), QColor(Qt::blue)); }

    testenv::TestFolder dir;
    QString picture = dir.file(QStringLiteral("12.bmp"));
    QString notAPicture = dir.file(QStringLiteral("13.bmp"));
    QLabel label;
};

TEST_F(PicturesTest, ShowsAPictureFile)
{
    ScriptedBoxes boxes;
    EXPECT_TRUE(core::LoadPictureInto(picture, &label));
    EXPECT_EQ(label.pixmap().size(), QSize(8, 6));
    EXPECT_EQ(label.pixmap().toImage().pixelColor(0, 0), QColor(Qt::red));

    QWidget window;
    EXPECT_TRUE(core::LoadPictureIntoForm(picture, &window));
    EXPECT_EQ(window.palette().brush(QPalette::Window).texture().size(), QSize(8, 6));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(PicturesTest, OffersToDeleteAFileThatIsNoPicture)
{
    ScriptedBoxes boxes;
    boxes.answer(ui::vbYes, "Do you want to delete it?").answer(ui::vbOK, "File has been deleted.");
    EXPECT_FALSE(core::LoadPictureInto(notAPicture, &label));
    EXPECT_FALSE(QFileInfo::exists(notAPicture));
    expectPictureKept();
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].prompt,
              QStringLiteral("Bad picture file ") + notAPicture + QStringLiteral("\n481:Invalid picture\n\nDo you want to delete it?"));
    EXPECT_EQ(boxes.shown()[0].style, ui::vbYesNo);
    EXPECT_EQ(boxes.shown()[1].style, ui::vbInformation);
}

TEST_F(PicturesTest, KeepsAFileThatIsNoPictureWhenAskedTo)
{
    ScriptedBoxes boxes;
    boxes.answer(ui::vbNo, "Bad picture file ").answer(ui::vbOK, "File will not be removed but cannot be displayed.");
    EXPECT_FALSE(core::LoadPictureInto(notAPicture, &label));
    EXPECT_TRUE(QFileInfo::exists(notAPicture));
    expectPictureKept();
}

TEST_F(PicturesTest, ReportsAMissingFile)
{
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK);
    const QString missing = dir.file(QStringLiteral("99.bmp"));
    EXPECT_FALSE(core::LoadPictureInto(missing, &label));
    expectPictureKept();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].prompt, QStringLiteral("Could not load picture from file ") + missing
                                           + QStringLiteral("\n53:File not found\n\nPicture will not be displayed."));
    EXPECT_EQ(boxes.shown()[0].style, ui::vbInformation);
}

// Nothing here reads a metafile: it cannot be loaded, and it is never
// offered for deletion as a bad picture file.
TEST_F(PicturesTest, AMetafileCannotBeLoadedAndIsKept)
{
    const QString metafile = dir.file(QStringLiteral("map.WMF"));
    QFile f(metafile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\xd7\xcd\xc6\x9a metafile");
    f.close();
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK);
    QImage read;
    EXPECT_FALSE(core::LoadPictureFile(metafile, read));
    EXPECT_TRUE(read.isNull());
    EXPECT_TRUE(QFileInfo::exists(metafile));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].prompt, QStringLiteral("Could not load picture from file ") + metafile
                                           + QStringLiteral("\n31037:Error loading from file\n\nPicture will not be displayed."));
}

TEST(ClientPhotoPath, LiesInThePhotosFolderOfTheDataFolder)
{
    core::session().DataFolder = QStringLiteral("/srv/corvane/");
    EXPECT_EQ(core::ClientPhotoPath(42), "/srv/corvane/Photos/42.bmp");
    core::session().DataFolder = QStringLiteral("/srv/corvane");
    EXPECT_EQ(core::ClientPhotoPath(7), "/srv/corvane/Photos/7.bmp");
}

} // namespace
