#include "platform/ui/DataCombo.h"
#include "platform/ui/DataSource.h"

#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QTest>
#include <gtest/gtest.h>

#include <string>

namespace {

// A data combo asks its layout for what a QComboBox with the same items asks
// at each step of a window's life: made (empty or filled), first shown and
// then filled (fitted to its items), filled again once shown (kept as it
// was), given a new font (measured anew); the items' widths are kept for the
// run, so a second round asks what the first measured.
TEST(DataComboSize, AsksWhatAComboBoxAsksThroughAWindowsLife)
{
    const QStringList none;
    const QStringList codes = {QStringLiteral("0"), QStringLiteral("Misdemeanor"), QStringLiteral("Felony - Class A"),
                               QString::fromUtf8("Café ✓ WWW"), QString()};
    const QStringList longer = {QStringLiteral("Reckless driving causing bodily injury to another person")};
    struct Case {
        const char* what;
        bool editable;
        QStringList made, loaded, loadedAgain;
    };
    const Case cases[] = {
        {"empty when made, loaded after the show", false, none, codes, longer},
        {"filled when made, loaded after the show", false, codes, longer, none},
        {"empty all along", false, none, none, none},
        {"editable", true, none, codes, longer},
        {"editable and filled when made", true, longer, none, codes},
    };
    const auto fill = [](QComboBox& box, const QStringList& items) {
        box.clear();
        box.addItems(items);
    };
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", round " + std::to_string(round));
            ui::DataCombo data;
            QComboBox plain;
            for (QComboBox* box : {static_cast<QComboBox*>(&data), &plain}) {
                box->setEditable(c.editable);
                fill(*box, c.made);
            }
            EXPECT_EQ(data.sizeHint(), plain.sizeHint()) << "made";
            for (QComboBox* box : {static_cast<QComboBox*>(&data), &plain}) {
                box->show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
                fill(*box, c.loaded);
            }
            EXPECT_EQ(data.sizeHint(), plain.sizeHint()) << "shown and loaded";
            for (QComboBox* box : {static_cast<QComboBox*>(&data), &plain})
                fill(*box, c.loadedAgain);
            EXPECT_EQ(data.sizeHint(), plain.sizeHint()) << "loaded again";
            for (QComboBox* box : {static_cast<QComboBox*>(&data), &plain}) {
                QFont f = box->font();
                f.setBold(true);
                f.setPointSize(f.pointSize() + 3);
                box->setFont(f);
            }
            EXPECT_EQ(data.sizeHint(), plain.sizeHint()) << "a new font";
            EXPECT_EQ(data.minimumSizeHint(), plain.minimumSizeHint());
        }

    // an item with an icon, a placeholder, another way of adjusting: as QComboBox
    ui::DataCombo data;
    QComboBox plain;
    QPixmap dot(12, 12);
    dot.fill(Qt::red);
    for (QComboBox* box : {static_cast<QComboBox*>(&data), &plain}) {
        box->addItems(codes);
        box->addItem(QIcon(dot), QStringLiteral("Marked"));
    }
    EXPECT_EQ(data.sizeHint(), plain.sizeHint()) << "icon";
    for (QComboBox* box : {static_cast<QComboBox*>(&data), &plain}) {
        box->clear();
        box->setPlaceholderText(QStringLiteral("Choose the court charge"));
    }
    EXPECT_EQ(data.sizeHint(), plain.sizeHint()) << "placeholder";
    for (QComboBox* box : {static_cast<QComboBox*>(&data), &plain}) {
        box->setPlaceholderText(QString());
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        box->addItems(longer);
    }
    EXPECT_EQ(data.sizeHint(), plain.sizeHint()) << "adjusted to contents";
}

} // namespace
