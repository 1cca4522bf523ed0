// Screenshots of the client tools' windows with long names, taken offscreen:
//   clienttools_screenshots <output folder>
// Writes transfer-client.png, combine-clients.png and verify-links.png.
#include "../ClientTables.h"
#include "clienttools/ClientToolWindows.h"
#include "clienttools/frmCombineClients.h"
#include "clienttools/frmTransferClient.h"
#include "clienttools/frmVerifyClientCaseLinks.h"
#include "core/Session.h"
#include "platform/base/AppContext.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/settings/Settings.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/MsgBoxScript.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

using db::Value;
using shots::insert;

// The client's tables and the settings record.
std::vector<const char*> tables()
{
    // Both the laptop's and the office's database are built from this one list, so a table added
    // here appears on both sides.
    std::vector<const char*> out{"Parameters"};
    out.insert(out.end(), std::begin(clienttoolstest::kTables), std::end(clienttoolstest::kTables));
    return out;
}

// Only the ID, the names and the user differ between calls. Address, birthdate, number and dates
// are the same for each client, and createdBy fills both user columns.
void addClient(db::Connection& c, int id, const char* first, const char* last, const char* createdBy)
{
    insert(c, "Clients",
           {{"ID", Value(id)},
            {"First Name", Value(first)},
            {"Last Name", Value(last)},
            {"Address Line 1", Value("12345 North Wolverhampton-Underwood Boulevard Extension")},
            {"Address Line 2", Value("Building 14, Apartment 2207 (rear entrance)")},
            {"City", Value("Saint Petersburg-by-the-Sea")},
            {"State", Value("FL")},
            {"Postal Code", Value("33701-4455")},
            {"Birthdate", Value(QDate(1988, 12, 28))},
            {"Social Security Number", Value("412558790")},
            {"Date Created", Value(QDateTime(QDate(2026, 12, 28), QTime(23, 58, 59)))},
            {"Created By", Value(createdBy)},
            {"Last Updated", Value(QDateTime(QDate(2026, 12, 30), QTime(22, 48, 37)))},
            {"Updated By", Value(createdBy)}});
}

} // namespace

int main(int argc, char** argv)
{
    // Qt reads the platform name when the application object is constructed, so this has to come
    // before QApplication.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    qputenv("CORVANE_CONFIG_DIR", QDir(dir.path()).filePath(QStringLiteral("config")).toLocal8Bit());
    QApplication app(argc, argv);
    // A fixed locale keeps default date and number formats from following the machine's settings.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString out = shots::outputFolder(argc, argv, "clienttools_screenshots");
    // Without an output folder the program ends with code 2, before any database is made.
    if (out.isEmpty())
        return 2;
    const QString laptop = dir.path() + QStringLiteral("/Laptop Data With A Long Folder Name/Corvane Field Copy");
    const QString office = dir.path() + QStringLiteral("/mnt/office-share/Corvane Community Service Data/Main Office");
    QDir().mkpath(laptop);
    QDir().mkpath(office);
    shots::useFileDatabases(laptop, tables());
    auto& s = core::session();
    s.MainDatabaseFile = laptop + QStringLiteral("/CV.MDB");
    s.IsLaptopMode = true;
    // The office gets the same tables under its own folder. The connection string is kept to put a
    // client there, while the setting below receives only the folder.
    const QString officeCs = shots::makeDatabase(office + QStringLiteral("/CV.MDB"), tables(), schema::Database::Main);
    settings::SaveSetting(QStringLiteral("CV"), QStringLiteral("Data"), QStringLiteral("Remote CV Data Path"), office);
    {
        // Both connections live only in this block, so they are gone before the first window
        // opens.
        db::Connection c;
        c.Open(s.MainConnectionString);
        // The row must exist before the UPDATE, which would otherwise match nothing and leave the
        // option unset.
        c.InsertWithId(QStringLiteral("Parameters"), 1);
        c.Execute(QStringLiteral("UPDATE [Parameters] SET [Use Social Security Number] = TRUE WHERE ID = 1"));
        addClient(c, 1, "Maximiliana-Josephine", "Vanderhoeven-Castellanos", "FIELDWORKER-LONGNAME");
        addClient(c, 2, "Bartholomew-Alexander", "Montgomery-Wolfenstein", "DSMITH");
        // Only client 1 gets a case. The verification at the end depends on client 2 having none.
        insert(c, "Cases", {{"People ID", Value(1)}});
        db::Connection o;
        o.Open(officeCs);
        // The office holds ID 1 too, with shorter names and another user, so the transfer window
        // meets a client that is on both sides with different details.
        addClient(o, 1, "Maximiliana", "Vanderhoeven", "OFFICE-ADMINISTRATOR");
    }
    // The fixed time lies after the dates stored above (last update 30 December, 22:48:37), and
    // keeps clock-based text the same from run to run.
    platform::clock().fixNow(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58)));

    clienttools::ShowTransferClient(1);
    auto& transfer = ui::form<clienttools::frmTransferClient>();
    shots::save(transfer, out + QStringLiteral("/transfer-client.png"));
    transfer.unload();

    auto& combine = ui::form<clienttools::frmCombineClients>();
    combine.show();
    // The boxes take client IDs as text; both 1 and 2 exist in the laptop's database.
    combine.Text1[0]->setText(QStringLiteral("2"));
    combine.Text1[1]->setText(QStringLiteral("1"));
    shots::save(combine, out + QStringLiteral("/combine-clients.png"));
    combine.unload();

    // the run finds client 2 without a case; the offer of the log is answered No
    auto& verify = ui::form<clienttools::frmVerifyClientCaseLinks>();
    verify.show();
    auto& boxes = platform::AppContext::instance().get<ui::MsgBoxScript>();
    // From here until deactivate() the message boxes are answered by the script, as nobody is
    // there to press a button in an offscreen run.
    boxes.activate([](const QString&) {});
    // The answers are queued in the order the boxes come up: No to the offer, then OK to the box
    // after it.
    boxes.expectAnswer(ui::vbNo);
    boxes.expectAnswer(ui::vbOK);
    // Calling the click handler directly runs the whole check before the next line, so the saved
    // picture shows the window after the run.
    verify.cmdProceed_Click();
    boxes.deactivate();
    shots::save(verify, out + QStringLiteral("/verify-links.png"));
    verify.unload();

    // The shared context is emptied while the application and the temporary folder still exist;
    // both are destroyed only when main returns.
    platform::AppContext::instance().reset();
    return 0;
}
