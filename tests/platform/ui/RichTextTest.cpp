#include "platform/ui/RichText.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

TEST(RichText, AValueThatIsNotRtfIsPlainText)
{
    QTextDocument doc;
    ui::LoadRichText(doc, QStringLiteral("first line\nsecond {line} \\ here"));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("first line\nsecond {line} \\ here"));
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
    c.insertText(QStringLiteral(" 3/4/2024 10:15:00 AM ANN "), bold);
    c.insertText(QString::fromUtf8("paid {half} \\ of it: 50 €"), plain);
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
    EXPECT_EQ(ui::RichTextToRtf(back), rtf) << "stable";
}

} // namespace
