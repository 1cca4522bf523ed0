// The main menu finds its windows and commands by name: every target the menu
// tree names is one that CV's subsystems register, but for the windows still
// to be built (whose items stay disabled until they are).
#include "core/MenuTargets.h"
#include "apps/CV/ConnectLayers.h"
#include "mainwindow/MenuTree.h"

#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

TEST(MenuTargets, EveryTargetTheMenuNamesIsRegistered)
{
    cv::ConnectLayers();
    // the windows still to come: notices, report criteria, utilities
    const QSet<QString> toCome{
        QStringLiteral("frmMMCreateNotices"),
        QStringLiteral("frmMMExportNotices"),
        QStringLiteral("frmMMListNotices"),
        QStringLiteral("frmMMRemoveNotices"),
        QStringLiteral("frmRptCVR008"),
        QStringLiteral("frmRptCVR010"),
        QStringLiteral("frmRptCVR012"),
        QStringLiteral("frmRptCVR014"),
        QStringLiteral("frmRptCVR018"),
        QStringLiteral("frmRptCVR019"),
        QStringLiteral("frmRptCVR020"),
        QStringLiteral("frmRptCVR021"),
        QStringLiteral("frmRptCVR022"),
        QStringLiteral("frmRptCVR023"),
        QStringLiteral("frmRptCVR025"),
        QStringLiteral("frmRptCVR027"),
        QStringLiteral("frmRptNewCaseProof"),
        QStringLiteral("frmRegisteredByInterviewer"),
        QStringLiteral("frmUnregisteredByJurisdiction"),
        QStringLiteral("frmCombineClients"),
        QStringLiteral("frmPhotoUsage"),
        QStringLiteral("frmVerifyClientCaseLinks"),
    };
    QStringList missing, builtMeanwhile;
    int named = 0;
    for (const mainwindow::MenuItem& item : mainwindow::menuItems()) {
        using A = mainwindow::MenuAction;
        if (item.action != A::Window && item.action != A::Command && item.action != A::Posting)
            continue;
        ++named;
        const QString target = QString::fromLatin1(item.target);
        const bool registered = core::hasMenuTarget(target);
        if (toCome.contains(target)) {
            if (registered)
                builtMeanwhile << target;
        } else if (!registered) {
            missing << QString::fromLatin1(item.control) + QStringLiteral(" -> ") + target;
        }
    }
    EXPECT_GT(named, 30);
    EXPECT_TRUE(missing.isEmpty()) << "named by the menu, registered by no subsystem: "
                                   << missing.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(builtMeanwhile.isEmpty()) << "registered now, take them off the list: "
                                          << builtMeanwhile.join(QStringLiteral(", ")).toStdString();
}
