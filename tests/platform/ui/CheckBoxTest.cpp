#include "platform/ui/CheckBox.h"

#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A box asks its layout for what a QCheckBox with the same text and font
// asks, the first time and when a box is made again (its size then kept from
// the first); a new text or font is asked anew, an icon or a style sheet
// leave the size to QCheckBox; the box is a QCheckBox by name.
TEST(CheckBox, AsksForTheSizesOfACheckBox)
{
    const QString texts[] = {
        QStringLiteral("Allow Counsel Access to Case"), QStringLiteral("&Archived?"), QStringLiteral("X"),
        QString::fromUtf8("Café ✓"), QString(),
    };
    QWidget parent;
    for (int round = 0; round < 2; ++round)
        for (const int pointSize : {0, 7, 14})
            for (const QString& text : texts) {
                ui::CheckBox box(text, &parent);
                QCheckBox plain(text, &parent);
                if (pointSize)
                    for (QCheckBox* b : {static_cast<QCheckBox*>(&box), &plain}) {
                        QFont f = b->font();
                        f.setPointSize(pointSize);
                        b->setFont(f);
                    }
                SCOPED_TRACE(text.toStdString() + " size " + std::to_string(pointSize) + " round " + std::to_string(round));
                EXPECT_EQ(box.sizeHint(), plain.sizeHint());
                EXPECT_EQ(box.minimumSizeHint(), plain.minimumSizeHint());
            }

    ui::CheckBox box(QStringLiteral("By Agency"), &parent);
    QCheckBox plain(QStringLiteral("By Agency"), &parent);
    EXPECT_STREQ(box.metaObject()->className(), "QCheckBox");
    const int first = box.sizeHint().height();
    QPixmap picture(32, 32);
    picture.fill(Qt::red);
    const std::function<void(QCheckBox&)> changes[] = {
        [](QCheckBox& b) { b.setText(QStringLiteral("By Agency and by the county the agency is in")); },
        [](QCheckBox& b) {
            QFont f = b.font();
            f.setPointSize(f.pointSize() + 6);
            f.setBold(true);
            b.setFont(f);
        },
        [&picture](QCheckBox& b) {
            b.setIcon(QIcon(picture));
            b.setIconSize(QSize(32, 32));
        },
        [](QCheckBox& b) { b.setIcon(QIcon()); },
        [](QCheckBox& b) { b.setStyleSheet(QStringLiteral("padding: 20px;")); },
        [](QCheckBox& b) { b.setStyleSheet(QString()); },
        [](QCheckBox& b) { b.setText(QStringLiteral("By Agency")); },
    };
    int step = 0;
    for (const auto& change : changes) {
        SCOPED_TRACE("change " + std::to_string(step++));
        change(box);
        change(plain);
        EXPECT_EQ(box.sizeHint(), plain.sizeHint());
        EXPECT_EQ(box.minimumSizeHint(), plain.minimumSizeHint());
    }
    EXPECT_GT(box.sizeHint().height(), first) << "still in the larger font";
}

} // namespace
