// Screenshots of the notice windows, made offscreen with long names:
//   notices_screenshots <output folder>
// Writes create-notices.png (during a run), remove-notices.png,
// export-notices.png, notice-list.png, notice-detail.png and
// case-document.png.
#include "core/GeneralDate.h"
#include "core/Session.h"
#include "notices/NoticeCreation.h"
#include "notices/frmGenerateCaseDocument.h"
#include "notices/frmMMCreateNotices.h"
#include "notices/frmMMExportNotices.h"
#include "notices/frmMMListNotices.h"
#include "notices/frmMMMaintNotice.h"
#include "notices/frmMMRemoveNotices.h"
#include "platform/base/AppContext.h"
#include "platform/base/Clock.h"
#include "platform/settings/Settings.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBoxScript.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QProgressBar>
#include <QTemporaryDir>

namespace {

using db::Value;
using shots::insert;

// The rows point at one another by literal number: 1 for the notice type, court, office, officer
// and charge, and i + 1 for each client and case. That holds only in empty tables that number from
// 1, so call it once, right after the databases are made, and keep each parent row ahead of the
// rows that refer to it.
void fill(const QString& main)
{
    db::Connection c;
    c.Open(main);
    insert(c, "Notice Types",
           {{"Name", Value("Failure to Report for Scheduled Community Service")},
            {"Date Operator", Value("=")},
            {"Use Completion Date", Value(false)}});
    insert(c, "Jurisdictions",
           {{"Office Name", Value("Greene County Municipal Court, Criminal and Traffic Division")},
            {"Contact's Title", Value("Honorable Judge")},
            {"Contact's Name", Value("Bartholomew Featherstonehaugh-Ellington")},
            {"Address Line 1", Value("1427 Old Springfield Pike, Suite 200")},
            {"City", Value("Xenia")},
            {"State", Value("OH")},
            {"Postal Code", Value("453851234")}});
    insert(c, "Office_Locations",
           {{"Location_Name", Value("Greene County Community Service Office")},
            {"Address_Line_1", Value("61 Greene Street, Room 104")},
            {"City", Value("Xenia")},
            {"State", Value("OH")},
            {"Postal_Code", Value("45385")}});
    insert(c, "Probation_Officers",
           {{"Title", Value("Ms.")}, {"First_Name", Value("Renee")}, {"Last_Name", Value("Castellano-Montgomery")}});
    insert(c, "Court Charges", {{"Description", Value("Driving Under Suspension")}});
    insert(c, "Case_Document_Types",
           {{"Description", Value("Warning of Non-Compliance")}, {"Document_Template", Value("Warning.docx")}});
    // One name has a long double surname, one an apostrophe and one an empty middle name, so the
    // windows are drawn with both wide and awkward text.
    const char* names[][3] = {{"Marguerite", "Anastasia", "Delacroix-Whitfield"},
                              {"Sean", "Patrick", "O'Brien"},
                              {"Bartholomew", "", "Featherstonehaugh"}};
    for (int i = 0; i < 3; ++i) {
        insert(c, "Clients",
               {{"First Name", Value(names[i][0])},
                {"Middle_Name", Value(names[i][1])},
                {"Last Name", Value(names[i][2])},
                {"Address Line 1", Value("1427 Old Springfield Pike")},
                {"Address Line 2", Value("Apartment 3B, Building of the Western Annex")},
                {"City", Value("Yellow Springs")},
                {"State", Value("OH")},
                {"Postal Code", Value("453871234")}});
        // For i = 0 this is case 1 of client 1 with docket 2026-CRB-00410, for i = 2 case 3 of
        // client 3 with 2026-CRB-00412.
        insert(c, "Cases",
               {{"People ID", Value(i + 1)},
                {"Docket Number", Value(QStringLiteral("2026-CRB-0041%1").arg(i))},
                {"Referred By", Value(1)},
                {"Office_Location_ID", Value(1)},
                {"Probation_Officer_ID", Value(1)},
                {"Court Charge", Value(1)},
                {"Hours Assigned", Value(40)}});
        // Keep this date equal to noticeDate in main's request: the notice type's operator is "=",
        // so the two dates belong together.
        insert(c, "Case Notice Dates",
               {{"Case ID", Value(i + 1)}, {"Notice Type ID", Value(1)}, {"Date", Value(QDate(2026, 3, 16))}});
    }
}

} // namespace

// The steps build on each other: settings folder, databases, clock, rows, notices, and only then
// the windows that show them. Each block brings one window into a fixed state, saves its picture
// and puts it away before the next. Without an output folder it returns 2 before anything is
// created.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Dates and numbers then look the same whatever the locale of the machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString out = shots::outputFolder(argc, argv, "notices_screenshots");
    if (out.isEmpty())
        return 2;
    // The folder is deleted when main returns, so it outlives each use of the databases in it.
    QTemporaryDir dir;
    // Set ahead of the first database or settings call, since code that had already read the
    // variable would miss a later change.
    qputenv("CORVANE_CONFIG_DIR", dir.path().toUtf8());
    shots::useFileDatabases(dir.path(), {"Notice Types", "Cases", "Case Notice Dates", "Clients", "Jurisdictions",
                                         "Office_Locations", "Probation_Officers", "Work Schedules", "Mail Merge Notices",
                                         "Court Charges", "CV_Lock_Queue", "Case_Document_Types", "Case_Document_Log"});
    // A fixed moment keeps pictures that show the current date or time from changing between runs.
    platform::clock().fixNow(QDateTime(QDate(2026, 3, 16), QTime(14, 5)));
    fill(core::session().MainConnectionString);
    settings::SaveSetting(QStringLiteral("CV"), QStringLiteral("Data"), QStringLiteral("CV Common Path"), dir.path());
    {
        // the notices, with every box answered
        auto& script = platform::AppContext::instance().get<ui::MsgBoxScript>();
        // Nobody can click a box offscreen, so the one expected box gets its OK from the script,
        // which is on for this step alone.
        script.activate();
        script.expectAnswer(ui::vbOK);
        notices::CreationRequest r;
        r.noticeTypeId = 1;
        r.noticeDate = QDate(2026, 3, 16);
        r.dateSent = QDate(2026, 3, 17);
        // The notices are made directly, without the window, so that the list and the detail
        // further down have rows to show.
        notices::CreateNotices(r);
        script.deactivate();
    }
    {
        auto& w = ui::form<notices::frmMMCreateNotices>();
        w.show();
        w.activateWindow();
        // Lets the pending show and activation events run first, so that they cannot disturb the
        // state set next.
        QApplication::processEvents();
        w.types.combo->setCurrentIndex(0);
        w.progress.caption->setText(QStringLiteral("Retrieved Client: Marguerite Delacroix-Whitfield"));
        w.progress.bar->setVisible(true);
        // No run is going on here. The caption and the bar are set by hand to look like one, at 2
        // of 3 clients.
        w.progress.bar->setRange(0, 3);
        w.progress.bar->setValue(2);
        shots::save(w, out + QStringLiteral("/create-notices.png"));
        w.hide();
    }
    {
        auto& w = ui::form<notices::frmMMRemoveNotices>();
        w.show();
        w.types.combo->setCurrentIndex(0);
        w.txtTestDate->setText(core::ShortDateText(QDate(2026, 3, 16)));
        shots::save(w, out + QStringLiteral("/remove-notices.png"));
        w.hide();
    }
    {
        auto& w = ui::form<notices::frmMMExportNotices>();
        w.show();
        w.activateWindow();
        QApplication::processEvents();
        w.types.combo->setCurrentIndex(0);
        w.txtNoticeDate->setText(core::ShortDateText(QDate(2026, 3, 16)));
        // These are only entries in the list; no such files are written.
        w.File1->addItems({QStringLiteral("failure-to-report-march.txt"), QStringLiteral("reminders.txt")});
        shots::save(w, out + QStringLiteral("/export-notices.png"));
        w.hide();
    }
    {
        auto& w = ui::form<notices::frmMMListNotices>();
        w.show();
        w.activateWindow();
        w.RefreshList();
        shots::save(w, out + QStringLiteral("/notice-list.png"));
        auto& d = ui::form<notices::frmMMMaintNotice>();
        // The request has to be in place before show() and Form_Activate(), which open the window
        // on it.
        d.setOpenRequest({false, 1, {}});
        d.show();
        d.Form_Activate();
        shots::save(d, out + QStringLiteral("/notice-detail.png"));
        // The detail leaves through its own Cancel while the list behind it is still up.
        d.CancelButton_Click();
        w.hide();
    }
    {
        notices::ShowCaseDocumentWindow(1);
        auto* w = ui::findForm<notices::frmGenerateCaseDocument>();
        w->activateWindow();
        QApplication::processEvents();
        w->documents.combo->setCurrentIndex(0);
        // Both texts are set after the document is chosen, so nothing that the choice writes can
        // replace them.
        w->lblStatus->setText(QStringLiteral("Creating Merge Document..."));
        w->lblFieldStatus->setText(QStringLiteral("All cells are set."));
        shots::save(*w, out + QStringLiteral("/case-document.png"));
        w->hide();
    }
    return 0;
}
