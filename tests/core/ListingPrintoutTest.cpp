// The page frame of the printed listings through the printing model, call
// by call: the six header lines of every page, the page-room rule, wrapping
// at 6.0 inches, memo paragraphs and tab columns.
#include "core/ListingPrintout.h"

#include "core/GeneralDate.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using namespace core;

// The clock's starting point is fixed, so the time expected on a page can be computed instead of
// read from the system.
const QDateTime kNow(QDate(2026, 12, 13), QTime(10, 0));

// Members are built in declaration order and the order matters: the model draws on the sink, and
// the listing needs both the model and the call counter behind its clock. Each clock reading is
// one minute later than the last, so if the listing reads the clock once per page, page index 2
// shows 10:02.
struct Frame {
    // The paper is always 8.0 inches wide. A small height forces page breaks, while 100 keeps a
    // whole test on one page.
    explicit Frame(double height = 10.0) : model(sink, QSizeF(8.0, height)) { model.setFont(QStringLiteral("Arial"), 10, false); }
    RecordedPrintout sink;
    PrintingModel model;
    int clockCalls = 0;
    ListingPrintout out{
        model,
        {QStringLiteral("Helping Hands"), QStringLiteral("Case Detail Report"), QStringLiteral("Ann Lee"), QString()},
        QStringLiteral("ANN"),
        [this] { return kNow.addSecs(60 * clockCalls++); }};
    // The lines of every page below its header.
    std::vector<QString> body() const
    {
        std::vector<QString> all;
        for (int p = 0; p < sink.pages(); ++p) {
            const std::vector<QString> l = sink.lines(p);
            all.insert(all.end(), l.begin() + 3, l.end());
        }
        return all;
    }
    // A text just as wide as `inches` (to the width of one 'i').
    QString textOfWidth(double inches)
    {
        QString t = QStringLiteral("a");
        while (model.textWidth(t + u'i') <= inches)
            t += u'i';
        return t;
    }
};

TEST(ListingPrintout, EveryPageBeginsWithTheSixHeaderLines)
{
    // A page this low holds few body lines under its header, so twenty lines spread over at least
    // three pages.
    Frame f(2.2);
    f.model.setFont(QStringLiteral("Courier"), 9, true); // the body font survives the header
    f.out.PrintReportPageHeader();
    EXPECT_EQ(f.model.fontName(), u"Courier");
    EXPECT_EQ(f.model.fontSize(), 9);
    EXPECT_TRUE(f.model.bold());
    f.model.setFont(QStringLiteral("Arial"), 10, false);
    for (int i = 0; i < 20; ++i) {
        f.model.print(QStringLiteral("line %1").arg(i));
        // Room is checked after each line for the one to come, so a page break falls between lines
        // and the next print starts below a fresh header.
        f.out.EnsurePageRoom(f.model.textHeight(QStringLiteral("Test")));
    }
    ASSERT_GE(f.sink.pages(), 3);
    EXPECT_EQ(f.out.pages(), f.sink.pages());
    for (int p = 0; p < f.sink.pages(); ++p) {
        const std::vector<QString> l = f.sink.lines(p);
        ASSERT_GE(l.size(), 3u);
        // The sink joins the texts of one printed line with '|', here the left, middle and right
        // parts. Page numbers start at 1 while the sink's page index starts at 0.
        EXPECT_EQ(l[0], QStringLiteral("Run by ANN|Helping Hands|Page %1").arg(p + 1));
        // the time the page started
        EXPECT_EQ(l[1], QStringLiteral("at ") + GeneralDateText(kNow.addSecs(60 * p)) + QStringLiteral("|Case Detail Report"));
        EXPECT_EQ(l[2], u"Ann Lee") << "the empty fourth title prints nothing";
    }
    // the header's texts: Arial 10, the titles bold, the page number regular and flush right
    for (const auto& t : f.sink.texts()) {
        EXPECT_LT(t.y + f.model.textHeight(t.text), 2.2 + 1e-9) << "a line never runs past the bottom: " << t.text.toStdString();
        if (t.text.startsWith(u"Page ")) {
            EXPECT_FALSE(t.bold);
            EXPECT_EQ(t.family, u"Arial");
            // Flush right means that the start of the text plus its width reaches the paper's 8.0
            // inch edge.
            EXPECT_NEAR(t.x + f.model.textWidth(t.text), 8.0, 0.02);
        }
        if (t.text == u"Helping Hands") {
            EXPECT_TRUE(t.bold);
            EXPECT_NEAR(t.points, 10, 0.05);
        }
    }
    // the body lines continue in order across the pages
    std::vector<QString> expected;
    for (int i = 0; i < 20; ++i)
        expected.push_back(QStringLiteral("line %1").arg(i));
    // Comparing the whole sequence shows that a page break neither drops nor repeats a line.
    EXPECT_EQ(f.body(), expected);
    // the first line of a later page's body lies below its six header lines
    const double line = f.model.textHeight(QStringLiteral("X"));
    // Starts above any position possible on a 2.2 inch page, so the minimum always comes from a
    // printed line. Page index 1 is the second page.
    double first = 100;
    for (const auto& t : f.sink.texts())
        if (t.page == 1 && t.text.startsWith(u"line "))
            first = std::min(first, t.y);
    EXPECT_NEAR(first, 6 * line, 1e-6);
}

TEST(ListingPrintout, WrappingAtSixInches)
{
    // The text is built by a function because its length depends on the widths measured in the
    // frame. The check then receives that frame, the text and the body lines it produced.
    struct Case {
        const char* what;
        std::function<QString(Frame&)> text;
        std::function<void(Frame&, const QString&, const std::vector<QString>&)> check;
    } cases[] = {
        {"exactly 6.0 inches stays on one line", [](Frame& f) -> QString { return f.textOfWidth(6.0); },
         [](Frame&, const QString& t, const std::vector<QString>& b) { EXPECT_EQ(b, std::vector<QString>{t}); }},
        {"a word more goes to the next line", [](Frame& f) -> QString { return f.textOfWidth(6.0) + QStringLiteral(" next"); },
         [](Frame& f, const QString& t, const std::vector<QString>& b) {
             // The first word alone fills the 6.0 inches, so the break has to fall at the only
             // space, and that space is printed on neither line.
             EXPECT_EQ(b, (std::vector<QString>{t.section(u' ', 0, 0), QStringLiteral("next")}));
             Q_UNUSED(f);
         }},
        {"1001 characters of words", [](Frame&) -> QString { return QString(QStringLiteral("word ")).repeated(200) + u'x'; },
         [](Frame& f, const QString& t, const std::vector<QString>& b) {
             // 200 times the five characters of "word " plus the final 'x' makes 1001.
             ASSERT_GT(b.size(), 5u);
             QStringList joined;
             for (size_t i = 0; i < b.size(); ++i) {
                 EXPECT_LE(f.model.textWidth(b[i]), 6.0);
                 // The last line is left out, as it holds whatever remains and may be short.
                 if (i + 1 < b.size()) {
                     EXPECT_GT(f.model.textWidth(b[i] + QStringLiteral(" word")), 6.0) << "the longest run of words";
                 }
                 joined << b[i];
             }
             // Joining with single spaces gives back the input only if each break used up exactly
             // one space.
             EXPECT_EQ(joined.join(u' '), t);
         }},
        {"a word wider than the line loses nothing",
         [](Frame&) -> QString { return QString(300, u'w') + QStringLiteral(" end"); },
         [](Frame& f, const QString& t, const std::vector<QString>& b) {
             ASSERT_GE(b.size(), 2u);
             QString rebuilt;
             for (const QString& l : b) {
                 EXPECT_LE(f.model.textWidth(l), 6.0);
                 rebuilt += l;
             }
             // Spaces are removed from both sides because a break may swallow one, while every
             // other character must survive in order. The input is copied first, since remove()
             // changes the string in place.
             EXPECT_EQ(rebuilt.remove(u' '), QString(t).remove(u' '));
             EXPECT_GT(f.model.textWidth(b[0] + u'w'), 6.0) << "broken at the last character that fits";
         }},
    };
    for (const Case& c : cases) {
        // Each case gets its own frame, high enough that no second header interrupts the wrapped
        // lines.
        Frame f(100);
        f.out.PrintReportPageHeader();
        const QString text = c.text(f);
        f.out.PrintWrappedText(text);
        SCOPED_TRACE(c.what);
        c.check(f, text, f.body());
    }
}

TEST(ListingPrintout, ParagraphsOfAMemo)
{
    Frame f(100);
    f.out.PrintReportPageHeader();
    // Taken after the header, so the later difference counts the memo's lines alone.
    const double start = f.model.y();
    const double line = f.model.textHeight(QStringLiteral("X"));
    // The text splits into "one", "", "", "two", "three", "four" and "". CR LF counts as one
    // break, not two. The empty pieces leave no text in the sink but still move the position down,
    // hence four body lines but seven line heights.
    f.out.PrintFieldParagraphs(QStringLiteral("one\r\n\r\n\r\ntwo\rthree\nfour\r\n"));
    EXPECT_EQ(f.body(), (std::vector<QString>{"one", "two", "three", "four"})) << "a lone CR or LF breaks too, nothing lost";
    // one, two empty lines, two, three, four and the empty last line
    EXPECT_NEAR(f.model.y() - start, 7 * line, 1e-6);
}

TEST(ListingPrintout, TabColumnsAndMeasures)
{
    Frame f;
    // Columns count from 1, so column 51 starts 50 column widths from the left edge.
    f.model.tab(51);
    const double at51 = f.model.x();
    EXPECT_GT(at51, 3.0);
    f.model.printPart(QStringLiteral("right here"));
    // Read before the next tab, because that tab itself is expected to move down a line.
    const double y = f.model.y();
    // a text past column 20 pushes the next one to column 20 of the next line
    f.model.tab(20);
    EXPECT_GT(f.model.y(), y);
    // Column 20 lies 19 widths in and column 51 lies 50, so the ratio gives the position without
    // knowing the width of a column. If column 51 were at 5.0 inches, column 20 would be at 1.9.
    EXPECT_NEAR(f.model.x(), at51 * 19.0 / 50.0, 1e-9);
    f.model.printPart(QStringLiteral("pushed"));
    const auto& t = f.sink.texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[1].text, u"pushed");
    EXPECT_GT(t[1].y, t[0].y);
}

TEST(ListingPrintout, APrinterThatGivesOutThrows)
{
    Frame f(1.0);
    f.out.PrintReportPageHeader();
    // Set after the header, so the first page starts normally and the failure comes at the next
    // page break.
    f.sink.failNewPage();
    // The whole loop is inside the expectation because the line that causes the break depends on
    // the font's height. Twenty lines are far more than one inch can hold.
    EXPECT_THROW(
        {
            for (int i = 0; i < 20; ++i) {
                f.model.print(QStringLiteral("x"));
                f.out.EnsurePageRoom(f.model.textHeight(QStringLiteral("x")));
            }
        },
        PrinterError);
}

} // namespace
