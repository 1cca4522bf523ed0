/*
 * Checks how a picture file reaches a label, a window's background or a QImage, and what the user
 * is told when it does not. Failures take two ways: a file that is no picture at all is offered
 * for deletion, while a missing file, a metafile or a picture that cannot be read is reported and
 * left alone. The fixture gives the label a blue picture first, so a failed load can be seen to
 * have left it untouched.
 */
#include "core/Pictures.h"

#include "core/Session.h"
#include "support/LargePicture.h"
#include "support/ScriptedBoxes.h"
#include "support/TestEnv.h"

#include "platform/ui/MsgBox.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

class PicturesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Red at 8 x 6 and blue at 4 x 4 differ in both colour and size, so either one tells which
        // picture the label shows.
        QImage red(8, 6, QImage::Format_RGB32);
        red.fill(Qt::red);
        ASSERT_TRUE(red.save(picture, "BMP"));
        QImage blue(4, 4, QImage::Format_RGB32);
        blue.fill(Qt::blue);
        label.setPixmap(QPixmap::fromImage(blue));
        QFile f(notAPicture);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The text is still in QFile's buffer here; it reaches the disk when f goes out of scope
        // at the end of SetUp, before the test body loads the file.
        f.write("this is a text file saved under a photo's name\n");
    }
    // the label still shows the blue picture it had
    void expectPictureKept() { EXPECT_EQ(label.pixmap().toImage().pixelColor(0, 0), QColor(Qt::blue)); }

    // Must stay declared above the two paths: members are initialised in order of declaration, and
    // both paths call dir.file().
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
    // A form has no pixmap to ask for, so the picture is looked up as the texture of its palette's
    // Window brush.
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
    // Closed before the load, so that the loader meets the written bytes and not an empty file.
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

// A 48-megapixel photo is past Qt's own limit once read: it is shown,
// scaled to the screen while it is read, and read whole for an import.
TEST_F(PicturesTest, ALargePhotoIsShownScaledAndReadWhole)
{
    const QString large = dir.file(QStringLiteral("IMG_4000.jpg"));
    ASSERT_TRUE(testenv::writeLargeJpeg(large));
    ScriptedBoxes boxes;
    EXPECT_TRUE(core::LoadPictureInto(large, &label));
    const QSize shown = label.pixmap().size();
    // A pixmap's size counts device pixels but a screen's size is logical, hence the factor: a
    // 1440 x 900 screen at ratio 2 allows 2880 x 1800.
    const QSize screen = label.screen()->size() * label.screen()->devicePixelRatio();
    EXPECT_TRUE(shown.width() <= screen.width() && shown.height() <= screen.height()) << shown.width() << 'x' << shown.height();
    // Scaling rounds to whole pixels, so the ratio is compared with a tolerance: 1067 x 800 gives
    // 1.334 and passes.
    EXPECT_NEAR(double(shown.width()) / shown.height(), 4.0 / 3.0, 0.01);
    const QImage seen = label.pixmap().toImage();
    // JPEG is lossy and scaling blends neighbours, so the samples lie a few pixels inside the
    // corners and are held to a threshold, not to an exact colour.
    EXPECT_GT(seen.pixelColor(2, 2).red(), 150) << "the top left quarter";
    EXPECT_GT(seen.pixelColor(seen.width() - 3, seen.height() - 3).blue(), 120);

    QImage whole;
    EXPECT_TRUE(core::LoadPictureFile(large, whole));
    EXPECT_EQ(whole.size(), testenv::kLargePhoto);
    EXPECT_TRUE(boxes.shown().empty());
}

// A picture of a known format that cannot be read is the user's picture
// all the same: it is reported and kept, never offered for deletion. Here a
// PNG whose header claims 60000 x 60000 pixels (14 GB once read).
TEST_F(PicturesTest, APictureThatCannotBeReadIsNotOfferedForDeletion)
{
    // Starts as a real 2 x 2 PNG in which only the size and its checksum are changed, so the file
    // is still recognised as a PNG.
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(QImage(2, 2, QImage::Format_RGB32).save(&buffer, "PNG"));
    }
    // IHDR: length (4), "IHDR", width and height (4 each), ..., its CRC over type and data
    qToBigEndian<quint32>(60000, png.data() + 16);
    // The 8-byte signature, the 4-byte length and the 4-byte type put the width at offset 16 and
    // the height at 20, both big-endian.
    qToBigEndian<quint32>(60000, png.data() + 20);
    quint32 crc = 0xffffffffu;
    // The checksum covers 17 bytes, offsets 12 to 28: the type (4) and the header data (13). It is
    // stored right behind them, at 29.
    for (int i = 12; i < 12 + 4 + 13; ++i) {
        crc ^= quint8(png[i]);
        // One bit at a time: 0 - (crc & 1) is all ones when the low bit is set and zero otherwise,
        // so the polynomial is applied just for set bits.
        for (int b = 0; b < 8; ++b)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    // Without a matching checksum the header would count as damaged, and the load would fail for
    // that reason instead of the claimed size.
    qToBigEndian<quint32>(~crc, png.data() + 29);
    const QString huge = dir.file(QStringLiteral("14.bmp"));
    QFile f(huge);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(png);
    f.close();

    ScriptedBoxes boxes;
    // Two answers, since the label load and the plain load below report the failure separately.
    boxes.answer(ui::vbOK, "Could not load picture from file ").answer(ui::vbOK, "Could not load picture from file ");
    EXPECT_FALSE(core::LoadPictureInto(huge, &label));
    QImage read;
    EXPECT_FALSE(core::LoadPictureFile(huge, read));
    EXPECT_TRUE(QFileInfo::exists(huge));
    expectPictureKept();
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].prompt, QStringLiteral("Could not load picture from file ") + huge
                                           + QStringLiteral("\n31037:Error loading from file\n\nPicture will not be displayed."));
}

// The data folder may be set with or without its trailing slash; both spellings must give a path
// with a single slash before Photos.
TEST(ClientPhotoPath, LiesInThePhotosFolderOfTheDataFolder)
{
    core::session().DataFolder = QStringLiteral("/srv/corvane/");
    EXPECT_EQ(core::ClientPhotoPath(42), "/srv/corvane/Photos/42.bmp");
    core::session().DataFolder = QStringLiteral("/srv/corvane");
    EXPECT_EQ(core::ClientPhotoPath(7), "/srv/corvane/Photos/7.bmp");
}

} // namespace
