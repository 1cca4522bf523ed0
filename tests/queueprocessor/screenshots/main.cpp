// Screenshots of the queue processor's window, taken offscreen while it
// waits for the scheduled time and at its end, 5 seconds before it closes:
//   queueprocessor_screenshots <output folder>
// Writes queue-processor-waiting.png and queue-processor-done.png.
#include "core/Session.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/settings/Settings.h"
#include "platform/ui/FormRegistry.h"
#include "queueprocessor/frmProcessDisqualificationsQueue.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QTemporaryDir>

// Builds a small database in a temporary folder, lets the real window run through its wait and its
// queue, and saves the pictures from the clock's sleep observer.
int main(int argc, char** argv)
{
    // Must be set before QApplication is constructed, which is when Qt chooses its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    // Keeps the settings saved below in the temporary folder, away from those of the user.
    qputenv("CORVANE_CONFIG_DIR", dir.filePath(QStringLiteral("config")).toUtf8());
    QApplication app(argc, argv);
    const QString out = shots::outputFolder(argc, argv, "queueprocessor_screenshots");
    if (out.isEmpty())
        return 2;
    auto& s = core::session();
    s.MainConnectionString = shots::makeDatabase(dir.filePath(QStringLiteral("CV.MDB")),
                                                 {"Parameters", "Disqualifications_Queue", "Agencies", "Blacklist", "Cases",
                                                  "Court Charges", "Client Criminal History", "Clients"},
                                                 schema::Database::Main);
    s.UsersConnectionString = shots::makeDatabase(
        dir.filePath(QStringLiteral("CV_USERS.MDB")),
        {"Application User List", "Application Workstation List", "Activity Log"}, schema::Database::Users);
    s.setDialect(true);
    s.DataFolder = dir.path() + u'/';
    // Must match the active workstation added below, or the window shows a refusal instead of the
    // wait.
    settings::SaveSetting(QStringLiteral("Vantrel Software"), QStringLiteral("Settings"), QStringLiteral("Workstation Name"),
                          QStringLiteral("FRONTDESK"));
    const QDateTime now(QDate(2026, 12, 14), QTime(17, 42, 10));
    {
        // The block closes both connections before the window opens the same files.
        db::Connection c;
        c.Open(s.MainConnectionString);
        c.InsertWithId(QStringLiteral("Parameters"), 1);
        // Requester 1 is the user added below, the first row of a new table.
        c.Execute(QStringLiteral("UPDATE [Parameters] SET Next_Rebuild_Requested_By = 1, Next_Disqualifications_Rebuild = ? "
                                 "WHERE ID = 1"),
                  {db::Value(QDateTime(now.date(), QTime(22, 0)))});
        // The new agency's ID is read right after its insert, before the queue insert can replace
        // it.
        for (const char* name : {"Food Bank", "City Parks", "Animal Shelter"}) {
            c.Execute(QStringLiteral("INSERT INTO Agencies (Name, No_Drug_Offenders) VALUES (?, TRUE)"), {db::Value(name)});
            c.Execute(QStringLiteral("INSERT INTO Disqualifications_Queue (Table_Name, Table_ID, Creation_Date) VALUES "
                                     "('Agencies', ?, ?)"),
                      {db::Value(c.LastInsertId()), db::Value(now.addDays(-1))});
        }
        db::Connection u;
        u.Open(s.UsersConnectionString);
        u.Execute(QStringLiteral("INSERT INTO [Application User List] ([User Name], Administrator) VALUES ('DSMITH', TRUE)"));
        u.Execute(QStringLiteral("INSERT INTO [Application Workstation List] ([Workstation Name], Active) VALUES "
                                 "('FRONTDESK', TRUE)"));
    }
    platform::clock().fixNow(now);
    // From 17:42:10 to 22:00 there are 1547 pauses of 10 seconds, so they must take no real time.
    platform::clock().setSpeedFactor(0);

    auto& w = ui::form<queueprocessor::frmProcessDisqualificationsQueue>();
    int looks = 0;
    // Only the first 10-second pause is photographed; without the counter each later one would
    // overwrite the picture.
    platform::clock().setSleepObserver([&](int ms) {
        if (ms == 10000 && looks++ == 0)
            shots::save(w, out + QStringLiteral("/queue-processor-waiting.png"));
        if (ms == 5000)
            shots::save(w, out + QStringLiteral("/queue-processor-done.png"));
    });
    // No event loop is started afterwards: both pictures are taken while this call runs.
    w.activateOnce();
    return 0;
}
