// Screenshots of the posting window, taken offscreen:
//   posting_screenshots <output folder>
// Writes posting-window.png (the options), posting-running.png (a run with
// its status line and progress bar) and posting-log.png (the posting log
// of that run, as the text editor shows it).
#include "posting/frmCVPost.h"
#include "core/Session.h"
#include "platform/base/AppContext.h"
#include "platform/base/Clock.h"
#include "platform/base/Process.h"
#include "platform/db/Connection.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBoxScript.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QUrl>

// Fills a temporary file database with sample clients, fees and work schedules, runs a real
// posting on it and saves three pictures on the way. The first is taken before Proceed, the second
// from inside the run through the progress bar's signal, the third from the log file afterwards.
// The clock, settings folder, session and box script are all set before the form is created,
// because the form and the run work from them. The clock's moment also leads to the log file at
// the end.
int main(int argc, char** argv)
{
    // Qt picks its platform plugin when the QApplication is constructed, so this has to be set
    // before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::prepareProcess();
    QApplication app(argc, argv);
    const QString out = shots::outputFolder(argc, argv, "posting_screenshots");
    if (out.isEmpty())
        return 2;
    QTemporaryDir dir;
    // Keeps the settings in the temporary folder; the form saves its years on Proceed and would
    // otherwise change those of the person running the program.
    qputenv("CORVANE_CONFIG_DIR", dir.filePath(QStringLiteral("config")).toUtf8());
    auto& s = core::session();
    s.DataFolder = dir.path() + u'/';
    s.MainConnectionString = shots::makeDatabase(dir.filePath(QStringLiteral("CV.MDB")),
                                                 {"Clients", "Cases", "Agencies", "Payments Received", "Restitution Received",
                                                  "Restitution Orders", "Work Schedules", "Case Notice Dates", "Daily Receipts",
                                                  "Agency Hours Summary", "Agency Hours Report Table",
                                                  "Clients/Skills Cross Reference"},
                                                 schema::Database::Main);
    s.setDialect(true);
    s.CurrentUserName = QStringLiteral("DSMITH");
    {
        // The block closes this connection before the run, since posting opens the database
        // exclusively and another open connection would get it refused.
        db::Connection c;
        c.Open(s.MainConnectionString);
        c.Execute(QStringLiteral("INSERT INTO Agencies (Name) VALUES ('City Parks')"));
        const char* names[][2] = {{"Maria", "Gonzalez"}, {"James", "O'Brien"}, {"Tanya", "Wells"}, {"Robert", "Kim"}};
        std::vector<db::Params> payments, schedules;
        // The tables are new and the clients go in one by one, so client i gets ID i + 1 and the
        // case can refer to it by that number.
        for (int i = 0; i < 4; ++i) {
            c.Execute(QStringLiteral("INSERT INTO Clients ([First Name], [Last Name]) VALUES (?, ?)"),
                      {db::Value(names[i][0]), db::Value(names[i][1])});
            c.Execute(QStringLiteral("INSERT INTO Cases ([People ID], [Case Type], [Docket Number], [Total Fee], [Fee Balance Due], "
                                     "[Date Referred]) VALUES (?, 'A', ?, 250, 250, ?)"),
                      {db::Value(i + 1), db::Value(QStringLiteral("2024-CR-10%1").arg(i)), db::Value(QDate(2024, 2, 1))});
        }
        // The rows are spread by remainders: i = 45 gives case 2, 18 October 2024 and JLOPEZ. Days
        // stop at 28, so the date exists in every month. The 4000 rows also make the bar long
        // enough for the picture taken during the run.
        for (int i = 0; i < 4000; ++i) {
            payments.push_back({db::Value(1 + i % 4), db::Value(db::Currency::fromUnits(250000)),
                                db::Value(QDateTime(QDate(2024, 1 + i % 12, 1 + i % 28), QTime(0, 0))),
                                db::Value(i % 3 ? "DSMITH" : "JLOPEZ")});
            // Case and client take the same number because each client above was given one case in
            // the same order; agency 1 is the single one inserted.
            schedules.push_back({db::Value(1 + i % 4), db::Value(1 + i % 4), db::Value(1),
                                 db::Value(QDateTime(QDate(2024, 1 + i % 12, 3), QTime(0, 0))), db::Value(4), db::Value(30),
                                 db::Value(true)});
        }
        // one payment dated before the valid years, for the log
        payments.push_back({db::Value(2), db::Value(db::Currency::fromUnits(150000)),
                            db::Value(QDateTime(QDate(2009, 3, 14), QTime(0, 0))), db::Value("DSMITH")});
        c.ExecuteBatch(QStringLiteral("INSERT INTO [Payments Received] ([Case ID], [Payment Amount], [Payment Date], [Created By]) "
                                      "VALUES (?, ?, ?, ?)"),
                       payments);
        c.ExecuteBatch(QStringLiteral("INSERT INTO [Work Schedules] ([Case ID], [Client ID], [Agency ID], [Date Starting], "
                                      "[Total Hours], Total_Minutes, Completed) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                       schedules);
    }
    // The log's path is worked out from this same moment further down; the two have to be changed
    // together.
    platform::clock().fixNow(QDateTime(QDate(2026, 3, 14), QTime(14, 5, 9)));
    // the boxes of the run are answered as Escape would; the log is not opened
    platform::AppContext::instance().get<ui::MsgBoxScript>().activate();
    ui::setDesktopOpener([](const QUrl&) { return true; });

    auto& w = ui::form<posting::frmCVPost>();
    // These years leave out the payment of 2009, which gives the log an entry to show.
    w.txtStartYear->setText(QStringLiteral("2015"));
    w.txtEndYear->setText(QStringLiteral("2026"));
    w.chkPayments->setChecked(true);
    w.chkSchedule->setChecked(true);
    w.chkClear->setChecked(true);
    w.optLog2File->setChecked(true);
    w.show();
    shots::save(w, out + QStringLiteral("/posting-window.png"));

    bool taken = false;
    // Proceed does not return until the run is over, so the running window can be caught only from
    // within this signal. A bar with a maximum above 3500 is one of the long passes, and 3000 puts
    // it about three quarters along. The flag keeps later values from overwriting the picture.
    QObject::connect(w.progress.bar, &QProgressBar::valueChanged, [&](int v) {
        if (!taken && v >= 3000 && w.progress.bar->maximum() > 3500) {
            taken = true;
            shots::save(w, out + QStringLiteral("/posting-running.png"));
        }
    });
    w.cmdProceed->click();

    const QString log = posting::PostingLogPath(s.DataFolder, QDateTime(QDate(2026, 3, 14), QTime(14, 5, 9)));
    QFile f(log);
    if (f.open(QIODevice::ReadOnly)) {
        QPlainTextEdit editor;
        editor.setWindowTitle(QFileInfo(log).fileName());
        editor.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        // The log ends its lines with CR LF; the editor is given plain line feeds.
        editor.setPlainText(QString::fromUtf8(f.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        editor.resize(560, 560);
        editor.show();
        shots::save(editor, out + QStringLiteral("/posting-log.png"));
    }
    // Releases what the context holds while the QApplication and the temporary folder, both
    // destroyed on return, still exist.
    platform::AppContext::instance().reset();
    return 0;
}
