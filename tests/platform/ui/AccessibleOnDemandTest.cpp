#include "platform/ui/AccessibleOnDemand.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A small window: a prompt naming a box, the box, a button and a grid.
struct Window {
    Window()
    {
        auto* layout = new QVBoxLayout(&window);
        prompt = new QLabel(QStringLiteral("&Last Name:"), &window);
        box = new QLineEdit(&window);
        prompt->setBuddy(box);
        button = new QPushButton(QStringLiteral("&Update"), &window);
        grid = new ui::DataGrid(&window);
        grid->setColumns({{QStringLiteral("ID"), QStringLiteral("Case #"), 40}});
        for (QWidget* w : {static_cast<QWidget*>(prompt), static_cast<QWidget*>(box), static_cast<QWidget*>(button),
                           static_cast<QWidget*>(grid)})
            layout->addWidget(w);
    }
    // What a client learns of each widget: its role and name.
    std::vector<std::pair<QAccessible::Role, QString>> heard() const
    {
        std::vector<std::pair<QAccessible::Role, QString>> out;
        for (QWidget* w : {static_cast<QWidget*>(prompt), static_cast<QWidget*>(box), static_cast<QWidget*>(button),
                           static_cast<QWidget*>(grid)}) {
            QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
            out.emplace_back(i ? i->role() : QAccessible::NoRole, i ? i->text(QAccessible::Name) : QString());
        }
        return out;
    }
    QWidget window;
    QLabel* prompt;
    QLineEdit* box;
    QPushButton* button;
    ui::DataGrid* grid;
};

// The interfaces a client is given are the toolkit's own, whether the
// widgets were shown and given texts before the client turned up or made
// after; with no client the widgets' events cost a stand-in each, and after
// the client has gone new widgets get stand-ins again.
TEST(AccessibleOnDemand, AClientThatTurnsUpIsGivenTheToolkitsInterfaces)
{
    ui::makeAccessibleOnDemand(); // the test program's application object made it already: no change
    ASSERT_FALSE(QAccessible::isActive()) << "the offscreen platform has no client";
    const std::vector<std::pair<QAccessible::Role, QString>> expected = {
        {QAccessible::StaticText, QStringLiteral("Last Name:")},
        {QAccessible::EditableText, QStringLiteral("Last Name:")},
        {QAccessible::Button, QStringLiteral("Update")},
        {QAccessible::Table, QString()},
    };

    auto before = std::make_unique<Window>();
    before->window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&before->window));
    before->box->setText(QStringLiteral("Ellis"));
    QTest::keyClicks(before->box, QStringLiteral("on")); // caret moves, text changes
    EXPECT_EQ(before->box->text(), QStringLiteral("Ellison"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(before->box)->role(), QAccessible::NoRole) << "a stand-in";

    QAccessible::setActive(true); // a client turns up
    EXPECT_EQ(before->heard(), expected);
    Window after;
    after.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&after.window));
    EXPECT_EQ(after.heard(), expected);
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(before->box);
    ASSERT_NE(box->textInterface(), nullptr);
    EXPECT_EQ(box->textInterface()->text(0, 7), QStringLiteral("Ellison"));
    before.reset(); // the toolkit lets a widget's interface go with it

    QAccessible::setActive(false); // the client has gone
    Window later;
    later.box->setText(QStringLiteral("Harmon"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(later.box)->role(), QAccessible::NoRole);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(after.box)->role(), QAccessible::EditableText);
}

} // namespace
