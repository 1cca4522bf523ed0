/*
 * Checks how notes pass between RTF strings and QTextDocument in both directions, and how they
 * load into a shown QTextEdit. Formats are checked by placing a cursor inside a run, since
 * QTextCursor::charFormat gives the format of the character before the position. The tests with a
 * shown box count the document's changes or compare its layout with the viewport.
 */
#include "platform/ui/RichText.h"

#include <QApplication>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

TEST(RichText, AValueThatIsNotRtfIsPlainText)
{
    QTextDocument doc;
    ui::LoadRichText(doc, QStringLiteral("first line\nsecond {line} \\ here"));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("first line\nsecond {line} \\ here"));
    // The RTF mark counts only at the start: blanks may precede it, other text may not.
    EXPECT_FALSE(ui::IsRtf(QStringLiteral("plain {\\rtf later")));
    EXPECT_TRUE(ui::IsRtf(QStringLiteral("  {\\rtf1\\ansi x}")));
    EXPECT_EQ(ui::RichTextToPlain(QStringLiteral("plain")), QStringLiteral("plain"));
}

TEST(RichText, ReadsWhatANotesBoxWrote)
{
    const QString rtf = QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 MS Sans Serif;}{\\f1\\froman Times New Roman;}}\r\n"
        "{\\colortbl ;\\red255\\green0\\blue0;}\r\n{\\*\\generator Riched20 5.50.99.2070;}\\viewkind4\\uc1\\pard\\lang1033\\f0\\fs17 "
        "Called \\b client\\b0  on 3/4\\par\n\\i caf\\'e9\\i0 , \\cf1 red\\cf0  \\{x\\}\\par\n\\f1\\fs24 \\u8364?10\\par\n}");
    QTextDocument doc;
    ui::LoadRichText(doc, rtf);
    EXPECT_EQ(doc.toPlainText(), QString::fromUtf8("Called client on 3/4\ncafé, red {x}\n€10"));

    QTextCursor c(&doc);
    // "client" spans positions 7 to 13, so 9 lies in the bold run. \fs counts half points: 17
    // gives 8.5 and 24 gives 12.
    c.setPosition(9);
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold) << "\\b";
    EXPECT_EQ(c.charFormat().fontPointSize(), 8.5);
    EXPECT_EQ(c.charFormat().fontFamilies().toStringList().value(0), QStringLiteral("MS Sans Serif"));
    c.setPosition(doc.findBlockByNumber(1).position() + 2);
    EXPECT_TRUE(c.charFormat().fontItalic());
    c.setPosition(doc.findBlockByNumber(2).position() + 1);
    EXPECT_EQ(c.charFormat().fontFamilies().toStringList().value(0), QStringLiteral("Times New Roman"));
    EXPECT_EQ(c.charFormat().fontPointSize(), 12.0);
    EXPECT_EQ(ui::RichTextToPlain(rtf), QString::fromUtf8("Called client on 3/4\ncafé, red {x}\n€10"));
}

TEST(RichText, RoundTrip)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat plain;
    plain.setFontFamilies({QStringLiteral("MS Sans Serif")});
    plain.setFontPointSize(8);
    QTextCharFormat bold = plain;
    bold.setFontWeight(QFont::Bold);
    bold.setFontItalic(true);
    bold.setForeground(QColor(0, 0, 255));
    // This run is 26 characters long, so position 3 falls in it and position 30 in the plain run
    // after it.
    c.insertText(QStringLiteral(" 3/4/2024 10:15:00 AM ANN "), bold);
    c.insertText(QString::fromUtf8("paid {half} \\ of it: 50 €"), plain);
    // Two breaks leave an empty paragraph in the middle, which must survive to make three blocks.
    c.insertBlock();
    c.insertBlock();
    c.insertText(QStringLiteral("\tthird"), plain);

    const QString rtf = ui::RichTextToRtf(doc);
    EXPECT_TRUE(ui::IsRtf(rtf));
    QTextDocument back;
    ui::LoadRichText(back, rtf);
    EXPECT_EQ(back.toPlainText(), doc.toPlainText());
    EXPECT_EQ(back.blockCount(), 3);
    QTextCursor b(&back);
    b.setPosition(3);
    EXPECT_EQ(b.charFormat().fontWeight(), QFont::Bold);
    EXPECT_TRUE(b.charFormat().fontItalic());
    EXPECT_EQ(b.charFormat().foreground().color(), QColor(0, 0, 255));
    b.setPosition(30);
    EXPECT_EQ(b.charFormat().fontWeight(), QFont::Normal);
    EXPECT_EQ(b.charFormat().fontFamilies().toStringList().value(0), QStringLiteral("MS Sans Serif"));
    // A note loaded and written again without an edit must give the same string.
    EXPECT_EQ(ui::RichTextToRtf(back), rtf) << "stable";
}

} // namespace

namespace {

// A note of one paragraph whose words are bold and plain by turns.
QString toggledNote(int words)
{
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\n\\f0\\fs17 ");
    // Even words are bold and odd ones plain. Each ends in a blank, the last too, which the
    // endsWith checks rely on.
    for (int i = 0; i < words; ++i)
        rtf += (i % 2 ? QStringLiteral("\\b0 ") : QStringLiteral("\\b ")) + QStringLiteral("word%1 ").arg(i);
    return rtf + QStringLiteral("\\par\n}");
}

// The reader changes a shown notes box's document once, however many format
// changes a paragraph holds: the box lays the paragraph out once, not once
// per change (which made loading a note quadratic in its format changes).
TEST(RichText, ANoteIsReadIntoTheDocumentInOneChange)
{
    QTextEdit box;
    box.resize(400, 300);
    box.show();
    int changes = 0;
    // Connected after show(), so that only changes made by the load are counted.
    QObject::connect(box.document(), &QTextDocument::contentsChange, [&changes](int, int, int) { ++changes; });
    ui::LoadRichText(*box.document(), toggledNote(4000));
    EXPECT_LE(changes, 3) << "the clearing and the load, not one change per run of text";
    EXPECT_EQ(box.document()->blockCount(), 1);
    QTextCursor c(box.document());
    c.setPosition(2);
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
    // Eight characters in, the one before the cursor is the "o" of word1, a plain word.
    c.setPosition(QStringLiteral("word0 wo").size());
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Normal);
    EXPECT_TRUE(box.document()->toPlainText().endsWith(QStringLiteral("word3999 ")));
    EXPECT_FALSE(box.document()->isUndoAvailable()) << "a load is nothing to undo";
}

} // namespace

namespace {

// Into a shown box: a long note keeps the scroll bar it needs, a short one
// none, each laid out at the width the box shows it at; the box's own
// scroll-bar rule stays.
TEST(RichText, ANoteInABoxIsLaidOutAtTheWidthItIsShownAt)
{
    QTextEdit box;
    box.resize(400, 300);
    box.show();
    // The long note comes first, so loading the short one must also take the scroll bar away.
    for (const int words : {4000, 3}) {
        SCOPED_TRACE(words);
        ui::LoadRichText(box, toggledNote(words));
        // Lets pending layout and scroll bar changes settle before they are compared.
        QApplication::processEvents();
        EXPECT_EQ(box.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        EXPECT_EQ(box.verticalScrollBar()->isVisible(), words > 3);
        // A scroll bar can narrow the viewport, so a layout made for the wrong state of the bar
        // would show here.
        EXPECT_EQ(int(box.document()->textWidth()), box.viewport()->width());
        EXPECT_TRUE(box.document()->toPlainText().endsWith(QStringLiteral("word%1 ").arg(words - 1)));
    }
}

} // namespace
