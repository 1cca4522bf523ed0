// Screenshots of the updater's windows, taken offscreen while a run upgrades
// a data folder at 2.2 (the window at a check and at a change, and the
// backup's progress window):
//   updater_screenshots <output folder>
// Writes updater-checking.png, updater-adding.png and updater-backup.png.
#include "core/Session.h"
#include "platform/base/AppContext.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Create.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/MsgBoxScript.h"
#include "schema/Schema.h"
#include "support/Screenshots.h"
#include "updater/frmCVUpdate.h"
#include "updater/frmCopyProgress.h"
#include "updater/steps/Steps.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    qputenv("CORVANE_CONFIG_DIR", dir.filePath(QStringLiteral("config")).toUtf8());
    QApplication app(argc, argv);
    const QString out = shots::outputFolder(argc, argv, "updater_screenshots");
    if (out.isEmpty())
        return 2;
    ui::setProgramTitle(QStringLiteral("CVUpdate"));
    platform::clock().setSpeedFactor(0);
    auto& boxes = platform::AppContext::instance().get<ui::MsgBoxScript>();
    boxes.activate([](const QString&) {});
    boxes.expectAnswer(ui::vbNo);
    boxes.expectAnswer(ui::vbOK);

    auto& s = core::session();
    const QString main = dir.filePath(QStringLiteral("CV.MDB"));
    db::CreateDatabaseFile(main);
    s.MainConnectionString = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;").arg(main);
    s.MainDatabaseFile = main;
    s.DataFolder = dir.path() + u'/';
    s.setDialect(true);
    {
        db::Connection c;
        c.Open(s.MainConnectionString);
        for (const db::TableDef& t : schema::databaseAt(schema::Database::Main, {2, 2}))
            c.CreateTable(t);
        c.Execute(
            QStringLiteral("INSERT INTO [Parameters] (ID, [Major Version Number], [Minor Version Number]) VALUES (1, 2, 2)"));
    }
    const QString system = dir.filePath(QStringLiteral("VTSYS.MDB"));
    db::CreateDatabaseFile(system);
    s.SystemConnectionString = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;").arg(system);
    {
        db::Connection c;
        c.Open(s.SystemConnectionString);
        for (const db::TableDef& t : schema::databaseAt(schema::Database::System, schema::Current))
            c.CreateTable(t);
    }

    auto& w = ui::form<updater::frmCVUpdate>();
    w.UpgradeStarted = true; // the run below drives its labels, not its activation
    w.show();
    w.plan.steps = updater::ShellSteps();
    bool checking = false, adding = false;
    // the labels as a run leaves them at a check and at a change
    updater::RunContext run;
    run.target = {2, 5, 0};
    run.statusSink = [&](const QString& t) {
        w.lblStatus->setText(t);
        if (!checking && t.contains(QLatin1String("Males_Accepted"))) {
            checking = true;
            shots::save(w, out + QStringLiteral("/updater-checking.png"));
        }
    };
    run.messageSink = [&](const QString& t) {
        w.lblMessage->setText(t);
        if (!adding && t.startsWith(QLatin1String("Adding Worker Criteria"))) {
            adding = true;
            shots::save(w, out + QStringLiteral("/updater-adding.png"));
        }
    };
    run.testPoint = [&](const char* point) {
        if (QByteArrayView(point) == "backup-progress")
            if (auto* p = ui::findForm<updater::frmCopyProgress>())
                shots::save(*p, out + QStringLiteral("/updater-backup.png"));
    };
    updater::RunUpgradeSteps(run, w.plan);
    return 0;
}
