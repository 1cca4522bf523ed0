// A screenshot of Tallycheck's window after a verification that found an
// error, taken offscreen:
//   tallycheck_screenshots <output folder>
// Writes tallycheck.png.
#include "core/Session.h"
#include "platform/base/AppContext.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBoxScript.h"
#include "support/Screenshots.h"
#include "utilities/tallycheck/frmVerifyReceipts.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>

int main(int argc, char** argv)
{
    // Qt reads the platform name when QApplication is constructed, so this has to come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    // Keeps the configuration inside the temporary folder, which is removed when main returns.
    qputenv("CORVANE_CONFIG_DIR", dir.filePath(QStringLiteral("config")).toUtf8());
    QApplication app(argc, argv);
    const QString out = shots::outputFolder(argc, argv, "tallycheck_screenshots");
    if (out.isEmpty())
        return 2;
    // The session is filled in directly here, not built from stored settings.
    auto& s = core::session();
    s.MainConnectionString =
        shots::makeDatabase(dir.filePath(QStringLiteral("CV.MDB")), {"Receipts", "Payments Received", "Restitution Received"},
                            schema::Database::Main);
    s.setDialect(true);
    s.DataFolder = dir.path() + u'/';
    {
        // The inner scope ends this connection before the window is created.
        db::Connection c;
        c.Open(s.MainConnectionString);
        for (int i = 1; i <= 1200; ++i) {
            c.Execute(QStringLiteral("INSERT INTO [Payments Received] ([Payment Date]) VALUES (?)"),
                      {db::Value(QDateTime(QDate(2026, 1, 1).addDays(i % 300), QTime(9, 0)))});
            // Receipt numbers run from 1001 to 2200. Every tenth has no date, which leaves 1080
            // dated and 120 undated. At i = 700, receipt 1700 is linked to 99999, far beyond the
            // 1200 payments added, and as 700 is a multiple of ten it is undated too.
            c.Execute(QStringLiteral("INSERT INTO Receipts ([Receipt Number], [Fee Payment ID], [Restitution Payment ID], "
                                     "Receipt_Date) VALUES (?, ?, 0, ?)"),
                      {db::Value(1000 + i), db::Value(i == 700 ? 99999 : i),
                       i % 10 == 0 ? db::Value() : db::Value(QDateTime(QDate(2026, 1, 1).addDays(i % 300), QTime(0, 0)))});
        }
    }
    // A fixed time keeps whatever is taken from this clock the same from run to run.
    platform::clock().fixNow(QDateTime(QDate(2026, 12, 14), QTime(17, 42, 10)));
    // the question is answered No, without a box on the screen
    auto& boxes = platform::AppContext::instance().get<ui::MsgBoxScript>();
    boxes.activate();
    // Queued before the click below, which raises the question.
    boxes.expectAnswer(7);

    auto& w = ui::form<tallycheck::frmVerifyReceipts>();
    w.show();
    shots::save(w, out + QStringLiteral("/tallycheck-start.png"));
    // The click returns after the verification has ended, so the second picture shows the results.
    w.cmdProceed->click();
    shots::save(w, out + QStringLiteral("/tallycheck.png"));
    return 0;
}
