// The main menu finds its windows and commands by name: every target the menu
// tree names is one that CV's subsystems register.
#include "core/MenuTargets.h"
#include "apps/CV/ConnectLayers.h"
#include "mainwindow/MenuTree.h"

#include <QStringList>

#include <gtest/gtest.h>

TEST(MenuTargets, EveryTargetTheMenuNamesIsRegistered)
{
    cv::ConnectLayers();
    QStringList missing;
    int named = 0;
    for (const mainwindow::MenuItem& item : mainwindow::menuItems()) {
        using A = mainwindow::MenuAction;
        if (item.action != A::Window && item.action != A::Command && item.action != A::Posting)
            continue;
        ++named;
        const QString target = QString::fromLatin1(item.target);
        if (!core::hasMenuTarget(target))
            missing << QString::fromLatin1(item.control) + QStringLiteral(" -> ") + target;
    }
    EXPECT_GT(named, 30);
    EXPECT_TRUE(missing.isEmpty()) << "named by the menu, registered by no subsystem: "
                                   << missing.join(QStringLiteral(", ")).toStdString();
}
