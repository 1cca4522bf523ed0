// Screenshots of the report launchers, taken offscreen:
//   reports_screenshots <output folder>
// Writes report-window.png (the report window before Proceed, output by
// e-mail), letter-preview.png (a work-schedule letter in the report window's
// preview), hours-worked-parameters.png (the hours worked criteria window),
// and a picture of each report criteria dialog: hours-worked-detail-
// parameters.png, unregistered-by-jurisdiction.png and report-*.png.
#include "core/Session.h"
#include "platform/base/AppContext.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBoxScript.h"
#include "reports/CriteriaDialogs.h"
#include "reports/WorkScheduleLetter.h"
#include "reports/frmCrystalXI.h"
#include "reports/frmRptCVR004.h"
#include "reports/frmUnregisteredByJurisdiction.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <cstdio>

#include <functional>

namespace {

using db::Value;
using shots::insert;

// A passport-like picture: a head and shoulders on a pale background.
QByteArray portrait()
{
    // Later shapes cover earlier ones, so the order is shoulders, face, hair.
    QImage img(240, 300, QImage::Format_RGB32);
    img.fill(QColor(214, 226, 236));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(52, 70, 96));
    // The circle reaches down to y = 190 + 180 = 370, past the picture's height of 300. The lower
    // edge cuts it off, and what remains looks like shoulders.
    p.drawEllipse(QRectF(30, 190, 180, 180));
    p.setBrush(QColor(222, 184, 150));
    p.drawEllipse(QRectF(75, 55, 90, 115));
    p.setBrush(QColor(70, 50, 36));
    // Qt counts angles in sixteenths of a degree, so 180 * 16 is half a turn. Starting at three
    // o'clock and going counter-clockwise, it gives the upper half of the ellipse, laid over the
    // top of the face.
    p.drawChord(QRectF(70, 45, 100, 80), 0, 180 * 16);
    // The painter is ended before the image is saved, so no painting is still open on it.
    p.end();
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    // A buffer has no file name from which Qt could guess the format, so "PNG" must be named.
    img.save(&buf, "PNG");
    return bytes;
}

void fill(const QString& cs)
{
    // The rows are linked by ID: schedule 1 points to case 1, client 1 and agency 1, and the case
    // to client 1 and jurisdiction 1. The letter needs this whole chain, so a changed ID must be
    // changed in the rows that refer to it.
    db::Connection c;
    c.Open(cs);
    insert(c, "Parameters", {{"ID", Value(1)}, {"Licensee", Value("Miami Valley Community Service")},
                             {"Address Line 1", Value("220 North Main Street")}, {"Address Line 2", Value("Dayton, OH 45402")},
                             {"Contact Phone", Value("(937) 555-0100")}, {"Officer Title", Value("Program Director")},
                             {"Officer Name", Value("Dana Whitfield")}, {"Use File Number", Value(true)},
                             {"Agency_Name", Value("Worksite")}});
    insert(c, "Jurisdictions", {{"ID", Value(1)}, {"Office Name", Value("Dayton Municipal Court")},
                                {"Contact's Title", Value("Judge")}, {"Contact's Name", Value("Carla Reyes")}});
    insert(c, "Clients", {{"ID", Value(1)}, {"First Name", Value("Jordan")}, {"Last Name", Value("Ellis")},
                          {"Photograph", Value(portrait())}});
    // Hours Assigned is filled because a case without hours brings up a warning box before the
    // letter.
    insert(c, "Cases", {{"ID", Value(1)}, {"People ID", Value(1)}, {"Docket Number", Value("24-TR-1187")},
                        {"File Number", Value(3104)}, {"Hours Assigned", Value(40)}, {"Referred By", Value(1)}});
    // Destination 0 is the preview, so Proceed in main() shows the letter without another option
    // being chosen first.
    insert(c, "Agencies", {{"ID", Value(1)}, {"Name", Value("Riverside Food Pantry")}, {"Address Line 1", Value("1450 Valley Street")},
                           {"City", Value("Dayton")}, {"State", Value("OH")}, {"Postal Code", Value("45404")},
                           {"Contact Name", Value("Marcus Hill")}, {"Work_Schedule_Destination", Value(0)}});
    insert(c, "Work Schedules", {{"ID", Value(1)}, {"Case ID", Value(1)}, {"Client ID", Value(1)}, {"Agency ID", Value(1)},
                                 {"Supervisor", Value("Marcus Hill")}, {"Day", Value("Saturday")},
                                 {"Starting Time", Value("8:00 AM")}, {"Ending Time", Value("12:00 PM")},
                                 {"Date Starting", Value(QDate(2026, 3, 14))}, {"Date Ending", Value(QDate(2026, 5, 30))},
                                 {"Total Hours", Value(40)}, {"Completed", Value(false)}});
    // The criteria dialogs pick a case type by these codes; "A" and "J" are used in main().
    for (auto [code, d] : {std::pair{"A", "Adult"}, {"J", "Juvenile"}, {"T", "Traffic"}})
        insert(c, "Case Types", {{"Code", Value(code)}, {"Description", Value(d)}});
    insert(c, "Jurisdiction Types", {{"ID", Value(1)}, {"Description", Value("Municipal Court")}});
    insert(c, "Jurisdiction Types", {{"ID", Value(2)}, {"Description", Value("Common Pleas Court")}});
    // This has no WHERE, so it must run while jurisdiction 1 is the only one. After the inserts
    // below it would also change jurisdiction 3 from type 2 to 1.
    c.Execute(QStringLiteral("UPDATE Jurisdictions SET [Type] = 1"));
    insert(c, "Jurisdictions",
           {{"ID", Value(2)},
            {"Office Name", Value("Kettering Municipal Court")},
            {"Type", Value(1)},
            {"Contact's Name", Value("Probation Department")}});
    // The long names show how much text the jurisdiction list of the unregistered window has to
    // fit.
    insert(c, "Jurisdictions",
           {{"ID", Value(3)},
            {"Office Name", Value("Montgomery County Common Pleas Court")},
            {"Type", Value(2)},
            {"Contact's Title", Value("Magistrate")},
            {"Contact's Name", Value("Bartholomew Featherstonehaugh-Wellington")}});
}

// A criteria dialog as the user leaves it before Proceed.
template <class D> void shoot(const QString& file, const std::function<void(D&)>& fill = {})
{
    // The dialog is shown and its events are handled before the fields are set, so fill works on a
    // window that is already open.
    auto& d = ui::form<D>();
    d.show();
    QApplication::setActiveWindow(&d);
    QApplication::processEvents();
    // An empty function counts as false, so a dialog without criteria to enter is taken as it
    // opens.
    if (fill)
        fill(d);
    shots::save(d, file);
    // The dialog is left by Cancel, not Proceed, before the next one is opened.
    d.cmdCancel->click();
}

void range(reports::CriteriaDialog& d)
{
    // Monday to Friday of the week before the day on which main() stops the clock, 3/9/2026.
    d.txtStartDate->setText(QStringLiteral("3/2/2026"));
    d.txtEndDate->setText(QStringLiteral("3/6/2026"));
}

} // namespace

int main(int argc, char** argv)
{
    // Qt chooses its platform plugin while QApplication is constructed, so this must come first;
    // set later, it would have no effect.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A default-constructed QLocale takes this setting from here on, so it comes before the first
    // window and keeps the machine's own locale out of the pictures.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // An empty result ends the program with 2. A letter window that does not open gives 1, and a
    // full run 0.
    const QString out = shots::outputFolder(argc, argv, "reports_screenshots");
    if (out.isEmpty())
        return 2;
    // the report files of the build tree, unless another folder is given
    if (qEnvironmentVariableIsEmpty("CORVANE_SHARE_DIR"))
        qputenv(
            "CORVANE_SHARE_DIR",
            QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../../share/corvane")).absolutePath().toLocal8Bit());
    // a message box would wait for an answer nobody gives: each is noted instead
    platform::AppContext::instance().get<ui::MsgBoxScript>().activate(
        [](const QString& box) { std::fprintf(stderr, "message box: %s\n", qPrintable(box)); });
    // The folder and the database in it are deleted when this object goes out of scope, so it has
    // to live until the end of main().
    QTemporaryDir dir;
    auto& s = core::session();
    // Only the listed tables are made. A table that fill() or a photographed window comes to need
    // must be added here first.
    s.MainConnectionString =
        shots::makeDatabase(dir.filePath(QStringLiteral("CV.MDB")),
                            {"Parameters", "Jurisdictions", "Clients", "Cases", "Agencies", "Work Schedules", "Case Types",
                             "Agency Hours Summary", "Jurisdiction Types", "Agency Hours Report Table"},
                            schema::Database::Main);
    s.setDialect(true);
    s.CurrentUserName = QStringLiteral("DSMITH");
    s.OrganizationName = QStringLiteral("Miami Valley Community Service");
    // fill() opens its own connection from the session's string, so the database must have been
    // made and the string stored by now.
    fill(s.MainConnectionString);
    // The clock is stopped before the first window opens, so a date taken from it is the same in
    // each run.
    platform::clock().fixNow(QDateTime(QDate(2026, 3, 9), QTime(9, 41)));

    {
        using reports::DateEntry;
        auto& r = reports::ShowReportWindow(reports::DailyFeeReceiptsRequest(DateEntry::of(QStringLiteral("3/2/2026")),
                                                                             DateEntry::of(QStringLiteral("3/6/2026"))));
        QApplication::processEvents();
        // Option3 is e-mail. It is chosen because the picture is to show the e-mail fields filled
        // in.
        r.findChild<QRadioButton*>(QStringLiteral("Option3"))->setChecked(true);
        r.findChild<QLineEdit*>(QStringLiteral("txtEmailTo"))
            ->setText(QStringLiteral("bartholomew.featherstonehaugh@montgomerycountyohio.gov"));
        r.findChild<QPlainTextEdit*>(QStringLiteral("txtEmailMessage"))
            ->setPlainText(
                QStringLiteral("Here is last week's fee receipts listing for the Common Pleas Court.\nDana Whitfield"));
        shots::save(r, out + QStringLiteral("/report-window.png"));
        // Cancel leaves the window without running the report, so nothing is mailed.
        r.findChild<QPushButton*>(QStringLiteral("CancelButton"))->click();
    }

    // Schedule 1 of case 1, both inserted by fill().
    reports::CreateWorkScheduleLetter(1, 1);
    // No window means that the letter was refused. The reason has gone to stderr through the
    // message box handler set above.
    auto* w = ui::findForm<reports::frmCrystalXI>();
    if (!w)
        return 1;
    // Proceed runs the report, and the picture is taken of the finished preview.
    w->findChild<QPushButton*>(QStringLiteral("ProceedButton"))->click();
    // A size is meant for a window in its normal state, so a maximised one is restored before it
    // is resized.
    w->showNormal();
    w->resize(820, 1000);
    shots::save(*w, out + QStringLiteral("/letter-preview.png"));
    w->unload();

    auto& hours = ui::form<reports::frmRptCVR004>();
    hours.show();
    hours.findChild<QLineEdit*>(QStringLiteral("txtYear"))->setText(QStringLiteral("2025"));
    // The list is set by its bound value, the case type's code, and not by the description stored
    // beside it.
    hours.findChild<ui::DataCombo*>(QStringLiteral("DataCombo1"))->setBoundText(Value(QStringLiteral("A")));
    shots::save(hours, out + QStringLiteral("/hours-worked-parameters.png"));
    hours.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();

    auto& detail = ui::form<reports::frmRptCVR023>();
    detail.show();
    detail.txtStartDate->setText(QStringLiteral("1/1/2025"));
    detail.txtEndDate->setText(QStringLiteral("12/31/2025"));
    detail.types->DataCombo1->setBoundText(Value(QStringLiteral("A")));
    shots::save(detail, out + QStringLiteral("/hours-worked-detail-parameters.png"));
    detail.cmdCancel->click();

    auto& unregistered = ui::form<reports::frmUnregisteredByJurisdiction>();
    unregistered.show();
    QApplication::setActiveWindow(&unregistered);
    QApplication::processEvents();
    // The bound value is the jurisdiction's ID; 3 is the one with the long office name.
    unregistered.dcmbJurisdictions->setBoundText(Value(3));
    unregistered.Text1->setText(QStringLiteral("1/1/2026"));
    shots::save(unregistered, out + QStringLiteral("/unregistered-by-jurisdiction.png"));
    unregistered.cmdCancel->click();

    using namespace reports;
    // range and quarter take the base class CriteriaDialog, so one function serves several
    // dialogs. A dialog with a field of its own, such as the case type list, gets a lambda on its
    // own type further down.
    shoot<frmRptCVR022>(out + QStringLiteral("/report-receipt-book.png"), range);
    shoot<frmRptCVR014>(out + QStringLiteral("/report-notice-dates.png"), range);
    shoot<frmRptCVR019>(out + QStringLiteral("/report-restitution-summary.png"), range);
    shoot<frmRptCVR010>(out + QStringLiteral("/report-daily-fees.png"), range);
    shoot<frmRptCVR018>(out + QStringLiteral("/report-daily-restitution.png"), range);
    // The first quarter of 2026; its last day lies after the stopped clock's date, 3/9/2026.
    const auto quarter = [](CriteriaDialog& d) {
        d.txtStartDate->setText(QStringLiteral("1/1/2026"));
        d.txtEndDate->setText(QStringLiteral("3/31/2026"));
    };
    shoot<frmRptCVR020>(out + QStringLiteral("/report-cases-by-county.png"), quarter);
    shoot<frmRptCVR012>(out + QStringLiteral("/report-referrals-by-type.png"), quarter);
    shoot<frmRptCVR021>(out + QStringLiteral("/report-referral-source.png"), quarter);
    shoot<frmRptCVR027>(out + QStringLiteral("/report-records-check.png"), quarter);
    shoot<frmRptCVR008>(out + QStringLiteral("/report-police-check.png"),
                        [](frmRptCVR008& d) { d.types->DataCombo1->setBoundText(Value(QStringLiteral("J"))); });
    // Only the start field is filled here, since quarter and range would write to an end date as
    // well.
    shoot<frmRptCVR025>(out + QStringLiteral("/report-schedules-due.png"),
                        [](frmRptCVR025& d) { d.txtStartDate->setText(QStringLiteral("3/31/2026")); });
    shoot<frmRegisteredByInterviewer>(out + QStringLiteral("/report-registrations.png"), quarter);
    shoot<frmRptNewCaseProof>(out + QStringLiteral("/report-new-case-proofing.png"));

    // Local objects are destroyed only after the return, so the shared services are dropped here
    // while the application and the database folder still exist.
    platform::AppContext::instance().reset();
    return 0;
}
