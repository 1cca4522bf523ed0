// Screenshots of Locshift's window, taken offscreen with every product set up
// (Corvane on the server), long folder, server and user names, and with
// Corvane alone on the file database:
//   locshift_screenshots <output folder>
// Writes locshift-all.png and locshift-corvane.png.
#include "platform/settings/Settings.h"
#include "platform/ui/FormRegistry.h"
#include "startup/PgPassFile.h"
#include "support/Screenshots.h"
#include "utilities/locshift/frmLocshift.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Makes the folder with its parents and an empty file for each marker. The path returned ends in
// "/", so it can go into a data path setting as it is.
QString folder(const QTemporaryDir& dir, const char* name, std::initializer_list<const char*> markers)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QDir().mkpath(path);
    for (const char* m : markers)
        QFile(path + u'/' + QString::fromLatin1(m)).open(QIODevice::WriteOnly);
    return path + u'/';
}

void set(const char* app, const char* key, const QString& value)
{
    settings::SaveSetting(QString::fromLatin1(app), QStringLiteral("Data"), QString::fromLatin1(key), value);
}

// Long names, as a real office may have them.
const QString kServer = QStringLiteral("database-server.probation.county-of-somewhere.example:5432");
const QString kUser = QStringLiteral("corvane_clerk_of_the_county_probation_department");

} // namespace

// Takes two pictures from one process: settings are written, the window loads them and is saved as
// an image, then the settings are wiped and written anew for the second.
int main(int argc, char** argv)
{
    // Must come before the QApplication below, which picks its platform plugin when it is
    // constructed; the pictures then need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    // Settings and password file both go into the temporary folder, so a run neither shows nor
    // changes those of the person who starts it.
    qputenv("CORVANE_CONFIG_DIR", dir.filePath(QStringLiteral("config")).toUtf8());
    qputenv("PGPASSFILE", dir.filePath(QStringLiteral("pgpass")).toUtf8());
    QApplication app(argc, argv);
    const QString out = shots::outputFolder(argc, argv, "locshift_screenshots");
    if (out.isEmpty())
        return 2;
    const QString office =
        folder(dir, "srv/shares/the county probation department/corvane/office data of the main office", {"CV_USERS.MDB"});
    const QString system =
        folder(dir, "srv/shares/the county probation department/corvane/shared system database", {"VTSYS.MDB"});
    const QString others = folder(dir, "srv/shares/the county probation department/other products of the same maker",
                                  {"BV_USERS.MDB", "EX.MDB", "DL_USERS.MDB"});
    set("BV", "Server Name", kServer);
    set("BV", "Server User ID", QStringLiteral("brevane_clerk_of_the_county_probation_department"));
    // Brevane's password is kept in the settings, while Corvane's goes into the password file.
    settings::SaveOtherProductPassword(QStringLiteral("BV"), QStringLiteral("Data"), QStringLiteral("Server Password"),
                                       QStringLiteral("x"));
    set("BV", "BV Data Path", others);
    set("CV", "CV Data Path", office);
    set("CV", "Datasource Type", QStringLiteral("SQL Server"));
    set("CV", "Server Name", kServer);
    set("CV", "Trusted Connection", QStringLiteral("No"));
    set("CV", "Server User ID", kUser);
    // Stored under the same server and user as the CV settings above, the pair by which the entry
    // is found.
    startup::SaveServerPassword(kServer, kUser, QStringLiteral("x"));
    set("EX", "EX Data Path", others);
    set("TVL", "TVL Data Path", office); // no marker there
    set("KX", "KX Data Path", system);
    set("DL", "DL Data Path", others);
    {
        auto& w = ui::form<locshift::frmLocshift>();
        w.Form_Load();
        w.show();
        shots::save(w, out + QStringLiteral("/locshift-all.png"));
        w.unload();
        // Lets the events left by unloading run before the settings are removed and the next
        // window is made.
        QApplication::processEvents();
    }
    // Removes the settings of all products at once; only CV and KX are written again, which leaves
    // Corvane alone in the second picture.
    QDir(dir.filePath(QStringLiteral("config"))).removeRecursively();
    set("CV", "CV Data Path", office);
    set("CV", "Datasource Type", QStringLiteral("Access"));
    set("KX", "KX Data Path", system);
    auto& w = ui::form<locshift::frmLocshift>();
    w.Form_Load();
    w.show();
    shots::save(w, out + QStringLiteral("/locshift-corvane.png"));
    return 0;
}
