#include "platform/ui/PromptLabel.h"

#include <QFont>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A prompt asks its layout for what a QLabel with the same text, font and
// alignment asks, whatever it holds.
TEST(PromptLabel, AsksForTheSizesOfALabel)
{
    const QString texts[] = {
        QStringLiteral("Case Classification"),
        QStringLiteral("Will Also Work in (State, County)..."),
        QStringLiteral("Press F12 to insert a date/time/user stamp."),
        QStringLiteral("Ext"),
        QStringLiteral("&Add"), // no buddy: the "&" shows
        QStringLiteral("Tab\there"),
        QString::fromUtf8("Café ✓ ĳ"),
        QStringLiteral("<b>Rich</b> text"),
        QStringLiteral("two\nlines"),
        QStringLiteral(""),
    };
    QWidget parent;
    for (const int pointSize : {0, 7, 14}) {
        for (const bool bold : {false, true}) {
            for (const Qt::Alignment align : {Qt::AlignLeft | Qt::AlignVCenter, Qt::Alignment(Qt::AlignRight | Qt::AlignTop)}) {
                for (const QString& text : texts) {
                    ui::PromptLabel prompt(text, &parent);
                    QLabel label(text, &parent);
                    for (QLabel* l : {static_cast<QLabel*>(&prompt), &label}) {
                        QFont f = l->font();
                        if (pointSize)
                            f.setPointSize(pointSize);
                        f.setBold(bold);
                        l->setFont(f);
                        l->setAlignment(align);
                    }
                    SCOPED_TRACE(text.toStdString() + " size " + std::to_string(pointSize) + (bold ? " bold" : ""));
                    EXPECT_EQ(prompt.sizeHint(), label.sizeHint());
                    EXPECT_EQ(prompt.minimumSizeHint(), label.minimumSizeHint());
                }
            }
        }
    }
}

// A new text or font is measured anew; what QLabel measures its own way
// (word wrap, a minimum size) comes out as QLabel's.
TEST(PromptLabel, FollowsItsTextFontAndUse)
{
    QWidget parent;
    ui::PromptLabel prompt(QStringLiteral("Date"), &parent);
    QLabel label(QStringLiteral("Date"), &parent);
    const QSize first = prompt.sizeHint();
    auto both = [&](const std::function<void(QLabel&)>& change) {
        change(prompt);
        change(label);
        EXPECT_EQ(prompt.sizeHint(), label.sizeHint());
        EXPECT_EQ(prompt.minimumSizeHint(), label.minimumSizeHint());
    };
    both([](QLabel& l) { l.setText(QStringLiteral("Date Checked and Approved")); });
    EXPECT_GT(prompt.sizeHint().width(), first.width());
    both([](QLabel& l) {
        QFont f = l.font();
        f.setPointSize(f.pointSize() + 6);
        l.setFont(f);
    });
    both([](QLabel& l) { l.setMinimumSize(400, 60); });
    both([](QLabel& l) {
        l.setMinimumSize(0, 0);
        l.setWordWrap(true);
        l.setText(QStringLiteral("A long prompt that wraps over more than one line when it is narrow"));
    });
    both([](QLabel& l) {
        l.setWordWrap(false);
        l.setMargin(3);
    });
    both([](QLabel& l) {
        l.setMargin(0);
        l.setFrameShape(QFrame::Box);
    });
}

// The sizes a text is measured at are kept for the next prompts: a prompt
// made again with the same text and font, or told apart only by a letter
// spacing, a stretch, a family or a weight, still asks what its QLabel asks.
TEST(PromptLabel, PromptsMadeAgainAskWhatTheirLabelsAsk)
{
    const std::function<void(QFont&)> changes[] = {
        [](QFont&) {},
        [](QFont& f) { f.setLetterSpacing(QFont::AbsoluteSpacing, 3); },
        [](QFont& f) { f.setStretch(QFont::Expanded); },
        [](QFont& f) { f.setFamily(QStringLiteral("Serif")); },
        [](QFont& f) { f.setWeight(QFont::Black); },
        [](QFont& f) { f.setItalic(true); },
        [](QFont&) {},
    };
    QWidget parent;
    for (int round = 0; round < 2; ++round) {
        for (const auto& change : changes) {
            ui::PromptLabel prompt(QStringLiteral("Registration Date"), &parent);
            QLabel label(QStringLiteral("Registration Date"), &parent);
            for (QLabel* l : {static_cast<QLabel*>(&prompt), &label}) {
                QFont f = l->font();
                change(f);
                l->setFont(f);
            }
            SCOPED_TRACE(prompt.font().toString().toStdString() + " round " + std::to_string(round));
            EXPECT_EQ(prompt.sizeHint(), label.sizeHint());
            EXPECT_EQ(prompt.minimumSizeHint(), label.minimumSizeHint());
        }
    }
}

} // namespace
