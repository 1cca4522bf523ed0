// Screenshots of the main window with a waiting list, taken offscreen:
//   mainwindow_screenshots <output folder>
// Writes mainwindow-waiting-list.png, mainwindow-menu-<menu>.png (each menu
// open) and waiting-list-entry.png.
#include "core/Session.h"
#include "mainwindow/CVMenu.h"
#include "mainwindow/MenuTargets.h"
#include "mainwindow/MenuTree.h"
#include "mainwindow/frmWaitingListMaint.h"
#include "platform/base/AppContext.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/ui/FormRegistry.h"
#include "schema/Schema.h"
#include "support/Screenshots.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>

// Seeds two temporary databases with a fixed waiting list, shows the main window and the entry
// form on them, and saves their pictures. The session's connection strings, the fixed clock, the
// menu targets and WordVersion are all in place before the first form is created. The menu
// pictures are put together by hand in menuShot, which draws grabs of the window, a menu and
// perhaps a submenu on one canvas. Without an output folder it returns 2 before any database is
// made.
int main(int argc, char** argv)
{
    // Qt reads this variable while QApplication is constructed, so it has to be set first. It
    // replaces a value already in the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = shots::outputFolder(argc, argv, "mainwindow_screenshots");
    if (out.isEmpty())
        return 2;
    // The folder is deleted with this object when main returns, and both databases go with it.
    QTemporaryDir dir;
    auto& s = core::session();
    s.MainConnectionString = shots::makeDatabase(dir.filePath(QStringLiteral("CV.MDB")),
                                                 {"Parameters", "Waiting_List", "Waiting_List_Purposes",
                                                  "Clients_Processed_Stats", "Disqualifications_Queue"},
                                                 schema::Database::Main);
    s.UsersConnectionString = shots::makeDatabase(dir.filePath(QStringLiteral("CV_USERS.MDB")), {"Application User List"},
                                                  schema::Database::Users);
    s.setDialect(true);
    s.CurrentUserName = QStringLiteral("DSMITH");
    s.IsAdministrator = true;
    {
        db::Connection c;
        c.Open(s.MainConnectionString);
        // The UPDATE below finds its row by ID = 1; without this insert it would change nothing.
        c.InsertWithId(QStringLiteral("Parameters"), 1);
        c.Execute(QStringLiteral("UPDATE [Parameters] SET Use_Waiting_List = TRUE WHERE ID = 1"));
        struct Entry {
            const char *first, *last, *purpose, *info, *waitingFor;
            int h, m, client;
        };
        // h and m become the check-in time on one fixed day, so 8 and 47 give 08:47. The two
        // Orientation entries carry client 0.
        const Entry entries[] = {
            {"Maria", "Gonzalez", "Orientation", "First visit", "", 8, 47, 0},
            {"James", "O'Brien", "Payment", "", "DSMITH", 8, 52, 1042},
            {"Tanya", "Wells", "Hours Verification", "Brought timesheet", "", 9, 5, 877},
            {"Robert", "Kim", "Schedule Work", "", "JLOPEZ", 9, 11, 2310},
            {"Anthony", "Russo", "Payment", "Money order", "", 9, 18, 655},
            {"Denise", "Carter", "Orientation", "Referred by court", "DSMITH", 9, 26, 0},
        };
        // Values bind to the question marks by position, so their order must follow the column
        // list. Binding also lets O'Brien through without quoting his apostrophe.
        for (const Entry& e : entries)
            c.Execute(QStringLiteral("INSERT INTO Waiting_List (First_Name, Last_Name, Purpose, Extra_Info, Waiting_For, "
                                     "Check_In_Time, Client_ID) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                      {db::Value(e.first), db::Value(e.last), db::Value(e.purpose), db::Value(e.info),
                       db::Value(e.waitingFor), db::Value(QDateTime(QDate(2026, 12, 14), QTime(e.h, e.m))),
                       db::Value(e.client)});
        for (const char* p : {"Hours Verification", "Orientation", "Payment", "Schedule Work"})
            c.Execute(QStringLiteral("INSERT INTO Waiting_List_Purposes (Purpose) VALUES (?)"), {db::Value(p)});
        db::Connection u;
        u.Open(s.UsersConnectionString);
        for (const char* n : {"DSMITH", "JLOPEZ", "KPATEL"})
            u.Execute(QStringLiteral("INSERT INTO [Application User List] ([User Name], [Allow Access]) VALUES (?, TRUE)"),
                      {db::Value(n)});
    }
    // Same day as the entries and later than the last check-in: at 09:31:07 the 09:26 entry is 5
    // minutes 7 seconds old and the 08:47 entry 44 minutes 7 seconds.
    platform::clock().fixNow(QDateTime(QDate(2026, 12, 14), QTime(9, 31, 7)));

    // every item enabled, as in CV with all its windows and reports installed
    for (const mainwindow::MenuItem& item : mainwindow::menuItems())
        if (*item.target)
            mainwindow::registerMenuTarget(QString::fromLatin1(item.target), [] {});
    s.WordVersion = QStringLiteral("7.4");

    auto& menu = ui::form<mainwindow::CVMenu>();
    menu.resize(menu.width(), 330);
    menu.show();
    menu.Form_Activate();
    menu.setCurrentWaitingRow(2);
    menu.grdWaitingList->setFocus();
    shots::save(menu, out + QStringLiteral("/mainwindow-waiting-list.png"));

    // the window with one of its menus open (and one submenu of it)
    const auto menuShot = [&](const char* top, const char* sub, const char* file) {
        QMenu* m = menu.submenu(QLatin1String(top));
        m->popup(menu.mapToGlobal(QPoint(0, 0)));
        // Hides the session reference s inside this lambda. It stays null when sub is empty, which
        // the later steps test for.
        QMenu* s = nullptr;
        if (*sub) {
            // The active action is also what the position of the submenu is read from further
            // down.
            m->setActiveAction(menu.menuItem(QLatin1String(sub)));
            s = menu.submenu(QLatin1String(sub));
            s->popup(m->mapToGlobal(QPoint(m->width(), 0)));
        }
        // Lets pending layout and paint events run before the grabs.
        QApplication::processEvents();
        // A popup is a window of its own, so grabbing the main window leaves the open menus out;
        // each is grabbed separately.
        const QPixmap window = menu.grab();
        const QPixmap a = m->grab(), u = s ? s->grab() : QPixmap();
        // Menu bar coordinates, used on the canvas as window coordinates; the two agree while the
        // bar sits at the window's top left corner.
        const QPoint at = menu.menuBar()->actionGeometry(m->menuAction()).bottomLeft();
        const int subTop = s ? m->actionGeometry(m->activeAction()).top() : 0;
        // Wide and high enough for whichever reaches further, plus 10 pixels. With a window 800
        // wide, a menu 250 wide at x 300 and a submenu of 350, the width is 900 + 10. Without a
        // submenu u is a null pixmap and adds 0.
        QPixmap canvas(std::max(window.width(), at.x() + a.width() + u.width()) + 10,
                       std::max(window.height(), at.y() + std::max(a.height(), subTop + u.height())) + 10);
        // A new pixmap has undefined contents, so it is filled before anything is drawn.
        canvas.fill(Qt::white);
        QPainter p(&canvas);
        p.drawPixmap(0, 0, window);
        p.drawPixmap(at, a);
        // The submenu overlaps the menu's right edge by 4 pixels and starts level with the item
        // that opens it.
        if (s)
            p.drawPixmap(at + QPoint(a.width() - 4, subTop), u);
        // Painting has to be finished before the pixmap is saved.
        p.end();
        const QString path = out + u'/' + QLatin1String(file);
        canvas.save(path);
        std::printf("%s\n", qPrintable(path));
        // Both menus are closed again, so that the next call starts with none open.
        if (s)
            s->hide();
        m->hide();
    };
    menuShot("CVFile", "", "mainwindow-menu-file.png");
    menuShot("CV_MailMergeMenu", "CV_MM_ShortTimeMenu", "mainwindow-menu-mail-merge.png");
    menuShot("CVReporting", "GZ_Rpts_Cases", "mainwindow-menu-reporting.png");
    menuShot("CVAdmin", "CV_Utilities", "mainwindow-menu-administration.png");
    menuShot("CVHelp", "", "mainwindow-menu-help.png");

    auto& entry = ui::form<mainwindow::frmWaitingListMaint>();
    entry.setOpenRequest(core::OpenRequest::record(3));
    entry.show();
    entry.Form_Activate();
    shots::save(entry, out + QStringLiteral("/waiting-list-entry.png"));
    entry.CancelButton_Click();

    // Runs while the application object and the temporary folder still exist; both are destroyed
    // only after the return.
    platform::AppContext::instance().reset();
    return 0;
}
