// The pieces of a page's content: numbers and glyph strings written the short
// way, and the content buffer written through its cursor, which must hold
// what appending the same pieces to a byte array holds, across its growth,
// its hand-over and the buffers it is handed.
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

} // namespace
