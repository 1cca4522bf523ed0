// Screenshots of the disqualification windows with data, taken offscreen:
//   disqualifications_screenshots <output folder>
// A client with a case on a drug charge and an agency that takes no drug
// offenders: the client rule bars the client there (client-disqualified.png,
// the client window's Disqualifications page); the full rebuild's progress
// (rebuild-progress.png); the agency rebuild queue with an agency deleted
// since (agency-queue.png).
#include "clients/frmClientMaint.h"
#include "core/Session.h"
#include "disqualifications/ClientRebuild.h"
#include "disqualifications/FullRebuild.h"
#include "disqualifications/ProgressWindow.h"
#include "disqualifications/frmAgencyQueue.h"
#include "platform/base/AppContext.h"
#include "platform/db/Connection.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/MsgBoxScript.h"
#include "startup/frmMessage.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>

namespace {

// Builds a small database in a temporary folder, runs the real rules and windows over it and saves
// three pictures in the output folder. main goes through three stages, each adding rows with exec
// before it shows a window: the client window after a client rebuild, the progress window in the
// middle of a full rebuild, and the agency queue. The IDs written into the SQL (client 1, charge
// 1, agencies 1 and 2) are right only while the inserts into the empty tables keep their order.
// The message boxes of the full rebuild are answered by a script, as nobody is there to click.
void exec(const QString& cs, const QString& sql)
{
    db::Connection c;
    c.Open(cs);
    c.Execute(sql);
}

} // namespace

int main(int argc, char** argv)
{
    // Has to be set before QApplication is constructed, because the constructor chooses the
    // platform plugin; set later, the program would still need a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A fixed locale keeps dates and numbers in the pictures the same on every machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    core::setMessageWindowHooks(startup::MessageWindowHookSet());
    const QString out = shots::outputFolder(argc, argv, "disqualifications_screenshots");
    if (out.isEmpty())
        return 2;
    QTemporaryDir dir;
    auto& s = core::session();
    s.MainConnectionString = shots::makeDatabase(
        dir.filePath(QStringLiteral("CV.MDB")),
        {"Parameters", "Clients", "Cases", "Client Criminal History", "Clients/Skills Cross Reference", "Blacklist",
         "Agencies", "Court Charges", "Client Types", "Ethnicities", "Skills", "CV_Lock_Queue", "Waiting_List",
         "Completion Codes", "Case Types", "Jurisdictions", "Disqualifications_Queue"},
        schema::Database::Main);
    s.DataFolder = dir.path() + u'/';
    s.MainDatabaseFile = dir.filePath(QStringLiteral("CV.MDB"));
    // True selects the SQLite dialect for the SQL built from here on.
    s.setDialect(true);
    s.CurrentUserName = QStringLiteral("DSMITH");
    s.CurrentUserID = 3;
    const QString& cs = s.MainConnectionString;
    exec(cs, QStringLiteral("INSERT INTO [Client Types] (Code, Description) VALUES ('A', 'Adult')"));
    exec(cs, QStringLiteral("INSERT INTO [Court Charges] (Description, Drug_Related) VALUES ('Possession of Marijuana', "
                            "TRUE)"));
    exec(cs, QStringLiteral("INSERT INTO Clients (Type, [First Name], [Last Name], City, State, Deceased, Archived) "
                            "VALUES ('A', 'Jordan', 'Ellis', 'Dayton', 'OH', FALSE, FALSE)"));
    // Links client 1 to charge 1, which is drug related. With agency 1 below taking no drug
    // offenders, this gives the automatic entry for client 1 and agency 1.
    exec(cs, QStringLiteral("INSERT INTO Cases ([People ID], [Docket Number], [Court Charge], [Hours Assigned]) VALUES "
                            "(1, '26-CR-0212', 1, 24)"));
    exec(cs, QStringLiteral("INSERT INTO Agencies (Name, [Address Line 1], City, State, [Postal Code], "
                            "No_Drug_Offenders) VALUES ('Riverside Youth Center', '12 Water St', 'Dayton', 'OH', "
                            "'45402', TRUE)"));
    // This agency excludes nobody, so its entry on the page can only be the manual one inserted
    // next.
    exec(cs, QStringLiteral("INSERT INTO Agencies (Name, [Address Line 1], City, State, [Postal Code]) VALUES "
                            "('Eastside Food Pantry', '800 Third St', 'Dayton', 'OH', '45403')"));
    exec(cs, QStringLiteral("INSERT INTO Blacklist (Client_ID, Agency_ID, Manually_Entered, Notes, Created_By) VALUES "
                            "(1, 2, TRUE, 'Asked not to be placed there', 'DSMITH')"));

    // what a case save runs
    disqualifications::RebuildClientDisqualifications(1, nullptr);
    auto& w = ui::form<clients::frmClientMaint>();
    w.setOpenRequest(core::OpenRequest::record(1));
    w.show();
    // main never enters the event loop, so the activation is called directly after show.
    w.Form_Activate();
    w.showPage(clients::ClientTabControls::Disqualifications);
    shots::save(w, out + QStringLiteral("/client-disqualified.png"));
    w.CancelButton_Click();

    // The last names run from Client 2 to Client 31, since client 1 is already there; i = 13 makes
    // the Client 15 at which the picture is taken.
    for (int i = 0; i < 30; ++i)
        exec(cs, QStringLiteral("INSERT INTO Clients (Type, [First Name], [Last Name], Deceased, Archived) VALUES ('A', "
                                "'Sam', 'Client %1', FALSE, FALSE)")
                     .arg(i + 2));
    auto& script = platform::AppContext::instance().get<ui::MsgBoxScript>();
    script.activate();
    script.expectAnswer(ui::vbYes, QStringLiteral("This option will take a while"));
    script.expectAnswer(ui::vbYes, QStringLiteral("Do you want to delete"));
    disqualifications::FullRebuildOptions o;
    o.checkpointInterval = 10;
    o.compact = [] {};
    disqualifications::Progress p = disqualifications::MessageWindowProgress();
    // The original callbacks are copied before they are replaced. The replacements call these
    // copies; calling p.caption or p.step from within would recurse without end.
    const auto caption = p.caption;
    const auto step = p.step;
    bool saved = false;
    // Opens the progress window at the first caption that finds none, then passes the text on.
    p.caption = [&](const QString& t) {
        if (!ui::findForm<startup::frmMessage>())
            disqualifications::ShowProgressWindow(t);
        caption(t);
    };
    // The text is passed on first, so that the window already shows Client 15 when it is saved.
    // The flag keeps it to one picture.
    p.step = [&](const QString& t) {
        step(t);
        if (!saved && t.startsWith(QStringLiteral("Processing: Client 15"))) {
            p.count(QString());
            shots::save(ui::form<startup::frmMessage>(), out + QStringLiteral("/rebuild-progress.png"));
            saved = true;
        }
    };
    disqualifications::RunFullRebuild(o, p);
    disqualifications::CloseProgressWindow();
    script.deactivate();

    exec(cs, QStringLiteral("INSERT INTO Disqualifications_Queue (Table_Name, Table_ID, Created_By) VALUES "
                            "('Agencies', 1, 'DSMITH')"));
    // Only agencies 1 and 2 were inserted, so 77 is an ID without an agency, queued between two
    // that have one.
    exec(cs, QStringLiteral("INSERT INTO Disqualifications_Queue (Table_Name, Table_ID, Created_By) VALUES "
                            "('Agencies', 77, 'DSMITH')"));
    exec(cs, QStringLiteral("INSERT INTO Disqualifications_Queue (Table_Name, Table_ID, Created_By) VALUES "
                            "('Agencies', 2, 'DSMITH')"));
    auto& q = ui::form<disqualifications::frmAgencyQueue>();
    q.show();
    q.Form_Activate();
    shots::save(q, out + QStringLiteral("/agency-queue.png"));
    q.unload();
    // Empties the context while the application object and the temporary folder still exist.
    platform::AppContext::instance().reset();
    return 0;
}
