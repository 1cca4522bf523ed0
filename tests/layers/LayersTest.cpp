// The include rules of the tree: the real tree keeps the table of
// docs/ARCHITECTURE.md, and the check finds what breaks it in a small tree.
#include "LayerCheck.h"
#include "support/BuildPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(Layers, EveryIncludeOfTheTreeIsAnAllowedEdge)
{
    const QString top = testenv::sourcePath(CORVANE_SOURCE_DIR);
    const layers::AllowedTable table = layers::ReadAllowedTable(top + QStringLiteral("/docs/ARCHITECTURE.md"));
    ASSERT_FALSE(table.empty()) << "no allowed-includes table in docs/ARCHITECTURE.md";
    const QStringList bad = layers::ForbiddenIncludes(top + QStringLiteral("/src"), table);
    EXPECT_TRUE(bad.isEmpty()) << bad.join(u'\n').toStdString();
    // one subsystem reaches another through its plain functions, never a window
    for (const auto& [folder, allowed] : table)
        for (const QString& item : allowed)
            EXPECT_FALSE(item.section(u'/', -1).startsWith(u"frm")) << folder.toStdString() << " may include " << item.toStdString();
}

void write(const QDir& root, const QString& path, const QByteArray& text)
{
    root.mkpath(QFileInfo(root.filePath(path)).path());
    QFile f(root.filePath(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

TEST(Layers, TheCheckFindsEachKindOfForbiddenEdge)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir root(dir.path());
    write(root, QStringLiteral("ARCH.md"),
          "# Layers\n\n<!-- allowed includes -->\n"
          "| folder | may include |\n|---|---|\n"
          "| `platform/db` | platform/base |\n"
          "| `platform/base` | |\n"
          "| `core` | platform |\n"
          "| `cases` | platform, core, clients/ClientFacts.h |\n"
          "| `clients` | platform, core |\n"
          "| `apps` | * |\n\nAfter the table.\n");
    const layers::AllowedTable table = layers::ReadAllowedTable(root.filePath(QStringLiteral("ARCH.md")));
    ASSERT_EQ(table.size(), 6u);
    EXPECT_EQ(table.at(QStringLiteral("cases")), (QStringList{"platform", "core", "clients/ClientFacts.h"}));

    const QString src = root.filePath(QStringLiteral("src"));
    write(QDir(root), QStringLiteral("src/platform/db/Db.cpp"), "#include \"platform/db/Db.h\"\n#include \"platform/base/Clock.h\"\n");
    write(QDir(root), QStringLiteral("src/core/Core.cpp"), "#include \"core/Core.h\"\n#include \"platform/db/Db.h\"\n#include <QString>\n");
    write(QDir(root), QStringLiteral("src/cases/frmCaseMaint.cpp"),
          "#include \"cases/frmCaseMaint.h\"\n#include \"clients/ClientFacts.h\"\n#include \"local.h\"\n");
    write(QDir(root), QStringLiteral("src/apps/CV/main.cpp"), "#include \"clients/frmClientMaint.h\"\n");
    EXPECT_TRUE(layers::ForbiddenIncludes(src, table).isEmpty()) << layers::ForbiddenIncludes(src, table).join(u'\n').toStdString();

    // each forbidden edge is found: platform upwards, a window header of
    // another subsystem, a subsystem not listed for another, an unknown folder
    write(QDir(root), QStringLiteral("src/platform/db/Up.cpp"), "#include \"core/Core.h\"\n");
    write(QDir(root), QStringLiteral("src/cases/Tabs.cpp"), "  #  include \"clients/frmClientMaint.h\"\n");
    write(QDir(root), QStringLiteral("src/clients/Back.cpp"), "#include \"cases/CaseFacts.h\"\n");
    write(QDir(root), QStringLiteral("src/reports/R.cpp"), "#include \"core/Core.h\"\n");
    EXPECT_EQ(layers::ForbiddenIncludes(src, table),
              (QStringList{"cases/Tabs.cpp: clients/frmClientMaint.h", "clients/Back.cpp: cases/CaseFacts.h",
                           "platform/db/Up.cpp: core/Core.h", "reports/R.cpp: folder not in the table"}));
}

} // namespace
