// Screenshots of the code-table windows with data, taken offscreen:
//   codetables_screenshots <output folder>
// Writes completion-code-list.png, sentencing-type-window.png and
// case-type-window.png (a case type with its cases).
#include "codetables/CodeEntryWindow.h"
#include "codetables/CodeTableLists.h"
#include "codetables/frmCaseTypeMaint.h"
#include "core/Session.h"
#include "platform/base/AppContext.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FormRegistry.h"
#include "schema/Schema.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>

namespace {

using db::Value;
using shots::insert;

QDateTime at(int y, int m, int d, int h = 0, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min)); }

void fill(const QString& main)
{
    db::Connection c;
    c.Open(main);
    struct Code {
        const char* description;
        bool failure;
        const char* notes;
    };
    const Code codes[] = {
        {"Completed", false, "Every hour worked and every fee paid."},
        {"Failed To Report", true, "Returned to the court."},
        {"New Offense", true, ""},
        {"Transferred", false, "Moved to another county's program."},
        {"Waived By Court", false, ""},
    };
    for (const Code& code : codes)
        insert(c, "Completion Codes",
               {{"Description", Value(code.description)},
                {"Failure", Value(code.failure)},
                {"Notes", Value(code.notes)},
                {"Date Created", Value(at(2024, 1, 8, 9, 0))},
                {"Created By", Value("ADMIN")}});
    for (const char* type : {"Community Service", "Restitution Only", "Jail Alternative"})
        insert(c, "Sentencing Types",
               {{"Description", Value(type)},
                {"Notes", Value("Ordered at sentencing.")},
                {"Date Created", Value(at(2024, 1, 8, 9, 30))},
                {"Created By", Value("ADMIN")},
                {"Last Updated", Value(at(2026, 2, 17, 14, 2))},
                {"Updated By", Value("DSMITH")}});

    insert(c, "Parameters", {{"ID", Value(1)}, {"Use File Number", Value(true)}});
    insert(c, "Case Types",
           {{"Code", Value("A")},
            {"Description", Value("Adult Misdemeanor")},
            {"Verify Docket Number", Value(true)},
            {"Auto_Assign_File_Number", Value(true)},
            {"Last_File_Number_Assigned", Value(2417)},
            {"Notes", Value("Municipal and county courts.")},
            {"Date Created", Value(at(2024, 1, 8, 9, 0))},
            {"Created By", Value("ADMIN")},
            {"Last Updated", Value(at(2026, 2, 17, 14, 2))},
            {"Updated By", Value("DSMITH")}});
    insert(c, "Probation_Officers", {{"Title", Value("Ms.")}, {"First_Name", Value("Rosa")}, {"Last_Name", Value("Delgado")}});
    insert(c, "Probation_Officers", {{"Title", Value("Mr.")}, {"First_Name", Value("Tom")}, {"Last_Name", Value("Okafor")}});
    struct Person {
        const char* last;
        const char* first;
        const char* docket;
        int hours;
        int officer;
    };
    const Person people[] = {{"Brennan", "Amy", "24CRB01733", 40, 1},
                             {"Chen", "Lee", "25CRB00412", 24, 2},
                             {"O'Hara", "Marcus", "25TRC02290", 16, 1},
                             {"Whitfield", "Dana", "25CRB01018", 60, 0},
                             {"Delacroix", "Jean", "26CRB00077", 32, 2}};
    int file = 2410;
    for (const Person& p : people) {
        insert(c, "Clients", {{"Last Name", Value(p.last)}, {"First Name", Value(p.first)}, {"Type", Value("P")}});
        insert(c, "Cases",
               {{"People ID", Value(file - 2409)},
                {"Case Type", Value("A")},
                {"Docket Number", Value(p.docket)},
                {"File Number", Value(file++)},
                {"Hours Assigned", Value(p.hours)},
                {"Completion Code", Value(0)},
                {"Date Referred", Value(at(2026, 1, 5 + file % 20))},
                {"Total Fee", Value(db::Currency::fromDouble(150))},
                {"Probation_Officer_ID", p.officer ? Value(p.officer) : Value()}});
    }
}

template <class F> void saveDetail(int id, const QString& file)
{
    auto& w = ui::form<F>();
    w.setOpenRequest(core::OpenRequest::record(id));
    w.show();
    w.Form_Activate();
    shots::save(w, file);
    w.CancelButton_Click();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString out = shots::outputFolder(argc, argv, "codetables_screenshots");
    if (out.isEmpty())
        return 2;
    QTemporaryDir dir;
    auto& s = core::session();
    s.MainConnectionString = shots::makeDatabase(dir.filePath(QStringLiteral("CV.MDB")),
                                                 {"Completion Codes", "Sentencing Types", "Cases", "Clients", "Case Types",
                                                  "Parameters", "Probation_Officers", "CV_Lock_Queue"},
                                                 schema::Database::Main);
    s.setDialect(true);
    s.CurrentUserName = QStringLiteral("DSMITH");
    s.CurrentWorkstationName = QStringLiteral("FRONT-DESK");
    fill(s.MainConnectionString);
    platform::clock().fixNow(at(2026, 3, 9, 9, 41));

    auto& list = ui::form<codetables::frmCompletionList>();
    list.show();
    list.RefreshList();
    list.grid()->setRow(1);
    shots::save(list, out + QStringLiteral("/completion-code-list.png"));
    list.unload();

    saveDetail<codetables::frmSentencingTypeMaint>(2, out + QStringLiteral("/sentencing-type-window.png"));
    saveDetail<codetables::frmCaseTypeMaint>(1, out + QStringLiteral("/case-type-window.png"));

    platform::AppContext::instance().reset();
    return 0;
}
