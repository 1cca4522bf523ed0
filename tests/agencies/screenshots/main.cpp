// Screenshots of the agency windows with data, taken offscreen:
//   agencies_screenshots <output folder>
// Writes agency-window.png (an agency on its Hours of Operation tab),
// agency-window-schedules.png (its Work Schedules tab), agency-list.png,
// combine-agencies.png, agency-detail-list.png, agency-skill-window.png and
// agency-map.png (the agency's map, drawn here as a small street plan).
#include "agencies/AgencyMaintTabs.h"
#include "agencies/frmAgencyDetailList.h"
#include "agencies/frmAgencyList.h"
#include "agencies/frmAgencyMaint.h"
#include "agencies/frmAgencyMap.h"
#include "agencies/frmAgencySkillMaint.h"
#include "agencies/frmCombineAgencies.h"
#include "core/Session.h"
#include "platform/base/AppContext.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/ui/FormRegistry.h"
#include "schema/Schema.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

using db::Value;
using shots::at;
using shots::insert;

// Fills temporary databases with a made-up agency and its clients, schedules and skills, then
// opens the agency windows offscreen one by one and saves each as a PNG. main prepares the
// databases, calls fill, fixes the clock and only then opens windows, since they show what fill
// wrote. Rows refer to each other by literal IDs that follow from insertion order: agency 1 is the
// food pantry used in nearly every picture. Times of day are stored on 30 December 1899, the zero
// day of OLE dates.
Value timeOfDay(int h, int m = 0) { return Value(at(1899, 12, 30, h, m)); }

// A plain street plan with the agency marked, as a scanned map would show it.
QByteArray streetMap()
{
    QImage map(640, 420, QImage::Format_RGB32);
    // A new QImage holds uninitialized pixels, so the whole canvas must be painted first.
    map.fill(QColor(242, 239, 233));
    QPainter p(&map);
    p.setRenderHint(QPainter::Antialiasing);
    // The river covers y 330 to 420; the two vertical streets end at 330 so they do not cross it.
    p.fillRect(0, 330, 640, 90, QColor(170, 205, 230)); // the river
    // Streets are thick white lines: at 18 pixels, the one at y 120 covers about 111 to 129.
    p.setPen(QPen(Qt::white, 18));
    p.drawLine(0, 120, 640, 120);
    p.drawLine(0, 260, 640, 260);
    p.drawLine(200, 0, 200, 330);
    p.drawLine(470, 0, 470, 330);
    p.setPen(Qt::darkGray);
    // This is a copy, so a change to it takes effect only after setFont, here and again for the
    // bold label.
    QFont f = p.font();
    f.setPointSize(11);
    p.setFont(f);
    // With a point, y is the text's baseline, so 115 puts the name inside the street's band. The
    // QRect form used for Main Street places the text inside a box instead.
    p.drawText(20, 115, QStringLiteral("Monument Avenue"));
    p.drawText(20, 255, QStringLiteral("Water Street"));
    p.drawText(QRect(205, 10, 120, 20), QStringLiteral("Main Street"));
    p.drawText(20, 380, QStringLiteral("Great Miami River"));
    p.setBrush(QColor(200, 40, 40));
    p.setPen(Qt::NoPen);
    // Centred on the line of Water Street (y 260). With a radius of 11 it is 22 pixels across and
    // stands out from the 18-pixel street.
    p.drawEllipse(QPoint(330, 260), 11, 11);
    p.setPen(Qt::black);
    f.setBold(true);
    p.setFont(f);
    p.drawText(240, 238, QStringLiteral("Riverside Food Pantry (loading dock)"));
    // Painting has to end before the image is saved.
    p.end();
    QByteArray bytes;
    // The buffer writes straight into bytes, which therefore has to be declared before it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format must be named, as a buffer has no file extension to derive it from.
    map.save(&buffer, "PNG");
    return bytes;
}

// Expects empty tables, because the literal IDs below count on numbering from 1. Inserting another
// agency, client or skill ahead of the present ones would shift those links.
void fill(const QString& main, const QString& system)
{
    db::Connection c;
    c.Open(main);
    c.InsertWithId(QStringLiteral("Parameters"), 1);
    // Must stay the first agency: the schedules, the skill link and the windows opened in main all
    // use ID 1.
    insert(c, "Agencies",
           {{"Name", Value("Riverside Food Pantry")},
            {"Sort Name", Value("RIVERSIDE FOOD PANTRY")},
            {"Address Line 1", Value("220 Water Street")},
            {"City", Value("Dayton")},
            {"State", Value("OH")},
            {"Postal Code", Value("45402")},
            {"Country ID", Value(1)},
            {"County", Value("Montgomery")},
            {"Phone Number", Value("937-555-0110")},
            {"Fax Number", Value("937-555-0111")},
            {"Contact Name", Value("Dana Whitfield")},
            {"E_Mail", Value("volunteer@riversidepantry.org")},
            {"Visit Date", Value(at(2026, 2, 12))},
            {"Work_Schedule_Destination", Value(2)},
            {"Adults_Accepted", Value(true)},
            {"Males_Accepted", Value(true)},
            {"Females_Accepted", Value(true)},
            {"No_Violent_Offenders", Value(true)},
            {"Open_On_Monday", Value(true)},
            {"Monday_Start_Time", timeOfDay(9)},
            {"Monday_End_Time", timeOfDay(17)},
            {"Open_On_Wednesday", Value(true)},
            {"Wednesday_Start_Time", timeOfDay(9)},
            {"Wednesday_End_Time", timeOfDay(17)},
            {"Open_On_Saturday", Value(true)},
            {"Saturday_Start_Time", timeOfDay(8)},
            {"Saturday_End_Time", timeOfDay(12, 30)},
            {"Hours_Notes", Value("Closed on holidays.")},
            {"Directions", Value("North on Main, left on Water Street; the loading dock is at the back.")},
            {"Notes", Value("Sorting and shelving; closed-toe shoes required.")},
            {"Map", Value(streetMap())},
            {"Date Created", Value(at(2025, 6, 2, 11, 5))},
            {"Created By", Value("DSMITH")},
            {"Last Updated", Value(at(2026, 2, 12, 15, 40))},
            {"Updated By", Value("JLOPEZ")}});
    // Each name starts with "Riv", like the pantry's, so the list search for that text has four
    // agencies to find. The explicit std::pair on the first entry fixes the element type for the
    // braced ones after it.
    for (auto [name, city] : {std::pair{"Riverside Animal Shelter", "Dayton"},
                              {"Rivers Edge Park", "Kettering"},
                              {"River Valley Library", "Miamisburg"}})
        insert(c, "Agencies",
               {{"Name", Value(name)},
                {"Sort Name", Value(QString::fromLatin1(name).toUpper())},
                {"City", Value(city)},
                {"State", Value("OH")},
                {"Contact Name", Value("Front Desk")}});
    // These become clients 1 to 3, which the schedules below refer to by loop counter.
    for (auto [first, last] : {std::pair{"Jordan", "Ellis"}, {"Maria", "Ellison"}, {"Tom", "Elliott"}})
        insert(
            c, "Clients",
            {{"First Name", Value(first)}, {"Last Name", Value(last)}, {"Archived", Value(false)}, {"Deceased", Value(false)}});
    // The dates are i * 2, so 2, 4 and 6 March 2026, all before the fixed clock of 9 March. Only
    // the first is completed, so both kinds occur.
    for (int i = 1; i <= 3; ++i)
        insert(c, "Work Schedules",
               {{"Agency ID", Value(1)},
                {"Client ID", Value(i)},
                {"Case ID", Value(i)},
                {"Supervisor", Value("Dana Whitfield")},
                {"Date Starting", Value(at(2026, 3, i * 2))},
                {"Date Ending", Value(at(2026, 3, i * 2))},
                {"Starting Time", Value("9:00 AM")},
                {"Ending Time", Value("1:00 PM")},
                {"Total Hours", Value(4)},
                {"Completed", Value(i == 1)}});
    // The forklift skill comes first and so gets ID 1, which the link below uses.
    for (const char* skill : {"Forklift Operation (Certified)", "Food Handling", "Bilingual Spanish/English"})
        insert(c, "Skills",
               {{"Description", Value(skill)}, {"Date Created", Value(at(2024, 5, 1))}, {"Created By", Value("ADMIN")}});
    // Row 1 of this table is the record the agency skill window opens in main.
    insert(c, "Agency/Skills Cross Reference",
           {{"Agency ID", Value(1)},
            {"Skill ID", Value(1)},
            {"Notes", Value("Two certified drivers on Saturday mornings when the truck from the regional food bank arrives.")},
            {"Date Created", Value(at(2025, 6, 2, 11, 20))},
            {"Created By", Value("DSMITH")}});
    db::Connection s;
    s.Open(system);
    shots::insertOhio(s);
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin when the application object is constructed, so this has to come
    // first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Keeps date and number formats the same whatever the machine's regional settings.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString out = shots::outputFolder(argc, argv, "agencies_screenshots");
    if (out.isEmpty())
        return 2;
    // The folder is deleted with this object, so it has to outlive every use of the databases in
    // it.
    QTemporaryDir dir;
    // A table that fill writes to has to be in this list. The connection strings are read from the
    // session only after this call.
    shots::useFileDatabases(dir.path(),
                            {"Parameters", "Agencies", "Clients", "Work Schedules", "Blacklist", "Agency/Skills Cross Reference",
                             "Skills", "Special Projects", "Disqualifications_Queue", "CV_Lock_Queue"});
    auto& s = core::session();
    fill(s.MainConnectionString, s.SystemConnectionString);
    // With a fixed time, pictures do not change from day to day.
    platform::clock().fixNow(at(2026, 3, 9, 9, 41));

    auto& list = ui::form<agencies::frmAgencyList>();
    list.resize(900, 300);
    list.show();
    list.txtSearchString->setText(QStringLiteral("Riv"));
    // Called directly so that the list is filtered before the picture is taken, whether or not a
    // signal has been delivered.
    list.txtSearchString_Change();
    shots::save(list, out + QStringLiteral("/agency-list.png"));

    auto& w = ui::form<agencies::frmAgencyMaint>();
    // The request has to be set before the window is activated, since activation acts on it.
    w.setOpenRequest(core::OpenRequest::record(1));
    w.show();
    w.Form_Activate();
    w.tabs->showTab(agencies::AgencyMaintTabs::Hours);
    shots::save(w, out + QStringLiteral("/agency-window.png"));
    w.tabs->showTab(agencies::AgencyMaintTabs::Schedules);
    // Clicks the second option button rather than setting its state, so that its click handler
    // runs as for a user.
    w.tabs->optSchedule[1]->click();
    shots::save(w, out + QStringLiteral("/agency-window-schedules.png"));
    w.CancelButton_Click();
    list.unload();

    auto& combine = ui::form<agencies::frmCombineAgencies>();
    combine.show();
    // Agency 2 is the animal shelter and 1 the pantry. The fields are only filled in for the
    // picture; no merge is started, so agency 1 is still there for the windows that follow.
    combine.Text1[0]->setText(QStringLiteral("2"));
    combine.Text1[1]->setText(QStringLiteral("1"));
    shots::save(combine, out + QStringLiteral("/combine-agencies.png"));
    combine.unload();

    auto& listing = ui::form<agencies::frmAgencyDetailList>();
    // The titles are set before show so that they are in place when the window first appears.
    listing.TitleLine1 = QStringLiteral("Miami Valley Community Service");
    listing.TitleLine2 = QStringLiteral("Agency Detail Report");
    listing.TitleLine3 = QStringLiteral("Riverside Food Pantry");
    listing.show();
    // Lets the pending show events run before the window is activated.
    QApplication::processEvents();
    listing.activateWindow();
    shots::save(listing, out + QStringLiteral("/agency-detail-list.png"));
    listing.unload();

    auto& skill = ui::form<agencies::frmAgencySkillMaint>();
    // The first 1 is the skill link's own ID, the second the agency it belongs to.
    skill.setOpenRequest(core::OpenRequest::record(1).with(core::Parent::AgencyID, 1));
    skill.show();
    skill.Form_Activate();
    shots::save(skill, out + QStringLiteral("/agency-skill-window.png"));
    skill.CancelButton_Click();

    agencies::ShowAgencyMap(1);
    // Fetches the window from the form registry after the map of agency 1 has been requested, to
    // size and save it.
    auto& map = ui::form<agencies::frmAgencyMap>();
    // Leaves 20 pixels more than the 640 by 420 map in each direction.
    map.resize(660, 440);
    QApplication::processEvents();
    shots::save(map, out + QStringLiteral("/agency-map.png"));
    map.unload();

    // Done by hand while the application object and the temporary folder still exist; both go away
    // when main returns.
    platform::AppContext::instance().reset();
    return 0;
}
