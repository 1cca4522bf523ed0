// The include rules of the tree: the real tree keeps the table of
// docs/ARCHITECTURE.md, and the check finds what breaks it in a small tree.
#include "LayerCheck.h"
#include "support/BuildPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the three checks on the real sources, so a .h or .cpp file in a folder under src that no
// table row covers fails here until the table gets a row for it.
TEST(Layers, EveryIncludeOfTheTreeIsAnAllowedEdge)
{
    const QString top = testenv::sourcePath(CORVANE_SOURCE_DIR);
    const layers::AllowedTable table = layers::ReadAllowedTable(top + QStringLiteral("/docs/ARCHITECTURE.md"));
    // ReadAllowedTable returns an empty table when the file can't be opened or the marker is
    // absent. The window and link checks skip folders without a row, so with an empty table they
    // would pass without having looked at anything.
    ASSERT_FALSE(table.empty()) << "no allowed-includes table in docs/ARCHITECTURE.md";
    const QString src = top + QStringLiteral("/src");
    // The checks compare paths relative to the root they are given, and the rows are written
    // relative to src, so src is passed here and not the top folder.
    const QStringList bad = layers::ForbiddenIncludes(src, table);
    EXPECT_TRUE(bad.isEmpty()) << bad.join(u'\n').toStdString();
    // one subsystem reaches another through its plain functions, never a window
    const QStringList windows = layers::WindowIncludes(src, table);
    EXPECT_TRUE(windows.isEmpty()) << windows.join(u'\n').toStdString();
    // a library links only what its row allows it to include
    const QStringList links = layers::ForbiddenLinks(src, table);
    EXPECT_TRUE(links.isEmpty()) << links.join(u'\n').toStdString();
}

// ASSERT_TRUE needs a void function and returns from this helper alone: after a failed open the
// calling test is marked failed but runs on. The file is closed when `f` goes out of scope, so its
// text is on disk before a check reads it.
void write(const QDir& root, const QString& path, const QByteArray& text)
{
    // Opening a QFile for writing does not create missing folders, so the parent path is made
    // first.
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
    // Six rows remain: the title and blank line before the marker are passed over, the "folder"
    // heading and the dashes are skipped, and the blank line after `apps` ends the table. A row
    // with a blank second cell still counts.
    ASSERT_EQ(table.size(), 6u);
    EXPECT_EQ(table.at(QStringLiteral("cases")), (QStringList{"platform", "core", "clients/ClientFacts.h"}));

    const QString src = root.filePath(QStringLiteral("src"));
    // Two rows begin with platform/; the longest that holds the file, platform/db, applies. The
    // included headers need not exist, since this check compares just the paths in the include
    // lines.
    write(QDir(root), QStringLiteral("src/platform/db/Db.cpp"), "#include \"platform/db/Db.h\"\n#include \"platform/base/Clock.h\"\n");
    // The item "platform" covers platform/db/Db.h as a folder prefix, though platform has no row
    // of its own. <QString> has no folder and is ignored.
    write(QDir(root), QStringLiteral("src/core/Core.cpp"), "#include \"core/Core.h\"\n#include \"platform/db/Db.h\"\n#include <QString>\n");
    write(QDir(root), QStringLiteral("src/cases/frmCaseMaint.cpp"),
          "#include \"cases/frmCaseMaint.h\"\n#include \"clients/ClientFacts.h\"\n#include \"local.h\"\n");
    write(QDir(root), QStringLiteral("src/apps/CV/main.cpp"), "#include \"clients/frmClientMaint.h\"\n");
    // The tree must pass before the bad files are added; otherwise the list expected at the end
    // could not be put down to them.
    EXPECT_TRUE(layers::ForbiddenIncludes(src, table).isEmpty()) << layers::ForbiddenIncludes(src, table).join(u'\n').toStdString();

    // each forbidden edge is found: platform upwards, a window header of
    // another subsystem, a subsystem not listed for another, an unknown folder
    write(QDir(root), QStringLiteral("src/platform/db/Up.cpp"), "#include \"core/Core.h\"\n");
    // The blanks around "#" must not hide the include. The row of cases names one header of
    // clients, which does not open the rest of that folder.
    write(QDir(root), QStringLiteral("src/cases/Tabs.cpp"), "  #  include \"clients/frmClientMaint.h\"\n");
    // Edges have a direction: cases may include a header of clients, but the row of clients does
    // not list cases.
    write(QDir(root), QStringLiteral("src/clients/Back.cpp"), "#include \"cases/CaseFacts.h\"\n");
    // A file without a row gets one entry and its includes are not examined, so core/Core.h does
    // not appear in the result.
    write(QDir(root), QStringLiteral("src/reports/R.cpp"), "#include \"core/Core.h\"\n");
    // an include in angle brackets of the tree's own folder counts as well
    write(QDir(root), QStringLiteral("src/core/Angle.cpp"), "#include <QString>\n#include <cases/CaseFacts.h>\n");
    // Results follow the sorted file paths, not the order in which the files were written.
    EXPECT_EQ(layers::ForbiddenIncludes(src, table),
              (QStringList{"cases/Tabs.cpp: clients/frmClientMaint.h", "clients/Back.cpp: cases/CaseFacts.h",
                           "core/Angle.cpp: cases/CaseFacts.h", "platform/db/Up.cpp: core/Core.h",
                           "reports/R.cpp: folder not in the table"}));
}

TEST(Layers, AWidenedRowThatLetsAWindowThroughIsFound)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir root(dir.path());
    // cases may include all of clients: the rows allow the edges, but two
    // of them bring a window of clients into cases
    write(root, QStringLiteral("ARCH.md"),
          "<!-- allowed includes -->\n| folder | may include |\n|---|---|\n"
          "| `core` | |\n| `clients` | core |\n| `cases` | core, clients |\n| `apps` | * |\n\n");
    const layers::AllowedTable table = layers::ReadAllowedTable(root.filePath(QStringLiteral("ARCH.md")));
    write(root, QStringLiteral("src/core/DetailWindowBase.h"), "class DetailWindowBase : public QWidget {};\n");
    // The forward declaration of Row is not recorded as a class of this header, since it has no
    // body and its name does not start with frm.
    write(root, QStringLiteral("src/clients/ClientFacts.h"), "class ClientFacts {};\nstruct Row;\n");
    write(root, QStringLiteral("src/clients/frmClientMaint.h"), "class frmClientMaint : public core::DetailWindowBase {};\n");
    // Nothing in the file or class name marks this as a window; it is found by its base QDialog,
    // with "final" standing before the colon.
    write(root, QStringLiteral("src/clients/Picker.h"), "class ClientPicker final : public QDialog {\n};\n");
    // Including a window of one's own folder is no finding, nor is the one from apps below, whose
    // row is "*".
    write(root, QStringLiteral("src/clients/Tabs.cpp"), "#include \"clients/frmClientMaint.h\"\n");
    // Four includes, two findings: core/DetailWindowBase.h is a window but belongs to a base
    // layer, and ClientFacts.h declares none. Picker.h counts despite its angle brackets because
    // clients is a folder under src.
    write(root, QStringLiteral("src/cases/Case.cpp"),
          "#include \"core/DetailWindowBase.h\"\n#include \"clients/ClientFacts.h\"\n"
          "#include \"clients/frmClientMaint.h\"\n#include <clients/Picker.h>\n");
    write(root, QStringLiteral("src/apps/main.cpp"), "#include \"clients/frmClientMaint.h\"\n");
    const QString src = root.filePath(QStringLiteral("src"));
    EXPECT_TRUE(layers::ForbiddenIncludes(src, table).isEmpty());
    EXPECT_EQ(layers::WindowIncludes(src, table),
              (QStringList{"cases/Case.cpp: clients/frmClientMaint.h declares a window (frmClientMaint)",
                           "cases/Case.cpp: clients/Picker.h declares a window (ClientPicker)"}));
}

TEST(Layers, AWindowBehindAnAllowedHeaderOrAPlainBaseNameIsFound)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir root(dir.path());
    // cases may include four headers of clients, each allowed by name
    write(root, QStringLiteral("ARCH.md"),
          "<!-- allowed includes -->\n| folder | may include |\n|---|---|\n"
          "| `platform/ui` | |\n| `core` | platform |\n| `clients` | platform, core |\n"
          "| `cases` | platform, core, clients/ClientHooks.h, clients/ClientView.h, clients/ClientFacts.h, "
          "clients/ClientModel.h |\n\n");
    const layers::AllowedTable table = layers::ReadAllowedTable(root.filePath(QStringLiteral("ARCH.md")));
    write(root, QStringLiteral("src/platform/ui/Form.h"), "namespace ui {\nclass Form : public QWidget {\n};\n}\n");
    // Bases are split at the comma and stripped of their namespace, so ui::Form is looked up as
    // Form. ClientView below is thus a window through RecordView, Form and QWidget.
    write(root, QStringLiteral("src/core/RecordView.h"),
          "#include \"platform/ui/Form.h\"\nnamespace core {\nclass RecordView : public QObject, public ui::Form {};\n}\n");
    write(root, QStringLiteral("src/clients/frmClientMaint.h"), "class frmClientMaint : public core::RecordView {};\n");
    // a window whose name and base name say nothing of a window, its head
    // over two lines
    write(
        root, QStringLiteral("src/clients/ClientView.h"),
        "#include \"core/RecordView.h\"\nnamespace clients {\nclass ClientView final\n    : public core::RecordView {\n};\n}\n");
    // an allowed header that brings a window in through another header of
    // its folder (one named by its folder, one beside it)
    write(root, QStringLiteral("src/clients/ClientHooks.h"), "#include \"clients/ClientWindows.h\"\nstruct ClientHooks {};\n");
    // "Opener.h" has no folder, so the forbidden-include check ignores it, but the include graph
    // resolves it beside this file as clients/Opener.h. The path from ClientHooks.h to the window
    // runs through here.
    write(root, QStringLiteral("src/clients/ClientWindows.h"), "#include \"Opener.h\"\nstruct Openers {};\n");
    write(root, QStringLiteral("src/clients/Opener.h"), "#include \"clients/frmClientMaint.h\"\n");
    // plain headers: one including a base of core, one a model and an enum
    write(root, QStringLiteral("src/clients/ClientFacts.h"),
          "#include \"core/RecordView.h\"\nstruct ClientFacts {};\nenum class Kind : int { A };\n");
    // QAbstractTableModel is neither declared in the tree nor one of the Qt window classes, so
    // following the bases ends there without a window.
    write(root, QStringLiteral("src/clients/ClientModel.h"), "class ClientModel : public QAbstractTableModel {\n};\n");
    write(root, QStringLiteral("src/cases/Case.cpp"),
          "#include \"clients/ClientHooks.h\"\n#include \"clients/ClientView.h\"\n#include \"clients/ClientFacts.h\"\n"
          "#include \"clients/ClientModel.h\"\n");
    const QString src = root.filePath(QStringLiteral("src"));
    // This check sees just the direct includes, each allowed by name, so the window behind
    // ClientHooks.h has to come from the next one.
    EXPECT_TRUE(layers::ForbiddenIncludes(src, table).isEmpty())
        << layers::ForbiddenIncludes(src, table).join(u'\n').toStdString();
    // Each include gives at most one entry, for the first window met. ClientFacts.h gives none:
    // the search reaches core/RecordView.h, but a base layer's header is neither reported nor
    // followed.
    EXPECT_EQ(
        layers::WindowIncludes(src, table),
        (QStringList{"cases/Case.cpp: clients/ClientHooks.h includes a window (frmClientMaint, in clients/frmClientMaint.h)",
                     "cases/Case.cpp: clients/ClientView.h declares a window (ClientView)"}));
}

TEST(Layers, ALinkDependencyTheTableDoesNotAllowIsFound)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir root(dir.path());
    write(root, QStringLiteral("ARCH.md"),
          "<!-- allowed includes -->\n| folder | may include |\n|---|---|\n"
          "| `platform/base` | |\n| `platform/settings` | platform/base |\n| `platform/ui` | platform/base |\n"
          "| `core` | platform |\n| `startup` | platform, core |\n| `rules` | platform, core |\n"
          "| `admin` | platform, core, startup/Logon.h |\n| `apps` | * |\n\n");
    const layers::AllowedTable table = layers::ReadAllowedTable(root.filePath(QStringLiteral("ARCH.md")));
    write(root, QStringLiteral("src/platform/base/CMakeLists.txt"), "corvane_library(corvane_base DEPS Qt6::Core)\n");
    write(root, QStringLiteral("src/platform/settings/CMakeLists.txt"), "corvane_library(corvane_settings DEPS corvane_base)\n");
    // The dependency list runs over two lines and is still read whole. Qt6::Widgets is dropped for
    // lacking the corvane_ prefix; corvane_settings is the forbidden one, as the row lists
    // platform/base alone.
    write(root, QStringLiteral("src/platform/ui/CMakeLists.txt"),
          "corvane_library(corvane_ui DEPS corvane_base\n  corvane_settings Qt6::Widgets)\n");
    // Comments are removed before matching, so the first line adds no link from core to rules. No
    // corvane_library call declares corvane_options, so it is skipped.
    write(root, QStringLiteral("src/core/CMakeLists.txt"),
          "# corvane_library(corvane_core DEPS corvane_rules)\ncorvane_library(corvane_core DEPS corvane_ui corvane_options)\n");
    write(root, QStringLiteral("src/startup/CMakeLists.txt"), "corvane_library(corvane_startup DEPS corvane_core)\n");
    // Links from both commands are gathered under the same library name, so corvane_startup is
    // checked against the row of rules like a DEPS entry.
    write(root, QStringLiteral("src/rules/CMakeLists.txt"),
          "corvane_library(corvane_rules DEPS corvane_core)\ntarget_link_libraries(corvane_rules PRIVATE corvane_startup)\n");
    // The row names just the header startup/Logon.h, and that is enough to allow linking the
    // library of the startup folder.
    write(root, QStringLiteral("src/admin/CMakeLists.txt"), "corvane_library(corvane_admin DEPS corvane_startup corvane_core)\n");
    // CV is not declared with corvane_library, so its links are not checked.
    write(root, QStringLiteral("src/apps/CV/CMakeLists.txt"),
          "add_executable(CV main.cpp)\ntarget_link_libraries(CV PRIVATE corvane_admin corvane_rules)\n");
    // Entries are ordered by library name, so corvane_rules comes before corvane_ui whatever their
    // folders.
    EXPECT_EQ(layers::ForbiddenLinks(root.filePath(QStringLiteral("src")), table),
              (QStringList{"corvane_rules: corvane_startup", "corvane_ui: corvane_settings"}));
}

} // namespace
