// The printed receipt drawn on a recording canvas: the frames and the number
// of receipts a page, the rows of both columns and where they stand, and the
// line width.
#include "RecordedCanvas.h"
#include "support/QtPrinters.h"

#include "payments/PrintReceipt.h"
#include "platform/db/Currency.h"

#include "support/TestEnv.h"

#include <QPageLayout>
#include <QPdfWriter>

#include <gtest/gtest.h>

namespace {

using db::Value;
using payments::ReceiptFigures;
using paytest::RecordedCanvas;

// Prints receipts from one sample set of figures onto a canvas that records them, and compares the
// recorded lines and texts with positions worked out in twips. A test takes figures(), changes the
// values it is about, draws them, and uses rowY() to turn a row number into the expected y. Exact
// positions hold for the recorder's plain measures; the tests with other fonts and pages share
// expectRowsInsideTheFrames, which asks for clearance and spacing instead. Lines are read four to
// a frame and texts by index, so the checks depend on the order in which PrintReceipt draws.
constexpr double LH = RecordedCanvas::kLineHeight;

// The text must be one that Currency::parse accepts, because its result is dereferenced without a
// check.
Value money(const char* amount) { return Value(*db::Currency::parse(QString::fromLatin1(amount))); }

// The second client address line and the number of copies keep their defaults, which gives one
// receipt of 16 texts. Adding a field here shifts the counts and indexes that the tests below
// expect.
ReceiptFigures figures()
{
    ReceiptFigures f;
    f.licensee = Value("County Services");
    f.address1 = Value("1 Main St");
    f.address2 = Value("Suite 2");
    f.address3 = Value("Dayton OH 45402");
    f.firstName = Value("John");
    f.lastName = Value("Smith");
    f.clientAddress1 = Value("5 Elm St");
    f.city = Value("Dayton");
    f.state = Value("OH");
    f.postalCode = Value("45402");
    f.referredBy = Value(3);
    f.officeName = Value("Municipal Court");
    f.docketNumber = Value("CR-1");
    f.totalFee = money("75");
    f.receiptNumber = Value(58);
    f.paymentDate = Value(QDate(2024, 3, 5));
    f.paymentAmount = money("1234.5");
    f.memo = Value("March");
    f.totalPaid = money("25");
    f.method = QStringLiteral("Cash");
    return f;
}

// The width is set before printing because the margins are derived from it. Each call starts with
// a new canvas, so nothing recorded earlier is mixed in.
RecordedCanvas draw(const ReceiptFigures& f, int lineWidth = 1)
{
    RecordedCanvas c;
    c.setDrawWidth(lineWidth);
    payments::PrintReceipt(c, f);
    return c;
}

// The y of a row printed n line heights under the first row of receipt 1.
constexpr double Y0 = 720 + 8 + 8 + 288;
// Y0 is 720 + 8 + 8 + 288 = 1024, so rowY(2) is 1024 + 2 * 240 = 1504. This holds for line width
// 1, the default line height and the upper receipt; a wider line moves the first row down.
double rowY(double n) { return Y0 + n * LH; }

TEST(ReceiptLayout, OneReceiptHasItsFrameAndRows)
{
    const RecordedCanvas c = draw(figures());
    ASSERT_EQ(c.lines.size(), 4u);
    // Half the page less both gaps: 15120 / 2 - 16 - 720 = 6824. The frame then runs from 728 to
    // 7552, which is 8 twips above the middle of the page.
    const double h = RecordedCanvas::kP / 2 - 16 - 720;
    const double W = RecordedCanvas::kW;
    EXPECT_EQ(c.lines[0].x1, 8);
    EXPECT_EQ(c.lines[0].y1, 728);
    EXPECT_EQ(c.lines[0].x2, W - 8);
    EXPECT_EQ(c.lines[3].y1, 728 + h);
    for (const auto& l : c.lines)
        EXPECT_EQ(l.width, 6);

    // The left column stands at 2 * 8 + 288 = 304 and the right one ends as far from the other
    // edge. The client's lines are indented by a further 152.
    const double xL = 304, xI = 456, xR = W - 304;
    struct Expected {
        const char* text;
        double x; // < 0: right-aligned at xR
        double line;
    };
    // In the order drawn: the whole left column, then the right one. The balance is the total fee
    // less the total paid, 75 - 25 = 50, and the payment of 1,234.50 does not enter into it.
    const Expected rows[] = {
        {"County Services", xL, 0},
        {"1 Main St", xL, 2},
        {"Suite 2", xL, 4},
        {"Dayton OH 45402", xL, 6},
        {"Fee Paid on Behalf of:", xL, 10},
        {"John Smith", xI, 12},
        {"5 Elm St", xI, 14},
        {"Dayton OH 45402", xI, 16},
        {"Municipal Court", xL, 20},
        {"Docket Number: CR-1", xL, 22},
        {"Receipt Number: 58", -1, 0},
        {"Receipt Date: 05-Mar-24", -1, 2},
        {"Amount Applied (Cash): 1,234.50", -1, 10},
        {"Memo: March", -1, 12},
        {"Total Fee: 75.00", -1, 20},
        {"Balance Remaining: 50.00", -1, 22},
    };
    ASSERT_EQ(c.texts.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].text);
        EXPECT_EQ(c.texts[i].text, QString::fromLatin1(rows[i].text));
        // A right-aligned text starts at the edge less its width. "Receipt Number: 58" has 18
        // characters of 100 twips, so it starts at 11216 - 1800 = 9416.
        const double x = rows[i].x < 0 ? xR - 100.0 * double(c.texts[i].text.size()) : rows[i].x;
        EXPECT_EQ(c.texts[i].x, x);
        EXPECT_EQ(c.texts[i].y, rowY(rows[i].line));
        EXPECT_EQ(c.texts[i].font, QStringLiteral("Arial"));
        EXPECT_EQ(c.texts[i].points, 12);
        EXPECT_FALSE(c.texts[i].bold);
    }
    // The frame is drawn six times as wide as the text's line width, so this shows that
    // PrintReceipt puts the caller's width back.
    EXPECT_EQ(c.DrawWidth(), 1);
}

TEST(ReceiptLayout, ReceiptCopiesGiveOneOrTwoReceiptsOnThePage)
{
    const struct {
        Value copies;
        std::size_t frames;
    } cases[] = {{Value(), 1}, {Value(1), 1}, {Value(2), 2}, {Value(0), 2}, {Value(3), 2}};
    // Null and 1 give a single receipt, while 0 and 3 give two just as 2 does: a number other than
    // 1 means a pair.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.copies.isNull() ? std::string("Null") : std::to_string(k.copies.toLong()));
        ReceiptFigures f = figures();
        f.receiptCopies = k.copies;
        const RecordedCanvas c = draw(f);
        EXPECT_EQ(c.lines.size(), 4 * k.frames);
        EXPECT_EQ(c.texts.size(), 16 * k.frames);
        if (k.frames == 2) {
            // With h = 6824 the lower frame runs from 728 + 6824 + 720 = 8272 to 15096, and 15096
            // is 15120 - 24.
            const double h = RecordedCanvas::kP / 2 - 16 - 720;
            EXPECT_EQ(c.lines[4].y1, 728 + h + 720) << "the lower frame starts 720 twips under the upper one";
            EXPECT_EQ(c.lines[7].y1, RecordedCanvas::kP - 24) << "and ends 3 m above the bottom";
            // The second receipt's texts follow the 16 of the first, so index 16 is its first row,
            // moved down by the same distance as its frame.
            EXPECT_EQ(c.texts[16].text, c.texts[0].text);
            EXPECT_EQ(c.texts[16].y, c.texts[0].y + h + 720);
        }
    }
}

TEST(ReceiptLayout, MissingLinesTakeNoRoom)
{
    // A null address line and an empty one are both left out, and the lines after them move up.
    // The fee block keeps its row 20, as it does not depend on how many lines stand above it.
    ReceiptFigures f = figures();
    f.address1 = Value();
    f.address3 = Value("");
    f.memo = Value();
    RecordedCanvas c = draw(f);
    EXPECT_EQ(c.find(QStringLiteral("Suite 2"))->y, rowY(2)) << "two line heights under the name";
    EXPECT_EQ(c.find(QStringLiteral("Memo")), nullptr);
    EXPECT_EQ(c.find(QStringLiteral("Total Fee: "))->y, rowY(20));

    // a client with nothing but a name
    f = figures();
    // Of the 16 texts the street and the city line go, which leaves 14, and the name stays on row
    // 12.
    f.clientAddress1 = f.clientAddress2 = f.city = f.state = f.postalCode = Value();
    c = draw(f);
    EXPECT_EQ(c.texts.size(), 14u);
    EXPECT_EQ(c.find(QStringLiteral("John Smith"))->y, rowY(12));
}

TEST(ReceiptLayout, CityLineIsBuiltFromWhatIsThere)
{
    // City and state each bring a space after them when they are not empty, and the postal code
    // brings none. Hence "Dayton OH " keeps its trailing space when the code is missing.
    const struct {
        Value city, state, postal;
        const char* line; // nullptr: no row
    } cases[] = {
        {Value("Dayton"), Value("OH"), Value("45402"), "Dayton OH 45402"},
        {Value(), Value("OH"), Value("45402"), "OH 45402"},
        {Value("Dayton"), Value("OH"), Value(), "Dayton OH "},
        {Value("Dayton"), Value(""), Value(), "Dayton "},
        {Value(), Value(), Value("45402"), "45402"},
        {Value(""), Value(), Value(""), nullptr},
    };
    for (const auto& k : cases) {
        ReceiptFigures f = figures();
        // Without a street the city line moves up to row 14, right under the name, where the
        // search below looks for it by position. Searching by text could not show that a row is
        // absent.
        f.clientAddress1 = Value();
        f.city = k.city;
        f.state = k.state;
        f.postalCode = k.postal;
        const RecordedCanvas c = draw(f);
        const RecordedCanvas::Text* line = nullptr;
        for (const auto& t : c.texts)
            if (t.x == 456 && t.y == rowY(14))
                line = &t;
        if (!k.line) {
            EXPECT_EQ(line, nullptr);
            continue;
        }
        ASSERT_NE(line, nullptr) << k.line;
        EXPECT_EQ(line->text, QString::fromLatin1(k.line));
    }
}

TEST(ReceiptLayout, DocketStandsUnderTheOfficeOrInItsPlace)
{
    // The office row needs both a referral that is neither null nor 0 and a name that is not
    // empty. When it is left out, the docket takes its row 20 instead of 22.
    const struct {
        Value referredBy, office, docket;
        double docketLine; // < 0: no docket row
        bool office_;
    } cases[] = {
        {Value(3), Value("Municipal Court"), Value("CR-1"), 22, true},
        {Value(), Value("Municipal Court"), Value("CR-1"), 20, false},
        {Value(0), Value("Municipal Court"), Value("CR-1"), 20, false},
        {Value(3), Value(""), Value("CR-1"), 20, false},
        {Value(3), Value(), Value("CR-1"), 20, false}, // referred by an office not on file
        {Value(3), Value("Municipal Court"), Value(""), -1, true},
    };
    for (const auto& k : cases) {
        ReceiptFigures f = figures();
        f.referredBy = k.referredBy;
        f.officeName = k.office;
        f.docketNumber = k.docket;
        const RecordedCanvas c = draw(f);
        EXPECT_EQ(c.find(QStringLiteral("Municipal Court")) != nullptr, k.office_);
        const RecordedCanvas::Text* docket = c.find(QStringLiteral("Docket Number: "));
        if (k.docketLine < 0) {
            EXPECT_EQ(docket, nullptr);
            continue;
        }
        ASSERT_NE(docket, nullptr);
        EXPECT_EQ(docket->x, 304);
        EXPECT_EQ(docket->y, rowY(k.docketLine));
    }
}

TEST(ReceiptLayout, BalanceBeyondTheFeeIsNegativeAndANullNameIsEmpty)
{
    ReceiptFigures f = figures();
    f.totalFee = money("50");
    // 50 - 62.5 = -12.50: an overpaid fee is printed as a negative balance and is not held at
    // zero.
    f.totalPaid = money("62.5");
    f.licensee = Value();
    const RecordedCanvas c = draw(f);
    ASSERT_NE(c.find(QStringLiteral("Balance Remaining: ")), nullptr);
    EXPECT_EQ(c.find(QStringLiteral("Balance Remaining: "))->text, QStringLiteral("Balance Remaining: -12.50"));
    // A null licensee is still drawn, as an empty text, so the count stays 16. A null address
    // line, by contrast, leaves no text at all.
    EXPECT_EQ(c.texts[0].text, QString()) << "the drawing goes on";
    EXPECT_EQ(c.texts.size(), 16u);
}

TEST(ReceiptLayout, LineWidthTwoMovesTheEdgesAndIsKept)
{
    // The margin m grows from 8 to 16 with the line width, so the frame starts at 720 + 16 = 736.
    // The indented lines move from 456 to 480, which is 3 m + 432 in both cases.
    const RecordedCanvas c = draw(figures(), 2);
    ASSERT_EQ(c.lines.size(), 4u);
    EXPECT_EQ(c.lines[0].width, 12);
    EXPECT_EQ(c.lines[0].x1, 16);
    EXPECT_EQ(c.lines[0].y1, 736);
    EXPECT_EQ(c.texts[0].x, 320); // 2 m + 288
    EXPECT_EQ(c.texts[0].y, 736 + 16 + 288);
    EXPECT_EQ(c.find(QStringLiteral("John Smith"))->x, 480);
    const RecordedCanvas::Text* number = c.find(QStringLiteral("Receipt Number"));
    EXPECT_EQ(number->x + 100.0 * double(number->text.size()), RecordedCanvas::kW - 320);
    EXPECT_EQ(c.DrawWidth(), 2);
}

TEST(ReceiptLayout, FormatsOfDatesAndAmounts)
{
    EXPECT_EQ(payments::ReceiptDateText(Value(QDate(2024, 3, 5))), QStringLiteral("05-Mar-24"));
    // Amounts are rounded to two places with thousands separators. 0.005 becomes 0.01, so a half
    // goes up here and not to the even digit.
    const struct {
        const char* amount;
        const char* text;
    } cases[] = {{"1234.5", "1,234.50"}, {"0", "0.00"}, {"-12.5", "-12.50"}, {"1234567.891", "1,234,567.89"}, {"0.005", "0.01"}};
    for (const auto& k : cases)
        EXPECT_EQ(payments::ReceiptAmountText(money(k.amount)), QString::fromLatin1(k.text)) << k.amount;
    // A null amount gives an empty text, unlike a zero, which gives "0.00".
    EXPECT_EQ(payments::ReceiptAmountText(Value()), QString());
}

using FrameLine = struct RecordedCanvas::Line;

// Every row stands inside its frame, clear of it by the frame's margin and
// the top text margin, and no two rows of a column overlap, whatever the
// font's line height and the printable height of the page.
void expectRowsInsideTheFrames(const std::vector<RecordedCanvas::Text>& texts, const std::vector<FrameLine>& lines,
                               double lineHeight)
{
    ASSERT_EQ(lines.size() % 4, 0u);
    for (const auto& t : texts) {
        SCOPED_TRACE(t.text.toStdString());
        // the frame whose top lies above the row
        const FrameLine* top = nullptr;
        // Frames are recorded from the top of the page down, so the last one that starts at or
        // above the row is the row's own. Its bottom edge is the fourth line of its group.
        for (std::size_t i = 0; i < lines.size(); i += 4)
            if (lines[i].y1 <= t.y)
                top = &lines[i];
        ASSERT_NE(top, nullptr);
        const double bottom = (top + 3)->y1;
        EXPECT_GE(t.y, top->y1 + 8);
        EXPECT_LE(t.y + lineHeight, bottom - 8) << "the row ends below its frame";
    }
    // Neighbours in drawing order with the same x and a growing y are taken as rows of one column.
    // A step back up the page, as at the start of another block, is not compared.
    for (std::size_t i = 1; i < texts.size(); ++i)
        if (texts[i].x == texts[i - 1].x && texts[i].y > texts[i - 1].y)
            EXPECT_GE(texts[i].y - texts[i - 1].y, lineHeight) << texts[i].text.toStdString();
}

TEST(ReceiptLayout, TheRowsStayInsideTheFrameWhateverTheFontsMetrics)
{
    // At a line height of 400 the 22 line heights down to the last row would take 8800 twips, more
    // than half of the tallest page (7560). The rows must therefore move closer together, and
    // rowY() does not apply.
    for (const double lineHeight : {240.0, 268.0, 279.0, 300.0, 400.0})
        for (const double page : {15120.0, 14400.0, 13680.0}) {
            SCOPED_TRACE(QStringLiteral("line %1, page %2").arg(lineHeight).arg(page).toStdString());
            RecordedCanvas c;
            c.lineHeight = lineHeight;
            c.pageHeight = page;
            ReceiptFigures f = figures();
            f.receiptCopies = Value(2);
            payments::PrintReceipt(c, f);
            ASSERT_EQ(c.texts.size(), 32u);
            expectRowsInsideTheFrames(c.texts, c.lines, lineHeight);
            // the fixed rows keep their order and the columns their rows
            const RecordedCanvas::Text* total = c.find(QStringLiteral("Total Fee: "));
            const RecordedCanvas::Text* docket = c.find(QStringLiteral("Docket Number: "));
            ASSERT_TRUE(total && docket);
            EXPECT_GT(docket->y, total->y) << "the docket stands under the office name";
            EXPECT_EQ(c.find(QStringLiteral("Balance Remaining: "))->y, docket->y);
        }
}

// The same with the fonts of this system, drawn into a PDF on a page whose
// printable height is that of a printer with wide margins.
class MeasuredCanvas : public payments::PaintedCanvas {
public:
    using PaintedCanvas::PaintedCanvas;
    std::vector<RecordedCanvas::Text> texts;
    std::vector<FrameLine> lines;
    // Holds the height of the text drawn last, since each text overwrites it. It stays 0 when
    // nothing is drawn, which the test rules out before using it.
    double lineHeight = 0;
    void Line(double x1, double y1, double x2, double y2) override
    {
        // Recorded in the caller's units before being passed on, so the checks see the same twips
        // as with the recording canvas.
        lines.push_back({x1, y1, x2, y2, DrawWidth()});
        PaintedCanvas::Line(x1, y1, x2, y2);
    }

protected:
    void drawText(double x, double y, const QString& text) override
    {
        lineHeight = TextHeight(text);
        // The shared check reads only the position and the text, so the font name is left empty
        // and the size is a fixed 12.
        texts.push_back({x, y, text, QString(), 12, false});
        PaintedCanvas::drawText(x, y, text);
    }
};

TEST(ReceiptLayout, TheRowsStayInsideTheFrameWithTheInstalledFonts)
{
    testenv::TestFolder folder;
    // On Letter paper these margins leave 10.5, 10, 9.5 and 9 inches of height. At 1440 twips an
    // inch that is 15120, 14400, 13680 and 12960, the last one shorter than the pages tried above.
    for (const double marginInches : {0.25, 0.5, 0.75, 1.0}) {
        SCOPED_TRACE(marginInches);
        QPdfWriter pdf(folder.file(QStringLiteral("receipt.pdf")));
        pdf.setResolution(600);
        // The layout is set before the canvas is made over the writer, because a layout changed
        // during painting does not alter the page already begun.
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                      QMarginsF(marginInches, marginInches, marginInches, marginInches), QPageLayout::Inch));
        MeasuredCanvas c(pdf);
        ASSERT_TRUE(c.active());
        ReceiptFigures f = figures();
        f.receiptCopies = Value(2);
        payments::PrintReceipt(c, f);
        c.end();
        ASSERT_EQ(c.texts.size(), 32u);
        // With a height of 0 the spacing check would pass whatever the rows did.
        ASSERT_GT(c.lineHeight, 0);
        expectRowsInsideTheFrames(c.texts, c.lines, c.lineHeight);
    }
}

} // namespace
