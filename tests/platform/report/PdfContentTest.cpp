// The pieces of a page's content: numbers and glyph strings written the short
// way, and the content buffer written through its cursor, which must hold
// what appending the same pieces to a byte array holds, across its growth,
// its hand-over and the buffers it is handed; and the streams deflated.
#include "platform/report/PdfContent.h"
#include "platform/report/PdfSyntax.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TEST(PdfContentTest, NumbersAreWrittenWithAtMostThreeDecimalsRoundedHalfAway)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {72, "72"},
        {1.5, "1.5"},
        {383.16, "383.16"},
        {-13.68, "-13.68"},
        {0.891, "0.891"},
        {0.0005, "0.001"},
        {-0.0005, "-0.001"},
        {0.0004, "0"},
        {-0.0004, "0"},
        {12.3456, "12.346"},
        {999.9996, "1000"},
        {1000000000.25, "1000000000.25"},
        {-9.2e15, "-9200000000000000"}, // the longest the writer's room is made for
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        QByteArray appended("x");
        report::appendPdfNumber(appended, c.value);
        EXPECT_EQ(appended, QByteArray("x").append(c.text));

        char room[report::PdfNumberRoom];
        const char* end = report::writePdfNumber(room, c.value);
        EXPECT_EQ(QByteArray(room, end - room), QByteArray(c.text));
    }
}

TEST(PdfContentTest, ThousandthsAreWrittenAsTheNumberTheyMake)
{
    const struct {
        qint64 thousandths;
        const char* text;
    } cases[] = {
        {0, "0"},          {1, "0.001"},       {-1, "-0.001"},       {10, "0.01"},
        {100, "0.1"},      {999, "0.999"},     {1000, "1"},          {-1000, "-1"},
        {1001, "1.001"},   {9990, "9.99"},     {10000, "10"},        {99000, "99"},
        {100000, "100"},   {383160, "383.16"}, {-13680, "-13.68"},   {123456789, "123456.789"},
        {1000000000250, "1000000000.25"},      {-9200000000000000000, "-9200000000000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.thousandths);
        char room[report::PdfNumberRoom];
        const char* end = report::writePdfThousandths(room, c.thousandths);
        EXPECT_EQ(QByteArray(room, end - room), QByteArray(c.text));
        // as the number they make is written
        end = report::writePdfNumber(room, double(c.thousandths) / 1000.0);
        EXPECT_EQ(QByteArray(room, end - room), QByteArray(c.text));
    }
}

TEST(PdfContentTest, GlyphStringsEscapeTheBytesALiteralStringMust)
{
    const struct {
        std::vector<quint16> glyphs;
        QByteArray text;
    } cases[] = {
        {{}, QByteArray("()")},
        {{0x0041}, QByteArray("(\0A)", 4)},
        {{0x0028, 0x0029}, QByteArray("(\0\\(\0\\))", 8)},
        {{0x5C0D}, QByteArray("(\\\\\\r)")},
        {{0x0D5C, 0x2841}, QByteArray("(\\r\\\\\\(A)")},
        {{0xFFFF, 0x0100}, QByteArray("(\xFF\xFF\x01\0)", 6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toHex().toStdString());
        QByteArray appended("Td ");
        report::appendGlyphString(appended, c.glyphs);
        EXPECT_EQ(appended, QByteArray("Td ").append(c.text));

        report::PdfContent content;
        content.start(QByteArray());
        content.glyphs(c.glyphs);
        EXPECT_EQ(content.bytes(), c.text);
    }
}

// Pieces drawn from a seed, written to the content and appended to a byte
// array; enough of them to outgrow the content's first room several times.
void writePieces(report::PdfContent& content, QByteArray& expected, std::mt19937& random, int count)
{
    std::uniform_int_distribution<int> kind(0, 3), length(0, 300);
    std::uniform_real_distribution<double> number(-1000, 1000);
    for (int i = 0; i < count; ++i) {
        switch (kind(random)) {
        case 0: {
            const double v = number(random);
            content.number(v);
            report::appendPdfNumber(expected, v);
            break;
        }
        case 1: {
            std::vector<quint16> glyphs(size_t(length(random)));
            for (quint16& g : glyphs)
                g = quint16(random());
            content.glyphs(glyphs);
            report::appendGlyphString(expected, glyphs);
            break;
        }
        case 2:
            content.put(" Tj\n");
            expected += " Tj\n";
            break;
        default: {
            const QByteArray text(length(random), char('a' + i % 26));
            content.put(text);
            content.put('\n');
            expected.append(text).append('\n');
        }
        }
    }
}

TEST(PdfContentTest, ContentHoldsWhatAppendingHoldsAcrossGrowthAndHandOver)
{
    std::mt19937 random(20261215);
    report::PdfContent content;
    content.start(QByteArray());

    // a page that outgrows the first room, kept and added to, then taken
    QByteArray expected;
    writePieces(content, expected, random, 4000);
    ASSERT_GT(expected.size(), 4 << 16);
    EXPECT_EQ(content.size(), expected.size());
    EXPECT_EQ(content.bytes(), expected);
    writePieces(content, expected, random, 50);
    EXPECT_EQ(content.bytes(), expected);
    const QByteArray first = content.take();
    EXPECT_EQ(first, expected);

    // the next page in a buffer handed back: what it held is not shown
    QByteArray spare(1 << 18, 'z');
    content.start(std::move(spare));
    expected.clear();
    writePieces(content, expected, random, 200);
    EXPECT_EQ(content.take(), expected);

    // a buffer still shared is not written into
    const QByteArray shared(1 << 17, 'q');
    QByteArray copy = shared;
    content.start(std::move(copy));
    expected.clear();
    writePieces(content, expected, random, 300);
    EXPECT_EQ(content.bytes(), expected);
    EXPECT_EQ(shared, QByteArray(1 << 17, 'q'));

    // started again in its own buffer: empty, then the new page only
    content.restart();
    EXPECT_EQ(content.size(), 0);
    EXPECT_EQ(content.bytes(), QByteArray());
    content.put("2 J 2 j\n");
    EXPECT_EQ(content.take(), QByteArray("2 J 2 j\n"));
}

// The data a zlib stream inflates to (empty when it is not one).
QByteArray inflated(const QByteArray& stream, qsizetype size)
{
    const quint32 n = quint32(size);
    const char hint[4] = {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
    return qUncompress(QByteArray(hint, 4).append(stream));
}

TEST(PdfContentTest, DeflatedStreamsInflateToTheirDataWhateverCameBefore)
{
    std::mt19937 random(20261216);
    const auto noise = [&](qsizetype n) {
        QByteArray out(n, Qt::Uninitialized);
        for (char& c : out)
            c = char(random());
        return out;
    };
    QByteArray page;
    for (int row = 0; page.size() < 12000; ++row)
        page.append("BT\n/F2 8 Tf\n36 ")
            .append(QByteArray::number(700 - row % 60 * 11.4))
            .append(" Td (Row ")
            .append(char('B' + row % 20))
            .append(") Tj\nET\n");
    const QByteArray inputs[] = {
        QByteArray("x"),
        QByteArray(255, 'a'),
        page,
        noise(70000),          // incompressible: stored, at the bound's size
        page.repeated(90),     // over a megabyte
        QByteArray(256, '\0'),
        noise(300),
    };
    // one compressor for a whole file: each answer stands alone, whether the
    // stream before it was longer or shorter
    report::Deflater deflater;
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < int(std::size(inputs)); ++i) {
            const QByteArray& data = inputs[pass == 0 ? i : int(std::size(inputs)) - 1 - i];
            SCOPED_TRACE(data.size());
            const QByteArray stream = deflater.compress(data);
            EXPECT_EQ(inflated(stream, data.size()), data);
            if (data.size() >= 12000 && data != inputs[3])
                EXPECT_LT(stream.size(), data.size() / 4);
        }
    }

    // a stream object: its length is that of the bytes between the keywords,
    // a short one's data written as it is
    for (const QByteArray& data : {page, QByteArray(255, 'a')}) {
        const QByteArray object = report::pdfStream(data, "/Length1 7", &deflater);
        const qsizetype start = object.indexOf(">>\nstream\n") + 10, end = object.lastIndexOf("\nendstream");
        ASSERT_GT(start, 10);
        const QByteArray bytes = object.mid(start, end - start);
        EXPECT_TRUE(object.startsWith(QByteArray("<< /Length ").append(QByteArray::number(bytes.size())))) << object.left(60).constData();
        EXPECT_TRUE(object.contains(" /Length1 7 >>"));
        if (data.size() >= 256) {
            EXPECT_TRUE(object.contains("/Filter /FlateDecode"));
            EXPECT_EQ(inflated(bytes, data.size()), data);
        } else {
            EXPECT_FALSE(object.contains("/Filter"));
            EXPECT_EQ(bytes, data);
        }
    }
}

} // namespace
